/*
 * Saves, reads and deletes secrets, asking the desktop store first and turning to encrypted values
 * in the settings file when the store is off or does not answer Gotowe. A value bound for the file
 * is encrypted under a key from KluczPliku, turned into Base64 and handed to ZmienPlik, which
 * reads, changes and writes the settings in one step. The public calls clear fBlad on entry and
 * the private steps fill it in.
 */
#include "storage/Sekrety.h"

#include "platform/MagazynSekretow.h"
#include "storage/Encryption.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <openssl/rand.h>

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<bool> gMagazyn{true};

// Percent-encoding leaves only ASCII letters, digits and a few marks such as - and _, so no = or
// bracket in klucz can upset the INI line: "a=b" is stored under a%3Db.
QString NazwaWPliku(const QString &klucz)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(klucz));
}

QString Tr(const char *t)
{
    return QCoreApplication::translate("TSekrety", t);
}

} // namespace

TSekrety::TSekrety(const QString &plikUstawien) : fPlik(plikUstawien) {}

void TSekrety::UzywajMagazynu(bool tak)
{
    gMagazyn = tak;
}

QString TSekrety::SciezkaKlucza() const
{
    return QFileInfo(fPlik).absolutePath() + QStringLiteral("/sekrety.key");
}

// The key is the volume prefix followed by 64 hex digits from the key file, so stored values do
// not decrypt once the settings move to a file system with another serial.
std::optional<QByteArray> TSekrety::KluczPliku(bool utworz)
{
    const QString sciezka = SciezkaKlucza();
    QFile f(sciezka);
    if (f.open(QIODevice::ReadOnly)) {
        // One byte past the 64 digits lets a final newline through, while 65 non-blank bytes stay
        // 65 after trimming and are refused.
        const QByteArray k = f.read(65).trimmed();
        if (k.size() == 64)
            return (TIniFile::VolumeKeyPrefix(fPlik) + QString::fromLatin1(k)).toUtf8();
        fBlad = Tr("Plik klucza sekretów %1 jest uszkodzony.").arg(sciezka);
        return std::nullopt;
    }
    // A key file that exists but cannot be opened is never replaced: under a new key the values
    // already stored would no longer decrypt.
    if (!utworz || f.exists()) {
        if (f.exists())
            fBlad = Tr("Nie można odczytać pliku klucza sekretów %1.").arg(sciezka);
        return std::nullopt;
    }
    unsigned char los[32];
    if (RAND_bytes(los, sizeof los) != 1) {
        fBlad = Tr("Nie można wylosować klucza sekretów.");
        return std::nullopt;
    }
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(los), sizeof los).toHex();
    // NewOnly: a second process creating it at the same moment keeps the first one's key.
    QFile nowy(sciezka);
    if (nowy.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const bool ok = nowy.write(hex) == hex.size() && nowy.flush();
        nowy.close();
        if (!ok) {
            // A partly written key left behind would be refused as damaged on the next read and
            // would block the making of a new one.
            nowy.remove();
            fBlad = Tr("Nie można zapisać pliku klucza sekretów %1.").arg(sciezka);
            return std::nullopt;
        }
    }
    // The key comes from the file whichever process made it, and false keeps this second pass from
    // trying to create it again.
    return KluczPliku(false);
}

std::optional<QString> TSekrety::CzytajZPliku(const QString &klucz)
{
    try {
        const TIniFile ini(fPlik, QString(), TIniFile::TylkoOdczyt);
        const QString zapis = TUstawienia::Czytaj(ini, TUstawienia::Sekret(NazwaWPliku(klucz)));
        if (zapis.isEmpty())
            return std::nullopt;
        const auto k = KluczPliku(false);
        if (!k)
            return std::nullopt;
        QByteArray jawny;
        if (!TEncryption::DecryptBuffer(QByteArray::fromBase64(zapis.toLatin1()), *k, jawny)) {
            fBlad = Tr("Zapisanego hasła nie można odszyfrować (plik klucza sekretów zmieniony?).");
            return std::nullopt;
        }
        return QString::fromUtf8(jawny);
    } catch (const std::exception &e) {
        fBlad = QString::fromLocal8Bit(e.what());
        return std::nullopt;
    }
}

