/*
 * Exercises the platform layer against real files, processes, locks and a local HTTP server. Most
 * operations under test return a message, with an empty string for success, so the tests compare
 * both that text and what is left on disk. The copy and move tests share helpers that build a tree
 * and check its copy, and pass in a callback that the operation asks while it works; the tests use
 * it to cancel the operation or to disturb the files half-way. Several tests change state of the
 * whole process, such as environment variables or the file size limit. Tests that need a mount or
 * a second file system skip themselves where there is none.
 */
#include "platform/Foldery.h"
#include "platform/HttpGet.h"
#include "platform/JednaInstancja.h"
#include "platform/NazwySystemu.h"
#include "platform/OperacjePlikowe.h"
#include "platform/Powloka.h"
#include "platform/Wersja.h"

#include "BezPrawaOdczytu.h"
#include "SerwerHttp.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the missing parent folders first, so a test can name a file several levels deep in one
// call. An existing file is truncated.
void Zapisz(const QString &sciezka, const QByteArray &tresc)
{
    QDir().mkpath(QFileInfo(sciezka).absolutePath());
    QFile f(sciezka);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

// Returns the marker "<brak>" for a file that cannot be opened, so that a missing file never
// compares equal to an empty one.
QByteArray Czytaj(const QString &sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// A small tree: files in two levels, an executable, an empty file, an old time and a symbolic link.
void ZbudujDrzewo(const QString &korzen)
{
    Zapisz(korzen + "/a.txt", "alfa");
    Zapisz(korzen + "/pod/pusty", QByteArray());
    Zapisz(korzen + "/pod/b.bin", QByteArray(100000, 'b'));
    Zapisz(korzen + "/pod/glebiej/c.sh", "#!/bin/sh\n");
    // Owner rights only, with the execute bit: SprawdzKopie expects exactly this set, so rights
    // widened or lost by the copy show up.
    QFile::setPermissions(korzen + "/pod/glebiej/c.sh",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile f(korzen + "/a.txt");
    // ReadWrite, because WriteOnly would truncate the content written above. The time is set last,
    // as a later write would replace it.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime(QDate(2016, 3, 1), QTime(22, 0)), QFileDevice::FileModificationTime));
    f.close();
    // The target is relative, so a link copied as a link points at the copy's own a.txt and not
    // back into the source.
    QVERIFY(QFile::link("a.txt", korzen + "/link"));
}

// Expects the tree of ZbudujDrzewo under the given folder, including rights, the old time and the
// link.
void SprawdzKopie(const QString &kopia)
{
    QCOMPARE(Czytaj(kopia + "/a.txt"), QByteArray("alfa"));
    QCOMPARE(Czytaj(kopia + "/pod/b.bin").size(), 100000);
    QCOMPARE(Czytaj(kopia + "/pod/pusty"), QByteArray());
    // The mask keeps the owner, user, group and other digits. Qt reports the rights of a file
    // owned by the current user under both Owner and User, so both are listed, and any group or
    // other bit fails the comparison.
    QCOMPARE(QFileInfo(kopia + "/pod/glebiej/c.sh").permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                 | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(QFileInfo(kopia + "/a.txt").lastModified(), QDateTime(QDate(2016, 3, 1), QTime(22, 0)));
    QVERIFY(QFileInfo(kopia + "/link").isSymLink());
    // Qt returns the link's target as an absolute path, resolved from the folder the link is in,
    // hence the path inside the copy.
    QCOMPARE(QFileInfo(kopia + "/link").symLinkTarget(), kopia + "/a.txt");
}

// A tree whose deepest file fits its own path limit but not below a longer target path.
QString ZbudujGlebokie(const QString &korzen)
{
    QString sciezka = korzen;
    const QString czlon = QString(200, QLatin1Char('d'));
    // Each round adds 201 characters, the slash included. With a 21-character root, 20 rounds give
    // 21 + 20 * 201 = 4041, and one more would pass 4070.
    while (sciezka.size() + czlon.size() + 1 <= 4070)
        sciezka += "/" + czlon;
    // Fills up to exactly 4070 characters: from 4041 it adds a slash and 28 letters. A length of
    // 4069 is left alone, as only a slash with no name would fit. With "/gleboki.txt" the file's
    // path has 4082 characters, just under the Linux limit of 4096.
    if (sciezka.size() < 4069)
        sciezka += "/" + QString(4070 - sciezka.size() - 1, QLatin1Char('e'));
    QDir().mkpath(sciezka);
    Zapisz(korzen + "/plytki.txt", "1");
    Zapisz(sciezka + "/gleboki.txt", "2");
    return sciezka + "/gleboki.txt";
}

// True when both folders exist and lie on different file systems.
bool InnySystemPlikow(const QTemporaryDir &t, const QTemporaryDir &inny)
{
    // Device numbers tell file systems apart. A failed stat gives false, so the calling test skips
    // instead of running on one file system.
    struct stat a, b;
    return inny.isValid() && ::stat(QFile::encodeName(t.path()), &a) == 0
           && ::stat(QFile::encodeName(inny.path()), &b) == 0 && a.st_dev != b.st_dev;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The slots share one process, so an environment variable set in one is
// still set in those that run later.
class TPlatformaTest : public QObject
{
    Q_OBJECT
private slots:
    void kopiaZachowujeTresciCzasyIPrawa()
    {
        QTemporaryDir t;
        ZbudujDrzewo(t.path() + "/Dane");
        QDir().mkpath(t.path() + "/cel");
        // Both paths end in a slash: the copy must still take the name Dane from the source and
        // land in cel/Dane.
        QCOMPARE(TOperacjePlikowe::KopiujFolder(t.path() + "/Dane/", t.path() + "/cel/"), QString());
        SprawdzKopie(t.path() + "/cel/Dane");
        QVERIFY(QFileInfo::exists(t.path() + "/Dane/a.txt"));
    }

    // More files than the copy keeps queued for its second thread: every one arrives whole,
    // with its time, and the folders keep their times although files land in them late.
    void kopiaWieluPlikow()
    {
        QTemporaryDir t;
        const QDateTime dawno(QDate(2015, 6, 1), QTime(8, 0));
        QStringList pliki;
        // 5 folders of 60 files make 300 files.
        for (int f = 0; f < 5; ++f)
            for (int i = 0; i < 60; ++i) {
                const QString nazwa = QStringLiteral("/Dane/f%1/p%2.bin").arg(f).arg(i);
                // Sizes run from 0 for p0 to 59 * 977 = 57643 bytes for p59. The letter also
                // depends on the folder, so non-empty files of the same number, which have equal
                // sizes, still differ in content if the copy mixes them up.
                Zapisz(t.path() + nazwa, QByteArray((i * 977) % 70000, char('a' + (i + f) % 26)));
                QFile plik(t.path() + nazwa);
                QVERIFY(plik.open(QIODevice::ReadWrite));
                // Each file in a folder gets its own second, so a time given to the wrong file is
                // noticed.
                QVERIFY(plik.setFileTime(dawno.addSecs(i), QFileDevice::FileModificationTime));
                pliki << nazwa;
            }
        // The folder times are set only after all files exist, because creating a file in a folder
        // updates that folder's time. utimensat takes a path, which suits folders, while
        // setFileTime needs an open file.
        for (int f = 0; f < 5; ++f) {
            const struct timespec czas[2] = {{dawno.toSecsSinceEpoch(), 0}, {dawno.toSecsSinceEpoch(), 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(t.path() + QStringLiteral("/Dane/f%1").arg(f)),
                                 czas, 0),
                     0);
        }
        QDir().mkpath(t.path() + "/cel");
        QCOMPARE(TOperacjePlikowe::KopiujFolder(t.path() + "/Dane", t.path() + "/cel"), QString());
        for (const QString &nazwa : pliki) {
            QCOMPARE(Czytaj(t.path() + "/cel" + nazwa), Czytaj(t.path() + nazwa));
            QCOMPARE(QFileInfo(t.path() + "/cel" + nazwa).lastModified(),
                     QFileInfo(t.path() + nazwa).lastModified());
        }
        QCOMPARE(QFileInfo(t.path() + "/cel/Dane/f3").lastModified(), dawno);
    }

    // The target lies inside the source, so a walk that entered it would copy its own output over
    // and over. The target folder must be left out and the rest of the tree copied in full.
    void kopiaDoWlasnegoPodfolderuPomijaCel()
    {
        QTemporaryDir t;
        ZbudujDrzewo(t.path() + "/Dane");
        QVERIFY(QDir().mkpath(t.path() + "/Dane/kopie/zadanie"));
        QCOMPARE(TOperacjePlikowe::KopiujFolder(t.path() + "/Dane", t.path() + "/Dane/kopie/zadanie"),
                 QString());
        const QString kopia = t.path() + "/Dane/kopie/zadanie/Dane";
        SprawdzKopie(kopia);
        QVERIFY(!QFileInfo::exists(kopia + "/kopie/zadanie"));
    }

    void czesciowaPorazkaKopiiNazywaSciezke()
    {
        QTemporaryDir t;
        const QString gleboki = ZbudujGlebokie(t.path() + "/Dane");
        QVERIFY(QFileInfo::exists(gleboki));
        // The longer target adds 151 characters to each path, the slash included: the deep file
        // would need 4082 + 151 = 4233, over the limit of 4096, while plytki.txt still fits.
        const QString cel = t.path() + "/" + QString(150, QLatin1Char('c'));
        QVERIFY(QDir().mkpath(cel));
        const QString blad = TOperacjePlikowe::KopiujFolder(t.path() + "/Dane", cel);
        QVERIFY2(!blad.isEmpty(), "a copy that lost a file must not report success");
        // The message has to lead to the lost entry; the start of its long path is enough.
        QVERIFY2(blad.contains("/Dane/ddd"), qPrintable(blad));
        QCOMPARE(Czytaj(cel + "/Dane/plytki.txt"), QByteArray("1"));
    }

    // A copy cut short by a full target (here the file size limit, which binds root too)
    // reports the file and leaves no truncated file under its name; smaller files are copied.
    void kopiaPrzerwanaBrakiemMiejsca()
    {
        QTemporaryDir t;
        Zapisz(t.path() + "/Dane/duzy.bin", QByteArray(256 * 1024, 'd'));
        Zapisz(t.path() + "/Dane/maly.txt", "m");
        QVERIFY(QDir().mkpath(t.path() + "/cel"));
        struct rlimit stary
        {
        };
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &stary), 0);
        struct rlimit maly = stary;
        // Only the soft limit is lowered, so the process may raise it again without special
        // rights. 64 KiB stops duzy.bin (256 KiB) part-way and lets maly.txt through.
        maly.rlim_cur = 64 * 1024;
        // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error
        // that the copy can report.
        auto poprzedni = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &maly), 0);
        const QString blad = TOperacjePlikowe::KopiujFolder(t.path() + "/Dane", t.path() + "/cel");
        ::setrlimit(RLIMIT_FSIZE, &stary);
        // The limit and the handler are restored before the first check, because a failing check
        // returns from the test at once and would leave them in force for the following tests.
        std::signal(SIGXFSZ, poprzedni);
        QVERIFY2(blad.startsWith("Nie skopiowano " + t.path() + "/Dane/duzy.bin: "), qPrintable(blad));
        QVERIFY(!QFileInfo::exists(t.path() + "/cel/Dane/duzy.bin"));
        QCOMPARE(Czytaj(t.path() + "/cel/Dane/maly.txt"), QByteArray("m"));
        QCOMPARE(QFileInfo(t.path() + "/Dane/duzy.bin").size(), 256 * 1024);
    }

    // A folder that cannot be opened (even by root: another process's map_files, mounted
    // over a source folder) is named, and the folders after it in the walk are still copied.
    void nieczytelnyFolderNieKonczyKopii()
    {
        QTemporaryDir t;
        const QString zrodlo = t.path() + "/Dane";
        // Each file holds the name of its own folder, so a file copied to the wrong place is
        // noticed.
        for (const char *f : {"a", "b", "c", "d", "e"})
            Zapisz(zrodlo + "/" + f + "/plik.txt", f);
        const QString zamkniety = zrodlo + "/c";
        // Mounting needs special rights, so the test skips itself where the call is refused.
        if (::mount("/proc/1/map_files", QFile::encodeName(zamkniety).constData(), nullptr, MS_BIND, nullptr)
            != 0)
            QSKIP("cannot mount over a folder here");
        // Unmounts on every way out of the test, a skip or a failed check included. It is declared
        // after the temporary folder and so destroyed before it, which means the folder is cleaned
        // up without the mount. MNT_DETACH works even while the mount is in use.
        struct TOdmontuj
        {
            QByteArray f;
            ~TOdmontuj() { ::umount2(f.constData(), MNT_DETACH); }
        } odmontuj{QFile::encodeName(zamkniety)};
        {
            // Checks that the mounted folder really cannot be listed. If it can, the copy has
            // nothing to stumble over and the test would prove nothing.
            DIR *d = ::opendir(QFile::encodeName(zamkniety).constData());
            const bool czytelny =
                d && QDir(zamkniety).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() > 0;
            if (d)
                ::closedir(d);
            if (czytelny)
                QSKIP("the mounted folder can be read here");
        }
        QVERIFY(QDir().mkpath(t.path() + "/cel"));
        const QString blad = TOperacjePlikowe::KopiujFolder(zrodlo, t.path() + "/cel");
        QVERIFY2(blad.startsWith("Nie można odczytać folderu " + zamkniety + ": "), qPrintable(blad));
        // Folder c is left out of the list; the four others must be complete whatever order the
        // walk took them in.
        for (const char *f : {"a", "b", "d", "e"})
            QCOMPARE(Czytaj(t.path() + "/cel/Dane/" + f + "/plik.txt"), QByteArray(f));
    }

    // A missing source gives the same message for a copy and a move. UtworzFolder makes a single
    // level: it refuses a folder that already exists and one whose parent is missing.
    void brakujaceZrodloIZajetyCel()
    {
        QTemporaryDir t;
        QVERIFY(TOperacjePlikowe::KopiujFolder(t.path() + "/nie_ma", t.path())
                    .startsWith("Nie odnaleziono folderu źródłowego: "));
        QVERIFY(TOperacjePlikowe::PrzeniesFolder(t.path() + "/nie_ma", t.path())
                    .startsWith("Nie odnaleziono folderu źródłowego: "));
        QCOMPARE(TOperacjePlikowe::UtworzFolder(t.path() + "/x"), QString());
        QVERIFY(TOperacjePlikowe::UtworzFolder(t.path() + "/x").contains(t.path() + "/x"));
        QVERIFY(!TOperacjePlikowe::UtworzFolder(t.path() + "/brak/x").isEmpty());
    }

    void przeniesienieNaTymSamymSystemiePlikow()
    {
        QTemporaryDir t;
        ZbudujDrzewo(t.path() + "/Dane");
        QDir().mkpath(t.path() + "/cel");
        QCOMPARE(TOperacjePlikowe::PrzeniesFolder(t.path() + "/Dane/", t.path() + "/cel/"), QString());
        SprawdzKopie(t.path() + "/cel/Dane");
        QVERIFY(!QFileInfo::exists(t.path() + "/Dane"));
        // A folder cannot be moved into its own subfolder. The move must fail and leave everything
        // where it was.
        QVERIFY(!TOperacjePlikowe::PrzeniesFolder(t.path() + "/cel", t.path() + "/cel/Dane").isEmpty());
        QVERIFY(QFileInfo::exists(t.path() + "/cel/Dane/a.txt"));
    }

    void przeniesieniePomiedzySystemamiPlikow()
    {
        QTemporaryDir t;
        // /dev/shm is usually a file system in memory, apart from the one with the temporary
        // folder. InnySystemPlikow confirms this before the test relies on it.
        QTemporaryDir inny(QStringLiteral("/dev/shm/tormelin-XXXXXX"));
        if (!InnySystemPlikow(t, inny))
            QSKIP("no second file system for the test");
        ZbudujDrzewo(t.path() + "/Dane");
        QCOMPARE(TOperacjePlikowe::PrzeniesFolder(t.path() + "/Dane", inny.path()), QString());
        SprawdzKopie(inny.path() + "/Dane");
        QVERIFY(!QFileInfo::exists(t.path() + "/Dane"));

        // A copy that fails part-way keeps the whole source.
        const QString gleboki = ZbudujGlebokie(t.path() + "/Gleboki");
        // Same path length trick as in czesciowaPorazkaKopiiNazywaSciezke: the deep file does not
        // fit below the longer target, so the copying half of the move fails.
        const QString cel = inny.path() + "/" + QString(150, QLatin1Char('c'));
        QVERIFY(QDir().mkpath(cel));
        QVERIFY(!TOperacjePlikowe::PrzeniesFolder(t.path() + "/Gleboki", cel).isEmpty());
        // Both files are checked, plytki.txt too, although it could be copied: nothing may be
        // deleted from the source unless the whole copy succeeded.
        QCOMPARE(Czytaj(gleboki), QByteArray("2"));
        QCOMPARE(Czytaj(t.path() + "/Gleboki/plytki.txt"), QByteArray("1"));
    }

    // A file written to while its folder is moved to another file system is never lost: the
    // newest content is in the copy or still in the source, and one left behind is named.
    void przeniesieniePlikuZmienianegoWTrakcie()
    {
        QTemporaryDir t;
        QTemporaryDir inny(QStringLiteral("/dev/shm/tormelin-XXXXXX"));
        if (!InnySystemPlikow(t, inny))
            QSKIP("no second file system for the test");
        const QString pozny = t.path() + "/Dane/pozny.txt";
        Zapisz(pozny, "0");
        // A hundred more files give the move plenty to do besides the file that keeps changing.
        for (int i = 0; i < 100; ++i)
            Zapisz(t.path() + QStringLiteral("/Dane/pod/p%1.txt").arg(i), "x");
        int zapis = 0;
        // Each time the move asks, the file is rewritten with the next number. The counter grows
        // only when the file could be opened, so once its folder is gone it stays at the last
        // number really written.
        const QString blad = TOperacjePlikowe::PrzeniesFolder(t.path() + "/Dane", inny.path(), [&] {
            QFile f(pozny);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(QByteArray::number(++zapis));
                // The time is pushed ahead by a different number of seconds for each write, so
                // that two writes in quick succession get different times and not the same clock
                // tick.
                f.setFileTime(QDateTime::currentDateTime().addSecs(zapis), QFileDevice::FileModificationTime);
            }
            return false;
        });
        const QByteArray najnowsza = QByteArray::number(zapis);
        // Which branch runs depends on when the last write fell. If the file is still in the
        // source, it must hold the newest number and be named in the message, while the rest of
        // the source is gone; otherwise the copy must hold that number and the move reports
        // success.
        if (QFileInfo::exists(pozny)) {
            QCOMPARE(Czytaj(pozny), najnowsza);
            QVERIFY2(blad.contains(pozny), qPrintable(blad));
            QVERIFY(!QFileInfo::exists(t.path() + "/Dane/pod"));
        } else {
            QCOMPARE(Czytaj(inny.path() + "/Dane/pozny.txt"), najnowsza);
            QCOMPARE(blad, QString());
        }
        QCOMPARE(Czytaj(inny.path() + "/Dane/pod/p99.txt"), QByteArray("x"));
    }

    // Across file systems a move given a list leaves out what it cannot read (a file, a folder,
    // an empty folder), names it and leaves it in the source; only what was copied whole goes.
    void przeniesienieZostawiaNieczytelne()
    {
        QTemporaryDir t;
        QTemporaryDir inny(QStringLiteral("/dev/shm/tormelin-XXXXXX"));
        if (!InnySystemPlikow(t, inny))
            QSKIP("no second file system for the test");
        const QString z = t.path() + "/Dane";
        ZbudujDrzewo(z);
        QVERIFY(QDir().mkpath(z + "/zamkniety"));
        const QStringList nieczytelne{z + "/pod/b.bin", z + "/pod/glebiej", z + "/zamkniety"};
        // Rights are cleared on a file, a folder with content and an empty folder, one for each
        // kind of entry that has to stay behind.
        for (const QString &n : nieczytelne)
            QVERIFY(QFile::setPermissions(n, {}));
        QStringList pominiete;
        QString blad;
        {
            // Held for the move only; the checks below have to read the same files again.
            TBezPrawaOdczytu bezPrawa;
            // The last argument collects the entries left out. With it, unreadable entries go into
            // the list and the returned message stays empty.
            blad = TOperacjePlikowe::PrzeniesFolder(z, inny.path(), {}, nullptr, {}, {}, {}, &pominiete);
        }
        for (const QString &n : nieczytelne)
            QFile::setPermissions(n,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(blad, QString());
        QCOMPARE(pominiete.size(), nieczytelne.size());
        for (const QString &n : nieczytelne) {
            QVERIFY2(std::any_of(pominiete.begin(), pominiete.end(),
                                 [&](const QString &p) { return p.startsWith("Pominięto " + n + ": "); }),
                     qPrintable(n + "\n" + pominiete.join('\n')));
            QVERIFY(QFileInfo::exists(n));
            // mid cuts the source root off the path: z + "/pod/b.bin" becomes "/pod/b.bin", which
            // is then looked up under the target.
            QVERIFY(!QFileInfo::exists(inny.path() + "/Dane" + n.mid(z.size())));
        }
        QCOMPARE(Czytaj(z + "/pod/b.bin").size(), 100000);
        QCOMPARE(Czytaj(z + "/pod/glebiej/c.sh"), QByteArray("#!/bin/sh\n"));
        for (const char *przeniesiony : {"/a.txt", "/link", "/pod/pusty"}) {
            // exists() follows links. With a.txt moved away, a link left behind would dangle and
            // look absent, so isSymLink is asked as well.
            QVERIFY(!QFileInfo::exists(z + przeniesiony) && !QFileInfo(z + przeniesiony).isSymLink());
            QVERIFY(QFileInfo::exists(inny.path() + "/Dane" + przeniesiony));
        }
        QCOMPARE(Czytaj(inny.path() + "/Dane/a.txt"), QByteArray("alfa"));
    }

    // What the source loses during the copy (a file deleted after the listing, a file or a
    // folder that cannot be read) is left out and named; what the copy cannot write still
    // fails it.
    void zrodloTraciWpisy_data()
    {
        // The first column picks the disturbance. The second is the path, below the temporary
        // folder, that must be named as left out; when empty, the copy as a whole has to fail.
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QString>("pominiety");
        QTest::newRow("plik usunięty w trakcie") << "usuniety"
                                                 << "/Dane/a.txt";
        QTest::newRow("plik nieczytelny") << "nieczytelny"
                                          << "/Dane/pod/b.bin";
        QTest::newRow("folder nieczytelny") << "folder"
                                            << "/Dane/pod/glebiej";
        QTest::newRow("cel usunięty w trakcie") << "cel"
                                                << "";
    }

    void zrodloTraciWpisy()
    {
        QFETCH(QString, rodzaj);
        QFETCH(QString, pominiety);
        QTemporaryDir t;
        ZbudujDrzewo(t.path() + "/Dane");
        QDir().mkpath(t.path() + "/cel");
        // These two rows are prepared before the copy starts. The other two change the disk from
        // the callback, when the copy is already running.
        if (rodzaj == "nieczytelny" || rodzaj == "folder")
            QVERIFY(QFile::setPermissions(t.path() + pominiety, {}));
        TBezPrawaOdczytu bezPrawa;
        bool pierwsze = true;
        // Asked first once the top folder has been listed.
        const auto zmiana = [&] {
            // exchange returns the old value and stores false, so the change is made on the first
            // question only.
            if (std::exchange(pierwsze, false)) {
                if (rodzaj == "usuniety")
                    QFile::remove(t.path() + pominiety);
                else if (rodzaj == "cel")
                    QDir(t.path() + "/cel/Dane").removeRecursively();
            }
            // False lets the copy go on; przerwanieKopii shows the effect of true.
            return false;
        };
        QStringList pominiete;
        const QString blad = TOperacjePlikowe::KopiujFolder(t.path() + "/Dane", t.path() + "/cel", zmiana,
                                                            nullptr, &pominiete);
        // Rights are given back before the checks, which may return early, so the temporary folder
        // can be cleaned up in each case.
        QFile::setPermissions(t.path() + pominiety,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The row that deletes the target ends here: losing the target is an error, and no source
        // entry may be listed as left out because of it.
        if (pominiety.isEmpty()) {
            QVERIFY(!blad.isEmpty());
            QCOMPARE(pominiete, QStringList());
            return;
        }
        QCOMPARE(blad, QString());
        QCOMPARE(pominiete.size(), 1);
        QVERIFY2(pominiete[0].startsWith("Pominięto " + t.path() + pominiety + ": "),
                 qPrintable(pominiete[0]));
        // A folder may already have been created in the copy by the time its content proves
        // unreadable, so that row accepts it either way. A file left out must not exist in the
        // copy.
        QVERIFY(!QFileInfo::exists(t.path() + "/cel" + pominiety) || rodzaj == "folder");
        QCOMPARE(Czytaj(t.path() + "/cel/Dane/pod/pusty"), QByteArray());
        // In the deletion row a.txt is the missing entry itself, so its content cannot be
        // expected.
        if (rodzaj != "usuniety")
            QCOMPARE(Czytaj(t.path() + "/cel/Dane/a.txt"), QByteArray("alfa"));
    }

    // A folder that vanishes or cannot be read any more once the copy is inside it: each of its
    // entries is in the copy or named, and the rest of the tree is still copied.
    void folderZnikaWTrakcieKopii_data()
    {
        QTest::addColumn<bool>("usun");
        QTest::newRow("usunięty") << true;
        QTest::newRow("nieczytelny") << false;
    }

    void folderZnikaWTrakcieKopii()
    {
        QFETCH(bool, usun);
        QTemporaryDir t;
        ZbudujDrzewo(t.path() + "/Dane");
        const QString pod = t.path() + "/Dane/pod";
        const QString kopiaPod = t.path() + "/cel/Dane/pod";
        QDir().mkpath(t.path() + "/cel");
        TBezPrawaOdczytu bezPrawa;
        // The walk asks on this thread before each entry; the second question after it made the
        // folder's copy comes after the folder's first entry.
        const QThread *watek = QThread::currentThread();
        int wewnatrz = 0;
        const auto zmiana = [&] {
            // The order of the conditions matters: the counter moves only for questions on this
            // thread and only once the folder's copy exists. It is compared with exactly 2, so the
            // folder is disturbed once.
            if (QThread::currentThread() == watek && QFileInfo::exists(kopiaPod) && ++wewnatrz == 2) {
                if (usun)
                    QDir(pod).removeRecursively();
                else
                    QFile::setPermissions(pod, {});
            }
            return false;
        };
        QStringList pominiete;
        const QString blad = TOperacjePlikowe::KopiujFolder(t.path() + "/Dane", t.path() + "/cel", zmiana,
                                                            nullptr, &pominiete);
        // Has no effect when the folder was deleted; otherwise it makes the folder readable again
        // for the clean-up.
        QFile::setPermissions(pod, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(blad, QString());
        // Proves that the folder was disturbed at all, since otherwise the copy would simply have
        // succeeded.
        QVERIFY(wewnatrz >= 2);
        QVERIFY(!pominiete.isEmpty());
        for (const QString &wpis : QStringList{"pusty", "b.bin", "glebiej"}) {
            const bool nazwany = std::any_of(pominiete.begin(), pominiete.end(), [&](const QString &p) {
                return p.startsWith("Pominięto " + pod + "/" + wpis + ": ");
            });
            // The inequality of two bools demands exactly one of them: an entry is either named or
            // present in the copy. Both at once would be a false report, neither a silent loss.
            QVERIFY2(nazwany != QFileInfo::exists(kopiaPod + "/" + wpis), qPrintable(wpis));
        }
        // Nothing outside the disturbed folder may be listed as left out.
        for (const QString &p : pominiete)
            QVERIFY2(p.startsWith("Pominięto " + pod + "/"), qPrintable(p));
        QCOMPARE(Czytaj(t.path() + "/cel/Dane/a.txt"), QByteArray("alfa"));
        QVERIFY(QFileInfo(t.path() + "/cel/Dane/link").isSymLink());
    }

    void przerwanieKopii()
    {
        QTemporaryDir t;
        ZbudujDrzewo(t.path() + "/Dane");
        QDir().mkpath(t.path() + "/cel");
        int pytania = 0;
        // Answers false to the first question and true from the second on, so the copy is stopped
        // after it has begun. A stop comes back as a message like any other failure.
        const QString blad = TOperacjePlikowe::KopiujFolder(t.path() + "/Dane", t.path() + "/cel",
                                                            [&] { return ++pytania > 1; });
        QCOMPARE(blad, QStringLiteral("Przerwano kopiowanie"));
    }

    void jednaInstancja()
    {
        QTemporaryDir t;
        // Keeps the lock files in the test's own folder, away from a running program of the same
        // name.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(t.path()));
        // The name comes from the file name alone: neither the folder nor the .exe ending changes
        // it.
        QCOMPARE(TJednaInstancja::NazwaMuteksu("/usr/bin/RurozedeDudevo"),
                 QStringLiteral("Rurozededudevo:wolmarek:"));
        QCOMPARE(TJednaInstancja::NazwaMuteksu("/x/RurozedeDudevo.exe"),
                 QStringLiteral("Rurozededudevo:wolmarek:"));
        const QString nazwa = TJednaInstancja::NazwaMuteksu("/usr/bin/RurozedeDudevo");
        QVERIFY(!TJednaInstancja::ZajetaPrzezInny(nazwa));
        {
            TJednaInstancja pierwsza(nazwa);
            QVERIFY(pierwsza.Zajmij());
            QVERIFY(TJednaInstancja::ZajetaPrzezInny(nazwa));
            // Both objects live in one process, so the lock has to belong to the object and not to
            // the process for the second one to be refused.
            TJednaInstancja druga(nazwa);
            QVERIFY(!druga.Zajmij());
            // 0x0077 selects the group and other rights, and none may be set on the lock file.
            QCOMPARE(QFileInfo(TJednaInstancja::SciezkaBlokady(nazwa)).permissions() & 0x0077,
                     QFileDevice::Permissions());
        }
        // Destroying the holder frees the lock, although its file may remain.
        QVERIFY(!TJednaInstancja::ZajetaPrzezInny(nazwa));
    }

    // The lock folder is the user's own whatever the environment says: a runtime folder that
    // is a link, open to others or someone else's is passed over. Whatever holds a lock's
    // name in the own folder and cannot be opened does not block.
    void folderBlokadTylkoWlasny()
    {
        QTemporaryDir t;
        const QByteArray dom = qgetenv("HOME");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // HOME is redirected as well, because the folder used when XDG_RUNTIME_DIR is refused lies
        // below it.
        qputenv("HOME", QFile::encodeName(t.filePath("dom")));
        const QString wlasny = t.filePath("wlasny");
        QVERIFY(QDir().mkpath(wlasny));
        QVERIFY(QFile::setPermissions(wlasny, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner));
        const QString otwarty = t.filePath("otwarty");
        QVERIFY(QDir().mkpath(otwarty));
        QVERIFY(QFile::setPermissions(otwarty, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                   | QFileDevice::ExeOther));
        QVERIFY(QFile::link(wlasny, t.filePath("link")));
        // Four unsuitable values: a link to a folder that would itself be fine, a folder readable
        // by others, a missing one and a relative path.
        QStringList odrzucane{t.filePath("link"), otwarty, t.filePath("nie_ma"), QStringLiteral("wzgledny")};
        // Only root may give a folder to another user, so the case of someone else's folder is
        // added only then.
        if (::geteuid() == 0) {
            const QString obcy = t.filePath("obcy");
            QVERIFY(QDir().mkpath(obcy));
            QVERIFY(QFile::setPermissions(obcy, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ExeOwner));
            QCOMPARE(::chown(QFile::encodeName(obcy).constData(), 65534, 65534), 0);
            odrzucane << obcy;
        }
        // Where the session folder of this user exists, the exact choice is left open and only the
        // general rules are checked. Without it, the folder has to be the one below HOME.
        const bool sesja = QFileInfo(QStringLiteral("/run/user/%1").arg(::geteuid())).isDir();
        for (const QString &folder : odrzucane) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
            const QString wybrany = TJednaInstancja::FolderBlokad();
            QVERIFY2(!wybrany.isEmpty() && !wybrany.startsWith(folder), qPrintable(folder));
            if (!sesja)
                QCOMPARE(wybrany, t.filePath("dom") + "/.cache/RurozedeDudevo/");
            QCOMPARE(QFileInfo(wybrany).permissions() & 0x0077, QFileDevice::Permissions());
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(wlasny));
        QCOMPARE(TJednaInstancja::FolderBlokad(), wlasny + "/");

        QVERIFY(QDir().mkpath(t.filePath("prog")) && QDir().mkpath(t.filePath("inny")));
        const QString nazwa = TJednaInstancja::NazwaOkna(t.filePath("prog/RurozedeDudevo"));
        // Puts a folder where the lock file belongs. Zajmij must get past it and leave a regular
        // file in its place, as the check on isFile shows.
        QVERIFY(QDir().mkpath(TJednaInstancja::SciezkaBlokady(nazwa)));
        {
            TJednaInstancja okno(nazwa);
            QVERIFY2(okno.Zajmij(), qPrintable(okno.BladOtwarcia()));
            QVERIFY(QFileInfo(TJednaInstancja::SciezkaBlokady(nazwa)).isFile());
            QVERIFY(TJednaInstancja::ZajetaPrzezInny(nazwa));
        }
        // One lock per installation.
        QVERIFY(TJednaInstancja::NazwaOkna(t.filePath("inny/RurozedeDudevo")) != nazwa);
        // Two spellings of one path must give the same name, or a single installation could be
        // locked twice.
        QCOMPARE(TJednaInstancja::NazwaOkna(t.filePath("prog/../prog/RurozedeDudevo")), nazwa);
        // Puts back both variables, which would otherwise name folders that are deleted with the
        // temporary one.
        qputenv("HOME", dom);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }

    void skryptWsadowyDlaKazdegoZadania()
    {
        QTemporaryDir t;
        const QString znacznik = t.path() + "/znacznik";
        // The script copies itself and its mode while it runs: the file is gone afterwards.
        const QString kod = QStringLiteral("echo raz > '%1'\r\necho 'zażółć' >> '%1'\r\necho do_wyjscia\r\n"
                                           "cp \"$0\" '%2/kopia'\r\nstat -c %a \"$0\" > '%2/tryb'")
                                .arg(znacznik, t.path());
        QCOMPARE(TPowloka::UruchomKodWsadowy("7", kod), QString());
        const QString skrypt = TPowloka::SciezkaSkryptu("7");
        // The identifier of the task becomes part of the script's file name.
        QVERIFY(skrypt.endsWith("/asbac-7.sh"));
        QVERIFY(!QFileInfo::exists(skrypt));
        QVERIFY(Czytaj(t.path() + "/kopia").contains("echo do_wyjscia\n"));
        QVERIFY(!Czytaj(t.path() + "/kopia").contains('\r'));
        // Only the owner may read, write or run the script, and the check after it demands the
        // same privacy of its folder.
        QCOMPARE(Czytaj(t.path() + "/tryb").trimmed(), QByteArray("700"));
        QCOMPARE(QFileInfo(QFileInfo(skrypt).absolutePath()).permissions() & 0x0077,
                 QFileDevice::Permissions());
        // The accented word must arrive as UTF-8 bytes, because the comparison is made on raw
        // content.
        QTRY_COMPARE_WITH_TIMEOUT(Czytaj(znacznik), QByteArray("raz\nzażółć\n"), 10000);
        // An identifier with characters that do not belong in a file name must be refused before
        // anything is run.
        QVERIFY(!TPowloka::UruchomKodWsadowy("1; rm -rf /", "true").isEmpty());
    }

    void kodWsadowyCzekaNaWynik_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("blad");
        // Output on the error stream alone is no failure; the exit code decides.
        QTest::newRow("zero") << "echo do_wyjscia\necho do_bledow >&2"
                              << "";
        // The message quotes the last line that is not blank: the empty line after "brak dysku" is
        // passed over.
        QTest::newRow("kod i ostatnia linia") << "echo pierwsza >&2\necho 'brak dysku' >&2\necho >&2\nexit 3"
                                              << "Kod wsadowy zakończył się kodem 3: brak dysku";
        QTest::newRow("bez wyjścia błędów") << "exit 1"
                                            << "Kod wsadowy zakończył się kodem 1";
        // The shell's own message names the line, not the private file it read.
        QTest::newRow("nieznane polecenie") << "true\nnie_ma_takiego_polecenia_xyz"
                                            << "Kod wsadowy zakończył się kodem 127: wiersz 2: "
                                               "nie_ma_takiego_polecenia_xyz: not found";
        // The shell kills itself, so there is a signal to report and no exit code.
        QTest::newRow("sygnał") << "echo ginie >&2\nkill -KILL $$"
                                << "Kod wsadowy zakończony sygnałem 9 (SIGKILL): ginie";
        // Much more than is kept: the tail still holds the last line, and the script is not
        // held up by a full pipe.
        QTest::newRow("dużo wyjścia błędów")
            << "head -c 3000000 /dev/zero | tr '\\0' x >&2\necho >&2\necho koniec >&2\nexit 2"
            << "Kod wsadowy zakończył się kodem 2: koniec";
    }

    void kodWsadowyCzekaNaWynik()
    {
        QFETCH(QString, kod);
        QFETCH(QString, blad);
        // The third argument is the waiting time in milliseconds. One minute is far more than
        // these scripts need, so the result always comes from the script.
        QCOMPARE(TPowloka::UruchomKodWsadowy("8", kod, 60000), blad);
        QVERIFY(!QFileInfo::exists(TPowloka::SciezkaSkryptu("8")));
    }

    // Past its time the script is left running and reported; a stop ends its whole group.
    void kodWsadowyLimitCzasuIZatrzymanie()
    {
        QTemporaryDir t;
        const QString znacznik = t.path() + "/po_limicie";
        QElapsedTimer czas;
        czas.start();
        // The script needs 2 s and gets 300 ms, reported as 0.3 s. The call must return well
        // before the script ends, and the file touched after the sleep proves that the script was
        // not killed.
        QCOMPARE(TPowloka::UruchomKodWsadowy("9", QStringLiteral("sleep 2\ntouch '%1'").arg(znacznik), 300),
                 QStringLiteral("Kod wsadowy nie zakończył się w ciągu 0.3 s (BatchTimeout); działa dalej"));
        QVERIFY(czas.elapsed() < 1500);
        QVERIFY(!QFileInfo::exists(znacznik));
        // Deleted at once; the shell that still runs it reads on from its open file.
        QVERIFY(!QFileInfo::exists(TPowloka::SciezkaSkryptu("9")));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(znacznik), 10000);

        const QString grupa = t.path() + "/grupa";
        // The shell writes its process number to a temporary name and then renames it. The rename
        // is atomic, so the stop question, which looks for the final name, cannot see a file that
        // is still empty.
        const QString kod =
            QStringLiteral("sleep 60 &\necho $$ > '%1.tmp'\nmv '%1.tmp' '%1'\nsleep 60").arg(grupa);
        czas.restart();
        // With 0 as the time it is the stop question that ends the wait. The script would
        // otherwise run for a minute, so a return within 10 s shows that the stop worked.
        QCOMPARE(TPowloka::UruchomKodWsadowy("10", kod, 0, [&] { return QFileInfo::exists(grupa); }),
                 QStringLiteral("Kod wsadowy zatrzymano"));
        QVERIFY(czas.elapsed() < 10000);
        QVERIFY(!QFileInfo::exists(TPowloka::SciezkaSkryptu("10")));
        const pid_t pgid = Czytaj(grupa).trimmed().toInt();
        // Guards the kill below: a number that could not be parsed gives 0, which would mean this
        // test's own group, and 1 would address every process. Signal 0 sends nothing and only
        // asks whether the group exists; ESRCH means that no member is left.
        QVERIFY(pgid > 1);
        // Nothing of the group is left: the shell and the sleep it started in the background.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(-pgid, 0) != 0 && errno == ESRCH, 5000);
    }

    void otwieranie()
    {
        QTemporaryDir t;
        QVERIFY(TPowloka::Otworz(t.path() + "/nie_ma.odt").contains("nie_ma.odt"));
        // A blank path is an error too and must not be passed over silently.
        QVERIFY(!TPowloka::Otworz("  ").isEmpty());
        const QString program = t.path() + "/program.sh";
        Zapisz(program, QStringLiteral("#!/bin/sh\ntouch '%1/uruchomiono'\n").arg(t.path()).toUtf8());
        QFile::setPermissions(program,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // An executable file is run, not opened as a document. Success only says that it was
        // started, so the file it creates is waited for.
        QCOMPARE(TPowloka::Otworz(program), QString());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(t.path() + "/uruchomiono"), 10000);
    }

    void nazwyIWersja()
    {
        QVERIFY(!TNazwySystemu::NazwaUzytkownika().isEmpty());
        QVERIFY(!TNazwySystemu::NazwaKomputera().isEmpty());
        // The flag chooses between the two-part and the four-part form of the version.
        QCOMPARE(__Wersja(true), QStringLiteral("21.11"));
        QCOMPARE(__Wersja(false), QStringLiteral("21.11.10.0"));
        // The non-zero start values show that a file without version data sets all four numbers to
        // 0; as they are unsigned, the sum is 0 only then.
        std::uint16_t a = 9, b = 9, c = 9, d = 9;
        GetBuildInfo("/nie/ma/pliku", a, b, c, d);
        QCOMPARE(a + b + c + d, 0);
        // The test program carries the version data itself, so it serves as the file to read.
        GetBuildInfo(QCoreApplication::applicationFilePath(), a, b, c, d);
        QCOMPARE(a, 21);
        QCOMPARE(c, 10);
    }

    void folderTymczasowyJestPrywatny()
    {
        const QString f = TFoldery::FolderTymczasowy();
        QVERIFY(f.endsWith('/'));
        QCOMPARE(QFileInfo(f).permissions() & 0x0077, QFileDevice::Permissions());
        // A second call must return the same folder and not create another.
        QCOMPARE(TFoldery::FolderTymczasowy(), f);
    }

    void folderZapisuGdyProgramNiezapisywalny()
    {
        QTemporaryDir t;
        // Redirects the per-user store into the temporary folder, so the expected paths are known
        // and the user's own data stays out of the test.
        qputenv("XDG_DATA_HOME", QFile::encodeName(t.path() + "/dane"));
        QCOMPARE(TFoldery::FolderZapisu(t.path()), t.path() + "/");
        // /proc/1 stands for a program folder that even root cannot write into, which forces the
        // per-user store.
        QCOMPARE(TFoldery::FolderZapisu("/proc/1"), t.path() + "/dane/RurozedeDudevo/");
        // Installed into the system (writable when run as root): still the per-user store.
        QCOMPARE(TFoldery::FolderZapisu("/usr/bin"), t.path() + "/dane/RurozedeDudevo/");
        QCOMPARE(TFoldery::FolderZapisu("/usr/local/bin/"), t.path() + "/dane/RurozedeDudevo/");
    }

    void http()
    {
        TSerwerHttp serwer;
        QVERIFY(serwer.Uruchom());
        THttpGet::TWynik w = THttpGet::Pobierz(serwer.Adres("/ok"));
        QVERIFY2(w.Ok(), qPrintable(w.Blad));
        QCOMPARE(w.Status, 200L);
        w = THttpGet::Pobierz(serwer.Adres("/status/500"));
        QVERIFY(!w.Ok());
        // For a failed request the message is the server's status line, so the HTTP version in it
        // belongs to the test server.
        QCOMPARE(w.Blad, QStringLiteral("HTTP/1.0 500 Internal Server Error"));
        w = THttpGet::Pobierz(serwer.Adres("/status/404"));
        QVERIFY(w.Blad.contains("404"));

        THttpGet::TOpcje krotko;
        // A limit of 700 ms for the whole request. The check allows up to 5 s, so a slow machine
        // does not fail it while a request that never gives up does.
        krotko.CaloscMs = 700;
        QElapsedTimer czas;
        czas.start();
        w = THttpGet::Pobierz(serwer.Adres("/zawies"), krotko);
        QVERIFY(!w.Ok());
        QVERIFY(czas.elapsed() < 5000);

        THttpGet::TOpcje stop;
        // Asks to stop at the first question, so the request must end as a failure without waiting
        // for an answer.
        stop.Przerwij = [] { return true; };
        w = THttpGet::Pobierz(serwer.Adres("/zawies"), stop);
        QVERIFY(!w.Ok());
        // Only web addresses may be fetched; a file address must fail even though the file exists
        // and can be read.
        QVERIFY(!THttpGet::Pobierz("file:///etc/passwd").Ok());
    }
};

// The guiless main creates a QCoreApplication, which applicationFilePath in nazwyIWersja depends
// on, and needs no display. The moc file is included below because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TPlatformaTest)
#include "PlatformaTest.moc"
