/*
 * Runs whole archive tasks through TKompresja::Wykonaj, and the ZIP writer on its own, on
 * throwaway folders, then has unzip, 7zz, libzip or Python judge the result. The usual path is:
 * build a source tree, fill a task description, run it, then compare error text, notes, file names
 * and unpacked bytes with what is expected. Tests of reuse run the task again into the same target
 * under another stamp, and first wait until file times are old enough to be recorded. Damage
 * before the read-back goes in through a static hook, which each test that sets it puts back to
 * null, since later tests share it.
 */
#include "tasks/archive/Kompresja.h"
#include "platform/DostepPliku.h"
#include "platform/LicznikPostepu.h"
#include "tasks/archive/FormatZip.h"
#include "tasks/archive/SprawdzenieZip.h"
#include "tasks/archive/ZapisZip.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Run stamp that Zadanie puts in each task. Colons become hyphens in the file name, so this value
// and the task name Dok give "Dok-2016-03-04 22-00-00.zip". Tests that run twice into one target
// change the stamp of one run, so that both archives can lie side by side.
const QString STEMPEL = QStringLiteral("2016-03-04 22:00:00");

// Creates the parent folders first, so callers can name a deep path directly. WriteOnly truncates,
// so a second call on the same path replaces the whole content. A failed assertion here leaves
// only this helper; the calling test goes on.
void Zapisz(const QString &Sciezka, const QByteArray &Dane)
{
    QDir().mkpath(QFileInfo(Sciezka).path());
    QFile F(Sciezka);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << qPrintable(Sciezka);
    F.write(Dane);
}

// ReadWrite opens the file without truncating it, which WriteOnly would do. Only the modification
// time is set: the system still moves the status change time to now, and the case "content
// changed, same size and time" depends on that.
void UstawCzas(const QString &Sciezka, const QDateTime &Czas)
{
    QFile F(Sciezka);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(F.setFileTime(Czas, QFileDevice::FileModificationTime));
}

// Compressible ASCII text of exactly Rozmiar bytes, the same on every call. Whole lines are added
// until the size is reached and the surplus is cut, so the 80 spare bytes leave room for the last
// line. The number at the end varies the lines: for i = 2 it is 2 * 7919 % 10007 = 5831. A shorter
// text is a prefix of a longer one.
QByteArray Tekst(qsizetype Rozmiar)
{
    QByteArray T;
    T.reserve(Rozmiar + 80);
    for (qint64 i = 0; T.size() < Rozmiar; ++i)
        T += "wiersz " + QByteArray::number(i) + " kopia zadanie katalog raport "
             + QByteArray::number(static_cast<qint64>(i) * 7919 % 10007) + "\n";
    T.truncate(Rozmiar);
    return T;
}

// Bytes that Deflate cannot shrink, so a file of them ends up stored. The fixed seed makes each
// run repeatable, and also means that two calls start with the same bytes; where a test joins two
// such blocks they lie megabytes apart, far outside the 32 KiB window in which Deflate could find
// the repeat.
QByteArray Losowe(qsizetype Rozmiar)
{
    QByteArray B(Rozmiar, Qt::Uninitialized);
    QRandomGenerator G(42);
    for (qsizetype i = 0; i < Rozmiar; ++i)
        B[i] = static_cast<char>(G.generate() & 0xFF);
    return B;
}

// Kod is the exit code after a normal exit and -1 after a crash, so a tool killed by a signal
// cannot pass for one that returned 0.
struct TWynikProcesu
{
    int Kod = -1;
    QString Wyjscie;
};

// Merges stderr into the output, so that a tool's complaint shows up in the failure message. The
// output is decoded as UTF-8, which suits listings and text but would alter binary data; a test
// that compares raw bytes starts its own QProcess. The wait is limited to two minutes.
TWynikProcesu Uruchom(const QString &Program, const QStringList &Argumenty)
{
    QProcess P;
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(Program, Argumenty);
    P.waitForFinished(120000);
    return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1, QString::fromUtf8(P.readAll())};
}

// libzip reads it too, with its consistency check of the local headers against the central
// directory, and every entry to its end (where it checks the CRC).
void SprawdzLibzip(const QString &Archiwum)
{
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(Archiwum).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &blad);
    ASSERT_NE(z, nullptr) << "libzip: " << blad;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    std::vector<char> bufor(1 << 16);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, zip_uint64_t(i), 0, &st), 0) << zip_strerror(z);
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        ASSERT_NE(f, nullptr) << st.name << ": " << zip_strerror(z);
        zip_uint64_t razem = 0;
        zip_int64_t r;
        while ((r = zip_fread(f, bufor.data(), bufor.size())) > 0)
            razem += zip_uint64_t(r);
        // zip_fread gives 0 at the end of the data and -1 on an error, a CRC mismatch included,
        // and both end the loop. Only the last value of r tells them apart. The sum below then
        // catches an entry whose length differs from the one in the directory.
        EXPECT_EQ(r, 0) << st.name << ": " << zip_file_strerror(f);
        EXPECT_EQ(razem, st.size) << st.name;
        zip_fclose(f);
    }
    zip_discard(z);
}

// Three separate readers must accept the archive, since one may overlook what another refuses.
// Exit code 0 is demanded of unzip because it returns 1 for mere warnings. No password is passed,
// so this suits only archives without encryption.
void SprawdzNarzedziami(const QString &Archiwum)
{
    const auto U = Uruchom(QStringLiteral("unzip"), {QStringLiteral("-tq"), Archiwum});
    EXPECT_EQ(U.Kod, 0) << qPrintable(U.Wyjscie);
    const auto S = Uruchom(QStringLiteral("7zz"), {QStringLiteral("t"), Archiwum});
    EXPECT_EQ(S.Kod, 0) << qPrintable(S.Wyjscie);
    SprawdzLibzip(Archiwum);
}

// Entry names, one per line from unzip, sorted by character code. The order inside the archive is
// therefore not tested, and expected lists must be sorted the same way: "README" comes before
// "a.tar.gz". Folder entries keep their closing slash.
QStringList Lista(const QString &Archiwum)
{
    const auto U = Uruchom(QStringLiteral("unzip"), {QStringLiteral("-Z1"), Archiwum});
    QStringList L = U.Wyjscie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    L.sort();
    return L;
}

// Relative path of every file, folder ("/" at the end) and link below `Folder`, with what it holds.
QMap<QString, QByteArray> Drzewo(const QString &Folder)
{
    QMap<QString, QByteArray> M;
    // Hidden is needed for names that begin with a dot, and System for links whose target does not
    // exist, which the iterator would otherwise pass over. Links to folders are listed but not
    // entered.
    QDirIterator It(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString S = It.next();
        const QFileInfo I(S);
        const QString Wzgledna = QDir(Folder).relativeFilePath(S);
        // The link test must come first, because isDir and open both follow a link. symLinkTarget
        // returns an absolute path, so it is made relative to the root: a link "skrot" to
        // "duzy.log" gives "->duzy.log" in the source as well as in the unpacked copy, and the two
        // maps can be equal.
        if (I.isSymLink())
            M[Wzgledna] = "->" + QDir(Folder).relativeFilePath(I.symLinkTarget()).toUtf8();
        else if (I.isDir())
            M[Wzgledna + QLatin1Char('/')] = QByteArray();
        else {
            QFile F(S);
            F.open(QIODevice::ReadOnly);
            M[Wzgledna] = F.readAll();
        }
    }
    return M;
}

// Task with the settings most tests share. With Typ 1 the source folder is packed as a tree and
// ZrodloLista names folders; with Typ 16 files are picked by the name patterns in ZrodloLista. A
// limit of 30 is far above the number of archives in these tests, so nothing is pruned unless a
// test lowers it.
TKompresja::TDane Zadanie(int Typ, const QString &Zrodlo, const QString &Cel)
{
    TKompresja::TDane D;
    D.Typ = Typ;
    D.Zrodlo = Zrodlo;
    D.Cel = Cel;
    D.NazwaBezpieczna = QStringLiteral("Dok");
    D.Stempel = STEMPEL;
    D.Limit = 30;
    return D;
}

// Makes the target folder and Liczba files named p000.txt, p001.txt and so on, all with the same
// text. Three digits keep the order by name equal to the order by number up to p999.
void ZrodloICel(const QString &Zr, const QString &Cel, int Liczba, qsizetype Rozmiar)
{
    QDir().mkpath(Cel);
    for (int i = 0; i < Liczba; ++i)
        Zapisz(Zr + QStringLiteral("/p%1.txt").arg(i, 3, 10, QLatin1Char('0')), Tekst(Rozmiar));
}

// Hidden files are included on purpose: callers compare the whole list, so a temporary file left
// behind by a run makes them fail even when its name begins with a dot.
QStringList PlikiWFolderze(const QString &Folder)
{
    QStringList L = QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return L;
}

} // namespace

// The tree has one of each thing the packer treats in its own way: a name outside ASCII, a hidden
// file, a deep path, an empty folder, an empty file, a link, and files large enough to be split or
// random enough to be stored. After unpacking, the two trees must hold the same names, bytes and
// link texts.
TEST(Kompresja, ArchiwumZawieraDrzewoZrodla)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("dane"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Cel);
    Zapisz(Zr + QStringLiteral("/zażółć gęślą jaźń.txt"), "Polskie litery\n");
    Zapisz(Zr + QStringLiteral("/.ukryty"), "ukryty plik\n");
    Zapisz(Zr + QStringLiteral("/a/b/c/d/e/f/gleboki.txt"), Tekst(1000));
    QDir().mkpath(Zr + QStringLiteral("/pusty"));
    Zapisz(Zr + QStringLiteral("/duzy.log"), Tekst(5 * 1024 * 1024 + 123)); // several pieces
    Zapisz(Zr + QStringLiteral("/losowy.bin"), Losowe(3 * 1024 * 1024));    // stored
    Zapisz(Zr + QStringLiteral("/maly.bin"), Losowe(100000));
    Zapisz(Zr + QStringLiteral("/zero.txt"), QByteArray());
    // The link text is relative, so the unpacked link points at the copy beside it and not back
    // into the source tree.
    ASSERT_TRUE(QFile::link(QStringLiteral("duzy.log"), Zr + QStringLiteral("/skrot")));

    const auto W = TKompresja::Wykonaj(Zadanie(1, Zr, Cel));
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    EXPECT_EQ(W.Archiwum, Cel + QStringLiteral("/Dok-2016-03-04 22-00-00.zip"));
    EXPECT_EQ(PlikiWFolderze(Cel), QStringList{QStringLiteral("Dok-2016-03-04 22-00-00.zip")});
    SprawdzNarzedziami(W.Archiwum);
    // An empty folder has no file whose path could bring it back, so it needs an entry of its own.
    EXPECT_TRUE(Lista(W.Archiwum).contains(QStringLiteral("pusty/")));

    const QString Wyj = T.filePath(QStringLiteral("wyj"));
    QDir().mkpath(Wyj);
    const auto U =
        Uruchom(QStringLiteral("unzip"), {QStringLiteral("-q"), W.Archiwum, QStringLiteral("-d"), Wyj});
    ASSERT_EQ(U.Kod, 0) << qPrintable(U.Wyjscie);
    const auto Oczekiwane = Drzewo(Zr);
    const auto Otrzymane = Drzewo(Wyj);
    // The names are compared first because a difference there prints readable lists. The contents
    // run to megabytes, so they are compared inside EXPECT_TRUE, which reports only that they
    // differ.
    EXPECT_EQ(Oczekiwane.keys(), Otrzymane.keys());
    EXPECT_TRUE(Oczekiwane == Otrzymane);
}

