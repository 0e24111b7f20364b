/*
 * Runs the program's command line as a child process and checks its exit code, its two output
 * streams and the files it leaves. For each test, init makes a fresh temporary folder with a copy
 * of the executable, so the database and settings land in prog/data beside that copy. A test
 * usually adds rows with Wstaw, which uses the application core in this process, then calls
 * Uruchom and reads the TWynik it returns. Tests that must act while the child is running build
 * the QProcess themselves with Srodowisko and end it with Zakoncz.
 */
#include "app/core/Aplikacja.h"
#include "db/BinDatabase.h"
#include "platform/JednaInstancja.h"
#include "tasks/record/DataTekst.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Outcome of one child run. Kod stays -1 when the process did not finish in time and is -2 when it
// crashed or was killed by a signal, so neither can be mistaken for an exit code that a test
// expects.
struct TWynik {
    int Kod = -1;
    QString Wyjscie;
    QString Bledy;
};

} // namespace

// The headless commands, run on a copy of the executable in a temporary folder.
class TTrybKonsolowyTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> fFolder;
    // Also handed to TAplikacja in this process, so that the core works on the same data folder as
    // the child.
    QString fProgram;

    // Starts from the inherited environment, then moves the runtime and data folders under the
    // test's folder and points the system bus at an address that does not exist, which keeps power
    // requests away from the real one. An empty tmpdir leaves TMPDIR as inherited.
    void Srodowisko(QProcess &p, const QString &tmpdir = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!tmpdir.isEmpty())
            env.insert("TMPDIR", tmpdir);
        env.insert("XDG_RUNTIME_DIR", fFolder->filePath("run"));
        env.insert("XDG_DATA_HOME", fFolder->filePath("xdg"));
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        p.setProcessEnvironment(env);
    }

    // Waits up to 60 s. On a timeout the result goes back with Kod -1 and empty texts, and the
    // child is killed when the caller's QProcess is destroyed.
    static TWynik Zakoncz(QProcess &p)
    {
        TWynik w;
        if (!p.waitForFinished(60000))
            return w;
        w.Kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        w.Wyjscie = QString::fromUtf8(p.readAllStandardOutput());
        w.Bledy = QString::fromUtf8(p.readAllStandardError());
        return w;
    }

    TWynik Uruchom(const QStringList &argumenty, const QString &tmpdir = QString())
    {
        QProcess p;
        Srodowisko(p, tmpdir);
        p.start(fProgram, argumenty);
        return Zakoncz(p);
    }

    // The folder is made first because a test may write settings before a core has created
    // prog/data; an existing folder is left as it is.
    void ZapiszUstawienia(const QByteArray &tresc)
    {
        QDir().mkpath(fFolder->filePath("prog/data"));
        QFile f(fFolder->filePath("prog/data/config.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }

    // Rows through the same core the program uses, on the copy's database.
    void Wstaw(const QString &wartosci)
    {
        // This core object ends with the call, before the test starts a child on the same
        // database.
        TAplikacja app(fProgram);
        QCOMPARE(app.Start(), QString());
        // The argument holds one or more rows in parentheses, in the column order listed here. $ID
        // becomes the identifier found by Start, because a pass skips rows of another
        // installation. In a fresh database the ids count up from 1, which is why the tests can
        // say --run 1 or --run 2.
        app.BinDB->ExecSQL("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel) VALUES "
                           + QString(wartosci).replace("$ID", app.IDSYSTEMU));
    }

    // Kept from before the first test, since some tests change these variables for the whole
    // process and cleanup restores them after each one.
    QByteArray fHome = qgetenv("HOME");
    QByteArray fXdgData = qgetenv("XDG_DATA_HOME");

private slots:
    void cleanup()
    {
        qputenv("HOME", fHome);
        qputenv("XDG_DATA_HOME", fXdgData);
    }

    // A new folder for each test keeps the database, settings and locks of one test out of the
    // next.
    void init()
    {
        fFolder = std::make_unique<QTemporaryDir>();
        QDir().mkpath(fFolder->filePath("run"));
        // A runtime folder is expected to be open to its owner only (0700).
        QFile::setPermissions(fFolder->filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(fFolder->filePath("prog"));
        fProgram = fFolder->filePath("prog/RurozedeDudevo");
        // QFile::copy carries the permissions over, so the copy can be executed.
        QVERIFY(QFile::copy(TORMELIN_BINARY_DIR "/src/app/RurozedeDudevo", fProgram));
    }

    void zleArgumenty_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("run bez numeru") << QStringList{"--run"};
        QTest::newRow("run z tekstem") << QStringList{"--run", "abc"};
        QTest::newRow("run z ujemnym") << QStringList{"--run", "-1"};
        // Begins with a digit but is not a number as a whole. Reading only the leading digits
        // would run task 1.
        QTest::newRow("run ze wstrzyknięciem") << QStringList{"--run", "1 OR 1=1"};
        QTest::newRow("run z dwoma") << QStringList{"--run", "1", "2"};
        QTest::newRow("nieznane") << QStringList{"--usun-wszystko"};
        QTest::newRow("list z nadmiarem") << QStringList{"--list", "x"};
    }

    void zleArgumenty()
    {
        QFETCH(QStringList, argumenty);
        const TWynik w = Uruchom(argumenty);
        QCOMPARE(w.Kod, 2);
        QVERIFY(!w.Bledy.isEmpty());
        // The arguments are refused before the data is set up, so a mistyped command leaves no
        // database behind.
        QVERIFY(!QFileInfo::exists(fFolder->filePath("prog/data/data.db")));
    }

    void pomocIInformacje()
    {
        TWynik w = Uruchom({"--help"});
        QCOMPARE(w.Kod, 0);
        QVERIFY(w.Wyjscie.contains("--run-due"));
        w = Uruchom({"--info"});
        QCOMPARE(w.Kod, 0);
        // The program prints its folders with a closing slash, so the expected text carries one
        // too.
        const QString prog = fFolder->filePath("prog") + "/";
        QVERIFY2(w.Wyjscie.contains("version: 21.11.10.0\n"), qPrintable(w.Wyjscie));
        QVERIFY(w.Wyjscie.contains("program: " + prog + "\n"));
        QVERIFY(w.Wyjscie.contains("data: " + prog + "data/\n"));
        QVERIFY(w.Wyjscie.contains("database: " + prog + "data/data.db\n"));
        QVERIFY(w.Wyjscie.contains("settings: " + prog + "data/config.ini\n"));
        QVERIFY(QRegularExpression("IDSYSTEMU: [0-9A-F]{4}-[0-9A-F]{4}\n").match(w.Wyjscie).hasMatch());
        // Asking for information creates the database but not config.ini: missing settings are
        // covered by defaults and are not written out.
        QVERIFY(QFileInfo::exists(prog + "data/data.db"));
        QVERIFY(!QFileInfo::exists(prog + "data/config.ini"));
    }

    // The database and the settings are the user's own, also under the common umask 022.
    void daneTylkoDlaWlasciciela()
    {
        // The mask belongs to the whole process and the child inherits it. It is put back before
        // the first check, because a failed check leaves the method at once.
        const mode_t maska = ::umask(022);
        const TWynik w = Uruchom({"--info"});
        ::umask(maska);
        QCOMPARE(w.Kod, 0);
        const QString dane = fFolder->filePath("prog/data");
        // In QFileDevice::Permissions each class of user takes one hexadecimal digit, and the
        // lowest two are group and others. A result of 0 means that neither has a right of any
        // kind.
        QCOMPARE(QFileInfo(dane).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFileInfo(dane + "/data.db").size() > 0);
        QCOMPARE(QFileInfo(dane + "/data.db").permissions() & 0x0077, QFileDevice::Permissions());
    }

    void wykonanieListaIHistoria()
    {
        // A minute late is due and well within the default tolerance of 3 hours.
        const QString teraz = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        const QString zrodlo = fFolder->filePath("brak");
        // Row 1 is a daily empty task that is due. Row 2 is a one-off move planned for 2030 from a
        // folder that does not exist, so the schedule leaves it alone and only --run 2 makes it
        // run and fail.
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 1, 3, 0, '', ''), "
                             "('$ID', 'przenies', '2030-01-01 10:00:00', 0, 10, 0, '%2', '%3')")
                  .arg(teraz, zrodlo, fFolder->path()));

        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 0);
        QVERIFY(w.Wyjscie.contains("Wykonane zadania: 1"));

        w = Uruchom({"--run", "2"});
        QCOMPARE(w.Kod, 1);
        QVERIFY2(w.Bledy.contains("Nie odnaleziono folderu źródłowego: " + zrodlo + "/"), qPrintable(w.Bledy));

        w = Uruchom({"--run", "99"});
        // An unknown id gives 1, the same code as a task that ran and failed. Code 2 is for
        // arguments that cannot be understood.
        QCOMPARE(w.Kod, 1);
        QVERIFY(!w.Bledy.isEmpty());

        w = Uruchom({"--list"});
        QCOMPARE(w.Kod, 0);
        const QStringList lista = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lista.size(), 2);
        const QStringList pierwszy = lista[0].split('\t');
        // Seven columns parted by tabs: id and name come first, the time left is the fourth, and
        // the last three are repetition, kind and state.
        QCOMPARE(pierwszy.size(), 7);
        QCOMPARE(pierwszy[0], QString("1"));
        QCOMPARE(pierwszy[1], QString("pusty"));
        // The run moved the time by one day from its planned value, a minute ago, which leaves 24
        // h less 1 min, or 23 h 59 min. Once a second has passed the display drops to 58, so both
        // are accepted.
        QVERIFY2(QRegularExpression("^23 h 5[89] min$").match(pierwszy[3]).hasMatch(), qPrintable(pierwszy[3]));
        QCOMPARE(pierwszy.mid(4), (QStringList{"Codziennie", "Zadanie puste", "Oczekuje"}));
        // The failed one-off task still counts as done. Its failure lives in the error text and
        // the history, not in this state.
        QCOMPARE(lista[1].split('\t').mid(4), (QStringList{"Bez powtarzania", "Przenoszenie", "Wykonano"}));

        w = Uruchom({"--history"});
        QCOMPARE(w.Kod, 0);
        const QStringList historia = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        // Newest first: the move ran second and stands in row 0. The unknown id 99 left no row, so
        // there are two and not three.
        QCOMPARE(historia.size(), 2);
        QCOMPARE(historia[0].split('\t').value(1), QString("przenies"));
        QVERIFY(historia.filter("\tpusty\t").first().endsWith("\tPozytywny"));
        QVERIFY(historia.filter("\tprzenies\t").first().contains("Nie odnaleziono folderu źródłowego"));
    }

    // A task left marked as running by a pass that was killed is named by every scheduled
    // pass as a failure (it is never run again by the schedule) until it is run by hand.
    void zadaniePrzerwanegoPrzebieguJestZglaszane()
    {
        const QString dawno = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        // Both tasks are equally late and of the same kind. They differ only in status, 1 for
        // running and 0 for waiting, so any difference in treatment comes from that mark.
        Wstaw(QStringLiteral("('$ID', 'przerwane', '%1', 0, 3, 1, '', ''), ('$ID', 'zwykle', '%1', 0, 3, 0, '', '')")
                  .arg(dawno));
        TWynik w = Uruchom({"--run-due"});
        // The ordinary task runs as usual, yet the pass fails as a whole because of the one it
        // could not take.
        QCOMPARE(w.Kod, 1);
        QVERIFY(w.Wyjscie.contains("Wykonane zadania: 1"));
        QVERIFY2(w.Bledy.contains("1 przerwane: zadanie nie zostało zakończone") && w.Bledy.contains("--run 1"),
                 qPrintable(w.Bledy));
        QVERIFY(!w.Bledy.contains("zwykle"));
        // A run by hand replaces the mark with a normal result, which is what silences the next
        // scheduled pass.
        w = Uruchom({"--run", "1"});
        QCOMPARE(w.Kod, 0);
        w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 0);
        QVERIFY(w.Bledy.isEmpty());
    }

    // Tasks the schedule passes over are named on standard error with a failing exit code: a
    // run skipped beyond the tolerance (once, as its time moves on), a one-off task beyond it
    // and a time that cannot be read (on every pass, as they stay).
    void pominieteZadaniaSaZglaszane()
    {
        // Two days late against the default tolerance of 3 hours.
        const QString dawno = TDataTekst::Tekst(QDateTime::currentDateTime().addDays(-2));
        Wstaw(QStringLiteral("('$ID', 'dzienny', '%1', 1, 3, 0, '', ''), ('$ID', 'jednorazowy', '%1', 0, 3, 0, '', ''), "
                             "('$ID', 'zly', 'jutro', 1, 3, 0, '', '')")
                  .arg(dawno));
        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 1);
        // No task ran, so standard output stays empty. The skipped ones appear only on standard
        // error.
        QCOMPARE(w.Wyjscie, QString());
        QVERIFY2(w.Bledy.contains("1 dzienny: Pominięto: termin " + dawno + " minął poza tolerancją (3 h)\n"),
                 qPrintable(w.Bledy));
        QVERIFY(w.Bledy.contains("2 jednorazowy: termin " + dawno + " minął poza tolerancją (3 h)"));
        QVERIFY(w.Bledy.contains("3 zly: nieczytelny termin „jutro”"));
        w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 1);
        QVERIFY2(!w.Bledy.contains("dzienny") && w.Bledy.contains("2 jednorazowy") && w.Bledy.contains("3 zly"),
                 qPrintable(w.Bledy));
    }

    // Settings that cannot be read stop the passes: the defaults could prune archives the
    // user's own limit keeps. Nothing hangs on a special file or fills the memory, reading
    // commands still work, and a regular file stays as it was.
    void nieczytelneUstawieniaWstrzymujaZadania_data()
    {
        // rodzaj says what is placed at the path of the settings file; tresc is used only for the
        // kind "plik".
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QByteArray>("tresc");
        QTest::newRow("folder") << "folder" << QByteArray();
        // The regular files here hold Limit=100 where the default is 30. Quietly falling back to
        // the default would therefore keep fewer archives than the user asked for.
        QTest::newRow("znacznik BOM") << "plik" << QByteArray("\xEF\xBB\xBF[Ustawienia]\r\nLimit=100\r\n");
        QTest::newRow("komentarz na początku") << "plik" << QByteArray(";moje\r\n[Ustawienia]\r\nLimit=100\r\n");
        QTest::newRow("potok") << "potok" << QByteArray();
        QTest::newRow("link do /dev/zero") << "zero" << QByteArray();
        // The two text lines take 25 bytes, so with 1048576 spaces the file is 25 bytes over 1
        // MiB.
        QTest::newRow("ponad 1 MiB") << "plik" << ("[Ustawienia]\r\nLimit=100\r\n" + QByteArray(1024 * 1024, ' '));
    }

    void nieczytelneUstawieniaWstrzymujaZadania()
    {
        QFETCH(QString, rodzaj);
        QFETCH(QByteArray, tresc);
        // This comes first because Start creates prog/data, the folder in which the pipe or link
        // is then made.
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        const QString ini = fFolder->filePath("prog/data/config.ini");
        if (rodzaj == "folder")
            QVERIFY(QDir().mkpath(ini));
        else if (rodzaj == "potok")
            QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        else if (rodzaj == "zero")
            QVERIFY(QFile::link("/dev/zero", ini));
        else
            ZapiszUstawienia(tresc);
        for (const QStringList &polecenie : {QStringList{"--run-due"}, QStringList{"--run", "1"}}) {
            // For the pipe and the endless device, ending at all is part of the check: a child
            // that hangs comes back after 60 s with Kod -1.
            const TWynik w = Uruchom(polecenie);
            QCOMPARE(w.Kod, 1);
            QVERIFY2(w.Bledy.contains("Zadania nie zostały wykonane: nie można odczytać ustawień.")
                         && w.Bledy.contains(ini),
                     qPrintable(w.Bledy));
        }
        QCOMPARE(Uruchom({"--list"}).Kod, 0);
        if (rodzaj == "plik") {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), tresc);
        }
        // A folder needs rmdir. For the link to /dev/zero, remove takes away the link and not the
        // device.
        if (QFileInfo(ini).isDir())
            QVERIFY(QDir().rmdir(ini));
        else
            QVERIFY(QFile::remove(ini));
        // With the obstacle gone the same task runs, so the refusals left it usable. A missing
        // settings file is no error, unlike one that cannot be read.
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 0);
    }

    void ustawieniaCzytaneAleNiezapisywane()
    {
        // An hour late lies within the default 3 hours but beyond a tolerance of 0, so the outcome
        // shows which value was used.
        Wstaw(QStringLiteral("('$ID', 'godzina temu', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-3600))));
        const QString ini = fFolder->filePath("prog/data/config.ini");
        const QByteArray tresc = "[Ustawienia]\r\nTolerance=0\r\nRunCount=5\r\n";
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
        // Taken before the run, so that rewriting the file with the same bytes would be noticed as
        // well.
        const QDateTime czas = QFileInfo(ini).lastModified();
        // The settings are read also where the private temporary folder cannot be made.
        const QString tmp = fFolder->filePath("tmp");
        QVERIFY(QDir().mkpath(tmp));
        {
            // A plain file takes the name meant for the user's private folder, so that folder
            // cannot be created.
            QFile zajety(tmp + QStringLiteral("/RurozedeDudevo-%1").arg(::geteuid()));
            QVERIFY(zajety.open(QIODevice::WriteOnly));
        }
        const TWynik w = Uruchom({"--run-due"}, tmp);
        // Tolerance 0 was read: the one-off task is beyond it, not run, and named; nothing ran.
        QCOMPARE(w.Kod, 1);
        QCOMPARE(w.Wyjscie, QString());
        QVERIFY2(w.Bledy.contains("1 godzina temu: termin ") && w.Bledy.contains("tolerancją (0 h)"), qPrintable(w.Bledy));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), tresc);
        QCOMPARE(QFileInfo(ini).lastModified(), czas);
    }

    // Cron mails whatever a job prints: a pass with nothing to do prints nothing.
    void przebiegBezZadanMilczy()
    {
        // One task is waiting for tomorrow, so the silence is checked with a task in the table and
        // not just with an empty one.
        Wstaw(QStringLiteral("('$ID', 'jutro', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addDays(1))));
        const TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Wyjscie, QString());
        QCOMPARE(w.Bledy, QString());
    }

    // A row stored as failed is a failure also without an error text.
    void historiaNegatywnaBezTekstu()
    {
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // The rows go straight into the history, with an empty serror in both, so the word
            // shown can come only from status: 1 is a failure and 0 a success.
            app.BinDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) VALUES "
                                              "('%1', 1, 'a', '2024-01-01 10:00:00', 1, ''), "
                                              "('%1', 1, 'b', '2024-01-02 10:00:00', 0, '')")
                                   .arg(app.IDSYSTEMU));
        }
        const TWynik w = Uruchom({"--history"});
        QCOMPARE(w.Kod, 0);
        const QStringList linie = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 2);
        // The later entry comes first although it was not marked as failed; the list is ordered by
        // age and not by result.
        QVERIFY2(linie[0].endsWith("\tb\t2024-01-02 10:00:00\tPozytywny"), qPrintable(linie[0]));
        QVERIFY2(linie[1].endsWith("\ta\t2024-01-01 10:00:00\tNegatywny"), qPrintable(linie[1]));
    }

    // SIGTERM, SIGINT and SIGHUP stop the pass: the running task is recorded as failed with
    // the signal's name, its batch script's processes end, and the exit code is 128 + signal.
    void sygnalKonczyPrzebieg_data()
    {
        QTest::addColumn<int>("sygnal");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("nazwa");
        // The usual signal numbers give the codes: 128 + 15 = 143, 128 + 2 = 130 and 128 + 1 =
        // 129.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << "SIGTERM";
        QTest::newRow("SIGINT") << int(SIGINT) << 130 << "SIGINT";
        QTest::newRow("SIGHUP") << int(SIGHUP) << 129 << "SIGHUP";
    }

    void sygnalKonczyPrzebieg()
    {
        QFETCH(int, sygnal);
        QFETCH(int, kod);
        QFETCH(QString, nazwa);
        // The script writes its process id to this file. It leads a process group of its own, so
        // the same number names the group.
        const QString grupa = fFolder->filePath("grupa");
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // The number goes to a .tmp file that is then renamed, so once the final name exists
            // its content is complete. The sleep keeps the script running until the signal
            // arrives.
            app.BinDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, kodbat) VALUES "
                                              "('%1', 'wsad', '%2', 0, 12, 0, '%3')")
                                   .arg(app.IDSYSTEMU, TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60)),
                                        QStringLiteral("echo $$ > %1.tmp\nmv %1.tmp %1\nsleep 60").arg(grupa)));
        }
        QProcess p;
        Srodowisko(p);
        p.start(fProgram, {"--run-due"});
        QVERIFY(p.waitForStarted());
        // The signal must hit a running script, so it waits for the file and not merely for the
        // program to start.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grupa), 20000);
        QVERIFY(::kill(pid_t(p.processId()), sygnal) == 0);
        const TWynik w = Zakoncz(p);
        QCOMPARE(w.Kod, kod);
        QVERIFY2(w.Bledy.contains("1 wsad: Przerwano: sygnał " + nazwa), qPrintable(w.Bledy));
        QFile f(grupa);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pid_t pgid = f.readAll().trimmed().toInt();
        // kill with a target of 0 would mean the test's own group and -1 nearly every process, so
        // an empty or wrong number must stop the test here.
        QVERIFY(pgid > 1);
        // Signal 0 sends nothing and only asks whether the group exists. The check is repeated
        // because its processes may need a moment to disappear after the program has ended.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(-pgid, 0) != 0, 5000);
        const TWynik h = Uruchom({"--history"});
        QVERIFY2(h.Wyjscie.contains("\twsad\t") && h.Wyjscie.trimmed().endsWith("\tPrzerwano: sygnał " + nazwa),
                 qPrintable(h.Wyjscie));
    }

    // A stop in the middle of an archive leaves no part of it behind. The source is a large
    // sparse file, so the archive is still being written when the signal comes.
    void sygnalPodczasKompresjiUsuwaCzesc()
    {
        QDir().mkpath(fFolder->filePath("zrodlo"));
        QDir().mkpath(fFolder->filePath("arch"));
        {
            QFile duzy(fFolder->filePath("zrodlo/duzy.img"));
            QVERIFY(duzy.open(QIODevice::WriteOnly));
            // 64 GiB in size, with hardly any disk space used. The cast comes before the shift
            // because the value does not fit in an int.
            QVERIFY(duzy.resize(qint64(64) << 30));
        }
        Wstaw(QStringLiteral("('$ID', 'archiwum', '%1', 0, 1, 0, '%2', '%3')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60)), fFolder->filePath("zrodlo"),
                       fFolder->filePath("arch")));
        QProcess p;
        Srodowisko(p);
        p.start(fProgram, {"--run-due"});
        QVERIFY(p.waitForStarted());
        // The archive grows under a name containing .part, so seeing such a name shows that
        // compression is under way.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(fFolder->filePath("arch")).entryList({"*.zip.part*"}).isEmpty(), 20000);
        QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
        const TWynik w = Zakoncz(p);
        QCOMPARE(w.Kod, 143);
        // Neither the partial file nor a finished archive may remain.
        QCOMPARE(QDir(fFolder->filePath("arch")).entryList(QDir::Files), QStringList());
        QVERIFY2(Uruchom({"--history"}).Wyjscie.contains("\tarchiwum\t"), "no history row");
        QVERIFY(Uruchom({"--history"}).Wyjscie.trimmed().endsWith("\tPrzerwano: sygnał SIGTERM"));
    }

    // Another process holding the database locked: a scheduled pass says so after 10 s and
    // gives up after DbLockTimeout minutes with exit code 1.
    void bazaZablokowanaPrzezInnyProces_data()
    {
        // trzymajSekund is how long the other process keeps its lock; kod and bledy are the exit
        // code and the message expected from the pass.
        QTest::addColumn<QByteArray>("ustawienia");
        QTest::addColumn<double>("trzymajSekund");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("bledy");
        // A limit of 0 minutes gives up at once, while the lock is held for 30 s.
        QTest::newRow("bez czekania") << QByteArray("[Ustawienia]\r\nDbLockTimeout=0\r\n") << 30.0 << 1
                                      << "jest zablokowana przez inny proces; zrezygnowano";
        // The lock ends after 11 s, just past the 10 s at which waiting is announced, so the
        // message appears and the task still runs.
        QTest::newRow("zwolniona po 11 s") << QByteArray() << 11.0 << 0 << "czekam na bazę danych ";
    }

    void bazaZablokowanaPrzezInnyProces()
    {
        QFETCH(QByteArray, ustawienia);
        QFETCH(double, trzymajSekund);
        QFETCH(int, kod);
        QFETCH(QString, bledy);
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        if (!ustawienia.isEmpty())
            ZapiszUstawienia(ustawienia);
        const QString baza = fFolder->filePath("prog/data/data.db");
        QProcess blokada;
        // BEGIN IMMEDIATE takes SQLite's write lock and the sleep keeps it. isolation_level=None
        // stops the Python module from starting transactions of its own.
        blokada.start("/usr/bin/python3",
                      {"-c",
                       "import sqlite3, sys, time\n"
                       "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                       "c.execute('BEGIN IMMEDIATE')\n"
                       "print('ok', flush=True)\n"
                       "time.sleep(float(sys.argv[2]))\n",
                       baza, QString::number(trzymajSekund)});
        QVERIFY(blokada.waitForReadyRead(20000));
        // The word is printed after the lock is taken, so the pass below cannot get in before it.
        QCOMPARE(blokada.readLine().trimmed(), QByteArray("ok"));
        const TWynik w = Uruchom({"--run-due"});
        // In the first case the lock would last longer than the pass, so it is ended here before
        // --list reads the database.
        blokada.kill();
        blokada.waitForFinished();
        QCOMPARE(w.Kod, kod);
        QVERIFY2(w.Bledy.contains(bledy) && w.Bledy.contains(baza), qPrintable(w.Bledy));
        const TWynik lista = Uruchom({"--list"});
        // Giving up leaves the task waiting, ready for a later pass. It is not marked as running
        // or done.
        QVERIFY(lista.Wyjscie.contains(kod == 0 ? "\tWykonano" : "\tOczekuje"));
    }

    // The tests run as root, for whom every folder is writable: /proc stands for a program
    // folder that cannot be written.
    void programWFolderzeTylkoDoOdczytu()
    {
        // The core runs inside this process here, so its own environment is changed; Srodowisko
        // reaches only children.
        qputenv("XDG_DATA_HOME", QFile::encodeName(fFolder->filePath("xdg")));
        TAplikacja app("/proc/self/RurozedeDudevo");
        QCOMPARE(app.Start(), QString());
        QCOMPARE(app._PATH, QString("/proc/self/"));
        // The program folder stays under /proc while the data moves to a folder named after the
        // program inside XDG_DATA_HOME.
        const QString magazyn = fFolder->filePath("xdg") + "/RurozedeDudevo/";
        QCOMPARE(app._PATH_DATA, magazyn + "data/");
        QCOMPARE(app.SciezkaBazy(), magazyn + "data/data.db");
        QVERIFY(QFileInfo::exists(magazyn + "test.save"));
        QVERIFY(QFileInfo::exists(magazyn + "data/data.db"));
    }

    void zapasowyFolderDanychIBrakBazy()
    {
        // No folder can be made under /proc, so the program folder and XDG_DATA_HOME both fail and
        // only the place under HOME is left.
        qputenv("XDG_DATA_HOME", "/proc/self/nie_ma");
        qputenv("HOME", QFile::encodeName(fFolder->path()));
        TAplikacja app("/proc/self/RurozedeDudevo");
        // The two steps are called on their own in place of Start. The folders get settled but no
        // database is created, so opening reports that it is missing and BinDB stays null.
        QCOMPARE(app.UstalFoldery(), QString());
        QCOMPARE(app._PATH_DATA, fFolder->filePath("Documents") + "/ZBackup/");
        QVERIFY(QFileInfo(app._PATH_DATA).isDir());
        QCOMPARE(app.OtworzBaze(), QString("Nie można odnaleźć bazy danych!"));
        QVERIFY(app.BinDB == nullptr);
    }

    // The lock of a pass lies beside the database: a pass from cron (no runtime folder, no
    // desktop session) and one from a terminal exclude each other. Lock names an older
    // version left in the shared temporary folder, which no one can open, block nothing.
    void przebiegiZRoznychSrodowiskWykluczajaSie()
    {
        // The script creates trwa when it begins and ends once koniec appears, which lets the test
        // decide how long the pass holds its lock.
        const QString trwa = fFolder->filePath("trwa");
        const QString koniec = fFolder->filePath("koniec");
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            app.BinDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, kodbat) "
                                              "VALUES ('%1', 'dlugi', '%2', 0, 12, 0, 'touch %3\nwhile [ ! -e %4 ]; do sleep 0.1; done')")
                                   .arg(app.IDSYSTEMU, TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60)),
                                        trwa, koniec));
        }
        const QString tmp = fFolder->filePath("tmp");
        // A directory under a lock's name cannot be opened as a lock file.
        for (const char *stara : {"Rurozededudevo:wolmarek:run.lock", "Rurozededudevo:wolmarek:.lock"})
            QVERIFY(QDir().mkpath(tmp + "/" + stara));
        // Differs from Srodowisko in its runtime, home and temporary folders, so a lock placed by
        // one of these would not be shared by the two passes.
        QProcessEnvironment cron = QProcessEnvironment::systemEnvironment();
        cron.remove("XDG_RUNTIME_DIR");
        cron.insert("HOME", fFolder->filePath("dom"));
        cron.insert("TMPDIR", tmp);
        cron.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        const auto zCrona = [&](const QStringList &argumenty) {
            QProcess p;
            p.setProcessEnvironment(cron);
            p.start(fProgram, argumenty);
            return Zakoncz(p);
        };

        QProcess terminal;
        Srodowisko(terminal);
        terminal.start(fProgram, {"--run-due"});
        // Waits up to 30 s, in 300 steps of 100 ms, until the task is running and the lock is
        // therefore held.
        for (int i = 0; i < 300 && !QFileInfo::exists(trwa); ++i)
            QTest::qWait(100);
        QVERIFY(QFileInfo::exists(trwa));
        TWynik w = zCrona({"--run-due"});
        // Code 3 means that another instance is at work, as distinct from 1 for a failed task and
        // 2 for wrong arguments. A run by hand is refused as well.
        QCOMPARE(w.Kod, 3);
        QVERIFY2(w.Bledy.contains("właśnie wykonuje zadania"), qPrintable(w.Bledy));
        QCOMPARE(zCrona({"--run", "1"}).Kod, 3);

        // Opening for writing creates the file, and the temporary object closes it at once. The
        // script's loop then ends.
        QVERIFY(QFile(koniec).open(QIODevice::WriteOnly));
        QCOMPARE(Zakoncz(terminal).Kod, 0);
        // Both marks have to go before the roles change: a leftover trwa would end the wait below
        // too early, and a leftover koniec would let the script finish at once.
        QFile::remove(trwa);
        // Now the cron pass holds it and the terminal waits its turn.
        QProcess zCronaDlugi;
        zCronaDlugi.setProcessEnvironment(cron);
        QFile::remove(koniec);
        // The one-off task is done after the first pass, so only a run by hand starts it again.
        zCronaDlugi.start(fProgram, {"--run", "1"});
        for (int i = 0; i < 300 && !QFileInfo::exists(trwa); ++i)
            QTest::qWait(100);
        QVERIFY(QFileInfo::exists(trwa));
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 3);
        QVERIFY(QFile(koniec).open(QIODevice::WriteOnly));
        QCOMPARE(Zakoncz(zCronaDlugi).Kod, 0);
    }

    void odmowaGdyDzialaProgramOkienkowy()
    {
        // The lock is taken in this process, so its runtime folder has to be the one that
        // Srodowisko gives to the children.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fFolder->filePath("run")));
        TJednaInstancja okno(TJednaInstancja::NazwaOkna(fProgram));
        QVERIFY(okno.Zajmij());
        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 3);
        QVERIFY(!w.Bledy.isEmpty());
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 3);
        // Listing changes no task and is allowed while the window program runs.
        QCOMPARE(Uruchom({"--list"}).Kod, 0);
        okno.Zwolnij();
        // After the release the same command succeeds, so the refusals came from the lock alone.
        QCOMPARE(Uruchom({"--run-due"}).Kod, 0);
    }
};

// Needs no display, since it sets up a core application only. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TTrybKonsolowyTest)
#include "TrybKonsolowyTest.moc"
