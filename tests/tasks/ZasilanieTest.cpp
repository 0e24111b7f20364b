/*
 * Runs power actions and a sleep inhibitor against a private D-Bus daemon, on which stub objects
 * answer under logind's service name. The stubs record incoming calls in the shared gDziennik and
 * take their permission answers from it, so a test scripts the answers, runs the real code and
 * compares the log. Stub slots run on fWatek while the test body runs on its own thread, which is
 * why the log has a mutex. The daemon, the bus address variable, the objects and the service name
 * must be set up in that order before any test.
 */
#include "platform/Zasilanie.h"
#include "app/core/Aplikacja.h"
#include "db/BinDatabase.h"
#include "platform/BlokadaUspienia.h"
#include "tasks/GospodarzZadania.h"
#include "tasks/Zadanie.h"
#include "tasks/record/DataTekst.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace {

struct TDziennik
{
    QMutex Mutex;
    QStringList Wywolania;
    QMap<QString, QString> Odpowiedzi; // "CanPowerOff" -> "yes"
    // Outlives a single test: init() clears the log and answers but leaves this descriptor, which
    // the next Inhibit call closes and replaces.
    int ZapisInhibitora = -1;          // write end of the pipe whose read end went out
    void Dodaj(const QString &s)
    {
        QMutexLocker l(&Mutex);
        Wywolania << s;
    }
    // Logs the question and looks up the answer under one lock. A method with no scripted answer
    // gets "yes", so tests only need to script refusals and special replies.
    QString Odpowiedz(const QString &metoda)
    {
        QMutexLocker l(&Mutex);
        Wywolania << metoda;
        return Odpowiedzi.value(metoda, QStringLiteral("yes"));
    }
};

TDziennik gDziennik;

// Stand-in for systemd-logind's manager object.
class TManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    QString CanPowerOff() { return gDziennik.Odpowiedz("CanPowerOff"); }
    QString CanReboot() { return gDziennik.Odpowiedz("CanReboot"); }
    QString CanSuspend() { return gDziennik.Odpowiedz("CanSuspend"); }
    QString CanHibernate() { return gDziennik.Odpowiedz("CanHibernate"); }
    // The bool is logged as a number, so a call with false appears as "PowerOff 0", the form the
    // expected lists use.
    void PowerOff(bool i) { gDziennik.Dodaj(QStringLiteral("PowerOff %1").arg(i)); }
    void Reboot(bool i) { gDziennik.Dodaj(QStringLiteral("Reboot %1").arg(i)); }
    void Suspend(bool i) { gDziennik.Dodaj(QStringLiteral("Suspend %1").arg(i)); }
    void Hibernate(bool i) { gDziennik.Dodaj(QStringLiteral("Hibernate %1").arg(i)); }
    // Ignores the process id. The returned path must match the one TSesja is registered under in
    // initTestCase(), or Terminate would not reach it.
    QDBusObjectPath GetSessionByPID(uint)
    {
        gDziennik.Dodaj("GetSessionByPID");
        return QDBusObjectPath("/org/freedesktop/login1/session/_31");
    }
    // Hands out the read end of a new pipe as the lock and keeps the write end, so a later poll
    // can tell whether the caller still holds it. The unnamed third argument is not logged.
    QDBusUnixFileDescriptor Inhibit(const QString &co, const QString &kto, const QString &,
                                    const QString &tryb)
    {
        gDziennik.Dodaj(QStringLiteral("Inhibit %1 %2 %3").arg(co, kto, tryb));
        int p[2];
        if (::pipe(p) != 0)
            return {};
        QMutexLocker l(&gDziennik.Mutex);
        if (gDziennik.ZapisInhibitora >= 0)
            ::close(gDziennik.ZapisInhibitora);
        gDziennik.ZapisInhibitora = p[1];
        // QDBusUnixFileDescriptor duplicates the descriptor it is given, so the original has to be
        // closed here. Left open, it would keep a reader alive in this process and the inhibitor
        // would look held forever.
        QDBusUnixFileDescriptor fd(p[0]);
        ::close(p[0]);
        return fd;
    }
};

class TSesja : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public slots:
    void Terminate() { gDziennik.Dodaj("Terminate"); }
};