TEST(Kompresja, Zip64DlaPonad65535Wpisow)
{
    QTemporaryDir T;
    const QString Plik = T.filePath(QStringLiteral("x.txt"));
    Zapisz(Plik, "abc\n");
    // The plain end record counts entries in 16 bits, so 65535 is its limit and 65600 needs the
    // ZIP64 records. All entries read the same four-byte file, which keeps the test cheap; Rozmiar
    // below must agree with the length of "abc\n".
    constexpr int Liczba = 65600;
    TZapisZip Z;
    for (int i = 0; i < Liczba; ++i) {
        TZapisZip::TWpis W;
        W.Sciezka = QFile::encodeName(Plik).toStdString();
        W.Nazwa = "f/" + std::to_string(i) + ".txt";
        W.Rozmiar = 4;
        W.Czas = 1500000000;
        // Octal Unix mode: 0100000 marks a regular file and 0644 is rw-r--r--.
        W.Tryb = 0100644;
        Z.Dodaj(std::move(W));
    }
    const QString Archiwum = T.filePath(QStringLiteral("duze.zip"));
    // Zapisz reports failure as text, so an empty string means success.
    ASSERT_EQ(Z.Zapisz(QFile::encodeName(Archiwum).toStdString()), std::string());
    SprawdzNarzedziami(Archiwum);
    EXPECT_EQ(Lista(Archiwum).size(), Liczba);
    QFile F(Archiwum);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // The ZIP64 end record takes 56 bytes, its locator 20 and the plain end record 22, together 98
    // bytes at the very end. The last 200 bytes therefore hold the signature.
    F.seek(F.size() - 200);
    EXPECT_TRUE(F.readAll().contains(QByteArray("PK\x06\x06", 4))); // ZIP64 end record
}

// More entries than the writer keeps in memory: they go through its temporary file and come back
// in order, with their paths and names whole whatever each shares with the one before.
TEST(Kompresja, WieleWpisowWracaWKolejnosci)
{
    QTemporaryDir T;
    std::vector<std::string> Pliki;
    std::vector<QByteArray> Zawartosci;
    for (int d = 0; d < 5; ++d)
        for (int f = 0; f < 4; ++f) {
            // Twenty small files, each with its own number and length, so that an entry with the
            // wrong source is noticed. The last nine characters of a path, for example
            // "d3/f2.txt", become the entry's name below, which makes the name a tail of the path.
            const QString P = T.filePath(QStringLiteral("zr/d%1/f%2.txt").arg(d).arg(f));
            Zawartosci.push_back("plik " + QByteArray::number(d * 4 + f) + "\n" + Tekst(d * 100 + f));
            Zapisz(P, Zawartosci.back());
            Pliki.push_back(QFile::encodeName(P).toStdString());
        }
    struct TOczekiwany
    {
        std::string Nazwa;
        QByteArray Dane;
    };
    std::vector<TOczekiwany> Oczekiwane;
    TZapisZip Z;
    // Adds one entry to the writer and the matching expectation to Oczekiwane in the same step, so
    // index i means the same entry in both. A folder is given without a slash and expected with
    // one, because the writer adds it. For a link, Sciezka carries the link's text, and that text
    // is also the entry's data.
    const auto Dodaj = [&](TZapisZip::TRodzaj Rodzaj, const std::string &Sciezka, const std::string &Nazwa,
                           const QByteArray &Dane) {
        TZapisZip::TWpis W;
        W.Rodzaj = Rodzaj;
        W.Sciezka = Sciezka;
        W.Nazwa = Nazwa;
        W.Rozmiar = static_cast<std::uint64_t>(Dane.size());
        W.Czas = 1500000000;
        W.Tryb = Rodzaj == TZapisZip::TRodzaj::Link ? 0120777 : 0100644;
        Z.Dodaj(W);
        Oczekiwane.push_back({Rodzaj == TZapisZip::TRodzaj::Folder ? Nazwa + "/" : Nazwa, Dane});
    };
    // Files named by the end of their path, then a mix of every kind with names of their own
    // or at the end of the link's text, and a folder (no path at all) between them.
    for (std::size_t i = 0; i < Pliki.size(); ++i)
        Dodaj(TZapisZip::TRodzaj::Plik, Pliki[i], Pliki[i].substr(Pliki[i].size() - 9), Zawartosci[i]);
    // With the twenty files above this gives 70020 entries, which also takes the archive past the
    // 16-bit entry count.
    constexpr int Liczba = 70000;
    for (int k = 0; k < Liczba; ++k) {
        // The source file changes every seventh entry while the kind changes with each one, so
        // neighbours share a path in some places and not in others. For k = 31, p is 31 / 7 % 20 =
        // 4 and the kind is 31 % 4 = 3, the default branch, which takes file 4 * 7 % 20 = 8. Since
        // 7 and 20 have no common factor, that branch can still reach all twenty files.
        const std::size_t p = static_cast<std::size_t>(k / 7 % 20);
        const std::string N = std::to_string(k);
        switch (k % 4) {
        case 0:
            Dodaj(TZapisZip::TRodzaj::Plik, Pliki[p], "p/" + N + ".txt", Zawartosci[p]);
            break;
        case 1: {
            // For k = 33 the link text is "cel/0/x33" and the name "x33", so here too the name is
            // the tail of the path field.
            const std::string Cel = "cel/" + std::to_string(k / 100) + "/x" + N;
            Dodaj(TZapisZip::TRodzaj::Link, Cel, "x" + N, QByteArray::fromStdString(Cel));
            break;
        }
        case 2:
            Dodaj(TZapisZip::TRodzaj::Folder, std::string(), "f" + N, QByteArray());
            break;
        default:
            Dodaj(TZapisZip::TRodzaj::Plik, Pliki[(p * 7) % 20], "q/" + N + ".txt", Zawartosci[(p * 7) % 20]);
        }
    }
    const QString Archiwum = T.filePath(QStringLiteral("wiele.zip"));
    ASSERT_EQ(Z.Zapisz(QFile::encodeName(Archiwum).toStdString()), std::string());
    SprawdzNarzedziami(Archiwum);

    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(Archiwum).constData(), ZIP_RDONLY, &blad);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(zip_get_num_entries(z, 0), static_cast<zip_int64_t>(Oczekiwane.size()));
    // The check stops after five wrong entries. One slip in the order would shift everything after
    // it and could print tens of thousands of failures.
    int Bledne = 0;
    for (std::size_t i = 0; i < Oczekiwane.size() && Bledne < 5; ++i) {
        // The raw flag returns the name bytes as they are stored, without a conversion by libzip,
        // so they can be compared with the name that was given to the writer.
        const char *Nazwa = zip_get_name(z, i, ZIP_FL_ENC_RAW);
        QByteArray Dane;
        if (zip_file_t *f = zip_fopen_index(z, i, 0)) {
            char B[4096];
            zip_int64_t r;
            while ((r = zip_fread(f, B, sizeof(B))) > 0)
                Dane.append(B, static_cast<qsizetype>(r));
            zip_fclose(f);
        }
        if (!Nazwa || Nazwa != Oczekiwane[i].Nazwa || Dane != Oczekiwane[i].Dane) {
            ++Bledne;
            ADD_FAILURE() << "entry " << i << ": " << (Nazwa ? Nazwa : "?") << ", expected "
                          << Oczekiwane[i].Nazwa;
        }
    }
    zip_discard(z);
}

TEST(Kompresja, Przycinanie)
{
    // Istniejace is put into the target before the run, and Zostaja is the complete content
    // expected after it. Blad says whether an error text is expected; even then the new archive
    // may be there.
    struct TPrzypadek
    {
        const char *Opis;
        int Limit;
        QStringList Istniejace;
        QStringList Zostaja;
        bool Blad;
    };
    const QString Inny = QStringLiteral("Dok-x-2016-03-01 22-00-00.zip"); // task "Dok-x"
    // The run adds an archive dated 2016-03-04, and the limit then counts the archives of task
    // Dok, that one included. Limit 2 keeps the 3rd and the 4th of March; limit 0 removes the new
    // one as well. Age goes by the date in the name, so with limit 1 an archive from 2017 stays
    // and the one just written goes. A name that fits the pattern but holds no date, or a negative
    // limit, gives an error and nothing is deleted.
    const QList<TPrzypadek> Przypadki = {
        {"limit 2",
         2,
         {QStringLiteral("Dok-2016-03-01 22-00-00.zip"), QStringLiteral("Dok-2016-03-02 22-00-00.zip"),
          QStringLiteral("Dok-2016-03-03 22-00-00.zip"), Inny},
         {QStringLiteral("Dok-2016-03-03 22-00-00.zip"), QStringLiteral("Dok-2016-03-04 22-00-00.zip"), Inny},
         false},
        {"limit 0",
         0,
         {QStringLiteral("Dok-2016-03-01 22-00-00.zip"), QStringLiteral("Dok-2016-03-03 22-00-00.zip"), Inny},
         {Inny},
         false},
        {"newer than the run",
         1,
         {QStringLiteral("Dok-2017-01-01 00-00-00.zip")},
         {QStringLiteral("Dok-2017-01-01 00-00-00.zip")},
         false},
        {"19 characters that are no date",
         1,
         {QStringLiteral("Dok-2016-03-01 22-00-00.zip"), QStringLiteral("Dok-abcdefghijklmnopqrs.zip")},
         {QStringLiteral("Dok-2016-03-01 22-00-00.zip"), QStringLiteral("Dok-2016-03-04 22-00-00.zip"),
          QStringLiteral("Dok-abcdefghijklmnopqrs.zip")},
         true},
        {"negative limit",
         -1,
         {QStringLiteral("Dok-2016-03-01 22-00-00.zip")},
         {QStringLiteral("Dok-2016-03-01 22-00-00.zip"), QStringLiteral("Dok-2016-03-04 22-00-00.zip")},
         true},
    };
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(P.Opis);
        QTemporaryDir T;
        const QString Zr = T.filePath(QStringLiteral("zrodlo"));
        const QString Cel = T.filePath(QStringLiteral("cel"));
        Zapisz(Zr + QStringLiteral("/a.txt"), "a");
        QDir().mkpath(Cel);
        for (const QString &N : P.Istniejace)
            Zapisz(Cel + QLatin1Char('/') + N, "stare");
        auto D = Zadanie(1, Zr, Cel);
        D.Limit = P.Limit;
        // The older files hold the word "stare" and are no ZIP archives. That can bring a note
        // about the previous archive but no error, so Blad reflects only the pruning.
        const auto W = TKompresja::Wykonaj(D);
        EXPECT_EQ(!W.Blad.isEmpty(), P.Blad) << qPrintable(W.Blad);
        QStringList Oczekiwane = P.Zostaja;
        Oczekiwane.sort();
        EXPECT_EQ(PlikiWFolderze(Cel), Oczekiwane);
    }
}

