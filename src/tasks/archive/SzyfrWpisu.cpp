/*
 * Derives an entry's keys from a password and a salt, starts its encryption, and builds the extra
 * fields stored with it. Wyprowadz has to succeed before Zacznij, which loads the keys into the
 * cipher and gives the bytes that precede the data. Apart from that path, a salted password hash
 * is made, wrapped as a field and later compared by hashing the password again.
 */
#include "tasks/archive/SzyfrWpisu.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

TSzyfrWpisu::TKlucze::~TKlucze()
{
    // A plain memset just before the object's end could be optimised away; this call is not.
    OPENSSL_cleanse(Material, sizeof Material);
}

bool TSzyfrWpisu::Wyprowadz(const std::string &Haslo, TKlucze &Klucze)
{
    // Cleared first, so that a reused object whose salt could not be drawn is refused by Zacznij.
    Klucze.Gotowe = false;
    if (RAND_bytes(Klucze.Sol, DlugoscSoli) != 1)
        return false;
    return Wyprowadz(Haslo, Klucze.Sol, Klucze);
}

bool TSzyfrWpisu::Wyprowadz(const std::string &Haslo, const unsigned char *Sol, TKlucze &Klucze)
{
    // The overload above passes Klucze.Sol itself, and memcpy must not be given overlapping
    // ranges.
    if (Sol != Klucze.Sol)
        std::memcpy(Klucze.Sol, Sol, DlugoscSoli);
    Klucze.Gotowe =
        TAesCtrHmac::Wyprowadz(Haslo.data(), int(Haslo.size()), Tryb, Klucze.Sol, Klucze.Material);
    return Klucze.Gotowe;
}

bool TSzyfrWpisu::Zacznij(const TKlucze &Klucze, unsigned char (&Wynik)[Naglowek])
{
    if (!Klucze.Gotowe || !fSzyfr.Ustaw(Tryb, Klucze.Material))
        return false;
    std::memcpy(Wynik, Klucze.Sol, DlugoscSoli);
    std::memcpy(Wynik + DlugoscSoli, fSzyfr.Weryfikator(), 2);
    return true;
}

std::string TSzyfrWpisu::PoleDodatkowe(std::uint16_t MetodaWlasciwa)
{
    // Both numbers go low byte first: ID 0x9901 becomes 01 99, and a real method of 8 ends the
    // field as 08 00.
    const unsigned char pole[4 + DlugoscPola] = {IdPola & 0xFF,
                                                 IdPola >> 8,
                                                 DlugoscPola,
                                                 0,
                                                 2,
                                                 0, // AE-2
                                                 'A',
                                                 'E',  // vendor
                                                 Tryb, // AES-256
                                                 static_cast<unsigned char>(MetodaWlasciwa & 0xFF),
                                                 static_cast<unsigned char>(MetodaWlasciwa >> 8)};
    return std::string(reinterpret_cast<const char *>(pole), sizeof pole);
}

namespace {

constexpr int ITERACJE_WERYFIKATORA = 20000;
constexpr unsigned char WERSJA_WERYFIKATORA = 1;

bool Skrot(const std::string &Haslo, const unsigned char *Sol, unsigned char (&Wynik)[16])
{
    return PKCS5_PBKDF2_HMAC(Haslo.data(), int(Haslo.size()), Sol, 16, ITERACJE_WERYFIKATORA, EVP_sha256(),
                             sizeof Wynik, Wynik)
           == 1;
}

} // namespace

std::string TSzyfrWpisu::Weryfikator(const std::string &Haslo)
{
    unsigned char Sol[16], H[16];
    if (RAND_bytes(Sol, sizeof Sol) != 1 || !Skrot(Haslo, Sol, H))
        return std::string();
    std::string W(1, static_cast<char>(WERSJA_WERYFIKATORA));
    W.append(reinterpret_cast<const char *>(Sol), sizeof Sol);
    W.append(reinterpret_cast<const char *>(H), sizeof H);
    return W;
}

std::string TSzyfrWpisu::PoleWeryfikatora(const std::string &Weryfikator)
{
    // A 33-byte verifier gets the header 53 5A 21 00, which makes 37 bytes in all.
    std::string P;
    P.push_back(static_cast<char>(IdWeryfikatora & 0xFF));
    P.push_back(static_cast<char>(IdWeryfikatora >> 8));
    P.push_back(static_cast<char>(Weryfikator.size() & 0xFF));
    P.push_back(static_cast<char>(Weryfikator.size() >> 8));
    return P + Weryfikator;
}

bool TSzyfrWpisu::ZgodnyWeryfikator(const std::string &Haslo, const std::string &Weryfikator)
{
    // The length is checked first, so that byte 0 and the offsets below exist: salt at 1 to 16,
    // hash at 17 to 32.
    if (Weryfikator.size() != DlugoscWeryfikatora || Weryfikator[0] != static_cast<char>(WERSJA_WERYFIKATORA))
        return false;
    const auto *W = reinterpret_cast<const unsigned char *>(Weryfikator.data());
    unsigned char H[16];
    // The comparison takes the same time wherever the hashes differ.
    return Skrot(Haslo, W + 1, H) && CRYPTO_memcmp(H, W + 17, sizeof H) == 0;
}
