#pragma once

#include "storage/AesCtrHmac.h"

#include <cstdint>
#include <string>

// One archive entry encrypted in the WinZip AE-2 form with AES-256: the entry's data is the salt,
// the 2-byte password check, the compressed bytes in AES-CTR, and 10 bytes of HMAC-SHA1 over
// them; the method is 99 with the 0x9901 extra field naming the real method, and the CRC field
// is 0 (the MAC stands for it). Every entry gets a salt, and so keys, of its own: CTR keystreams
// must never repeat between entries.
class TSzyfrWpisu
{
public:
    static constexpr int Tryb = 3; // AES-256
    static constexpr int DlugoscSoli = 16;
    static constexpr int DlugoscKlucza = 32; // the AES key, then the HMAC key, in the material
    static constexpr int Naglowek = DlugoscSoli + 2;
    static constexpr int Stopka = TAesCtrHmac::DlugoscKodu;
    static constexpr std::uint16_t Metoda = 99;
    static constexpr std::uint16_t IdPola = 0x9901;
    static constexpr std::uint16_t DlugoscPola = 7;

    // The derived keys of one entry: made on a worker thread, used by the writer.
    struct TKlucze
    {
        unsigned char Sol[DlugoscSoli] = {};
        unsigned char Material[2 * 32 + 2] = {};
        bool Gotowe = false;
        ~TKlucze();
    };
    // A new random salt and its keys for Haslo; false when the random source or PBKDF2 fails.
    [[nodiscard]] static bool Wyprowadz(const std::string &Haslo, TKlucze &Klucze);
    // The keys of an existing entry's salt (for reading one back).
    [[nodiscard]] static bool Wyprowadz(const std::string &Haslo, const unsigned char *Sol, TKlucze &Klucze);

    // Starts an entry with these keys and writes its header (salt and password check) to Wynik.
    [[nodiscard]] bool Zacznij(const TKlucze &Klucze, unsigned char (&Wynik)[Naglowek]);
    void Szyfruj(unsigned char *Bufor, std::size_t Dlugosc) { fSzyfr.Szyfruj(Bufor, Dlugosc); }
    void Odszyfruj(unsigned char *Bufor, std::size_t Dlugosc) { fSzyfr.Odszyfruj(Bufor, Dlugosc); }
    // The authentication code that ends the entry.
    [[nodiscard]] bool Zakoncz(unsigned char (&Wynik)[Stopka]) { return fSzyfr.Kod(Wynik); }
    // The password check of the keys set by Zacznij.
    [[nodiscard]] const unsigned char *Weryfikator() const { return fSzyfr.Weryfikator(); }

    // The 0x9901 extra field (its 4-byte header included) for an entry whose real method is Metoda.
    static std::string PoleDodatkowe(std::uint16_t MetodaWlasciwa);

    // A verifier of the password an archive was written with, kept in the archive's private
    // field (ID 0x5A53) so that a later run knows whether its entries may be copied: a random
    // salt and PBKDF2-HMAC-SHA256 of the password, never a key of an entry. Data: version,
    // salt (16), hash (16). Empty when the random source fails.
    static constexpr std::uint16_t IdWeryfikatora = 0x5A53;
    static constexpr std::size_t DlugoscWeryfikatora = 1 + 16 + 16;
    static std::string Weryfikator(const std::string &Haslo);
    // The whole extra field (its header included) of a verifier.
    static std::string PoleWeryfikatora(const std::string &Weryfikator);
    [[nodiscard]] static bool ZgodnyWeryfikator(const std::string &Haslo, const std::string &Weryfikator);

private:
    TAesCtrHmac fSzyfr;
};
