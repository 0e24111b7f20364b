/*
 * Checks the archive verifier on sound archives and on copies with one deliberate fault each.
 * Archiwum writes files to a temporary folder and packs them with the project's own writer;
 * Lokalny and Centralny then find an entry's headers by signature and name, so a case can hit a
 * chosen field or data byte without fixed offsets. A sound archive must pass, one from the zip
 * tool included, while a damaged one must fail with the expected entry and reason. The lookups
 * return -1 when nothing matches, so the cases must use names that Archiwum packs.
 */
#include "tasks/archive/SprawdzenieZip.h"
#include "tasks/archive/ZapisZip.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>

namespace {

QByteArray Tekst(qsizetype Rozmiar)
{
    QByteArray T;
    // The product needs 64 bits: from i = 271182 on, i * 7919 exceeds a 32-bit int, and the 20 MiB
    // text has more lines than that. The last line may be cut off by truncate.
    for (int i = 0; T.size() < Rozmiar; ++i)
        T += "wiersz " + QByteArray::number(i) + " raport " + QByteArray::number(qint64(i) * 7919 % 10007)
             + "\n";
    T.truncate(Rozmiar);
    return T;
}

// The fixed seed gives the same bytes on each run. Such noise does not shrink under deflate, which
// is what gets the entry stored.
QByteArray Losowe(qsizetype Rozmiar)
{
    QByteArray B(Rozmiar, Qt::Uninitialized);
    QRandomGenerator G(7);
    for (qsizetype i = 0; i < Rozmiar; ++i)
        B[i] = static_cast<char>(G.generate() & 0xFF);
    return B;
}

void Zapisz(const QString &Sciezka, const QByteArray &Dane)
{
    QFile F(Sciezka);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Dane);
}

// EXPECT is used because the ASSERT macros return without a value and so do not compile in a
// function that returns one.
QByteArray Wczytaj(const QString &Sciezka)
{
    QFile F(Sciezka);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    return F.readAll();
}

// An archive of a text (deflated), a random file (stored), a big text (in pieces) and a folder.
QString Archiwum(QTemporaryDir &T)
{
    const std::vector<std::pair<QString, QByteArray>> Pliki = {
        {QStringLiteral("a.txt"), Tekst(200000)},
        {QStringLiteral("b.bin"), Losowe(150000)},
        {QStringLiteral("duzy.txt"), Tekst(20 << 20)},
    };
    TZapisZip Z;
    for (const auto &[Nazwa, Dane] : Pliki) {
        const QString S = T.filePath(Nazwa);
        Zapisz(S, Dane);
        TZapisZip::TWpis W;
        W.Sciezka = QFile::encodeName(S).toStdString();
        W.Nazwa = Nazwa.toStdString();
        W.Rozmiar = static_cast<std::uint64_t>(Dane.size());
        W.Tryb = 0100644;
        Z.Dodaj(W);
    }
    // The folder has no contents, so it gets a kind and a name but no source path or size.
    TZapisZip::TWpis F;
    F.Rodzaj = TZapisZip::TRodzaj::Folder;
    F.Nazwa = "pusty";
    Z.Dodaj(F);
    const QString A = T.filePath(QStringLiteral("a.zip"));
    EXPECT_EQ(Z.Zapisz(QFile::encodeName(A).toStdString()), "");
    return A;
}

// Where the local header of `Nazwa` lies, and where its data starts.
std::pair<qsizetype, qsizetype> Lokalny(const QByteArray &Z, const QByteArray &Nazwa)
{
    // The signature can also turn up by chance inside compressed data, so a hit counts only if the
    // name after the 30-byte header matches too; otherwise the search resumes one byte on.
    for (qsizetype i = Z.indexOf("PK\x03\x04"); i >= 0; i = Z.indexOf("PK\x03\x04", i + 1)) {
        const auto U = [&](qsizetype k) { return static_cast<unsigned char>(Z[i + k]); };
        // Both lengths are little-endian 16-bit values. U goes through unsigned char, since a
        // plain char of 0x80 or more could be negative and spoil the sum.
        const qsizetype Dn = U(26) | U(27) << 8, De = U(28) | U(29) << 8;
        if (Z.mid(i + 30, Dn) == Nazwa)
            return {i, i + 30 + Dn + De};
    }
    return {-1, -1};
}

// Just the first bytes of the stored name are compared, without its length. That is enough while
// no packed name is the beginning of another.
qsizetype Centralny(const QByteArray &Z, const QByteArray &Nazwa)
{
    for (qsizetype i = Z.indexOf("PK\x01\x02"); i >= 0; i = Z.indexOf("PK\x01\x02", i + 1))
        if (Z.mid(i + 46, Nazwa.size()) == Nazwa)
            return i;
    return -1;
}

} // namespace

