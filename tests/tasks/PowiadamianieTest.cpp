/*
 * Runs real task passes over a temporary SQLite database and checks what goes out of them: mail,
 * pings and a metrics file. The pass tests insert a task whose source folder is missing, run it
 * through Przebieg(), which blocks until the runner thread has ended, and only then read the
 * results. The mail and ping servers are child processes that write what they receive as JSON, so
 * the tests read files and share no memory with the servers. init() gives each test a new folder
 * and database, while the certificate from initTestCase() serves the whole class. The last tests
 * call the header encoder and the ping address builder directly.
 */
#include "tasks/Powiadamianie.h"
#include "db/BinDatabase.h"
#include "db/BinTable.h"
#include "platform/HttpGet.h"
#include "platform/NazwySystemu.h"
#include "tasks/Zadanie.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Zegar.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

// Goes both into the rows of Dodaj() and into the parameters of the pass. A pass leaves rows of
// another installation alone, so the two must stay equal.
const QString kIds = QStringLiteral("T1-T1");

// A test server in a child process that prints its port on the first line.
class TSerwer
{
public:
    // A failed QVERIFY returns from the test at once, so the destructor is what ends a server
    // declared inside a test.
    ~TSerwer() { Zatrzymaj(); }
    // Starts the script and blocks until it has printed its port. Returns false when the process
    // does not start, when it ends or stays silent before a whole line has come, or when that line
    // is not a positive number, since toInt() gives 0 for other text.
    bool Uruchom(const QString &skrypt, const QStringList &argumenty)
    {
        fProces.setProgram(QStringLiteral("/usr/bin/python3"));
        fProces.setArguments(QStringList{QStringLiteral(TORMELIN_SOURCE_DIR "/tests/tasks/") + skrypt}
                             + argumenty);
        // The script's errors go to the test's own output, which keeps them out of the channel
        // where the port is read.
        fProces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fProces.start();
        if (!fProces.waitForStarted(10000))
            return false;
        // One read may bring only part of a line, so the loop goes on until a whole one is there.
        // The 20 s limit holds for each wait, not for their sum.
        while (!fProces.canReadLine())
            if (!fProces.waitForReadyRead(20000))
                return false;
        Port = fProces.readLine().trimmed().toInt();
        return Port > 0;
    }
    // Waits after the kill because a QProcess that is still running refuses a new start(), and
    // UruchomSmtp() starts the same object again.
    void Zatrzymaj()
    {
        if (fProces.state() != QProcess::NotRunning) {
            fProces.kill();
            fProces.waitForFinished(5000);
        }
    }
    int Port = 0;

private:
    QProcess fProces;
};

// Binds port 0, for which the system picks a free number, and closes the socket on return. That
// leaves the port open for the exporter to listen on, or with nobody behind it for the test
// without a mail server.
int WolnyPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

// Mail, pings and metrics of real passes over a real database, against real servers.
class TPowiadamianieTest : public QObject
{
    Q_OBJECT
    QTemporaryDir fCertyfikaty;
    // Holds the database file, the mailbox and the queue of unsent mail. It is replaced in init(),
    // after cleanup() has released fDB.
    std::unique_ptr<QTemporaryDir> fFolder;
    std::unique_ptr<TBinDatabase> fDB;
    QString fCert;
    QString fKlucz;
    TSerwer fSmtp;
    QString fPoczta; // received messages

    // Stops the running mail server, if any, and starts a new one on the same mailbox folder, so
    // mail received earlier stays there. The port is read anew at each start: take fSmtp.Port only
    // after this has returned true.
    bool UruchomSmtp(bool odmowa = false)
    {
        fSmtp.Zatrzymaj();
        QStringList a{fPoczta, fCert, fKlucz};
        if (odmowa)
            a << QStringLiteral("odmowa");
        return fSmtp.Uruchom(QStringLiteral("serwer_smtp.py"), a);
    }

    // Settings that fit the test server: STARTTLS, a login, and the loopback address that the
    // certificate names. FolderDanych lies in the test's own folder, so a mail queued by one test
    // cannot go out in another.
    TOpcjePowiadomien Opcje(int port)
    {
        TOpcjePowiadomien o;
        o.SerwerSmtp = QStringLiteral("127.0.0.1");
        o.PortSmtp = port;
        o.Bezpieczenstwo = TOpcjePowiadomien::bStartTls;
        o.Uzytkownik = QStringLiteral("kopie");
        o.Haslo = QStringLiteral("tajne hasło");
        o.Nadawca = QStringLiteral("Kopie Zapasowe <kopie@example.com>");
        o.Odbiorcy = {QStringLiteral("admin@example.com"), QStringLiteral("szef@example.com")};
        o.Kiedy = TOpcjePowiadomien::kBledy;
        o.FolderDanych = fFolder->filePath(QStringLiteral("dane/"));
        return o;
    }

