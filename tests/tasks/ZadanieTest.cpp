/*
 * Runs the task runner on an application started in a temporary folder and compares what it leaves
 * behind: task rows, history, calls on its host and files on disk. init() gives each test its own
 * folder, application and recording host. Dodaj() inserts a task, Przebieg() runs one pass on the
 * runner's thread and waits for its end, and Pole() and Historia() read the outcome. Tests that
 * must act in the middle of a pass use the host's callbacks or create TZadanie themselves. Tests
 * about time set TZegar, and cleanup() clears it. Two static hooks let tests damage a copy or an
 * archive before it is checked; the tests that set them clear them again.
 */
#include "tasks/Zadanie.h"
#include "app/core/Aplikacja.h"
#include "db/BinDatabase.h"
#include "db/BinTable.h"
#include "platform/DostepPliku.h"
#include "storage/Sekrety.h"
#include "tasks/GospodarzZadania.h"
#include "tasks/KontrolaArchiwow.h"
#include "tasks/KontrolaPol.h"
#include "tasks/RaportStatusu.h"
#include "tasks/ZadaniaFolderow.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/OstatniWynik.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/SprawdzeniaArchiwow.h"
#include "tasks/record/Zegar.h"
#include "tasks/remote/CelZdalny.h"

#include "BezPrawaOdczytu.h"
#include "SerwerHttp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <time.h>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace {

// Schedules are checked in a zone with daylight saving, set before anything reads the zone.
const bool StrefaWarszawy = [] {
    qputenv("TZ", "Europe/Warsaw");
    // Makes the C library take over the new TZ value at once.
    tzset();
    return true;
}();

// The text must be a readable date, because the result is dereferenced without a check.
QDateTime Naiwny(const char *tekst)
{
    return *TDataTekst::Odczytaj(QString::fromLatin1(tekst));
}

// Records what the runner asked of its host; may be called from the runner thread.
class TGospodarzTestowy : public TGospodarzZadania
{
public:
    void OdswiezDrzewo() override { Dodaj(QStringLiteral("odswiez")); }
    void StartAnimacji() override { Dodaj(QStringLiteral("start")); }
    void StopAnimacji() override { Dodaj(QStringLiteral("stop")); }
    // The message is recorded before the callback runs, so it is in the list even if the callback
    // stops the pass. The task is still in progress at that moment, which lets a test change the
    // database or interrupt the runner between two known points.
    void PokazKomunikat(const QString &tekst) override
    {
        Dodaj(QStringLiteral("komunikat:") + tekst);
        if (PrzyKomunikacie)
            PrzyKomunikacie();
    }
    void WlaczTimer() override { Dodaj(QStringLiteral("timer")); }
    // Progress is wanted only while a test has set PrzyPostepie, so the other tests run without
    // reports.
    bool ChcePostepu() const override { return PrzyPostepie != nullptr; }
    void Postep(const TPostep &p) override
    {
        if (PrzyPostepie)
            PrzyPostepie(p);
    }
    // Called on the reporter's thread.
    std::function<void(const TPostep &)> PrzyPostepie;
    // Returns a copy made under the lock, since the runner thread may add to the list at the same
    // time.
    QStringList Wywolania() const
    {
        QMutexLocker l(&fMutex);
        return fWywolania;
    }
    std::function<void()> PrzyKomunikacie;

private:
    void Dodaj(const QString &s)
    {
        QMutexLocker l(&fMutex);
        fWywolania << s;
    }
    // Mutable so that the const Wywolania() can lock it.
    mutable QMutex fMutex;
    QStringList fWywolania;
};

// Counts from the real clock, even when TZegar is set. Tests that fix the clock and still use this
// start the task on demand, where the planned time does not decide whether it runs.
QString Czas(qint64 sekundyOdTeraz)
{
    return TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(sekundyOdTeraz));
}

struct TWiersz
{
    // Name and planned time are enough for the schedule tests: the defaults give a one-off task of
    // type 3 that has not run yet and belongs to this installation.
    TWiersz(QString n, QString d, int c = 0, int t = 3, QString z = {}, QString ce = {}, QString s = {},
            int st = 0, QString i = {}, QString k = {})
        : nazwa(n), dt(d), cykl(c), typ(t), zrodlo(z), cel(ce), statusurl(s), status(st), ids(i), kodbat(k)
    {
    }
    QString nazwa;
    QString dt;
    // As the tests below use it: 0 is a one-off task, 1 daily, -10 every five minutes and -13
    // hourly.
    int cykl;
    // As the tests below use it: 0 copies, 1 compresses a folder, 2 shows a message, 4 opens a
    // file, 5 shuts down, 10 moves a folder, 11 moves its contents, 12 runs batch code, 15 calls
    // an address and 16 compresses by file pattern.
    int typ;
    QString zrodlo;
    QString cel;
    QString statusurl;
    // 0 waits for its time, 1 is in progress and 2 is a finished one-off task, which a periodic
    // pass leaves alone.
    int status;
    QString ids; // empty: this installation
    QString kodbat;
};

} // namespace

class TZadanieTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> fFolder;
    // Holds the database that lies in fFolder, so cleanup() resets it before the folder is
    // removed.
    std::unique_ptr<TAplikacja> fApp;
    // Points into fHostWlasny, which owns the host. It goes to the runner and stays valid until
    // init() makes the next host.
    TGospodarzTestowy *fHost = nullptr;
    std::unique_ptr<TGospodarzTestowy> fHostWlasny;

    TBinDatabase *Baza() { return fApp->BinDB; }

    qint64 Dodaj(const TWiersz &w)
    {
        TBinDatabase *b = Baza();
        // Text fields pass through AddSlashes(), so a name such as O'Brien does not end the SQL
        // string. The arg() calls are chained and a later one also searches the text put in
        // earlier, so values must not contain a percent sign followed by a digit.
        b->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, zrodlo, cel, typ, status, "
                           "statusurl, kodbat, serror) VALUES ('%1', '%2', '%3', %4, '%5', '%6', %7, %8, "
                           "'%9', '%10', '')")
                .arg(b->AddSlashes(w.ids.isEmpty() ? fApp->IDSYSTEMU : w.ids), b->AddSlashes(w.nazwa), w.dt)
                .arg(w.cykl)
                .arg(b->AddSlashes(w.zrodlo), b->AddSlashes(w.cel))
                .arg(w.typ)
                .arg(w.status)
                .arg(b->AddSlashes(w.statusurl), b->AddSlashes(w.kodbat)));
        return b->GetLastInsertRowID();
    }

    // Writes a file, making its folders.
    static bool Plik(const QString &sciezka, const QByteArray &tresc)
    {
        QDir().mkpath(QFileInfo(sciezka).path());
        QFile plik(sciezka);
        // A short write counts as a failure too, so a test never goes on with a half-written
        // source file.
        return plik.open(QIODevice::WriteOnly) && plik.write(tresc) == tresc.size();
    }

    // Returns the column as text, which is why the tests compare numbers with strings such as "2".
    // A column that was not written yet reads as empty.
    QString Pole(qint64 id, const QString &pole)
    {
        return Baza()->GetValue(QStringLiteral("SELECT %1 FROM dkt_backups WHERE id=%2").arg(pole).arg(id));
    }

    // History rows of a task as "dt|status|serror", oldest first.
    QStringList Historia(qint64 id)
    {
        QStringList w;
        auto T = Baza()->GetTable(
            QStringLiteral("SELECT * FROM dkt_backups_history WHERE idb=%1 ORDER BY id").arg(id));
        // The status in the middle is that of one run: 0 for a good one, 1 for a failure or a
        // skipped time and 2 for a run with warnings. It is not the task's own status column.
        for (; !T->Eof(); T->Next())
            w << T->GetFieldByName("dt") + "|" + T->GetFieldByName("status") + "|"
                     + T->GetFieldByName("serror");
        return w;
    }

    // Runs one pass and returns the finished runner, so its counters and lists can be read with
    // its thread already ended. An empty id means a periodic pass, any other text a pass on demand
    // for that id. Parameters without an installation id get the application's, which is also what
    // Dodaj() writes by default.
    std::unique_ptr<TZadanie> Przebieg(const QString &id = QString(), TParametryZadania p = {})
    {
        if (p.IDSYSTEMU.isEmpty())
            p.IDSYSTEMU = fApp->IDSYSTEMU;
        auto z = std::make_unique<TZadanie>(Baza(), fHost, p);
        if (id.isEmpty())
            z->UruchomOkresowy();
        else
            z->UruchomNaZadanie(id);
        // QVERIFY returns without a value and cannot stand in a function that returns one. Ending
        // the whole program also avoids destroying a runner whose thread is still at work.
        if (!z->wait(60000))
            qFatal("runner pass did not end");
        return z;
    }

