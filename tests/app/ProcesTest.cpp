// The built program as a process: single instance, SIGTERM, and its window and tray icon on
// an X server.
#include "../tasks/BezPrawaOdczytu.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

// Starts copies of the built program in a temporary folder and watches them from outside, through
// exit codes, output, files and the window tree of an X server. A test usually takes Kopia() for
// the program, Srodowisko() for an environment cut off from the user's own, Uruchom() to start it
// and Zakoncz() to end it. Processes of one test share the same runtime folder, which is what lets
// a second start find the first.
class ProcesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> fDir;

    static QString Program() { return QStringLiteral(TORMELIN_BINARY_DIR "/src/app/RurozedeDudevo"); }

    // The program keeps its data beside itself when it can, so each folder gives a separate
    // installation. Returns an empty string when the copy fails, for instance because the target
    // already exists.
    QString Kopia(const QString &folder, const QString &nazwa)
    {
        const QString cel = fDir->path() + QLatin1Char('/') + folder + QLatin1Char('/') + nazwa;
        QDir().mkpath(QFileInfo(cel).absolutePath());
        if (!QFile::copy(Program(), cel))
            return QString();
        QFile::setPermissions(cel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return cel;
    }

    // Starts from the system's environment and turns the runtime, settings, data and home folders
    // to places inside fDir, so that a run neither reads nor changes the user's files.
    QProcessEnvironment Srodowisko(const QString &platforma = QStringLiteral("offscreen"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString rt = fDir->path() + QStringLiteral("/rt");
        QDir().mkpath(rt);
        // A runtime folder has to belong to the user and be closed to others, so the rights are
        // set outright and not left to the umask.
        QFile::setPermissions(rt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), rt);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), fDir->path() + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), fDir->path() + QStringLiteral("/share"));
        env.insert(QStringLiteral("HOME"), fDir->path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platforma);
        return env;
    }

    // Does not wait for the start; callers do that where it matters. Only standard error is passed
    // through, so standard output can still be read from the returned process.
    std::unique_ptr<QProcess> Uruchom(const QString &exe, const QProcessEnvironment &env,
                                      const QStringList &args = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(exe, args);
        return p;
    }

    // terminate() sends SIGTERM. A program that merely died of the signal would count as crashed,
    // so a normal exit with code 0 proves that it handled the signal and closed down by itself.
    static bool Zakoncz(QProcess &p)
    {
        p.terminate();
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    void init()
    {
        fDir = std::make_unique<QTemporaryDir>();
        QVERIFY(fDir->isValid());
    }

    // Without a lock folder of its own the window program cannot tell whether it runs twice:
    // it says why, on standard error and in a box, and ends with 1.
    void StartWithoutLockFolderSaysWhy()
    {
        // The program can fall back on this folder when XDG_RUNTIME_DIR is missing. Where the
        // system provides it, the failure this test needs cannot be brought about.
        const QString systemowy = QStringLiteral("/run/user/%1").arg(::geteuid());
        if (QFileInfo(systemowy).isDir() && QFileInfo(systemowy).ownerId() == ::geteuid())
            QSKIP("this system gives the user /run/user: there is always a lock folder");
        const QString exe = Kopia(QStringLiteral("a"), QStringLiteral("RurozedeDudevo"));
        QVERIFY(!exe.isEmpty());
        QProcessEnvironment env = Srodowisko();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // A file where the folder should be stands for a folder the user cannot use.
        const QString cache = fDir->path() + QStringLiteral("/home/.cache");
        QVERIFY(QDir().mkpath(cache));
        // An ordinary file holds the name, so no folder can be made there, and this holds for root
        // as well.
        QFile zajety(cache + QStringLiteral("/RurozedeDudevo"));
        QVERIFY(zajety.open(QIODevice::WriteOnly));
        zajety.close();
        // Uruchom() is not used here because it passes standard error on, and this test has to
        // read it.
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe, {});
        QVERIFY(p.waitForStarted());
        QByteArray bledy;
        // The condition is evaluated again and again, and each time it adds what has arrived since
        // to the buffer, so a message that comes in pieces is still found.
        QTRY_VERIFY_WITH_TIMEOUT((bledy += p.readAllStandardError()).contains("~/.cache")
                                     || bledy.contains(".cache/RurozedeDudevo"),
                                 30000);
        QVERIFY2(bledy.contains("Nie można uruchomić programu"), bledy.constData());
        // The program is still waiting in its message box, so it has to be told to end. Zakoncz()
        // would not do, since it demands code 0 and this run must end with 1.
        p.terminate();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
    }

    void SecondStartEndsAtOnce()
    {
        const QString a = Kopia(QStringLiteral("a"), QStringLiteral("RurozedeDudevo"));
        // Another folder and another file name, to show that a different copy of the program may
        // run beside the first.
        const QString b = Kopia(QStringLiteral("b"), QStringLiteral("KopiaProgramu"));
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        const auto env = Srodowisko();

        auto pierwszy = Uruchom(a, env);
        QVERIFY(pierwszy->waitForStarted());
        // The settings file is written once the window has been created.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fDir->path() + QStringLiteral("/a/data/config.ini")), 60000);

        // The same copy again, while the first is running: it must leave quietly, with code 0 and
        // nothing on standard output.
        auto drugi = Uruchom(a, env, {QStringLiteral("/min")});
        QVERIFY(drugi->waitForFinished(60000));
        QCOMPARE(drugi->exitStatus(), QProcess::NormalExit);
        QCOMPARE(drugi->exitCode(), 0);
        QCOMPARE(drugi->readAllStandardOutput(), QByteArray());

        auto inny = Uruchom(b, env);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fDir->path() + QStringLiteral("/b/data/config.ini")), 60000);
        // Checked after the third process has made its settings, when either of the two could have
        // pushed the other out.
        QCOMPARE(inny->state(), QProcess::Running);
        QCOMPARE(pierwszy->state(), QProcess::Running);

        // SIGTERM ends the program normally, saving the window state.
        QVERIFY(Zakoncz(*inny));
        QVERIFY(Zakoncz(*pierwszy));
        // Read only after the first process has ended, because the window state is saved on the
        // way out, and before the next start can change the file.
        QFile ini(fDir->path() + QStringLiteral("/a/data/config.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray tresc = ini.readAll();
        QVERIFY2(tresc.contains("Maximized="), tresc.constData());
        QVERIFY(tresc.contains("RunCount=2"));

        // With the first one gone the next start runs.
        auto znowu = Uruchom(a, env);
        QVERIFY(znowu->waitForStarted());
        // A refused start ends at once, so still running after a second and a half means that this
        // one was accepted.
        QVERIFY(!znowu->waitForFinished(1500));
        QVERIFY(Zakoncz(*znowu));
    }

    void RunnerLockNamedAsTheHeadlessModeNamesIt()
    {
        const QString a = Kopia(QStringLiteral("a"), QStringLiteral("RurozedeDudevo"));
        QVERIFY(!a.isEmpty());
        // A task due a minute ago, so that the window has a pass to run.
        QFile zadania(fDir->path() + QStringLiteral("/zadania.json"));
        QVERIFY(zadania.open(QIODevice::WriteOnly));
        zadania.write(
            QStringLiteral("{\"format\": \"tormelin-backup-tasks\", \"version\": 1, \"tasks\": [{\"nazwa\": "
                           "\"puste\", \"typ\": 3, \"cykl\": 0, \"dt\": \"%1\"}]}")
                .arg(
                    QDateTime::currentDateTime().addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                .toUtf8());
        // Closed before the import starts, so that the whole text is on the disk for the other
        // process.
        zadania.close();
        QProcess import;
        import.setProcessEnvironment(Srodowisko());
        import.start(a, {QStringLiteral("--import"), zadania.fileName()});
        // The import has to be over before the window starts, or the first pass could find no
        // task.
        QVERIFY(import.waitForFinished(30000));
        QCOMPARE(import.exitCode(), 0);
        QProcess p;
        p.setProcessEnvironment(Srodowisko());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setWorkingDirectory(fDir->path());
        p.start(a, {});
        // The first tick of the runner timer starts a pass, which takes the lock beside the
        // database, where the headless mode looks for it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(fDir->path() + QStringLiteral("/a/data/przebieg.lock")),
                                 15000);
        // A lock in the runtime folder would not be seen by the headless mode, which looks beside
        // the database, and the two could then run the same tasks together.
        QVERIFY(!QFile::exists(fDir->path() + QStringLiteral("/rt/Rurozededudevo:wolmarek:run.lock")));
        QVERIFY(Zakoncz(p));
    }

    // A program folder that cannot be written keeps the data in the per-user store, which the
    // very first start has yet to make: a headless run still finds the window program there.
    void HeadlessRunRefusedFromTheFirstStart()
    {
        const QString exe = Kopia(QStringLiteral("ro"), QStringLiteral("RurozedeDudevo"));
        QVERIFY(!exe.isEmpty());
        const QString folder = QFileInfo(exe).absolutePath();
        // Leaves the right to read and run the program but not to create anything beside it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Gives the right to write back however the test ends, as a failed check returns early and
        // the temporary folder could not be emptied otherwise.
        const auto prawa = qScopeGuard(
            [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        const QString magazyn = fDir->path() + QStringLiteral("/share/RurozedeDudevo");
        // Makes sure that this really is the first start, with no store left from before.
        QVERIFY(!QFileInfo::exists(magazyn));
        QProcessEnvironment env = Srodowisko();
        // Sets the language for the message compared at the end: with no English locale the
        // program speaks Polish.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // The modifier runs in the child between fork and exec, so it affects the started program
        // and not the test. It is needed because root may write into a folder whatever its
        // permission bits say.
        const auto bezPrawa = [&](QProcess &p) {
            p.setProcessEnvironment(env);
            p.setChildProcessModifier(&TBezPrawaOdczytu::WProcesieDziecka);
        };
        QProcess okno;
        bezPrawa(okno);
        okno.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        okno.start(exe, {});
        QVERIFY(okno.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(magazyn + QStringLiteral("/data/config.ini")), 60000);
        // The counterpart of the check above: the data went to the user's store and not beside the
        // program.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/data")));

        QProcess przebieg;
        bezPrawa(przebieg);
        przebieg.start(exe, {QStringLiteral("--run-due")});
        QVERIFY(przebieg.waitForFinished(60000));
        const QByteArray bledy = przebieg.readAllStandardError();
        // Code 3 is the refusal of a headless run while the window program holds the same data.
        QCOMPARE(przebieg.exitCode(), 3);
        QVERIFY2(bledy.contains("trybie okienkowym"), bledy.constData());
        QVERIFY(Zakoncz(okno));
    }

private:
    // An X server with a tray panel (trayer), for the tests that need a real window and tray.
    struct TEkranX
    {
        QString xwininfo;
        QProcess serwer;
        QProcess panel;
        QProcessEnvironment env;

        ~TEkranX()
        {
            // The panel is a client of the server, so it goes first; the other way round it would
            // lose its display while running.
            panel.terminate();
            panel.waitForFinished(5000);
            serwer.terminate();
            serwer.waitForFinished(5000);
        }

        // Returns what xwininfo printed, or an empty string when it failed or found no such
        // window, so callers can search the result without checking further.
        QString Xwin(const QStringList &args) const
        {
            QProcess x;
            x.setProcessEnvironment(env);
            x.start(xwininfo, args);
            x.waitForFinished(5000);
            return QString::fromUtf8(x.readAllStandardOutput());
        }
        QString Drzewo() const { return Xwin({QStringLiteral("-root"), QStringLiteral("-tree")}); }
    };

    static bool SaNarzedziaX()
    {
        for (const char *n : {"Xvfb", "xwininfo", "trayer"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(n)).isEmpty())
                return false;
        return true;
    }

    // True once the X server and its panel are up.
    bool UruchomEkran(TEkranX &e, const QStringList &argumentyPanelu)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        e.xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        // With -displayfd the server picks a free display itself and writes its number to the
        // given descriptor, here standard output, once it is ready. Tests running side by side
        // thus do not compete for a number.
        e.serwer.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!e.serwer.waitForStarted())
            return false;
        QByteArray numer;
        QElapsedTimer czas;
        czas.start();
        // The line break marks the number as complete: "12" might arrive as "1" and then "2" with
        // the break, and stopping at the first piece would name the wrong display.
        while (!numer.contains('\n') && czas.elapsed() < 15000) {
            e.serwer.waitForReadyRead(200);
            numer += e.serwer.readAllStandardOutput();
        }
        if (!numer.contains('\n'))
            return false;
        e.env = Srodowisko(QStringLiteral("xcb"));
        // The number "12" becomes the display ":12"; trimmed() takes off the line break.
        e.env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(numer.trimmed()));
        e.panel.setProcessEnvironment(e.env);
        e.panel.start(trayer, argumentyPanelu);
        if (!e.panel.waitForStarted())
            return false;
        czas.restart();
        // A started panel has no window yet. Its appearance in the tree is awaited, and the last
        // check tells success from a wait that merely ran out of time.
        while (!e.Drzewo().contains(QStringLiteral("\"panel\"")) && czas.elapsed() < 10000)
            QTest::qWait(100);
        return e.Drzewo().contains(QStringLiteral("\"panel\""));
    }

