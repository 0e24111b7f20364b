/*
 * Puts the frame around encrypted data: salt and verifier in front, authentication code behind. A
 * writer calls `WriteHeader`, `EncryptBlock` for each piece, then `WriteTrailer`; a reader mirrors
 * this with `ReadHeader`, `DecryptBlock` and `ReadTrailer`. The header calls derive the keys and
 * set FKluczeGotowe, which the block and trailer calls test. Moving the ciphertext between device
 * and buffer is left to the caller.
 */
#include "storage/Crypt.h"

#include <QIODevice>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstring>

namespace {

bool ZapiszWszystko(QIODevice *d, const char *data, qint64 len)
{
    // A partial write counts as failure; the rest is not retried.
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
    // Sizes are in bytes: 31 gives mode 1, 32 gives 2, 48 gives 3. The mode is not written to the
    // stream; the reader gets it again from the password.
    FMode = FPwd.size() < 32 ? 1 : FPwd.size() < 48 ? 2 : 3;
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
    FSzyfr.Zwolnij();
    FKluczeGotowe = false;
}

int TCrypt::GetHeaderSize() const
{
    // 10, 14 or 18 bytes for modes 1, 2 and 3.
    return SaltLength(FMode) + 2;
}

bool TCrypt::DeriveKeys(const unsigned char *salt)
{
    ZwolnijKontekst();
    if (FPwd.size() > MaxPasswordLength || FMode < 1 || FMode > 3)
        return false;
    unsigned char klucze[TAesCtrHmac::MaksMaterialu];
    FKluczeGotowe = TAesCtrHmac::Wyprowadz(FPwd.constData(), int(FPwd.size()), FMode, salt, klucze)
                    && FSzyfr.Ustaw(FMode, klucze);
    // The local copy of the keys is wiped on failure as well as on success.
    OPENSSL_cleanse(klucze, sizeof klucze);
    return FKluczeGotowe;
}

void TCrypt::EncryptBlock(char *Buffer, qint64 BLen)
{
    if (!FKluczeGotowe || BLen <= 0)
        return;
    FSzyfr.Szyfruj(reinterpret_cast<unsigned char *>(Buffer), size_t(BLen));
}

void TCrypt::DecryptBlock(char *Buffer, qint64 BLen)
{
    if (!FKluczeGotowe || BLen <= 0)
        return;
    FSzyfr.Odszyfruj(reinterpret_cast<unsigned char *>(Buffer), size_t(BLen));
}

bool TCrypt::WriteHeader(QIODevice *sDest)
{
    unsigned char sol[16];
    const int s = SaltLength(FMode);
    // CTR must not reuse a keystream under one key, and the counter restarts for each stream, so
    // each header draws a new random salt and with it new keys.
    if (RAND_bytes(sol, s) != 1 || !DeriveKeys(sol))
        return false;
    return ZapiszWszystko(sDest, reinterpret_cast<const char *>(sol), s)
           && ZapiszWszystko(sDest, reinterpret_cast<const char *>(FSzyfr.Weryfikator()), 2);
}

bool TCrypt::WriteTrailer(QIODevice *sDest)
{
    if (!FKluczeGotowe)
        return false;
    unsigned char kod[TAesCtrHmac::DlugoscKodu];
    // The code covers what has been encrypted so far, so this must follow the last block.
    if (!FSzyfr.Kod(kod))
        return false;
    return ZapiszWszystko(sDest, reinterpret_cast<const char *>(kod), GetTrailerSize());
}

bool TCrypt::ReadHeader(QIODevice *sSource)
{
    char sol[16];
    char weryfikator[2];
    const int s = SaltLength(FMode);
    // The salt has to be read and the keys derived before there is a verifier to compare with the
    // stored one.
    if (!CzytajWszystko(sSource, sol, s) || !DeriveKeys(reinterpret_cast<const unsigned char *>(sol))
        || !CzytajWszystko(sSource, weryfikator, 2))
        return false;
    // Two bytes let about one wrong password in 65536 through; only `ReadTrailer` settles whether
    // the data is right.
    return std::memcmp(weryfikator, FSzyfr.Weryfikator(), 2) == 0;
}

bool TCrypt::ReadTrailer(QIODevice *sSource)
{
    if (!FKluczeGotowe)
        return false;
    unsigned char kod[TAesCtrHmac::DlugoscKodu];
    char odczytany[TAesCtrHmac::DlugoscKodu];
    if (!FSzyfr.Kod(kod) || !CzytajWszystko(sSource, odczytany, GetTrailerSize()))
        return false;
    // CRYPTO_memcmp takes the same time wherever the codes differ.
    return CRYPTO_memcmp(kod, odczytany, size_t(GetTrailerSize())) == 0;
}