// A folder that cannot be packed is reported in Blad while the rest is still archived, so an error
// text beside a non-empty Archiwum means a partial success. When nothing is left to pack there is
// no archive at all, and pruning must not run either.
TEST(Kompresja, FolderyZrodloweIUwagi)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("dane"));
    const QString Obcy = T.filePath(QStringLiteral("inne/dane")); // outside, same own name as
    const QString Tmp = T.filePath(QStringLiteral("kosz"));       // a folder inside the base
    const QString Brak = T.filePath(QStringLiteral("brak")) + QLatin1Char('/');
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Cel);
    Zapisz(Zr + QStringLiteral("/dane/w.txt"), "w bazie");
    Zapisz(Zr + QStringLiteral("/pod/p.txt"), "p");
    Zapisz(Obcy + QStringLiteral("/o.txt"), "obcy");
    Zapisz(Tmp + QStringLiteral("/t.txt"), "t");

    auto D = Zadanie(1, Zr, Cel);
    // One folder per line, ended by CR LF, with the last line left open. The four stand for a
    // folder already inside the base, one outside it, one that does not exist and one excluded by
    // name. The first must not lead to a second set of entries for "pod".
    D.ZrodloLista = Zr + QStringLiteral("/pod/\r\n") + Obcy + QStringLiteral("/\r\n") + Brak
                    + QStringLiteral("\r\n") + Tmp + QStringLiteral("/");
    // The leading comma makes an empty first item, which must not exclude everything; only "kosz"
    // is left out.
    D.Pomin = QStringLiteral(",kosz");
    const auto W = TKompresja::Wykonaj(D);
    // Each skipped folder adds its path as written in the list, closing slash included, and two
    // spaces. Brak already ends with a slash, Tmp does not, hence the extra one here.
    EXPECT_EQ(W.Blad, QStringLiteral("Pominięto: ") + Brak + QStringLiteral("  ")
                          + QStringLiteral("Pominięto: ") + Tmp + QStringLiteral("/  "));
    ASSERT_FALSE(W.Archiwum.isEmpty());
    SprawdzNarzedziami(W.Archiwum);
    // The base already brings an entry "dane/", so the outside folder of the same name becomes
    // "dane_2/". Without the new name, files from two places would mix in one folder when
    // unpacked.
    EXPECT_EQ(Lista(W.Archiwum), (QStringList{QStringLiteral("dane/"), QStringLiteral("dane/w.txt"),
                                              QStringLiteral("dane_2/"), QStringLiteral("dane_2/o.txt"),
                                              QStringLiteral("pod/"), QStringLiteral("pod/p.txt")}));

    // Nothing to pack: no archive, and the archives already there stay.
    Zapisz(Cel + QStringLiteral("/Dok-2016-03-01 22-00-00.zip"), "stare");
    // Limit 0 makes the check sharp: if pruning ran after an empty listing, it would delete the
    // older archive placed above.
    auto Pusty = Zadanie(1, Brak, Cel);
    Pusty.Limit = 0;
    Pusty.Stempel = QStringLiteral("2016-03-05 22:00:00");
    const auto W2 = TKompresja::Wykonaj(Pusty);
    EXPECT_EQ(W2.Blad, QStringLiteral("Pominięto: ") + Brak + QStringLiteral("  "));
    EXPECT_TRUE(W2.Archiwum.isEmpty());
    EXPECT_TRUE(QFile::exists(Cel + QStringLiteral("/Dok-2016-03-01 22-00-00.zip")));
    EXPECT_FALSE(QFile::exists(Cel + QStringLiteral("/Dok-2016-03-05 22-00-00.zip")));
}

// Each file's content is its own path and its time is set back by the given minutes. The tree also
// has a hidden folder and an excluded one, and their .txt files appear in no expected list.
TEST(Kompresja, WgRozszerzeniaIWieku)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QDateTime Teraz = QDateTime::currentDateTime();
    const QList<QPair<QString, qint64>> Pliki = {
        // name, age in minutes
        {QStringLiteral("raport.doc"), 0},         {QStringLiteral("notatki.txt"), 0},
        {QStringLiteral("strona.html"), 0},        {QStringLiteral("README"), 0},
        {QStringLiteral("a.tar.gz"), 0},           {QStringLiteral("x.tmp"), 0},
        {QStringLiteral("nowe.txt"), 10},          {QStringLiteral("stare.txt"), 120},
        {QStringLiteral("tydzien.txt"), 3 * 1440}, {QStringLiteral("miesiac.txt"), 10 * 1440},
        {QStringLiteral("pod/g.txt"), 0},          {QStringLiteral(".ukryty/h.txt"), 0},
        {QStringLiteral("pomijany/p.txt"), 0},
    };
    for (const auto &P : Pliki) {
        Zapisz(Zr + QLatin1Char('/') + P.first, P.first.toUtf8());
        UstawCzas(Zr + QLatin1Char('/') + P.first, Teraz.addSecs(-P.second * 60));
    }
    // Neither ".ukryty/h.txt" nor "pomijany/p.txt" belongs here. There is no "pod/" either: a
    // pattern task writes files only, without entries for their folders.
    const QStringList WszystkieTxt = {QStringLiteral("miesiac.txt"), QStringLiteral("notatki.txt"),
                                      QStringLiteral("nowe.txt"),    QStringLiteral("pod/g.txt"),
                                      QStringLiteral("stare.txt"),   QStringLiteral("tydzien.txt")};
    struct TPrzypadek
    {
        const char *Opis;
        QString Lista;
        QString Wiek;
        QStringList Oczekiwane;
    };
    // The case names tell what is matched: "*.htm" also takes strona.html, "*.tar" takes a.tar.gz,
    // and "READ" takes README, which has no dot. In the exclusion case the minus covers both
    // patterns of its line, and the "*.doc" below it does not narrow the rest. A negative age
    // counts minutes: -60 takes the file of 10 minutes and leaves the one of 120. A positive age
    // counts days: 7 takes the file of 3 days and leaves the one of 10. Zero, an empty text and
    // "abc" set no age limit.
    const QList<TPrzypadek> Przypadki = {
        {"doc and txt", QStringLiteral("*.doc;*.txt"), QStringLiteral("0"),
         QStringList{QStringLiteral("raport.doc")} + WszystkieTxt},
        {"html key and first dot",
         QStringLiteral("*.htm;*.tar"),
         QString(),
         {QStringLiteral("a.tar.gz"), QStringLiteral("strona.html")}},
        {"name without a dot", QStringLiteral("READ"), QStringLiteral("0"), {QStringLiteral("README")}},
        {"exclusion",
         QStringLiteral("-*.tmp;*.txt\r\n*.doc"),
         QStringLiteral("0"),
         {QStringLiteral("README"), QStringLiteral("a.tar.gz"), QStringLiteral("raport.doc"),
          QStringLiteral("strona.html")}},
        {"last hour",
         QStringLiteral("*.txt"),
         QStringLiteral("-60"),
         {QStringLiteral("notatki.txt"), QStringLiteral("nowe.txt"), QStringLiteral("pod/g.txt")}},
        {"seven days",
         QStringLiteral("*.txt"),
         QStringLiteral("7"),
         {QStringLiteral("notatki.txt"), QStringLiteral("nowe.txt"), QStringLiteral("pod/g.txt"),
          QStringLiteral("stare.txt"), QStringLiteral("tydzien.txt")}},
        {"age not a number", QStringLiteral("*.txt"), QStringLiteral("abc"), WszystkieTxt},
    };
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(P.Opis);
        // A new target for each case keeps the archive of one case from being the previous archive
        // of the next.
        QTemporaryDir C;
        auto D = Zadanie(16, Zr, C.path());
        D.ZrodloLista = P.Lista;
        D.CzasWaznosci = P.Wiek;
        D.Pomin = QStringLiteral("pomijany");
        const auto W = TKompresja::Wykonaj(D);
        ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
        ASSERT_FALSE(W.Archiwum.isEmpty());
        QStringList O = P.Oczekiwane;
        O.sort();
        EXPECT_EQ(Lista(W.Archiwum), O);
    }
}

TEST(Kompresja, WgRozszerzeniaPomijaPlikiZajeteITylkoDoOdczytu)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    Zapisz(Zr + QStringLiteral("/wolny.txt"), "w");
    Zapisz(Zr + QStringLiteral("/otwarty.txt"), "o");
    Zapisz(Zr + QStringLiteral("/tylko.txt"), "t");
    // Without write permission for the owner the file counts as read-only and is left out of a
    // pattern task.
    QFile::setPermissions(Zr + QStringLiteral("/tylko.txt"), QFile::ReadOwner | QFile::ReadGroup);

    QProcess Trzyma;
    // The shell opens the file for reading and writing on descriptor 3, prints a line, and then
    // becomes sleep through exec. The descriptor survives the exec, so the file stays open, and
    // kill reaches the holder itself because no child process was started. Waiting for the printed
    // line makes sure the file is open before the task runs.
    Trzyma.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 3<>\"$1\"; echo ok; exec sleep 30"),
                  QStringLiteral("sh"), Zr + QStringLiteral("/otwarty.txt")});
    ASSERT_TRUE(Trzyma.waitForReadyRead(10000));

    const QString Cel = T.filePath(QStringLiteral("nowy-cel")); // missing: type 16 creates it
    auto D = Zadanie(16, Zr, Cel);
    D.ZrodloLista = QStringLiteral("*.txt");
    const auto W = TKompresja::Wykonaj(D);
    Trzyma.kill();
    Trzyma.waitForFinished();
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    EXPECT_EQ(Lista(W.Archiwum), QStringList{QStringLiteral("wolny.txt")});
    EXPECT_EQ(W.Uwagi.size(), 2);

    // Here the parent of the target does not exist either. Only the last level of the path is
    // created, so this must fail and leave no archive.
    auto Zly = Zadanie(16, Zr, T.filePath(QStringLiteral("brak/nizej")));
    Zly.ZrodloLista = QStringLiteral("*.txt");
    const auto W2 = TKompresja::Wykonaj(Zly);
    // The error names the missing target and the folder it would be made in.
    EXPECT_TRUE(W2.Blad.startsWith(QStringLiteral("Nie odnaleziono folderu docelowego ")))
        << qPrintable(W2.Blad);
    EXPECT_TRUE(W2.Blad.contains(T.filePath(QStringLiteral("brak")))) << qPrintable(W2.Blad);
    EXPECT_TRUE(W2.Archiwum.isEmpty());
}

