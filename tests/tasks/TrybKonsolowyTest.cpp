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

#include <unistd.h>

#include <memory>

namespace {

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
    QString fProgram;

    TWynik Uruchom(const QStringList &argumenty, const QString &tmpdir = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!tmpdir.isEmpty())
            env.insert("TMPDIR", tmpdir);
        env.insert("XDG_RUNTIME_DIR", fFolder->filePath("run"));
        env.insert("XDG_DATA_HOME", fFolder->filePath("xdg"));
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        p.setProcessEnvironment(env);
        p.start(fProgram, argumenty);
        TWynik w;
        if (!p.waitForFinished(60000))
            return w;
        w.Kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        w.Wyjscie = QString::fromUtf8(p.readAllStandardOutput());
        w.Bledy = QString::fromUtf8(p.readAllStandardError());
        return w;
    }

    // Rows through the same core the program uses, on the copy's database.
    void Wstaw(const QString &wartosci)
    {
        TAplikacja app(fProgram);
        QCOMPARE(app.Start(), QString());
        app.BinDB->ExecSQL("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel) VALUES "
                           + QString(wartosci).replace("$ID", app.IDSYSTEMU));
    }

    QByteArray fHome = qgetenv("HOME");
    QByteArray fXdgData = qgetenv("XDG_DATA_HOME");

