/*
 * Encrypts and authenticates a byte stream in place, chunk by chunk, with keys derived from a
 * password and a random salt. A header call derives the keys and resets the counter and the MAC,
 * so it must come first; the block calls then transform buffers in stream order, and a trailer
 * call closes the MAC. They share FCryptCtx, so one object handles one stream at a time, and
 * another header starts the next. Without ready keys the block calls leave the buffer unchanged
 * and the trailer calls return false.
 */
#include "storage/Crypt.h"

#include <QIODevice>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstring>

namespace {

constexpr int Iteracje = 1000;
constexpr int DlugoscMac = 20;

int DlugoscKlucza(int mode)
{
    return mode == 1 ? 16 : mode == 2 ? 24 : 32;
}

// ECB serves as the raw block function here: it encrypts counter blocks, not the data, and
// Keystream XORs the result into the data.
const EVP_CIPHER *Szyfr(int mode)
{
    return mode == 1 ? EVP_aes_128_ecb() : mode == 2 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
}

bool ZapiszWszystko(QIODevice *d, const char *data, qint64 len)
{
    return d && d->write(data, len) == len;
}

// Reads exactly len bytes; a source that ends early is a failure.
bool CzytajWszystko(QIODevice *d, char *data, qint64 len)
{
    if (!d)
        return false;
    qint64 razem = 0;
    while (razem < len) {
        const qint64 n = d->read(data + razem, len - razem);
        if (n <= 0)
            return false;
        razem += n;
    }
    return true;
}

} // namespace

TCrypt::TCrypt(const QByteArray &Password, int ABufSize)
    : FPwd(Password), CBufSize(ABufSize > 0 ? ABufSize : DefaultBufSize), CBuffer(size_t(CBufSize))
{
    // Lengths count bytes: 31 gives mode 1, 32 gives mode 2, 48 gives mode 3. A password over the
    // limit is accepted here and refused in DeriveKeys.
    FMode = FPwd.size() < 32 ? 1 : FPwd.size() < 48 ? 2 : 3;
    FCryptCtx.Mode = FMode;
    FCryptCtx.PwdLen = int(FPwd.size());
}

TCrypt::~TCrypt()
{
    ZwolnijKontekst();
    if (!FPwd.isEmpty())
        OPENSSL_cleanse(FPwd.data(), size_t(FPwd.size()));
    OPENSSL_cleanse(CBuffer.data(), CBuffer.size());
}

void TCrypt::ZwolnijKontekst()
{
    // Both free calls accept null; clearing the pointers afterwards lets DeriveKeys and the
    // destructor call this repeatedly.
    EVP_CIPHER_CTX_free(FCryptCtx.Aes);
    EVP_MAC_CTX_free(FCryptCtx.Mac);
    FCryptCtx.Aes = nullptr;
    FCryptCtx.Mac = nullptr;
    OPENSSL_cleanse(FCryptCtx.Keystream, sizeof FCryptCtx.Keystream);
    FKluczeGotowe = false;
}

int TCrypt::SaltLength(int mode)
{
    return mode == 1 ? 8 : mode == 2 ? 12 : 16;
}

int TCrypt::GetHeaderSize() const
{
    return SaltLength(FMode) + 2;
}

bool TCrypt::DeriveKeys(const unsigned char *salt)
{
    ZwolnijKontekst();
    if (FPwd.size() > MaxPasswordLength || FMode < 1 || FMode > 3)
        return false;
    const int k = DlugoscKlucza(FMode);
    unsigned char klucze[2 * 32 + 2];
    // One PBKDF2 output is cut into AES key, MAC key and verifier. Mode 1 asks for 34 bytes, split
    // as 0 to 15, 16 to 31 and 32 to 33; mode 3 fills all 66.
    const int dlugosc = 2 * k + 2;
    bool ok = PKCS5_PBKDF2_HMAC_SHA1(FPwd.constData(), int(FPwd.size()), salt, SaltLength(FMode), Iteracje,
                                     dlugosc, klucze)
              == 1;
    if (ok) {
        FCryptCtx.Aes = EVP_CIPHER_CTX_new();
        ok = FCryptCtx.Aes && EVP_EncryptInit_ex(FCryptCtx.Aes, Szyfr(FMode), nullptr, klucze, nullptr) == 1
             && EVP_CIPHER_CTX_set_padding(FCryptCtx.Aes, 0) == 1;
    }
    if (ok) {
        EVP_MAC *mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        FCryptCtx.Mac = mac ? EVP_MAC_CTX_new(mac) : nullptr;
        // The MAC context keeps its own reference, so the fetched algorithm can be released at
        // once.
        EVP_MAC_free(mac);
        char skrot[] = "SHA1";
        const OSSL_PARAM parametry[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, skrot, 0),
                                        OSSL_PARAM_construct_end()};
        ok = FCryptCtx.Mac && EVP_MAC_init(FCryptCtx.Mac, klucze + k, size_t(k), parametry) == 1;
    }
    if (ok) {
        std::memset(FCryptCtx.Nonce, 0, sizeof FCryptCtx.Nonce);
        FCryptCtx.Pozycja = TCryptCtx::KeystreamSize;
        FCryptCtx.Verifier[0] = klucze[2 * k];
        FCryptCtx.Verifier[1] = klucze[2 * k + 1];
        FKluczeGotowe = true;
    } else {
        // A half-built context must not stay behind. The derived bytes are wiped below on success
        // and failure alike.
        ZwolnijKontekst();
    }
    OPENSSL_cleanse(klucze, sizeof klucze);
    return ok;
}

