#pragma once

#include <cstddef>

struct evp_cipher_ctx_st;
struct evp_mac_ctx_st;

// The WinZip AE scheme's cipher: keys from PBKDF2-HMAC-SHA1 (1000 rounds) of a password and a
// salt; AES in CTR mode with a little-endian counter from 1 in the block's first 8 bytes (bytes 8
// to 15 stay zero); HMAC-SHA1 over the ciphertext, of which the first 10 bytes are kept. Mode 1 is
// AES-128, 2 AES-192, 3 AES-256. Key derivation is the costly step and needs no state: callers
// may run it on other threads (`Wyprowadz`) and hand the material over (`Ustaw`).
class TAesCtrHmac
{
public:
    static constexpr int Iteracje = 1000;
    static constexpr int DlugoscKodu = 10;
    static constexpr int MaksMaterialu = 2 * 32 + 2;

    static int DlugoscSoli(int Tryb) { return Tryb == 1 ? 8 : Tryb == 2 ? 12 : 16; }
    static int DlugoscKlucza(int Tryb) { return Tryb == 1 ? 16 : Tryb == 2 ? 24 : 32; }
    // The key material for Tryb: two keys and the 2-byte password check, in that order.
    static int DlugoscMaterialu(int Tryb) { return 2 * DlugoscKlucza(Tryb) + 2; }

    TAesCtrHmac() = default;
    ~TAesCtrHmac();
    TAesCtrHmac(const TAesCtrHmac &) = delete;
    TAesCtrHmac &operator=(const TAesCtrHmac &) = delete;

    // PBKDF2 of the password over the salt (DlugoscSoli(Tryb) bytes) into Material
    // (DlugoscMaterialu(Tryb) bytes).
    [[nodiscard]] static bool Wyprowadz(const char *Haslo, int DlugoscHasla, int Tryb,
                                        const unsigned char *Sol, unsigned char *Material);
    // An HMAC-SHA1 context under Klucz (for checking a code without the cipher); nullptr when
    // OpenSSL fails. The caller frees it with EVP_MAC_CTX_free.
    [[nodiscard]] static evp_mac_ctx_st *NowyMac(const unsigned char *Klucz, std::size_t Dlugosc);
    // Sets up the cipher and the MAC from derived material; the counter starts again.
    [[nodiscard]] bool Ustaw(int Tryb, const unsigned char *Material);
    [[nodiscard]] bool Gotowy() const { return fAes != nullptr; }
    // The 2-byte password check of the material last set.
    [[nodiscard]] const unsigned char *Weryfikator() const { return fWeryfikator; }

    void Szyfruj(unsigned char *Bufor, std::size_t Dlugosc);
    void Odszyfruj(unsigned char *Bufor, std::size_t Dlugosc);
    // The authentication code of everything encrypted or decrypted since `Ustaw`.
    [[nodiscard]] bool Kod(unsigned char (&Wynik)[DlugoscKodu]);
    void Zwolnij();

private:
    void Strumien(unsigned char *Bufor, std::size_t Dlugosc);

    static constexpr int RozmiarStrumienia = 4096;
    evp_cipher_ctx_st *fAes = nullptr; // encrypt-only key schedule
    evp_mac_ctx_st *fMac = nullptr;    // HMAC-SHA1
    unsigned char fLicznik[16] = {};
    unsigned char fStrumien[RozmiarStrumienia] = {};
    int fPozycja = RozmiarStrumienia; // next unused keystream byte
    unsigned char fWeryfikator[2] = {};
};