    // Adds a task planned for 30 s ago, so a periodic pass takes it at once, and returns its row
    // id. The name and the source go into the SQL text unescaped, so callers pass them without a
    // single quote.
    qint64 Dodaj(const QString &nazwa, const QString &zrodlo, int cykl = 3)
    {
        fDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,zrodlo,cel,typ,status,serror) "
                           "VALUES ('%1','%2','%3',%4,'%5','%6',0,0,'')")
                .arg(kIds, nazwa, TDataTekst::Tekst(TZegar::Teraz().addSecs(-30)))
                .arg(cykl)
                .arg(zrodlo, fFolder->filePath(QStringLiteral("cel"))));
        return fDB->GetLastInsertRowID();
    }

    // Runs one pass to its end: a periodic one without an id, one on demand with it. The QVERIFY
    // returns only from this helper, so after a timeout the test is marked failed but its caller
    // goes on.
    void Przebieg(const TOpcjePowiadomien &o, const QString &id = QString())
    {
        TParametryZadania p;
        p.IDSYSTEMU = kIds;
        p.Powiadomienia = o;
        TZadanie z(fDB.get(), nullptr, p);
        if (id.isEmpty())
            z.UruchomOkresowy();
        else
            z.UruchomNaZadanie(id);
        QVERIFY(z.wait(120000));
    }

    // Reads the received mails in file name order, one object for each file. A file that cannot be
    // opened is left out, which the callers notice as a wrong count.
    QList<QJsonObject> Poczta()
    {
        QList<QJsonObject> l;
        const QDir d(fPoczta);
        for (const QString &n : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(d.filePath(n));
            if (f.open(QIODevice::ReadOnly))
                l << QJsonDocument::fromJson(f.readAll()).object();
        }
        return l;
    }

    // Rows with idb 0 belong to no task. The tests find the notices about unsent mail there,
    // oldest first.
    QStringList Zdarzenia()
    {
        QStringList w;
        for (auto t = fDB->GetTable(
                 QStringLiteral("SELECT serror FROM dkt_backups_history WHERE idb=0 ORDER BY id"));
             !t->Eof(); t->Next())
            w << t->GetFields(0);
        return w;
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Warsaw");
        fCert = fCertyfikaty.filePath(QStringLiteral("cert.pem"));
        fKlucz = fCertyfikaty.filePath(QStringLiteral("klucz.pem"));
        QProcess openssl;
        // -nodes leaves the key without a passphrase, so the server can load it unattended. The
        // address stands in subjectAltName because a TLS client compares an IP address with that
        // field.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", fKlucz, "-out", fCert,
                       "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        // The mail goes through verified TLS: the test's own authority is the one trusted.
        qputenv("SSL_CERT_FILE", QFile::encodeName(fCert));
    }

    void init()
    {
        // An empty date clears a clock time that an earlier test has set.
        TZegar::UstawDlaTestow(QDateTime());
        fFolder = std::make_unique<QTemporaryDir>();
        fPoczta = fFolder->filePath(QStringLiteral("poczta"));
        QVERIFY(QDir().mkpath(fPoczta));
        QVERIFY(QDir().mkpath(fFolder->filePath(QStringLiteral("cel"))));
        fDB = std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(), QString(),
                                             fFolder->filePath(QStringLiteral("data.db")), 0);
        // The database file is new and no TAplikacja is started here, so the test makes the three
        // tables itself, from the schemas the records define.
        fDB->AlterTable(QString::fromLatin1(TRekordZadania::TABELA),
                        QString::fromLatin1(TRekordZadania::SCHEMAT));
        fDB->AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                        QString::fromLatin1(TRekordHistorii::SCHEMAT));
        fDB->AlterTable(QString::fromLatin1(TOpcjeZadan::TABELA), QString::fromLatin1(TOpcjeZadan::SCHEMAT));
    }

    // Runs after a failed test too, so a server or a fixed clock does not reach the next one.
    void cleanup()
    {
        TZegar::UstawDlaTestow(QDateTime());
        fSmtp.Zatrzymaj();
        fDB.reset();
    }

    // A failing task with mail, ping and metrics set: one mail with the error, /start then
    // /fail, and last_run_ok 0 as node_exporter serves it.
    void nieudaneZadanieDocieraWszedzie()
    {
        QVERIFY(UruchomSmtp());
        TSerwer pingi;
        const QString log = fFolder->filePath(QStringLiteral("pingi.log"));
        QVERIFY(pingi.Uruchom(QStringLiteral("serwer_pingow.py"), {log}));
        const QString metryki = fFolder->filePath(QStringLiteral("metryki"));
        QVERIFY(QDir().mkpath(metryki));
        // The quotes and Polish letters in the name test three ways of escaping: plain text keeps
        // them as they are, HTML needs &quot; and the metrics file a backslash before each quote.
        // The source "brak" is not created, so the task fails.
        const qint64 id =
            Dodaj(QStringLiteral("Zażółć \"gęślą\""), fFolder->filePath(QStringLiteral("brak")));
        // The stored address is only the base; the pass adds /start and /fail to it, as the ping
        // log shows below.
        TOpcjeZadan(*fDB, kIds)
            .Zapisz(id, TPowiadamianie::KluczPingu,
                    QStringLiteral("http://127.0.0.1:%1/ping/abc").arg(pingi.Port));
        TOpcjePowiadomien o = Opcje(fSmtp.Port);
        o.FolderMetryk = metryki;
        Przebieg(o);

        const QList<QJsonObject> poczta = Poczta();
        QCOMPARE(poczta.size(), 1);
        const QJsonObject m = poczta.first();
        QCOMPARE(m.value("subject").toString(),
                 QStringLiteral("Tormelin Backup: 1 błąd — ") + TNazwySystemu::NazwaKomputera());
        QVERIFY(m.value("tls").toBool());
        QCOMPARE(m.value("login").toString(), QStringLiteral("kopie"));
        QCOMPARE(m.value("mail_from").toString(), QStringLiteral("kopie@example.com"));
        QCOMPARE(m.value("rcpt").toArray().size(), 2);
        QVERIFY2(m.value("from").toString().contains("kopie@example.com"),
                 qPrintable(m.value("from").toString()));
        QVERIFY(!m.value("date").toString().isEmpty());
        QStringList typy;
        QString tekst, html;
        for (const QJsonValue &v : m.value("parts").toArray()) {
            const QJsonObject p = v.toObject();
            typy << p.value("type").toString();
            if (p.value("type") == QLatin1String("text/plain"))
                tekst = p.value("body").toString();
            if (p.value("type") == QLatin1String("text/html"))
                html = p.value("body").toString();
        }
        QVERIFY2(typy.contains("multipart/alternative") && typy.contains("text/plain")
                     && typy.contains("text/html"),
                 qPrintable(typy.join(',')));
        QVERIFY2(tekst.contains(QStringLiteral("Zażółć \"gęślą\": Negatywny")), qPrintable(tekst));
        // An error may have several lines. The checks look for the first one, so they do not
        // depend on how the mail and the ping lay out the rest.
        const QString blad =
            fDB->GetValue(QStringLiteral("SELECT serror FROM dkt_backups WHERE id=%1").arg(id));
        QVERIFY(!blad.isEmpty());
        QVERIFY(tekst.contains(blad.section('\n', 0, 0)));
        QVERIFY(html.contains(QStringLiteral("Zażółć &quot;gęślą&quot;")));

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList sciezki;
        QString trescFail;
        // The log holds one JSON object on each line. Splitting at the line end leaves an empty
        // last piece, which is skipped.
        for (const QByteArray &l : f.readAll().split('\n')) {
            if (l.isEmpty())
                continue;
            const QJsonObject o2 = QJsonDocument::fromJson(l).object();
            sciezki << o2.value("method").toString() + ' ' + o2.value("path").toString();
            if (o2.value("path").toString().endsWith("/fail"))
                trescFail = o2.value("body").toString();
        }
        // The whole list is compared, so the order counts and a repeated or additional ping fails
        // the test.
        QCOMPARE(sciezki, (QStringList{"POST /ping/abc/start", "POST /ping/abc/fail"}));
        QVERIFY(trescFail.contains(blad.section('\n', 0, 0)));

        const QString plik = metryki + QStringLiteral("/tormelin_backup.prom");
        QVERIFY(QFile::exists(plik));
        const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
        // Without promtool this check is left out with a message and the test goes on. A missing
        // exporter ends the test as skipped, after the checks above have already run.
        if (!promtool.isEmpty()) {
            QProcess p;
            p.start(promtool, {"check", "metrics"});
            QFile pf(plik);
            QVERIFY(pf.open(QIODevice::ReadOnly));
            p.write(pf.readAll());
            // promtool reads its input to the end; without closing the channel it would wait for
            // more and the 30 s would run out.
            p.closeWriteChannel();
            QVERIFY(p.waitForFinished(30000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        } else {
            qInfo("promtool nie jest zainstalowany: pominięto promtool check metrics");
        }
        const QString eksporter = QStandardPaths::findExecutable(QStringLiteral("prometheus-node-exporter"));
        if (eksporter.isEmpty())
            QSKIP("prometheus-node-exporter nie jest zainstalowany");
        const int port = WolnyPort();
        QProcess ne;
        ne.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With the default collectors off and the textfile one on, the exporter reads the folder
        // the pass wrote to.
        ne.start(eksporter,
                 {"--web.listen-address=127.0.0.1:" + QString::number(port), "--collector.disable-defaults",
                  "--collector.textfile", "--collector.textfile.directory=" + metryki});
        QVERIFY(ne.waitForStarted(10000));
        QByteArray odpowiedz;
        // The exporter answers once it listens; until then the connection is refused.
        for (int proba = 0; proba < 600 && ne.state() == QProcess::Running; ++proba) {
            const THttpGet::TWynik w =
                THttpGet::Pobierz("http://127.0.0.1:" + QByteArray::number(port) + "/metrics",
                                  THttpGet::TOpcje{2000, 10000, {}});
            if (w.Ok()) {
                odpowiedz = w.Tresc;
                break;
            }
            // Serves as the pause between two tries and returns sooner if the exporter exits.
            // While connections are refused at once, 600 tries of 100 ms give it about a minute.
            ne.waitForFinished(100);
        }
        ne.kill();
        ne.waitForFinished(5000);
        const QString wyjscie = QString::fromUtf8(odpowiedz);
        QVERIFY2(wyjscie.contains(QStringLiteral("tormelin_backup_last_run_ok{id=\"%1\",task=\"Zażółć "
                                                 "\\\"gęślą\\\"\",type=\"Kopiowanie\"} 0")
                                      .arg(id)),
                 qPrintable(wyjscie.left(3000)));
        QVERIFY(wyjscie.contains(QStringLiteral("tormelin_backup_up 1")));
        // The exporter sets this to 0 when it could read and parse the files of the folder, so it
        // confirms the format of the whole file.
        QVERIFY(wyjscie.contains(QStringLiteral("\nnode_textfile_scrape_error 0\n")));
    }

    // A mail the server refuses, or that finds no server, waits for the next pass; the history
    // tells of it once; it goes out when the server takes it.
    void niewyslanaWiadomoscCzeka_data()
    {
        QTest::addColumn<bool>("odmowa");
        QTest::newRow("serwer odmawia") << true;
        QTest::newRow("brak serwera") << false;
    }

    void niewyslanaWiadomoscCzeka()
    {
        QFETCH(bool, odmowa);
        int port = 0;
        if (odmowa) {
            QVERIFY(UruchomSmtp(true));
            port = fSmtp.Port;
        } else {
            // Nobody listens on this port, so the connection itself fails, before any mail
            // dialogue.
            port = WolnyPort();
        }
        TOpcjePowiadomien o = Opcje(port);
        Dodaj(QStringLiteral("Dokumenty"), fFolder->filePath(QStringLiteral("brak")));
        Przebieg(o);
        QCOMPARE(Poczta().size(), 0);
        QStringList z = Zdarzenia();
        QCOMPARE(z.size(), 1);
        QVERIFY2(z.first().startsWith(QStringLiteral("Nie wysłano wiadomości „Tormelin Backup: 1 błąd")),
                 qPrintable(z.first()));
        const QDir kolejka(o.FolderDanych + QStringLiteral("poczta"));
        QCOMPARE(kolejka.entryList({"*.json"}, QDir::Files).size(), 1);

        Przebieg(o); // nothing due: only the retry, which fails again
        // The count stays at 1 although sending has now failed twice: the second failure adds no
        // notice.
        QCOMPARE(Zdarzenia().size(), 1);
        QCOMPARE(kolejka.entryList({"*.json"}, QDir::Files).size(), 1);

        QVERIFY(UruchomSmtp());
        // The new server has its own port, so the options are corrected before the third pass.
        // That pass sends the queued mail, empties the queue and adds no notice.
        o.PortSmtp = fSmtp.Port;
        Przebieg(o);
        QCOMPARE(Poczta().size(), 1);
        QVERIFY(Poczta().first().value("subject").toString().startsWith(
            QStringLiteral("Tormelin Backup: 1 błąd")));
        QCOMPARE(kolejka.entryList({"*.json"}, QDir::Files).size(), 0);
        QCOMPARE(Zdarzenia().size(), 1);
    }

    // A task that has not succeeded for longer than its alarm allows is mailed once.
    void cichaKopiaJednaWiadomosc()
    {
        QVERIFY(UruchomSmtp());
        const qint64 id = Dodaj(QStringLiteral("Zdjęcia"), fFolder->filePath(QStringLiteral("brak")));
        // The planned time lies far ahead, so the task itself does not run and the mail can come
        // only from the silence alarm.
        fDB->ExecSQL(QStringLiteral("UPDATE dkt_backups SET dt='2030-01-01 22:00:00' WHERE id=%1").arg(id));
        fDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) VALUES "
                                    "('%1',%2,'Zdjęcia','2027-01-01 22:00:00',0,'')")
                         .arg(kIds)
                         .arg(id));
        TOpcjeZadan(*fDB, kIds).Zapisz(id, TAlarmCiszy::KluczDni, QStringLiteral("3"));
        // The last good run is a little over four days old by this clock. That is past the 3 days
        // allowed, and the mail gives it as 4 days.
        TZegar::UstawDlaTestow(QDateTime(QDate(2027, 1, 5), QTime(23, 0), QTimeZone::utc()));
        const TOpcjePowiadomien o = Opcje(fSmtp.Port);
        Przebieg(o);
        // The alarm condition still holds in the second pass, but the mailbox must stay at one
        // message.
        Przebieg(o);
        const QList<QJsonObject> poczta = Poczta();
        QCOMPARE(poczta.size(), 1);
        QCOMPARE(poczta.first().value("subject").toString(),
                 QStringLiteral("Tormelin Backup: 1 błąd — ") + TNazwySystemu::NazwaKomputera());
        bool jest = false;
        for (const QJsonValue &v : poczta.first().value("parts").toArray())
            jest = jest
                   || v.toObject().value("body").toString().contains(
                       QStringLiteral("Zdjęcia: Brak udanej kopii od 4 dni"));
        QVERIFY(jest);
    }

    void naglowekZPolskimiLiterami()
    {
        QCOMPARE(TPoczta::Naglowek(QStringLiteral("ASCII only")), QByteArray("ASCII only"));
        const QByteArray n = TPoczta::Naglowek(
            QStringLiteral("Tormelin Backup: 2 błędy — zażółć gęślą jaźń bardzo długi temat"));
        // A long subject is folded over several lines. Each piece must be a complete encoded word
        // within the 75 characters that mail headers allow; trimmed() takes off the blank that
        // marks a continued line.
        for (const QByteArray &slowo : n.split('\n')) {
            QVERIFY(slowo.trimmed().startsWith("=?UTF-8?B?"));
            QVERIFY(slowo.trimmed().size() <= 75);
        }
    }

    void adresyPingow_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QByteArray>("wynik");
        QTest::newRow("start") << "https://hc-ping.example/abc"
                               << "start" << QByteArray("https://hc-ping.example/abc/start");
        // An empty kind means the plain address, without its closing slash. In the next row the
        // kind goes between the path and the query, so the query stays whole.
        QTest::newRow("sukces z ukośnikiem") << "https://hc.example/abc/"
                                             << "" << QByteArray("https://hc.example/abc");
        QTest::newRow("zapytanie zostaje na końcu")
            << "http://kuma.example/api/push/T?status=up"
            << "fail" << QByteArray("http://kuma.example/api/push/T/fail?status=up");
    }

    void adresyPingow()
    {
        QFETCH(QString, adres);
        QFETCH(QString, rodzaj);
        QFETCH(QByteArray, wynik);
        QCOMPARE(TPowiadamianie::AdresZdarzenia(adres, rodzaj), wynik);
    }
};

// Builds a QCoreApplication, so the passes run without a display.
QTEST_GUILESS_MAIN(TPowiadamianieTest)
#include "PowiadamianieTest.moc"
