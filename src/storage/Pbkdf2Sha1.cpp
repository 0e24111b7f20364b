// The bare block transform is kept by OpenSSL 3 for code written against 1.1.
#define OPENSSL_API_COMPAT 0x10100000L

#include "storage/Pbkdf2Sha1.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstdint>
#include <cstring>

namespace {

void Be32(unsigned char *P, std::uint32_t V)
{
    P[0] = static_cast<unsigned char>(V >> 24);
    P[1] = static_cast<unsigned char>(V >> 16);
    P[2] = static_cast<unsigned char>(V >> 8);
    P[3] = static_cast<unsigned char>(V);
}

// One block transform from the keyed state `Stan` over B (the last digest after the 64-byte
// pad), its digest written back over the start of B.
void Blok(SHA_CTX &C, const SHA_CTX &Stan, unsigned char (&B)[SHA_CBLOCK])
{
    C.h0 = Stan.h0;
    C.h1 = Stan.h1;
    C.h2 = Stan.h2;
    C.h3 = Stan.h3;
    C.h4 = Stan.h4;
    SHA1_Transform(&C, B);
    Be32(B, C.h0);
    Be32(B + 4, C.h1);
    Be32(B + 8, C.h2);
    Be32(B + 12, C.h3);
    Be32(B + 16, C.h4);
}

} // namespace

bool Pbkdf2HmacSha1(const char *Haslo, std::size_t DlugoscHasla, const unsigned char *Sol,
                    std::size_t DlugoscSoli, int Iteracje, unsigned char *Wynik, std::size_t DlugoscWyniku)
{
    if (Iteracje < 1 || (DlugoscHasla > 0 && !Haslo))
        return false;
    unsigned char Klucz[SHA_CBLOCK] = {};
    if (DlugoscHasla > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char *>(Haslo), DlugoscHasla, Klucz);
    else if (DlugoscHasla > 0)
        std::memcpy(Klucz, Haslo, DlugoscHasla);
    unsigned char Pad[SHA_CBLOCK];
    SHA_CTX Wew, Zew;
    for (int i = 0; i < SHA_CBLOCK; ++i)
        Pad[i] = Klucz[i] ^ 0x36;
    bool Ok = SHA1_Init(&Wew) == 1 && SHA1_Update(&Wew, Pad, sizeof Pad) == 1;
    for (int i = 0; i < SHA_CBLOCK; ++i)
        Pad[i] = Klucz[i] ^ 0x5c;
    Ok = Ok && SHA1_Init(&Zew) == 1 && SHA1_Update(&Zew, Pad, sizeof Pad) == 1;
    // A 20-byte message after the 64-byte pad, padded as SHA-1 pads 84 bytes.
    unsigned char B[SHA_CBLOCK] = {};
    B[SHA_DIGEST_LENGTH] = 0x80;
    B[SHA_CBLOCK - 2] = static_cast<unsigned char>((84 * 8) >> 8);
    B[SHA_CBLOCK - 1] = static_cast<unsigned char>(84 * 8);
    unsigned char U[SHA_DIGEST_LENGTH], T[SHA_DIGEST_LENGTH];
    for (std::uint32_t Nr = 1, Od = 0; Ok && Od < DlugoscWyniku; ++Nr, Od += SHA_DIGEST_LENGTH) {
        unsigned char Licznik[4];
        Be32(Licznik, Nr);
        SHA_CTX C = Wew;
        Ok = SHA1_Update(&C, Sol, DlugoscSoli) == 1 && SHA1_Update(&C, Licznik, 4) == 1
             && SHA1_Final(U, &C) == 1;
        C = Zew;
        Ok = Ok && SHA1_Update(&C, U, sizeof U) == 1 && SHA1_Final(U, &C) == 1;
        std::memcpy(T, U, sizeof T);
        std::memcpy(B, U, sizeof U);
        for (int i = 1; Ok && i < Iteracje; ++i) {
            Blok(C, Wew, B);
            Blok(C, Zew, B);
            for (std::size_t j = 0; j < sizeof T; ++j)
                T[j] ^= B[j];
        }
        OPENSSL_cleanse(&C, sizeof C);
        const std::size_t Ile = DlugoscWyniku - Od < sizeof T ? DlugoscWyniku - Od : sizeof T;
        std::memcpy(Wynik + Od, T, Ile);
    }
    OPENSSL_cleanse(Klucz, sizeof Klucz);
    OPENSSL_cleanse(Pad, sizeof Pad);
    OPENSSL_cleanse(B, sizeof B);
    OPENSSL_cleanse(U, sizeof U);
    OPENSSL_cleanse(T, sizeof T);
    OPENSSL_cleanse(&Wew, sizeof Wew);
    OPENSSL_cleanse(&Zew, sizeof Zew);
    return Ok;
}