// Files deleted after the listing, before their data is read (one piece, several pieces, a
// stored file) are left out with a warning naming each; the rest of the archive is whole. The
// first file is long enough that the compression ahead of the writer, bounded by its budget,
// cannot have reached them when they go. A target folder that goes still fails the task.
TEST(Kompresja, ZnikajacePlikiPomijaneArchiwumZostaje)
{
    for (const bool UsunCel : {false, true}) {
        QTemporaryDir T;
        const QString Zr = T.filePath(QStringLiteral("zr"));
        const QString Cel = T.filePath(QStringLiteral("cel"));
        QDir().mkpath(Cel);
        Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(16 << 20));
        const QStringList Znikajace = {Zr + QStringLiteral("/b_maly.txt"), Zr + QStringLiteral("/c_duzy.txt"),
                                       Zr + QStringLiteral("/d_losowy.bin")};
        Zapisz(Znikajace[0], "maly");
        Zapisz(Znikajace[1], Tekst(5 << 20));
        Zapisz(Znikajace[2], Losowe(300000));
        Zapisz(Zr + QStringLiteral("/e.txt"), "ostatni");
        TLicznikPostepu Licznik;
        bool Usuniete = false;
        auto D = Zadanie(1, Zr, Cel);
        D.Postep = &Licznik;
        // Asked before each entry is written; the totals are known once the listing is done.
        D.Przerwij = [&] {
            // PlikiRazem above zero shows that the listing is finished. Deleting earlier would
            // only give a shorter list and no warnings at all. The flag makes the deletion happen
            // once, and the hook returns false so that the run itself goes on.
            if (!Usuniete && Licznik.Stan().PlikiRazem > 0) {
                Usuniete = true;
                if (UsunCel)
                    QDir(Cel).removeRecursively();
                else
                    for (const QString &P : Znikajace)
                        QFile::remove(P);
            }
            return false;
        };
        const auto W = TKompresja::Wykonaj(D);
        // Without this check the test could pass although the hook had not acted and no file had
        // gone.
        ASSERT_TRUE(Usuniete);
        if (UsunCel) {
            EXPECT_FALSE(W.Blad.isEmpty());
            EXPECT_TRUE(W.Archiwum.isEmpty());
            continue;
        }
        EXPECT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
        // The notes are read by index, so they must follow the order of the files in the archive:
        // b, c, d.
        ASSERT_EQ(W.Uwagi.size(), 3) << qPrintable(W.Uwagi.join(QLatin1Char('\n')));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(
                W.Uwagi[i].startsWith(QStringLiteral("Pominięto ") + Znikajace[i] + QStringLiteral(": ")))
                << qPrintable(W.Uwagi[i]);
        ASSERT_FALSE(W.Archiwum.isEmpty());
        SprawdzNarzedziami(W.Archiwum);
        EXPECT_EQ(Lista(W.Archiwum), (QStringList{QStringLiteral("a.txt"), QStringLiteral("e.txt")}));
        // e.txt comes after the three gaps. Reading its content shows that the offsets recorded
        // after skipped entries still point at the right data.
        const auto U =
            Uruchom(QStringLiteral("unzip"), {QStringLiteral("-p"), W.Archiwum, QStringLiteral("e.txt")});
        EXPECT_EQ(U.Wyjscie, QStringLiteral("ostatni"));
    }
}

TEST(Kompresja, PrzerwanieUsuwaNiedokonczoneArchiwum)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    ZrodloICel(Zr, Cel, 20, 5000);
    Zapisz(Cel + QStringLiteral("/Dok-2016-03-01 22-00-00.zip"), "stare");
    // The first 30 questions are answered with false and the 31st with true, which is late enough
    // for work to have begun on twenty files. Limit 0 would delete the older archive if an
    // interrupted run went on to prune. The exact folder listing at the end also shows that the
    // unfinished file is gone.
    int Pytania = 0;
    auto D = Zadanie(1, Zr, Cel);
    D.Limit = 0;
    D.Przerwij = [&Pytania] { return ++Pytania > 30; };
    const auto W = TKompresja::Wykonaj(D);
    EXPECT_TRUE(W.Przerwano);
    EXPECT_FALSE(W.Blad.isEmpty());
    EXPECT_TRUE(W.Archiwum.isEmpty());
    EXPECT_EQ(PlikiWFolderze(Cel), QStringList{QStringLiteral("Dok-2016-03-01 22-00-00.zip")});
}

// The process dies in the middle of writing: the older archives stay as they were and nothing
// lies under the new archive's final name.
TEST(Kompresja, KoniecProcesuWTrakcieZapisu)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    ZrodloICel(Zr, Cel, 200, 20000);
    const QStringList Stare = {QStringLiteral("Dok-2016-03-01 22-00-00.zip"),
                               QStringLiteral("Dok-2016-03-02 22-00-00.zip")};
    for (const QString &N : Stare)
        Zapisz(Cel + QLatin1Char('/') + N, N.toUtf8());

    // The run takes place in a separate helper program, whose path comes from a macro, because
    // SIGKILL cannot be caught and would end the test process itself.
    QProcess P;
    P.start(QStringLiteral(POMOCNIK_KOMPRESJI),
            {QStringLiteral("1"), Zr, Cel, QStringLiteral("Dok"), STEMPEL, QStringLiteral("1"), QString(),
             QString(), QString(), QStringLiteral("5")});
    ASSERT_TRUE(P.waitForStarted());
    QElapsedTimer Zegar;
    Zegar.start();
    // Polls the target until a name with ".zip.part" appears, the sign that writing has begun, for
    // 20 seconds at most. The further 100 ms let some data reach the file before the kill.
    bool Pisze = false;
    while (!Pisze && Zegar.elapsed() < 20000) {
        for (const QString &N : QDir(Cel).entryList(QDir::Files))
            Pisze = Pisze || N.contains(QStringLiteral(".zip.part"));
        if (!Pisze)
            QThread::msleep(5);
    }
    ASSERT_TRUE(Pisze);
    QThread::msleep(100);
    ::kill(static_cast<pid_t>(P.processId()), SIGKILL);
    P.waitForFinished();
    // CrashExit shows that the signal met a running process. Had the helper finished first, it
    // would have exited normally and the checks below would say nothing about a death in
    // mid-write.
    EXPECT_EQ(P.exitStatus(), QProcess::CrashExit);

    EXPECT_FALSE(QFile::exists(Cel + QStringLiteral("/Dok-2016-03-04 22-00-00.zip")));
    for (const QString &N : Stare) {
        QFile F(Cel + QLatin1Char('/') + N);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << qPrintable(N);
        // Each old file was filled with its own name, so an overwritten or exchanged file is
        // noticed as well as a deleted one.
        EXPECT_EQ(F.readAll(), N.toUtf8());
    }

    // A later run clears what the dead writer left once it is an hour old.
    const QStringList Resztki = QDir(Cel).entryList({QStringLiteral("*.zip.part*")}, QDir::Files);
    ASSERT_FALSE(Resztki.isEmpty());
    // Two hours back, clearly past the one-hour limit. A fresh partial file could belong to a run
    // still at work, so age decides whether it is removed.
    for (const QString &N : Resztki)
        UstawCzas(Cel + QLatin1Char('/') + N, QDateTime::currentDateTime().addSecs(-7200));
    auto D = Zadanie(1, Zr, Cel);
    D.Stempel = QStringLiteral("2016-03-05 22:00:00");
    const auto W = TKompresja::Wykonaj(D);
    EXPECT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    EXPECT_EQ(PlikiWFolderze(Cel), Stare + QStringList{QStringLiteral("Dok-2016-03-05 22-00-00.zip")});
}

TEST(Kompresja, BledneDaneDajaTekstBledu)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    Zapisz(Zr + QStringLiteral("/a.txt"), "a");
    const QString Brak = T.filePath(QStringLiteral("brak"));
    // The first two cases have no target, and spaces alone count as none. The third has no source.
    // The last has a target whose parent does not exist, where the wording is left open. None of
    // them may yield an archive.
    struct TPrzypadek
    {
        int Typ;
        QString Zrodlo, Cel, Blad; // Blad empty: any text
    };
    const QList<TPrzypadek> Przypadki = {
        {1, Zr, QString(), QStringLiteral("Nie podano folderu docelowego")},
        {16, Zr, QStringLiteral("  "), QStringLiteral("Nie podano folderu docelowego")},
        {16, Brak, T.path(), QStringLiteral("Nie odnaleziono folderu źródłowego: ") + Brak},
        {1, Zr, Brak + QStringLiteral("/nizej"), QString()},
    };
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(qPrintable(P.Zrodlo + QLatin1String(" -> ") + P.Cel));
        auto D = Zadanie(P.Typ, P.Zrodlo, P.Cel);
        D.ZrodloLista = QStringLiteral("*.txt");
        const auto W = TKompresja::Wykonaj(D);
        EXPECT_FALSE(W.Blad.isEmpty());
        if (!P.Blad.isEmpty()) {
            EXPECT_EQ(W.Blad, P.Blad);
        }
        EXPECT_TRUE(W.Archiwum.isEmpty());
    }
    // T.path() itself was the target of the case without a source, so this shows that the failed
    // run left no file there, not even a partial one.
    EXPECT_EQ(PlikiWFolderze(T.path()), QStringList());
}

