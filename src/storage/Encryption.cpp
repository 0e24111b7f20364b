/*
 * Runs whole streams through the base class: header, then chunks of at most CBufSize bytes in the
 * shared CBuffer, then trailer. Encryption finds the end by reading until the source runs dry,
 * while decryption is told the total length and so knows where the trailer starts. The buffer
 * forms wrap byte arrays as devices and use a fresh object per call.
 */
#include "storage/Encryption.h"

#include <QBuffer>

#include <exception>

namespace {

// Fills up to max bytes; fewer only at the end of the source. -1 on a read error.
qint64 Wypelnij(QIODevice *d, char *data, qint64 max)
{
    qint64 razem = 0;
    while (razem < max) {
        const qint64 n = d->read(data + razem, max - razem);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        razem += n;
    }
    return razem;
}

// Runs one stream operation from a byte array into another; the output stays empty on failure.
template <typename F>
bool PrzezBufory(const QByteArray &wejscie, QByteArray &wyjscie, F krok)
{
    // The output is emptied before the input is taken, so the two must be different arrays.
    wyjscie.clear();
    QBuffer zrodlo;
    zrodlo.setData(wejscie);
    QBuffer cel(&wyjscie);
    if (!zrodlo.open(QIODevice::ReadOnly) || !cel.open(QIODevice::WriteOnly))
        return false;
    const bool ok = krok(&zrodlo, &cel);
    cel.close();
    if (!ok)
        wyjscie.clear();
    return ok;
}

} // namespace

TEncryption::TEncryption(const QByteArray &Password, int ABufSize) : TCrypt(Password, ABufSize) {}

TEncryption::~TEncryption() = default;

bool TEncryption::EncryptStream(QIODevice *sSource, QIODevice *sDest)
{
    if (!sSource || !sDest)
        return false;
    try {
        if (!WriteHeader(sDest))
            return false;
        qint64 razem = 0;
        for (;;) {
            // A chunk below CBufSize marks the end. A source of exactly 262144 bytes with the
            // default buffer therefore takes a second round with n at 0, which encrypts nothing
            // but reports progress again.
            const qint64 n = Wypelnij(sSource, CBuffer.data(), CBufSize);
            if (n < 0)
                return false;
            razem += n;
            if (FOnProgress)
                FOnProgress(this, acEncrypt, razem);
            EncryptBlock(CBuffer.data(), n);
            if (n > 0 && sDest->write(CBuffer.data(), n) != n)
                return false;
            if (n < CBufSize)
                break;
        }
        return WriteTrailer(sDest);
    } catch (const std::exception &) {
        // The progress callback is caller code and may throw; an exception derived from
        // std::exception becomes a plain false.
        return false;
    }
}

bool TEncryption::DecryptStream(QIODevice *sSource, QIODevice *sDest, qint64 SLength)
{
    // The smallest valid stream holds no ciphertext: 10 + 10 = 20 bytes in mode 1, 28 in mode 3.
    // The loop is then skipped and only header and trailer are checked.
    if (!sSource || SLength < GetHeaderSize() + GetTrailerSize())
        return false;
    try {
        if (!ReadHeader(sSource))
            return false;
        qint64 reszta = SLength - GetHeaderSize() - GetTrailerSize();
        qint64 razem = 0;
        while (reszta > 0) {
            const qint64 chce = qMin<qint64>(CBufSize, reszta);
            // A source shorter than SLength promised is a failure, not an early end.
            if (Wypelnij(sSource, CBuffer.data(), chce) != chce)
                return false;
            razem += chce;
            if (FOnProgress)
                FOnProgress(this, acDecrypt, razem);
            DecryptBlock(CBuffer.data(), chce);
            // Plaintext goes out before the trailer is checked, as the code can be verified only
            // after the last chunk.
            if (sDest && sDest->write(CBuffer.data(), chce) != chce)
                return false;
            reszta -= chce;
        }
        return ReadTrailer(sSource);
    } catch (const std::exception &) {
        return false;
    }
}

bool TEncryption::DecryptBuffer(const QByteArray &data, const QByteArray &Password, QByteArray &plain)
{
    return PrzezBufory(data, plain, [&](QIODevice *zrodlo, QIODevice *cel) {
        TEncryption e(Password, DefaultBufSize);
        // The full array size is passed as the stream length, so extra bytes after the trailer
        // make decryption fail.
        return e.DecryptStream(zrodlo, cel, data.size());
    });
}

QByteArray TEncryption::DecryptBuffer(const QByteArray &data, const QByteArray &Password)
{
    QByteArray plain;
    if (!DecryptBuffer(data, Password, plain))
        return {};
    return plain;
}

bool TEncryption::EncryptBuffer(const QByteArray &plain, const QByteArray &Password, QByteArray &data)
{
    return PrzezBufory(plain, data, [&](QIODevice *zrodlo, QIODevice *cel) {
        TEncryption e(Password, DefaultBufSize);
        return e.EncryptStream(zrodlo, cel);
    });
}
