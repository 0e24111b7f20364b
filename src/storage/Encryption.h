#pragma once

#include "storage/Crypt.h"

#include <functional>

class TEncryption : public TCrypt
{
public:
    using TOnProgress = std::function<void(TEncryption *Sender, TFileAction AAction, qint64 ACount)>;

    TEncryption(const QByteArray &Password, int ABufSize = DefaultBufSize);
    ~TEncryption() override;

    // Encrypts the source from its current position to its end into sDest.
    [[nodiscard]] bool EncryptStream(QIODevice *sSource, QIODevice *sDest);
    // SLength: bytes of the encrypted stream from the source's current position. sDest may
    // be null (verify only). Whatever was written to sDest is usable only on true.
    [[nodiscard]] bool DecryptStream(QIODevice *sSource, QIODevice *sDest, qint64 SLength);

    // Whole-buffer forms. Empty result on failure (note: an empty plaintext also gives an
    // empty result; use the bool overload to tell them apart).
    static QByteArray DecryptBuffer(const QByteArray &data, const QByteArray &Password);
    [[nodiscard]] static bool DecryptBuffer(const QByteArray &data, const QByteArray &Password,
                                            QByteArray &plain);
    [[nodiscard]] static bool EncryptBuffer(const QByteArray &plain, const QByteArray &Password,
                                            QByteArray &data);

    TOnProgress FOnProgress;
};