// A second run copies the entries of unchanged files from the first run's archive. Whatever
// changed between the runs, the new archive holds the tree as it is, byte for byte the archive
// a run without the earlier one makes.
TEST(Kompresja, DrugiPrzebiegKopiujeNiezmienionePliki)
{
    const auto Czekaj = [] { QThread::msleep(150); }; // past the file system clock's tick
    // Zmiana gets the source folder and the path of the first archive, and alters one or the other
    // between the runs. Skopiowane is the number of entries the second run must take over out of
    // the four files a.txt, b.bin, c/d.txt and f/x.txt. Uwaga says whether a note about the
    // previous archive is due.
    struct TPrzypadek
    {
        const char *Opis;
        std::function<void(const QString &Zr, const QString &Poprzednie)> Zmiana;
        int Skopiowane; // -1: depends on the file system
        bool Uwaga;
    };
    const QList<TPrzypadek> Przypadki = {
        {"unchanged", [](const QString &, const QString &) {}, 4, false},
        {"content changed, same size and time",
         [](const QString &Zr, const QString &) {
             // The size stays at 300000 and the modification time is put back, so neither shows
             // the change. The status change time cannot be set back this way, and it is what
             // makes the run compress a.txt again, leaving three copies.
             const QString A = Zr + QStringLiteral("/a.txt");
             const QDateTime Czas = QFileInfo(A).lastModified();
             QByteArray D = Tekst(300000);
             D[1000] = 'X';
             Zapisz(A, D);
             UstawCzas(A, Czas);
         },
         3, false},
        {"touched",
         [](const QString &Zr, const QString &) {
             UstawCzas(Zr + QStringLiteral("/a.txt"), QDateTime::currentDateTime());
         },
         3, false},
        {"file renamed",
         [](const QString &Zr, const QString &) {
             // A rename may or may not touch the renamed file's own status time, so either count
             // is accepted. The comparison with the source tree must hold in both cases.
             QFile::rename(Zr + QStringLiteral("/c/d.txt"), Zr + QStringLiteral("/c/e.txt"));
         },
         -1, false},
        {"folder renamed",
         [](const QString &Zr, const QString &) {
             // Renaming the folder leaves the file inside it as it was. All four entries are
             // copied, d.txt under its new path, so a file is recognised by its state and not by
             // its name.
             QDir().rename(Zr + QStringLiteral("/c"), Zr + QStringLiteral("/c2"));
         },
         4, false},
        {"deleted",
         [](const QString &Zr, const QString &) { QFile::remove(Zr + QStringLiteral("/f/x.txt")); }, 3,
         false},
        {"added", [](const QString &Zr, const QString &) { Zapisz(Zr + QStringLiteral("/g.txt"), "nowy"); },
         4, false},
        {"folder replaced by a file",
         [](const QString &Zr, const QString &) {
             // The name "f" changes from a folder to a file. x.txt is gone and the new file is
             // compressed, so three copies remain, and the archive must not hold both "f" and
             // "f/".
             QDir(Zr + QStringLiteral("/f")).removeRecursively();
             Zapisz(Zr + QStringLiteral("/f"), Tekst(5000));
         },
         3, false},
        {"damaged previous archive",
         [](const QString &, const QString &Poprzednie) {
             QFile F(Poprzednie);
             ASSERT_TRUE(F.open(QIODevice::ReadWrite));
             // The last 60 bytes include the 22-byte end record that a reader needs to find the
             // directory. The previous archive cannot be opened, so nothing is copied; the task
             // still succeeds and leaves one note.
             F.seek(F.size() - 60);
             F.write(QByteArray(60, '\x5a'));
         },
         0, true},
        {"previous archive is not a ZIP",
         [](const QString &, const QString &Poprzednie) { Zapisz(Poprzednie, "to nie jest archiwum"); }, 0,
         true},
        {"previous archive deleted",
         [](const QString &, const QString &Poprzednie) { QFile::remove(Poprzednie); }, 0, false},
        // Opening a FIFO to read would wait for a writer: the run would never end.
        {"a FIFO named like the previous archive",
         [](const QString &, const QString &Poprzednie) {
             QFile::remove(Poprzednie);
             ASSERT_EQ(::mkfifo(QFile::encodeName(Poprzednie).constData(), 0600), 0);
         },
         0, true},
    };
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(P.Opis);
        QTemporaryDir T;
        const QString Zr = T.filePath(QStringLiteral("zr"));
        const QString Cel = T.filePath(QStringLiteral("cel"));
        const QString Bez = T.filePath(QStringLiteral("bez"));
        QDir().mkpath(Cel);
        QDir().mkpath(Bez);
        Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(300000));
        Zapisz(Zr + QStringLiteral("/b.bin"), Losowe(200000)); // stored
        Zapisz(Zr + QStringLiteral("/c/d.txt"), "d\n");
        Zapisz(Zr + QStringLiteral("/f/x.txt"), Tekst(3000));
        // The wait comes before the first run so that the files get a record to reuse, and again
        // after the change so that the second run judges them by settled times too.
        Czekaj();
        const auto W1 = TKompresja::Wykonaj(Zadanie(1, Zr, Cel));
        ASSERT_TRUE(W1.Blad.isEmpty()) << qPrintable(W1.Blad);
        EXPECT_EQ(W1.Skopiowane, 0);

        P.Zmiana(Zr, W1.Archiwum);
        Czekaj();
        auto D = Zadanie(1, Zr, Cel);
        D.Stempel = QStringLiteral("2016-03-05 22:00:00");
        const auto W2 = TKompresja::Wykonaj(D);
        ASSERT_TRUE(W2.Blad.isEmpty()) << qPrintable(W2.Blad);
        if (P.Skopiowane >= 0) {
            EXPECT_EQ(W2.Skopiowane, P.Skopiowane);
        }
        EXPECT_EQ(W2.Uwagi.size(), P.Uwaga ? 1 : 0);
        if (P.Uwaga && !W2.Uwagi.isEmpty()) {
            EXPECT_TRUE(W2.Uwagi.front().startsWith(QStringLiteral("Poprzednie archiwum pominięte: ")))
                << qPrintable(W2.Uwagi.front());
        }
        SprawdzNarzedziami(W2.Archiwum);

        const QString Wyj = T.filePath(QStringLiteral("wyj"));
        QDir().mkpath(Wyj);
        const auto U =
            Uruchom(QStringLiteral("unzip"), {QStringLiteral("-q"), W2.Archiwum, QStringLiteral("-d"), Wyj});
        ASSERT_EQ(U.Kod, 0) << qPrintable(U.Wyjscie);
        EXPECT_TRUE(Drzewo(Zr) == Drzewo(Wyj));

        // The third run goes to an empty folder with reuse off and keeps the stamp of the second.
        // Equal bytes therefore mean that copied entries match freshly compressed ones in order,
        // headers and data. EXPECT_TRUE is used so that a failure does not print both archives.
        D.Cel = Bez;
        D.PonowneUzycie = false;
        const auto W3 = TKompresja::Wykonaj(D);
        ASSERT_TRUE(W3.Blad.isEmpty()) << qPrintable(W3.Blad);
        EXPECT_EQ(W3.Skopiowane, 0);
        QFile Z2(W2.Archiwum), Z3(W3.Archiwum);
        ASSERT_TRUE(Z2.open(QIODevice::ReadOnly));
        ASSERT_TRUE(Z3.open(QIODevice::ReadOnly));
        EXPECT_TRUE(Z2.readAll() == Z3.readAll());
    }
}

// Entries copied from the previous archive count in the progress totals and in what is done,
// so that a run which copies everything still reaches its total.
TEST(Kompresja, PostepObejmujeSkopiowaneWpisy)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Cel);
    Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(3 * 1024 * 1024)); // several pieces
    Zapisz(Zr + QStringLiteral("/b.bin"), Losowe(300000));         // stored
    Zapisz(Zr + QStringLiteral("/c/d.txt"), "d\n");
    Zapisz(Zr + QStringLiteral("/pusty.txt"), QByteArray());
    ASSERT_TRUE(QFile::link(QStringLiteral("a.txt"), Zr + QStringLiteral("/skrot")));
    // 3145728 + 300000 + 2 = 3445730 bytes. The empty file and the link count neither here nor in
    // the number of files, so three of the five entries make up the total.
    const qint64 Bajty = 3 * 1024 * 1024 + 300000 + 2;
    QThread::msleep(150);

    struct TPrzebieg
    {
        const char *Opis;
        const char *Stempel;
        int Skopiowane;
    };
    const TPrzebieg Przebiegi[] = {{"first run", "2016-03-04 22:00:00", 0},
                                   {"second run copies all", "2016-03-05 22:00:00", 3}};
    for (const auto &P : Przebiegi) {
        SCOPED_TRACE(P.Opis);
        TLicznikPostepu Licznik;
        auto D = Zadanie(1, Zr, Cel);
        D.Stempel = QString::fromLatin1(P.Stempel);
        D.Postep = &Licznik;
        const auto W = TKompresja::Wykonaj(D);
        ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
        EXPECT_EQ(W.Skopiowane, P.Skopiowane);
        // Read after Wykonaj has returned, so these are final values. Both runs must give the same
        // figures: the first from compressing, the second from copying alone.
        const auto S = Licznik.Stan();
        EXPECT_EQ(S.PlikiRazem, 3);
        EXPECT_EQ(S.PlikiZrobione, 3);
        EXPECT_EQ(S.BajtyRazem, Bajty);
        EXPECT_EQ(S.BajtyZrobione, Bajty);
        SprawdzNarzedziami(W.Archiwum);
    }
}

// Files picked by extension follow the same rule; a file changed within the file system
// clock's last tick is compressed again.
TEST(Kompresja, WgRozszerzeniaKopiujeNiezmienione)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(100000));
    Zapisz(Zr + QStringLiteral("/pod/b.txt"), Tekst(2000));
    QThread::msleep(150);
    auto D = Zadanie(16, Zr, Cel);
    D.ZrodloLista = QStringLiteral("*.txt");
    ASSERT_TRUE(TKompresja::Wykonaj(D).Blad.isEmpty());
    Zapisz(Zr + QStringLiteral("/pod/b.txt"), Tekst(2000)); // just written: not trusted yet
    D.Stempel = QStringLiteral("2016-03-05 22:00:00");
    const auto W = TKompresja::Wykonaj(D);
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    // The one copied entry is a.txt. b.txt has the same bytes as before, but it was written anew
    // just before this run, so its earlier record does not serve.
    EXPECT_EQ(W.Skopiowane, 1);
    SprawdzNarzedziami(W.Archiwum);
}

// A file that begins incompressible is stored only where it does not shrink: its compressed
// parts still shrink, and the entry stays one Deflate stream. One that never shrinks is stored.
TEST(Kompresja, CzesciowoNieskompresowalnyPlik)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Cel);
    const qsizetype MiB = 1024 * 1024;
    // Of the 7 MiB + 17 bytes, a little over 4 MiB are random and cannot shrink. Staying within 6
    // MiB is possible only if the 3 MiB of text in the middle are really compressed. The short
    // random tail makes the file end away from a round size.
    Zapisz(Zr + QStringLiteral("/mieszany.bin"), Losowe(3 * MiB) + Tekst(3 * MiB) + Losowe(MiB + 17));
    Zapisz(Zr + QStringLiteral("/losowy.bin"), Losowe(5 * MiB));
    const auto W = TKompresja::Wykonaj(Zadanie(1, Zr, Cel));
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    SprawdzNarzedziami(W.Archiwum);

    struct TOczekiwane
    {
        const char *Nazwa;
        const char *Metoda;
        qint64 Najwyzej; // compressed size at most
    };
    // For losowy.bin the limit equals its size: stored data takes exactly 5 MiB, while a Deflate
    // stream of random bytes would come out a little larger.
    const TOczekiwane Wpisy[] = {{"mieszany.bin", "Defl:N", 6 * MiB}, {"losowy.bin", "Stored", 5 * MiB}};
    for (const auto &O : Wpisy) {
        SCOPED_TRACE(O.Nazwa);
        const auto V = Uruchom(QStringLiteral("unzip"),
                               {QStringLiteral("-v"), W.Archiwum, QString::fromLatin1(O.Nazwa)});
        ASSERT_EQ(V.Kod, 0) << qPrintable(V.Wyjscie);
        // A line of unzip -v begins with length, method and compressed size, so after the runs of
        // spaces are reduced to one, field 1 is the method and field 2 the size. The name at the
        // end picks the right line among heading and totals.
        QStringList Pola;
        for (const QString &L : V.Wyjscie.split(QLatin1Char('\n')))
            if (L.trimmed().endsWith(QLatin1String(O.Nazwa)))
                Pola = L.simplified().split(QLatin1Char(' '));
        ASSERT_GE(Pola.size(), 3) << qPrintable(V.Wyjscie);
        EXPECT_EQ(Pola[1], QLatin1String(O.Metoda));
        EXPECT_LE(Pola[2].toLongLong(), O.Najwyzej);
        // The content is binary, so stdout is read as raw bytes here; Uruchom would decode it as
        // text and mix in stderr.
        QProcess P;
        P.start(QStringLiteral("unzip"), {QStringLiteral("-p"), W.Archiwum, QString::fromLatin1(O.Nazwa)});
        ASSERT_TRUE(P.waitForFinished(60000));
        QFile F(Zr + QLatin1Char('/') + QLatin1String(O.Nazwa));
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_TRUE(P.readAllStandardOutput() == F.readAll());
    }
}

