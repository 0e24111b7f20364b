/*
 * Runs the headless commands as real child processes and checks their exit codes, output, JSON
 * forms, files and database rows. A fresh temporary folder holds a copy of the executable for each
 * test, so the database and settings made beside it start out empty. Tests put rows in through the
 * program's own core in this process, then start the copy through `Uruchom`, or through
 * `Srodowisko` and `Zakoncz` when they must act while it runs. The runs take their language,
 * rights and environment from the fixture's fields and from this process's environment, so both
 * must be set before a process starts. Tests of locks and signals first wait for a visible sign,
 * such as a file or a taken lock, before they act.
 */
#include "app/core/Aplikacja.h"
#include "db/BinDatabase.h"
#include "platform/JednaInstancja.h"
#include "storage/Sekrety.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/remote/CelZdalny.h"

#include "BezPrawaOdczytu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// What one finished run left behind. `Kod` tells apart the cases that are no exit code: -1 stays
// when the process did not end in time, -2 means that it was ended by a signal it did not handle.
struct TWynik
{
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
    // The executable that `Uruchom` starts and `Wstaw` opens the database of. Pointing it at
    // another copy switches both to that copy's data, which is how a test moves between two
    // installations.
    QString fProgram;
    // The system's language of the runs: Polish output unless a test asks for another.
    QString fJezyk;
    // The runs lack root's right to read and write whatever the mode (the tests run as root).
    bool fBezPrawa = false;

    // Gives a process the environment of the tests. It has to be called before `start()`, because
    // a running child keeps the environment it was started with.
    void Srodowisko(QProcess &p, const QString &tmpdir = QString())
    {
        // The starting point is this process's current environment, so a variable set with
        // `qputenv` just before a run reaches the child too. Several tests pass settings that way.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!tmpdir.isEmpty())
            env.insert("TMPDIR", tmpdir);
        // Locks kept in the runtime folder and data kept in the user's data folder stay inside the
        // test's own folder, away from those of the person running the tests.
        env.insert("XDG_RUNTIME_DIR", fFolder->filePath("run"));
        env.insert("XDG_DATA_HOME", fFolder->filePath("xdg"));
        // With no system bus at this address, a power action cannot reach the real machine. The
        // test of such an action relies on the failure this causes.
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        // `LC_ALL` and `LC_MESSAGES` take precedence over `LANG`, so either one left over from the
        // caller would hide the language chosen in `fJezyk`.
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.insert("LANG", fJezyk);
        p.setProcessEnvironment(env);
        // The modifier runs in the child between fork and exec, so the rights are given up there
        // and this process keeps its own.
        if (fBezPrawa)
            p.setChildProcessModifier(&TBezPrawaOdczytu::WProcesieDziecka);
    }

    // Waits up to 60 seconds for a started process and collects its result. On a timeout it
    // returns the untouched `TWynik`, whose code -1 matches no exit code a test expects, so a hang
    // shows up as a failed comparison.
    static TWynik Zakoncz(QProcess &p)
    {
        TWynik w;
        if (!p.waitForFinished(60000))
            return w;
        // A process killed by a signal has no exit code of its own. It gets -2, which keeps a
        // crash or SIGKILL from passing as the program's answer.
        w.Kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        w.Wyjscie = QString::fromUtf8(p.readAllStandardOutput());
        w.Bledy = QString::fromUtf8(p.readAllStandardError());
        return w;
    }

    // Runs one command to its end. The settings file, language and rights are those in force at
    // this moment, so tests change them between two calls.
    TWynik Uruchom(const QStringList &argumenty, const QString &tmpdir = QString())
    {
        QProcess p;
        Srodowisko(p, tmpdir);
        p.start(fProgram, argumenty);
        return Zakoncz(p);
    }

