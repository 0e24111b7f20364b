/*
 * Turns a password and a salt into key material, then encrypts or decrypts buffers in place while
 * a MAC runs over the ciphertext. Material from `Wyprowadz` goes into `Ustaw`, which must succeed
 * before `Szyfruj` or `Odszyfruj` change a buffer, and `Kod` closes the run. Both directions share
 * one keystream position and one MAC context, so an object handles one stream at a time, fed in
 * order, but the pieces may have whatever sizes suit the caller.
 */
#include "storage/AesCtrHmac.h"

#include "storage/Pbkdf2Sha1.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int DlugoscMac = 20;

// Fetched once: an archive sets up a cipher and a MAC for every entry.
const EVP_CIPHER *Szyfr(int Tryb)
{
    // ECB serves here as the bare block function: `Strumien` builds the counter blocks itself,
    // because OpenSSL's own CTR mode counts big-endian.
    static EVP_CIPHER *const Aes[3] = {EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr),
                                       EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr),
                                       EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr)};
    // Tryb must be 1 to 3 here; `Ustaw` checks it before calling.
    return Aes[Tryb - 1];
}

EVP_MAC *Hmac()
{
    static EVP_MAC *const Mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return Mac;
}

} // namespace

TAesCtrHmac::~TAesCtrHmac()
{
    Zwolnij();
}

void TAesCtrHmac::Zwolnij()
{
    EVP_CIPHER_CTX_free(fAes);
    EVP_MAC_CTX_free(fMac);
    fAes = nullptr;
    fMac = nullptr;
    OPENSSL_cleanse(fStrumien, sizeof fStrumien);
    // Marks the keystream as used up, so the next `Strumien` call makes new bytes instead of using
    // the wiped ones.
    fPozycja = RozmiarStrumienia;
}

bool TAesCtrHmac::Wyprowadz(const char *Haslo, int DlugoscHasla, int Tryb, const unsigned char *Sol,
                            unsigned char *Material)
{
    // A negative length would turn into a huge size_t in the cast below.
    if (Tryb < 1 || Tryb > 3 || DlugoscHasla < 0)
        return false;
    return Pbkdf2HmacSha1(Haslo, static_cast<std::size_t>(DlugoscHasla), Sol,
                          static_cast<std::size_t>(DlugoscSoli(Tryb)), Iteracje, Material,
                          static_cast<std::size_t>(DlugoscMaterialu(Tryb)));
}

bool TAesCtrHmac::Ustaw(int Tryb, const unsigned char *Material)
{
    // Dropping the old state first means a failed call leaves the object not ready, never running
    // on the previous key.
    Zwolnij();
    if (Tryb < 1 || Tryb > 3)
        return false;
    // For mode 1, k is 16: bytes 0-15 are the cipher key, 16-31 the MAC key, 32 and 33 the
    // password check.
    const int k = DlugoscKlucza(Tryb);
    fAes = EVP_CIPHER_CTX_new();
    bool ok = fAes && EVP_EncryptInit_ex(fAes, Szyfr(Tryb), nullptr, Material, nullptr) == 1
              && EVP_CIPHER_CTX_set_padding(fAes, 0) == 1;
    if (ok) {
        fMac = NowyMac(Material + k, size_t(k));
        ok = fMac != nullptr;
    }
    if (!ok) {
        Zwolnij();
        return false;
    }
    // `Strumien` adds one before it uses the counter, so zero here makes the first block number 1.
    std::memset(fLicznik, 0, sizeof fLicznik);
    fWeryfikator[0] = Material[2 * k];
    fWeryfikator[1] = Material[2 * k + 1];
    return true;
}

evp_mac_ctx_st *TAesCtrHmac::NowyMac(const unsigned char *Klucz, std::size_t Dlugosc)
{
    EVP_MAC_CTX *Mac = Hmac() ? EVP_MAC_CTX_new(Hmac()) : nullptr;
    char Skrot[] = "SHA1";
    const OSSL_PARAM Parametry[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, Skrot, 0),
                                    OSSL_PARAM_construct_end()};
    if (Mac && EVP_MAC_init(Mac, Klucz, Dlugosc, Parametry) == 1)
        return Mac;
    EVP_MAC_CTX_free(Mac);
    return nullptr;
}

void TAesCtrHmac::Strumien(unsigned char *Bufor, std::size_t Dlugosc)
{
    while (Dlugosc > 0) {
        if (fPozycja == RozmiarStrumienia) {
            unsigned char liczniki[RozmiarStrumienia];
            for (int blok = 0; blok < RozmiarStrumienia; blok += 16) {
                // Adds one with carry, low byte first: the loop goes on only while a byte wraps to
                // 0, so FF 00 becomes 00 01.
                for (int j = 0; j < 8 && ++fLicznik[j] == 0; ++j) {
                }
                std::memcpy(liczniki + blok, fLicznik, 16);
            }
            int out = 0;
            EVP_EncryptUpdate(fAes, fStrumien, &out, liczniki, RozmiarStrumienia);
            fPozycja = 0;
        }
        // A piece may straddle a refill: with fPozycja at 4090 and 10 bytes to do, 6 come from the
        // old keystream and 4 from the next.
        const std::size_t n = std::min<std::size_t>(Dlugosc, std::size_t(RozmiarStrumienia - fPozycja));
        const unsigned char *ks = fStrumien + fPozycja;
        for (std::size_t i = 0; i < n; ++i)
            Bufor[i] ^= ks[i];
        Bufor += n;
        Dlugosc -= n;
        fPozycja += int(n);
    }
}

void TAesCtrHmac::Szyfruj(unsigned char *Bufor, std::size_t Dlugosc)
{
    if (!fAes || Dlugosc == 0)
        return;
    Strumien(Bufor, Dlugosc);
    EVP_MAC_update(fMac, Bufor, Dlugosc);
}

void TAesCtrHmac::Odszyfruj(unsigned char *Bufor, std::size_t Dlugosc)
{
    if (!fAes || Dlugosc == 0)
        return;
    // The MAC must see the ciphertext, so it runs before the buffer is decrypted; `Szyfruj` has
    // the reverse order for the same reason.
    EVP_MAC_update(fMac, Bufor, Dlugosc);
    Strumien(Bufor, Dlugosc);
}

bool TAesCtrHmac::Kod(unsigned char (&Wynik)[DlugoscKodu])
{
    if (!fMac)
        return false;
    unsigned char kod[DlugoscMac];
    size_t dl = 0;
    if (EVP_MAC_final(fMac, kod, &dl, sizeof kod) != 1 || dl != DlugoscMac)
        return false;
    std::memcpy(Wynik, kod, DlugoscKodu);
    return true;
}