namespace {

// Until the file's status is older than the step of the file system's time stamps: only then
// does a run give it a record to reuse.
void CzekajNaZegar(const QString &Sciezka)
{
    TDostepPliku::TOpis O;
    ASSERT_TRUE(TDostepPliku::Opisz(QFile::encodeName(Sciezka).toStdString(), O));
    const std::int64_t Krok = TDostepPliku::KrokCzasuNs(O);
    // The later of the modification and status change times counts, in nanoseconds. An age equal
    // to the step is still too young, hence the <=. A file dated in the future would keep the loop
    // waiting until that time has passed, so callers use files they have just written.
    while (TDostepPliku::ZegarNs() - std::max(O.ZmianaNs, O.CzasNs) <= Krok)
        QThread::msleep(10);
}

// An archive as the earlier version of the program wrote it: every entry stored, with the
// version 1 record in both headers.
void ArchiwumWersji1(const QString &Archiwum, const QString &Zr, const QStringList &Nazwy)
{
    // Dane collects headers and contents while Spis collects the central directory beside it. The
    // directory can only be joined at the end, when the offsets of all entries are known.
    std::string Dane, Spis;
    for (const QString &N : Nazwy) {
        const QString S = Zr + QLatin1Char('/') + N;
        TDostepPliku::TOpis O;
        ASSERT_TRUE(TDostepPliku::Opisz(QFile::encodeName(S).toStdString(), O));
        QFile F(S);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QByteArray Tresc = F.readAll();
        TFormatZip::TNaglowek H;
        H.Metoda = TFormatZip::METODA_STORE;
        H.Crc = libdeflate_crc32(0, Tresc.constData(), static_cast<std::size_t>(Tresc.size()));
        H.Rozmiar = H.Skompresowany = static_cast<std::uint64_t>(Tresc.size());
        // The offset of the local header is the length of the data gathered so far, so it must be
        // taken before the header is appended below. Taken later, the directory would point past
        // the entry.
        H.Polozenie = Dane.size();
        TFormatZip::CzasDos(O.Czas, H);
        std::string Stan;
        TFormatZip::DopiszStan(Stan,
                               {O.Urzadzenie, O.Wezel, O.Rozmiar, static_cast<std::uint64_t>(O.CzasNs),
                                static_cast<std::uint64_t>(O.ZmianaNs)},
                               6, TFormatZip::METODA_STORE);
        Dane += TFormatZip::NaglowekLokalny(H, N.toStdString(), Stan);
        Dane.append(Tresc.constData(), static_cast<std::size_t>(Tresc.size()));
        TFormatZip::DopiszCentralny(Spis, H, N.toStdString(), O.Tryb, Stan);
    }
    // The directory begins where the data ends and the closing records begin after the directory.
    // Both positions go into those records, so Poczatek has to be read before Dane grows.
    const std::uint64_t Poczatek = Dane.size();
    Dane += Spis
            + TFormatZip::Zakonczenie(static_cast<std::uint64_t>(Nazwy.size()), Spis.size(), Poczatek,
                                      Poczatek + Spis.size());
    Zapisz(Archiwum, QByteArray::fromStdString(Dane));
}

// Where the data of entry `Nazwa` starts in the archive.
qsizetype DaneWpisu(const QByteArray &Z, const QByteArray &Nazwa)
{
    // A local header has 30 fixed bytes, with the name length at offset 26 and the extra field
    // length at 28, both little-endian. With "a.txt" and 20 bytes of extra fields the data starts
    // at i + 30 + 5 + 20 = i + 55. The signature can also occur by chance inside compressed data,
    // so a hit counts only if the name matches. An unknown name gives -1.
    for (qsizetype i = Z.indexOf("PK\x03\x04"); i >= 0; i = Z.indexOf("PK\x03\x04", i + 1)) {
        // Without the unsigned cast a length byte of 0x80 or more would turn negative and spoil
        // the sum.
        const auto U = [&](qsizetype k) { return static_cast<unsigned char>(Z[i + k]); };
        const qsizetype Dn = U(26) | U(27) << 8, De = U(28) | U(29) << 8;
        if (Z.mid(i + 30, Dn) == Nazwa)
            return i + 30 + Dn + De;
    }
    return -1;
}

} // namespace

// Data the next run would reuse is checked before it is copied: a damaged entry (a bit flipped
// on the disk) is compressed anew from its file, with a note naming the damaged archive, so that
// the damage never travels into later archives. Records of the earlier version (no checksum)
// are still reused, after their data is inflated and its CRC compared.
TEST(Kompresja, UszkodzenieNieJestPrzenoszone)
{
    struct TPrzypadek
    {
        const char *Opis;
        bool Wersja1;
        const char *Uszkodzony; // entry whose data gets a flipped byte; nullptr: none
        int Skopiowane;
    };
    // Each archive holds three entries, so one damaged entry leaves two to copy. c.txt is damaged
    // only in the version 1 archive, where it is stored in full: its 5000 bytes are sure to
    // contain the byte at offset 1000.
    const QList<TPrzypadek> Przypadki = {
        {"sound", false, nullptr, 3},
        {"deflated entry damaged", false, "a.txt", 2},
        {"stored entry damaged", false, "b.bin", 2},
        {"version 1 record, sound", true, nullptr, 3},
        {"version 1 record, damaged", true, "c.txt", 2},
    };
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(P.Opis);
        QTemporaryDir T;
        const QString Zr = T.filePath(QStringLiteral("zr"));
        const QString Cel = T.filePath(QStringLiteral("cel"));
        QDir().mkpath(Cel);
        Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(300000));
        Zapisz(Zr + QStringLiteral("/b.bin"), Losowe(200000));
        Zapisz(Zr + QStringLiteral("/c.txt"), Tekst(5000));
        // Without this wait the entries might carry no record, and the count of copies would be
        // low for a reason that has nothing to do with damage.
        for (const char *N : {"a.txt", "b.bin", "c.txt"})
            CzekajNaZegar(Zr + QLatin1Char('/') + QLatin1String(N));
        // One day before the stamp of the second run, so the archive counts as the previous one
        // and keeps a name of its own.
        QString Poprzednie = Cel + QStringLiteral("/Dok-2016-03-03 22-00-00.zip");
        if (P.Wersja1) {
            ArchiwumWersji1(Poprzednie, Zr,
                            {QStringLiteral("a.txt"), QStringLiteral("b.bin"), QStringLiteral("c.txt")});
        } else {
            auto D = Zadanie(1, Zr, Cel);
            D.Stempel = QStringLiteral("2016-03-03 22:00:00");
            const auto W1 = TKompresja::Wykonaj(D);
            ASSERT_TRUE(W1.Blad.isEmpty()) << qPrintable(W1.Blad);
            EXPECT_TRUE(W1.Sprawdzone);
        }
        if (P.Uszkodzony) {
            QFile F(Poprzednie);
            ASSERT_TRUE(F.open(QIODevice::ReadOnly));
            QByteArray Z = F.readAll();
            F.close();
            const qsizetype Gdzie = DaneWpisu(Z, P.Uszkodzony);
            ASSERT_GT(Gdzie, 0);
            // Flips one bit 1000 bytes into the entry's data. The headers and the directory stay
            // intact, so the archive still opens and only a check of the data itself can find the
            // change.
            Z[Gdzie + 1000] = static_cast<char>(Z[Gdzie + 1000] ^ 0x08);
            Zapisz(Poprzednie, Z);
        }
        const auto W2 = TKompresja::Wykonaj(Zadanie(1, Zr, Cel));
        ASSERT_TRUE(W2.Blad.isEmpty()) << qPrintable(W2.Blad);
        EXPECT_TRUE(W2.Sprawdzone);
        EXPECT_EQ(W2.Skopiowane, P.Skopiowane);
        if (P.Uszkodzony) {
            ASSERT_EQ(W2.Uwagi.size(), 1);
            EXPECT_EQ(W2.Uwagi.front(), QStringLiteral("Poprzednie archiwum Dok-2016-03-03 22-00-00.zip jest "
                                                       "uszkodzone (%1); plik spakowano na nowo")
                                            .arg(QLatin1String(P.Uszkodzony)));
            // The path and the description are also given in fields of their own, so a caller need
            // not take them out of the note's wording.
            EXPECT_EQ(W2.UszkodzonePoprzednie, Poprzednie);
            EXPECT_TRUE(W2.OpisUszkodzenia.startsWith(QLatin1String(P.Uszkodzony) + QStringLiteral(": ")));
        } else {
            EXPECT_TRUE(W2.Uwagi.isEmpty()) << qPrintable(W2.Uwagi.join(QLatin1Char('\n')));
            EXPECT_TRUE(W2.UszkodzonePoprzednie.isEmpty());
        }
        SprawdzNarzedziami(W2.Archiwum);
        const QString Wyj = T.filePath(QStringLiteral("wyj"));
        QDir().mkpath(Wyj);
        const auto U =
            Uruchom(QStringLiteral("unzip"), {QStringLiteral("-q"), W2.Archiwum, QStringLiteral("-d"), Wyj});
        ASSERT_EQ(U.Kod, 0) << qPrintable(U.Wyjscie);
        EXPECT_TRUE(Drzewo(Zr) == Drzewo(Wyj));

        // The new archive's records carry the checksum: the run after it copies every entry.
        auto D3 = Zadanie(1, Zr, Cel);
        D3.Stempel = QStringLiteral("2016-03-05 22:00:00");
        const auto W3 = TKompresja::Wykonaj(D3);
        ASSERT_TRUE(W3.Blad.isEmpty()) << qPrintable(W3.Blad);
        EXPECT_EQ(W3.Skopiowane, 3);
        EXPECT_TRUE(W3.Uwagi.isEmpty());
    }
}

// A byte flipped in the new archive after it was written and before it is read back: the run
// fails, the archive never gets its name and nothing is pruned.
TEST(Kompresja, ArchiwumNieprzechodzaceSprawdzenia)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Cel);
    Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(7000000));
    Zapisz(Cel + QStringLiteral("/Dok-2016-03-01 22-00-00.zip"), "stare");
    auto D = Zadanie(1, Zr, Cel);
    // If the failed run went on to prune, limit 0 would delete the older archive. Its presence
    // after each round shows that pruning waits for a good read-back.
    D.Limit = 0;
    // a.txt is several pieces, each inflated on its own: damage in the first, a middle and the
    // last one is found.
    for (const double Gdzie : {0.0, 0.5, 0.97}) {
        TKompresja::PrzedSprawdzeniem = [Gdzie](const QString &Plik) {
            QFile F(Plik);
            ASSERT_TRUE(F.open(QIODevice::ReadOnly));
            QByteArray Z = F.readAll();
            F.close();
            const qsizetype Od = DaneWpisu(Z, "a.txt");
            // Spreads the flipped byte over the entry's data while keeping clear of its first 500
            // bytes and of the end of the file. With the data at 100 and a file of 1001100 bytes,
            // Gdzie = 0.5 gives 100 + 500 + 0.5 * 1000000 = 500600.
            Z[Od + 500 + qsizetype(Gdzie * double(Z.size() - Od - 1000))] ^= 0x01;
            Zapisz(Plik, Z);
        };
        const auto W = TKompresja::Wykonaj(D);
        // The hook is static and outlives the test, so it is cleared right after the run, before
        // any check. Left in place it would damage the archives of later tests.
        TKompresja::PrzedSprawdzeniem = nullptr;
        EXPECT_TRUE(W.Blad.startsWith(QStringLiteral("Archiwum nie przeszło sprawdzenia: a.txt: ")))
            << Gdzie << ": " << qPrintable(W.Blad);
        EXPECT_TRUE(W.Archiwum.isEmpty());
        EXPECT_EQ(PlikiWFolderze(Cel), QStringList{QStringLiteral("Dok-2016-03-01 22-00-00.zip")});
    }

    // Switched off, the same damage goes unseen.
    TKompresja::PrzedSprawdzeniem = [](const QString &) {};
    // With the check off Sprawdzone stays false, so a caller can tell an archive that was not read
    // back. The limit returns to 30 because with 0 the new archive would be pruned at once.
    D.Sprawdzaj = false;
    D.Limit = 30;
    const auto W2 = TKompresja::Wykonaj(D);
    TKompresja::PrzedSprawdzeniem = nullptr;
    EXPECT_TRUE(W2.Blad.isEmpty()) << qPrintable(W2.Blad);
    EXPECT_FALSE(W2.Sprawdzone);
}