    // Replaces the whole settings file of the copy in "prog", creating the data folder first
    // because a test may call this before anything has run. A failed `QVERIFY` here leaves only
    // this helper, not the test that called it.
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
        // The core is started in this process on the path of the copy, so it finds the same
        // folders as the child will. `$ID` stands for the installation's ID, which is known only
        // after `Start()`. The eight values follow the column list: ID, name, time, cycle, type,
        // status, source, target.
        TAplikacja app(fProgram);
        QCOMPARE(app.Start(), QString());
        app.BinDB->ExecSQL("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel) VALUES "
                           + QString(wartosci).replace("$ID", app.IDSYSTEMU));
    }

    // Another installation: a second copy of the program in a folder of its own, used from now on.
    bool DrugaInstalacja()
    {
        // The new copy lies in a folder without a database, so an import there meets no tasks from
        // the first installation. The old path is lost here: a caller that needs it again saves
        // `fProgram` beforehand.
        const QString drugi = fFolder->filePath("drugi/RurozedeDudevo");
        QDir().mkpath(fFolder->filePath("drugi"));
        if (!QFile::copy(fProgram, drugi))
            return false;
        fProgram = drugi;
        return true;
    }

    // Both values are read when the fixture is built, before a test has changed them, and
    // `cleanup` puts them back.
    QByteArray fHome = qgetenv("HOME");
    QByteArray fXdgData = qgetenv("XDG_DATA_HOME");

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed check.
    // Tests that redirect the home or data folder of this process therefore need not restore them.
    void cleanup()
    {
        qputenv("HOME", fHome);
        qputenv("XDG_DATA_HOME", fXdgData);
    }

    void init()
    {
        // Replacing the pointer destroys the previous `QTemporaryDir`, which deletes its folder.
        // No database, settings or lock is carried from one data row to the next.
        fFolder = std::make_unique<QTemporaryDir>();
        fJezyk = "C.UTF-8";
        fBezPrawa = false;
        QDir().mkpath(fFolder->filePath("run"));
        // A runtime folder is meant to be open to its owner alone, so group and others get no
        // rights here.
        QFile::setPermissions(fFolder->filePath("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(fFolder->filePath("prog"));
        fProgram = fFolder->filePath("prog/RurozedeDudevo");
        // The program keeps its data beside itself when it can write there, hence the copy:
        // starting the built executable directly would leave a data folder in the build tree.
        // `QFile::copy` carries over the permissions, so the copy can be executed.
        QVERIFY(QFile::copy(TORMELIN_BINARY_DIR "/src/app/RurozedeDudevo", fProgram));
    }

    // The one line and exit code a monitoring agent reads: a silent task and a failed one are
    // CRITICAL, a task waiting within its tolerance a WARNING, an unreadable setup UNKNOWN.
    void sprawdzenieDlaMonitoringu_data()
    {
        // `linia` is compared as the beginning of the output. The rows for the overdue task and
        // the unreadable settings stop where a time or a path follows, the others run to the end
        // of the line.
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("linia");
        QTest::newRow("w porządku") << "ok" << 0 << "OK: 1 zadanie w porządku | failed=0 silent=0 ok=1\n";
        QTest::newRow("cisza") << "cisza" << 2
                               << "CRITICAL: 1 z 12 zadań: \"Dokumenty\" — brak udanej kopii od 3 dni | "
                                  "failed=1 silent=1 ok=11\n";
        QTest::newRow("błąd")
            << "blad" << 2 << "CRITICAL: 1 z 1 zadania: \"Zdjęcia\" — Brak dysku | failed=1 silent=0 ok=0\n";
        QTest::newRow("zaległe") << "zalegle" << 1 << "WARNING: 1 z 1 zadania: \"Poczta\" — zaległe od ";
        // Warnings are not overdue; the stored text is given once, with its own colon.
        QTest::newRow("ostrzeżenia") << "ostrzezenia" << 1
                                     << "WARNING: 1 z 1 zadania: \"Kopia\" — Wykonano z ostrzeżeniami (1): "
                                        "Pominięto /a: brak uprawnień | failed=0 silent=0 ok=0 warnings=1\n";
        QTest::newRow("nieczytelne ustawienia") << "ustawienia" << 3 << "UNKNOWN: ";
    }

    void sprawdzenieDlaMonitoringu()
    {
        QFETCH(QString, przypadek);
        QFETCH(int, kod);
        QFETCH(QString, linia);
        // All times are taken from one instant, so the rows agree with each other however long the
        // setup takes.
        const QDateTime teraz = QDateTime::currentDateTime();
        const QString jutro = TDataTekst::Tekst(teraz.addDays(1));
        // The extra hour keeps the age from falling under three whole days, so the message says
        // "od 3 dni" and not two.
        const QString sukces = TDataTekst::Tekst(teraz.addDays(-3).addSecs(-3600));
        if (przypadek == "ok") {
            // Cycle 3 and a time tomorrow make a task that is waiting and not yet due, so whatever
            // state the check reports comes from its history and options alone.
            Wstaw(QStringLiteral("('$ID', 'Dokumenty', '%1', 3, 0, 0, '', '')").arg(jutro));
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) "
                               "VALUES ('%1',1,'Dokumenty','%2',0,'')")
                    .arg(app.IDSYSTEMU, TDataTekst::Tekst(teraz.addDays(-1))));
            // The task's own alarm is two days and its last success was yesterday, one day ago, so
            // it stays under the limit and counts as fine.
            app.BinDB->ExecSQL("INSERT INTO dkt_backups_opcje (ids,idb,klucz,wartosc) VALUES ('"
                               + app.IDSYSTEMU + "',1,'alarm_days','2')");
        } else if (przypadek == "cisza") {
            Wstaw(QStringLiteral("('$ID', 'Dokumenty', '%1', 3, 0, 0, '', '')").arg(jutro));
            for (int i = 0; i < 11; ++i)
                Wstaw(QStringLiteral("('$ID', 'Inne %1', '%2', 3, 0, 0, '', '')").arg(i).arg(jutro));
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) "
                               "VALUES ('%1',1,'Dokumenty','%2',0,'')")
                    .arg(app.IDSYSTEMU, sukces));
            // The limit comes from the settings here and not from a task's option. A success three
            // days old is beyond two days, so this one task is silent, while the eleven without
            // history stay fine: 11 + 1 = 12 in the message.
            ZapiszUstawienia("[Ustawienia]\nSilenceDays=2\n");
            // The other tasks never ran: their alarm counts from their creation, which is unknown.
        } else if (przypadek == "blad") {
            Wstaw(QStringLiteral("('$ID', 'Zdjęcia', '%1', 3, 0, 0, '', '')").arg(jutro));
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // The error text has two lines, and the expected message ends after "Brak dysku". The
            // detail line must not turn up in the one-line answer.
            app.BinDB->ExecSQL(
                QStringLiteral("UPDATE dkt_backups SET serror='Brak dysku\nszczegóły', dtk='%1'")
                    .arg(TDataTekst::Tekst(teraz.addSecs(-600))));
        } else if (przypadek == "ostrzezenia") {
            Wstaw(QStringLiteral("('$ID', 'Kopia', '%1', 3, 0, 0, '', '')").arg(jutro));
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // Here the first line ends with a colon and the second holds the actual warning, so
            // the expected message joins them with a space: "(1): Pominięto /a".
            app.BinDB->ExecSQL(QStringLiteral("UPDATE dkt_backups SET serror='Wykonano z ostrzeżeniami (1):\n"
                                              "Pominięto /a: brak uprawnień', dtk='%1'")
                                   .arg(TDataTekst::Tekst(teraz.addSecs(-600))));
        } else if (przypadek == "zalegle") {
            // Ten minutes late is within the default tolerance of three hours, so the task is
            // reported as overdue with a warning and not as failed.
            Wstaw(QStringLiteral("('$ID', 'Poczta', '%1', 3, 0, 0, '', '')")
                      .arg(TDataTekst::Tekst(teraz.addSecs(-600))));
        } else {
            // A folder under the name of the settings file cannot be read as a file, even by root,
            // which makes the case independent of the user running the tests.
            QVERIFY(QDir().mkpath(fFolder->filePath("prog/data/config.ini")));
        }
        TWynik w = Uruchom({"--check"});
        QCOMPARE(w.Kod, kod);
        QVERIFY2(w.Wyjscie.startsWith(linia), qPrintable(w.Wyjscie));
        // Exactly one line break, so neither a second line nor a missing end of line passes. The
        // prefix comparison above would miss both.
        QCOMPARE(w.Wyjscie.count('\n'), 1);

        w = Uruchom({"--check", "--json"});
        QCOMPARE(w.Kod, kod);
        const QJsonObject o = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).object();
        QCOMPARE(o.value("exit_code").toInt(), kod);
        // The summary in the JSON carries no line break, so the one at the end of `linia` is cut
        // off. Trimming also takes the trailing space of the two open-ended rows.
        QVERIFY(o.value("summary").toString().startsWith(linia.trimmed()));
        if (przypadek == "cisza") {
            const QJsonObject z = o.value("tasks").toArray().at(0).toObject();
            QCOMPARE(z.value("state").toString(), QString("silent"));
            QCOMPARE(z.value("alarm_days").toInt(), 2);
            // An instant a script can compare: the local offset is written out.
            const QDateTime d = QDateTime::fromString(z.value("last_success").toString(), Qt::ISODate);
            QVERIFY2(QRegularExpression("([+-]\\d\\d:\\d\\d|Z)$")
                         .match(z.value("last_success").toString())
                         .hasMatch(),
                     qPrintable(z.value("last_success").toString()));
            // The stored time has whole seconds and no zone, so it is read as local time and
            // compared as an instant. That holds whatever offset the JSON wrote.
            QCOMPARE(d.toSecsSinceEpoch(),
                     QDateTime::fromString(sukces, "yyyy-MM-dd HH:mm:ss").toSecsSinceEpoch());
            QCOMPARE(o.value("tasks").toArray().at(1).toObject().value("state").toString(), QString("ok"));
        }
    }

    // The administrator's file gives the defaults of every user, a user's file overrides
    // them, and --info says where each value came from.
    void ustawieniaSystemowe()
    {
        const QString systemowy = fFolder->filePath("system.ini");
        QFile s(systemowy);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("[Ustawienia]\nSmtpServer=mail.firma.example\nLimit=7\nSilenceDays=5\n");
        s.close();
        ZapiszUstawienia("[Ustawienia]\nLimit=9\n");
        Wstaw(QStringLiteral("('$ID', 'Dokumenty', '%1', 3, 0, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addDays(1))));
        // The children copy this process's environment, so setting the variable here is enough. It
        // is removed before the first check, because a failing check returns at once and would
        // leave it set for the later tests.
        qputenv("TORMELIN_SYSTEM_CONFIG", QFile::encodeName(systemowy));
        const TWynik w = Uruchom({"--info"});
        const TWynik j = Uruchom({"--info", "--json"});
        const TWynik c = Uruchom({"--check", "--json"});
        qunsetenv("TORMELIN_SYSTEM_CONFIG");
        QCOMPARE(w.Kod, 0);
        const QString uzytkownika = fFolder->filePath("prog/data/config.ini");
        // The three lines cover the three origins. `SmtpServer` stands only in the system file,
        // `Limit` stands in both and the user's 9 wins over 7, and `Tolerance` stands in neither,
        // so it shows the built-in 3.
        QVERIFY2(w.Wyjscie.contains("Ustawienia.SmtpServer=mail.firma.example\t(" + systemowy + ")\n"),
                 qPrintable(w.Wyjscie));
        QVERIFY(w.Wyjscie.contains("Ustawienia.Limit=9\t(" + uzytkownika + ")\n"));
        QVERIFY(w.Wyjscie.contains("Ustawienia.Tolerance=3\t(default)\n"));
        QVERIFY(w.Wyjscie.contains("system settings: " + systemowy + "\n"));
        const QJsonObject v = QJsonDocument::fromJson(j.Wyjscie.toUtf8()).object().value("values").toObject();
        QCOMPARE(v.value("Ustawienia.SilenceDays").toObject().value("source").toString(), systemowy);
        QCOMPARE(v.value("Ustawienia.SilenceDays").toObject().value("value").toString(), QString("5"));
        const QJsonObject z =
            QJsonDocument::fromJson(c.Wyjscie.toUtf8()).object().value("tasks").toArray().at(0).toObject();
        // The system value is also used and not merely listed: with no option of its own, the task
        // takes its alarm of five days from that file.
        QCOMPARE(z.value("alarm_days").toInt(), 5);
    }

    // A task's ping address and silence alarm travel with it; the file is its owner's only.
    void eksportNiesieOpcjeZadania()
    {
        Wstaw(QStringLiteral("('$ID', 'Dokumenty', '2030-01-01 22:00:00', 3, 0, 0, '/a', '/b')"));
        {
            // The inner scope ends the core in this process before the command runs on the same
            // database. The later blocks of this test are scoped the same way.
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            TOpcjeZadan o(*app.BinDB, app.IDSYSTEMU);
            o.Zapisz(1, "ping_url", "https://hc-ping.example/abc");
            o.Zapisz(1, "alarm_days", "3");
        }
        const QString plik = fFolder->filePath("zadania.json");
        QCOMPARE(Uruchom({"--export", plik}).Kod, 0);
        // The masked bits are the group's and the others' rights to read and write; the result has
        // to be empty.
        QCOMPARE(QFileInfo(plik).permissions()
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                        | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray dane = f.readAll();
        const QJsonObject z =
            QJsonDocument::fromJson(dane).object().value("tasks").toArray().at(0).toObject();
        QCOMPARE(z.value("ping_url").toString(), QString("https://hc-ping.example/abc"));
        // The option is stored as the text "3" but comes out as a JSON number; as a string,
        // `toInt()` would give 0.
        QCOMPARE(z.value("alarm_days").toInt(), 3);
        // The same task again adds nothing, and says so.
        TWynik w = Uruchom({"--import", plik});
        QCOMPARE(w.Kod, 0);
        QVERIFY2(w.Wyjscie.contains(
                     "Pominięto „Dokumenty”: takie samo zadanie już jest (ID 1)\nDodane zadania: 0\n"),
                 qPrintable(w.Wyjscie));
        // --delete removes the task and its settings; its history stays.
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // The row is added before the deletion so that there is some history to keep.
            app.BinDB->ExecSQL("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) VALUES ('"
                               + app.IDSYSTEMU + "',1,'Dokumenty','2027-01-01 22:00:00',0,'')");
        }
        // A well-formed ID with no task behind it ends with code 1, a word where an ID belongs
        // with code 2. Neither touches task 1, which the next call still finds.
        QCOMPARE(Uruchom({"--delete", "7"}).Kod, 1);
        QCOMPARE(Uruchom({"--delete", "x"}).Kod, 2);
        w = Uruchom({"--delete", "1"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(Uruchom({"--import", plik}).Kod, 0);
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            QCOMPARE(app.BinDB->GetValue("SELECT COUNT(*) FROM dkt_backups_history WHERE idb=1"),
                     QString("1"));
            QCOMPARE(app.BinDB->GetValue("SELECT COUNT(*) FROM dkt_backups_opcje WHERE idb=1"), QString("0"));
            TOpcjeZadan o(*app.BinDB, app.IDSYSTEMU);
            // The imported task gets ID 2 and does not take over the freed 1. The history kept
            // under 1 therefore stays apart from the new task, and the options are looked up under
            // 2.
            QCOMPARE(o.Czytaj(2, "ping_url"), QString("https://hc-ping.example/abc"));
            QCOMPARE(o.Czytaj(2, "alarm_days"), QString("3"));
        }
        // The replacement works on the exported text itself, so it depends on the writer's single
        // space after the colon. The negative number has to be refused with a message that names
        // the field.
        dane.replace("\"alarm_days\": 3", "\"alarm_days\": -1");
        QFile zly(fFolder->filePath("zly.json"));
        QVERIFY(zly.open(QIODevice::WriteOnly));
        zly.write(dane);
        zly.close();
        w = Uruchom({"--import", zly.fileName()});
        QCOMPARE(w.Kod, 1);
        QVERIFY2(w.Bledy.contains("alarm_days"), qPrintable(w.Bledy));
    }

    // --run-due --json: one object per task as it ends, then a summary; nothing else on stdout.
    void wykonanieJson()
    {
        // A minute late makes both tasks due and keeps them well within the tolerance.
        const QString dt = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        // Type 3 is the empty task, which succeeds without doing anything. The copy names a source
        // folder that was not created, so the pass has one success and one failure.
        Wstaw(QStringLiteral(
                  "('$ID', 'pusty', '%1', 0, 3, 0, '', ''), ('$ID', 'kopia', '%1', 0, 0, 0, '%2', '%3')")
                  .arg(dt, fFolder->filePath("brak"), fFolder->filePath("cel")));
        const TWynik w = Uruchom({"--run-due", "--json"});
        QCOMPARE(w.Kod, 1);
        const QStringList linie = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        // Two task objects and the summary make three lines. Each line is parsed as JSON of its
        // own below, since the whole output is not one document.
        QCOMPARE(linie.size(), 3);
        QStringList wyniki;
        for (int i = 0; i < 2; ++i) {
            const QJsonObject o = QJsonDocument::fromJson(linie[i].toUtf8()).object();
            wyniki << o.value("name").toString() + ":" + o.value("outcome").toString();
            // The end time must carry a numeric offset. Unlike the pattern for the last success in
            // the `--check` test, this one does not accept a "Z".
            QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d([+-]\\d\\d:\\d\\d)$")
                         .match(o.value("end").toString())
                         .hasMatch(),
                     qPrintable(linie[i]));
        }
        QCOMPARE(wyniki, (QStringList{"pusty:success", "kopia:failure"}));
        const QJsonObject s = QJsonDocument::fromJson(linie[2].toUtf8()).object().value("summary").toObject();
        QCOMPARE(s.value("executed").toInt(), 2);
        QCOMPARE(s.value("failed").toInt(), 1);
        // The summary repeats the exit code of the process, so a reader of the output alone also
        // sees that the pass failed.
        QCOMPARE(s.value("exit_code").toInt(), 1);
    }

    // A day-first planned time that the store holds goes through the round trip: the import
    // takes it as the same time.
    void eksportIImportDokladnie()
    {
        // The day stands first, so this is 4 July 2027. Read with the month first it would become
        // 7 April, which the comparison at the end of the test would show.
        Wstaw(QStringLiteral("('$ID', 'Dokumenty', '04-07-2027 22:00:00', 3, 0, 0, '/dane', '/kopie')"));
        const QString plik = fFolder->filePath("dokladnie.json");
        QCOMPARE(Uruchom({"--export", plik}).Kod, 0);
        // The task is deleted because an identical one already present would be passed over, and
        // the import would then prove nothing about the date.
        QCOMPARE(Uruchom({"--delete", "1"}).Kod, 0);
        const TWynik w = Uruchom({"--import", plik});
        QVERIFY2(w.Kod == 0, qPrintable(w.Bledy));
        TAplikacja app(fProgram);
        QCOMPARE(app.Start(), QString());
        QCOMPARE(
            app.BinDB->GetValue("SELECT nazwa || '|' || dt || '|' || zrodlo || '|' || cel FROM dkt_backups"),
            QString("Dokumenty|2027-07-04 22:00:00|/dane|/kopie"));
    }

    // Names and paths go through the round trip exactly, spaces at either end kept, into
    // another installation: every field the export carries, byte for byte.
    void eksportIImportBezPrzycinania()
    {
        Wstaw(QStringLiteral("('$ID', '  Dokumenty ', '2030-01-01 10:00:00', 3, 0, 0, ' /dane/ z spacją ', "
                             "'/kopie/koniec ')"));
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // These columns are not among those `Wstaw` fills. The source list has a CR LF inside
            // and spaces at both ends, which a reader that trims lines or rewrites line ends would
            // damage.
            app.BinDB->ExecSQL("UPDATE dkt_backups SET pomin=' *.tmp ', zrodlo_lista=' /a/ \r\n/b/ ', "
                               "kodbat='  echo 1  ', statusurl='http://127.0.0.1/r.php'");
        }
        // The texts are compared as hex, so a lost space or a changed line end shows. `IFNULL` is
        // needed because in SQLite joining with NULL makes the whole string NULL.
        const QString pola =
            "SELECT hex(nazwa) || '|' || dt || '|' || cykl || '|' || typ || '|' || hex(zrodlo) "
            "|| '|' || hex(cel) || '|' || hex(pomin) || '|' || hex(zrodlo_lista) || '|' || "
            "hex(kodbat) || '|' || hex(statusurl) || '|' || IFNULL(czas_waznosci, '') "
            "FROM dkt_backups";
        QString przed;
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            przed = app.BinDB->GetValue(pola);
        }
        // Makes sure that the stored name really begins with its spaces. Had they been lost on the
        // way in, the equality after the import would hold for trimmed text and the test would
        // pass for nothing.
        QVERIFY(przed.startsWith(QString::fromLatin1(QByteArray("  Dokumenty ").toHex().toUpper())));
        const QString plik = fFolder->filePath("spacje.json");
        QCOMPARE(Uruchom({"--export", plik}).Kod, 0);
        const QString pierwszy = fProgram;
        QVERIFY(DrugaInstalacja());
        const TWynik w = Uruchom({"--import", plik});
        QVERIFY2(w.Kod == 0, qPrintable(w.Bledy));
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // Both databases are read with the same query, and the ID and the installation are
            // left out of it, since those may differ between the two copies.
            QCOMPARE(app.BinDB->GetValue(pola), przed);
        }
        // The same file again adds nothing: the untrimmed task is the one already there.
        QVERIFY(Uruchom({"--import", plik}).Wyjscie.contains("Pominięto"));
        fProgram = pierwszy;
    }

    // Each row is a command line that has to be turned down as a usage error. They cover missing,
    // surplus and malformed values, options that belong to another command, two commands at once
    // and options that contradict each other.
    void zleArgumenty_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("run bez numeru") << QStringList{"--run"};
        QTest::newRow("run z tekstem") << QStringList{"--run", "abc"};
        QTest::newRow("run z ujemnym") << QStringList{"--run", "-1"};
        // An ID is accepted only as a whole number. Text that merely begins with one must be
        // refused, so it never gets as far as a query.
        QTest::newRow("run ze wstrzyknięciem") << QStringList{"--run", "1 OR 1=1"};
        QTest::newRow("run z dwoma") << QStringList{"--run", "1", "2"};
        QTest::newRow("nieznane") << QStringList{"--usun-wszystko"};
        QTest::newRow("list z nadmiarem") << QStringList{"--list", "x"};
        QTest::newRow("nieznana krótka") << QStringList{"-x"};
        QTest::newRow("nieznana opcja przy poleceniu") << QStringList{"--list", "--kolor"};
        QTest::newRow("dwa polecenia") << QStringList{"--list", "--history"};
        QTest::newRow("sama opcja") << QStringList{"--json"};
        QTest::newRow("json przy eksporcie") << QStringList{"--export", "x.json", "--json"};
        QTest::newRow("postep przy liście") << QStringList{"--list", "--postep"};
        QTest::newRow("quiet przy liście") << QStringList{"--list", "--quiet"};
        QTest::newRow("since przy liście") << QStringList{"--list", "--since", "2026-01-01"};
        // The date has the right form, but February has no 30th day, so checking the pattern alone
        // would not be enough.
        QTest::newRow("zła data") << QStringList{"--history", "--since", "2026-02-30"};
        QTest::newRow("zły limit") << QStringList{"--history", "--limit", "0"};
        QTest::newRow("zły task") << QStringList{"--history", "--task", "x"};
        QTest::newRow("export bez pliku") << QStringList{"--export"};
        QTest::newRow("import bez pliku") << QStringList{"--import"};
        QTest::newRow("run dwa razy") << QStringList{"--run", "1", "--run", "2"};
        QTest::newRow("verify z tekstem") << QStringList{"--verify", "abc"};
        QTest::newRow("verify z postępem") << QStringList{"--verify", "--postep"};
        QTest::newRow("restore bez at") << QStringList{"--restore", "1", "--to", "/tmp/x"};
        QTest::newRow("restore bez to") << QStringList{"--restore", "1", "--at", "latest"};
        QTest::newRow("restore dwa wybory") << QStringList{
            "--restore", "1", "--at", "latest", "--to", "/tmp/x", "--overwrite", "--skip-existing"};
        QTest::newRow("find bez wzorca") << QStringList{"--find", "1"};
        QTest::newRow("ls dwie ścieżki") << QStringList{"--ls", "1", "--at", "latest", "a", "b"};
        QTest::newRow("overwrite przy find") << QStringList{"--find", "1", "x", "--overwrite"};
        QTest::newRow("backups ze ścieżką") << QStringList{"--backups", "1", "x"};
    }

    void zleArgumenty()
    {
        QFETCH(QStringList, argumenty);
        const TWynik w = Uruchom(argumenty);
        QCOMPARE(w.Kod, 2);
        QVERIFY(!w.Bledy.isEmpty());
        // No database file may appear: the arguments are judged before the program sets up its
        // data. A mistyped command therefore leaves no trace in the folder.
        QVERIFY(!QFileInfo::exists(fFolder->filePath("prog/data/data.db")));
    }

    void pomocIInformacje()
    {
        TWynik w = Uruchom({"--help"});
        QCOMPARE(w.Kod, 0);
        QVERIFY(w.Wyjscie.contains("--run-due"));
        w = Uruchom({"--info"});
        QCOMPARE(w.Kod, 0);
        // The program prints folders with a closing slash, so the expected texts are built from a
        // path that has one.
        const QString prog = fFolder->filePath("prog") + "/";
        QVERIFY2(w.Wyjscie.contains("version: 21.11.10.0\n"), qPrintable(w.Wyjscie));
        QVERIFY(w.Wyjscie.contains("program: " + prog + "\n"));
        QVERIFY(w.Wyjscie.contains("data: " + prog + "data/\n"));
        QVERIFY(w.Wyjscie.contains("database: " + prog + "data/data.db\n"));
        QVERIFY(w.Wyjscie.contains("settings: " + prog + "data/config.ini\n"));
        QVERIFY(QRegularExpression("IDSYSTEMU: [0-9A-F]{4}-[0-9A-F]{4}\n").match(w.Wyjscie).hasMatch());
        // `--info` creates the database but no settings file. The missing `config.ini` means that
        // defaults are in force, and looking at the information must not change that.
        QVERIFY(QFileInfo::exists(prog + "data/data.db"));
        QVERIFY(!QFileInfo::exists(prog + "data/config.ini"));

        for (const char *pomoc : {"-h", "--help"}) {
            w = Uruchom({pomoc});
            QCOMPARE(w.Kod, 0);
            QVERIFY(w.Wyjscie.contains("--export PLIK"));
        }
        w = Uruchom({"--version"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Wyjscie, QString("Tormelin Backup 21.11.10.0\n"));
        // The usage line names the program as it was started.
        w = Uruchom({"--help"});
        QVERIFY2(w.Wyjscie.contains("\nUżycie: RurozedeDudevo POLECENIE [OPCJE]\n"), qPrintable(w.Wyjscie));
        w = Uruchom({"--info", "--json"});
        QCOMPARE(w.Kod, 0);
        const QJsonObject info = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).object();
        QCOMPARE(info.value("database").toString(), prog + "data/data.db");
        QCOMPARE(info.value("version").toString(), QString("21.11.10.0"));
    }

    // The messages follow the windows' language: the system's, unless the setting names one.
    // Exit codes and JSON never change, nor do the stored texts.
    void poAngielsku_data()
    {
        // The four rows cross the system language with the setting. `Language=2` gives English on
        // a Polish system and `Language=1` Polish on an English one; with no setting the system
        // decides.
        QTest::addColumn<QString>("jezyk");
        QTest::addColumn<QByteArray>("ustawienia");
        QTest::addColumn<bool>("angielski");
        QTest::newRow("English system") << "en_US.UTF-8" << QByteArray() << true;
        QTest::newRow("English setting") << "pl_PL.UTF-8" << QByteArray("[Ustawienia]\nLanguage=2\n") << true;
        QTest::newRow("Polish setting") << "en_GB.UTF-8" << QByteArray("[Ustawienia]\nLanguage=1\n") << false;
        QTest::newRow("Polish system") << "pl_PL.UTF-8" << QByteArray() << false;
    }

    void poAngielsku()
    {
        QFETCH(QString, jezyk);
        QFETCH(QByteArray, ustawienia);
        QFETCH(bool, angielski);
        // `Srodowisko` reads the field anew for each process, so all runs of this row use the
        // language. `init` sets it back before the next row.
        fJezyk = jezyk;
        if (!ustawienia.isEmpty())
            ZapiszUstawienia(ustawienia);
        const auto tekst = [angielski](const char *pl, const char *en) {
            return QString::fromUtf8(angielski ? en : pl);
        };

        TWynik w = Uruchom({"--list", "--kolor"});
        QCOMPARE(w.Kod, 2);
        // A usage error is one line that points to the help, not the whole help.
        QCOMPARE(w.Bledy,
                 tekst("Nieznana opcja: kolor (zobacz --help)\n", "Unknown option: kolor (see --help)\n"));
        // The usage error already came in the language of the settings file, and yet no database
        // exists. The settings are thus read before the arguments are refused, the database is
        // not.
        QVERIFY(!QFileInfo::exists(fFolder->filePath("prog/data/data.db")));
        w = Uruchom({"--help"});
        QVERIFY(w.Wyjscie.contains(tekst("--export PLIK ", "--export FILE ")));

        // The first task bears the name of a cycle, in lower case, and has that weekly cycle. The
        // second is a one-off task whose time passed years ago.
        Wstaw(QStringLiteral("('$ID', 'co tydzień', '2030-01-01 10:00:00', 7, 1, 0, '', ''), "
                             "('$ID', 'pusty', '2020-01-01 10:00:00', 0, 3, 0, '', '')"));
        w = Uruchom({"--list"});
        QCOMPARE(w.Kod, 0);
        // A task's name is the user's, even when it reads like a name of the program.
        QVERIFY2(w.Wyjscie.startsWith("1\tco tydzień\t2030-01-01 10:00:00\t"), qPrintable(w.Wyjscie));
        QVERIFY2(w.Wyjscie.contains(
                     tekst("\tCo tydzień\tKompresja\tOczekuje\n", "\tWeekly\tCompression\tWaiting\n")),
                 qPrintable(w.Wyjscie));
        // The fourth column counts down in words of the chosen language, so only the units differ
        // between the two patterns. The number of days depends on today and is left open.
        QVERIFY2(QRegularExpression(tekst("^1\t.*\t\\d+ dni \\d+ h\t", "^1\t.*\t\\d+ days \\d+ h\t"))
                     .match(w.Wyjscie)
                     .hasMatch(),
                 qPrintable(w.Wyjscie));

        // A task started by its number runs however late it is; a scheduled pass would hold this
        // one to be beyond the tolerance.
        w = Uruchom({"--run", "2"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Wyjscie,
                 tekst("2 pusty: Pozytywny\nWykonane zadania: 1\n", "2 pusty: Success\nTasks run: 1\n"));
        w = Uruchom({"--check"});
        QCOMPARE(w.Kod, 0);
        // Both tasks count as fine: one is waiting for 2030, and the other has just ended with
        // success.
        QCOMPARE(w.Wyjscie, tekst("OK: 2 zadania w porządku | failed=0 silent=0 ok=2\n",
                                  "OK: 2 tasks fine | failed=0 silent=0 ok=2\n"));
        w = Uruchom({"--run", "9"});
        QCOMPARE(w.Kod, 1);
        QCOMPARE(w.Bledy, tekst("Nie odnaleziono zadania 9\n", "Task 9 not found\n"));
        w = Uruchom({"--history"});
        QCOMPARE(w.Kod, 0);
        QVERIFY2(w.Wyjscie.endsWith(tekst("\tPozytywny\n", "\tSuccess\n")), qPrintable(w.Wyjscie));

        // The JSON keeps the Polish names, whatever the language.
        w = Uruchom({"--list", "--json"});
        QCOMPARE(w.Kod, 0);
        const QJsonArray lista = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array();
        // The JSON name of the type is "Kompresuj katalog", while the Polish list above says
        // "Kompresja". The two forms have their own names, and a change to the list must not alter
        // what scripts read.
        QCOMPARE(lista.at(0).toObject().value("type_name").toString(), QString("Kompresuj katalog"));
        QCOMPARE(lista.at(0).toObject().value("status_name").toString(), QString("Oczekuje"));
        const QJsonObject pusty = lista.at(1).toObject();
        QCOMPARE(pusty.value("last_result").toString(), QString("Pozytywny"));
    }

    // Without a display the window program says so instead of aborting in Qt's plugin loader;
    // an unknown dash argument never reaches it.
    void bezEkranu()
    {
        // "C.UTF-8" names no language, and the program then speaks Polish. Both rows expect the
        // same exit code and nothing else on standard error, so a message from Qt's plugin loader
        // would fail the comparison.
        for (const auto &[jezyk, tekst] :
             {std::pair{"C.UTF-8", "Brak ekranu: użyj trybu bez okien, np. --run-due\n"},
              std::pair{"en_US.UTF-8", "No display: use the headless mode, e.g. --run-due\n"}}) {
            fJezyk = jezyk;
            QProcess p;
            Srodowisko(p);
            // The variables are taken out of the environment `Srodowisko` has set, so the process
            // keeps its private folders. `QT_QPA_PLATFORM` goes as well, because a platform
            // without a screen chosen there would let the window program start.
            QProcessEnvironment env = p.processEnvironment();
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.remove("QT_QPA_PLATFORM");
            p.setProcessEnvironment(env);
            p.start(fProgram, {"/min"});
            TWynik w = Zakoncz(p);
            QCOMPARE(w.Kod, 1);
            QCOMPARE(w.Bledy, QString::fromUtf8(tekst));
        }
    }

    // The text form keeps one run per line: the stored lines are joined, the JSON keeps them.
    void historiaWJednejLinii()
    {
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // The first run has three lines, of which the first ends with a colon. The second has
            // an empty line in the middle. The two need different joining in the text form.
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) VALUES "
                               "('%1',1,'A','2026-05-01 10:00:00',2,'Wykonano z ostrzeżeniami (2):\n"
                               "Pominięto /a: brak uprawnień\nPominięto /b: brak uprawnień'), "
                               "('%1',1,'B','2026-05-02 10:00:00',1,'Brak dysku\n\nszczegóły')")
                    .arg(app.IDSYSTEMU));
        }
        TWynik w = Uruchom({"--history"});
        QCOMPARE(w.Kod, 0);
        // The newest run comes first. Lines are joined with "; ", but with a space after a colon,
        // and empty lines vanish: "Brak dysku", "" and "szczegóły" become "Brak dysku; szczegóły".
        QCOMPARE(w.Wyjscie, QString("2\tB\t2026-05-02 10:00:00\tBrak dysku; szczegóły\n"
                                    "1\tA\t2026-05-01 10:00:00\tWykonano z ostrzeżeniami (2): "
                                    "Pominięto /a: brak uprawnień; Pominięto /b: brak uprawnień\n"));
        w = Uruchom({"--history", "--json"});
        const QJsonArray historia = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array();
        QCOMPARE(historia.size(), 2);
        QCOMPARE(historia[0].toObject().value("serror").toString(), QString("Brak dysku\n\nszczegóły"));
    }

    // The lists as JSON, with the derived values, and the text lists one line per row
    // whatever a name holds.
    void listyJson()
    {
        const QString zaGodzine = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(3600));
        // The name holds a tab and a line break, the two characters that separate columns and rows
        // in the text list. The second task has a missing source folder and will fail.
        Wstaw(QStringLiteral("('$ID', 'pusty\tz\ntabulatorem', '%1', 1, 3, 0, '', ''), "
                             "('$ID', 'brak', '2030-01-01 10:00:00', 0, 0, 0, '%2', '%3')")
                  .arg(zaGodzine, fFolder->filePath("brak"), fFolder->path()));
        // Task 2 is run before task 1, which fixes the order expected of the history below. A
        // failure keeps its exit code under `--quiet`.
        QCOMPARE(Uruchom({"--run", "2", "--quiet"}).Kod, 1);
        TWynik w = Uruchom({"--run", "1", "--quiet"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Wyjscie, QString());

        w = Uruchom({"--list"});
        // Two tasks give two line breaks: the one inside the name is written as a backslash and an
        // "n", and the tab as a backslash and a "t".
        QCOMPARE(w.Wyjscie.count('\n'), 2);
        QVERIFY2(w.Wyjscie.startsWith("1\tpusty\\tz\\ntabulatorem\t"), qPrintable(w.Wyjscie));
        // A one-off task that has run counts down nothing, as in the window.
        QCOMPARE(w.Wyjscie.split('\n').at(1).split('\t').at(3), QString("---"));

        w = Uruchom({"--list", "--json"});
        QCOMPARE(w.Kod, 0);
        const QJsonArray lista = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array();
        QCOMPARE(lista.size(), 2);
        const QJsonObject pusty = lista[0].toObject();
        QCOMPARE(pusty.value("nazwa").toString(), QString("pusty\tz\ntabulatorem"));
        QCOMPARE(pusty.value("typ").toInt(), 3);
        QCOMPARE(pusty.value("outcome").toString(), QString("success"));
        QCOMPARE(pusty.value("last_result").toString(), QString("Pozytywny"));
        QVERIFY(pusty.value("next_run").isString());
        const qint64 zostalo = pusty.value("remaining_seconds").toInteger();
        // The daily task was planned an hour ahead and run now. The bounds allow for a next time
        // counted from now (86400 s) or from the planned hour (86400 + 3600 = 90000 s), and leave
        // 400 s below for slow runs.
        QVERIFY2(zostalo > 86000 && zostalo <= 86400 + 3600, qPrintable(QString::number(zostalo)));
        const QJsonObject brak = lista[1].toObject();
        QCOMPARE(brak.value("outcome").toString(), QString("failure"));
        // A one-off task that has been run has no next time, and the JSON says so with null and
        // not with an empty text.
        QVERIFY(brak.value("next_run").isNull());
        QVERIFY(brak.value("last_result").toString().startsWith("Nie odnaleziono folderu"));

        w = Uruchom({"--history", "--json"});
        const QJsonArray historia = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array();
        QCOMPARE(historia.size(), 2);
        // The newest run stands first, and task 1 was started second.
        QCOMPARE(historia[0].toObject().value("idb").toInteger(), 1);
        QCOMPARE(historia[0].toObject().value("outcome").toString(), QString("success"));
        QCOMPARE(historia[1].toObject().value("outcome").toString(), QString("failure"));

        // Counts the runs a filter leaves. A failed command gives -1, so it cannot pass for an
        // empty list where 0 is expected.
        const auto ile = [this](const QStringList &argumenty) {
            const TWynik w = Uruchom(QStringList{"--history", "--json"} + argumenty);
            return w.Kod == 0 ? QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array().size() : -1;
        };
        QCOMPARE(ile({"--task", "2"}), 1);
        QCOMPARE(ile({"--limit", "1"}), 1);
        // `--since` includes the given day: from today both runs are found, from tomorrow none.
        QCOMPARE(ile({"--since", QDate::currentDate().addDays(1).toString(Qt::ISODate)}), 0);
        QCOMPARE(ile({"--since", QDate::currentDate().toString(Qt::ISODate)}), 2);
    }

    // Export, import into another installation, export again: the same tasks. A bad file adds
    // nothing and names its first bad entry.
    void eksportIImport()
    {
        Wstaw(QStringLiteral("('$ID', 'kod', '2030-01-01 10:00:00', 7, 12, 0, '', '')"));
        TAplikacja app(fProgram);
        QCOMPARE(app.Start(), QString());
        // The values are chosen to be hard to carry in JSON: quotation marks, a letter outside
        // ASCII, a bare line feed in the script and a CR LF in the source list. They are checked
        // again after the import.
        app.BinDB->ExecSQL("UPDATE dkt_backups SET kodbat='echo \"ż\"\necho 2', zrodlo_lista='/a/\r\n/b/', "
                           "statusurl='http://127.0.0.1/r.php', pomin='tmp'");
        const QString plik = fFolder->filePath("zadania.json");
        QCOMPARE(Uruchom({"--export", plik}).Kod, 0);

        const QString pierwszy = fProgram;
        QVERIFY(DrugaInstalacja());
        TWynik w = Uruchom({"--import", plik});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Wyjscie, QString("Dodane zadania: 1\n"));
        w = Uruchom({"--list", "--json"});
        const QJsonObject z = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array().at(0).toObject();
        QCOMPARE(z.value("nazwa").toString(), QString("kod"));
        QCOMPARE(z.value("kodbat").toString(), QString("echo \"ż\"\necho 2"));
        QCOMPARE(z.value("zrodlo_lista").toString(), QString("/a/\r\n/b/"));
        QCOMPARE(z.value("cykl").toInt(), 7);
        QCOMPARE(z.value("typ").toInt(), 12);
        QCOMPARE(z.value("statusurl").toString(), QString("http://127.0.0.1/r.php"));
        QCOMPARE(z.value("status").toInt(), 0);
        // The ID of the installation is filled in by the importing side, since the task now
        // belongs to the second copy.
        QVERIFY(z.value("ids").toString() != QString());

        // The file is read inside a lambda so that it is closed again before the same path is
        // opened for writing below.
        QJsonObject dokument = QJsonDocument::fromJson([&] {
                                   QFile f(plik);
                                   f.open(QIODevice::ReadOnly);
                                   return f.readAll();
                               }())
                                   .object();
        QJsonArray zadania = dokument.value("tasks").toArray();
        QJsonObject dobre = zadania.at(0).toObject();
        // The second entry is a copy of the good one under another name, with a target one
        // character over the limit: 251 against 250. Nothing else is wrong with it, so the message
        // must be about that field.
        QJsonObject zle = dobre;
        zle["nazwa"] = "drugie";
        zle["cel"] = QString(251, 'x');
        zadania.append(zle);
        dokument["tasks"] = zadania;
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(dokument).toJson());
        f.close();
        w = Uruchom({"--import", plik});
        QCOMPARE(w.Kod, 1);
        // Entries are counted from one in the message, and the entry is also named, so a user can
        // find it in a long file.
        QVERIFY2(w.Bledy.contains(
                     "Zadanie 2 („drugie”): pole cel ma 251 znaków, a kolumna przyjmuje najwyżej 250"),
                 qPrintable(w.Bledy));
        QCOMPARE(QJsonDocument::fromJson(Uruchom({"--list", "--json"}).Wyjscie.toUtf8()).array().size(), 1);

        // Four ways to be wrong: JSON that is cut short, an array in place of the object, a
        // foreign format name, and a task of a type that does not exist. Only the last gets as far
        // as the fields of a task.
        const QList<QByteArray> zlePliki{
            "{", "[]", "{\"format\":\"inny\",\"tasks\":[]}",
            "{\"format\":\"tormelin-backup-tasks\",\"version\":1,\"tasks\":[{\"nazwa\":\"a\","
            "\"typ\":99,\"cykl\":0,\"dt\":\"2030-01-01 10:00:00\"}]}"};
        for (const QByteArray &tresc : zlePliki) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(tresc);
            f.close();
            w = Uruchom({"--import", plik});
            QCOMPARE(w.Kod, 1);
            QVERIFY(w.Bledy.contains("Nie dodano żadnego zadania"));
        }
        // The device never ends, so the import has to give up on its own. If it kept reading,
        // `Zakoncz` would return -1 after its timeout and not the 1 expected here.
        QCOMPARE(Uruchom({"--import", "/dev/zero"}).Kod, 1);
        QCOMPARE(QJsonDocument::fromJson(Uruchom({"--list", "--json"}).Wyjscie.toUtf8()).array().size(), 1);
        fProgram = pierwszy;
    }

    // A task's copy off the machine travels in "remote"; its password goes in with --import and
    // never comes out: not in data.db, --list --json, --export, nor in the clear in config.ini.
    void eksportKopiiPozaKomputerem()
    {
        // No desktop store: the secret lands in the settings file, encrypted.
        const QByteArray magistrala = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        const QString plik = fFolder->filePath("zdalne.json");
        // The file object lives only inside the lambda, so the text is written out and closed when
        // the call returns and the next command reads it whole.
        auto zapisz = [&](const QByteArray &tresc) {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(tresc);
        };
        // The fragment ends with a comma on purpose: the callers add the "remote" part and the
        // closing brackets, once with an accepted address and once with a refused one.
        const QByteArray zadanie = "{\"nazwa\":\"Biuro\",\"typ\":1,\"cykl\":0,\"dt\":\"2030-01-01 10:00:00\","
                                   "\"zrodlo\":\"/dane\",\"cel\":\"/kopie\",";
        zapisz("{\"format\":\"tormelin-backup-tasks\",\"version\":1,\"tasks\":[" + zadanie
               + "\"remote\":{\"url\":\"sftp://kopie@127.0.0.1/srv/kopie\",\"keep\":5},"
                 "\"remote_password\":\"Sekret-Zdalny-123\"}]}");
        TWynik w = Uruchom({"--import", plik});
        QCOMPARE(w.Kod, 0);
        QVERIFY(!w.Wyjscie.contains("Sekret"));

        const QString eksport = fFolder->filePath("eksport.json");
        QCOMPARE(Uruchom({"--export", eksport}).Kod, 0);
        QFile e(eksport);
        QVERIFY(e.open(QIODevice::ReadOnly));
        const QByteArray wyeksportowane = e.readAll();
        const QJsonObject z =
            QJsonDocument::fromJson(wyeksportowane).object().value("tasks").toArray().at(0).toObject();
        QCOMPARE(z.value("remote").toObject().value("url").toString(),
                 QString("sftp://kopie@127.0.0.1/srv/kopie"));
        QCOMPARE(z.value("remote").toObject().value("keep").toInt(), 5);
        QVERIFY(!wyeksportowane.contains("Sekret-Zdalny-123"));
        QVERIFY(!Uruchom({"--list", "--json"}).Wyjscie.contains("Sekret-Zdalny-123"));
        QVERIFY(!Uruchom({"--list"}).Wyjscie.contains("Sekret-Zdalny-123"));
        for (const char *p : {"prog/data/data.db", "prog/data/config.ini"}) {
            QFile f(fFolder->filePath(p));
            // The file must open before its contents are searched. A missing file would hold no
            // password either, and the check would then say nothing.
            QVERIFY2(f.open(QIODevice::ReadOnly), p);
            QVERIFY2(!f.readAll().contains("Sekret-Zdalny-123"), p);
        }
        // The program itself reads it back.
        TSekrety::UzywajMagazynu(false);
        TAplikacja app(fProgram);
        QCOMPARE(app.Start(), QString());
        const qint64 id = QJsonDocument::fromJson(Uruchom({"--list", "--json"}).Wyjscie.toUtf8())
                              .array()
                              .at(0)
                              .toObject()
                              .value("id")
                              .toInteger();
        // The key is made from the installation's ID and the task's ID, so both must be those of
        // the importing copy.
        QCOMPARE(TSekrety(app.SciezkaUstawien()).Czytaj(TCelZdalny::KluczSekretu(app.IDSYSTEMU, id)),
                 std::optional<QString>("Sekret-Zdalny-123"));
        TSekrety::UzywajMagazynu(true);

        // The same task with an address of an unsupported kind. The message has to name the nested
        // field as "remote.url".
        zapisz("{\"format\":\"tormelin-backup-tasks\",\"version\":1,\"tasks\":[" + zadanie
               + "\"remote\":{\"url\":\"ftp://x/y\"}}]}");
        w = Uruchom({"--import", plik});
        QCOMPARE(w.Kod, 1);
        QVERIFY2(w.Bledy.contains("remote.url: Nieznany rodzaj adresu"), qPrintable(w.Bledy));
        // `qgetenv` gives an empty value for a variable that is not set, so an empty one is
        // removed and not written back as an empty address.
        if (magistrala.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", magistrala);
    }

    // An encrypted compression task's password goes in with --import and never comes out: not
    // in data.db, --list --json or --export, which says "encrypted": true. The task runs with it,
    // and 7-Zip opens its archive with it.
    void szyfrowanieArchiwumImportIEksport()
    {
        const QByteArray magistrala = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        // A failed check returns from the test at once. The guard restores the address on that way
        // out too, so later tests do not run without their session bus.
        const auto przywroc = qScopeGuard([&] {
            if (magistrala.isEmpty())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                qputenv("DBUS_SESSION_BUS_ADDRESS", magistrala);
        });
        const QString zrodlo = fFolder->filePath("dane"), cel = fFolder->filePath("archiwa");
        QDir().mkpath(zrodlo);
        QDir().mkpath(cel);
        QFile d(zrodlo + "/dokument.txt");
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write(QByteArray(20000, 'd'));
        d.close();
        const QString plik = fFolder->filePath("szyfr.json");
        // Writes an import file with one task. `dodatki` is put after the last field and therefore
        // begins with its own comma. Type 1 is compression; another type serves the refusals at
        // the end.
        auto zapisz = [&](const QString &dodatki, int typ = 1) {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QStringLiteral(
                        "{\"format\":\"tormelin-backup-tasks\",\"version\":1,\"tasks\":[{\"nazwa\":"
                        "\"Biuro\",\"typ\":%1,\"cykl\":0,\"dt\":\"2030-01-01 10:00:00\",\"zrodlo\":\"%2\","
                        "\"cel\":\"%3\"%4}]}")
                        .arg(QString::number(typ), zrodlo, cel, dodatki)
                        .toUtf8());
        };
        const QString haslo = QStringLiteral("Sekret-Archiwum-77");
        zapisz(",\"archive_password\":\"" + haslo + "\"");
        TWynik w = Uruchom({"--import", plik});
        QCOMPARE(w.Kod, 0);

        const QString eksport = fFolder->filePath("eksport.json");
        QCOMPARE(Uruchom({"--export", eksport}).Kod, 0);
        QFile e(eksport);
        QVERIFY(e.open(QIODevice::ReadOnly));
        const QByteArray wyeksportowane = e.readAll();
        const QJsonObject z =
            QJsonDocument::fromJson(wyeksportowane).object().value("tasks").toArray().at(0).toObject();
        // Comparing with a `QJsonValue` checks the type as well: the text "true" or the number 1
        // would not be equal.
        QCOMPARE(z.value("encrypted"), QJsonValue(true));
        QVERIFY(!wyeksportowane.contains(haslo.toUtf8()));
        w = Uruchom({"--list", "--json"});
        QVERIFY(!w.Wyjscie.contains(haslo));
        const QString id = QString::number(
            QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array().at(0).toObject().value("id").toInteger());
        for (const char *p : {"prog/data/data.db", "prog/data/config.ini"}) {
            QFile f(fFolder->filePath(p));
            QVERIFY2(f.open(QIODevice::ReadOnly), p);
            QVERIFY2(!f.readAll().contains(haslo.toUtf8()), p);
        }
        // The run is a process of its own that was told no password, so it has to fetch the stored
        // one by itself.
        w = Uruchom({"--run", id});
        QCOMPARE(w.Kod, 0);
        const QStringList zipy = QDir(cel).entryList({"Biuro-*.zip"});
        QCOMPARE(zipy.size(), 1);
        // The check with the outside tool is made only where that tool is installed; `7zz i` ends
        // with 0 when it can be started. The password follows `-p` without a space, as the tool
        // expects.
        if (QProcess::execute("7zz", {"i"}) == 0) {
            QCOMPARE(QProcess::execute("7zz", {"t", "-p" + haslo, cel + "/" + zipy.first()}), 0);
        }
        // Restored with the task's own password; a wrong one given for the run restores nothing.
        const QString przywrocone = fFolder->filePath("przywrocone");
        w = Uruchom({"--restore", id, "--at", "latest", "--to", przywrocone});
        QVERIFY2(w.Kod == 0, qPrintable(w.Bledy));
        QFile p(przywrocone + "/dokument.txt");
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(p.readAll(), QByteArray(20000, 'd'));
        // The task's own password is right, as the restore above has shown. The failure therefore
        // means that the one from the environment is used in its place, without falling back to
        // the stored one.
        qputenv("TORMELIN_ARCHIVE_PASSWORD", "zle haslo");
        w = Uruchom({"--restore", id, "--at", "latest", "--to", fFolder->filePath("zle")});
        qunsetenv("TORMELIN_ARCHIVE_PASSWORD");
        QCOMPARE(w.Kod, 1);
        QVERIFY2(w.Bledy.contains("Nieprawidłowe hasło archiwum"), qPrintable(w.Bledy));
        // Not even the target folder may be made, so the password is found wrong before anything
        // is written.
        QVERIFY(!QFileInfo::exists(fFolder->filePath("zle")));

        // Exported again, the file moves the setting but not the password: the task then fails
        // saying so, and writes nothing.
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Another task by its name: the same one again would be passed over.
        f.write(QByteArray(wyeksportowane).replace("\"Biuro\"", "\"Biuro 2\""));
        f.close();
        w = Uruchom({"--import", plik});
        QCOMPARE(w.Kod, 0);
        const QJsonArray lista =
            QJsonDocument::fromJson(Uruchom({"--list", "--json"}).Wyjscie.toUtf8()).array();
        QCOMPARE(lista.size(), 2);
        const QString drugie = QString::number(lista.at(1).toObject().value("id").toInteger());
        w = Uruchom({"--run", drugie});
        QCOMPARE(w.Kod, 1);
        QVERIFY2(w.Bledy.contains("Brak hasła szyfrowania archiwum"), qPrintable(w.Bledy));
        // The one archive of the first task is still alone in the folder. The pattern for partial
        // files is searched as well, so an abandoned beginning of an archive would raise the count
        // to 2.
        QCOMPARE(QDir(cel).entryList({"*.zip", "*.part"}).size(), 1);

        // Each row breaks one rule of the encryption fields: a type that makes no archive, a text
        // where a boolean belongs, an empty password, and a password next to `"encrypted": false`.
        const struct
        {
            int Typ;
            const char *Dodatki, *Blad;
        } zle[] = {{12, ",\"encrypted\":true", "tylko dla zadań kompresji"},
                   {1, ",\"encrypted\":\"tak\"", "encrypted musi być true lub false"},
                   {1, ",\"archive_password\":\"\"", "archive_password musi być niepustym tekstem"},
                   {1, ",\"encrypted\":false,\"archive_password\":\"x\"", "archive_password przy"}};
        for (const auto &p : zle) {
            zapisz(QString::fromUtf8(p.Dodatki), p.Typ);
            w = Uruchom({"--import", plik});
            QCOMPARE(w.Kod, 1);
            QVERIFY2(w.Bledy.contains(QString::fromUtf8(p.Blad)), qPrintable(w.Bledy));
        }
    }

    // The database and the settings are the user's own, also under the common umask 022.
    void daneTylkoDlaWlasciciela()
    {
        // A child inherits the umask, so it is set around this one run and restored before any
        // check can leave the test. Under 022 new files would be readable by everyone unless the
        // program restricts them itself.
        const mode_t maska = ::umask(022);
        const TWynik w = Uruchom({"--info"});
        ::umask(maska);
        QCOMPARE(w.Kod, 0);
        const QString dane = fFolder->filePath("prog/data");
        // In Qt's permission flags 0x0070 stands for the group and 0x0007 for others. The folder
        // and the database must have none of these bits.
        QCOMPARE(QFileInfo(dane).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFileInfo(dane + "/data.db").size() > 0);
        QCOMPARE(QFileInfo(dane + "/data.db").permissions() & 0x0077, QFileDevice::Permissions());
    }

    void wykonanieListaIHistoria()
    {
        const QString teraz = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        const QString zrodlo = fFolder->filePath("brak");
        // The first task is daily and due a minute ago. The second is not due before 2030 and has
        // a missing source, so a scheduled pass leaves it alone and a run by hand fails.
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 1, 3, 0, '', ''), "
                             "('$ID', 'przenies', '2030-01-01 10:00:00', 0, 10, 0, '%2', '%3')")
                  .arg(teraz, zrodlo, fFolder->path()));

        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 0);
        // Only the due task is named, so task 2 was neither run nor reported.
        QCOMPARE(w.Wyjscie, QString("1 pusty: Pozytywny\nWykonane zadania: 1\n"));

        w = Uruchom({"--run", "2"});
        QCOMPARE(w.Kod, 1);
        QVERIFY2(w.Bledy.contains("Nie odnaleziono folderu źródłowego: " + zrodlo + "/"),
                 qPrintable(w.Bledy));

        w = Uruchom({"--run", "99"});
        QCOMPARE(w.Kod, 1);
        QVERIFY(!w.Bledy.isEmpty());

        w = Uruchom({"--list"});
        QCOMPARE(w.Kod, 0);
        const QStringList lista = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lista.size(), 2);
        const QStringList pierwszy = lista[0].split('\t');
        // A line has seven columns: ID, name, planned time, countdown, cycle, type and status. The
        // indexes below depend on this order.
        QCOMPARE(pierwszy.size(), 7);
        QCOMPARE(pierwszy[0], QString("1"));
        QCOMPARE(pierwszy[1], QString("pusty"));
        // The daily task was planned a minute ago, so its next time is 23 h 59 min after the start
        // of the test. The few seconds spent since then take it to 58.
        QVERIFY2(QRegularExpression("^23 h 5[89] min$").match(pierwszy[3]).hasMatch(),
                 qPrintable(pierwszy[3]));
        QCOMPARE(pierwszy.mid(4), (QStringList{"Codziennie", "Zadanie puste", "Oczekuje"}));
        // A one-off task counts as done after a failed run too. Its failure is found in the
        // history, not in this column.
        QCOMPARE(lista[1].split('\t').mid(4), (QStringList{"Bez powtarzania", "Przenoszenie", "Wykonano"}));

        w = Uruchom({"--history"});
        QCOMPARE(w.Kod, 0);
        const QStringList historia = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(historia.size(), 2);
        QCOMPARE(historia[0].split('\t').value(1), QString("przenies"));
        // The rows are looked up by name here, with the tabs around it, so that the name does not
        // match inside a path or a message.
        QVERIFY(historia.filter("\tpusty\t").first().endsWith("\tPozytywny"));
        QVERIFY(historia.filter("\tprzenies\t").first().contains("Nie odnaleziono folderu źródłowego"));
    }

    // --verify reads every archive of the compression tasks from the disk: one line (or JSON
    // object) per archive, exit code 1 when one of them is damaged.
    void sprawdzanieArchiwow()
    {
        const QString zrodlo = fFolder->filePath("zrodlo");
        const QString cel = fFolder->filePath("arch");
        QDir().mkpath(zrodlo);
        QDir().mkpath(cel);
        QFile a(zrodlo + "/a.txt");
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write(QByteArray(50000, 'a') + "koniec");
        a.close();
        // Only the first task makes archives. The second is there to show that `--verify` without
        // a number passes over it, and that naming it is an error.
        Wstaw(QStringLiteral("('$ID', 'Arch', '2030-01-01 10:00:00', 0, 1, 0, '%1', '%2'), "
                             "('$ID', 'pusty', '2030-01-01 10:00:00', 0, 3, 0, '', '')")
                  .arg(zrodlo, cel));
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 0);
        const QStringList zipy = QDir(cel).entryList({"Arch-*.zip"});
        QCOMPARE(zipy.size(), 1);
        // The copies carry dates of 2020 in their names, so they come before the archive made just
        // now. That gives three archives of one task in a known order.
        const QString zdrowe = cel + "/Arch-2020-01-01 10-00-00.zip";
        const QString uszkodzone = cel + "/Arch-2020-01-02 10-00-00.zip";
        QVERIFY(QFile::copy(cel + "/" + zipy[0], zdrowe));
        QFile z(cel + "/" + zipy[0]);
        QVERIFY(z.open(QIODevice::ReadOnly));
        QByteArray dane = z.readAll();
        // A ZIP entry starts with 30 fixed bytes and its name, 5 bytes for "a.txt". 40 bytes
        // further on is offset 75. The XOR with a value other than zero makes sure that the byte
        // really changes, while the length stays the same.
        dane[30 + 5 + 40] = static_cast<char>(dane[30 + 5 + 40] ^ 0x21); // inside a.txt's data
        QFile u(uszkodzone);
        QVERIFY(u.open(QIODevice::WriteOnly));
        u.write(dane);
        u.close();

        TWynik w = Uruchom({"--verify"});
        QCOMPARE(w.Kod, 1);
        const QStringList linie = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        // Three lines for three archives: the damaged one in the middle does not stop the check of
        // the next, and the empty task adds none. The order follows the dates in the names.
        QCOMPARE(linie.size(), 3);
        QCOMPARE(linie[0], "1\t" + zdrowe + "\tOK");
        QVERIFY2(linie[1].startsWith("1\t" + uszkodzone + "\ta.txt: "), qPrintable(linie[1]));
        QCOMPARE(linie[2], "1\t" + cel + "/" + zipy[0] + "\tOK");

        w = Uruchom({"--verify", "1", "--json"});
        QCOMPARE(w.Kod, 1);
        const QJsonArray json = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array();
        QCOMPARE(json.size(), 3);
        QCOMPARE(json[1].toObject()["archive"].toString(), uszkodzone);
        QCOMPARE(json[1].toObject()["ok"].toBool(), false);
        QVERIFY(json[1].toObject()["error"].toString().startsWith("a.txt: "));
        QCOMPARE(json[0].toObject()["ok"].toBool(), true);
        QCOMPARE(json[0].toObject()["entries"].toInt(), 1);

        // With the damaged copy gone the same command ends with 0, so it was that archive alone
        // that caused the code 1.
        QVERIFY(QFile::remove(uszkodzone));
        w = Uruchom({"--verify", "1"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Wyjscie.count("\tOK\n"), 2);
        // A task that is not a compression task, or none at all, cannot be checked.
        QCOMPARE(Uruchom({"--verify", "2"}).Kod, 1);
        QCOMPARE(Uruchom({"--verify", "9"}).Kod, 1);
    }

    // A real compression task packs a tree; its backup is listed, searched and restored by the
    // executable, and the restore leaves a history row of the task.
    void kopieSzukanieIPrzywracanie()
    {
        const QString zrodlo = fFolder->filePath("Dokumenty");
        const QString cel = fFolder->filePath("Archiwa");
        // An empty folder has no file to bring it along, so it has to be packed and restored as an
        // entry of its own.
        QDir().mkpath(zrodlo + "/pusty");
        QDir().mkpath(cel);
        // The same file name stands at two depths, for the search, and one name and its contents
        // lie outside ASCII, to show that both survive packing and restoring.
        for (const auto &[nazwa, tresc] : {std::pair{"raport.doc", "raport"},
                                           {"lata/2026/raport.doc", "stary"},
                                           {"Zażółć.txt", "gęślą jaźń"}}) {
            QDir().mkpath(QFileInfo(zrodlo + "/" + QString::fromUtf8(nazwa)).path());
            QFile f(zrodlo + "/" + QString::fromUtf8(nazwa));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
        Wstaw(QStringLiteral("('$ID', 'dokumenty', '2030-01-01 10:00:00', 0, 1, 0, '%1', '%2')")
                  .arg(zrodlo, cel));
        TWynik w = Uruchom({"--run", "1"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(Uruchom({"--verify", "1"}).Kod, 0);

        w = Uruchom({"--backups", "1", "--json"});
        QCOMPARE(w.Kod, 0);
        const QJsonArray kopie = QJsonDocument::fromJson(w.Wyjscie.toUtf8()).array();
        QCOMPARE(kopie.size(), 1);
        const QJsonObject kopia = kopie[0].toObject();
        QCOMPARE(kopia["kind"].toString(), QString("archive"));
        // Three files were written; the empty folder is packed as well but not counted as one.
        QCOMPARE(kopia["files"].toInt(), 3);
        QCOMPARE(kopia["check"].toString(), QString("sound"));
        // The date as the program prints it has to work unchanged as the value of `--at` further
        // down.
        const QString data = kopia["date"].toString();

        // The pattern is in capitals and the files are not, so the search ignores case. It also
        // looks into subfolders, which gives two lines.
        w = Uruchom({"--find", "1", "RAPORT.*"});
        QCOMPARE(w.Kod, 0);
        QStringList linie = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 2);
        QVERIFY2(linie.filter("\tlata/2026/raport.doc").size() == 1 && linie[0].startsWith(data + "\t"),
                 qPrintable(w.Wyjscie));

        // The path after the date narrows the list to one folder; the file in the root of the
        // backup must not appear.
        w = Uruchom({"--ls", "1", "--at", data, "lata"});
        QCOMPARE(w.Kod, 0);
        QVERIFY2(w.Wyjscie.contains("\tlata/2026/raport.doc\n"), qPrintable(w.Wyjscie));
        QVERIFY(!w.Wyjscie.contains("Zażółć"));

        const QString do_ = fFolder->filePath("przywrocone");
        w = Uruchom({"--restore", "1", "--at", "latest", "--to", do_});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Bledy, QString());
        QVERIFY2(w.Wyjscie.startsWith("Przywrócono 3 pliki ("), qPrintable(w.Wyjscie));
        QVERIFY(QFileInfo(do_ + "/pusty").isDir());
        QFile f(do_ + "/Zażółć.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("gęślą jaźń"));

        // Again into the same folder: the existing files are kept, the copies go beside them.
        w = Uruchom({"--restore", "1", "--at", data, "--to", do_, "raport.doc"});
        QCOMPARE(w.Kod, 0);
        // The copy placed beside the existing file has the date in its name, with the colons
        // turned into hyphens.
        QString obok = data;
        obok.replace(':', '-');
        QVERIFY(QFileInfo::exists(do_ + "/raport (przywrócone " + obok + ").doc"));

        // No backup has this date. The command must refuse it and name the date, not take the
        // nearest one.
        w = Uruchom({"--restore", "1", "--at", "1999-01-01 00:00:00", "--to", do_});
        QCOMPARE(w.Kod, 1);
        QVERIFY(w.Bledy.contains("1999-01-01"));

        w = Uruchom({"--history", "--task", "1"});
        linie = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        // The run and the two successful restores make three rows. The refused restore and the
        // listing, searching and checking commands add none.
        QCOMPARE(linie.size(), 3);
        // The target folder is part of the pattern, so it is escaped: a dot or a bracket in the
        // temporary path would otherwise be read as a pattern character.
        QVERIFY2(linie[0].contains(QRegularExpression("\tPrzywrócono 1 plik \\(\\d+ B\\) z kopii "
                                                      + QRegularExpression::escape(data + " do " + do_))),
                 qPrintable(linie[0]));
    }

    // A copy that leaves out a file it cannot read and an archive whose previous archive cannot
    // be read are done with warnings: each is named on the output, in the history and in the
    // JSON forms, and the exit code is 4.
    void ostrzezeniaWWyjsciuHistoriiIJson()
    {
        // The empty file that stands for an unreadable previous archive would fail the check of
        // old archives (it would not restore): that check is off here.
        ZapiszUstawienia("[Ustawienia]\r\nVerifyOldDays=0\r\n");
        const QString f = fFolder->path();
        QDir().mkpath(f + "/zrodlo/pod");
        QDir().mkpath(f + "/kopie");
        QDir().mkpath(f + "/arch");
        // Three empty files: two in the source, the second of which will lose its permissions, and
        // one under the name of an earlier archive of the second task.
        for (const QString &plik :
             {f + "/zrodlo/a.txt", f + "/zrodlo/pod/tajny.txt", f + "/arch/arch-2020-01-01 10-00-00.zip"}) {
            QFile p(plik);
            QVERIFY(p.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::setPermissions(f + "/zrodlo/pod/tajny.txt", {}));
        Wstaw(QStringLiteral("('$ID', 'kopia', '2030-01-01 10:00:00', 0, 0, 0, '%1', '%2'), "
                             "('$ID', 'arch', '2030-01-01 10:00:00', 0, 1, 0, '%1', '%3')")
                  .arg(f + "/zrodlo", f + "/kopie", f + "/arch"));
        // Root could read the file in spite of its mode, so the first run gives that right up. The
        // second run keeps it: the hidden file can then be read, and the one warning expected
        // there is about the previous archive.
        fBezPrawa = true;
        TWynik w = Uruchom({"--run", "1"});
        fBezPrawa = false;
        QCOMPARE(w.Kod, 4);
        QCOMPARE(w.Wyjscie, QString("1 kopia: Wykonano z ostrzeżeniami (1)\nWykonane zadania: 1\n"));
        const QString pominiety = "Pominięto " + f + "/zrodlo/pod/tajny.txt: ";
        QVERIFY2(w.Bledy.startsWith("1 kopia: " + pominiety), qPrintable(w.Bledy));
        w = Uruchom({"--run", "2"});
        QCOMPARE(w.Kod, 4);
        QVERIFY2(w.Bledy.startsWith("2 arch: Poprzednie archiwum pominięte: "), qPrintable(w.Bledy));
        // The unreadable archive stays where it was and the new one stands beside it.
        QCOMPARE(QDir(f + "/arch").entryList({"arch-*.zip"}, QDir::Files).size(), 2);

        w = Uruchom({"--history"});
        QVERIFY2(w.Wyjscie.contains("\tkopia\t")
                     && w.Wyjscie.contains("\tWykonano z ostrzeżeniami (1): " + pominiety),
                 qPrintable(w.Wyjscie));
        QVERIFY(w.Wyjscie.contains("\tWykonano z ostrzeżeniami (1): Poprzednie archiwum pominięte: "));
        const QJsonArray historia =
            QJsonDocument::fromJson(Uruchom({"--history", "--json"}).Wyjscie.toUtf8()).array();
        QCOMPARE(historia.size(), 2);
        for (const QJsonValue &h : historia) {
            QCOMPARE(h["outcome"].toString(), QString("warnings"));
            QCOMPARE(h["status"].toInt(), 2);
            QCOMPARE(h["warnings"].toArray().size(), 1);
        }
        // Newest first, so the copy, which was run first, is at index 1.
        QVERIFY(historia[1]["warnings"][0].toString().startsWith(pominiety));
        const QJsonArray lista =
            QJsonDocument::fromJson(Uruchom({"--list", "--json"}).Wyjscie.toUtf8()).array();
        QCOMPARE(lista[0]["outcome"].toString(), QString("warnings"));
        QCOMPARE(lista[0]["last_result"].toString(), QString("Wykonano z ostrzeżeniami"));
        QVERIFY(lista[0]["warnings"][0].toString().startsWith(pominiety));
    }

    // A power action is asked for before its run is recorded: without a system bus it fails.
    void akcjaSystemowaBezMagistraliJestBledem()
    {
        // Type 6 asks the system for a power action. The runs have an address of the system bus
        // that leads nowhere, which is what makes this test harmless to the machine it runs on.
        Wstaw(QStringLiteral("('$ID', 'uspij', '2030-01-01 10:00:00', 0, 6, 0, '', '')"));
        const TWynik w = Uruchom({"--run", "1"});
        QCOMPARE(w.Kod, 1);
        // The task counts as run although it failed; its failure shows on standard error and in
        // the exit code.
        QCOMPARE(w.Wyjscie, QString("Wykonane zadania: 1\n"));
        QVERIFY2(w.Bledy.contains(
                     "1 uspij: Nie wykonano akcji systemowej: Brak połączenia z magistralą systemową"),
                 qPrintable(w.Bledy));
        const QJsonArray historia =
            QJsonDocument::fromJson(Uruchom({"--history", "--json"}).Wyjscie.toUtf8()).array();
        QCOMPARE(historia.size(), 1);
        QCOMPARE(historia[0]["outcome"].toString(), QString("failure"));
        // Asking before recording matters for this row: had the run been written down first, the
        // history would show a success for an action that never took place.
        QCOMPARE(historia[0]["status"].toInt(), 1);
    }

    // --list names a task beyond the tolerance as the window does.
    void listaZZaleglymi()
    {
        // Five hours late against the default tolerance of three, for a daily task.
        Wstaw(QStringLiteral("('$ID', 'dawne', '%1', 1, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-5 * 3600))));
        const QStringList pola = Uruchom({"--list"}).Wyjscie.trimmed().split('\t');
        QCOMPARE(pola.size(), 7);
        // Both the countdown and the status column say so, since there is no time left to count
        // down.
        QCOMPARE(pola[3], QString("Zaległe"));
        QCOMPARE(pola[6], QString("Zaległe"));
    }

    // A task left marked as running by a pass that was killed is named by every scheduled
    // pass as a failure (it is never run again by the schedule) until it is run by hand.
    void zadaniePrzerwanegoPrzebieguJestZglaszane()
    {
        const QString dawno = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        // Status 1 is what a killed pass leaves behind. The second task is due in the same way but
        // waiting, so it shows that the schedule goes on past the stuck one.
        Wstaw(QStringLiteral(
                  "('$ID', 'przerwane', '%1', 0, 3, 1, '', ''), ('$ID', 'zwykle', '%1', 0, 3, 0, '', '')")
                  .arg(dawno));
        TWynik w = Uruchom({"--run-due"});
        // The one task that ran succeeded. The code 1 comes from the stuck task alone, so a
        // scheduler notices it.
        QCOMPARE(w.Kod, 1);
        QVERIFY(w.Wyjscie.contains("Wykonane zadania: 1"));
        QVERIFY2(w.Bledy.contains("1 przerwane: zadanie nie zostało zakończone")
                     && w.Bledy.contains("--run 1"),
                 qPrintable(w.Bledy));
        QVERIFY(!w.Bledy.contains("zwykle"));
        // The run by hand clears the mark. Both one-off tasks are then done, so the next scheduled
        // pass has nothing to run or to report.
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
        const QString dawno = TDataTekst::Tekst(QDateTime::currentDateTime().addDays(-2));
        // The choice for missed runs is written before the pass, since it decides that a late
        // daily task is skipped and not caught up.
        ZapiszUstawienia("[Ustawienia]\r\nMissedRuns=1\r\n");
        // Three reasons to be passed over: a repeating task two days late, a one-off task just as
        // late, and a time that is a word and no date.
        Wstaw(QStringLiteral(
                  "('$ID', 'dzienny', '%1', 1, 3, 0, '', ''), ('$ID', 'jednorazowy', '%1', 0, 3, 0, '', ''), "
                  "('$ID', 'zly', 'jutro', 1, 3, 0, '', '')")
                  .arg(dawno));
        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 1);
        // Nothing was run, so standard output stays empty and even the closing count is left out.
        QCOMPARE(w.Wyjscie, QString());
        QVERIFY2(w.Bledy.contains("1 dzienny: Pominięto: termin " + dawno + " minął poza tolerancją (3 h)\n"),
                 qPrintable(w.Bledy));
        QVERIFY(w.Bledy.contains("2 jednorazowy: termin " + dawno + " minął poza tolerancją (3 h)"));
        QVERIFY(w.Bledy.contains("3 zly: nieczytelny termin „jutro”"));
        w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 1);
        // The daily task has moved on to a new time and is no longer named. The other two would be
        // forgotten if they were reported just once, so they come up again and keep the exit code
        // at 1.
        QVERIFY2(!w.Bledy.contains("dzienny") && w.Bledy.contains("2 jednorazowy")
                     && w.Bledy.contains("3 zly"),
                 qPrintable(w.Bledy));
    }

    // Settings that cannot be read stop the passes: the defaults could prune archives the
    // user's own limit keeps. Nothing hangs on a special file or fills the memory, reading
    // commands still work, and a regular file stays as it was.
    void nieczytelneUstawieniaWstrzymujaZadania_data()
    {
        // `rodzaj` says what is put in place of the settings file, and `tresc` is the text where
        // that is a regular file. A text with a limit of 100 is perfectly readable to a person,
        // which is why silently using the defaults would do harm.
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QByteArray>("tresc");
        QTest::newRow("folder") << "folder" << QByteArray();
        QTest::newRow("znacznik BOM") << "plik" << QByteArray("\xEF\xBB\xBF[Ustawienia]\r\nLimit=100\r\n");
        QTest::newRow("komentarz na początku")
            << "plik" << QByteArray(";moje\r\n[Ustawienia]\r\nLimit=100\r\n");
        QTest::newRow("potok") << "potok" << QByteArray();
        QTest::newRow("link do /dev/zero") << "zero" << QByteArray();
        // The padding alone is 1 MiB, so together with the two lines the file is just over that
        // size.
        QTest::newRow("ponad 1 MiB") << "plik"
                                     << ("[Ustawienia]\r\nLimit=100\r\n" + QByteArray(1024 * 1024, ' '));
        QTest::newRow("link bez celu") << "link" << QByteArray();
        QTest::newRow("bez prawa odczytu") << "zakryty" << QByteArray("[Ustawienia]\r\nLimit=100\r\n");
        // This file can be read, but its value lies outside the allowed range. It has to stop the
        // tasks like the others, not be replaced by the default.
        QTest::newRow("ujemna tolerancja") << "plik" << QByteArray("[Ustawienia]\r\nTolerance=-1\r\n");
    }

    void nieczytelneUstawieniaWstrzymujaZadania()
    {
        QFETCH(QString, rodzaj);
        QFETCH(QByteArray, tresc);
        // The task is added first, while the settings are still in order. This also creates the
        // data folder in which the special files are placed next.
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        const QString ini = fFolder->filePath("prog/data/config.ini");
        // The kinds need different calls. Opening a pipe that has no writer would block, and
        // reading the link to `/dev/zero` would never end, so the program must look at the kind of
        // file before it reads.
        if (rodzaj == "folder")
            QVERIFY(QDir().mkpath(ini));
        else if (rodzaj == "potok")
            QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        else if (rodzaj == "zero")
            QVERIFY(QFile::link("/dev/zero", ini));
        else if (rodzaj == "link")
            QVERIFY(QFile::link(fFolder->filePath("nie-ma.ini"), ini));
        else
            ZapiszUstawienia(tresc);
        if (rodzaj == "zakryty") {
            QVERIFY(QFile::setPermissions(ini, {}));
            fBezPrawa = true;
        }
        // The scheduled pass and the run by hand are both held back, and the message names the
        // file so the user knows what to mend.
        for (const QStringList &polecenie : {QStringList{"--run-due"}, QStringList{"--run", "1"}}) {
            const TWynik w = Uruchom(polecenie);
            QCOMPARE(w.Kod, 1);
            QVERIFY2(w.Bledy.contains("Zadania nie zostały wykonane: nie można odczytać ustawień.")
                         && w.Bledy.contains(ini),
                     qPrintable(w.Bledy));
        }
        QCOMPARE(Uruchom({"--list"}).Kod, 0);
        if (rodzaj == "plik" || rodzaj == "zakryty") {
            // The rights are given back first, because the test itself has to read the file for
            // the comparison.
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), tresc);
        }
        // A folder needs another call than a file. For the two links `QFile::remove` deletes the
        // link itself and not what it points to.
        if (QFileInfo(ini).isDir())
            QVERIFY(QDir().rmdir(ini));
        else
            QVERIFY(QFile::remove(ini));
        fBezPrawa = false;
        // With the obstacle gone the same task runs at once, so it was held back and not marked as
        // done or failed.
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 0);
    }

    void ustawieniaCzytaneAleNiezapisywane()
    {
        // An hour late would be within the default tolerance of three hours. Only a tolerance of
        // 0, read from the file, makes the task too late.
        Wstaw(QStringLiteral("('$ID', 'godzina temu', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-3600))));
        const QString ini = fFolder->filePath("prog/data/config.ini");
        const QByteArray tresc = "[Ustawienia]\r\nTolerance=0\r\nRunCount=5\r\nMissedRuns=1\r\n";
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
        // The time is taken after the block above has closed the file, so that writing it out
        // cannot change the time later.
        const QDateTime czas = QFileInfo(ini).lastModified();
        // The settings are read also where the private temporary folder cannot be made.
        const QString tmp = fFolder->filePath("tmp");
        QVERIFY(QDir().mkpath(tmp));
        {
            // A plain file takes the name the private folder would have, which ends in the user's
            // number. The folder then cannot be made, and `Uruchom` points the run at this place
            // through `TMPDIR`.
            QFile zajety(tmp + QStringLiteral("/RurozedeDudevo-%1").arg(::geteuid()));
            QVERIFY(zajety.open(QIODevice::WriteOnly));
        }
        const TWynik w = Uruchom({"--run-due"}, tmp);
        // Tolerance 0 was read: the one-off task is beyond it, not run, and named; nothing ran.
        QCOMPARE(w.Kod, 1);
        QCOMPARE(w.Wyjscie, QString());
        QVERIFY2(w.Bledy.contains("1 godzina temu: termin ") && w.Bledy.contains("tolerancją (0 h)"),
                 qPrintable(w.Bledy));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), tresc);
        // The unchanged time shows that the file was not rewritten with the same contents either.
        QCOMPARE(QFileInfo(ini).lastModified(), czas);
    }

    // Cron mails whatever a job prints: a pass with nothing to do prints nothing.
    void przebiegBezZadanMilczy()
    {
        // The only task is due tomorrow, well away from the pass.
        Wstaw(QStringLiteral("('$ID', 'jutro', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addDays(1))));
        const TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Wyjscie, QString());
        // Standard error has to be empty as well, since cron mails both streams.
        QCOMPARE(w.Bledy, QString());
    }

    // A row stored as failed is a failure also without an error text.
    void historiaNegatywnaBezTekstu()
    {
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // Both rows have an empty error text and differ in the status alone, so the result
            // printed below can only come from that column.
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) VALUES "
                               "('%1', 1, 'a', '2024-01-01 10:00:00', 1, ''), "
                               "('%1', 1, 'b', '2024-01-02 10:00:00', 0, '')")
                    .arg(app.IDSYSTEMU));
        }
        const TWynik w = Uruchom({"--history"});
        QCOMPARE(w.Kod, 0);
        const QStringList linie = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linie.size(), 2);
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
        // 128 + 15 = 143 for SIGTERM, 128 + 2 = 130 for SIGINT and 128 + 1 = 129 for SIGHUP, as
        // shells report a process ended by a signal.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << "SIGTERM";
        QTest::newRow("SIGINT") << int(SIGINT) << 130 << "SIGINT";
        QTest::newRow("SIGHUP") << int(SIGHUP) << 129 << "SIGHUP";
    }

    void sygnalKonczyPrzebieg()
    {
        QFETCH(int, sygnal);
        QFETCH(int, kod);
        QFETCH(QString, nazwa);
        const QString grupa = fFolder->filePath("grupa");
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            // The script writes its process number to a temporary name and then renames it. The
            // file the test waits for thus appears complete, never empty or half written. The
            // `sleep` keeps the task running until the signal comes.
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, kodbat) VALUES "
                               "('%1', 'wsad', '%2', 0, 12, 0, '%3')")
                    .arg(app.IDSYSTEMU, TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60)),
                         QStringLiteral("echo $$ > %1.tmp\nmv %1.tmp %1\nsleep 60").arg(grupa)));
        }
        QProcess p;
        Srodowisko(p);
        p.start(fProgram, {"--run-due"});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grupa), 60000);
        // The signal goes to the program alone and not to the script, so ending the script is left
        // to the program.
        QVERIFY(::kill(pid_t(p.processId()), sygnal) == 0);
        const TWynik w = Zakoncz(p);
        QCOMPARE(w.Kod, kod);
        QVERIFY2(w.Bledy.contains("1 wsad: Przerwano: sygnał " + nazwa), qPrintable(w.Bledy));
        QFile f(grupa);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pid_t pgid = f.readAll().trimmed().toInt();
        // A negative argument of `kill` addresses a process group, but -1 means every process that
        // may be signalled and 0 the caller's own group. The test must not go on with a number
        // that was not read properly.
        QVERIFY(pgid > 1);
        // Signal 0 sends nothing and only asks whether the group still exists. The script's shell
        // and its `sleep` may take a moment to disappear, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(-pgid, 0) != 0, 30000);
        const TWynik h = Uruchom({"--history"});
        QVERIFY2(h.Wyjscie.contains("\twsad\t")
                     && h.Wyjscie.trimmed().endsWith("\tPrzerwano: sygnał " + nazwa),
                 qPrintable(h.Wyjscie));
    }

    // A restore stopped by SIGTERM or killed outright leaves no file cut short under its real
    // name: the data goes to a temporary name first. The file is 1 GiB of zeros (sparse in
    // the source, a few MiB in the archive), so the restore is still writing when the signal
    // comes.
    void przerwanePrzywracanieNieZostawiaUcietegoPliku_data()
    {
        QTest::addColumn<int>("sygnal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }

    void przerwanePrzywracanieNieZostawiaUcietegoPliku()
    {
        QFETCH(int, sygnal);
        QDir().mkpath(fFolder->filePath("zrodlo"));
        QDir().mkpath(fFolder->filePath("arch"));
        {
            QFile duzy(fFolder->filePath("zrodlo/duzy.img"));
            QVERIFY(duzy.open(QIODevice::WriteOnly));
            // `resize` sets the length without writing data, 1 << 30 bytes, so the source takes
            // almost no disk space while the restore has to write for a while.
            QVERIFY(duzy.resize(qint64(1) << 30));
            QFile maly(fFolder->filePath("zrodlo/maly.txt"));
            QVERIFY(maly.open(QIODevice::WriteOnly));
            maly.write("mały");
        }
        Wstaw(QStringLiteral("('$ID', 'archiwum', '2030-01-01 10:00:00', 0, 1, 0, '%1', '%2')")
                  .arg(fFolder->filePath("zrodlo"), fFolder->filePath("arch")));
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 0);
        const QString cel = fFolder->filePath("cel");
        QDir().mkpath(cel);
        QProcess p;
        Srodowisko(p);
        p.start(fProgram, {"--restore", "1", "--at", "latest", "--to", cel});
        QVERIFY(p.waitForStarted());
        // The temporary files are searched with hidden ones included, so a name that begins with a
        // dot is found too.
        const auto tymczasowe = [&cel] {
            return QDir(cel).entryList({"*.przywracany"}, QDir::Files | QDir::Hidden);
        };
        // The signal may be sent only once a temporary file exists. Sent earlier, it would stop
        // the program before any data was written and the test would show nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!tymczasowe().isEmpty(), 60000);
        QVERIFY(::kill(pid_t(p.processId()), sygnal) == 0);
        const TWynik w = Zakoncz(p);
        // SIGKILL gives -2 from `Zakoncz` and SIGTERM gives 143, so this line holds for both rows.
        QVERIFY(w.Kod != 0);
        QVERIFY(!QFileInfo::exists(cel + "/duzy.img"));
        // A process that gets SIGTERM can still tidy up, so no temporary file may remain. After
        // SIGKILL it cannot, and what it left is dealt with by the next restore.
        if (sygnal == SIGTERM) {
            QCOMPARE(w.Kod, 143);
            QCOMPARE(tymczasowe(), QStringList());
        }
        // The next restore into the folder removes what a killed one left.
        QCOMPARE(Uruchom({"--restore", "1", "--at", "latest", "--to", cel, "maly.txt"}).Kod, 0);
        QCOMPARE(tymczasowe(), QStringList());
        QVERIFY(QFileInfo::exists(cel + "/maly.txt"));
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
            // 64 GiB without data on the disk. Even zeros take long to read and compress at this
            // length, which leaves time for the signal to arrive.
            QVERIFY(duzy.resize(qint64(64) << 30));
        }
        Wstaw(QStringLiteral("('$ID', 'archiwum', '%1', 0, 1, 0, '%2', '%3')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60)),
                       fFolder->filePath("zrodlo"), fFolder->filePath("arch")));
        QProcess p;
        Srodowisko(p);
        p.start(fProgram, {"--run-due"});
        QVERIFY(p.waitForStarted());
        // Waits until the partial archive is there, so the signal falls into the writing and not
        // before it.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(fFolder->filePath("arch")).entryList({"*.zip.part*"}).isEmpty(),
                                 20000);
        QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
        const TWynik w = Zakoncz(p);
        QCOMPARE(w.Kod, 143);
        // No file at all may be left, neither the partial one nor an archive under its final name
        // that holds just the beginning.
        QCOMPARE(QDir(fFolder->filePath("arch")).entryList(QDir::Files), QStringList());
        QVERIFY2(Uruchom({"--history"}).Wyjscie.contains("\tarchiwum\t"), "no history row");
        QVERIFY(Uruchom({"--history"}).Wyjscie.trimmed().endsWith("\tPrzerwano: sygnał SIGTERM"));
    }

    // Another process holding the database locked: a scheduled pass says so after 10 s and
    // gives up after DbLockTimeout minutes with exit code 1.
    void bazaZablokowanaPrzezInnyProces_data()
    {
        // Two rows set the waiting time to 0 and hold the lock for 30 s, so the pass gives up
        // first. The third keeps the default and lets go after 11 s, a second past the point where
        // the pass says that it waits, and then expects success.
        QTest::addColumn<QByteArray>("ustawienia");
        QTest::addColumn<QString>("rodzajBlokady");
        QTest::addColumn<double>("trzymajSekund");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("bledy");
        QTest::newRow("bez czekania") << QByteArray("[Ustawienia]\r\nDbLockTimeout=0\r\n") << "IMMEDIATE"
                                      << 30.0 << 1 << "jest zablokowana przez inny proces; zrezygnowano";
        QTest::newRow("wyłączna, bez czekania")
            << QByteArray("[Ustawienia]\r\nDbLockTimeout=0\r\n") << "EXCLUSIVE" << 30.0 << 1
            << "jest zablokowana przez inny proces; zrezygnowano";
        QTest::newRow("zwolniona po 11 s")
            << QByteArray() << "IMMEDIATE" << 11.0 << 0 << "czekam na bazę danych ";
    }

    void bazaZablokowanaPrzezInnyProces()
    {
        QFETCH(QByteArray, ustawienia);
        QFETCH(QString, rodzajBlokady);
        QFETCH(double, trzymajSekund);
        QFETCH(int, kod);
        QFETCH(QString, bledy);
        // The task has to be stored before the lock is taken, as the test itself could not write
        // to the database afterwards.
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        if (!ustawienia.isEmpty())
            ZapiszUstawienia(ustawienia);
        const QString baza = fFolder->filePath("prog/data/data.db");
        QProcess blokada;
        // The lock is held by a separate process, as SQLite locks are meant to work between
        // processes. With `isolation_level=None` Python sends the `BEGIN` as it stands and opens
        // no transaction of its own. The "ok" is printed after the lock is held.
        blokada.start("/usr/bin/python3", {"-c",
                                           "import sqlite3, sys, time\n"
                                           "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                           "c.execute('BEGIN ' + sys.argv[3])\n"
                                           "print('ok', flush=True)\n"
                                           "time.sleep(float(sys.argv[2]))\n",
                                           baza, QString::number(trzymajSekund), rodzajBlokady});
        // Without waiting for the "ok" the pass could reach the database before the lock does.
        QVERIFY(blokada.waitForReadyRead(20000));
        QCOMPARE(blokada.readLine().trimmed(), QByteArray("ok"));
        const TWynik w = Uruchom({"--run-due"});
        // The holder is ended and waited for before the list is read, so the lock is gone by then.
        // It made no change, so nothing of it stays in the database.
        blokada.kill();
        blokada.waitForFinished();
        QCOMPARE(w.Kod, kod);
        QVERIFY2(w.Bledy.contains(bledy) && w.Bledy.contains(baza), qPrintable(w.Bledy));
        const TWynik lista = Uruchom({"--list"});
        // A pass that gave up must leave the task waiting, so the next one can run it; a pass that
        // got the database has done it.
        QVERIFY(lista.Wyjscie.contains(kod == 0 ? "\tWykonano" : "\tOczekuje"));
    }

    // A database held with BEGIN EXCLUSIVE (no reading at all) is waited for within the same
    // bounds, and a signal ends the wait.
    void sygnalKonczyCzekanieNaBaze()
    {
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        const QString baza = fFolder->filePath("prog/data/data.db");
        QProcess blokada;
        // The lock is held for ten minutes, far longer than the test waits for the program, so the
        // pass can end early only through the signal.
        blokada.start("/usr/bin/python3", {"-c",
                                           "import sqlite3, sys, time\n"
                                           "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                           "c.execute('BEGIN EXCLUSIVE')\n"
                                           "print('ok', flush=True)\n"
                                           "time.sleep(600)\n",
                                           baza});
        QVERIFY(blokada.waitForReadyRead(20000));
        QProcess p;
        Srodowisko(p);
        p.start(fProgram, {"--run-due"});
        QVERIFY(p.waitForStarted());
        // The pass holds its lock before it opens the database; its signal handler is in place.
        const QString zamek = fFolder->filePath("prog/data/przebieg.lock");
        QTRY_VERIFY_WITH_TIMEOUT(TJednaInstancja::ZajetaPrzezInny(zamek, TJednaInstancja::Plik), 30000);
        // Sent while the lock of the pass is held and the database is still closed to it. The
        // program has to leave its wait with the code of the signal, not with that of a locked
        // database.
        QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
        const TWynik w = Zakoncz(p);
        blokada.kill();
        blokada.waitForFinished();
        QCOMPARE(w.Kod, 143);
        QVERIFY2(w.Bledy.contains("Przerwano: sygnał SIGTERM"), qPrintable(w.Bledy));
        // The lock holder is gone by now, so the list can be read. The task was not started and is
        // still waiting.
        QVERIFY(Uruchom({"--list"}).Wyjscie.contains("\tOczekuje"));
    }

    // A database the program cannot write (in a program folder that cannot be written, or a
    // read-only file) is named and nothing runs: no empty installation is started beside it.
    void bazaBezPrawaZapisu_data()
    {
        QTest::addColumn<QString>("zakryty");
        QTest::addColumn<QString>("bledy");
        QTest::newRow("folder programu") << "prog"
                                         << "leży w folderze programu, do którego nie można pisać";
        QTest::newRow("plik bazy") << "prog/data/data.db"
                                   << "Nie można zapisywać w bazie danych";
    }

    void bazaBezPrawaZapisu()
    {
        QFETCH(QString, zakryty);
        QFETCH(QString, bledy);
        // The row is stored while everything can still be written; the rights are taken away
        // afterwards.
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        const QString sciezka = fFolder->filePath(zakryty);
        // The original rights are kept and put back straight after the run, before the checks. A
        // failed check therefore leaves no folder that cannot be deleted, and `--list` at the end
        // finds the usual rights.
        const QFileDevice::Permissions prawa = QFileInfo(sciezka).permissions();
        QVERIFY(QFile::setPermissions(sciezka, prawa
                                                   & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser
                                                       | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
        // Taking away the write bits means nothing to root, so the run has to give up root's
        // rights as well.
        fBezPrawa = true;
        const TWynik w = Uruchom({"--run-due"});
        fBezPrawa = false;
        QFile::setPermissions(sciezka, prawa);
        QCOMPARE(w.Kod, 1);
        QVERIFY2(w.Bledy.contains(bledy) && w.Bledy.contains(fFolder->filePath("prog/data/data.db")),
                 qPrintable(w.Bledy));
        QCOMPARE(w.Wyjscie, QString());
        // This is the place the program turns to when its own folder cannot be written. It must
        // not do so while a database lies beside it, or the user's tasks would seem to have
        // vanished.
        QVERIFY(!QFileInfo::exists(fFolder->filePath("xdg/RurozedeDudevo/data/data.db")));
        QVERIFY(Uruchom({"--list"}).Wyjscie.contains("\tOczekuje"));
    }

    // The tests run as root, for whom every folder is writable: /proc stands for a program
    // folder that cannot be written.
    void programWFolderzeTylkoDoOdczytu()
    {
        // The core runs in this process and not in a child, so the variable is set here and not
        // through `Srodowisko`. `cleanup` restores it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(fFolder->filePath("xdg")));
        TAplikacja app("/proc/self/RurozedeDudevo");
        QCOMPARE(app.Start(), QString());
        QCOMPARE(app._PATH, QString("/proc/self/"));
        const QString magazyn = fFolder->filePath("xdg") + "/RurozedeDudevo/";
        QCOMPARE(app._PATH_DATA, magazyn + "data/");
        QCOMPARE(app.SciezkaBazy(), magazyn + "data/data.db");
        // The file is found in the folder the program chose, beside the data folder and not within
        // it.
        QVERIFY(QFileInfo::exists(magazyn + "test.save"));
        QVERIFY(QFileInfo::exists(magazyn + "data/data.db"));
    }

    void zapasowyFolderDanychIBrakBazy()
    {
        // A folder under `/proc/self` cannot be created, so after the program folder the user's
        // data folder is ruled out too. Only the documents folder under `HOME` is left.
        qputenv("XDG_DATA_HOME", "/proc/self/nie_ma");
        qputenv("HOME", QFile::encodeName(fFolder->path()));
        TAplikacja app("/proc/self/RurozedeDudevo");
        QCOMPARE(app.UstalFoldery(), QString());
        QCOMPARE(app._PATH_DATA, fFolder->filePath("Documents") + "/ZBackup/");
        QVERIFY(QFileInfo(app._PATH_DATA).isDir());
        // In this last place a missing database is reported and not created, and no database
        // object is left behind. The test calls the two steps separately because the folders
        // themselves are settled without an error.
        QCOMPARE(app.OtworzBaze(), QString("Nie można odnaleźć bazy danych!"));
        QVERIFY(app.BinDB == nullptr);
    }

    // The lock of a pass lies beside the database: a pass from cron (no runtime folder, no
    // desktop session) and one from a terminal exclude each other. Lock names an older
    // version left in the shared temporary folder, which no one can open, block nothing.
    void przebiegiZRoznychSrodowiskWykluczajaSie()
    {
        // The two files are the signals between test and task: the script creates `trwa` when it
        // starts and runs on until it finds `koniec`. The test thus decides how long the pass
        // lasts, without guessing at times.
        const QString trwa = fFolder->filePath("trwa");
        const QString koniec = fFolder->filePath("koniec");
        {
            TAplikacja app(fProgram);
            QCOMPARE(app.Start(), QString());
            app.BinDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, kodbat) "
                               "VALUES ('%1', 'dlugi', '%2', 0, 12, 0, 'touch %3\nwhile [ ! -e %4 ]; do "
                               "sleep 0.1; done')")
                    .arg(app.IDSYSTEMU, TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60)), trwa,
                         koniec));
        }
        const QString tmp = fFolder->filePath("tmp");
        // Folders and not files are put under the old lock names, which no one can open for
        // writing, root included.
        for (const char *stara : {"Rurozededudevo:wolmarek:run.lock", "Rurozededudevo:wolmarek:.lock"})
            QVERIFY(QDir().mkpath(tmp + "/" + stara));
        // This environment is built by hand and not with `Srodowisko`, since it must differ from
        // the terminal's in the runtime, home and temporary folders. A lock kept in any of those
        // would not be seen from the other side.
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
        // Up to 300 waits of 100 ms, half a minute, for the script to report that it runs.
        for (int i = 0; i < 300 && !QFileInfo::exists(trwa); ++i)
            QTest::qWait(100);
        QVERIFY(QFileInfo::exists(trwa));
        TWynik w = zCrona({"--run-due"});
        // Code 3 means that another instance is at work, which a script can tell apart from a
        // failed task with code 1.
        QCOMPARE(w.Kod, 3);
        QVERIFY2(w.Bledy.contains("właśnie wykonuje zadania"), qPrintable(w.Bledy));
        QCOMPARE(zCrona({"--run", "1"}).Kod, 3);

        // Opening the file for writing creates it, and the temporary object closes it at once; its
        // existence is all the script looks for.
        QVERIFY(QFile(koniec).open(QIODevice::WriteOnly));
        QCOMPARE(Zakoncz(terminal).Kod, 0);
        // Both marks have to go before the second half. With `trwa` left over the wait below would
        // end at once, and with `koniec` still there the script would end before the terminal
        // tried its run.
        QFile::remove(trwa);
        // Now the cron pass holds it and the terminal waits its turn.
        QProcess zCronaDlugi;
        zCronaDlugi.setProcessEnvironment(cron);
        QFile::remove(koniec);
        // The one-off task is already done, so it is started by its number, which does not ask for
        // a due time.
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
        // This process must look for the lock in the same runtime folder the children are given,
        // or the two sides would not meet.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fFolder->filePath("run")));
        // The test plays the window program by taking its lock. The lock's name is worked out from
        // the program's path, so it belongs to this copy alone.
        TJednaInstancja okno(TJednaInstancja::NazwaOkna(fProgram));
        QVERIFY(okno.Zajmij());
        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 3);
        QVERIFY(!w.Bledy.isEmpty());
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 3);
        // Reading is allowed while the window is open; only commands that run tasks are refused.
        QCOMPARE(Uruchom({"--list"}).Kod, 0);
        // The program without widgets installed beside it sees the same window program.
        const QString okienkowy = fProgram;
        // The second executable lies in the same folder under another name, and has to arrive at
        // the same lock although its own path differs.
        fProgram = fFolder->filePath("prog/RurozedeDudevo-cli");
        QVERIFY(QFile::copy(TORMELIN_BINARY_DIR "/src/app/RurozedeDudevo-cli", fProgram));
        w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 3);
        QVERIFY2(w.Bledy.contains("trybie okienkowym"), qPrintable(w.Bledy));
        QCOMPARE(Uruchom({"--list"}).Kod, 0);
        w = Uruchom({"--help"});
        QVERIFY2(w.Wyjscie.contains("\nUżycie: RurozedeDudevo-cli POLECENIE [OPCJE]\n"),
                 qPrintable(w.Wyjscie));
        // After the release both executables run without further steps, which shows that the lock
        // alone was the reason for the refusals.
        okno.Zwolnij();
        QCOMPARE(Uruchom({"--run-due"}).Kod, 0);
        fProgram = okienkowy;
        QCOMPARE(Uruchom({"--run-due"}).Kod, 0);
    }
};

// The main function without a GUI application, since the test needs only processes and files and
// must also run without a display.
QTEST_GUILESS_MAIN(TTrybKonsolowyTest)
#include "TrybKonsolowyTest.moc"
