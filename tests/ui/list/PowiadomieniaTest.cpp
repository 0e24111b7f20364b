// The "Powiadomienia" page of the settings: the test message against a real SMTP server, and
// the password kept out of config.ini.
#include "Srodowisko.h"

#include "storage/Sekrety.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/fUstawienia.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

class TTestPowiadomienia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void wiadomoscProbna_data();
    void wiadomoscProbna();
    void hasloPozaPlikiemUstawien();

private:
    QTemporaryDir fCerty;
    QProcess fSerwer;
    int fPort = 0;
    std::unique_ptr<TSrodowisko> S;
};

void TTestPowiadomienia::initTestCase()
{
    const QString cert = fCerty.filePath("cert.pem"), klucz = fCerty.filePath("klucz.pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", klucz, "-out", cert, "-days",
                   "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);
    qputenv("SSL_CERT_FILE", QFile::encodeName(cert));
    fSerwer.setProgram("/usr/bin/python3");
    fSerwer.setArguments({TORMELIN_SOURCE_DIR "/tests/tasks/serwer_smtp.py", fCerty.path(), cert, klucz});
    fSerwer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fSerwer.start();
    QVERIFY(fSerwer.waitForStarted(10000));
    while (!fSerwer.canReadLine())
        QVERIFY(fSerwer.waitForReadyRead(20000));
    fPort = fSerwer.readLine().trimmed().toInt();
    QVERIFY(fPort > 0);
    // The secret store of the session is not asked: the encrypted file beside config.ini is used.
    TSekrety::UzywajMagazynu(false);
}

void TTestPowiadomienia::cleanupTestCase()
{
    fSerwer.kill();
    fSerwer.waitForFinished(5000);
}

void TTestPowiadomienia::init()
{
    S = std::make_unique<TSrodowisko>();
    QVERIFY2(S->Blad.isEmpty(), qPrintable(S->Blad));
    TMessageBoxHook::Wlacz(true);
    TMessageBoxHook::Wyczysc();
}

void TTestPowiadomienia::cleanup()
{
    S.reset();
}

void TTestPowiadomienia::wiadomoscProbna_data()
{
    QTest::addColumn<QString>("haslo");
    QTest::addColumn<bool>("wyslana");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("dobre hasło") << "tajne hasło" << true
                                 << "Wiadomość próbna została wysłana do: admin@example.com";
    QTest::newRow("złe hasło") << "inne" << false << "odrzucił użytkownika lub hasło";
}

// The message goes out from a thread of its own; the page says what came of it.
void TTestPowiadomienia::wiadomoscProbna()
{
    QFETCH(QString, haslo);
    QFETCH(bool, wyslana);
    QFETCH(QString, tekst);
    TfUstawienia u(*S->App);
    u.show();
    u.PC->setCurrentWidget(u.TsPowiadomienia);
    u.ESerwerSmtp->setText("127.0.0.1");
    u.EPortSmtp->setValue(fPort);
    u.EUzytkownikSmtp->setText("kopie");
    u.EHasloSmtp->setText(haslo);
    emit u.EHasloSmtp->textEdited(haslo);
    u.ENadawca->setText("kopie@example.com");
    u.EOdbiorcy->setText("admin@example.com");
    QTest::mouseClick(u.BtnProbna, Qt::LeftButton);
    QVERIFY(u.ProbaTrwa());
    QVERIFY(!u.BtnProbna->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!u.ProbaTrwa(), 120000);
    QVERIFY2(u.LWynikProby->text().contains(tekst), qPrintable(u.LWynikProby->text()));
    QCOMPARE(u.LWynikProby->text().startsWith("Nie wysłano"), !wyslana);
    QVERIFY(u.BtnProbna->isEnabled());
}

// The SMTP password goes to the secret store: config.ini holds neither it nor any of its letters
// in a form that reads back; the next start has it again.
void TTestPowiadomienia::hasloPozaPlikiemUstawien()
{
    {
        TfUstawienia u(*S->App);
        u.show();
        u.ESerwerSmtp->setText("smtp.example.com");
        u.EUzytkownikSmtp->setText("kopie");
        u.EHasloSmtp->setText("tajne hasło");
        emit u.EHasloSmtp->textEdited(u.EHasloSmtp->text());
        u.EOdbiorcy->setText("admin@example.com; szef@example.com");
        u.EKiedy->setCurrentIndex(u.EKiedy->findData(3));
        u.BtnOKClick();
    }
    QFile f(S->App->SciezkaUstawien());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray ini = f.readAll();
    QVERIFY(ini.contains("SmtpServer=smtp.example.com"));
    QVERIFY(ini.contains("MailTo=admin@example.com;szef@example.com"));
    QVERIFY(ini.contains("MailWhen=3"));
    QVERIFY(!ini.contains("tajne") && !ini.contains(QString("tajne hasło").toUtf8().toBase64()));
    S->Uruchom();
    QCOMPARE(S->App->OpcPowiadomien.Haslo, QString("tajne hasło"));
    QCOMPARE(S->App->OpcPowiadomien.Odbiorcy, (QStringList{"admin@example.com", "szef@example.com"}));
    // The field never shows it; leaving it untouched keeps it.
    TfUstawienia u(*S->App);
    QVERIFY(u.EHasloSmtp->text().isEmpty());
    u.BtnOKClick();
    S->Uruchom();
    QCOMPARE(S->App->OpcPowiadomien.Haslo, QString("tajne hasło"));
}

QTEST_MAIN(TTestPowiadomienia)
#include "PowiadomieniaTest.moc"