// What a restore needs from the headers, read back by Python's zipfile (another reader): the
// extended timestamp in UTC seconds, the owner, the MS-DOS attribute byte, a year past 2107
// held at 2107; a FIFO left out with a note.
TEST(Kompresja, NaglowkiZawierajaToCzegoPotrzebujePrzywracanie)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("dane"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Cel);
    QDir().mkpath(Zr + QStringLiteral("/folder"));
    Zapisz(Zr + QStringLiteral("/zwykly.txt"), "z");
    Zapisz(Zr + QStringLiteral("/tylko_odczyt.txt"), "r");
    Zapisz(Zr + QStringLiteral("/przyszly.txt"), "2150");
    ::chmod(QFile::encodeName(Zr + QStringLiteral("/tylko_odczyt.txt")).constData(), 0444);
    // An odd number of seconds, on purpose: the MS-DOS time field holds only even ones, so this
    // exact value can come back only from the extended timestamp. The year 2150 below exceeds both
    // the signed 32-bit seconds, which end in 2038, and the MS-DOS year.
    UstawCzas(Zr + QStringLiteral("/zwykly.txt"), QDateTime::fromSecsSinceEpoch(1700000001));
    UstawCzas(Zr + QStringLiteral("/przyszly.txt"), QDateTime(QDate(2150, 6, 1), QTime(12, 0)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Zr + QStringLiteral("/potok")).constData(), 0600), 0);

    const auto W = TKompresja::Wykonaj(Zadanie(1, Zr, Cel));
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    ASSERT_EQ(W.Uwagi.size(), 1);
    EXPECT_TRUE(W.Uwagi[0].contains(Zr + QStringLiteral("/potok"))) << qPrintable(W.Uwagi[0]);
    SprawdzNarzedziami(W.Archiwum);

    // Walks the extra fields of each central directory entry: a two-byte id and a two-byte length,
    // then the data. In 0x5455 the time follows one flag byte; in 0x7875 the user and group
    // numbers each follow their size byte. A field that is absent prints as "-". The output is
    // split at spaces, so the file names in this test must not contain any.
    const QString Skrypt = QStringLiteral(
        "import zipfile,struct,sys\n"
        "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
        "  e=i.extra; ut=ux='-'\n"
        "  while len(e)>=4:\n"
        "    k,n=struct.unpack('<HH',e[:4]); d=e[4:4+n]\n"
        "    if k==0x5455: ut=struct.unpack('<i',d[1:5])[0]\n"
        "    if k==0x7875: ux='%d:%d'%(struct.unpack('<I',d[2:6])[0],struct.unpack('<I',d[7:11])[0])\n"
        "    e=e[4+n:]\n"
        "  print(i.filename, i.date_time[0], i.external_attr & 0xFF, ut, ux)\n");
    const auto P = Uruchom(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Skrypt, W.Archiwum});
    ASSERT_EQ(P.Kod, 0) << qPrintable(P.Wyjscie);
    QMap<QString, QStringList> Wpisy;
    for (const QString &L : P.Wyjscie.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        Wpisy[L.section(QLatin1Char(' '), 0, 0)] = L.section(QLatin1Char(' '), 1).split(QLatin1Char(' '));
    const QString Wlasciciel = QStringLiteral("%1:%2").arg(::getuid()).arg(::getgid());
    EXPECT_EQ(
        Wpisy.value(QStringLiteral("zwykly.txt")),
        (QStringList{QStringLiteral("2023"), QStringLiteral("0"), QStringLiteral("1700000001"), Wlasciciel}));
    // In the MS-DOS attribute byte, value 1 is the read-only bit and 16 (0x10) marks a folder. The
    // first comes from the missing write permission of mode 0444.
    EXPECT_EQ(Wpisy.value(QStringLiteral("tylko_odczyt.txt")).value(1), QStringLiteral("1"));
    EXPECT_EQ(Wpisy.value(QStringLiteral("folder/")).value(1), QStringLiteral("16"));
    // Past what 32-bit UTC seconds and the MS-DOS year can hold: the DOS year stays at its top.
    EXPECT_EQ(Wpisy.value(QStringLiteral("przyszly.txt")).value(0), QStringLiteral("2107"));
    EXPECT_EQ(Wpisy.value(QStringLiteral("przyszly.txt")).value(2), QStringLiteral("-"));
    EXPECT_FALSE(Wpisy.contains(QStringLiteral("potok")));
}

// A source with nothing to pack is no error in either type of task. The run leaves the target
// empty and explains itself in a single note, so a caller must not take an empty Blad as proof
// that an archive exists.
TEST(Kompresja, PustyFolderNieDajeArchiwum)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("pusty"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Zr);
    QDir().mkpath(Cel);
    for (const int Typ : {1, 16}) {
        TKompresja::TDane D = Zadanie(Typ, Zr, Cel);
        if (Typ == 16)
            D.ZrodloLista = QStringLiteral("*.txt");
        const auto W = TKompresja::Wykonaj(D);
        EXPECT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
        EXPECT_TRUE(W.Archiwum.isEmpty());
        ASSERT_EQ(W.Uwagi.size(), 1) << Typ;
        EXPECT_TRUE(W.Uwagi[0].startsWith(QStringLiteral("Nie utworzono archiwum")))
            << qPrintable(W.Uwagi[0]);
        EXPECT_EQ(PlikiWFolderze(Cel), QStringList());
    }
}

// Archives written before the timestamp and owner fields existed keep only the program's own
// record: their entries are still copied by the next run. Python takes the two fields out of
// the archive's central directory (and gives the record its whole time, as the writer did before
// it counted from the timestamp field) and leaves every other byte as it was.
TEST(Kompresja, StareArchiwumBezNowychPolNadalSluzy)
{
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("dane"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    ZrodloICel(Zr, Cel, 3, 20000);
    // The files carry their record only once the clock is past their last change by more than
    // the file system's tick.
    for (const char *N : {"/p000.txt", "/p001.txt", "/p002.txt"})
        CzekajNaZegar(Zr + QLatin1String(N));
    TKompresja::TDane D = Zadanie(1, Zr, Cel);
    auto W = TKompresja::Wykonaj(D);
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    // Named one day before the run, so that the rewritten copy is found as the previous archive of
    // the task.
    const QString Stare = Cel + QStringLiteral("/Dok-2016-03-03 22-00-00.zip");
    // Numbers in the record are written seven bits per byte, lowest first, with the top bit set
    // when more follow: 300 is the bytes 0xAC 0x02. Signed values are folded first, so 5 stands
    // for -3. A version 3 record holds its time relative to the timestamp field, so the script
    // adds t seconds back before that field is dropped. Only the directory shrinks: the data
    // before it keeps its offsets, and only the directory size in the end record has to be
    // rewritten.
    const QString Skrypt = QStringLiteral(
        "import struct,sys\n"
        "def var(b,i):\n"
        "  v=0;s=0\n"
        "  while True:\n"
        "    c=b[i];i+=1;v|=(c&127)<<s;s+=7\n"
        "    if c<128: return v,i\n"
        "def put(v):\n"
        "  o=b''\n"
        "  while v>=128: o+=bytes([v&127|128]);v>>=7\n"
        "  return o+bytes([v])\n"
        "def zz(v): return (v>>1)^-(v&1)\n"
        "def rekord_v2(v,t):\n"
        "  i=2;urz,i=var(v,i);wez,i=var(v,i);cz,i=var(v,i);zm,i=var(v,i)\n"
        "  cz=zz(cz)+t*1000000000\n"
        "  return bytes([2,v[1]])+put(urz)+put(wez)+put((cz<<1)^(cz>>63))+put(zm)+v[i:]\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "e=d.rindex(b'PK\\x05\\x06'); n,size,start=struct.unpack('<HII',d[e+10:e+20])\n"
        "p=start; spis=b''\n"
        "for _ in range(n):\n"
        "  nl,xl,cl=struct.unpack('<HHH',d[p+28:p+34])\n"
        "  x=d[p+46+nl:p+46+nl+xl]; keep=b''; t=None; pola=[]\n"
        "  while len(x)>=4:\n"
        "    k,m=struct.unpack('<HH',x[:4])\n"
        "    if k==0x5455: t=struct.unpack('<i',x[5:9])[0]\n"
        "    if k not in (0x5455,0x7875): pola.append((k,x[4:4+m]))\n"
        "    x=x[4+m:]\n"
        "  for k,v in pola:\n"
        "    if k==0x5a54 and v[0]==3:\n"
        "      v=rekord_v2(v,t)\n"
        "    keep+=struct.pack('<HH',k,len(v))+v\n"
        "  spis+=d[p:p+30]+struct.pack('<H',len(keep))+d[p+32:p+46+nl]+keep+d[p+46+nl+xl:p+46+nl+xl+cl]\n"
        "  p+=46+nl+xl+cl\n"
        "koniec=d[e:e+12]+struct.pack('<I',len(spis))+d[e+16:]\n"
        "open(sys.argv[2],'wb').write(d[:start]+spis+koniec)\n");
    const auto P =
        Uruchom(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Skrypt, W.Archiwum, Stare});
    ASSERT_EQ(P.Kod, 0) << qPrintable(P.Wyjscie);
    const auto Bez = Uruchom(QStringLiteral("zipinfo"), {QStringLiteral("-v"), Stare});
    EXPECT_FALSE(Bez.Wyjscie.contains(QStringLiteral("0x5455"))) << qPrintable(Bez.Wyjscie);
    // The next run uses the same stamp. With the full archive gone, the rewritten one is the only
    // source left for the three copied entries.
    ASSERT_TRUE(QFile::remove(W.Archiwum));
    W = TKompresja::Wykonaj(D);
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);
    EXPECT_EQ(W.Skopiowane, 3);
    SprawdzNarzedziami(W.Archiwum);
}

namespace {

bool Jest7zz()
{
    return Uruchom(QStringLiteral("7zz"), {QStringLiteral("i")}).Kod == 0;
}

// What 7-Zip says of each entry: its name and method.
QMap<QString, QString> MetodySiedmiu(const QString &Archiwum, const QString &Haslo)
{
    // With -slt each entry is a block of "Key = value" lines in which Path comes before Method.
    // The name is therefore remembered until its method line arrives; 7 and 9 are the lengths of
    // the two prefixes. An entry without a method line does not appear in the map.
    const auto L = Uruchom(QStringLiteral("7zz"), {QStringLiteral("l"), QStringLiteral("-slt"),
                                                   QStringLiteral("-p") + Haslo, Archiwum});
    QMap<QString, QString> M;
    QString Nazwa;
    for (const QString &W : L.Wyjscie.split(QLatin1Char('\n'))) {
        if (W.startsWith(QStringLiteral("Path = ")))
            Nazwa = W.mid(7);
        else if (W.startsWith(QStringLiteral("Method = ")) && !Nazwa.isEmpty())
            M[Nazwa] = W.mid(9);
    }
    return M;
}

} // namespace

