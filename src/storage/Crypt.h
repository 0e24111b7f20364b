#pragma once

#include "storage/AesCtrHmac.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <vector>

class QIODevice;

// What a long file operation is doing, for progress callbacks.
enum TFileAction {
    acNone,
    acCopy,
    acCompress,
    acUnCompress,
    acEncrypt,
    acDecrypt,
    acVerify,
    acFtpWrite,
    acFtpRead
};

// The password-based stream in the WinZip AES layout: salt, 2-byte verifier, AES-CTR
// ciphertext (little-endian counter from 1), first 10 bytes of HMAC-SHA1 over the
// ciphertext. Keys come from PBKDF2-HMAC-SHA1 with 1000 iterations; the key length
// follows from the password length (mode 1: <32 bytes AES-128, 2: <48 AES-192, 3: AES-256).
class TCrypt
{
public:
    static constexpr int MaxPasswordLength = 128;
    static constexpr int DefaultBufSize = 262144;

    TCrypt(const QByteArray &Password, int ABufSize = DefaultBufSize);
    virtual ~TCrypt();
    TCrypt(const TCrypt &) = delete;
    TCrypt &operator=(const TCrypt &) = delete;

    int KeyMode() const { return FMode; }
    static int SaltLength(int mode) { return TAesCtrHmac::DlugoscSoli(mode); }
    int GetHeaderSize() const;
    static constexpr int GetTrailerSize() { return 10; }

    // False when writing fails or the password cannot be used (over 128 bytes).
    [[nodiscard]] bool WriteHeader(QIODevice *sDest);
    void EncryptBlock(char *Buffer, qint64 BLen);
    void DecryptBlock(char *Buffer, qint64 BLen);
    [[nodiscard]] bool WriteTrailer(QIODevice *sDest);

    // False on a short read, an unusable password or a verifier mismatch.
    [[nodiscard]] bool ReadHeader(QIODevice *sSource);
    // False on a short read or when the authentication code differs.
    [[nodiscard]] bool ReadTrailer(QIODevice *sSource);

protected:
    // PBKDF2 over the salt; sets up the cipher and the MAC and stores the verifier.
    [[nodiscard]] bool DeriveKeys(const unsigned char *salt);
    void ZwolnijKontekst();
    bool FKluczeGotowe = false;

    int FMode = 1;
    TAesCtrHmac FSzyfr;
    QByteArray FPwd;
    int CBufSize = DefaultBufSize;
    std::vector<char> CBuffer;
};
