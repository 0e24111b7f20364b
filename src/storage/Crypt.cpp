#include "storage/Crypt.h"

TCrypt::TCrypt(const QByteArray &Password, int ABufSize)
    : FPwd(Password), CBufSize(ABufSize > 0 ? ABufSize : DefaultBufSize), CBuffer(size_t(CBufSize))
{
    FMode = FPwd.size() < 32 ? 1 : FPwd.size() < 48 ? 2 : 3;
}

TCrypt::~TCrypt() = default;

int TCrypt::SaltLength(int mode)
{
    return mode == 1 ? 8 : mode == 2 ? 12 : 16;
}

int TCrypt::GetHeaderSize() const
{
    return SaltLength(FMode) + 2;
}

bool TCrypt::WriteHeader(QIODevice *) { return false; }
void TCrypt::EncryptBlock(char *, qint64) {}
void TCrypt::DecryptBlock(char *, qint64) {}
bool TCrypt::WriteTrailer(QIODevice *) { return false; }
bool TCrypt::ReadHeader(QIODevice *) { return false; }
bool TCrypt::ReadTrailer(QIODevice *) { return false; }
bool TCrypt::DeriveKeys(const unsigned char *, unsigned char *) { return false; }
void TCrypt::ZwolnijKontekst() {}
