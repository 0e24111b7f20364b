// Cross-checks with 7-Zip, which writes and reads the same AES stream inside ZIP entries
// (compression method 99 with the 0x9901 extra field).
#include "storage/Encryption.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Gives an empty string when 7zz is not on the search path; the fixture uses that to skip its
// tests.
QString SiedemZip()
{
    return QStandardPaths::findExecutable(QStringLiteral("7zz"));
}

// The code is -1 when the process did not end normally, so a crash or a timeout cannot pass for
// success.
struct TWynikProcesu
{
    int kod;
    QString wyjscie;
};

// Relative file names in the arguments are resolved in katalog. The arguments go to the program
// without a shell, so a password needs no quoting.
TWynikProcesu Uruchom(const QStringList &argumenty, const QString &katalog)
{
    QProcess p;
    p.setWorkingDirectory(katalog);
    // Joins the error output to the normal one, so a single readAll() gives the whole text for
    // failure messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(SiedemZip(), argumenty);
    // Also false when the program could not be started. After a timeout the QProcess destructor
    // kills what is still running.
    if (!p.waitForFinished(60000))
        return {-1, QStringLiteral("7zz did not finish")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// ZIP numbers are little-endian and may lie at odd offsets; qFromLittleEndian copes with both on
// any machine. Two bytes must exist from at onwards.
quint16 U16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 U32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

struct TWpisAes
{
    QByteArray dane; // raw entry data: salt, verifier, ciphertext, code
    int sila = 0;    // 1, 2, 3 from the AES extra field
    // Set as the very last step, so true means that dane holds the complete entry.
    bool ok = false;
};

// The first entry's raw data, located through the central directory (sizes in the local
// header may be zero when a data descriptor follows).
TWpisAes PierwszyWpis(const QByteArray &zip)
{
    TWpisAes w;
    // Searched from the end, because the end record is the last structure in a ZIP file. Its fixed
    // part takes 22 bytes, hence the length check.
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0 || eocd + 22 > zip.size())
        return w;
    const qsizetype cd = U32(zip, eocd + 16);
    if (cd + 46 > zip.size() || U32(zip, cd) != 0x02014b50)
        return w;
    const quint16 metoda = U16(zip, cd + 10);
    const quint32 rozmiar = U32(zip, cd + 20);
    const qsizetype lokalny = U32(zip, cd + 42);
    if (metoda != 99 || lokalny + 30 > zip.size() || U32(zip, lokalny) != 0x04034b50)
        return w;
    // Name and extra lengths are taken from the local header, since its extra field may differ in
    // size from the central one and the data starts right behind it.
    const qsizetype nazwa = U16(zip, lokalny + 26);
    const qsizetype extra = U16(zip, lokalny + 28);
    for (qsizetype p = lokalny + 30 + nazwa; p + 4 <= lokalny + 30 + nazwa + extra;) {
        const quint16 id = U16(zip, p);
        const quint16 dl = U16(zip, p + 2);
        // The field has 4 bytes of id and length, then 2 of version and 2 of vendor letters, so
        // the strength is at offset 8. The content is 7 bytes long, as ZipZWpisem writes it.
        if (id == 0x9901 && dl >= 7)
            w.sila = static_cast<unsigned char>(zip.at(p + 8));
        p += 4 + dl;
    }
    const qsizetype dane = lokalny + 30 + nazwa + extra;
    if (dane + qsizetype(rozmiar) > zip.size())
        return w;
    w.dane = zip.mid(dane, rozmiar);
    w.ok = true;
    return w;
}

// Bit by bit, lowest bit first. The subtraction gives a mask of all ones when the low bit is set
// and zero otherwise, which replaces a branch. Empty input gives 0.
quint32 Crc32(const QByteArray &b)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : b) {
        // Without the cast, a byte from 0x80 up could be sign-extended and disturb the upper 24
        // bits.
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Low byte first: 0x9901 is stored as 01 99. The length is passed because the bytes may contain
// zeros.
void Dopisz16(QByteArray &b, quint16 v)
{
    char t[2];
    qToLittleEndian(v, t);
    b.append(t, 2);
}

void Dopisz32(QByteArray &b, quint32 v)
{
    char t[4];
    qToLittleEndian(v, t);
    b.append(t, 4);
}

// A one-entry ZIP file holding an AE-1 entry (stored, CRC checked by the reader).
QByteArray ZipZWpisem(const QByteArray &nazwa, const QByteArray &szyfr, int sila, quint32 crc,
                      quint32 rozmiarJawny)
{
    QByteArray extra;
    Dopisz16(extra, 0x9901);
    // Length of what follows: 2 for the version, 2 for "AE", 1 for the strength and 2 for the real
    // method.
    Dopisz16(extra, 7);
    Dopisz16(extra, 1); // AE-1
    extra.append("AE");
    extra.append(char(sila));
    Dopisz16(extra, 0); // stored

    // Both headers share the fields in the middle; the central one adds a field in front and five
    // behind the extra length. Building them in one place keeps sizes and checksum equal in both.
    auto naglowek = [&](bool centralny) {
        QByteArray h;
        Dopisz32(h, centralny ? 0x02014b50 : 0x04034b50);
        if (centralny)
            Dopisz16(h, 20);
        Dopisz16(h, 51);   // version needed
        Dopisz16(h, 1);    // encrypted
        Dopisz16(h, 99);   // AES
        Dopisz16(h, 0);    // time
        Dopisz16(h, 0x21); // date 1980-01-01
        Dopisz32(h, crc);
        // The size of the whole stream with salt, verifier and code, so it is larger than the
        // plain size that follows.
        Dopisz32(h, quint32(szyfr.size()));
        Dopisz32(h, rozmiarJawny);
        Dopisz16(h, quint16(nazwa.size()));
        Dopisz16(h, quint16(extra.size()));
        if (centralny) {
            Dopisz16(h, 0);
            Dopisz16(h, 0);
            Dopisz16(h, 0);
            Dopisz32(h, 0);
            Dopisz32(h, 0); // local header at 0
        }
        h.append(nazwa);
        h.append(extra);
        return h;
    };
    QByteArray zip = naglowek(false);
    zip.append(szyfr);
    // Taken before the central header is appended, because the end record needs the offset where
    // that header begins.
    const quint32 cd = quint32(zip.size());
    const QByteArray centralny = naglowek(true);
    zip.append(centralny);
    Dopisz32(zip, 0x06054b50);
    Dopisz16(zip, 0);
    Dopisz16(zip, 0);
    Dopisz16(zip, 1);
    Dopisz16(zip, 1);
    Dopisz32(zip, quint32(centralny.size()));
    Dopisz32(zip, cd);
    Dopisz16(zip, 0);
    return zip;
}

// Repeatable text of multiples of 7919, beginning "0", line end, "7919 15838 23757". The last
// number may run past n, so the result is cut; for n = 0 the loop does not run.
QByteArray Tresc(int n)
{
    QByteArray b;
    for (int i = 0; b.size() < n; ++i)
        b.append(QByteArray::number(i * 7919) + (i % 3 ? " " : "\n"));
    return b.left(n);
}

struct TPrzypadek
{
    const char *metoda;
    int sila;
    QByteArray haslo;
};

// The passwords have 16, 32 and 48 bytes. TEncryption is given no strength, just the password, so
// each one must lead to the strength in its row. They are plain ASCII, so 7zz receives the same
// bytes.
const TPrzypadek Przypadki[] = {
    {"AES128", 1, "Haslo-do-kopii_1"},
    {"AES192", 2, "0123456789abcdefghijklmnopqrstuv"},                 // 32 bytes
    {"AES256", 3, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL"}, // 48 bytes
};

class Encryption7Zip : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running.
        if (SiedemZip().isEmpty())
            GTEST_SKIP() << "7zz (Debian package 7zip) is not installed: the 7-Zip cross-check did not run";
        ASSERT_TRUE(katalog.isValid());
    }
    QTemporaryDir katalog;
};

} // namespace