// Every entry with data is AES-256 in the WinZip AE-2 form: 7-Zip opens it with the password
// (UTF-8, not plain ASCII) and refuses another; links, folders and empty files carry nothing
// to encrypt.
TEST(Kompresja, SzyfrowaneArchiwumOtwiera7Zip)
{
    if (!Jest7zz())
        GTEST_SKIP() << "7zz (Debian package 7zip) is not installed";
    QTemporaryDir T;
    const QString Zr = T.filePath(QStringLiteral("zr"));
    const QString Cel = T.filePath(QStringLiteral("cel"));
    QDir().mkpath(Cel);
    Zapisz(Zr + QStringLiteral("/tekst.txt"), Tekst(300000));                       // one piece
    Zapisz(Zr + QStringLiteral("/duzy.txt"), Tekst(5 << 20));                       // several pieces
    Zapisz(Zr + QStringLiteral("/losowe.bin"), Losowe(300000));                     // stored
    Zapisz(Zr + QStringLiteral("/mieszany.bin"), Losowe(3 << 20) + Tekst(3 << 20)); // stored blocks
    Zapisz(Zr + QStringLiteral("/podfolder/żółw.txt"), "mały\n");
    Zapisz(Zr + QStringLiteral("/pusty.txt"), QByteArray());
    QDir().mkpath(Zr + QStringLiteral("/pusty folder"));
    ASSERT_TRUE(QFile::link(QStringLiteral("tekst.txt"), Zr + QStringLiteral("/dowiazanie")));
    // Letters outside ASCII make the test depend on both programs turning the password into the
    // same UTF-8 bytes. The refused password below is the first word of this one, so a mere prefix
    // must not open the archive.
    const QString Haslo = QStringLiteral("zażółć gęślą jaźń 1");

    auto D = Zadanie(1, Zr, Cel);
    D.Haslo = Haslo;
    const auto W = TKompresja::Wykonaj(D);
    ASSERT_TRUE(W.Blad.isEmpty()) << qPrintable(W.Blad);

    const auto S =
        Uruchom(QStringLiteral("7zz"), {QStringLiteral("t"), QStringLiteral("-p") + Haslo, W.Archiwum});
    EXPECT_EQ(S.Kod, 0) << qPrintable(S.Wyjscie);
    const auto Z =
        Uruchom(QStringLiteral("7zz"), {QStringLiteral("t"), QStringLiteral("-pzażółć"), W.Archiwum});
    EXPECT_NE(Z.Kod, 0) << qPrintable(Z.Wyjscie);
    // Checked later without the password (--verify): every encrypted entry has its checksum,
    // also those of files too new to have their state recorded.
    const TSprawdzenieZip::TWynik S2 = TSprawdzenieZip::Sprawdz(QFile::encodeName(W.Archiwum).toStdString());
    EXPECT_TRUE(S2.Dobre) << S2.Opis();

    const QMap<QString, QString> Metody = MetodySiedmiu(W.Archiwum, Haslo);
    // Encryption follows the data: compressed and stored files alike are AES-256, while the empty
    // file and the link stay plain "Store". Folders are not listed here; the unpacked tree covers
    // them.
    const QMap<QString, QString> Oczekiwane = {
        {QStringLiteral("tekst.txt"), QStringLiteral("AES-256 Deflate")},
        {QStringLiteral("duzy.txt"), QStringLiteral("AES-256 Deflate")},
        {QStringLiteral("losowe.bin"), QStringLiteral("AES-256 Store")},
        {QStringLiteral("mieszany.bin"), QStringLiteral("AES-256 Deflate")},
        {QStringLiteral("podfolder/żółw.txt"), QStringLiteral("AES-256 Deflate")},
        {QStringLiteral("pusty.txt"), QStringLiteral("Store")},
        {QStringLiteral("dowiazanie"), QStringLiteral("Store")},
    };
    for (auto It = Oczekiwane.begin(); It != Oczekiwane.end(); ++It)
        EXPECT_EQ(Metody.value(It.key()), It.value()) << qPrintable(It.key());

    const QString Wyj = T.filePath(QStringLiteral("wyj"));
    const auto X = Uruchom(QStringLiteral("7zz"), {QStringLiteral("x"), QStringLiteral("-p") + Haslo,
                                                   QStringLiteral("-o") + Wyj, W.Archiwum});
    ASSERT_EQ(X.Kod, 0) << qPrintable(X.Wyjscie);
    auto Zrodlo = Drzewo(Zr), Rozpakowane = Drzewo(Wyj);
    // The link is taken out of both trees, so the comparison covers files and folders only. Its
    // entry was already looked at in the list of methods.
    Zrodlo.remove(QStringLiteral("dowiazanie"));
    Rozpakowane.remove(QStringLiteral("dowiazanie"));
    EXPECT_TRUE(Zrodlo == Rozpakowane);
}

// Entries are copied from the previous archive only under the same password; a changed
// password, or encryption turned on or off, packs everything anew and says why.
TEST(Kompresja, SzyfrowanieIPonowneUzycie)
{
    if (!Jest7zz())
        GTEST_SKIP() << "7zz (Debian package 7zip) is not installed";
    struct TPrzypadek
    {
        const char *Opis;
        const char *Pierwsze; // password of the first run, "" for none
        const char *Drugie;
        int Skopiowane;
        const char *Uwaga; // words of the note, nullptr for none
    };
    // All three entries are copied under an unchanged password and none in the other cases, where
    // one note must give the reason. An empty password means a plain archive.
    const TPrzypadek Przypadki[] = {
        {"same password", "tajne", "tajne", 3, nullptr},
        {"changed password", "tajne", "inne", 0, "innym hasłem"},
        {"encryption turned on", "", "tajne", 0, "nie było zaszyfrowane"},
        {"encryption turned off", "tajne", "", 0, "było zaszyfrowane"},
    };
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(P.Opis);
        QTemporaryDir T;
        const QString Zr = T.filePath(QStringLiteral("zr"));
        const QString Cel = T.filePath(QStringLiteral("cel"));
        QDir().mkpath(Cel);
        Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(300000));
        Zapisz(Zr + QStringLiteral("/b.bin"), Losowe(200000));
        Zapisz(Zr + QStringLiteral("/c/d.txt"), "d\n");
        for (const char *N : {"a.txt", "b.bin", "c/d.txt"})
            CzekajNaZegar(Zr + QLatin1Char('/') + QLatin1String(N));
        auto D = Zadanie(1, Zr, Cel);
        D.Haslo = QString::fromUtf8(P.Pierwsze);
        const auto W1 = TKompresja::Wykonaj(D);
        ASSERT_TRUE(W1.Blad.isEmpty()) << qPrintable(W1.Blad);

        D.Stempel = QStringLiteral("2016-03-05 22:00:00");
        D.Haslo = QString::fromUtf8(P.Drugie);
        const auto W2 = TKompresja::Wykonaj(D);
        ASSERT_TRUE(W2.Blad.isEmpty()) << qPrintable(W2.Blad);
        EXPECT_EQ(W2.Skopiowane, P.Skopiowane);
        if (P.Uwaga) {
            ASSERT_EQ(W2.Uwagi.size(), 1);
            EXPECT_TRUE(W2.Uwagi.front().startsWith(QStringLiteral("Poprzednie archiwum pominięte: ")));
            EXPECT_TRUE(W2.Uwagi.front().contains(QString::fromUtf8(P.Uwaga)))
                << qPrintable(W2.Uwagi.front());
        } else {
            EXPECT_TRUE(W2.Uwagi.isEmpty());
        }
        const auto S =
            Uruchom(QStringLiteral("7zz"),
                    {QStringLiteral("t"), QStringLiteral("-p") + QString::fromUtf8(P.Drugie), W2.Archiwum});
        EXPECT_EQ(S.Kod, 0) << qPrintable(S.Wyjscie);
        const QMap<QString, QString> Metody = MetodySiedmiu(W2.Archiwum, QString::fromUtf8(P.Drugie));
        // *P.Drugie is zero only for an empty password, so a.txt must be AES-256 exactly when the
        // second run had one. Only a plain archive goes on to the three readers below, which are
        // given no password.
        EXPECT_EQ(Metody.value(QStringLiteral("a.txt")).startsWith(QStringLiteral("AES-256")),
                  *P.Drugie != 0);
        if (!*P.Drugie)
            SprawdzNarzedziami(W2.Archiwum);
        // A third run under the second password copies what the second wrote.
        if (*P.Drugie) {
            D.Stempel = QStringLiteral("2016-03-06 22:00:00");
            const auto W3 = TKompresja::Wykonaj(D);
            ASSERT_TRUE(W3.Blad.isEmpty()) << qPrintable(W3.Blad);
            EXPECT_EQ(W3.Skopiowane, 3);
            const auto S3 = Uruchom(
                QStringLiteral("7zz"),
                {QStringLiteral("t"), QStringLiteral("-p") + QString::fromUtf8(P.Drugie), W3.Archiwum});
            EXPECT_EQ(S3.Kod, 0) << qPrintable(S3.Wyjscie);
        }
    }
}

// The read-back checks the authentication code of every entry encrypted in the run (the key is
// kept from the writing): a byte flipped in the ciphertext fails the task and leaves no archive.
TEST(Kompresja, SzyfrowanyWpisUszkodzonyPrzedNadaniemNazwy)
{
    // The entry's data begins with a 16-byte salt and a 2-byte password check value, so byte 20 of
    // b.bin already belongs to the ciphertext. In duzy.txt the byte lies 10 MiB into a file of 18
    // MiB, mostly random, and so falls in the middle of the data read in pieces.
    const struct
    {
        const char *Nazwa;
        qsizetype Gdzie; // of the flipped byte, from the start of the entry's data
    } Przypadki[] = {{"a.txt", 500}, {"b.bin", 20}, {"duzy.txt", 10 << 20}};
    for (const auto &P : Przypadki) {
        SCOPED_TRACE(P.Nazwa);
        QTemporaryDir T;
        const QString Zr = T.filePath(QStringLiteral("zr"));
        const QString Cel = T.filePath(QStringLiteral("cel"));
        QDir().mkpath(Cel);
        Zapisz(Zr + QStringLiteral("/a.txt"), Tekst(300000));
        Zapisz(Zr + QStringLiteral("/b.bin"), Losowe(200000));
        // Past the size the read-back takes in pieces.
        Zapisz(Zr + QStringLiteral("/duzy.txt"), Losowe(17 << 20) + Tekst(1 << 20));
        const QByteArray Nazwa(P.Nazwa);
        const qsizetype Gdzie = P.Gdzie;
        // The hook keeps a reference to Nazwa, which lives only for this round of the loop. It
        // therefore has to be cleared before the round ends, as is done right after the run.
        TKompresja::PrzedSprawdzeniem = [&Nazwa, Gdzie](const QString &Plik) {
            QFile F(Plik);
            ASSERT_TRUE(F.open(QIODevice::ReadOnly));
            QByteArray Z = F.readAll();
            F.close();
            Z[DaneWpisu(Z, Nazwa) + Gdzie] ^= 0x01;
            Zapisz(Plik, Z);
        };
        auto D = Zadanie(1, Zr, Cel);
        D.Haslo = QStringLiteral("tajne");
        const auto W = TKompresja::Wykonaj(D);
        TKompresja::PrzedSprawdzeniem = nullptr;
        // The whole text is compared, so the failure must come from the authentication code of the
        // damaged entry itself and not from some other check or another file.
        EXPECT_EQ(W.Blad,
                  QStringLiteral("Archiwum nie przeszło sprawdzenia: %1: kod uwierzytelnienia (HMAC) się "
                                 "nie zgadza")
                      .arg(QString::fromLatin1(Nazwa)));
        EXPECT_TRUE(W.Archiwum.isEmpty());
        // The folder must be completely empty: neither the final name nor the partly written file
        // may remain after the failed check.
        EXPECT_TRUE(PlikiWFolderze(Cel).isEmpty());
    }
}