TEST(SprawdzenieZip, ZdroweArchiwa)
{
    QTemporaryDir T;
    const QString A = Archiwum(T);
    const auto W = TSprawdzenieZip::Sprawdz(QFile::encodeName(A).toStdString());
    EXPECT_TRUE(W.Dobre) << W.Opis();
    // Three files and the empty folder, which counts as an entry of its own.
    EXPECT_EQ(W.Wpisy, 4u);

    // An archive of another tool, with its data descriptors and extra fields.
    const QString Inne = T.filePath(QStringLiteral("zip.zip"));
    QProcess P;
    P.setWorkingDirectory(T.path());
    P.start(QStringLiteral("zip"),
            {QStringLiteral("-qr6"), Inne, QStringLiteral("a.txt"), QStringLiteral("b.bin")});
    ASSERT_TRUE(P.waitForFinished(60000));
    ASSERT_EQ(P.exitCode(), 0);
    const auto W2 = TSprawdzenieZip::Sprawdz(QFile::encodeName(Inne).toStdString());
    EXPECT_TRUE(W2.Dobre) << W2.Opis();

    int Pytania = 0;
    TSprawdzenieZip::TOpcje O;
    // True from the first question on, so the check is broken off as soon as it asks. An
    // interrupted check must not report the archive as good, even though no fault was found.
    O.Przerwij = [&] { return ++Pytania > 0; };
    const auto W3 = TSprawdzenieZip::Sprawdz(QFile::encodeName(A).toStdString(), O);
    EXPECT_TRUE(W3.Przerwano);
    EXPECT_FALSE(W3.Dobre);
}

TEST(SprawdzenieZip, UszkodzeniaNazywajaWpisIPowod)
{
    // An empty Wpis leaves the entry unchecked, and an empty Powod accepts any reason. That suits
    // a flipped bit in deflated data, which may break the stream itself or show up only in the
    // checksum.
    struct TPrzypadek
    {
        const char *Opis;
        std::function<void(QByteArray &)> Zmiana;
        std::string Wpis;
        std::string Powod; // the start of it
    };
    const std::vector<TPrzypadek> Przypadki = {
        {"byte flipped in deflated data", [](QByteArray &Z) { Z[Lokalny(Z, "a.txt").second + 5000] ^= 0x10; },
         "a.txt", ""},
        {"byte flipped in stored data", [](QByteArray &Z) { Z[Lokalny(Z, "b.bin").second + 100] ^= 1; },
         "b.bin", "CRC-32 się nie zgadza"},
        {"byte flipped deep in a big entry",
         [](QByteArray &Z) { Z[Lokalny(Z, "duzy.txt").second + (1 << 20) + 77] ^= 4; }, "duzy.txt", ""},
        {"name in the local header", [](QByteArray &Z) { Z[Lokalny(Z, "b.bin").first + 30] = 'c'; }, "b.bin",
         "nazwa w nagłówku lokalnym"},
        {"CRC in the central record", [](QByteArray &Z) { Z[Centralny(Z, "a.txt") + 16] ^= 1; }, "a.txt",
         "CRC-32 w nagłówku lokalnym"},
        {"local header overwritten", [](QByteArray &Z) { Z[Lokalny(Z, "duzy.txt").first] = 'X'; }, "duzy.txt",
         "brak nagłówka lokalnego"},
        {"offset in the central record beyond the data",
         [](QByteArray &Z) {
             // The local header offset takes bytes 42 to 45 of the central record, lowest first.
             // Setting the top byte to 0x7f makes it at least 0x7F000000, about 2.1 billion, far
             // past the end of this archive of some 20 MB.
             const qsizetype C = Centralny(Z, "a.txt");
             Z[C + 45] = '\x7f';
         },
         "a.txt", "dane wpisu poza archiwum"},
        {"cut short", [](QByteArray &Z) { Z.chop(30); }, "", "brak końca katalogu centralnego"},
        {"cut in the data", [](QByteArray &Z) { Z.remove(Lokalny(Z, "b.bin").second + 10, 1000); }, "", ""},
    };
    QTemporaryDir T;
    const QString A = Archiwum(T);
    const QByteArray Zdrowe = Wczytaj(A);
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(P.Opis);
        // Changes are made to a copy, so each case has a single fault; b.zip is overwritten every
        // time.
        QByteArray Z = Zdrowe;
        P.Zmiana(Z);
        const QString B = T.filePath(QStringLiteral("b.zip"));
        Zapisz(B, Z);
        const auto W = TSprawdzenieZip::Sprawdz(QFile::encodeName(B).toStdString());
        EXPECT_FALSE(W.Dobre);
        EXPECT_FALSE(W.Powod.empty());
        if (!P.Wpis.empty()) {
            EXPECT_EQ(W.Wpis, P.Wpis) << W.Opis();
        }
        // rfind with position 0 can match only at the start, so this tests for a prefix; an empty
        // prefix gives 0 as well.
        EXPECT_EQ(W.Powod.rfind(P.Powod, 0), 0u) << W.Opis();
    }
}