bool TSekrety::ZapiszWPliku(const QString &klucz, const QString &wartosc)
{
    const QByteArray jawny = wartosc.toUtf8();
    // The limit counts UTF-8 bytes, not characters. 512 bytes make 684 Base64 characters, which
    // leaves room under TIniFile's 999 for what encryption adds.
    if (jawny.size() > MaxDlugosc) {
        fBlad = Tr("Hasło jest za długie (najwyżej %1 bajtów).").arg(MaxDlugosc);
        return false;
    }
    const auto k = KluczPliku(true);
    if (!k)
        return false;
    QByteArray szyfr;
    if (!TEncryption::EncryptBuffer(jawny, *k, szyfr)) {
        fBlad = Tr("Nie można zaszyfrować hasła.");
        return false;
    }
    return ZmienPlik([&](TIniFile &ini) {
        TUstawienia::Zapisz(ini, TUstawienia::Sekret(NazwaWPliku(klucz)),
                            QString::fromLatin1(szyfr.toBase64()));
    });
}

bool TSekrety::UsunZPliku(const QString &klucz)
{
    try {
        const TIniFile odczyt(fPlik, QString(), TIniFile::TylkoOdczyt);
        if (TUstawienia::Czytaj(odczyt, TUstawienia::Sekret(NazwaWPliku(klucz))).isEmpty())
            return true;
    } catch (const std::exception &e) {
        fBlad = QString::fromLocal8Bit(e.what());
        return false;
    }
    return ZmienPlik([&](TIniFile &ini) { TUstawienia::Usun(ini, TUstawienia::Sekret(NazwaWPliku(klucz))); });
}

bool TSekrety::ZmienPlik(const std::function<void(TIniFile &)> &Zmiana)
{
    try {
        TIniFile ini(fPlik, QString());
        // A file that gave no text would be written back as only this change.
        if (!ini.BladOdczytu().isEmpty()) {
            fBlad = ini.BladOdczytu();
            return false;
        }
        Zmiana(ini);
        // Written here and not left to the destructor, which has no way to report a failure.
        if (!ini.ZapiszPlik()) {
            fBlad = Tr("Nie można zapisać pliku %1.").arg(fPlik);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        fBlad = QString::fromLocal8Bit(e.what());
        return false;
    }
}

bool TSekrety::Zapisz(const QString &klucz, const QString &wartosc)
{
    fBlad.clear();
    if (gMagazyn) {
        const auto w = TMagazynSekretow::Zapisz(klucz, wartosc);
        // Kept by the store: no older copy may linger in the file.
        if (w.Stan == TMagazynSekretow::Gotowe) {
            (void)UsunZPliku(klucz);
            // The secret is already kept by the store, so an error from removing the old copy must
            // not sit beside a true result.
            fBlad.clear();
            return true;
        }
    }
    return ZapiszWPliku(klucz, wartosc);
}

std::optional<QString> TSekrety::Czytaj(const QString &klucz)
{
    fBlad.clear();
    // A machine without a desktop store is normal: the file is then the place, and only a
    // copy there that cannot be read is an error.
    if (gMagazyn) {
        const auto w = TMagazynSekretow::Czytaj(klucz);
        if (w.Stan == TMagazynSekretow::Gotowe)
            return w.Wartosc;
    }
    return CzytajZPliku(klucz);
}

bool TSekrety::Usun(const QString &klucz)
{
    fBlad.clear();
    // Both places are asked, as the secret may sit in either; only the file's outcome decides the
    // result.
    if (gMagazyn)
        (void)TMagazynSekretow::Usun(klucz);
    return UsunZPliku(klucz);
}