private slots:
    void initTestCase()
    {
        // Power tasks must never reach a real logind.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    }

    void init()
    {
        fFolder = std::make_unique<QTemporaryDir>();
        fApp = std::make_unique<TAplikacja>(fFolder->filePath("RurozedeDudevo"));
        // Start() returns an error text, so an empty string means success.
        QCOMPARE(fApp->Start(), QString());
        fHostWlasny = std::make_unique<TGospodarzTestowy>();
        fHost = fHostWlasny.get();
    }

    void cleanup()
    {
        // Clears a time set by the test, also when the test has failed half way; otherwise the
        // next test would run at that time.
        TZegar::UstawDlaTestow(QDateTime());
        fApp.reset();
        fFolder.reset();
    }

    void kolejnoscTolerancjaIWspolnyStempel()
    {
        const QDateTime dtDrugi = QDateTime::currentDateTime().addSecs(-3600);
        // "drugi" and "trzeci" share one planned time to the second, so only their ids can decide
        // the order between them. "pierwszy" is inserted later but planned earlier and must still
        // come first.
        const qint64 drugi = Dodaj({"drugi", TDataTekst::Tekst(dtDrugi), 1});
        const qint64 pierwszy = Dodaj({"pierwszy", Czas(-7200), 0});
        const qint64 rownyCzas = Dodaj({"trzeci", TDataTekst::Tekst(dtDrugi), -1});
        const QString staryDt = Czas(-4 * 3600);
        const qint64 stary = Dodaj({"stary", staryDt, 1});
        const qint64 przyszly = Dodaj({"przyszly", Czas(3600), 1});
        const qint64 obcy = Dodaj({"obcy", Czas(-60), 0, 3, {}, {}, {}, 0, "FFFF-FFFF"});
        const qint64 wykonany = Dodaj({"wykonany", Czas(-60), 0, 3, {}, {}, {}, 2});
        const qint64 pominiety = Dodaj({"pominiety", Czas(-60), 0, 3, {}, {}, {}, 4});

        TParametryZadania p;
        // The setting keeps the task that is four hours late exactly as it was. Under the others
        // it would be moved on or run, and the checks for an untouched row below would fail.
        p.OpcZalegle = TKody::ZALEGLE_NIE_ZMIENIAJ;
        auto z = Przebieg(QString(), p);
        QCOMPARE(z->BladPrzebiegu(), QString());
        // The four are pierwszy, drugi, trzeci and pominiety. The last one has status 4, which
        // does not keep a periodic pass from running it, unlike status 2.
        QCOMPARE(z->WykonaneZadania(), 4);

        // Order: planned time, then id; one run stamp shared by every task of the pass.
        auto T = Baza()->GetTable("SELECT idb, dt FROM dkt_backups_history ORDER BY id");
        QStringList kolejnosc;
        QSet<QString> stemple;
        for (; !T->Eof(); T->Next()) {
            kolejnosc << T->GetFields(0);
            stemple << T->GetFields(1);
        }
        QCOMPARE(kolejnosc, (QStringList{QString::number(pierwszy), QString::number(drugi),
                                         QString::number(rownyCzas), QString::number(pominiety)}));
        // The tasks ran one after another, yet all carry the same time: the pass takes its stamp
        // once. Later tests rely on this when they build file names from one task's dtk.
        QCOMPARE(stemple.size(), 1);
        const QString stempel = *stemple.begin();
        QCOMPARE(Pole(drugi, "dts"), stempel);
        QCOMPARE(Pole(drugi, "dtk"), stempel);

        QCOMPARE(Pole(pierwszy, "status"), QString("2"));
        QCOMPARE(Pole(drugi, "status"), QString("0"));
        // A daily task goes back to status 0 with the date moved by one day, while the one-off
        // task above ends with status 2 and keeps no further date.
        QCOMPARE(Pole(drugi, "dt"), TDataTekst::Tekst(dtDrugi.addDays(1)));
        QCOMPARE(Historia(pierwszy), QStringList{stempel + "|0|"});

        // Older than the tolerance, in the future, another installation, done: untouched.
        QCOMPARE(Pole(stary, "status"), QString("0"));
        QCOMPARE(Pole(stary, "dt"), staryDt);
        QVERIFY(Pole(stary, "dts").isEmpty());
        QVERIFY(Historia(stary).isEmpty());
        QVERIFY(Historia(przyszly).isEmpty());
        QVERIFY(Historia(obcy).isEmpty());
        QVERIFY(Historia(wykonany).isEmpty());

        // The host sees the animation start first; at the end the timer is switched on again
        // before the animation stops.
        const QStringList w = fHost->Wywolania();
        QCOMPARE(w.first(), QString("start"));
        QCOMPARE(w.mid(w.size() - 2), (QStringList{"timer", "stop"}));
        // Two refreshes for each of the four tasks that ran.
        QCOMPARE(w.count("odswiez"), 8);
    }

    void nastepnyTerminOdStaregoDt()
    {
        const QDateTime dt = QDateTime::currentDateTime().addSecs(-3600);
        const qint64 id = Dodaj({"dzienny", TDataTekst::Tekst(dt), 1});
        Przebieg();
        // The next time is counted from the planned one, not from the moment of the run. A task
        // run an hour late is therefore due again in 23 hours and keeps its hour of the day.
        QCOMPARE(Pole(id, "dt"), TDataTekst::Tekst(dt.addDays(1)));
        QCOMPARE(Pole(id, "status"), QString("0"));
    }

    void nadrabianieJednegoCykluNaPrzebieg()
    {
        // The task is 7190 s late and each run moves it by 300 s. After 23 runs it is still 290 s
        // late, after 24 it lies 10 s ahead, so the 25th pass finds nothing to do. Those 10 s are
        // also the margin in which the whole loop has to finish.
        const QDateTime dt = QDateTime::currentDateTime().addSecs(-2 * 3600 + 10);
        const qint64 id = Dodaj({"co5", TDataTekst::Tekst(dt), -10});
        int przebiegi = 0;
        // The bound of 40 ends the loop if the date should not move, and the count below then
        // shows it.
        while (przebiegi < 40 && Przebieg()->WykonaneZadania() == 1)
            ++przebiegi;
        QCOMPARE(przebiegi, 24);
        QCOMPARE(Historia(id).size(), 24);
        QCOMPARE(Pole(id, "dt"), TDataTekst::Tekst(dt.addSecs(24 * 300)));
    }

    void toleranceZero()
    {
        TParametryZadania p;
        p.OpcTolerancja = 0;
        p.OpcZalegle = TKody::ZALEGLE_PRZESUN;
        // Five seconds late is already outside a tolerance of zero. The task is a one-off with no
        // later time to move to, so the periodic pass leaves it, while the pass on demand does not
        // look at the date.
        const qint64 id = Dodaj({"zero", Czas(-5), 0});
        QCOMPARE(Przebieg(QString(), p)->WykonaneZadania(), 0);
        QCOMPARE(Przebieg(QString::number(id), p)->WykonaneZadania(), 1);
        QCOMPARE(Pole(id, "status"), QString("2"));
    }

    // A file that cannot be read is left out of a copy and of an archive with a warning naming
    // it: the dated folder and the archive are kept, and the run is done with warnings.
    void nieczytelnyPlikDajeOstrzezenie()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Zrodlo/a.txt", "a"));
        QVERIFY(Plik(f + "/Zrodlo/pod/tajny.txt", "t"));
        // An empty set of permissions takes the read right from everyone, the owner included.
        QVERIFY(QFile::setPermissions(f + "/Zrodlo/pod/tajny.txt", {}));
        QDir().mkpath(f + "/Kopie");
        QDir().mkpath(f + "/Arch");
        const qint64 kopia = Dodaj({"kopia", Czas(-60), 0, 0, f + "/Zrodlo", f + "/Kopie"});
        const qint64 arch = Dodaj({"arch", Czas(-50), 0, 1, f + "/Zrodlo", f + "/Arch"});
        TBezPrawaOdczytu bezPrawa;
        auto z = Przebieg();
        QCOMPARE(z->WykonaneZadania(), 2);
        // Each of the two tasks gives one warning entry, and neither appears among the failures or
        // task errors.
        QCOMPARE(z->Ostrzezenia().size(), 2);
        QVERIFY(z->Niepowodzenia().isEmpty());
        QVERIFY(z->BledyZadan().isEmpty());
        const QString pominiety = "Pominięto " + f + "/Zrodlo/pod/tajny.txt: ";
        for (const qint64 id : {kopia, arch}) {
            // The first line counts the warnings and the lines after it name the files. The
            // system's reason follows the path and may vary, so only the beginning is compared.
            QVERIFY2(Pole(id, "serror").startsWith("Wykonano z ostrzeżeniami (1):\n" + pominiety),
                     qPrintable(Pole(id, "serror")));
            QCOMPARE(Historia(id).size(), 1);
            QVERIFY2(Historia(id).first().contains("|2|Wykonano z ostrzeżeniami (1):\n" + pominiety),
                     qPrintable(Historia(id).first()));
        }
        QCOMPARE(z->Ostrzezenia().first().Uwagi.size(), 1);
        QVERIFY(z->Ostrzezenia().first().Uwagi.first().startsWith(pominiety));
        const QStringList kopie = QDir(f + "/Kopie").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(kopie.size(), 1);
        QVERIFY(QFileInfo::exists(f + "/Kopie/" + kopie.first() + "/Zrodlo/a.txt"));
        const QStringList zipy = QDir(f + "/Arch").entryList({"*.zip"}, QDir::Files);
        QCOMPARE(zipy.size(), 1);
        QProcess unzip;
        // -Z1 prints the bare names in the archive, one on each line.
        unzip.start("unzip", {"-Z1", f + "/Arch/" + zipy.first()});
        QVERIFY(unzip.waitForFinished(30000));
        const QString lista = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY2(lista.contains("a.txt") && !lista.contains("tajny"), qPrintable(lista));
    }

    // A move leaves a file it cannot read where it is and moves the rest. Across file systems
    // (a copy, then the removal of what was copied whole) that is a warning naming the file; on
    // one file system the rename takes the file along.
    void przeniesienieZNieczytelnymPlikiem_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<bool>("innySystem");
        QTest::newRow("przenieś, inny system plików") << 10 << true;
        QTest::newRow("przenieś zawartość, inny system plików") << 11 << true;
        QTest::newRow("przenieś, ten sam system plików") << 10 << false;
    }

    void przeniesienieZNieczytelnymPlikiem()
    {
        QFETCH(int, typ);
        QFETCH(bool, innySystem);
        const QString f = fFolder->path();
        // On many Linux systems /dev/shm is a file system of its own in memory, so it can serve as
        // the second one.
        QTemporaryDir shm(QStringLiteral("/dev/shm/tormelin-XXXXXX"));
        QString cel = f + "/Kopie";
        if (innySystem) {
            // Equal device numbers mean that both folders lie on one file system, where a rename
            // would do and the copying path would not be tested. In that case the row is skipped.
            struct stat a, b;
            if (!shm.isValid() || ::stat(QFile::encodeName(f), &a) != 0
                || ::stat(QFile::encodeName(shm.path()), &b) != 0 || a.st_dev == b.st_dev)
                QSKIP("no second file system for the test");
            cel = shm.path();
        }
        QVERIFY(QDir().mkpath(cel));
        QVERIFY(Plik(f + "/Zrodlo/a.txt", "a"));
        QVERIFY(Plik(f + "/Zrodlo/pod/b.txt", "b"));
        QVERIFY(Plik(f + "/Zrodlo/pod/tajny.txt", "t"));
        QVERIFY(QFile::setPermissions(f + "/Zrodlo/pod/tajny.txt", {}));
        const qint64 id = Dodaj({"ruch", Czas(-60), 0, typ, f + "/Zrodlo", cel});
        std::shared_ptr<TZadanie> z;
        {
            // The block ends bezPrawa before the folders are examined, while z must outlive the
            // block and is declared outside it.
            TBezPrawaOdczytu bezPrawa;
            z = Przebieg();
        }
        QCOMPARE(z->WykonaneZadania(), 1);
        QVERIFY2(z->Niepowodzenia().isEmpty(), qPrintable(Pole(id, "serror")));
        const QStringList datowane = QDir(cel).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(datowane.size(), 1);
        // The moved folder keeps its own name inside the dated folder, for type 11 as well, which
        // moves only the contents.
        const QString przeniesiony = cel + "/" + datowane.first() + "/Zrodlo";
        QCOMPARE(QFileInfo(przeniesiony + "/a.txt").size(), 1);
        QCOMPARE(QFileInfo(przeniesiony + "/pod/b.txt").size(), 1);
        QVERIFY(!QFileInfo::exists(f + "/Zrodlo/a.txt"));
        QVERIFY(!QFileInfo::exists(f + "/Zrodlo/pod/b.txt"));
        // A rename moves the directory entry and opens no file in it, so the unreadable file goes
        // along without a warning and nothing stays at the source.
        if (!innySystem) {
            QCOMPARE(Pole(id, "serror"), QString());
            QVERIFY(QFileInfo::exists(przeniesiony + "/pod/tajny.txt"));
            QVERIFY(!QFileInfo::exists(f + "/Zrodlo"));
            return;
        }
        const QString uwaga = "Wykonano z ostrzeżeniami (1):\nPominięto " + f + "/Zrodlo/pod/tajny.txt: ";
        QVERIFY2(Pole(id, "serror").startsWith(uwaga), qPrintable(Pole(id, "serror")));
        QCOMPARE(z->Ostrzezenia().size(), 1);
        QCOMPARE(Historia(id).size(), 1);
        QVERIFY2(Historia(id).first().contains("|2|" + uwaga), qPrintable(Historia(id).first()));
        // The file that could not be copied must still be at the source and must not appear at the
        // target, not even as an empty file.
        QVERIFY(QFileInfo::exists(f + "/Zrodlo/pod/tajny.txt"));
        QVERIFY(!QFileInfo::exists(przeniesiony + "/pod/tajny.txt"));
        // The move is prepared under a name ending in .part. That name must be gone, since the
        // work folder became the dated one.
        QVERIFY(!QFileInfo::exists(cel + "/" + datowane.first() + ".part"));
    }

    // Without a system bus the shutdown cannot be asked for: the task fails, and the pass
    // still ends with it.
    void akcjaSystemowaKonczyPrzebieg()
    {
        // Ten minutes late is within the tolerance, so the shutdown is really attempted;
        // initTestCase() made sure that the system bus cannot be reached.
        const QDateTime dt = QDateTime::currentDateTime().addSecs(-600);
        const qint64 zamknij = Dodaj({"Zamknij", TDataTekst::Tekst(dt), 1, 5});
        const qint64 po = Dodaj({"po", Czas(-60), 0});
        auto z = Przebieg();
        QCOMPARE(z->WykonaneZadania(), 1);
        QCOMPARE(Historia(zamknij).size(), 1);
        QVERIFY2(Historia(zamknij).first().endsWith(
                     "|1|Nie wykonano akcji systemowej: Brak połączenia z magistralą systemową D-Bus"),
                 qPrintable(Historia(zamknij).first()));
        QCOMPARE(z->Niepowodzenia().size(), 1);
        QVERIFY(z->Pozytywne().isEmpty());
        // The failed action still moves to its next day. Without that it would be due again in the
        // very next pass.
        QCOMPARE(Pole(zamknij, "dt"), TDataTekst::Tekst(dt.addDays(1)));
        // The second task was due as well, but the pass ended with the power action. It is
        // untouched here and runs in the pass started below.
        QVERIFY(Historia(po).isEmpty());
        QCOMPARE(Pole(po, "status"), QString("0"));
        QCOMPARE(Przebieg()->WykonaneZadania(), 1);
        QCOMPARE(Historia(po).size(), 1);
    }

    void naZadanieWykonujeZakonczone()
    {
        // Finished, and 99 hours late: either would keep it out of a periodic pass, but a run on
        // demand goes through.
        const qint64 id = Dodaj({"raz", Czas(-99 * 3600), 0, 3, {}, {}, {}, 2});
        const qint64 cykliczny = Dodaj({"dzienny", "2030-01-01 10:00:00", 1, 3, {}, {}, {}, 3});
        QCOMPARE(Przebieg(QString::number(id))->WykonaneZadania(), 1);
        QCOMPARE(Pole(id, "status"), QString("2"));
        QCOMPARE(Przebieg(QString::number(cykliczny))->WykonaneZadania(), 1);
        QCOMPARE(Pole(cykliczny, "status"), QString("0"));
        // The run came long before the planned time, and the date still moves one day on from it,
        // so the run on demand takes the place of the planned one.
        QCOMPARE(Pole(cykliczny, "dt"), QString("2030-01-02 10:00:00"));
        auto z = Przebieg("999");
        QCOMPARE(z->WykonaneZadania(), 0);
        // The id has to be a plain number. Text that would change the meaning of the SQL condition
        // ends the pass with an error instead of choosing tasks.
        QVERIFY(!Przebieg("1 OR 1=1")->BladPrzebiegu().isEmpty());
    }

    void nieczytelnyTerminNieBlokujeInnych()
    {
        // This text cannot be read as a date, so the task can be neither due nor moved. It must be
        // reported and must not end the pass for the tasks after it.
        const qint64 zly = Dodaj({"zly", "0000-00-00 zz", 0});
        // The day-first form is accepted too, so this row counts among the two that run.
        const qint64 dzienPierwszy =
            Dodaj({"dzien", QDateTime::currentDateTime().addSecs(-60).toString("dd-MM-yyyy HH:mm:ss"), 0});
        const qint64 dobry = Dodaj({"dobry", Czas(-60), 0});
        auto z = Przebieg();
        QCOMPARE(z->BladPrzebiegu(), QString());
        QCOMPARE(z->WykonaneZadania(), 2);
        QCOMPARE(Pole(zly, "status"), QString("0"));
        QCOMPARE(z->Zalegle().size(), 1);
        // The unreadable date is reported in the list of overdue tasks, with the text as it stands
        // in the row, and the task keeps status 0.
        QCOMPARE(z->Zalegle().first().Id, zly);
        QVERIFY(z->Zalegle().first().Blad.contains("0000-00-00 zz"));
        QCOMPARE(Historia(dzienPierwszy).size(), 1);
        QCOMPARE(Historia(dobry).size(), 1);
    }

    // The due test and the run stamp on the wall clock across both daylight-saving nights.
    void czasZegarowy_data()
    {
        QTest::addColumn<QString>("dt");
        QTest::addColumn<int>("cykl");
        QTest::addColumn<QString>("teraz");
        QTest::addColumn<bool>("wykonane");
        QTest::addColumn<QString>("nowyDt");
        // In this night the clock jumps from 02:00 to 03:00. The planned 02:30 does not occur, and
        // the task is due at the first moment after it, 03:00.
        QTest::newRow("wiosna: termin w pominiętej godzinie, zegar 03:00")
            << "2026-03-29 02:30:00" << 1 << "2026-03-29 03:00:00" << true << "2026-03-30 02:30:00";
        QTest::newRow("wiosna: przed pominiętą godziną")
            << "2026-03-29 02:30:00" << 1 << "2026-03-29 01:59:59" << false << "2026-03-29 02:30:00";
        // Five minutes after 01:55 is 02:00, which this night does not have. The date is kept as
        // plain clock time, so the row holds it anyway, and it is due from 03:00 on.
        QTest::newRow("wiosna: co 5 minut wchodzi w pominiętą godzinę")
            << "2026-03-29 01:55:00" << -10 << "2026-03-29 03:00:00" << true << "2026-03-29 02:00:00";
        QTest::newRow("wiosna: co godzinę z 02:00")
            << "2026-03-29 02:00:00" << -13 << "2026-03-29 03:00:00" << true << "2026-03-29 03:00:00";
        // From 01:30 to 04:30 the clock shows three hours although two have passed. The tolerance
        // goes by the clock and includes its limit, so exactly 3:00:00 runs and, in the next row,
        // 3:00:01 does not.
        QTest::newRow("wiosna: tolerancja 3 h zegara (2 h rzeczywiste)")
            << "2026-03-29 01:30:00" << 0 << "2026-03-29 04:30:00" << true << "2026-03-29 01:30:00";
        QTest::newRow("wiosna: sekundę poza tolerancją")
            << "2026-03-29 01:29:59" << 0 << "2026-03-29 04:30:00" << false << "2026-03-29 01:29:59";
        QTest::newRow("jesień: 02:30 o czasie")
            << "2026-10-25 02:30:00" << 1 << "2026-10-25 02:30:00" << true << "2026-10-26 02:30:00";
        // Here the clock passes one hour twice: four hours have gone by between 01:30 and 04:30,
        // but the clock difference is three and the task still runs.
        QTest::newRow("jesień: tolerancja 3 h zegara (4 h rzeczywiste)")
            << "2026-10-25 01:30:00" << 0 << "2026-10-25 04:30:00" << true << "2026-10-25 01:30:00";
        QTest::newRow("jesień: sekundę poza tolerancją")
            << "2026-10-25 01:29:59" << 0 << "2026-10-25 04:30:00" << false << "2026-10-25 01:29:59";
    }

    void czasZegarowy()
    {
        QFETCH(QString, dt);
        QFETCH(int, cykl);
        QFETCH(QString, teraz);
        QFETCH(bool, wykonane);
        QFETCH(QString, nowyDt);
        // The rows rest on the clock changes of Warsaw; the constant is true once its initializer
        // has set that zone.
        QVERIFY(StrefaWarszawy);
        TZegar::UstawDlaTestow(*TDataTekst::Odczytaj(teraz));
        const qint64 id = Dodaj({"zegar", dt, cykl});
        TParametryZadania p;
        // With this setting a task outside the tolerance keeps its date, so in those rows nowyDt
        // equals dt.
        p.OpcZalegle = TKody::ZALEGLE_NIE_ZMIENIAJ;
        auto z = Przebieg(QString(), p);
        QCOMPARE(z->WykonaneZadania(), wykonane ? 1 : 0);
        QCOMPARE(Pole(id, "dt"), nowyDt);
        // The stamps in the history and in dts equal the clock set above to the second, with no
        // shift for the zone.
        QCOMPARE(Historia(id), wykonane ? QStringList{teraz + "|0|"} : QStringList());
        QCOMPARE(Pole(id, "dts"), wykonane ? teraz : QString());
    }

    // The repeated autumn hour runs nothing a second time.
    void jesiennaGodzinaBezPowtorek()
    {
        const qint64 dzienny = Dodaj({"dzienny", "2026-10-25 02:30:00", 1});
        const qint64 co5 = Dodaj({"co5", "2026-10-25 02:50:00", -10});
        // Each step runs exactly one task: at 02:30 the daily one; at 02:55 the other one, due
        // since 02:50; at 02:55 again the same one, by then moved to 02:55. After that its next
        // time is 03:00.
        for (const char *teraz : {"2026-10-25 02:30:00", "2026-10-25 02:55:00", "2026-10-25 02:55:00"}) {
            TZegar::UstawDlaTestow(Naiwny(teraz));
            QCOMPARE(Przebieg()->WykonaneZadania(), 1);
        }
        QCOMPARE(Pole(dzienny, "dt"), QString("2026-10-26 02:30:00"));
        QCOMPARE(Pole(co5, "dt"), QString("2026-10-25 03:00:00"));
        // The clock goes back from 03:00 to 02:00.
        for (const char *teraz : {"2026-10-25 02:00:00", "2026-10-25 02:30:00", "2026-10-25 02:59:59"}) {
            TZegar::UstawDlaTestow(Naiwny(teraz));
            QCOMPARE(Przebieg()->WykonaneZadania(), 0);
        }
        QCOMPARE(Historia(dzienny).size(), 1);
        QCOMPARE(Historia(co5).size(), 2);
    }

    // With the default setting a missed backup is caught up once, while a message and a power
    // action at an hour long gone are moved on, never done late.
    void zalegleAkcjeNieNadrabiane()
    {
        const QString teraz = "2026-06-10 12:00:00";
        const QString pominiecie = "Pominięto: termin 2026-06-08 22:00:00 minął poza tolerancją (3 h)";
        TZegar::UstawDlaTestow(*TDataTekst::Odczytaj(teraz));
        // All four are planned for 22:00 two days before, which is 38 hours late and far past the
        // 3 hours. They differ only in type and cycle, and that decides what happens to them.
        const qint64 kopia = Dodaj({"kopia", "2026-06-08 22:00:00", 1});
        const qint64 wylacz = Dodaj({"wyłącz", "2026-06-08 22:00:00", 1, int(TTypZadania::Zamknij)});
        const qint64 komunikat = Dodaj({"komunikat", "2026-06-08 22:00:00", 1, int(TTypZadania::Komunikat)});
        const qint64 wylaczRaz = Dodaj({"wyłącz raz", "2026-06-08 22:00:00", 0, int(TTypZadania::Zamknij)});

        // Default parameters are given on purpose: the test pins down what a user gets without
        // touching the setting.
        auto z = Przebieg(QString(), TParametryZadania{});
        QCOMPARE(z->BladPrzebiegu(), QString());
        QCOMPARE(z->WykonaneZadania(), 1);
        QCOMPARE(Historia(kopia), QStringList{teraz + "|0|"});
        // The next time is the first 22:00 after now, still the same day. The missed evening in
        // between is not run separately.
        QCOMPARE(Pole(kopia, "dt"), QString("2026-06-10 22:00:00"));
        for (qint64 id : {wylacz, komunikat}) {
            QCOMPARE(Pole(id, "dt"), QString("2026-06-10 22:00:00"));
            // A skipped time is recorded as a failed run with its reason, so it can be seen in the
            // history although nothing was done.
            QCOMPARE(Historia(id), QStringList{teraz + "|1|" + pominiecie});
        }
        // A one-off shutdown has no later time to move to. It stays as it is, writes no history
        // and is only reported as overdue.
        QCOMPARE(Pole(wylaczRaz, "dt"), QString("2026-06-08 22:00:00"));
        QCOMPARE(Pole(wylaczRaz, "status"), QString("0"));
        QVERIFY(Historia(wylaczRaz).isEmpty());
        QCOMPARE(z->Zalegle().size(), 1);
        QCOMPARE(z->Zalegle().first().Id, wylaczRaz);
    }

    // A daily and a one-off task missed by two days, under each value of the setting.
    void zalegle_data()
    {
        QTest::addColumn<int>("zalegle");
        QTest::newRow("Przesuń termin") << int(TKody::ZALEGLE_PRZESUN);
        QTest::newRow("Wykonaj raz") << int(TKody::ZALEGLE_WYKONAJ_RAZ);
        QTest::newRow("Nie zmieniaj") << int(TKody::ZALEGLE_NIE_ZMIENIAJ);
    }

    void zalegle()
    {
        QFETCH(int, zalegle);
        const QString teraz = "2026-06-10 12:00:00";
        const QString pominiecie = "Pominięto: termin 2026-06-08 10:00:00 minął poza tolerancją (3 h)";
        TZegar::UstawDlaTestow(*TDataTekst::Odczytaj(teraz));
        // Planned for 10:00 two days before the clock's 12:00, so 50 hours late. The first 10:00
        // after now is that of the next day, which the cases below expect.
        const qint64 dzienny = Dodaj({"dzienny", "2026-06-08 10:00:00", 1});
        const qint64 jednorazowy = Dodaj({"jednorazowy", "2026-06-08 10:00:00", 0});
        // One hour late is within the tolerance, so this task runs under each setting and makes up
        // 1 of each count of tasks done below.
        const qint64 biezacy = Dodaj({"bieżący", "2026-06-10 11:00:00", 0});
        TParametryZadania p;
        p.OpcZalegle = zalegle;

        auto z = Przebieg(QString(), p);
        QCOMPARE(z->BladPrzebiegu(), QString());
        QCOMPARE(Historia(biezacy), QStringList{teraz + "|0|"});
        QStringList pominiete;
        for (const TNiepowodzenie &n : z->Niepowodzenia())
            pominiete << QStringLiteral("%1|%2|%3").arg(n.Id).arg(n.Pominiety).arg(n.Blad);
        QStringList zalegleZadania;
        for (const TNiepowodzenie &n : z->Zalegle())
            zalegleZadania << QString::number(n.Id);

        switch (zalegle) {
        case TKody::ZALEGLE_PRZESUN:
            // Only the current task has run. The daily one was moved without being started, so dtk
            // and serror are written but dts stays empty.
            QCOMPARE(z->WykonaneZadania(), 1);
            QCOMPARE(Pole(dzienny, "dt"), QString("2026-06-11 10:00:00"));
            QCOMPARE(Pole(dzienny, "status"), QString("0"));
            QCOMPARE(Pole(dzienny, "serror"), pominiecie);
            QCOMPARE(Pole(dzienny, "dtk"), teraz);
            QVERIFY(Pole(dzienny, "dts").isEmpty());
            QCOMPARE(Historia(dzienny), QStringList{teraz + "|1|" + pominiecie});
            QCOMPARE(pominiete, QStringList{QString::number(dzienny) + "|1|" + pominiecie});
            // A one-off task has no later time to move to.
            QCOMPARE(Pole(jednorazowy, "status"), QString("0"));
            QVERIFY(Historia(jednorazowy).isEmpty());
            QCOMPARE(zalegleZadania, QStringList{QString::number(jednorazowy)});
            break;
        case TKody::ZALEGLE_WYKONAJ_RAZ:
            // All three have run, the two late ones once each and not once for each missed day.
            QCOMPARE(z->WykonaneZadania(), 3);
            QCOMPARE(Pole(dzienny, "dt"), QString("2026-06-11 10:00:00"));
            QCOMPARE(Pole(dzienny, "serror"), QString());
            QCOMPARE(Historia(dzienny), QStringList{teraz + "|0|"});
            QCOMPARE(Pole(jednorazowy, "status"), QString("2"));
            QCOMPARE(Historia(jednorazowy), QStringList{teraz + "|0|"});
            QVERIFY(pominiete.isEmpty());
            QVERIFY(zalegleZadania.isEmpty());
            break;
        default:
            // Nothing about the late tasks is written, neither date nor history. They are listed
            // as overdue, ordered by planned time and then by id.
            QCOMPARE(z->WykonaneZadania(), 1);
            QCOMPARE(Pole(dzienny, "dt"), QString("2026-06-08 10:00:00"));
            QVERIFY(Pole(dzienny, "dtk").isEmpty());
            QVERIFY(Historia(dzienny).isEmpty());
            QVERIFY(Historia(jednorazowy).isEmpty());
            QVERIFY(pominiete.isEmpty());
            QCOMPARE(zalegleZadania, (QStringList{QString::number(dzienny), QString::number(jednorazowy)}));
            QVERIFY(z->Zalegle().first().Blad.contains("2026-06-08 10:00:00"));
        }

        // A later pass at the same time changes nothing more.
        const QStringList przed = Historia(dzienny) + Historia(jednorazowy);
        // The current task is done by now and a moved one lies in the future. Tasks left as they
        // were stay overdue but add no further history.
        QCOMPARE(Przebieg(QString(), p)->WykonaneZadania(), 0);
        QCOMPARE(Historia(dzienny) + Historia(jednorazowy), przed);
        // On demand the task runs whatever the setting.
        QCOMPARE(Przebieg(QString::number(dzienny), p)->WykonaneZadania(), 1);
    }

    // What the editor says before saving a planned time that has passed.
    void opisDatyWstecznej_data()
    {
        QTest::addColumn<QString>("termin");
        QTest::addColumn<int>("cykl");
        QTest::addColumn<int>("zalegle");
        QTest::addColumn<QString>("opis");
        const QString poza = "Zaplanowana data minęła dawniej niż tolerancja (3 h). ";
        // Compared with the fixed clock of 11:59:59 this lies one second ahead, so there is
        // nothing to say and the text is empty.
        QTest::newRow("przyszły") << "2026-06-10 12:00:00" << 1 << 1 << "";
        QTest::newRow("w tolerancji") << "2026-06-10 10:00:00" << 1 << 1
                                      << "Zaplanowana data już była. Zadanie zostanie wykonane natychmiast.";
        // The two numbers are the cycle and the setting. As the row names show, setting 0 leaves
        // the date, 1 moves it and 2 runs the task once.
        QTest::newRow("przesuń")
            << "2026-06-08 10:00:00" << 1 << 1
            << poza
                   + "Zadanie nie zostanie teraz wykonane: termin przejdzie na 2026-06-11 10:00:00, a "
                     "pominięcie zostanie zapisane w historii.";
        QTest::newRow("wykonaj raz")
            << "2026-06-08 10:00:00" << 1 << 2
            << poza + "Zadanie zostanie wykonane raz natychmiast, a następny termin to 2026-06-11 10:00:00.";
        QTest::newRow("wykonaj raz, jednorazowe")
            << "2026-06-08 10:00:00" << 0 << 2 << poza + "Zadanie zostanie wykonane natychmiast.";
        const QString czeka = poza
                              + "Zadanie nie zostanie wykonane, dopóki nie zmienisz terminu albo nie "
                                "wykonasz go poleceniem „Wykonaj natychmiast”.";
        // Moving needs a later date. For a one-off task there is none, so the text is the same as
        // for the setting that changes nothing.
        QTest::newRow("przesuń, jednorazowe") << "2026-06-08 10:00:00" << 0 << 1 << czeka;
        QTest::newRow("nie zmieniaj") << "2026-06-08 10:00:00" << 1 << 0 << czeka;
    }

    void opisDatyWstecznej()
    {
        QFETCH(QString, termin);
        QFETCH(int, cykl);
        QFETCH(int, zalegle);
        QFETCH(QString, opis);
        // The second argument after the date is the cycle, the 3 below is the tolerance in hours.
        // The texts must agree with what zalegle() shows the runner doing with such a date.
        TZegar::UstawDlaTestow(Naiwny("2026-06-10 11:59:59"));
        QCOMPARE(TZadanie::OpisDatyWstecznej(*TDataTekst::Odczytaj(termin), cykl, 3, zalegle), opis);
    }

    void bladBazyKonczyPrzebiegZostawiajacStatus1()
    {
        const qint64 a = Dodaj({"a", Czas(-120), 0});
        const qint64 b = Dodaj({"b", Czas(-60), 0});
        // The trigger rejects any update that sets serror, so storing the result fails, while the
        // earlier update that set status 1 still goes through.
        Baza()->ExecSQL("CREATE TRIGGER blokada BEFORE UPDATE OF serror ON dkt_backups "
                        "BEGIN SELECT RAISE(ABORT, 'zapis zablokowany'); END");
        auto z = Przebieg();
        QVERIFY2(z->BladPrzebiegu().contains("zapis zablokowany"), qPrintable(z->BladPrzebiegu()));
        QVERIFY(Historia(a).isEmpty());
        // Status 1 shows that the task was started and its end was not recorded. The second task
        // is not started at all, since the pass ends at the database error.
        QCOMPARE(Pole(a, "status"), QString("1"));
        QCOMPARE(Pole(b, "status"), QString("0"));
        // Even a pass that ended with an error gives the host its closing calls, so the timer is
        // switched on again.
        QCOMPARE(fHost->Wywolania().mid(fHost->Wywolania().size() - 2), (QStringList{"timer", "stop"}));
    }

    void przerwanyPrzebiegKonczyZadanieZPowodem()
    {
        const qint64 a = Dodaj({"komunikat", Czas(-120), 0, 2, "Uwaga"});
        const qint64 b = Dodaj({"b", Czas(-60), 0});
        TZadanie *biezacy = nullptr;
        // The stop arrives while the first task is showing its message. The callback needs the
        // runner itself, so the test creates TZadanie here and does not use Przebieg(); the
        // pointer is set before the start.
        fHost->PrzyKomunikacie = [&] { biezacy->Przerwij(); };
        TParametryZadania p;
        p.IDSYSTEMU = fApp->IDSYSTEMU;
        TZadanie z(Baza(), fHost, p);
        biezacy = &z;
        z.UruchomOkresowy();
        QVERIFY(z.wait(60000));
        QVERIFY(fHost->Wywolania().contains("komunikat:Uwaga"));
        // An interrupted one-off task counts as finished, with the reason in serror. It does not
        // come up again by itself.
        QCOMPARE(Pole(a, "status"), QString("2"));
        QCOMPARE(Pole(a, "serror"), QString("Przerwano przez użytkownika"));
        QCOMPARE(Historia(a).size(), 1);
        QVERIFY(Historia(a).first().endsWith("|1|Przerwano przez użytkownika"));
        // A stop the user asked for is named, but it is no failure to be reported.
        QCOMPARE(z.Niepowodzenia().size(), 0);
        QCOMPARE(z.BledyZadan().size(), 1);
        // The stop also holds for the rest of the pass: the second task was due but is neither run
        // nor marked.
        QCOMPARE(Pole(b, "status"), QString("0"));
        QVERIFY(Historia(b).isEmpty());
    }

    void zmianyWTrakciePrzebieguWidzianePrzedKazdymZadaniem()
    {
        // While the first task runs, the user deletes one later task, moves another (a one-off)
        // to a later date, and changes the text of a third without touching its date.
        const qint64 a = Dodaj({"pierwszy", Czas(-300), 0, 2, "a"});
        const qint64 usuniety = Dodaj({"usuniety", Czas(-240), 0, 2, "usuniety"});
        const qint64 przeniesiony = Dodaj({"przeniesiony", Czas(-180), 0, 2, "stary"});
        const qint64 zmieniony = Dodaj({"zmieniony", Czas(-120), 0, 2, "przed"});
        const QString nowyTermin = Czas(3600);
        bool zmieniono = false;
        fHost->PrzyKomunikacie = [&] {
            // The changed task shows a message as well and calls back again; exchange() lets the
            // changes be made only at the first call.
            if (std::exchange(zmieniono, true))
                return;
            Baza()->ExecSQL(QStringLiteral("DELETE FROM dkt_backups WHERE id=%1").arg(usuniety));
            // The new time lies an hour ahead, so the task was due when the pass began but is not
            // when its turn comes.
            Baza()->ExecSQL(QStringLiteral("UPDATE dkt_backups SET dt='%1', zrodlo='nowy' WHERE id=%2")
                                .arg(nowyTermin)
                                .arg(przeniesiony));
            Baza()->ExecSQL(QStringLiteral("UPDATE dkt_backups SET zrodlo='po' WHERE id=%1").arg(zmieniony));
        };
        auto z = Przebieg();
        QCOMPARE(z->BladPrzebiegu(), QString());
        QCOMPARE(z->WykonaneZadania(), 2);
        const QStringList komunikaty = fHost->Wywolania().filter("komunikat:");
        // "po" and not "przed" proves that the row is read again just before its task runs and not
        // kept from the start of the pass.
        QCOMPARE(komunikaty, (QStringList{"komunikat:a", "komunikat:po"}));
        QCOMPARE(Historia(a).size(), 1);
        QVERIFY(Historia(usuniety).isEmpty());
        QVERIFY(Historia(przeniesiony).isEmpty());
        QCOMPARE(Pole(przeniesiony, "status"), QString("0"));
        QCOMPARE(Pole(przeniesiony, "dt"), nowyTermin);
        QCOMPARE(Historia(zmieniony).size(), 1);
        QCOMPARE(Pole(zmieniony, "status"), QString("2"));

        // On demand: a task deleted before its pass starts is not found and leaves no trace.
        Baza()->ExecSQL(QStringLiteral("DELETE FROM dkt_backups WHERE id=%1").arg(zmieniony));
        auto naZadanie = Przebieg(QString::number(zmieniony));
        QCOMPARE(naZadanie->WykonaneZadania(), 0);
        // Still the one row from the first pass: the run on demand of the deleted task has added
        // none.
        QCOMPARE(Historia(zmieniony).size(), 1);
    }

    void kopiaJednegoDuzegoPlikuZatrzymanaWTrakcie()
    {
        // One file of 4 GiB (sparse): the stop must be heard inside it, and what was copied goes.
        const QString f = fFolder->path();
        QDir().mkpath(f + "/Duze");
        QDir().mkpath(f + "/Kopie");
        QFile plik(f + "/Duze/obraz.img");
        // resize() makes a file with a hole, so it has its full size but takes hardly any disk
        // space at the source.
        QVERIFY(plik.open(QIODevice::WriteOnly) && plik.resize(4LL << 30));
        plik.close();
        const qint64 a = Dodaj({"duza kopia", Czas(-60), 0, 0, f + "/Duze", f + "/Kopie"});
        TZadanie *biezacy = nullptr;
        // Reports come in on the reporter's thread, so the list is filled under a lock. It is read
        // below only after the pass has ended.
        QMutex m;
        QList<TPostep> raporty;
        fHost->PrzyPostepie = [&](const TPostep &p) {
            QMutexLocker l(&m);
            raporty << p;
            // Waiting for the first copied bytes puts the stop inside the file. A stop before that
            // could be noticed between files and would prove less.
            if (p.BajtyZrobione > 0)
                biezacy->Przerwij();
        };
        TParametryZadania p;
        p.IDSYSTEMU = fApp->IDSYSTEMU;
        TZadanie z(Baza(), fHost, p);
        biezacy = &z;
        z.UruchomOkresowy();
        QVERIFY(z.wait(60000));
        // The callback refers to local variables of this function, while the host lives longer, so
        // it is cleared at once.
        fHost->PrzyPostepie = nullptr;
        QCOMPARE(Pole(a, "serror"), QString("Przerwano przez użytkownika"));
        QCOMPARE(Historia(a).size(), 1);
        // Neither a dated folder nor a work folder is left of the interrupted copy.
        QCOMPARE(QDir(f + "/Kopie").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // The reports: the task, the totals of the walk, then the closing word.
        QVERIFY(raporty.size() >= 2);
        QCOMPARE(raporty.first().IdZadania, a);
        QCOMPARE(raporty.first().NazwaZadania, QString("duza kopia"));
        // The first report already knows the total of one file of 4 GiB, so progress can be shown
        // from the beginning.
        QCOMPARE(raporty.first().BajtyRazem, 4LL << 30);
        QCOMPARE(raporty.first().PlikiRazem, 1);
        // The closing report carries the id 0, which stands for no task.
        QCOMPARE(raporty.last().IdZadania, 0);
    }

    void zadaniaFolderow()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Dane/pod/x.txt", "x"));
        QDir().mkpath(f + "/Kopie");
        QDir().mkpath(f + "/Zrodlo2/pod");
        QDir().mkpath(f + "/Zrodlo3");
        // Probe folders left by a killed run: the empty one goes, one with contents stays.
        QDir().mkpath(f + "/Zrodlo3-asx42");
        QVERIFY(Plik(f + "/Zrodlo3-asx43/nie-ruszac.txt", "x"));

        // The planned times are ten seconds apart, so the tasks run in the order in which they are
        // written here. Several use the same target, and later ones must cope with what the
        // earlier ones left.
        const qint64 kopia = Dodaj({"Dysk C:", Czas(-300), 0, 0, f + "/Dane", f + "/Kopie"});
        const qint64 bezCelu = Dodaj({"bez celu", Czas(-290), 0, 0, f + "/Dane", f + "/Nie_ma/"});
        const qint64 bezZrodla = Dodaj({"przenies", Czas(-280), 0, 10, f + "/Brak", f + "/Kopie"});
        const qint64 przenies = Dodaj({"przenies", Czas(-270), 0, 10, f + "/Zrodlo2", f + "/Kopie/"});
        const qint64 zawartosc = Dodaj({"zawartosc", Czas(-260), 0, 11, f + "/Zrodlo3/", f + "/Kopie"});
        const qint64 wzgledny = Dodaj({"wzgledny", Czas(-250), 0, 0, f + "/Dane", "Kopie"});
        const qint64 kopiaBezZrodla =
            Dodaj({"kopia bez zrodla", Czas(-240), 0, 0, f + "/Brak", f + "/Kopie"});
        const qint64 bezRodzica =
            Dodaj({"bez rodzica", Czas(-230), 0, 0, f + "/Dane", f + "/Nie_ma_tez/pod"});
        const qint64 obuBrak = Dodaj({"obu brak", Czas(-220), 0, 0, f + "/Brak", f + "/Nie_ma_tez/"});
        auto z = Przebieg();
        QCOMPARE(z->BladPrzebiegu(), QString());
        QCOMPARE(z->WykonaneZadania(), 9);

        // The stamp is the same for the whole pass, so this one value gives the names of the
        // folders made by the other tasks as well.
        const QString stempel = Pole(kopia, "dtk");
        const QString dated = TZadaniaFolderow::FolderDatowany(f + "/Kopie/", "Dysk_C_", stempel);
        // The first two characters are left out because a colon in second place, as in a drive
        // name, is allowed to stay.
        QVERIFY(!dated.mid(2).contains(':'));
        QVERIFY2(QFileInfo::exists(dated + "/Dane/pod/x.txt"), qPrintable(dated));
        QCOMPARE(Historia(kopia), QStringList{stempel + "|0|"});

        // A missing target is made where its parent folder exists; otherwise the error names
        // the folders that are missing, the source's and the target's together.
        QCOMPARE(Pole(bezCelu, "status"), QString("2"));
        QCOMPARE(Pole(bezCelu, "serror"), QString());
        // The target did not exist but its parent did, so the task made it and ended without an
        // error.
        QVERIFY(QFileInfo::exists(TZadaniaFolderow::FolderDatowany(f + "/Nie_ma/", "bez_celu", stempel)
                                  + "/Dane"));
        QCOMPARE(Pole(bezRodzica, "serror"), "Nie odnaleziono folderu docelowego " + f
                                                 + "/Nie_ma_tez/pod/ ani folderu " + f
                                                 + "/Nie_ma_tez, w którym miałby powstać");
        QVERIFY(Historia(bezRodzica).first().contains("|1|"));
        QCOMPARE(Pole(obuBrak, "serror"), "Nie odnaleziono folderu źródłowego: " + f
                                              + "/Brak/; nie odnaleziono też folderu docelowego: " + f
                                              + "/Nie_ma_tez/");
        // The refused tasks must not have created part of the missing path.
        QVERIFY(!QFileInfo::exists(f + "/Nie_ma_tez"));

        QCOMPARE(Pole(bezZrodla, "serror"), "Nie odnaleziono folderu źródłowego: " + f + "/Brak/");
        // Two tasks are called "przenies". The one without a source has failed and left no folder,
        // so just one matches.
        QCOMPARE(QDir(f + "/Kopie").entryList({"przenies-*"}, QDir::Dirs).size(), 1);

        QVERIFY(!QFileInfo::exists(f + "/Zrodlo2"));
        QVERIFY(QFileInfo::exists(TZadaniaFolderow::FolderDatowany(f + "/Kopie", "przenies", stempel)
                                  + "/Zrodlo2/pod"));
        QCOMPARE(Pole(przenies, "serror"), QString());

        QCOMPARE(Pole(zawartosc, "serror"), QString());
        // Moving the contents leaves the source folder itself in place and empty, unlike the move
        // above, after which the source is gone.
        QVERIFY(QFileInfo(f + "/Zrodlo3").isDir());
        QVERIFY(QDir(f + "/Zrodlo3").isEmpty());
        QVERIFY(QFileInfo::exists(TZadaniaFolderow::FolderDatowany(f + "/Kopie", "zawartosc", stempel)
                                  + "/Zrodlo3"));
        // The names are those of probe folders. The empty one has been cleared away; the one with
        // a file in it was not touched.
        QCOMPARE(QDir(f).entryList({"Zrodlo3-asx*"}, QDir::Dirs), QStringList{"Zrodlo3-asx43"});

        // The target "Kopie" is relative. It is refused and not looked up from wherever the
        // program was started.
        QVERIFY(!Pole(wzgledny, "serror").isEmpty());

        // A failed copy leaves no empty dated folder that would pass for a backup.
        QVERIFY(Pole(kopiaBezZrodla, "serror").startsWith("Nie odnaleziono folderu źródłowego"));
        QVERIFY(QDir(f + "/Kopie").entryList({"kopia_bez_zrodla-*"}, QDir::Dirs).isEmpty());
    }

    // Two tasks whose names give the same folder-safe name write to the same target in one
    // pass: the second never replaces what the first made, and says why.
    void nazwaJuzZajetaNieJestZastepowana()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Pierwsze/a.txt", "pierwsze"));
        QVERIFY(Plik(f + "/Drugie/b.txt", "drugie"));
        // Mode 0640 differs from what a new file usually gets, so a copy that did not carry the
        // mode over would be noticed below.
        QVERIFY(QFile::setPermissions(f + "/Pierwsze/a.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ReadGroup));
        QDir().mkpath(f + "/Kopie");
        QDir().mkpath(f + "/Arch");
        // Blank and question mark both become an underscore, so two names end as Dane_A and three
        // as Arch_A. With the common stamp of the pass they lead to the same folder and file name.
        const qint64 kopia1 = Dodaj({"Dane A", Czas(-300), 0, 0, f + "/Pierwsze", f + "/Kopie"});
        const qint64 kopia2 = Dodaj({"Dane_A", Czas(-290), 0, 0, f + "/Pierwsze", f + "/Kopie"});
        const qint64 arch1 = Dodaj({"Arch A", Czas(-280), 0, 1, f + "/Pierwsze", f + "/Arch"});
        const qint64 arch2 = Dodaj({"Arch_A", Czas(-270), 0, 1, f + "/Drugie", f + "/Arch"});
        const qint64 arch16 = Dodaj({"Arch?A", Czas(-260), 0, 16, f + "/Drugie", f + "/Arch"});
        Baza()->ExecSQL(
            QStringLiteral("UPDATE dkt_backups SET zrodlo_lista='*.txt' WHERE id=%1").arg(arch16));
        // With this mask an ordinary new file would get 0644, so the 0600 checked at the end must
        // be set by the archive code itself. The mask holds for the whole process and is put back
        // right after the pass.
        const mode_t maska = ::umask(022);
        auto z = Przebieg();
        ::umask(maska);
        QCOMPARE(z->WykonaneZadania(), 5);
        const QString stempel = Pole(kopia1, "dtk");

        QCOMPARE(Pole(kopia1, "serror"), QString());
        const QString datowany = TZadaniaFolderow::FolderDatowany(f + "/Kopie", "Dane_A", stempel);
        QVERIFY2(Pole(kopia2, "serror").contains("już istnieje"), qPrintable(Pole(kopia2, "serror")));
        QVERIFY(Historia(kopia2).first().contains("|1|"));
        // Hidden entries are listed too, so a work folder left by the refused task would show up.
        QCOMPARE(QDir(f + "/Kopie").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(datowany).fileName()});
        // A dated copy keeps each file's own mode.
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(datowany + "/Pierwsze/a.txt").constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));

        QCOMPARE(Pole(arch1, "serror"), QString());
        for (const qint64 id : {arch2, arch16})
            QVERIFY2(Pole(id, "serror").contains("już istnieje"), qPrintable(Pole(id, "serror")));
        const QString zip = TKompresja::NazwaArchiwum(f + "/Arch/", "Arch_A", stempel);
        QCOMPARE(QDir(f + "/Arch").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(zip).fileName()});
        QProcess unzip;
        unzip.start("unzip", {"-Z1", zip});
        QVERIFY(unzip.waitForFinished(60000));
        // The archive holds the file of the first task. With b.txt in it, one of the later tasks
        // would have replaced the archive.
        QCOMPARE(unzip.readAllStandardOutput(), QByteArray("a.txt\n"));
        // Not readable by others, whatever the umask.
        QCOMPARE(::stat(QFile::encodeName(zip).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    // Compression resolves no path against the working folder, and no path of any task is
    // cut short at a NUL character.
    void sciezkiWzgledneIZnakNul()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Dane/a.txt", "a"));
        QDir().mkpath(f + "/Arch");
        const qint64 lista = Dodaj({"lista", Czas(-300), 0, 1, f + "/Dane", f + "/Arch"});
        // The list column is a source path as well and comes under the same rule. A relative one
        // would give a different folder depending on where the program was started.
        Baza()->ExecSQL(QStringLiteral("UPDATE dkt_backups SET zrodlo_lista='../..' WHERE id=%1").arg(lista));
        const qint64 cel = Dodaj({"cel", Czas(-290), 0, 1, f + "/Dane", "Arch"});
        const qint64 wg = Dodaj({"wg", Czas(-280), 0, 16, "Dane", f + "/Arch"});
        Baza()->ExecSQL(QStringLiteral("UPDATE dkt_backups SET zrodlo_lista='*.txt' WHERE id=%1").arg(wg));
        QCOMPARE(Przebieg()->WykonaneZadania(), 3);
        // The folder is named with a closing slash added, which is why the message shows "../../"
        // for the stored "../..".
        QCOMPARE(Pole(lista, "serror"), QString("Folder źródłowy nie jest ścieżką bezwzględną: ../../"));
        QCOMPARE(Pole(cel, "serror"), QString("Folder docelowy nie jest ścieżką bezwzględną: Arch/"));
        QCOMPARE(Pole(wg, "serror"), QString("Folder źródłowy nie jest ścieżką bezwzględną: Dane"));
        QVERIFY(QDir(f + "/Arch").isEmpty());

        // A C string ends at the NUL, so a system call would see just the part before it. That
        // part is the test's own folder, which exists, so a shortened path would not even fail.
        const QString nul = f + QChar(u'\0') + "/Dane";
        struct
        {
            TTypZadania typ;
            QString zrodlo;
            QString cel;
            QString statusurl;
        } const przypadki[] = {
            {TTypZadania::Kopiuj, nul, f + "/Arch", {}},
            {TTypZadania::Przenies, f + "/Dane", nul, {}},
            {TTypZadania::Kompresuj, nul, f + "/Arch", {}},
            {TTypZadania::KompresujWgRozszerzenia, f + "/Dane", nul, {}},
            {TTypZadania::Uruchom, {}, nul, {}},
            {TTypZadania::Nic, {}, {}, "http://127.0.0.1:1/" + QString(QChar(u'\0')) + "x"},
        };
        for (const auto &p : przypadki) {
            TRekordZadania r;
            r.typ = static_cast<int>(p.typ);
            r.nazwa = "nul";
            r.zrodlo = p.zrodlo;
            r.cel = p.cel;
            r.statusurl = p.statusurl;
            // The first line of defence is the field check. Below, the functions that do the work
            // are called directly and must refuse the same path without relying on that check.
            const QString blad = TKontrolaPol::ZnakNul(r);
            QVERIFY2(blad.contains("znak NUL") && blad.contains("\\0"), qPrintable(blad));
            if (p.typ == TTypZadania::Kopiuj || p.typ == TTypZadania::Przenies) {
                // Called without a pass, so the answer is that of the folder task itself.
                QVERIFY(
                    TZadaniaFolderow::Wykonaj(r, "2026-01-01 00:00:00", "nul", {}).Blad.contains("znak NUL"));
            } else if (p.typ == TTypZadania::Kompresuj || p.typ == TTypZadania::KompresujWgRozszerzenia) {
                TKompresja::TDane d;
                d.Typ = static_cast<int>(p.typ);
                d.Zrodlo = p.zrodlo;
                d.Cel = p.cel;
                d.NazwaBezpieczna = "nul";
                d.Stempel = "2026-01-01 00:00:00";
                QVERIFY(TKompresja::Wykonaj(d).Blad.contains("znak NUL"));
            }
        }
        QVERIFY(QFileInfo::exists(f + "/Dane/a.txt"));
        QVERIFY(QDir(f + "/Arch").isEmpty());

        // The same through a pass: a NUL stored in a column reaches no system call.
        const qint64 kopia = Dodaj({"kopia", Czas(-60), 0, 0, f, f + "/Arch"});
        const qint64 otworz = Dodaj({"otworz", Czas(-50), 0, 4, {}, f});
        const qint64 raport = Dodaj({"raport", Czas(-40), 0, 3, {}, {}, "http://127.0.0.1:1/r"});
        // char(0) lets SQLite build the NUL inside the database, so the statement text does not
        // have to carry one.
        Baza()->ExecSQL(
            QStringLiteral("UPDATE dkt_backups SET zrodlo=zrodlo || char(0) || '/Dane' WHERE id=%1")
                .arg(kopia));
        Baza()->ExecSQL(
            QStringLiteral("UPDATE dkt_backups SET cel=cel || char(0) || '/Dane/a.txt' WHERE id=%1")
                .arg(otworz));
        Baza()->ExecSQL(
            QStringLiteral("UPDATE dkt_backups SET statusurl=statusurl || char(0) || 'x' WHERE id=%1")
                .arg(raport));
        QCOMPARE(Przebieg()->WykonaneZadania(), 3);
        for (const qint64 id : {kopia, otworz, raport})
            QVERIFY2(Pole(id, "serror").contains("znak NUL"), qPrintable(Pole(id, "serror")));
        QVERIFY(QDir(f + "/Arch").isEmpty());
    }

    // What a killed run left under a temporary name is settled by the task's next run: an
    // unfinished copy goes, a whole moved tree gets its final name; work younger than an hour
    // or still held by a running copy is left alone, and so is another task's.
    void porzuconaPracaJestUprzatana()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Dane/a.txt", "a"));
        const QString k = f + "/Kopie/";
        // One folder for each case: this one carries the marker and is old, so it goes. "cala" is
        // old without a marker, so it gets its final name; "swieza" is recent; "trzymana" is
        // locked; "pusta" is old and empty, so it goes; "obca" has another task's name.
        const QString niepelna = k + "Dane-2026-01-01 10-00-00.part";
        const QString cala = k + "Dane-2026-01-01 11-00-00.part";
        const QString swieza = k + "Dane-2026-01-01 12-00-00.part";
        const QString trzymana = k + "Dane-2026-01-01 13-00-00.part";
        const QString pusta = k + "Dane-2026-01-01 14-00-00.part";
        const QString obca = k + "Inne-2026-01-01 10-00-00.part";
        // The marker file says that the copy inside is unfinished. A folder without it counts as
        // whole, provided there is something in it.
        for (const QString &d : {niepelna, swieza, trzymana, obca})
            QVERIFY(Plik(d + "/.tormelin-niepelna", {}) && Plik(d + "/Dane/a.txt", "cut"));
        QVERIFY(Plik(cala + "/Dane/a.txt", "a"));
        QVERIFY(QDir().mkpath(pusta));
        // Two hours ago, for the access and the modification time, so the folders are past the
        // limit of one hour.
        const struct timespec dawno[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
        // Done after the files were made, because adding a file to a folder sets the folder's time
        // to now. "swieza" is left out and so stays recent.
        for (const QString &d : {niepelna, cala, trzymana, pusta, obca})
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(d).constData(), dawno, 0), 0);
        // The lock stands in for a copy still at work. flock() belongs to the open file, so it
        // also holds against a second open of the same folder in this process, as the runner does
        // it.
        const int fd = ::open(QFile::encodeName(trzymana).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        const qint64 id = Dodaj({"Dane", Czas(-60), 0, 0, f + "/Dane", k});
        QCOMPARE(Przebieg()->WykonaneZadania(), 1);
        ::close(fd);
        QCOMPARE(Pole(id, "serror"), QString());
        const QString stempel =
            QFileInfo(TZadaniaFolderow::FolderDatowany(k, "Dane", Pole(id, "dtk"))).fileName();
        QStringList zostalo = QDir(k).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Five of the seven names remain: the new copy, the renamed whole one, the recent one, the
        // locked one and the other task's. Sorting both lists takes the order of the listing out
        // of the comparison.
        QStringList oczekiwane{stempel, "Dane-2026-01-01 11-00-00", QFileInfo(swieza).fileName(),
                               QFileInfo(trzymana).fileName(), QFileInfo(obca).fileName()};
        zostalo.sort();
        oczekiwane.sort();
        QCOMPARE(zostalo, oczekiwane);
        QVERIFY(!QFileInfo::exists(k + "Dane-2026-01-01 11-00-00/.tormelin-niepelna"));
        QVERIFY(!QFileInfo::exists(k + stempel + "/.tormelin-niepelna"));
    }

    void folderDatowany_data()
    {
        QTest::addColumn<QString>("cel");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("oczekiwany");
        QTest::newRow("z ukośnikiem") << "/k/"
                                      << "Dokumenty"
                                      << "/k/Dokumenty-2016-03-01 22-00-00";
        // A missing closing slash on the target is supplied, so the result is the same as in the
        // row above.
        QTest::newRow("bez ukośnika") << "/k"
                                      << "Dokumenty"
                                      << "/k/Dokumenty-2016-03-01 22-00-00";
        // A colon in the target becomes a dash, like those in the time. Only one in second place
        // stays, as the next row shows, since it may belong to a drive letter.
        QTest::newRow("dwukropek w celu") << "/a:b/"
                                          << "X"
                                          << "/a-b/X-2016-03-01 22-00-00";
        QTest::newRow("dwukropek na drugim miejscu") << "C:/k/"
                                                     << "X"
                                                     << "C:/k/X-2016-03-01 22-00-00";
    }

    void folderDatowany()
    {
        QFETCH(QString, cel);
        QFETCH(QString, nazwa);
        QFETCH(QString, oczekiwany);
        QCOMPARE(TZadaniaFolderow::FolderDatowany(cel, nazwa, "2016-03-01 22:00:00"), oczekiwany);
    }

    void adresRaportu_data()
    {
        QTest::addColumn<QString>("statusurl");
        QTest::addColumn<QString>("poczatek");
        // An address without a question mark gets one, then the parameters, each led by an
        // ampersand. One that already has a query is just continued.
        QTest::newRow("bez pytajnika") << "http://h/r"
                                       << "http://h/r?&nazwa=";
        QTest::newRow("z parametrem") << "http://h/r?x=1"
                                      << "http://h/r?x=1&nazwa=";
        QTest::newRow("pytajnik na końcu") << "http://h/r?"
                                           << "http://h/r?&nazwa=";
        // The question mark here belongs to the fragment and does not start a query, so the
        // address is treated as having none.
        QTest::newRow("z fragmentem") << "http://h/r#x?y"
                                      << "http://h/r?&nazwa=";
        QTest::newRow("parametr i fragment") << "http://h/r?x=1#x"
                                             << "http://h/r?x=1&nazwa=";
    }

    void adresRaportu()
    {
        QFETCH(QString, statusurl);
        QFETCH(QString, poczatek);
        // The doubled apostrophes, the backslashes and the trailing blanks are there to show that
        // the error text comes back unchanged after decoding. The two times are the start and the
        // end, in that order.
        TRaportStatusu::TDane d{statusurl, "O''Brien", "Pominięto: c:\\o''brien\\  ", "jan",
                                "pc",      "7",        "2016-03-01 22:00:05",         "2016-03-01 22:00:00"};
        const QByteArray a = TRaportStatusu::Adres(d);
        QVERIFY2(a.startsWith(poczatek.toUtf8()), a.constData());
        QVERIFY(!a.contains(' '));
        // The parameters stay in the query, before any fragment.
        if (statusurl.contains('#'))
            QVERIFY2(a.endsWith(statusurl.mid(statusurl.indexOf('#')).toUtf8()), a.constData());
        const QUrlQuery q(QUrl::fromEncoded(a).query(QUrl::FullyEncoded).replace('+', "%2B"));
        QCOMPARE(q.queryItemValue("nazwa", QUrl::FullyDecoded), QString("O''Brien"));
        QCOMPARE(q.queryItemValue("errorstr", QUrl::FullyDecoded), QString("Pominięto: c:\\o''brien\\  "));
        // Colons in the times are sent as dashes.
        QCOMPARE(q.queryItemValue("czasstart", QUrl::FullyDecoded), QString("2016-03-01 22-00-05"));
        QCOMPARE(q.queryItemValue("czaskoniec", QUrl::FullyDecoded), QString("2016-03-01 22-00-00"));
        QCOMPARE(q.queryItemValue("id"), QString("7"));
        // The order of the parameters is fixed, so a receiver that reads them by position keeps
        // working.
        QVERIFY(a.indexOf("&nazwa=") < a.indexOf("&errorstr=")
                && a.indexOf("&errorstr=") < a.indexOf("&uname=")
                && a.indexOf("&uname=") < a.indexOf("&cname=") && a.indexOf("&cname=") < a.indexOf("&id=")
                && a.indexOf("&id=") < a.indexOf("&czasstart=")
                && a.indexOf("&czasstart=") < a.indexOf("&czaskoniec="));
    }

    void raportyIAdresyWTle()
    {
        TSerwerHttp serwer;
        QVERIFY(serwer.Uruchom());
        const QString s = QString::fromUtf8(serwer.Adres(""));
        const qint64 ok = Dodaj({"O'Brien", Czas(-300), 0, 3, {}, {}, s + "/raport"});
        const qint64 blad500 = Dodaj({"pięćset", Czas(-290), 0, 3, {}, {}, s + "/status/500?x=1"});
        const qint64 zawies = Dodaj({"zawies", Czas(-280), 0, 3, {}, {}, s + "/zawies"});
        const qint64 wTle = Dodaj({"w tle", Czas(-270), 0, 15, s + "/w tle?a=ą"});
        const qint64 wTle500 = Dodaj({"w tle 500", Czas(-260), 0, 15, s + "/status/503"});
        // Nothing is expected to listen on port 1, so this stands for a server that cannot be
        // reached.
        const qint64 bezSerwera = Dodaj({"bez serwera", Czas(-250), 0, 15, "http://127.0.0.1:1/"});
        const qint64 zFragmentem = Dodaj({"fragment", Czas(-240), 0, 3, {}, {}, s + "/frag.php?a=1#x"});
        const qint64 obaBledy =
            Dodaj({"oba błędy", Czas(-230), 0, 15, "http://127.0.0.1:1/", {}, s + "/status/500"});
        TParametryZadania p;
        // Bounds the whole request at 1.5 s. Without it the server that leaves its answer hanging
        // would hold the pass up.
        p.HttpCaloscMs = 1500;
        auto z = Przebieg(QString(), p);
        QCOMPARE(z->WykonaneZadania(), 8);
        // The report's failure does not hide the work's own.
        QVERIFY2(Pole(obaBledy, "serror").startsWith(Pole(bezSerwera, "serror") + "\n")
                     && Pole(obaBledy, "serror").contains("500"),
                 qPrintable(Pole(obaBledy, "serror")));
        QCOMPARE(Pole(zFragmentem, "serror"), QString());
        // A fragment is not sent to a server, so the log shows the address without it and with the
        // parameters after a=1.
        QVERIFY2(!serwer.Zadania()
                      .filter(QRegularExpression(
                          "^/frag\\.php\\?a=1&nazwa=fragment&errorstr=&uname=.*&czaskoniec="))
                      .isEmpty(),
                 qPrintable(serwer.Zadania().join('\n')));

        QCOMPARE(Pole(ok, "serror"), QString());
        const QStringList zadania = serwer.Zadania();
        QString raport;
        for (const QString &r : zadania)
            if (r.startsWith("/raport"))
                raport = r;
        // A successful run sends an empty errorstr, and the apostrophe of the name arrives
        // doubled, as %27%27.
        QVERIFY2(raport.startsWith("/raport?&nazwa=O%27%27Brien&errorstr=&uname="), qPrintable(raport));
        QVERIFY(raport.contains(QString("&id=%1&czasstart=").arg(ok)));
        QVERIFY(!raport.contains(' '));

        QVERIFY2(Pole(blad500, "serror").contains("500"), qPrintable(Pole(blad500, "serror")));
        // The work itself was fine, but a refused report makes the run a failure in the history.
        // The one-off task still counts as finished.
        QVERIFY(Historia(blad500).first().contains("|1|"));
        QCOMPARE(Pole(blad500, "status"), QString("2"));
        QVERIFY(!Pole(zawies, "serror").isEmpty());
        QCOMPARE(Pole(wTle, "serror"), QString());
        // A blank becomes %20 and the Polish letter the two bytes of its UTF-8 form.
        QVERIFY(zadania.contains("/w%20tle?a=%C4%85"));
        QVERIFY(Pole(wTle500, "serror").contains("503"));
        QVERIFY(!Pole(bezSerwera, "serror").isEmpty());
    }

    void komunikatKodWsadowyIUruchom()
    {
        const QString znacznik = fFolder->filePath("wsad");
        const qint64 kom = Dodaj({"kom", Czas(-300), 0, 2, "Zażółć"});
        const qint64 wsad =
            Dodaj({"wsad", Czas(-290), 0, 12, {}, {}, {}, 0, {}, "echo ok > '" + znacznik + "'\r\n"});
        const qint64 uruchom = Dodaj({"uruchom", Czas(-280), 0, 4, {}, fFolder->filePath("nie_ma.odt")});
        auto z = Przebieg();
        QCOMPARE(z->WykonaneZadania(), 3);
        QVERIFY(fHost->Wywolania().contains("komunikat:Zażółć"));
        QCOMPARE(Pole(kom, "serror"), QString());
        QCOMPARE(Pole(wsad, "serror"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(znacznik), 60000);
        // A file that cannot be opened is named in the error text.
        QVERIFY(Pole(uruchom, "serror").contains("nie_ma.odt"));
    }

    // Batch code is waited for: its exit status becomes the task's error text, and a stop of
    // the pass ends the script's process group.
    void kodWsadowyKonczyZadanieZWynikiem()
    {
        const qint64 zly =
            Dodaj({"zly", Czas(-300), 0, 12, {}, {}, {}, 0, {}, "echo 'nie ma kopii' >&2\r\nexit 4\r\n"});
        const qint64 dobry = Dodaj({"dobry", Czas(-290), 0, 12, {}, {}, {}, 0, {}, "exit 0\r\n"});
        QCOMPARE(Przebieg()->WykonaneZadania(), 2);
        QCOMPARE(Pole(zly, "serror"), QString("Kod wsadowy zakończył się kodem 4: nie ma kopii"));
        QVERIFY(Historia(zly).first().endsWith("|1|Kod wsadowy zakończył się kodem 4: nie ma kopii"));
        QCOMPARE(Pole(dobry, "serror"), QString());
        // A NUL the script wrote would cut the text short on its way out: it is shown as "\0".
        const qint64 nul = Dodaj(
            {"nul", Czas(-280), 0, 12, {}, {}, {}, 0, {}, "printf 'przed\\000po\\n' >&2\r\nexit 5\r\n"});
        QCOMPARE(Przebieg(QString::number(nul))->WykonaneZadania(), 1);
        QCOMPARE(Pole(nul, "serror"), QString("Kod wsadowy zakończył się kodem 5: przed\\0po"));
        QVERIFY(Historia(nul).first().endsWith("|1|Kod wsadowy zakończył się kodem 5: przed\\0po"));

        const QString grupa = fFolder->filePath("grupa");
        const qint64 dlugi =
            Dodaj({"dlugi",
                   Czas(-60),
                   0,
                   12,
                   {},
                   {},
                   {},
                   0,
                   {},
                   QStringLiteral("echo $$ > '%1.tmp'\nmv '%1.tmp' '%1'\nsleep 60\n").arg(grupa)});
        TParametryZadania p;
        p.IDSYSTEMU = fApp->IDSYSTEMU;
        TZadanie z(Baza(), fHost, p);
        z.UruchomNaZadanie(QString::number(dlugi));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grupa), 60000);
        // A reason given with the stop takes the place of the standard text in serror.
        z.Przerwij(QStringLiteral("Przerwano: test"));
        QVERIFY(z.wait(60000));
        QCOMPARE(Pole(dlugi, "serror"), QString("Przerwano: test"));
        const pid_t pgid = QString::fromUtf8([&] {
                               QFile f(grupa);
                               return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                           }())
                               .trimmed()
                               .toInt();
        // Guards the next line: kill() with -1 would address all processes and with 0 the test's
        // own group.
        QVERIFY(pgid > 1);
        // Signal 0 sends nothing and only asks whether the group still exists. It is asked
        // repeatedly, since ended processes disappear with a short delay.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(-pgid, 0) != 0, 30000);
    }

    // A name past the file-name limit is cut the same way every run: the archive and the
    // dated folder are made, and pruning finds the task's older archives.
    void dlugaNazwaZadania()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Zrodlo/a.txt", "a"));
        QDir().mkpath(f + "/Arch");
        QDir().mkpath(f + "/Kopie");
        // Nine characters forty times make 360, more than a file name can hold. In the safe form
        // the blanks and Polish letters become one underscore each.
        const QString nazwa = QString("Kopia ąę ").repeated(40);
        // 219 characters, since a dash, the 19 of the stamp and ".zip" bring the name to 243.
        const QString skrocona = QString("Kopia____").repeated(40).left(219);
        // Stands for an archive of an earlier run. It carries the same shortened name, which is
        // how pruning has to recognize it.
        QFile stare(f + "/Arch/" + skrocona + "-2016-03-01 22-00-00.zip");
        QVERIFY(stare.open(QIODevice::WriteOnly));
        stare.close();
        const qint64 arch = Dodaj({nazwa, Czas(-60), 0, 1, f + "/Zrodlo", f + "/Arch"});
        const qint64 kopia = Dodaj({nazwa, Czas(-50), 0, 0, f + "/Zrodlo", f + "/Kopie"});
        TParametryZadania p;
        // Only the newest archive is to be kept, so the older file must be gone after the pass.
        p.OpcLimit = 1;
        QCOMPARE(Przebieg({}, p)->WykonaneZadania(), 2);
        // The empty file that stands for the older archive cannot be read: that is said, and the
        // new archive is made all the same.
        QVERIFY2(
            Pole(arch, "serror").startsWith("Wykonano z ostrzeżeniami (1):\nPoprzednie archiwum pominięte: "),
            qPrintable(Pole(arch, "serror")));
        QCOMPARE(Pole(kopia, "serror"), QString());
        const QStringList zipy = QDir(f + "/Arch").entryList(QDir::Files);
        QCOMPARE(zipy.size(), 1);
        QVERIFY(zipy.first().startsWith(skrocona + "-"));
        QVERIFY(!zipy.first().contains("2016-03-01"));
        // With ".part" and the ZIP library's ".XXXXXX" it just fits.
        QCOMPARE(QFile::encodeName(zipy.first()).size() + 5 + 7, 255);
        QCOMPARE(QProcess::execute("unzip", {"-tq", f + "/Arch/" + zipy.first()}), 0);
        const QStringList foldery = QDir(f + "/Kopie").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(foldery.size(), 1);
        QVERIFY(foldery.first().startsWith(skrocona + "-"));
        QVERIFY(QFileInfo::exists(f + "/Kopie/" + foldery.first() + "/Zrodlo/a.txt"));
    }

    // Blanks around the source and target of a folder compression are not part of the path.
    void kompresjaZOdstepamiWokolFolderow()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Zrodlo/a.txt", "a"));
        QDir().mkpath(f + "/Arch");
        const qint64 id = Dodaj({"Odstepy", Czas(-60), 0, 1, "  " + f + "/Zrodlo  ", " " + f + "/Arch "});
        QCOMPARE(Przebieg()->WykonaneZadania(), 1);
        QCOMPARE(Pole(id, "serror"), QString());
        const QStringList zipy = QDir(f + "/Arch").entryList({"Odstepy-*.zip"});
        QCOMPARE(zipy.size(), 1);
        // unzip -t reads every entry and compares its checksum; the result is 0 only for a sound
        // archive.
        QCOMPARE(QProcess::execute("unzip", {"-tq", f + "/Arch/" + zipy.first()}), 0);
    }

    // A file changed behind the copy (a short write on a flaky disk, a network mount) fails the
    // copy before the dated folder gets its name; how closely is the setting's choice.
    void kopiaSprawdzanaPrzedNadaniemNazwy_data()
    {
        QTest::addColumn<int>("tryb");
        QTest::addColumn<bool>("skrocony"); // else one byte changed, same size
        QTest::addColumn<bool>("blad");
        // The modes are 0 for no check, 1 for sizes and 2 for contents. A changed byte at equal
        // size is therefore found only with 2, and a shortened file with either of the two.
        QTest::newRow("sizes, cut short") << 1 << true << true;
        QTest::newRow("sizes, byte changed") << 1 << false << false;
        QTest::newRow("contents, byte changed") << 2 << false << true;
        QTest::newRow("contents, cut short") << 2 << true << true;
        QTest::newRow("off, cut short") << 0 << true << false;
    }

    void kopiaSprawdzanaPrzedNadaniemNazwy()
    {
        QFETCH(int, tryb);
        QFETCH(bool, skrocony);
        QFETCH(bool, blad);
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Dane/pod/x.txt", QByteArray(300000, 'x')));
        QVERIFY(Plik(f + "/Dane/y.txt", "y"));
        QDir().mkpath(f + "/Kopie");
        // The hook runs when the copy is written but not yet checked and gets the path of the
        // copied folder. A QVERIFY that fails in here leaves just the lambda.
        TZadaniaFolderow::PoKopiowaniu = [skrocony](const QString &kopia) {
            QFile p(kopia + "/pod/x.txt");
            QVERIFY(p.open(QIODevice::ReadWrite));
            if (skrocony) {
                QVERIFY(p.resize(1000));
            } else {
                // The byte lies in the middle of 300000 equal ones, so a check of the beginning or
                // the end alone would miss it.
                p.seek(150000);
                p.write("Z");
            }
        };
        const qint64 id = Dodaj({"Kopia", Czas(-60), 0, 0, f + "/Dane", f + "/Kopie"});
        TParametryZadania p;
        p.OpcSprawdzanieKopii = tryb;
        auto z = Przebieg(QString(), p);
        // The hook is static. It is cleared before the checks, because a failed check leaves the
        // test and would otherwise pass it on to the next one.
        TZadaniaFolderow::PoKopiowaniu = nullptr;
        QCOMPARE(z->WykonaneZadania(), 1);
        const QString serror = Pole(id, "serror");
        const QStringList foldery = QDir(f + "/Kopie").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (blad) {
            QVERIFY2(serror.startsWith("Kopia pliku " + f + "/Kopie/"), qPrintable(serror));
            QVERIFY2(serror.contains("/Dane/pod/x.txt"), qPrintable(serror));
            // Nothing is left under the final name, nor under the .part name, which this listing
            // would show too.
            QVERIFY(foldery.isEmpty());
            QVERIFY(Historia(id).first().contains("|1|"));
        } else {
            QCOMPARE(serror, QString());
            QCOMPARE(foldery.size(), 1);
        }
    }

    // Flips a byte inside the compressed data of the first entry, keeping the file's time as
    // rot on a disk would.
    static void Uszkodz(const QString &archiwum)
    {
        const QDateTime czas = QFileInfo(archiwum).lastModified();
        QFile z(archiwum);
        QVERIFY(z.open(QIODevice::ReadWrite));
        // A ZIP file begins with the local header of its first entry. The fixed part has 30 bytes
        // and holds the length of the name at 26 and of the extra field at 28, low byte first.
        const QByteArray naglowek = z.read(30);
        const auto u = [&](int k) { return static_cast<unsigned char>(naglowek[k]); };
        // The data follow the name and the extra field. For "a.txt" with no extra field they would
        // start at 30 + 5 = 35, and the byte changed would be number 55.
        const qint64 dane = 30 + (u(26) | u(27) << 8) + (u(28) | u(29) << 8);
        z.seek(dane + 20);
        const char c = z.read(1)[0];
        z.seek(dane + 20);
        // Flipping one bit makes sure the byte differs from before, and the file keeps its size.
        z.write(QByteArray(1, static_cast<char>(c ^ 0x40)));
        QVERIFY(z.setFileTime(czas, QFileDevice::FileModificationTime));
    }

    // "Sprawdź archiwa" checks every archive of the task and records a history row; a pass checks
    // the oldest archives not checked for the set number of days, within its bound, and
    // remembers what it checked.
    void sprawdzanieArchiwow()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Zrodlo/a.txt", QByteArray(20000, 'a') + QByteArray("koniec")));
        QDir().mkpath(f + "/Arch");
        const qint64 id = Dodaj({"Rot", Czas(-60), 1, 1, f + "/Zrodlo", f + "/Arch"});
        const QString ids = QString::number(id);
        TParametryZadania p;
        p.IDSYSTEMU = fApp->IDSYSTEMU;
        // The time allowed for older archives is used up at once, yet one is still checked, so the
        // passes below move on by a single archive.
        p.LimitStarychMs = 0; // one archive per pass
        // Three days give three different stamps and so three archives. The task is started on
        // demand, so its planned time does not matter.
        for (const char *dzien : {"2026-03-01 10:00:00", "2026-03-02 10:00:00", "2026-03-03 10:00:00"}) {
            TZegar::UstawDlaTestow(Naiwny(dzien));
            Przebieg(ids, p);
            QCOMPARE(Pole(id, "serror"), QString());
        }
        const QStringList zipy = QDir(f + "/Arch").entryList({"Rot-*.zip"}, QDir::Files, QDir::Name);
        QCOMPARE(zipy.size(), 3);
        // The names differ only in the stamp, which sorts by time, so the first one is the oldest.
        const QString najstarsze = f + "/Arch/" + zipy[0];
        TSprawdzeniaArchiwow tabela(*Baza(), fApp->IDSYSTEMU);
        // Already recorded as good before any damage. The later check therefore has to read the
        // file again and cannot go by this entry.
        QVERIFY(tabela.Ostatnie(najstarsze) && tabela.Ostatnie(najstarsze)->Dobre);
        QVERIFY(QFile::copy(najstarsze, f + "/dobre.zip"));
        Uszkodz(najstarsze);

        // The window's command: every archive, one history row; the damage is the task's last
        // result (a failure) until a sound check, its schedule untouched.
        const QString dt = Pole(id, "dt");
        // The check is no run of the task, so neither its next time nor its last end may change.
        const QString dtk = Pole(id, "dtk");
        auto z = std::make_unique<TZadanie>(Baza(), fHost, p);
        z->UruchomSprawdzenie(ids);
        QVERIFY(z->wait(60000));
        QCOMPARE(Pole(id, "dt"), dt);
        QCOMPARE(Pole(id, "dtk"), dtk);
        QCOMPARE(z->Niepowodzenia().size(), 1);
        const QString wiersz = Historia(id).last();
        QVERIFY2(wiersz.contains("|1|Archiwum " + zipy[0] + " nie przeszło sprawdzenia: a.txt: "),
                 qPrintable(wiersz));
        QVERIFY2(wiersz.contains("(sprawdzono archiwa: 3, uszkodzone: 1)"), qPrintable(wiersz));
        // The history row ends with the very text stored in serror, so the window and the history
        // show the same.
        QVERIFY2(wiersz.endsWith("|" + Pole(id, "serror")), qPrintable(Pole(id, "serror")));
        QVERIFY(TOstatniWynik::Rodzaj(Pole(id, "serror"), Pole(id, "dtk")) == TRodzajWyniku::Blad);
        {
            // The sound copy is put back, and remove() comes first because QFile::copy() does not
            // overwrite. The check that follows clears the error, and damaging the file once more
            // brings it back.
            QVERIFY(QFile::remove(najstarsze) && QFile::copy(f + "/dobre.zip", najstarsze));
            auto z2 = std::make_unique<TZadanie>(Baza(), fHost, p);
            z2->UruchomSprawdzenie(ids);
            QVERIFY(z2->wait(60000));
            QCOMPARE(Pole(id, "serror"), QString());
            Uszkodz(najstarsze);
            auto z3 = std::make_unique<TZadanie>(Baza(), fHost, p);
            z3->UruchomSprawdzenie(ids);
            QVERIFY(z3->wait(60000));
            QVERIFY(!Pole(id, "serror").isEmpty());
        }
        QVERIFY(tabela.Ostatnie(najstarsze) && !tabela.Ostatnie(najstarsze)->Dobre);
        QVERIFY(tabela.Ostatnie(f + "/Arch/" + zipy[1])->Dobre);

        // A month on: each pass checks the oldest due archive, one per pass with this bound; the
        // damaged one is reported, and never deleted by the check.
        tabela.UsunZadanie(id);
        TZegar::UstawDlaTestow(Naiwny("2026-04-10 10:00:00"));
        Przebieg(ids, p);
        QVERIFY2(Pole(id, "serror").startsWith("Archiwum " + zipy[0] + " nie przeszło sprawdzenia: a.txt: "),
                 qPrintable(Pole(id, "serror")));
        QVERIFY(QFileInfo::exists(najstarsze));
        const auto sprawdzone = tabela.Zadania(id);
        // The archive just made is recorded by its own run; besides it there was time for one old
        // archive, the oldest.
        QCOMPARE(int(sprawdzone.size()), 2); // the new archive and the oldest one
        QVERIFY(!sprawdzone.at(najstarsze).Dobre);
        QVERIFY(!sprawdzone.count(f + "/Arch/" + zipy[1]));
        TZegar::UstawDlaTestow(Naiwny("2026-04-11 10:00:00"));
        Przebieg(ids, p);
        // The damaged archive is on record now and its turn is over. This pass takes the second
        // oldest, which is sound, so the task ends without an error, while the third still waits.
        QCOMPARE(Pole(id, "serror"), QString());
        QVERIFY(tabela.Zadania(id).at(f + "/Arch/" + zipy[1]).Dobre);
        QVERIFY(!tabela.Zadania(id).count(f + "/Arch/" + zipy[2]));
    }

    // A byte flipped in the data of an entry the next run reuses: the run compresses that file
    // anew, its history row and its one warning (the pass's notice) name the damaged archive,
    // which the table of checks now records as damaged.
    void uszkodzonePoprzednieArchiwum()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Zrodlo/a.txt", QByteArray(20000, 'a') + QByteArray("koniec")));
        QDir().mkpath(f + "/Arch");
        const qint64 id = Dodaj({"Rot", Czas(-60), 1, 1, f + "/Zrodlo", f + "/Arch"});
        // Reuse needs the file's status older than the time stamps' step at the listing.
        TDostepPliku::TOpis o;
        QVERIFY(TDostepPliku::Opisz(QFile::encodeName(f + "/Zrodlo/a.txt").toStdString(), o));
        // Waits until the file's last change is older than one step of the time stamps. Within the
        // step a further change could leave the same time, and the file would be packed anew
        // instead of being reused.
        while (TDostepPliku::ZegarNs() - o.ZmianaNs <= TDostepPliku::KrokCzasuNs(o))
            QThread::msleep(10);
        TZegar::UstawDlaTestow(Naiwny("2026-03-01 10:00:00"));
        Przebieg(QString::number(id));
        const QStringList przed = QDir(f + "/Arch").entryList({"Rot-*.zip"});
        QCOMPARE(przed.size(), 1);
        // The source stays as it is, so the next run would take this entry over from the old
        // archive; that is where the damage must be noticed.
        Uszkodz(f + "/Arch/" + przed[0]);
        TZegar::UstawDlaTestow(Naiwny("2026-03-02 10:00:00"));
        auto z = Przebieg(QString::number(id));
        const QString uwaga =
            "Poprzednie archiwum " + przed[0] + " jest uszkodzone (a.txt); plik spakowano na nowo";
        // The run succeeds with one warning, because the file could be packed again from the
        // source.
        QCOMPARE(z->Ostrzezenia().size(), 1);
        QCOMPARE(z->Ostrzezenia()[0].Uwagi, QStringList{uwaga});
        QVERIFY2(Historia(id).last().contains(uwaga), qPrintable(Historia(id).last()));
        TSprawdzeniaArchiwow tabela(*Baza(), fApp->IDSYSTEMU);
        QVERIFY(tabela.Ostatnie(f + "/Arch/" + przed[0]) && !tabela.Ostatnie(f + "/Arch/" + przed[0])->Dobre);
        const QStringList po = QDir(f + "/Arch").entryList({"Rot-*.zip"});
        QCOMPARE(po.size(), 2);
        // The listing is sorted by name, so po[1] is the newer archive. It must be sound, with
        // nothing taken over from the damaged entry.
        QCOMPARE(QProcess::execute("unzip", {"-tq", f + "/Arch/" + po[1]}), 0);
    }

    // A byte flipped in the new archive after it was written and before it was read back: the
    // run fails, the archive never gets its name and nothing is pruned.
    void archiwumUszkodzonePrzedSprawdzeniem()
    {
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Zrodlo/a.txt", QByteArray(20000, 'a') + QByteArray("koniec")));
        QDir().mkpath(f + "/Arch");
        const qint64 id = Dodaj({"Nowe", Czas(-60), 1, 1, f + "/Zrodlo", f + "/Arch"});
        TParametryZadania p;
        // With a limit of one, a successful second run would delete the first archive. The failed
        // one must leave it.
        p.OpcLimit = 1;
        TZegar::UstawDlaTestow(Naiwny("2026-03-01 10:00:00"));
        Przebieg(QString::number(id), p);
        const QStringList przed = QDir(f + "/Arch").entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(przed.size(), 1);
        // The hook gets the finished but still unnamed archive just before it is read back. As it
        // is static, it is cleared right after the pass.
        TKompresja::PrzedSprawdzeniem = [](const QString &plik) { Uszkodz(plik); };
        TZegar::UstawDlaTestow(Naiwny("2026-03-02 10:00:00"));
        Przebieg(QString::number(id), p);
        TKompresja::PrzedSprawdzeniem = nullptr;
        const QString serror = Pole(id, "serror");
        QVERIFY2(serror.startsWith("Archiwum nie przeszło sprawdzenia: a.txt: "), qPrintable(serror));
        QVERIFY(Historia(id).last().contains("|1|Archiwum nie przeszło sprawdzenia: a.txt: "));
        // Compared with hidden files included: the first archive is still there and no remainder
        // of the second one has joined it.
        QCOMPARE(QDir(f + "/Arch").entryList(QDir::Files | QDir::Hidden), przed);
    }

    void kompresja()
    {
        const QString f = fFolder->path();
        // The file lies in a subfolder, so the archive has to take in the tree below the source
        // and not just its top level.
        QVERIFY(Plik(f + "/Zrodlo/pod/a.txt", QByteArray(5000, 'a')));
        QDir().mkpath(f + "/Arch");
        const qint64 id = Dodaj({"Archiwum", Czas(-60), 0, 1, f + "/Zrodlo", f + "/Arch"});
        QCOMPARE(Przebieg()->WykonaneZadania(), 1);
        QCOMPARE(Pole(id, "serror"), QString());
        const QStringList zipy = QDir(f + "/Arch").entryList({"Archiwum-*.zip"});
        QCOMPARE(zipy.size(), 1);
        QCOMPARE(QProcess::execute("unzip", {"-tq", f + "/Arch/" + zipy.first()}), 0);
    }

    // A task whose archives are encrypted runs only with its password from the secret store,
    // which never reaches data.db; 7-Zip opens the archive with it.
    void kompresjaSzyfrowana()
    {
        // Set before the first pass, so that the test and the runner look for the password in the
        // same place.
        TSekrety::UzywajMagazynu(false);
        const QString f = fFolder->path();
        QVERIFY(Plik(f + "/Zrodlo/a.txt", QByteArray(5000, 'a')));
        QDir().mkpath(f + "/Arch");
        const qint64 id = Dodaj({"Szyfr", Czas(-60), 0, 1, f + "/Zrodlo", f + "/Arch"});
        TOpcjeZadan(*Baza(), fApp->IDSYSTEMU).Zapisz(id, TKompresja::KluczSzyfrowania, QStringLiteral("1"));
        // The application's own parameters are used here, as they carry what the runner needs to
        // get at the password. This first run has none stored and must fail before any archive is
        // made.
        QCOMPARE(Przebieg(QString::number(id), fApp->ParametryZadania())->WykonaneZadania(), 1);
        QVERIFY2(Pole(id, "serror").startsWith("Brak hasła szyfrowania archiwum"),
                 qPrintable(Pole(id, "serror")));
        QVERIFY(QDir(f + "/Arch").entryList({"Szyfr-*.zip"}).isEmpty());

        const QString haslo = QStringLiteral("Tajne hasło 7");
        TSekrety sekrety(fApp->SciezkaUstawien());
        // The key is formed from the installation and the task id, so the password belongs to this
        // one task.
        QVERIFY(sekrety.Zapisz(TKompresja::KluczHasla(fApp->IDSYSTEMU, id), haslo));
        QCOMPARE(Przebieg(QString::number(id), fApp->ParametryZadania())->WykonaneZadania(), 1);
        QCOMPARE(Pole(id, "serror"), QString());
        const QStringList zipy = QDir(f + "/Arch").entryList({"Szyfr-*.zip"});
        QCOMPARE(zipy.size(), 1);
        if (QProcess::execute("7zz", {"i"}) != 0)
            QSKIP("7zz (Debian package 7zip) is not installed");
        QCOMPARE(QProcess::execute("7zz", {"t", "-p" + haslo, f + "/Arch/" + zipy.first()}), 0);
        // A wrong password must fail. Without this check an archive that was not encrypted at all
        // would pass the line above.
        QVERIFY(QProcess::execute("7zz", {"t", "-pinne", f + "/Arch/" + zipy.first()}) != 0);
        QFile db(fApp->_PATH_DATA + "data.db");
        QVERIFY(db.open(QIODevice::ReadOnly));
        const QByteArray tresc = db.readAll();
        QVERIFY(!tresc.contains(haslo.toUtf8()));
        // The file is searched for the UTF-16 form as well, the one in which a QString holds its
        // text, at two bytes for each unit.
        QVERIFY(!tresc.contains(QByteArray(reinterpret_cast<const char *>(haslo.utf16()), haslo.size() * 2)));
    }

    // The archive goes off the machine once it has its final name; a server out of reach fails
    // the task with the reason and leaves the archive at home, and the next run catches up.
    void kopiaPozaKomputerem()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("rclone")).isEmpty())
            QSKIP("rclone is not installed");
        const QString f = fFolder->path();
        // The remote "biuro" is an alias for a local folder, so rclone goes through its usual
        // steps without a network.
        QVERIFY(
            Plik(f + "/rclone.conf", "[biuro]\ntype = alias\nremote = " + (f + "/serwer").toUtf8() + "\n"));
        // Points rclone to this file, so the settings of the user who runs the tests are neither
        // read nor changed.
        qputenv("RCLONE_CONFIG", (f + "/rclone.conf").toUtf8());
        QVERIFY(Plik(f + "/Zrodlo/a.txt", QByteArray(5000, 'a')));
        QDir().mkpath(f + "/Arch");
        const qint64 id = Dodaj({"Zdalne", Czas(-60), 0, 1, f + "/Zrodlo", f + "/Arch"});
        TOpcjeZadan opcje(*Baza(), fApp->IDSYSTEMU);
        // This remote is missing from the configuration, which makes the upload fail while the
        // archive itself is fine.
        opcje.Zapisz(id, TCelZdalny::KluczAdres, "rclone:nieznany:archiwa");
        TParametryZadania p;
        p.PlikUstawien = fApp->SciezkaUstawien();
        QCOMPARE(Przebieg(QString::number(id), p)->WykonaneZadania(), 1);
        QVERIFY2(Pole(id, "serror").startsWith("Kopia poza komputerem (rclone:nieznany:archiwa)"),
                 qPrintable(Pole(id, "serror")));
        const QStringList zipy = QDir(f + "/Arch").entryList({"Zdalne-*.zip"});
        // The failure concerns only the copy elsewhere; the archive stays in its folder under its
        // final name.
        QCOMPARE(zipy.size(), 1);

        opcje.Zapisz(id, TCelZdalny::KluczAdres, "rclone:biuro:archiwa");
        // The next run's archive needs a stamp of its own.
        const QString stempel = TDataTekst::Tekst(TZegar::Teraz());
        // The stamp has a resolution of one second. Two archives within the same second would have
        // one name, and the second would be refused as already existing.
        QTRY_VERIFY_WITH_TIMEOUT(TDataTekst::Tekst(TZegar::Teraz()) != stempel, 60000);
        QCOMPARE(Przebieg(QString::number(id), p)->WykonaneZadania(), 1);
        QCOMPARE(Pole(id, "serror"), QString());
        const QStringList naSerwerze = QDir(f + "/serwer/archiwa").entryList(QDir::Files | QDir::Hidden);
        // Two files after one successful upload: the new archive and the one that could not be
        // sent before.
        QCOMPARE(naSerwerze.size(), 2);
        QVERIFY(naSerwerze.contains(zipy.first()));
        // Each is unpacked for testing from the server's folder, so a cut transfer would be found.
        for (const QString &z : naSerwerze)
            QCOMPARE(QProcess::execute("unzip", {"-tq", f + "/serwer/archiwa/" + z}), 0);
    }
};

// Builds a QCoreApplication, so the runner works without a display; messages go to the recording
// host and open no window.
QTEST_GUILESS_MAIN(TZadanieTest)
#include "ZadanieTest.moc"
