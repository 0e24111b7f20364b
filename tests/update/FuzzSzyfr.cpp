// Fuzz target for the encrypted stream: any bytes are refused or read without a fault,
// whatever length the reader is told; and any content encrypts to a stream that decrypts
// to it with the password only, and not after one byte of it was changed. Built with
// libFuzzer by fuzz.sh; in the normal build FuzzDriver.cpp drives it.
#include "storage/Encryption.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

std::vector<std::string> FuzzZiarna()
{
    QByteArray Szyfr;
    if (!TEncryption::EncryptBuffer("[Ustawienia]\r\nLimit=30\r\n", "haslo", Szyfr))
        std::abort();
    return {"", "abc", Szyfr.toStdString(), std::string(64, '\0')};
}

std::vector<std::string> FuzzSlowa()
{
    return {std::string(1, '\0'), "\xff", std::string(16, 'A'), std::string(10, '\0'), "\x01", "\x03"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const QByteArray Wejscie(reinterpret_cast<const char *>(Dane), static_cast<qsizetype>(Rozmiar));
    const QByteArray Haslo("haslo");
    QByteArray Jawny;
    (void)TEncryption::DecryptBuffer(Wejscie, Haslo, Jawny);
    for (const qint64 Dlugosc :
         {qint64(Wejscie.size()), qint64(Wejscie.size()) / 2, qint64(Wejscie.size()) + 17}) {
        QBuffer Zrodlo;
        Zrodlo.setData(Wejscie);
        Zrodlo.open(QIODevice::ReadOnly);
        QBuffer Cel;
        Cel.open(QIODevice::WriteOnly);
        TEncryption E(Haslo);
        (void)E.DecryptStream(&Zrodlo, &Cel, Dlugosc);
    }

    QByteArray Szyfr;
    if (!TEncryption::EncryptBuffer(Wejscie, Haslo, Szyfr))
        std::abort();
    QByteArray Z;
    if (!TEncryption::DecryptBuffer(Szyfr, Haslo, Z) || Z != Wejscie)
        std::abort();
    if (TEncryption::DecryptBuffer(Szyfr, "inne", Z))
        std::abort();
    QByteArray Zmieniony = Szyfr;
    const qsizetype Gdzie =
        Wejscie.isEmpty() ? 0 : static_cast<unsigned char>(Wejscie.front()) % Zmieniony.size();
    Zmieniony[Gdzie] = static_cast<char>(Zmieniony[Gdzie] ^ 0x20);
    if (TEncryption::DecryptBuffer(Zmieniony, Haslo, Z))
        std::abort();
    return 0;
}