private slots:
    void cleanup()
    {
        qputenv("HOME", fHome);
        qputenv("XDG_DATA_HOME", fXdgData);
    }

    void init()
    {
        fFolder = std::make_unique<QTemporaryDir>();
        QDir().mkpath(fFolder->filePath("run"));
        QFile::setPermissions(fFolder->filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(fFolder->filePath("prog"));
        fProgram = fFolder->filePath("prog/RurozedeDudevo");
        QVERIFY(QFile::copy(TORMELIN_BINARY_DIR "/src/app/RurozedeDudevo", fProgram));
    }

    void zleArgumenty_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::newRow("run bez numeru") << QStringList{"--run"};
        QTest::newRow("run z tekstem") << QStringList{"--run", "abc"};
        QTest::newRow("run z ujemnym") << QStringList{"--run", "-1"};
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
        QVERIFY(!QFileInfo::exists(fFolder->filePath("prog/data/data.db")));
    }

    void pomocIInformacje()
    {
        TWynik w = Uruchom({"--help"});
        QCOMPARE(w.Kod, 0);
        QVERIFY(w.Wyjscie.contains("--run-due"));
        w = Uruchom({"--info"});
        QCOMPARE(w.Kod, 0);
        const QString prog = fFolder->filePath("prog") + "/";
        QVERIFY2(w.Wyjscie.contains("version: 21.11.10.0\n"), qPrintable(w.Wyjscie));
        QVERIFY(w.Wyjscie.contains("program: " + prog + "\n"));
        QVERIFY(w.Wyjscie.contains("data: " + prog + "data/\n"));
        QVERIFY(w.Wyjscie.contains("database: " + prog + "data/data.db\n"));
        QVERIFY(w.Wyjscie.contains("settings: " + prog + "data/config.ini\n"));
        QVERIFY(QRegularExpression("IDSYSTEMU: [0-9A-F]{4}-[0-9A-F]{4}\n").match(w.Wyjscie).hasMatch());
        QVERIFY(QFileInfo::exists(prog + "data/data.db"));
        QVERIFY(!QFileInfo::exists(prog + "data/config.ini"));
    }

    void wykonanieListaIHistoria()
    {
        const QString teraz = TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60));
        const QString zrodlo = fFolder->filePath("brak");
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
        QCOMPARE(w.Kod, 1);
        QVERIFY(!w.Bledy.isEmpty());

        w = Uruchom({"--list"});
        QCOMPARE(w.Kod, 0);
        const QStringList lista = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lista.size(), 2);
        const QStringList pierwszy = lista[0].split('\t');
        QCOMPARE(pierwszy.size(), 7);
        QCOMPARE(pierwszy[0], QString("1"));
        QCOMPARE(pierwszy[1], QString("pusty"));
        QVERIFY2(QRegularExpression("^23 h 5[89] min$").match(pierwszy[3]).hasMatch(), qPrintable(pierwszy[3]));
        QCOMPARE(pierwszy.mid(4), (QStringList{"Codziennie", "Zadanie puste", "Oczekuje"}));
        QCOMPARE(lista[1].split('\t').mid(4), (QStringList{"Bez powtarzania", "Przenoszenie", "Wykonano"}));

        w = Uruchom({"--history"});
        QCOMPARE(w.Kod, 0);
        const QStringList historia = w.Wyjscie.split('\n', Qt::SkipEmptyParts);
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
        Wstaw(QStringLiteral("('$ID', 'przerwane', '%1', 0, 3, 1, '', ''), ('$ID', 'zwykle', '%1', 0, 3, 0, '', '')")
                  .arg(dawno));
        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 1);
        QVERIFY(w.Wyjscie.contains("Wykonane zadania: 1"));
        QVERIFY2(w.Bledy.contains("1 przerwane: zadanie nie zostało zakończone") && w.Bledy.contains("--run 1"),
                 qPrintable(w.Bledy));
        QVERIFY(!w.Bledy.contains("zwykle"));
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
        Wstaw(QStringLiteral("('$ID', 'dzienny', '%1', 1, 3, 0, '', ''), ('$ID', 'jednorazowy', '%1', 0, 3, 0, '', ''), "
                             "('$ID', 'zly', 'jutro', 1, 3, 0, '', '')")
                  .arg(dawno));
        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 1);
        QVERIFY(w.Wyjscie.contains("Wykonane zadania: 0"));
        QVERIFY2(w.Bledy.contains("1 dzienny: Pominięto: termin " + dawno + " minął poza tolerancją (3 h)\n"),
                 qPrintable(w.Bledy));
        QVERIFY(w.Bledy.contains("2 jednorazowy: termin " + dawno + " minął poza tolerancją (3 h)"));
        QVERIFY(w.Bledy.contains("3 zly: nieczytelny termin „jutro”"));
        w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 1);
        QVERIFY2(!w.Bledy.contains("dzienny") && w.Bledy.contains("2 jednorazowy") && w.Bledy.contains("3 zly"),
                 qPrintable(w.Bledy));
    }

    // Settings that cannot be read (here config.ini is a folder) stop the passes: the
    // defaults could prune archives the user's own limit keeps. Reading commands still work.
    void nieczytelneUstawieniaWstrzymujaZadania()
    {
        Wstaw(QStringLiteral("('$ID', 'pusty', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-60))));
        QVERIFY(QDir().mkpath(fFolder->filePath("prog/data/config.ini")));
        for (const QStringList &polecenie : {QStringList{"--run-due"}, QStringList{"--run", "1"}}) {
            const TWynik w = Uruchom(polecenie);
            QCOMPARE(w.Kod, 1);
            QVERIFY2(w.Bledy.contains("Zadania nie zostały wykonane: nie można odczytać ustawień."), qPrintable(w.Bledy));
        }
        QCOMPARE(Uruchom({"--list"}).Kod, 0);
        QVERIFY(QDir().rmdir(fFolder->filePath("prog/data/config.ini")));
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 0);
    }

    void ustawieniaCzytaneAleNiezapisywane()
    {
        Wstaw(QStringLiteral("('$ID', 'godzina temu', '%1', 0, 3, 0, '', '')")
                  .arg(TDataTekst::Tekst(QDateTime::currentDateTime().addSecs(-3600))));
        const QString ini = fFolder->filePath("prog/data/config.ini");
        const QByteArray tresc = "[Ustawienia]\r\nTolerance=0\r\nRunCount=5\r\n";
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
        const QDateTime czas = QFileInfo(ini).lastModified();
        // The settings are read also where the private temporary folder cannot be made.
        const QString tmp = fFolder->filePath("tmp");
        QVERIFY(QDir().mkpath(tmp));
        {
            QFile zajety(tmp + QStringLiteral("/RurozedeDudevo-%1").arg(::geteuid()));
            QVERIFY(zajety.open(QIODevice::WriteOnly));
        }
        const TWynik w = Uruchom({"--run-due"}, tmp);
        // Tolerance 0 was read: the one-off task is beyond it, not run, and named.
        QCOMPARE(w.Kod, 1);
        QVERIFY(w.Wyjscie.contains("Wykonane zadania: 0"));
        QVERIFY2(w.Bledy.contains("1 godzina temu: termin ") && w.Bledy.contains("tolerancją (0 h)"), qPrintable(w.Bledy));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), tresc);
        QCOMPARE(QFileInfo(ini).lastModified(), czas);
    }

    // The tests run as root, for whom every folder is writable: /proc stands for a program
    // folder that cannot be written.
    void programWFolderzeTylkoDoOdczytu()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(fFolder->filePath("xdg")));
        TAplikacja app("/proc/self/RurozedeDudevo");
        QCOMPARE(app.Start(), QString());
        QCOMPARE(app._PATH, QString("/proc/self/"));
        const QString magazyn = fFolder->filePath("xdg") + "/RurozedeDudevo/";
        QCOMPARE(app._PATH_DATA, magazyn + "data/");
        QCOMPARE(app.SciezkaBazy(), magazyn + "data/data.db");
        QVERIFY(QFileInfo::exists(magazyn + "test.save"));
        QVERIFY(QFileInfo::exists(magazyn + "data/data.db"));
    }

    void zapasowyFolderDanychIBrakBazy()
    {
        qputenv("XDG_DATA_HOME", "/proc/self/nie_ma");
        qputenv("HOME", QFile::encodeName(fFolder->path()));
        TAplikacja app("/proc/self/RurozedeDudevo");
        QCOMPARE(app.UstalFoldery(), QString());
        QCOMPARE(app._PATH_DATA, fFolder->filePath("Documents") + "/ZBackup/");
        QVERIFY(QFileInfo(app._PATH_DATA).isDir());
        QCOMPARE(app.OtworzBaze(), QString("Nie można odnaleźć bazy danych!"));
        QVERIFY(app.BinDB == nullptr);
    }

    void odmowaGdyDzialaProgramOkienkowy()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fFolder->filePath("run")));
        TJednaInstancja okno(TJednaInstancja::NazwaMuteksu(fProgram));
        QVERIFY(okno.Zajmij());
        TWynik w = Uruchom({"--run-due"});
        QCOMPARE(w.Kod, 3);
        QVERIFY(!w.Bledy.isEmpty());
        QCOMPARE(Uruchom({"--run", "1"}).Kod, 3);
        QCOMPARE(Uruchom({"--list"}).Kod, 0);
        okno.Zwolnij();
        QCOMPARE(Uruchom({"--run-due"}).Kod, 0);
    }
};

QTEST_GUILESS_MAIN(TTrybKonsolowyTest)
#include "TrybKonsolowyTest.moc"