// XORs the keystream into the buffer. The counter is a little-endian number in the first
// 8 bytes of the block, starting at 1; bytes 8 to 15 stay zero.
void TCrypt::Keystream(char *Buffer, qint64 BLen)
{
    auto *b = reinterpret_cast<unsigned char *>(Buffer);
    TCryptCtx &c = FCryptCtx;
    while (BLen > 0) {
        if (c.Pozycja == TCryptCtx::KeystreamSize) {
            unsigned char liczniki[TCryptCtx::KeystreamSize];
            for (int blok = 0; blok < TCryptCtx::KeystreamSize; blok += 16) {
                // Adds one with carry: a byte that wraps to zero moves on to the next, so FF 00
                // becomes 00 01. It runs before the copy, which is why the first block holds 1.
                for (int j = 0; j < 8 && ++c.Nonce[j] == 0; ++j) {
                }
                std::memcpy(liczniki + blok, c.Nonce, 16);
            }
            int out = 0;
            EVP_EncryptUpdate(c.Aes, c.Keystream, &out, liczniki, TCryptCtx::KeystreamSize);
            c.Pozycja = 0;
        }
        // Leftover keystream carries over between calls, so chunk sizes do not affect the result.
        // From an empty buffer, 5000 bytes take 4096 and then 904, and the next call goes on at
        // position 904.
        const qint64 n = qMin<qint64>(BLen, TCryptCtx::KeystreamSize - c.Pozycja);
        const unsigned char *ks = c.Keystream + c.Pozycja;
        for (qint64 i = 0; i < n; ++i)
            b[i] ^= ks[i];
        b += n;
        BLen -= n;
        c.Pozycja += int(n);
    }
}

void TCrypt::EncryptBlock(char *Buffer, qint64 BLen)
{
    if (!FKluczeGotowe || BLen <= 0)
        return;
    Keystream(Buffer, BLen);
    // The MAC covers ciphertext, which exists only after the XOR.
    EVP_MAC_update(FCryptCtx.Mac, reinterpret_cast<const unsigned char *>(Buffer), size_t(BLen));
}

void TCrypt::DecryptBlock(char *Buffer, qint64 BLen)
{
    if (!FKluczeGotowe || BLen <= 0)
        return;
    // The XOR replaces the ciphertext with plaintext, so the MAC must read the buffer first.
    EVP_MAC_update(FCryptCtx.Mac, reinterpret_cast<const unsigned char *>(Buffer), size_t(BLen));
    Keystream(Buffer, BLen);
}

bool TCrypt::WriteHeader(QIODevice *sDest)
{
    unsigned char sol[16];
    const int s = SaltLength(FMode);
    // The counter restarts at 1 for each stream, so reusing a salt with the same password would
    // repeat the keystream. Deriving before writing leaves sDest untouched when the password is
    // refused.
    if (RAND_bytes(sol, s) != 1 || !DeriveKeys(sol))
        return false;
    return ZapiszWszystko(sDest, reinterpret_cast<const char *>(sol), s)
           && ZapiszWszystko(sDest, reinterpret_cast<const char *>(FCryptCtx.Verifier), 2);
}

bool TCrypt::WriteTrailer(QIODevice *sDest)
{
    if (!FKluczeGotowe)
        return false;
    unsigned char kod[DlugoscMac];
    size_t dl = 0;
    if (EVP_MAC_final(FCryptCtx.Mac, kod, &dl, sizeof kod) != 1 || dl != DlugoscMac)
        return false;
    return ZapiszWszystko(sDest, reinterpret_cast<const char *>(kod), GetTrailerSize());
}

bool TCrypt::ReadHeader(QIODevice *sSource)
{
    char sol[16];
    char weryfikator[2];
    const int s = SaltLength(FMode);
    if (!CzytajWszystko(sSource, sol, s) || !DeriveKeys(reinterpret_cast<const unsigned char *>(sol))
        || !CzytajWszystko(sSource, weryfikator, 2))
        return false;
    // Two bytes only filter out most wrong passwords: about 1 in 65536 still passes, and
    // ReadTrailer has to catch it.
    return std::memcmp(weryfikator, FCryptCtx.Verifier, 2) == 0;
}

bool TCrypt::ReadTrailer(QIODevice *sSource)
{
    if (!FKluczeGotowe)
        return false;
    unsigned char kod[DlugoscMac];
    size_t dl = 0;
    char odczytany[10];
    if (EVP_MAC_final(FCryptCtx.Mac, kod, &dl, sizeof kod) != 1 || dl != DlugoscMac
        || !CzytajWszystko(sSource, odczytany, GetTrailerSize()))
        return false;
    // The comparison takes the same time wherever the bytes differ. The code covers what
    // DecryptBlock has seen, so the whole ciphertext must have passed through it before this call.
    return CRYPTO_memcmp(kod, odczytany, size_t(GetTrailerSize())) == 0;
}