TEST_F(Encryption7Zip, EntriesWrittenBy7ZipDecryptHere)
{
    const int rozmiary[] = {0, 1, 300000};
    for (const TPrzypadek &p : Przypadki) {
        for (int n : rozmiary) {
            SCOPED_TRACE(testing::Message() << p.metoda << ", " << n << " bytes");
            const QByteArray jawne = Tresc(n);
            const QString plik = QStringLiteral("dane-%1-%2.txt").arg(QLatin1String(p.metoda)).arg(n);
            const QString zip = QStringLiteral("a-%1-%2.zip").arg(QLatin1String(p.metoda)).arg(n);
            QFile f(katalog.filePath(plik));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(jawne);
            // Closed before 7zz starts, so that buffered data is in the file by then.
            f.close();
            const TWynikProcesu r =
                Uruchom({QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mm=Copy"),
                         QStringLiteral("-mem=") + QLatin1String(p.metoda),
                         QStringLiteral("-p") + QString::fromLatin1(p.haslo), zip, plik},
                        katalog.path());
            ASSERT_EQ(r.kod, 0) << r.wyjscie.toStdString();
            QFile z(katalog.filePath(zip));
            ASSERT_TRUE(z.open(QIODevice::ReadOnly));
            const TWpisAes wpis = PierwszyWpis(z.readAll());
            ASSERT_TRUE(wpis.ok);
            EXPECT_EQ(wpis.sila, p.sila);
            QByteArray wynik;
            EXPECT_TRUE(TEncryption::DecryptBuffer(wpis.dane, p.haslo, wynik));
            // Compared inside EXPECT_TRUE so that a failure does not print 300000 bytes.
            EXPECT_TRUE(wynik == jawne);
            QByteArray zmienione = wpis.dane;
            // Flips one bit in the middle. For an empty file there is no ciphertext: with AES128
            // the stream is 8 + 2 + 10 = 20 bytes, and byte 10 is the first of the code. The
            // change must be refused there too.
            zmienione[zmienione.size() / 2] = char(zmienione[zmienione.size() / 2] ^ 0x40);
            EXPECT_FALSE(TEncryption::DecryptBuffer(zmienione, p.haslo, wynik));
        }
    }
}