// True while someone still holds the read end of the last inhibitor pipe. The stand-in's own
// copy inside its reply goes away a moment after the reply is sent, so tests wait for release.
bool InhibitorTrzymany()
{
    QMutexLocker l(&gDziennik.Mutex);
    if (gDziennik.ZapisInhibitora < 0)
        return false;
    // An empty pipe with a reader is writable, giving POLLOUT alone. Once the last read end
    // closes, poll reports POLLERR. The zero timeout makes this an instant check.
    pollfd p{gDziennik.ZapisInhibitora, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && !(p.revents & POLLERR);
}

class TGospodarz : public TGospodarzZadania
{
public:
    void OdswiezDrzewo() override {}
    void StartAnimacji() override {}
    void StopAnimacji() override {}
    // Samples the inhibitor at the moment a running task shows its message, the one point where
    // the test can look inside a pass.
    void PokazKomunikat(const QString &) override { TrzymanyPodczasZadania = InhibitorTrzymany(); }
    void WlaczTimer() override {}
    bool TrzymanyPodczasZadania = false;
};

} // namespace

class TZasilanieTest : public QObject
{
    Q_OBJECT
    QProcess fDemon;
    // Zero means no daemon was started, so cleanupTestCase() has nothing to kill.
    qint64 fPidDemona = 0;
    QThread fWatek;
    std::unique_ptr<TManager> fManager;
    std::unique_ptr<TSesja> fSesja;

private slots:
    void initTestCase()
    {
        // With SIGPIPE ignored, writing to a closed pipe or socket returns an error instead of
        // ending the test process.
        std::signal(SIGPIPE, SIG_IGN);
        QProcess p;
        // With --fork the launcher exits once the daemon is running, so waitForFinished() returns
        // and the output holds two lines: address, then pid. The pid is needed later because
        // QProcess no longer tracks the daemon.
        p.start("dbus-daemon", {"--session", "--print-address=1", "--print-pid=1", "--fork"});
        QVERIFY(p.waitForFinished(10000));
        const QStringList linie =
            QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 2);
        fPidDemona = linie[1].toLongLong();
        // Must be set before the system bus is first opened in this process, since the address is
        // read at that point.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", linie[0].toUtf8());

