/*
 * Checks the reader of ZIP directories against archives written by other programs, and the folder
 * tree and name search built for browsing backups. TSpisZip::Czytaj hands over entries one by one
 * through a callback; Wpisy collects them and JakLibzip compares them with libzip's view.
 * TDrzewoKopii is loaded from the same kind of file and walked by node numbers. Broken input must
 * end in an error text or a small tree, which the last test tries byte by byte.
 */
#include "tasks/restore/SpisZip.h"
#include "tasks/restore/DrzewoKopii.h"
#include "tasks/restore/SzukanieKopii.h"

#include <gtest/gtest.h>

#include <ctime>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Zapisz(const QString &Sciezka, const QByteArray &Dane)
{
    QDir().mkpath(QFileInfo(Sciezka).path());
    QFile F(Sciezka);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Dane);
}

// Unlike a plain start, this sets the working folder, because the archivers are told to pack "."
// and so store names relative to it. A crash gives -1, which no caller accepts.
int Uruchom(const QString &Folder, const QString &Program, const QStringList &Argumenty)
{
    QProcess P;
    P.setWorkingDirectory(Folder);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(Program, Argumenty);
    P.waitForFinished(120000);
    return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

// Returning true from the callback keeps the reading going. The check for an error does not stop
// the test, so after one the caller gets the entries read so far.
std::vector<TWpisKopii> Wpisy(const QString &Zip)
{
    std::vector<TWpisKopii> W;
    const std::string Blad =
        TSpisZip::Czytaj(QFile::encodeName(Zip).toStdString(), [&W](const TWpisKopii &E) {
            W.push_back(E);
            return true;
        });
    EXPECT_EQ(Blad, "");
    return W;
}

// What libzip, which the restore reads the data with, says of the same archive.
void JakLibzip(const QString &Zip, const std::vector<TWpisKopii> &W)
{
    int Kod = 0;
    zip_t *Z = zip_open(QFile::encodeName(Zip).constData(), ZIP_RDONLY, &Kod);
    ASSERT_NE(Z, nullptr);
    ASSERT_EQ(zip_get_num_entries(Z, 0), zip_int64_t(W.size()));
    for (const TWpisKopii &E : W) {
        zip_stat_t St;
        // Indeks must be the entry's number in libzip, since data is later read by it. The raw
        // name is asked for, so that bytes are compared without any conversion.
        ASSERT_EQ(zip_stat_index(Z, E.Indeks, ZIP_FL_ENC_RAW, &St), 0);
        std::string N = St.name;
        // libzip keeps the slash that marks a folder, while TWpisKopii carries the kind separately
        // and the name without it.
        if (!N.empty() && N.back() == '/')
            N.pop_back();
        EXPECT_EQ(N, E.Nazwa);
        EXPECT_EQ(St.size, E.Rozmiar) << E.Nazwa;
        EXPECT_EQ(St.crc, E.Crc) << E.Nazwa;
    }
    // Closes the archive without writing anything back.
    zip_discard(Z);
}

class SpisZipTest : public ::testing::Test
{
protected:
    QTemporaryDir fFolder;
    // Initialised from fFolder, so it must stay declared after it.
    QString fDrzewo = fFolder.filePath("drzewo");

    void SetUp() override
    {
        Zapisz(fDrzewo + "/dok/raport.txt", QByteArray(3000, 'r'));
        Zapisz(fDrzewo + "/dok/Źródło.txt", "z");
        Zapisz(fDrzewo + "/puste/.ukryty", "");
        // A folder without files appears in an archive only if the archiver writes an entry for
        // the folder itself.
        QDir().mkpath(fDrzewo + "/nic");
        ::chmod(QFile::encodeName(fDrzewo + "/dok/raport.txt").constData(), 0640);
        const timespec T[2] = {{1600000000, 0}, {1600000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(fDrzewo + "/dok/raport.txt").constData(), T, 0);
        // A winter time beside the summer one: a DOS time made by the offset of the day is off
        // by an hour for one of the two, whenever the test runs.
        const timespec Zima[2] = {{1578000000, 0}, {1578000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(fDrzewo + "/dok/Źródło.txt").constData(), Zima, 0);
        ASSERT_EQ(::symlink("dok/raport.txt", QFile::encodeName(fDrzewo + "/skrot").constData()), 0);
    }
};

TEST_F(SpisZipTest, ArchiwaInnychProgramow)
{
    struct TNarzedzie
    {
        const char *Nazwa;
        QStringList Argumenty;
        bool Link;
    };
    // The archive goes to the parent folder, so that it does not pack itself. The options -y and
    // -snl store links as links instead of the files they point to.
    const TNarzedzie Narzedzia[] = {
        {"zip", {"-qry", "../a.zip", "."}, true},
        {"7zz", {"a", "-tzip", "-snl", "../a.zip", "."}, true},
    };
    // Both keep the time in UTC beside the DOS local time (Info-ZIP's extended timestamp,
    // 7-Zip's NTFS field); under a zone with summer time the DOS time of one of them is wrong.
    const QByteArray Strefa = qgetenv("TZ");
    qputenv("TZ", "Europe/Warsaw");
    ::tzset();
    // Runs on every way out, a failed ASSERT included, so later tests in this process keep their
    // zone. A null value means that TZ was not set at all, which differs from being empty.
    const auto Przywroc = qScopeGuard([&] {
        if (Strefa.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", Strefa);
        ::tzset();
    });
    for (const TNarzedzie &N : Narzedzia) {
        if (QStandardPaths::findExecutable(N.Nazwa).isEmpty()) {
            std::printf("%s missing: skipped\n", N.Nazwa);
            continue;
        }
        const QString Zip = fFolder.filePath("a.zip");
        // Both programs add to an existing archive, so entries from the previous tool would remain
        // in it.
        QFile::remove(Zip);
        ASSERT_EQ(Uruchom(fDrzewo, N.Nazwa, N.Argumenty), 0) << N.Nazwa;
        const std::vector<TWpisKopii> W = Wpisy(Zip);
        JakLibzip(Zip, W);
        std::map<std::string, TWpisKopii> Po;
        for (const TWpisKopii &E : W)
            Po[E.Nazwa] = E;
        ASSERT_TRUE(Po.count("dok/raport.txt")) << N.Nazwa;
        // The reference stays valid although Po[...] below may insert missing names, as std::map
        // does not move its elements.
        const TWpisKopii &R = Po["dok/raport.txt"];
        EXPECT_EQ(R.Rodzaj, TWpisKopii::TRodzaj::Plik);
        EXPECT_EQ(R.Rozmiar, 3000u);
        EXPECT_EQ(R.Tryb, 0640u) << N.Nazwa;
        // The expected times are in UTC. In Warsaw this one is two hours behind local time and the
        // January one below one hour, so a single fixed offset cannot satisfy both.
        EXPECT_EQ(R.CzasNs, 1600000000LL * 1000000000) << N.Nazwa;
        EXPECT_EQ(Po["nic"].Rodzaj, TWpisKopii::TRodzaj::Folder) << N.Nazwa;
        ASSERT_TRUE(Po.count("dok/Źródło.txt")) << N.Nazwa;
        EXPECT_EQ(Po["dok/Źródło.txt"].CzasNs, 1578000000LL * 1000000000) << N.Nazwa;
        if (N.Link) {
            EXPECT_EQ(Po["skrot"].Rodzaj, TWpisKopii::TRodzaj::Link) << N.Nazwa;
        }
    }
}

// The plain end record counts entries in 16 bits, up to 65535; 70001 entries do not fit, so the
// reader has to take the count from the ZIP64 records.
TEST_F(SpisZipTest, Zip64IPonad65535Wpisow)
{
    // Python's zipfile writes ZIP64 records where asked, and counts past 65535 without them.
    const QString Zip = fFolder.filePath("wiele.zip");
    const QString Skrypt =
        QStringLiteral("import zipfile,sys\n"
                       "with zipfile.ZipFile(sys.argv[1],'w',allowZip64=True) as z:\n"
                       "  for i in range(70000):\n"
                       "    z.writestr('f/%05d/plik.txt'%i, b'x'*(i%5))\n"
                       "  with z.open('duzy.bin','w',force_zip64=True) as f: f.write(b'y'*1000)\n");
    ASSERT_EQ(Uruchom(fFolder.path(), "/usr/bin/python3", {"-c", Skrypt, Zip}), 0);
    const std::vector<TWpisKopii> W = Wpisy(Zip);
    ASSERT_EQ(W.size(), 70001u);
    EXPECT_EQ(W.back().Nazwa, "duzy.bin");
    EXPECT_EQ(W.back().Rozmiar, 1000u);
    JakLibzip(Zip, W);

    TKopia K;
    K.Sciezka = Zip;
    TDrzewoKopii D;
    ASSERT_EQ(D.Wczytaj(K), QString());
    // The root holds the folder "f" first, then the file.
    ASSERT_EQ(D.LiczbaDzieci(TDrzewoKopii::KORZEN), 2u);
    // Nodes are numbers valid within their tree D; children are reached by position.
    const std::uint32_t F = D.Dziecko(TDrzewoKopii::KORZEN, 0);
    EXPECT_EQ(D.Nazwa(F), "f");
    EXPECT_EQ(D.LiczbaDzieci(F), 70000u);
    // The folder numbers are padded to five digits, so order by name is order by number and
    // position 69999 is f/69999. Its file has 69999 % 5 = 4 bytes.
    const std::uint32_t Ostatni = D.Dziecko(D.Dziecko(F, 69999), 0);
    EXPECT_EQ(D.Sciezka(Ostatni), "f/69999/plik.txt");
    EXPECT_EQ(D.Rozmiar(Ostatni), 4u);
}

TEST_F(SpisZipTest, NieArchiwumDajeBlad)
{
    // An empty file, a text without any signature, and an end record cut to 14 of its 22 bytes.
    // Only the presence of an error is checked, not its wording.
    const struct
    {
        const char *Nazwa;
        QByteArray Tresc;
    } Przypadki[] = {{"pusty", ""},
                     {"tekst", "to nie jest zip"},
                     {"ucięty", QByteArray("PK\x05\x06", 4) + QByteArray(10, 0)}};
    for (const auto &P : Przypadki) {
        const QString S = fFolder.filePath(P.Nazwa);
        Zapisz(S, P.Tresc);
        const std::string Blad =
            TSpisZip::Czytaj(QFile::encodeName(S).toStdString(), [](const TWpisKopii &) { return true; });
        EXPECT_NE(Blad, "") << P.Nazwa;
    }
}

TEST(SzukanieKopii, Wzorce)
{
    // A pattern without a slash is matched against the whole last name of the path, so "b" does
    // not find b/raport.doc; one with a slash takes the full path. Letter case is ignored, Polish
    // letters included. In "*a*b*c" the stars must stretch until the final c ends the name.
    const struct
    {
        const char *Wzorzec, *Sciezka;
        bool Pasuje;
    } Przypadki[] = {
        {"*.doc", "a/b/raport.doc", true},
        {"*.doc", "a/b/raport.docx", false},
        {"RAPORT*", "a/raport 2.txt", true},
        {"r?port.txt", "raport.txt", true},
        {"r?port.txt", "rport.txt", false},
        {"źródło*", "x/ŹRÓDŁO.txt", true},
        {"a/*/raport.doc", "a/b/raport.doc", true},
        {"b", "b/raport.doc", false},
        {"*", "cokolwiek", true},
        {"*a*b*c", "xaxxbyyc", true},
    };
    for (const auto &P : Przypadki)
        EXPECT_EQ(TSzukanieKopii(QString::fromUtf8(P.Wzorzec)).Pasuje(P.Sciezka), P.Pasuje)
            << P.Wzorzec << " " << P.Sciezka;
}

} // namespace

namespace {

// A damaged central directory gives an error or fewer entries, never a read out of bounds:
// bytes of a real archive's directory changed one at a time.
TEST_F(SpisZipTest, UszkodzonyKatalogNiePrzekraczaGranic)
{
    const QString Zip = fFolder.filePath("a.zip");
    ASSERT_EQ(Uruchom(fDrzewo, "zip", {"-qry", "../a.zip", "."}), 0);
    QFile F(Zip);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Dobre = F.readAll();
    F.close();
    // The first central directory signature marks the start; the loop runs from there to the end
    // of the file, so the end record is damaged as well.
    const qsizetype Katalog = Dobre.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(Katalog, 0);
    const QString Zly = fFolder.filePath("zly.zip");
    for (qsizetype i = Katalog; i < Dobre.size(); ++i) {
        for (const char Wartosc : {'\x00', '\xff', '\x7f'}) {
            // Each round starts from the good bytes again, so exactly one position is altered at a
            // time.
            QByteArray B = Dobre;
            B[i] = Wartosc;
            QFile Z(Zly);
            ASSERT_TRUE(Z.open(QIODevice::WriteOnly | QIODevice::Truncate));
            Z.write(B);
            Z.close();
            TKopia K;
            K.Sciezka = Zly;
            TDrzewoKopii D;
            (void)D.Wczytaj(K);
            // Error and success are both acceptable, so the result of Wczytaj is dropped. The real
            // tree has seven paths under its root; a count above 64 would mean entries made up
            // from damaged numbers.
            EXPECT_LE(D.Liczba(), 64u);
        }
    }
}

} // namespace