TEST_F(Encryption7Zip, OurStreamsExtractWith7Zip)
{
    for (const TPrzypadek &p : Przypadki) {
        SCOPED_TRACE(p.metoda);
        const QByteArray jawne = Tresc(400000);
        QByteArray szyfr;
        ASSERT_TRUE(TEncryption::EncryptBuffer(jawne, p.haslo, szyfr));
        const QString zip = QStringLiteral("b-%1.zip").arg(QLatin1String(p.metoda));
        QFile z(katalog.filePath(zip));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        // An AE-1 entry carries the checksum of the plain text, so 7zz checks that as well as the
        // authentication code.
        z.write(ZipZWpisem("wynik.txt", szyfr, p.sila, Crc32(jawne), quint32(jawne.size())));
        z.close();
        const QString cel = QStringLiteral("out-%1").arg(QLatin1String(p.metoda));
        const TWynikProcesu r =
            Uruchom({QStringLiteral("x"), QStringLiteral("-y"),
                     QStringLiteral("-p") + QString::fromLatin1(p.haslo), QStringLiteral("-o") + cel, zip},
                    katalog.path());
        ASSERT_EQ(r.kod, 0) << r.wyjscie.toStdString();
        QFile wynik(katalog.filePath(cel + QStringLiteral("/wynik.txt")));
        ASSERT_TRUE(wynik.open(QIODevice::ReadOnly));
        EXPECT_TRUE(wynik.readAll() == jawne);

        // The letter p is the switch and the rest is a wrong password. It shows that the
        // extraction above really depended on the right one.
        const TWynikProcesu zle =
            Uruchom({QStringLiteral("t"), QStringLiteral("-pinne-haslo"), zip}, katalog.path());
        EXPECT_NE(zle.kod, 0);
    }
}