private slots:
    void WindowAndTrayIconOnAnXServer()
    {
        if (!SaNarzedziaX())
            QSKIP("Xvfb, xwininfo (x11-utils) and trayer are needed");
        TEkranX e;
        QVERIFY(
            UruchomEkran(e, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--widthtype"),
                             QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200")}));

        const QString exe = Kopia(QStringLiteral("x"), QStringLiteral("RurozedeDudevo"));
        auto program = Uruchom(exe, e.env);
        QTRY_VERIFY_WITH_TIMEOUT(e.Drzewo().contains(QStringLiteral("\"Tormelin Backup 21.11.10\"")), 60000);
        // The tray icon is a window of the program embedded in the panel.
        auto wPanelu = [&] {
            const QString d = e.Drzewo();
            // The tree lists a window's children right below it, so the text from the panel's line
            // to the line of trayer's other window holds what is embedded in the panel.
            const int od = d.indexOf(QStringLiteral("(\"panel\" \"trayer\")"));
            const int doo = d.indexOf(QStringLiteral("(\"trayer\" \"Trayer\")"), od);
            // Without a panel the result is empty, whatever the second search gave. Without the
            // second line the cut runs to the end of the text.
            return od < 0 ? QString() : d.mid(od, doo < 0 ? -1 : doo - od);
        };
        // The program's name appears elsewhere in the tree as well, for its main window, so only
        // the panel's part is searched.
        QTRY_VERIFY2_WITH_TIMEOUT(
            wPanelu().contains(QStringLiteral("(\"RurozedeDudevo\" \"RurozedeDudevo\")")),
            qPrintable(e.Drzewo()), 60000);
        QVERIFY(Zakoncz(*program));
    }

    void SecondStartShowsTheHiddenWindow()
    {
        if (!SaNarzedziaX())
            QSKIP("Xvfb, xwininfo (x11-utils) and trayer are needed");
        TEkranX e;
        QVERIFY(UruchomEkran(e, {QStringLiteral("--edge"), QStringLiteral("top")}));
        auto okno = [&] {
            // xwininfo reports "IsViewable" only for a window that is mapped along with all its
            // ancestors, so a window that exists but is hidden does not match.
            return e.Xwin({QStringLiteral("-name"), QStringLiteral("Tormelin Backup 21.11.10")});
        };

        const QString exe = Kopia(QStringLiteral("x"), QStringLiteral("RurozedeDudevo"));
        auto pierwszy = Uruchom(exe, e.env, {QStringLiteral("/min")});
        // Started into the tray: the icon is there, the window is not shown.
        QTRY_VERIFY_WITH_TIMEOUT(
            e.Drzewo().contains(QStringLiteral("(\"RurozedeDudevo\" \"RurozedeDudevo\")")), 60000);
        // Gives a window that was shown by mistake the time to appear before its absence is
        // checked.
        QTest::qWait(500);
        QVERIFY2(!okno().contains(QStringLiteral("IsViewable")), qPrintable(okno()));

        // Started without /min, this process finds the first one, has it show its window and ends
        // with code 0; the window awaited below belongs to the first process.
        auto drugi = Uruchom(exe, e.env);
        QVERIFY(drugi->waitForFinished(60000));
        QCOMPARE(drugi->exitStatus(), QProcess::NormalExit);
        QCOMPARE(drugi->exitCode(), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(okno().contains(QStringLiteral("IsViewable")), qPrintable(okno()), 60000);
        QCOMPARE(pierwszy->state(), QProcess::Running);
        QVERIFY(Zakoncz(*pierwszy));
    }
};

// The test process opens no window itself, so it needs no display; the started programs get their
// platform from Srodowisko().
QTEST_GUILESS_MAIN(ProcesTest)
#include "ProcesTest.moc"
