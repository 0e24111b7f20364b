#include "storage/Encryption.h"

TEncryption::TEncryption(const QByteArray &Password, int ABufSize) : TCrypt(Password, ABufSize) {}
TEncryption::~TEncryption() = default;
bool TEncryption::EncryptStream(QIODevice *, QIODevice *) { return false; }
bool TEncryption::DecryptStream(QIODevice *, QIODevice *, qint64) { return false; }
QByteArray TEncryption::DecryptBuffer(const QByteArray &, const QByteArray &) { return {}; }
bool TEncryption::DecryptBuffer(const QByteArray &, const QByteArray &, QByteArray &) { return false; }
bool TEncryption::EncryptBuffer(const QByteArray &, const QByteArray &, QByteArray &) { return false; }