        QDBusConnection polaczenie = QDBusConnection::connectToBus(linie[0], "zastepca");
        QVERIFY(polaczenie.isConnected());
        fManager = std::make_unique<TManager>();
        fSesja = std::make_unique<TSesja>();
        // The stubs get their own thread and event loop so they can reply while the test thread is
        // blocked waiting for a D-Bus answer.
        fWatek.start();
        fManager->moveToThread(&fWatek);
        fSesja->moveToThread(&fWatek);
        QVERIFY(polaczenie.registerObject("/org/freedesktop/login1", fManager.get(),
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(polaczenie.registerObject("/org/freedesktop/login1/session/_31", fSesja.get(),
                                          QDBusConnection::ExportAllSlots));
        // The name is claimed last, so both objects are already reachable when logind's service
        // appears on the bus.
        QVERIFY(polaczenie.registerService("org.freedesktop.login1"));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus("zastepca");
        // The thread must have finished before the stubs and the QThread member are destroyed.
        fWatek.quit();
        fWatek.wait();
        if (fPidDemona > 0)
            ::kill(static_cast<pid_t>(fPidDemona), SIGTERM);
    }

    void init()
    {
        QMutexLocker l(&gDziennik.Mutex);
        gDziennik.Wywolania.clear();
        gDziennik.Odpowiedzi.clear();
    }

    void akcje_data()
    {
        QTest::addColumn<int>("akcja");
        QTest::addColumn<QString>("pytanie");
        QTest::addColumn<QString>("odpowiedz");
        QTest::addColumn<QStringList>("wywolania");
        QTest::newRow("wyłącz") << int(TZasilanie::Wylacz) << "CanPowerOff"
                                << "yes" << QStringList{"CanPowerOff", "PowerOff 0"};
        // "challenge" counts as permission here: the action is still expected to be called.
        QTest::newRow("uruchom ponownie") << int(TZasilanie::UruchomPonownie) << "CanReboot"
                                          << "challenge" << QStringList{"CanReboot", "Reboot 0"};
        QTest::newRow("uśpij") << int(TZasilanie::Uspij) << "CanSuspend"
                               << "yes" << QStringList{"CanSuspend", "Suspend 0"};
        QTest::newRow("hibernuj bez prawa") << int(TZasilanie::Hibernuj) << "CanHibernate"
                                            << "no" << QStringList{"CanHibernate"};
        QTest::newRow("wyłącz niedostępne") << int(TZasilanie::Wylacz) << "CanPowerOff"
                                            << "na" << QStringList{"CanPowerOff"};
        // Logging out asks no permission question; the session is looked up and then terminated.
        QTest::newRow("wyloguj") << int(TZasilanie::Wyloguj) << ""
                                 << "" << QStringList{"GetSessionByPID", "Terminate"};
    }

    void akcje()
    {
        QFETCH(int, akcja);
        QFETCH(QString, pytanie);
        QFETCH(QString, odpowiedz);
        QFETCH(QStringList, wywolania);
        {
            // The inner scope releases the mutex before Wykonaj(), because the stub slots lock it
            // from the other thread and could not answer otherwise.
            QMutexLocker l(&gDziennik.Mutex);
            gDziennik.Odpowiedzi[pytanie] = odpowiedz;
        }
        const QString wynik = TZasilanie::Wykonaj(static_cast<TZasilanie::Akcja>(akcja));
        // An empty result means success. Two logged calls mean the action was reached, while a
        // refusal stops after one: "no" for CanHibernate logs only the question, so the result
        // must carry an error text.
        QCOMPARE(wynik.isEmpty(), wywolania.size() == 2);
        QMutexLocker l(&gDziennik.Mutex);
        QCOMPARE(gDziennik.Wywolania, wywolania);
    }

    void blokadaUspienia()
    {
        {
            TBlokadaUspienia b("test");
            QVERIFY(b.Aktywna());
            QVERIFY(InhibitorTrzymany());
            QCOMPARE(gDziennik.Wywolania, QStringList{"Inhibit sleep Tormelin Backup block"});
        }
        QTRY_VERIFY_WITH_TIMEOUT(!InhibitorTrzymany(), 5000);
    }

    // A pass holds the inhibitor while its tasks execute and calls logind for a power task.
    void przebiegZAkcjaSystemowa()
    {
        QTemporaryDir t;
        TAplikacja app(t.filePath("RurozedeDudevo"));
        QCOMPARE(app.Start(), QString());
        const QString dt = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        // Both rows are dated a minute in the past, so they are due when the pass starts. The
        // first shows a message through the host, the second leads to the reboot call.
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo) VALUES "
                           "('%1', 'kom', '%2', 0, 2, 0, 'x'), ('%1', 'restart', '%2', 0, 9, 0, '')")
                .arg(app.IDSYSTEMU, dt));
        TGospodarz host;
        TZadanie z(app.BinDB, &host, app.ParametryZadania());
        z.UruchomOkresowy();
        // The pass runs in the background, so the counters and the host's flag are read only after
        // it has ended.
        QVERIFY(z.wait(30000));
        QCOMPARE(z.WykonaneZadania(), 2);
        QVERIFY(host.TrzymanyPodczasZadania);
        QTRY_VERIFY_WITH_TIMEOUT(!InhibitorTrzymany(), 5000);
        QMutexLocker l(&gDziennik.Mutex);
        QVERIFY(gDziennik.Wywolania.contains("Reboot 0"));
    }

    // The action is asked for before the run is recorded: what logind answers is the outcome.
    void wynikAkcjiWHistorii_data()
    {
        QTest::addColumn<QString>("odpowiedz");
        QTest::addColumn<QString>("historia");
        QTest::addColumn<bool>("wykonano");
        QTest::newRow("zgoda") << "yes"
                               << "0:" << true;
        QTest::newRow("odmowa") << "no"
                                << "1:Nie wykonano akcji systemowej: Reboot niedozwolone (no)" << false;
    }

    void wynikAkcjiWHistorii()
    {
        QFETCH(QString, odpowiedz);
        QFETCH(QString, historia);
        QFETCH(bool, wykonano);
        {
            QMutexLocker l(&gDziennik.Mutex);
            gDziennik.Odpowiedzi["CanReboot"] = odpowiedz;
        }
        QTemporaryDir t;
        TAplikacja app(t.filePath("RurozedeDudevo"));
        QCOMPARE(app.Start(), QString());
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo) "
                           "VALUES ('%1', 'restart', '%2', 0, 9, 0, '')")
                .arg(app.IDSYSTEMU, TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        TGospodarz host;
        TZadanie z(app.BinDB, &host, app.ParametryZadania());
        z.UruchomOkresowy();
        QVERIFY(z.wait(30000));
        // Each data row uses a fresh temporary directory, so the history holds only this run.
        // Status and error text are joined with a colon: success gives "0:", a refusal gives "1:"
        // followed by the message.
        QCOMPARE(app.BinDB->GetValue("SELECT status || ':' || serror FROM dkt_backups_history"), historia);
        QCOMPARE(z.Niepowodzenia().size(), wykonano ? 0 : 1);
        QMutexLocker l(&gDziennik.Mutex);
        QCOMPARE(gDziennik.Wywolania.contains("Reboot 0"), wykonano);
    }
};

QTEST_GUILESS_MAIN(TZasilanieTest)
#include "ZasilanieTest.moc"
