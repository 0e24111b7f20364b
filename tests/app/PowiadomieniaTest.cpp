// Failed and missed runs reach the user: one desktop notice per pass (through a stand-in
// notification service on a private session bus), and a warning on the tray icon until the
// history window is opened.
#include "app/Zasobnik.h"
#include "app/core/Aplikacja.h"
#include "app/fGlowny.h"
#include "db/BinDatabase.h"
#include "storage/IniFile.h"
#include "tasks/record/DataTekst.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"
#include "ui/update/Aktualizacje.h"

#include "BezPrawaOdczytu.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

class PowiadomieniaTest : public QObject
{
    Q_OBJECT

    QTemporaryDir fBus;
    // Zero means that no daemon was started. The daemon forks away from the QProcess that launched
    // it, so this number is the only handle left for ending it.
    qint64 fPidDemona = 0;
    QProcess fUsluga;
    // Renewed by init() for each test, so that tasks, settings and history never pass from one
    // test to another.
    std::unique_ptr<QTemporaryDir> fDir;

    // Kept beside the bus and not in fDir, because the service is given the path once, at its
    // start, while fDir changes with each test.
    QString Dziennik() const { return fBus.path() + QStringLiteral("/powiadomienia.jsonl"); }

    QList<QJsonObject> Powiadomienia() const
    {
        QList<QJsonObject> w;
        QFile f(Dziennik());
        // A journal that does not exist yet means no notices so far, not an error; the tests poll
        // this method while they wait.
        if (!f.open(QIODevice::ReadOnly))
            return w;
        // The last line also ends with a line break, so the split leaves an empty piece that must
        // not count as a notice.
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.isEmpty())
                w << QJsonDocument::fromJson(l).object();
        return w;
    }

    // Makes a window whose program folder is fDir, with the notices switched on or off. Returns
    // null when FormCreate() refuses, so callers check the result before using it.
    std::unique_ptr<TfGlowny> Utworz(bool powiadomienia)
    {
        const QString exe = fDir->path() + QStringLiteral("/RurozedeDudevo");
        QDir().mkpath(fDir->path() + QStringLiteral("/data"));
        {
            // The scope closes the ini file before the window is made, so that FormCreate()
            // already finds the value in it.
            TIniFile ini(fDir->path() + QStringLiteral("/data/config.ini"));
            ini.WriteBool(QStringLiteral("Ustawienia"), QStringLiteral("ErrorNotices"), powiadomienia);
        }
        auto w = std::make_unique<TfGlowny>(exe);
        // Has to be set before FormCreate(), as there is no real command line for this window.
        w->Argumenty = QStringList{exe};
        if (!w->FormCreate())
            return nullptr;
        return w;
    }

    // Due copies from a folder that does not exist, run by one periodic pass.
    void NieudanyPrzebieg(TfGlowny &w, int liczba)
    {
        TAplikacja &app = w.Aplikacja();
        // A minute in the past makes the tasks due at the first pass.
        const QString dt = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        // The tasks are named "Kopia 1", "Kopia 2" and so on, and the tests look for these names.
        // The last arg() takes two values at once, filling %3 and both places of %4 in one step,
        // so a percent sign in the folder's path cannot be taken for a marker.
        for (int i = 1; i <= liczba; ++i)
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel) "
                               "VALUES ('%1','Kopia %2','%3',0,0,0,'%4/brak','%4/cel')")
                    .arg(app.IDSYSTEMU)
                    .arg(i)
                    .arg(dt, fDir->path()));
        // Rows written through the window's own connection: the list reload finds them.
        w.OdswiezDrzewo();
        w.Timer->start();
        // One history row for each task shows that all have run. The pass itself ends a little
        // later, so its pointer is awaited too, and then the events still queued are handled; only
        // after that are the notice and the tray mark compared.
        QTRY_COMPARE_WITH_TIMEOUT(app.BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history"),
                                  qint64(liczba), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(w.Zadanie == nullptr, 10000);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // A write to a bus or pipe whose other end has gone would otherwise kill the test process;
        // ignored, it only returns an error.
        std::signal(SIGPIPE, SIG_IGN);
        QVERIFY(fBus.isValid());
        QProcess p;
        // Both prints go to standard output, the address first and the process number second,
        // hence the two lines expected below. With --fork the launched process ends once the
        // daemon is set up, so waiting for its end is waiting for the bus.
        p.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--print-address=1"),
                 QStringLiteral("--print-pid=1"), QStringLiteral("--fork")});
        QVERIFY(p.waitForFinished(10000));
        const QStringList linie =
            QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 2);
        fPidDemona = linie[1].toLongLong();
        // Before anything opens the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", linie[0].toUtf8());

        // Lets errors of the Python script show up in the test's own output.
        fUsluga.setProcessChannelMode(QProcess::ForwardedChannels);
        fUsluga.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(TORMELIN_SOURCE_DIR "/tests/app/usluga_powiadomien.py"), Dziennik()});
        // A started process does not yet own its name on the bus. The name is awaited as well,
        // since a notice sent before that would reach nobody.
        QVERIFY(fUsluga.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     QStringLiteral("org.freedesktop.Notifications")),
                                 10000);
    }

    void cleanupTestCase()
    {
        fUsluga.terminate();
        fUsluga.waitForFinished(5000);
        // The test for a positive number matters: kill() with 0 would signal the test's own
        // process group.
        if (fPidDemona > 0)
            ::kill(static_cast<pid_t>(fPidDemona), SIGTERM);
    }

    void init()
    {
        fDir = std::make_unique<QTemporaryDir>();
        QVERIFY(fDir->isValid());
        qputenv("XDG_CONFIG_HOME", (fDir->path() + QStringLiteral("/cfg")).toUtf8());
        // Each test counts notices from zero.
        QFile::remove(Dziennik());
        TMessageBoxHook::Wlacz(true);
        TMessageBoxHook::Wyczysc();
        // Makes the window believe there is no network, so that the update check cannot disturb
        // the test.
        TAktualizacje::Haki().IsConnect = [] { return false; };
    }

    void cleanup()
    {
        // Runs after the test function has returned, when its window is already gone, so the
        // folder can be removed.
        TMessageBoxHook::Wyczysc();
        fDir.reset();
    }

    // The notice spells out the first failure and only counts the others: 5 failures give "i 4
    // inne" and 7 give "i 6 innych", which also covers both Polish plural forms. A single failure
    // has no such ending.
    void OneNoticePerPass_data()
    {
        QTest::addColumn<int>("nieudane");
        QTest::addColumn<bool>("wlaczone");
        QTest::addColumn<QString>("koniec");
        QTest::newRow("jedno") << 1 << true << "";
        QTest::newRow("piec w jednym przebiegu") << 5 << true << "\n… i 4 inne";
        QTest::newRow("siedem w jednym przebiegu") << 7 << true << "\n… i 6 innych";
        QTest::newRow("powiadomienia wylaczone") << 2 << false << "";
    }

    void OneNoticePerPass()
    {
        QFETCH(int, nieudane);
        QFETCH(bool, wlaczone);
        QFETCH(QString, koniec);
        auto w = Utworz(wlaczone);
        QVERIFY(w);
        QVERIFY(!w->Zasobnik()->Ostrzezenie());
        // The cache key identifies an icon's content, so a different key later on shows that the
        // icon was changed.
        const qint64 ikonaZwykla = w->Zasobnik()->Ikona()->icon().cacheKey();
        NieudanyPrzebieg(*w, nieudane);

        if (wlaczone)
            QTRY_COMPARE_WITH_TIMEOUT(Powiadomienia().size(), 1, 5000);
        // The wait above ends at the first notice. This pause gives a surplus one time to arrive,
        // or with notices switched off any at all, before they are counted.
        QTest::qWait(300);
        const QList<QJsonObject> p = Powiadomienia();
        QCOMPARE(p.size(), wlaczone ? 1 : 0);
        if (wlaczone) {
            QCOMPARE(p[0]["summary"].toString(), QStringLiteral("Tormelin Backup: błąd zadania"));
            // The reason is read from the database and not written out here, because its wording
            // comes from the run itself.
            const QString blad = w->Aplikacja().BinDB->GetValue(
                QStringLiteral("SELECT serror FROM dkt_backups WHERE nazwa='Kopia 1'"), QString());
            QVERIFY(!blad.isEmpty());
            // The body of a notice may hold markup, so the name and the reason arrive escaped.
            QCOMPARE(p[0]["body"].toString(), (QStringLiteral("Kopia 1: ") + blad).toHtmlEscaped() + koniec);
            // The list alternates between key and label. The key "raporty" is what comes back when
            // the user clicks.
            QCOMPARE(p[0]["actions"].toVariant().toStringList(),
                     (QStringList{QStringLiteral("raporty"), QStringLiteral("Pokaż raporty")}));
            // A failure stays on the desktop until it is seen.
            QCOMPARE(p[0]["urgency"].toInt(), 2);
            QCOMPARE(p[0]["icon"].toString(), QStringLiteral("dialog-error"));
        }
        // The tray warns whatever the setting, and names the failed tasks.
        QVERIFY(w->Zasobnik()->Ostrzezenie());
        QVERIFY(w->Zasobnik()->Ikona()->icon().cacheKey() != ikonaZwykla);
        QCOMPARE(w->Zasobnik()->Ikona()->toolTip(), w->Zasobnik()->Podpowiedz());
        // Asks for five names at most: with 7 failures "Kopia 1" to "Kopia 5" must be there, and
        // nothing is said about the other two.
        for (int i = 1; i <= qMin(nieudane, 5); ++i)
            QVERIFY2(w->Zasobnik()->Podpowiedz().contains(QStringLiteral("Kopia %1").arg(i)),
                     qPrintable(w->Zasobnik()->Podpowiedz()));
    }

    // Runs that leave out a file they cannot read are done: one notice for the pass names the
    // first, the list says "Wykonano z ostrzeżeniami" in the warning colour with the warnings
    // in its tooltip, and the tray gets no failure mark.
    void WarningsGetOneNoticeAndNoTrayMark()
    {
        auto w = Utworz(true);
        QVERIFY(w);
        TAplikacja &app = w->Aplikacja();
        const QString zrodlo = fDir->path() + QStringLiteral("/zrodlo");
        QDir().mkpath(zrodlo);
        QDir().mkpath(fDir->path() + QStringLiteral("/cel"));
        {
            QFile f(zrodlo + QStringLiteral("/tajny.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Takes all rights from the file, so that the copy has to leave it out and go on.
        QVERIFY(QFile::setPermissions(zrodlo + QStringLiteral("/tajny.txt"), {}));
        const QString dt = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        // Both tasks copy the same folder and so skip the same file. One notice must stand for
        // both, which gives the ending "i 1 inne".
        for (int i = 1; i <= 2; ++i)
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel) "
                               "VALUES ('%1','Kopia %2','%3',0,0,0,'%4/zrodlo','%4/cel')")
                    .arg(app.IDSYSTEMU)
                    .arg(i)
                    .arg(dt, fDir->path()));
        // Permission bits alone do not keep root from reading. The object is created after the
        // files are prepared and lasts until the end of the test.
        TBezPrawaOdczytu bezPrawa;
        w->OdswiezDrzewo();
        w->Timer->start();
        // Status 2 in the history marks a run that was done with warnings.
        QTRY_COMPARE_WITH_TIMEOUT(
            app.BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history WHERE status=2"), qint64(2), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(w->Zadanie == nullptr, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(Powiadomienia().size(), 1, 5000);
        const QJsonObject p = Powiadomienia().first();
        QCOMPARE(p["summary"].toString(),
                 QStringLiteral("Tormelin Backup: zadanie wykonane z ostrzeżeniami"));
        const QString pominiety = QStringLiteral("Pominięto ") + zrodlo + QStringLiteral("/tajny.txt: ");
        // Only the start and the end are compared, as the reason between them is the system's
        // text.
        QVERIFY2(p["body"].toString().startsWith((QStringLiteral("Kopia 1: ") + pominiety).toHtmlEscaped())
                     && p["body"].toString().endsWith(QStringLiteral("\n… i 1 inne")),
                 qPrintable(p["body"].toString()));
        // A warning is a normal notice, which the desktop lets expire.
        QCOMPARE(p["urgency"].toInt(), 1);
        QCOMPARE(p["icon"].toString(), QStringLiteral("dialog-warning"));
        QVERIFY(!w->Zasobnik()->Ostrzezenie());

        w->Pokaz();
        w->OdswiezDrzewo();
        TModelZadan *m = w->Lista()->Model;
        // The row is found by its id, 1 for the first task in a new database, so the order of the
        // list does not matter.
        const QModelIndex wynik = m->index(m->WierszId(QStringLiteral("1")), TModelZadan::kWynik);
        QCOMPARE(wynik.data().toString(), QStringLiteral("Wykonano z ostrzeżeniami"));
        QCOMPARE(wynik.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(190, 110, 0));
        QVERIFY(wynik.data(Qt::ToolTipRole).toString().contains(pominiety));
    }

    void ActionOpensTheHistoryAndClearsTheWarning()
    {
        auto w = Utworz(true);
        QVERIFY(w);
        NieudanyPrzebieg(*w, 1);
        QTRY_COMPARE_WITH_TIMEOUT(Powiadomienia().size(), 1, 5000);
        QVERIFY(w->Zasobnik()->Ostrzezenie());

        QStringList okna;
        QTimer zamykacz;
        // The history window is modal and would hold the test inside its own event loop. This
        // timer keeps running there, notes the title of the window and closes it.
        connect(&zamykacz, &QTimer::timeout, this, [&okna] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                okna << m->windowTitle();
                m->close();
            }
        });
        zamykacz.start(50);
        // A click on another program's notice with the same id is not ours.
        QDBusMessage klik = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("test.Sterowanie"), QStringLiteral("Kliknij"));
        // No notice has an id 100 higher, so nothing may happen within the pause: the warning
        // stays and no window opens.
        klik << uint(Powiadomienia()[0]["id"].toInt() + 100) << QStringLiteral("raporty");
        QDBusConnection::sessionBus().call(klik);
        QTest::qWait(300);
        QVERIFY(w->Zasobnik()->Ostrzezenie());
        QVERIFY(okna.isEmpty());

        // Replaces both arguments of the message, so the same call now names the real notice.
        klik.setArguments({uint(Powiadomienia()[0]["id"].toInt()), QStringLiteral("raporty")});
        QDBusConnection::sessionBus().call(klik);
        // The call returns once the service has answered; the click itself arrives as a separate
        // signal that the event loop has yet to deliver.
        QTRY_VERIFY_WITH_TIMEOUT(!okna.isEmpty(), 5000);
        QCOMPARE(okna.size(), 1);
        QVERIFY(!w->Zasobnik()->Ostrzezenie());
        QCOMPARE(w->Zasobnik()->Ikona()->toolTip(), QStringLiteral("Tormelin Backup"));
    }

    void HistoryButtonClearsTheWarning()
    {
        auto w = Utworz(false);
        QVERIFY(w);
        NieudanyPrzebieg(*w, 1);
        QVERIFY(w->Zasobnik()->Ostrzezenie());
        // Set before PokazHistorie(), which does not return until the window is closed.
        QTimer::singleShot(100, this, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        w->PokazHistorie();
        QVERIFY(!w->Zasobnik()->Ostrzezenie());
    }
};

// Needs the full application object, since these tests create real windows and a tray icon in the
// test process.
QTEST_MAIN(PowiadomieniaTest)
#include "PowiadomieniaTest.moc"
