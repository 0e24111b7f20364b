/*
 * Builds source trees and ZIP archives in a temporary folder, restores them through TPrzywracanie
 * and compares what lands on disk with what went in. The full round trips make the backup with the
 * program's own tasks, find it with TKopieZadania::Lista and pass that TKopia on in TOpcje. The
 * narrower tests write an archive with libzip and describe it with a hand-made TKopia, so that
 * hostile names, damage and conflicts can be set exactly. Trees are compared by content with diff
 * and by metadata with lstat. Several tests also look for leftover ".przywracany" files, which
 * must be gone after success, failure and interruption alike.
 */
#include "tasks/restore/Przywracanie.h"
#include "platform/LicznikPostepu.h"
#include "tasks/ZadaniaFolderow.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/Kody.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/restore/KopieZadania.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One stamp for the backups made here, so expected names can be written out in full: in a file
// name its colons become hyphens, "2016-03-04 22-00-00".
const QString STEMPEL = QStringLiteral("2016-03-04 22:00:00");

// The parent folders are made first, so callers can name a deep path straight away. A failed
// ASSERT here leaves only this helper; the calling test marks the failure but runs on.
void Zapisz(const QString &Sciezka, const QByteArray &Dane)
{
    QDir().mkpath(QFileInfo(Sciezka).path());
    QFile F(Sciezka);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << qPrintable(Sciezka);
    F.write(Dane);
}

// A file that cannot be opened gives "<brak>", which keeps a missing file apart from an empty one;
// the conflict table relies on this to state that no side copy was made.
QByteArray Czytaj(const QString &Sciezka)
{
    QFile F(Sciezka);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<brak>");
}

// Sets access and modification time alike. Call it after the last write to the file, since writing
// moves the modification time again. A link would get the time itself, not its target.
void UstawCzas(const QString &Sciezka, std::int64_t Sekundy, long Ns)
{
    const timespec T[2] = {{Sekundy, Ns}, {Sekundy, Ns}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Sciezka).constData(), T, AT_SYMLINK_NOFOLLOW), 0);
}

// Standard error is merged into the returned text, so a failing check can print everything the
// program said. A crash is reported as -1 through Kod; pass no Kod where the effect is checked in
// another way.
QString Uruchom(const QString &Program, const QStringList &Argumenty, int *Kod = nullptr)
{
    QProcess P;
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(Program, Argumenty);
    P.waitForFinished(120000);
    if (Kod)
        *Kod = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    return QString::fromUtf8(P.readAll());
}

// The tree of special cases beside the benchmark corpus.
void DrzewoSzczegolne(const QString &Z)
{
    // Folders with nothing in them have to be recorded by the backup in their own right, as no
    // file path below would bring them back.
    QDir().mkpath(Z + "/pusty");
    QDir().mkpath(Z + "/głęboki/pusty/też");
    Zapisz(Z + "/Zażółć gęślą jaźń.txt", "polskie litery\n");
    Zapisz(Z + "/ünï cödé/ñ 名前.txt", "inne litery\n");
    Zapisz(Z + "/tylko_odczyt.txt", "nie zmieniać\n");
    // The mode is set after the content is written, because the file then has no write permission
    // left, even for its owner.
    QFile::setPermissions(Z + "/tylko_odczyt.txt",
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Zapisz(Z + "/skrypt.sh", "#!/bin/sh\necho ok\n");
    ::chmod(QFile::encodeName(Z + "/skrypt.sh").constData(), 0755);
    Zapisz(Z + "/stary.txt", "z 1985 roku\n");
    // A time long past but after 1980, where the DOS dates of ZIP begin.
    UstawCzas(Z + "/stary.txt", 482000000, 0);
    Zapisz(Z + "/ułamek.txt", "ułamek sekundy\n");
    // An odd second plus 0.75 s: DOS time counts in steps of two seconds, so only a finer time
    // record can bring this value back.
    UstawCzas(Z + "/ułamek.txt", 1700000001, 750000000);
    Zapisz(Z + "/pusty_plik", QByteArray());
    // Both targets are relative, one to an existing neighbour and one to nothing, so a restore
    // that resolves or follows links shows up as a difference.
    ASSERT_EQ(::symlink("Zażółć gęślą jaźń.txt", QFile::encodeName(Z + "/link").constData()), 0);
    ASSERT_EQ(::symlink("../nigdzie/indziej", QFile::encodeName(Z + "/głęboki/zerwany").constData()), 0);
}

// What is compared about one path besides its content. The defaults matter too: a path missing
// from the copy is looked up as a default TStat.
struct TStat
{
    // 'd' folder, 'l' link, 'f' everything else; '?' stays only in a default value, so it never
    // equals the kind of a path that was really read.
    char Rodzaj = '?';
    qint64 Rozmiar = 0;
    unsigned Tryb = 0;
    std::int64_t CzasNs = 0;
    QByteArray Link;
};

// Describes everything below Korzen, keyed by the path after it. Korzen must come without a
// trailing slash, so that keys start with one and those of two trees agree.
QMap<QString, TStat> Stan(const QString &Korzen)
{
    QMap<QString, TStat> Wynik;
    // Hidden brings in dot files and System the broken links, which Qt otherwise leaves out. Links
    // to folders are not entered, as FollowSymlinks is not given.
    QDirIterator It(Korzen, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString S = It.next();
        struct stat St;
        // lstat describes the link itself; stat would fail on the broken one and report the
        // target's data for the other.
        if (::lstat(QFile::encodeName(S).constData(), &St) != 0)
            continue;
        TStat T;
        T.Rodzaj = S_ISDIR(St.st_mode) ? 'd' : S_ISLNK(St.st_mode) ? 'l' : 'f';
        // Only regular files have a size worth comparing: that of a folder depends on the file
        // system and its history.
        T.Rozmiar = S_ISREG(St.st_mode) ? St.st_size : 0;
        // The mask keeps the permissions with the setuid, setgid and sticky bits and drops the
        // kind, which Rodzaj holds. Links count as 0, as their mode says nothing on Linux.
        T.Tryb = S_ISLNK(St.st_mode) ? 0 : St.st_mode & 07777;
        // Seconds and nanoseconds in one number: 1700000001 s and 750000000 ns give
        // 1700000001750000000, well within 64 bits.
        T.CzasNs = std::int64_t(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
        if (S_ISLNK(St.st_mode)) {
            char Bufor[4096];
            // readlink does not end the text with a zero, so the returned length decides how much
            // of the buffer is the target.
            const ssize_t N = ::readlink(QFile::encodeName(S).constData(), Bufor, sizeof Bufor);
            T.Link = QByteArray(Bufor, N > 0 ? int(N) : 0);
        }
        Wynik.insert(S.mid(Korzen.size()), T);
    }
    return Wynik;
}

// Everything ZIP keeps: kind, size, mode, link target, and the time to within Dokladnosc
// (a link's own time only where the backup kept it).
void PorownajDrzewa(const QString &Zrodlo, const QString &Kopia, std::int64_t DokladnoscNs,
                    bool CzasLinkow = true)
{
    int Kod = -1;
    // diff compares the contents and reports paths present on one side only; without
    // --no-dereference it would follow the links and complain about the broken one.
    const QString Diff = Uruchom("diff", {"-r", "--no-dereference", Zrodlo, Kopia}, &Kod);
    EXPECT_EQ(Kod, 0) << qPrintable(Diff.left(2000));
    const QMap<QString, TStat> A = Stan(Zrodlo), B = Stan(Kopia);
    // QMap keeps its keys sorted, so the lists are equal exactly when both trees hold the same
    // paths. This also catches extra paths in the copy, which the loop over A never visits.
    EXPECT_EQ(A.keys(), B.keys());
    for (auto It = A.cbegin(); It != A.cend(); ++It) {
        const TStat &S = It.value();
        const TStat P = B.value(It.key());
        EXPECT_EQ(S.Rodzaj, P.Rodzaj) << qPrintable(It.key());
        EXPECT_EQ(S.Rozmiar, P.Rozmiar) << qPrintable(It.key());
        EXPECT_EQ(S.Tryb, P.Tryb) << qPrintable(It.key());
        EXPECT_EQ(S.Link, P.Link) << qPrintable(It.key());
        if (S.Rodzaj != 'l' || CzasLinkow) {
            // The difference counts in both directions. A tolerance of 0 asks for equal
            // nanoseconds; 999999999 accepts a time cut to its second.
            EXPECT_LE(std::llabs(S.CzasNs - P.CzasNs), DokladnoscNs) << qPrintable(It.key());
        }
    }
}

// The smallest record that TKopieZadania::Lista and the copy task are given here. The archive test
// hands the same name to the compressor, so keep the two in step.
TRekordZadania Zadanie(int Typ, const QString &Zrodlo, const QString &Cel)
{
    TRekordZadania R;
    R.id = 1;
    R.nazwa = QStringLiteral("Kopia testowa");
    R.typ = Typ;
    R.zrodlo = Zrodlo;
    R.cel = Cel;
    return R;
}

// An archive made by libzip as another program would write it, entry by entry as given.
struct TWpisTestowy
{
    // Stored as given, which is how "../x" and absolute paths get into an archive.
    QByteArray Nazwa;
    QByteArray Dane;
    // For a link, Dane holds its target, as ZIP keeps links on Unix.
    bool Link = false;
    bool Folder = false;
    // Switched off, the bytes of Dane lie in the archive unchanged, so a test can find and alter
    // them there.
    bool Skompresuj = true;
};

void Archiwum(const QString &Sciezka, const std::vector<TWpisTestowy> &Wpisy)
{
    int Kod = 0;
    // ZIP_TRUNCATE discards whatever an existing file at this path held.
    zip_t *Z = zip_open(QFile::encodeName(Sciezka).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Kod);
    ASSERT_NE(Z, nullptr);
    for (const TWpisTestowy &W : Wpisy) {
        zip_int64_t i;
        if (W.Folder) {
            i = zip_dir_add(Z, W.Nazwa.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the buffer with the caller. libzip reads it only in
            // zip_close, so Wpisy must stay alive and unchanged until then.
            zip_source_t *S = zip_source_buffer(Z, W.Dane.constData(), zip_uint64_t(W.Dane.size()), 0);
            i = zip_file_add(Z, W.Nazwa.constData(), S, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(i, 0) << W.Nazwa.constData() << ": " << zip_strerror(Z);
        // For entries marked as Unix the mode sits in the upper 16 bits of the external
        // attributes. The kind bits in it are all that tells a link from a plain file with the
        // same data.
        const zip_uint32_t Tryb = W.Link ? (S_IFLNK | 0777) : W.Folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
        zip_file_set_external_attributes(Z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, Tryb << 16);
        if (!W.Folder)
            zip_set_file_compression(Z, zip_uint64_t(i), W.Skompresuj ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The archive is written only here; up to this call the entries are just queued, so write
    // errors appear now.
    ASSERT_EQ(zip_close(Z), 0);
}

// Bypasses TKopieZadania::Lista: only the path and the stamp are set, and the other fields keep
// their defaults.
TKopia KopiaArchiwum(const QString &Sciezka)
{
    TKopia K;
    K.Sciezka = Sciezka;
    K.Stempel = STEMPEL;
    return K;
}

// Lists partly restored files by their ".przywracany" suffix, hidden ones and those in subfolders
// included. Tests expect an empty list whatever the outcome of the restore.
QStringList Tymczasowe(const QString &Korzen)
{
    QStringList Wynik;
    QDirIterator It(Korzen, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString S = It.next();
        if (S.endsWith(".przywracany"))
            Wynik << S;
    }
    return Wynik;
}

// Each test gets a fresh temporary folder, removed with the fixture, so the same names can be used
// in several tests without meeting.
class PrzywracanieTest : public ::testing::Test
{
protected:
    QTemporaryDir fFolder;
    QString Sciezka(const QString &Nazwa) const { return fFolder.filePath(Nazwa); }
};

TEST_F(PrzywracanieTest, ArchiwumZadaniaWracaTakieJakZrodlo)
{
    const QString Zrodlo = Sciezka("zrodlo");
    Uruchom("/work/shared/bench/make-corpus", {Zrodlo, "--size", "4M"});
    // The generator's result is judged by the folder it should have made. The substitute spreads
    // 200 files over d0 to d6 with sizes of i * 37 bytes, from an empty file up to 7363 bytes.
    if (!QFileInfo(Zrodlo + "/docs").isDir()) {
        // Without the benchmark's corpus generator, a smaller tree of our own.
        for (int i = 0; i < 200; ++i)
            Zapisz(Zrodlo + QString("/docs/d%1/plik%2.txt").arg(i % 7).arg(i),
                   QByteArray(i * 37, char('a' + i % 26)));
    }
    DrzewoSzczegolne(Zrodlo);
    // Past the file system clock's step after the last change, so that the files carry the
    // program's record with their nanosecond times.
    const std::int64_t Zmiana = QFileInfo(Zrodlo + "/ułamek.txt").metadataChangeTime().toMSecsSinceEpoch();
    // The wait goes by the change time, which the kernel sets; the modification time of this file
    // was put in the past and would end the loop at once.
    while (QDateTime::currentMSecsSinceEpoch() < Zmiana + 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const QString Cel = Sciezka("archiwa");
    QDir().mkpath(Cel);
    TKompresja::TDane D;
    D.Typ = 1;
    D.Zrodlo = Zrodlo + "/";
    D.Cel = Cel + "/";
    D.NazwaBezpieczna = TRekordZadania::NazwaBezpieczna("Kopia testowa");
    D.Stempel = STEMPEL;
    const TKompresja::TWynik W = TKompresja::Wykonaj(D);
    ASSERT_TRUE(W.Ok()) << qPrintable(W.Blad);

    const std::vector<TKopia> Kopie = TKopieZadania::Lista(Zadanie(int(TTypZadania::Kompresuj), Zrodlo, Cel));
    // Must be an ASSERT: the lines below index Kopie[0].
    ASSERT_EQ(Kopie.size(), 1u);
    EXPECT_EQ(Kopie[0].Stempel, STEMPEL);
    EXPECT_EQ(Kopie[0].Rodzaj, TKopia::TRodzaj::Archiwum);
    EXPECT_TRUE(Kopie[0].Blad.isEmpty()) << qPrintable(Kopie[0].Blad);

    TPrzywracanie::TOpcje O;
    O.Kopia = Kopie[0];
    O.Cel = Sciezka("przywrocone");
    TLicznikPostepu Postep;
    O.Postep = &Postep;
    const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
    EXPECT_TRUE(P.Ok()) << qPrintable(P.Bledy.join("\n"));
    EXPECT_EQ(P.Pliki, Kopie[0].Pliki + 2); // the two links
    // A time is exact where the archive recorded the file's state, else to the second.
    PorownajDrzewa(Zrodlo, O.Cel, 999999999LL);
    // The comparison above would let a time cut to whole seconds pass, as 750000000 ns is within
    // its tolerance. This line demands the fraction.
    EXPECT_EQ(Stan(O.Cel).value("/ułamek.txt").CzasNs, 1700000001750000000LL);
    EXPECT_TRUE(Tymczasowe(O.Cel).isEmpty());
}

TEST_F(PrzywracanieTest, FolderDatowanyWracaTakiJakZrodlo)
{
    const QString Zrodlo = Sciezka("Dane");
    DrzewoSzczegolne(Zrodlo);
    const QString Cel = Sciezka("kopie");
    QDir().mkpath(Cel);
    TRekordZadania R = Zadanie(int(TTypZadania::Kopiuj), Zrodlo, Cel);
    // The last argument is asked whether to stop; it answers no throughout.
    const TWynikZadania W = TZadaniaFolderow::Wykonaj(R, STEMPEL, R.NazwaBezpieczna(), [] { return false; });
    ASSERT_TRUE(W.Ok()) << qPrintable(W.Blad);
    const std::vector<TKopia> Kopie = TKopieZadania::Lista(R);
    ASSERT_EQ(Kopie.size(), 1u);
    EXPECT_EQ(Kopie[0].Rodzaj, TKopia::TRodzaj::Folder);
    TPrzywracanie::TOpcje O;
    O.Kopia = Kopie[0];
    O.Cel = Sciezka("przywrocone");
    const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
    EXPECT_TRUE(P.Ok()) << qPrintable(P.Bledy.join("\n"));
    // The copy task itself does not keep a link's own time.
    PorownajDrzewa(Zrodlo, O.Cel, 0, false);
}

// Of the nine entries, five would leave the target or pass through a link and must each give one
// error. The other four are restored: the two links, the folder and ok.txt.
TEST_F(PrzywracanieTest, NazwyWychodzacePozaFolderSaOdrzucane)
{
    const QString Poza = Sciezka("poza");
    QDir().mkpath(Poza);
    const QString Zip = Sciezka("wrogie.zip");
    // Order matters: each link stands before the entry that goes through it, so the link may
    // already be on disk when that entry's turn comes.
    Archiwum(Zip, {{"../x", "w górę"},
                   {QFile::encodeName(Poza + "/bezwzgledny"), "bezwzględna"},
                   {"a/../../y", "przez a"},
                   {"link", QFile::encodeName(Poza), true},
                   {"link/plik", "przez link"},
                   {"wewn/", "", false, true},
                   {"dobry_link", "wewn", true},
                   {"dobry_link/plik", "przez link, który sam tu powstał"},
                   {"ok.txt", "dobry"}});
    TPrzywracanie::TOpcje O;
    O.Kopia = KopiaArchiwum(Zip);
    // The target lies three levels deep, so a climbing name would still land inside the test's
    // folder: "../x" at cel/w/x and "a/../../y" at cel/w/y, where the checks look.
    O.Cel = Sciezka("cel/w/glebi");
    const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
    EXPECT_FALSE(P.Ok());
    EXPECT_EQ(P.Bledy.size(), 5) << qPrintable(P.Bledy.join("\n"));
    EXPECT_EQ(QDir(Poza).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(Sciezka("cel/w/x")));
    EXPECT_FALSE(QFileInfo::exists(Sciezka("cel/w/y")));
    // Passing through a link is refused even when it points to a folder inside the target.
    EXPECT_FALSE(QFileInfo::exists(Sciezka("cel/w/glebi/wewn/plik")));
    EXPECT_EQ(Czytaj(O.Cel + "/ok.txt"), "dobry");
    // The link pointing outside does come back, as links are data of the backup; only writing
    // through it is refused.
    EXPECT_EQ(QFileInfo(O.Cel + "/link").symLinkTarget(), Poza);
}

TEST_F(PrzywracanieTest, WyboryKonfliktu)
{
    const QString Zip = Sciezka("kopia.zip");
    Archiwum(Zip, {{"raport.txt", "z kopii"}, {"b/inny.dat", "z kopii b"}});
    struct TPrzypadek
    {
        TPrzywracanie::TDecyzja Decyzja;
        // The expected content of raport.txt itself and of the copy saved beside it; "<brak>"
        // means that there must be no such copy.
        QByteArray Raport, Obok;
        qint64 Pliki, Pominiete;
        QString Dopisek; // what the summary adds after the target folder
    };
    const TPrzypadek Przypadki[] = {
        {TPrzywracanie::TDecyzja::ZachowajOba, "stary", "z kopii", 2, 0, "; zapisane obok istniejących: 2"},
        {TPrzywracanie::TDecyzja::Zastap, "z kopii", "<brak>", 2, 0, ""},
        {TPrzywracanie::TDecyzja::Pomin, "stary", "<brak>", 0, 2, "; pominięte istniejące: 2"},
    };
    int n = 0;
    for (const TPrzypadek &C : Przypadki) {
        // Every decision gets its own target, so files left by one case cannot cause conflicts in
        // the next.
        const QString Cel = Sciezka(QString("cel%1").arg(n++));
        Zapisz(Cel + "/raport.txt", "stary");
        Zapisz(Cel + "/b/inny.dat", "stary b");
        TPrzywracanie::TOpcje O;
        O.Kopia = KopiaArchiwum(Zip);
        O.Cel = Cel;
        // Asked once; the answer holds for the rest.
        int Pytania = 0;
        O.Zapytaj = [&](const QString &) {
            ++Pytania;
            // The true makes the answer hold for later conflicts. Both files conflict, so without
            // it Pytania would reach 2.
            return TPrzywracanie::TOdpowiedz{C.Decyzja, true};
        };
        const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
        EXPECT_TRUE(P.Ok()) << qPrintable(P.Bledy.join("\n"));
        EXPECT_EQ(Pytania, 1);
        EXPECT_EQ(P.Pliki, C.Pliki);
        EXPECT_EQ(P.Pominiete, C.Pominiete);
        const QString Opis = TPrzywracanie::Opis(P, O.Kopia, Cel);
        // Only the end of the summary is checked here; its beginning, with counts and sizes, has a
        // test of its own.
        EXPECT_TRUE(Opis.endsWith(" do " + Cel + C.Dopisek)) << qPrintable(Opis);
        EXPECT_EQ(Czytaj(Cel + "/raport.txt"), C.Raport);
        EXPECT_EQ(Czytaj(Cel + "/raport (przywrócone 2016-03-04 22-00-00).txt"), C.Obok);
        EXPECT_TRUE(Tymczasowe(Cel).isEmpty());
    }
}

// The history keeps Polish texts: the count of files in its grammatical form, the size as
// the program shows sizes elsewhere.
TEST(PrzywracanieOpis, LiczbaPlikowIRozmiar)
{
    TKopia K;
    K.Stempel = QStringLiteral("2027-01-04 08:01:42");
    // Numbers ending in 2 to 4 take "pliki" except 12 to 14, hence both 12 and 22. Sizes go by
    // 1024 with a decimal comma: 204800 / 1024 gives "200,00 KB".
    const struct
    {
        qint64 Pliki, Bajty;
        const char *Poczatek;
    } Przypadki[] = {
        {1, 19, "Przywrócono 1 plik (19 B)"},
        {2, 2048, "Przywrócono 2 pliki (2,00 KB)"},
        {5, 204800, "Przywrócono 5 plików (200,00 KB)"},
        {12, 0, "Przywrócono 12 plików (0 B)"},
        {22, 3 << 20, "Przywrócono 22 pliki (3,00 MB)"},
        {0, 0, "Przywrócono 0 plików (0 B)"},
    };
    for (const auto &C : Przypadki) {
        TPrzywracanie::TWynik W;
        W.Pliki = C.Pliki;
        W.Bajty = C.Bajty;
        EXPECT_EQ(TPrzywracanie::Opis(W, K, "/cel"),
                  QString::fromUtf8(C.Poczatek) + QStringLiteral(" z kopii 2027-01-04 08:01:42 do /cel"));
    }
}

TEST_F(PrzywracanieTest, PrzerwanieNieZostawiaUcietegoPliku)
{
    QByteArray Duzy(8 << 20, Qt::Uninitialized);
    // The product wraps as unsigned arithmetic, giving varied bytes that are the same on every
    // run.
    for (int i = 0; i < Duzy.size(); ++i)
        Duzy[i] = char((i * 2654435761u) >> 13);
    const QString Zip = Sciezka("duzy.zip");
    Archiwum(Zip, {{"maly.txt", "mały"}, {"duzy.bin", Duzy}, {"po.txt", "po"}});
    TPrzywracanie::TOpcje O;
    O.Kopia = KopiaArchiwum(Zip);
    O.Cel = Sciezka("cel");
    TLicznikPostepu Postep;
    O.Postep = &Postep;
    // The stop depends on the restore's own progress and not on time, so it hits the same place
    // each run: maly.txt has 5 bytes, so passing 3 MiB falls inside the 8 MiB duzy.bin.
    O.Przerwij = [&Postep] { return Postep.Stan().BajtyZrobione > (3 << 20); };
    const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
    EXPECT_TRUE(P.Przerwano);
    // Files finished before the stop stay; the one being written and those after it must not
    // appear.
    EXPECT_EQ(Czytaj(O.Cel + "/maly.txt"), "mały");
    EXPECT_FALSE(QFileInfo::exists(O.Cel + "/duzy.bin"));
    EXPECT_FALSE(QFileInfo::exists(O.Cel + "/po.txt"));
    EXPECT_TRUE(Tymczasowe(O.Cel).isEmpty());
}

TEST_F(PrzywracanieTest, UszkodzonyWpisNieNaruszaOryginalu)
{
    const QByteArray Tresc = "ZNACZNIK-" + QByteArray(5000, 'q') + "-KONIEC";
    const QString Zip = Sciezka("uszkodzone.zip");
    // The last false stores plik.bin uncompressed; otherwise the marker could not be found in the
    // archive's bytes.
    Archiwum(Zip, {{"dobry.txt", "cały"}, {"plik.bin", Tresc, false, false, false}});
    QByteArray Bajty = Czytaj(Zip);
    const qsizetype Gdzie = Bajty.indexOf("ZNACZNIK-");
    ASSERT_GT(Gdzie, 0);
    // The marker takes 9 bytes and 5000 times 'q' follow, so offset 100 changes content only. The
    // length and the headers still agree, and the checksum alone can tell.
    Bajty[Gdzie + 100] = 'X';
    Zapisz(Zip, Bajty);
    const QString Cel = Sciezka("cel");
    Zapisz(Cel + "/plik.bin", "oryginał");
    TPrzywracanie::TOpcje O;
    O.Kopia = KopiaArchiwum(Zip);
    O.Cel = Cel;
    // Sets the decision beforehand, with no question asked. Even with replacing allowed, the
    // original has to survive, so the new data must be verified before it takes the original's
    // place.
    O.Konflikt = TPrzywracanie::TDecyzja::Zastap;
    const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
    ASSERT_EQ(P.Bledy.size(), 1);
    EXPECT_TRUE(P.Bledy[0].contains("plik.bin")) << qPrintable(P.Bledy[0]);
    EXPECT_TRUE(P.Bledy[0].contains("CRC")) << qPrintable(P.Bledy[0]);
    EXPECT_EQ(Czytaj(Cel + "/plik.bin"), "oryginał");
    EXPECT_EQ(Czytaj(Cel + "/dobry.txt"), "cały");
    EXPECT_TRUE(Tymczasowe(Cel).isEmpty());
}

TEST_F(PrzywracanieTest, WybraneSciezkiIPodfoldery)
{
    const QString Zip = Sciezka("kopia.zip");
    Archiwum(Zip, {{"a/1.txt", "1"}, {"a/b/2.txt", "2"}, {"ab/3.txt", "3"}, {"c.txt", "c"}});
    TPrzywracanie::TOpcje O;
    O.Kopia = KopiaArchiwum(Zip);
    O.Cel = Sciezka("cel");
    // A chosen path covers itself and what lies below it, cut at a slash: "a" takes a/1.txt and
    // a/b/2.txt but not ab/3.txt. With c.txt that makes 3 files.
    O.Sciezki = {"a", "c.txt"};
    const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
    EXPECT_TRUE(P.Ok()) << qPrintable(P.Bledy.join("\n"));
    EXPECT_EQ(P.Pliki, 3);
    EXPECT_EQ(Czytaj(O.Cel + "/a/b/2.txt"), "2");
    EXPECT_FALSE(QFileInfo::exists(O.Cel + "/ab"));
}

TEST(NazwaObok, RozszerzenieZostajeNaKoncu)
{
    // The note goes before the last dot, so only ".gz" counts as the extension of a.tar.gz. A
    // leading dot starts no extension, and a name without one gets the note at its end.
    const struct
    {
        const char *Nazwa, *Wynik;
    } Przypadki[] = {
        {"raport.docx", "raport (przywrócone 2016-03-04 22-00-00).docx"},
        {"a.tar.gz", "a.tar (przywrócone 2016-03-04 22-00-00).gz"},
        {".bashrc", ".bashrc (przywrócone 2016-03-04 22-00-00)"},
        {"README", "README (przywrócone 2016-03-04 22-00-00)"},
    };
    for (const auto &P : Przypadki)
        EXPECT_EQ(TPrzywracanie::NazwaObok(QString::fromUtf8(P.Nazwa), STEMPEL), QString::fromUtf8(P.Wynik));
}

} // namespace

namespace {

// A restore as root gives the stored owner back; as another user the owner is left alone.
TEST_F(PrzywracanieTest, WlascicielWracaGdyPrzywracaRoot)
{
    const QString Zip = Sciezka("wlasciciel.zip");
    Archiwum(Zip, {{"plik.txt", "czyj?"}});
    int Kod = 0;
    zip_t *Z = zip_open(QFile::encodeName(Zip).constData(), 0, &Kod);
    ASSERT_NE(Z, nullptr);
    const unsigned char Pole[] = {1, 4, 0xE1, 0x10, 0, 0, 4, 0xE2, 0x10, 0, 0}; // 4321, 4322
    // The field is put in the central directory alone, so the owner can only be learned from
    // there.
    ASSERT_EQ(zip_file_extra_field_set(Z, 0, 0x7875, ZIP_EXTRA_FIELD_NEW, Pole, sizeof Pole, ZIP_FL_CENTRAL),
              0);
    ASSERT_EQ(zip_close(Z), 0);
    TPrzywracanie::TOpcje O;
    O.Kopia = KopiaArchiwum(Zip);
    O.Cel = Sciezka("cel");
    ASSERT_TRUE(TPrzywracanie::Wykonaj(O).Ok());
    struct stat St;
    ASSERT_EQ(::stat(QFile::encodeName(O.Cel + "/plik.txt").constData(), &St), 0);
    if (::geteuid() == 0) {
        EXPECT_EQ(St.st_uid, 4321u);
        EXPECT_EQ(St.st_gid, 4322u);
    } else {
        EXPECT_EQ(St.st_uid, ::geteuid());
    }
}

} // namespace

// Encrypted backups come back with their password, ours and 7-Zip's (AES-256, stored and
// deflated); a wrong or missing password restores nothing and says so; a flipped byte fails
// the entry's authentication code and leaves no file.
TEST_F(PrzywracanieTest, ZaszyfrowaneArchiwumZHaslem)
{
    int Kod = -1;
    Uruchom("7zz", {"i"}, &Kod);
    if (Kod != 0)
        GTEST_SKIP() << "7zz (Debian package 7zip) is not installed";
    const QString Zrodlo = Sciezka("zrodlo");
    QByteArray Duzy;
    // Over 3 MiB of repetitive text that deflate shrinks well; losowe.bin below is the less
    // regular counterpart.
    for (int i = 0; Duzy.size() < (3 << 20); ++i)
        Duzy += "wiersz " + QByteArray::number(i) + " kopia\n";
    Zapisz(Zrodlo + "/duzy.txt", Duzy);
    Zapisz(Zrodlo + "/folder/mały.txt", "mały plik\n");
    Zapisz(Zrodlo + "/pusty.txt", QByteArray());
    QByteArray Losowe(70000, Qt::Uninitialized);
    for (qsizetype i = 0; i < Losowe.size(); ++i)
        Losowe[i] = char((i * 7919 + i / 13 * 31) & 0xFF);
    Zapisz(Zrodlo + "/losowe.bin", Losowe);
    const QString Haslo = "Tajne haslo 7";

    const QString Nasze = Sciezka("nasze");
    QDir().mkpath(Nasze);
    TKompresja::TDane D;
    D.Typ = 1;
    D.Zrodlo = Zrodlo + "/";
    D.Cel = Nasze + "/";
    D.NazwaBezpieczna = "Szyfr";
    D.Stempel = STEMPEL;
    D.Haslo = Haslo;
    const TKompresja::TWynik W = TKompresja::Wykonaj(D);
    ASSERT_TRUE(W.Ok()) << qPrintable(W.Blad);
    const QString Obce = Sciezka("7zz.zip");
    // A shell is needed for the cd, as Uruchom sets no working folder. The password contains
    // spaces, hence the quotes around the whole -p argument.
    Uruchom("sh",
            {"-c", "cd '" + Zrodlo + "' && 7zz a -tzip -mem=AES256 -mx=5 '-p" + Haslo + "' '" + Obce + "' ."},
            &Kod);
    ASSERT_EQ(Kod, 0);

    for (const QString &Archiwum : {W.Archiwum, Obce}) {
        SCOPED_TRACE(qPrintable(Archiwum));
        const TKopia K = KopiaArchiwum(Archiwum);
        EXPECT_TRUE(TPrzywracanie::Zaszyfrowana(K));
        EXPECT_TRUE(TPrzywracanie::HasloPasuje(K, Haslo));
        EXPECT_FALSE(TPrzywracanie::HasloPasuje(K, "Tajne haslo 8"));
        TPrzywracanie::TOpcje O;
        O.Kopia = K;
        // An empty password stands for none given. Both cases must end the same way.
        for (const QString &Zle : {QString(), QString("Tajne haslo 8")}) {
            O.Cel = Sciezka("zle");
            O.Haslo = Zle;
            const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
            // Exactly one error for the whole archive, not one per entry. The target folder must
            // not exist either, so the password has to be checked before anything is created.
            EXPECT_EQ(P.Bledy, QStringList{TPrzywracanie::NieprawidloweHaslo});
            EXPECT_EQ(P.Pliki, 0);
            EXPECT_FALSE(QFileInfo::exists(O.Cel));
        }
        O.Cel = Sciezka("przywrocone");
        O.Haslo = Haslo;
        const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
        EXPECT_TRUE(P.Ok()) << qPrintable(P.Bledy.join("\n"));
        for (const char *N : {"duzy.txt", "folder/mały.txt", "pusty.txt", "losowe.bin"})
            EXPECT_EQ(Czytaj(O.Cel + "/" + N), Czytaj(Zrodlo + "/" + N)) << N;
        // Clears the target, so that the second archive meets no conflicts and cannot pass on
        // files left by the first.
        QDir(O.Cel).removeRecursively();
    }

    // A flipped byte in the middle of our big entry: its code fails, nothing of it is left.
    QByteArray Z = Czytaj(W.Archiwum);
    // The first occurrence of the name is in the entry's local header, which its data follows; the
    // central directory repeats the name only later.
    const qsizetype Gdzie = Z.indexOf("duzy.txt");
    ASSERT_GT(Gdzie, 0);
    // XOR flips a single bit, so the byte differs whatever it was; writing a fixed value might
    // change nothing.
    Z[Gdzie + 200000] = char(Z[Gdzie + 200000] ^ 0x10);
    const QString Uszkodzone = Sciezka("uszkodzone.zip");
    Zapisz(Uszkodzone, Z);
    TPrzywracanie::TOpcje O;
    O.Kopia = KopiaArchiwum(Uszkodzone);
    O.Cel = Sciezka("po_uszkodzeniu");
    O.Haslo = Haslo;
    const TPrzywracanie::TWynik P = TPrzywracanie::Wykonaj(O);
    // One error in all: the damage is confined to its entry, and the others raise none.
    ASSERT_EQ(P.Bledy.size(), 1);
    EXPECT_TRUE(P.Bledy.front().contains("duzy.txt")) << qPrintable(P.Bledy.front());
    EXPECT_FALSE(QFileInfo::exists(O.Cel + "/duzy.txt"));
    EXPECT_TRUE(Tymczasowe(O.Cel).isEmpty());
}
