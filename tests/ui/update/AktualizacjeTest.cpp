/*
 * Tests the update check, the installer download and the notice windows against a local test
 * server. Hooks replace message boxes, link opening, program start and process end, and record
 * what was asked for in the fixture's fields. A check is driven by calling Tik() with a tick
 * number by hand; the answer lines arrive in fDane, which the fixture shares with the object under
 * test, so some tests fill it directly instead of using the network. Settings go into the ini file
 * before the object is created, and replies to message boxes must be queued before the call that
 * asks.
 */
#include "SerwerTestowy.h"

#include "platform/Wersja.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"
#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/update/Aktualizacje.h"
#include "ui/update/fAutoPobieranie.h"
#include "ui/update/fKomunikat.h"
#include "update/Instalator.h"
#include "update/OdpowiedzSerwera.h"
#include "update/Watek.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Fills the array by a fixed formula, so the same N gives the same bytes and a download can be
// compared with its source. For I = 1 the value is 7919 >> 3 = 989, whose low byte is 221.
QByteArray Losowe(qsizetype N)
{
    QByteArray B(N, Qt::Uninitialized);
    for (qsizetype I = 0; I < N; ++I)
        B[I] = static_cast<char>((I * 7919) >> 3);
    return B;
}

// Hidden windows are skipped, because a closed notice may still exist as a top-level widget. The
// list is a snapshot, so callers can close windows while walking it.
QList<TfKomunikat *> Komunikaty()
{
    QList<TfKomunikat *> L;
    for (QWidget *W : QApplication::topLevelWidgets())
        if (auto *K = qobject_cast<TfKomunikat *>(W); K && K->isVisible())
            L << K;
    return L;
}

// Texts of the recorded message boxes in the order they were asked.
QStringList Teksty()
{
    QStringList L;
    for (const TPytanie &P : TMessageBoxHook::Pytania())
        L << P.Text;
    return L;
}

} // namespace

class AktualizacjeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir fDom;
    QString fIni;
    // Shared with the TAktualizacje object: the answer of the server shows up here, and a test may
    // assign lines here after Nowe() to stand for an answer.
    QStringList fDane;
    QList<QUrl> fOtwarte;
    QStringList fUruchomione;
    // Counts requests to end the process; the hook keeps the test program itself running.
    int fZakonczenia = 0;

    // Clears fDane first, so that an answer left by the previous object is not handled by the new
    // one. A test that fills fDane itself must therefore do so after this call.
    std::unique_ptr<TAktualizacje> Nowe()
    {
        fDane.clear();
        return std::make_unique<TAktualizacje>(nullptr, fDane, fIni, fDom.filePath(QStringLiteral("data")));
    }
    void Ustaw(const TUstawienia::Tekst &K, const QString &W)
    {
        TIniFile Ini(fIni);
        TUstawienia::Zapisz(Ini, K, W);
    }
    // Waits for the tool to end, at most 20 s, because the next steps use the key and signature
    // files it writes. Returns its standard output, which autoPobieranie() uses to get the public
    // key.
    static QByteArray Openssl(const QStringList &Arg)
    {
        QProcess P;
        P.start(QStringLiteral("openssl"), Arg);
        P.waitForFinished(20000);
        return P.readAllStandardOutput();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDom.isValid());
        // Moves the update folder under fDom; autoPobieranie() checks this before it writes there.
        qputenv("XDG_DATA_HOME", fDom.filePath(QStringLiteral("share")).toUtf8());
        fIni = fDom.filePath(QStringLiteral("config.ini"));
        TMessageBoxHook::Wlacz(true);
        auto &H = TAktualizacje::Haki();
        H.IsConnect = [] { return true; };
        H.OtworzAdres = [this](const QUrl &U) { fOtwarte << U; };
        // The empty string returned stands for a successful start: the signed case then expects
        // one request to end the process and no message.
        H.Uruchom = [this](const QString &P) {
            fUruchomione << P;
            return QString();
        };
        H.ZakonczProces = [this] { ++fZakonczenia; };
        TfKomunikat::OtworzLink() = [this](const QUrl &U) { fOtwarte << U; };
    }

    // The hooks stay installed for the whole run, so their records are emptied before each test.
    // Removing the ini file drops the server address and public key set by an earlier test.
    void init()
    {
        TMessageBoxHook::Wyczysc();
        fOtwarte.clear();
        fUruchomione.clear();
        fZakonczenia = 0;
        QFile::remove(fIni);
    }

    void cleanup()
    {
        for (TfKomunikat *K : Komunikaty())
            K->close();
        // Runs the event loop briefly, so that windows closed above can finish their deferred work
        // before the next test.
        QTest::qWait(10);
    }

    // The whole check: tick 4 asks the server, the answer is handled at the first tick
    // from 6 on that sees it.
    void sprawdzenieIOdpowiedz()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        S.Plik(QStringLiteral("files/k.html"),
               "<html><head><title>Ważny komunikat</title></head><body>Treść</body></html>");
        // The lower-case "#nw:zle" line must be ignored, as just one notice is expected below. The
        // "#NW" fields are address, width, height, an empty field and "false", which makes the
        // window non-modal.
        S.Plik(QStringLiteral("answer.txt"),
               ("%VER:22.0.1.2\r\n#N:22.0#https://tormelin.example/nowa\r\n#nw:zle\r\n#NW:" + S.Adres()
                + "/files/k.html;800;600;;false\r\n")
                   .toUtf8());
        Ustaw(TUstawienia::UpdateURL, S.Adres() + QStringLiteral("/check"));
        auto A = Nowe();
        // The spy is connected before tick 4 starts the thread, so the signal cannot be missed.
        QSignalSpy Odp(A.get(), &TAktualizacje::OdpowiedzOdebrana);
        for (int T = 1; T <= 3; ++T)
            QCOMPARE(A->Tik(T), T);
        QVERIFY(!A->Watek);
        QCOMPARE(A->Tik(4), 4);
        QVERIFY(A->Watek);
        QVERIFY(Odp.wait(10000));
        // The closing "endfile" line shows that the answer has been stored in full.
        QCOMPARE(fDane.last(), QStringLiteral("endfile"));
        // The answer is already there, but tick 5 is too early to handle it.
        QCOMPARE(A->Tik(5), 5);
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());

        TMessageBoxHook::DodajOdpowiedz(OdpTak);
        // Handling the answer moves the counter from 6 to 20, past the ticks in which an answer is
        // looked for.
        QCOMPARE(A->Tik(6), 20);
        QCOMPARE(A->PobranyVersion, QStringLiteral("22.0.1.2"));
        const auto P = TMessageBoxHook::Pytania();
        QCOMPARE(P.size(), 1);
        QVERIFY(P[0].Standardowe);
        QCOMPARE(P[0].Text,
                 QStringLiteral("Dostępna jest nowa (22.0) wersja programu. \r\nCzy chcesz ją pobrać?"));
        QCOMPARE(P[0].Caption, QStringLiteral("Nowe aktualizacje"));
        QCOMPARE(P[0].Flags, 52);
        // The reply "Tak" opens the address that follows the second # of the "#N" line.
        QCOMPARE(fOtwarte, QList<QUrl>{QUrl(QStringLiteral("https://tormelin.example/nowa"))});

        const auto K = Komunikaty();
        QCOMPARE(K.size(), 1);
        QVERIFY(!K[0]->isModal());
        QCOMPARE(K[0]->size(), QSize(800, 600));
        // The window is shown before its page has arrived, so title and text can be checked only
        // after loading ends.
        QTRY_VERIFY(K[0]->Zaladowany());
        QCOMPARE(K[0]->windowTitle(), QStringLiteral("Ważny komunikat"));
        QVERIFY(K[0]->Podglad->toPlainText().contains(QStringLiteral("Treść")));

        // Handled once: later ticks do nothing more.
        QCOMPARE(A->Tik(21), 21);
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);

        const auto Z = S.Zapytania();
        QCOMPARE(Z.size(), 2); // the check and the notice page
        QCOMPARE(Z[0].value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        QCOMPARE(Z[0].value(QStringLiteral("path")).toString(), QStringLiteral("/check?exeversion=")
                                                                    + __Wersja(false)
                                                                    + QStringLiteral("&modid=8&seria=2014"));
    }

    // The server holds the answer back for 1.5 s while ticks 1 to 19 run one after another without
    // waiting. When the answer comes the counter is past its limit, so ticks 20 to 25 return their
    // own number and nothing is shown.
    void poznaOdpowiedzNigdyNiePokazana()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        S.Plik(QStringLiteral("answer.txt"), "#N:22.0#https://tormelin.example/nowa\r\n");
        S.Plik(QStringLiteral("delay.txt"), "1.5");
        Ustaw(TUstawienia::UpdateURL, S.Adres() + QStringLiteral("/check"));
        auto A = Nowe();
        QSignalSpy Odp(A.get(), &TAktualizacje::OdpowiedzOdebrana);
        for (int T = 1; T <= 19; ++T)
            QCOMPARE(A->Tik(T), T);
        QVERIFY(Odp.wait(10000));
        for (int T = 20; T <= 25; ++T)
            QCOMPARE(A->Tik(T), T);
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
        QVERIFY(Komunikaty().isEmpty());
    }

    void bezPolaczeniaIBezOdpowiedzi()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        Ustaw(TUstawienia::UpdateURL, S.Adres() + QStringLiteral("/check"));
        TAktualizacje::Haki().IsConnect = [] { return false; };
        auto A = Nowe();
        A->Tik(4);
        // The hook is restored before the first check, because a failing QVERIFY leaves the
        // function and would hand "no connection" to later tests.
        TAktualizacje::Haki().IsConnect = [] { return true; };
        QVERIFY(!A->Watek);
        // Gives a request sent by mistake time to reach the server before its log is checked.
        QTest::qWait(200);
        QVERIFY(S.Zapytania().isEmpty());

        // A server error leaves DaneKontroli empty and nothing is shown.
        auto B = Nowe();
        // Becomes null once the thread object is deleted, which is how the wait below learns that
        // the request is over.
        QPointer<TWatek> W;
        B->Tik(4);
        W = B->Watek;
        QTRY_VERIFY_WITH_TIMEOUT(!W, 10000);
        QVERIFY(fDane.isEmpty());
        // With fDane empty there is nothing to handle, so the counter is not moved to 20.
        for (int T = 5; T <= 19; ++T)
            QCOMPARE(B->Tik(T), T);
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
    }

    // An empty answer is still an answer: the lines made from it are handled and the counter moves
    // to 20, unlike after a server error, where fDane stays empty. Tick 7 also shows that handling
    // is not tied to tick 6.
    void pustaOdpowiedzJestObsluzona()
    {
        auto A = Nowe();
        fDane = TOdpowiedzSerwera::DaneKontroli(QString());
        QCOMPARE(A->Tik(7), 20);
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
    }

    void nvTakKonczyObslugeNieIdzieDalej_data()
    {
        QTest::addColumn<int>("Odpowiedz");
        QTest::addColumn<QString>("Wersja");
        // "Tak" stops at the first "#NV" line, so "%VER:9" is not reached and the version stays
        // empty. "Nie" goes on to that line and stores "9".
        QTest::newRow("Tak") << OdpTak << QString();
        QTest::newRow("Nie") << OdpNie << QStringLiteral("9");
    }
    void nvTakKonczyObslugeNieIdzieDalej()
    {
        QFETCH(int, Odpowiedz);
        QFETCH(QString, Wersja);
        auto A = Nowe();
        // The download fails at once (nothing listens there), so no installer either way.
        fDane = TOdpowiedzSerwera::DaneKontroli(
            QStringLiteral("#NV:http://127.0.0.1:1/setup.run#Nowa$wersja$programu#Aktualizacja\n"
                           "#NV:http://x#Tylko tekst\n%VER:9"));
        TMessageBoxHook::DodajOdpowiedz(Odpowiedz);
        QCOMPARE(A->Tik(6), 20);
        const auto P = TMessageBoxHook::Pytania();
        QVERIFY(!P.isEmpty());
        QVERIFY(!P[0].Standardowe);
        // Each $ in the text of the "#NV" line becomes a <br>, and the part after the next # is
        // used as both caption and title.
        QCOMPARE(P[0].Text, QStringLiteral("Nowa<br>wersja<br>programu"));
        QCOMPARE(P[0].Caption, QStringLiteral("Aktualizacja"));
        QCOMPARE(P[0].Title, QStringLiteral("Aktualizacja"));
        QCOMPARE(P[0].Flags & 7, 4);
        QVERIFY(P[0].HTML);
        QVERIFY(!P[0].ShowKom);
        QCOMPARE(A->PobranyVersion, Wersja);
        // The first text is the question itself; what follows it must be just the message about
        // the failed download.
        if (Odpowiedz == OdpTak)
            QCOMPARE(Teksty().mid(1), QStringList{QStringLiteral("Nie udało się dokonać aktualizacji.")});
        QVERIFY(fUruchomione.isEmpty());
        QCOMPARE(fZakonczenia, 0);
    }

    // The automatic update: the installer starts only with a good signature and a key.
    void autoPobieranie_data()
    {
        QTest::addColumn<QString>("Klucz");  // "", "dobry", "obcy"
        QTest::addColumn<QString>("Podpis"); // "dobry", "brak", "zly"
        QTest::addColumn<bool>("Uruchomiony");
        // Tells whether the installer file is still there afterwards. A file that fails the
        // signature check is deleted.
        QTest::addColumn<bool>("PlikZostaje");
        QTest::newRow("podpisany") << "dobry"
                                   << "dobry" << true << true;
        QTest::newRow("bez_podpisu") << "dobry"
                                     << "brak" << false << false;
        QTest::newRow("zly_podpis") << "dobry"
                                    << "zly" << false << false;
        QTest::newRow("obcy_klucz") << "obcy"
                                    << "dobry" << false << false;
        // Without a key the signature cannot be checked. The file is kept for manual installation
        // but is not made executable, and its folder is opened for the user.
        QTest::newRow("bez_klucza") << ""
                                    << "dobry" << false << true;
    }
    // Makes two key pairs, signs the installer with the first, and puts the public key chosen by
    // the row into the settings. The same download then has to end in one of three ways: started,
    // kept for manual installation, or deleted.
    void autoPobieranie()
    {
        QFETCH(QString, Klucz);
        QFETCH(QString, Podpis);
        QFETCH(bool, Uruchomiony);
        QFETCH(bool, PlikZostaje);
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        QTemporaryDir K;
        const QString Pem = K.filePath(QStringLiteral("k.pem"));
        const QString Obcy = K.filePath(QStringLiteral("obcy.pem"));
        Openssl({"genpkey", "-algorithm", "ed25519", "-out", Pem});
        Openssl({"genpkey", "-algorithm", "ed25519", "-out", Obcy});
        const QString Setup = S.Katalog() + QStringLiteral("/files/setup-22.run");
        S.Plik(QStringLiteral("files/setup-22.run"), "#!/bin/sh\necho nowa wersja\n" + Losowe(70000));
        if (Podpis != QLatin1String("brak"))
            Openssl({"pkeyutl", "-sign", "-inkey", Pem, "-rawin", "-in", Setup, "-out", Setup + ".sig"});
        // The file is replaced after signing, so the signature is genuine but belongs to other
        // content. Signing after this step would make the row pass as valid.
        if (Podpis == QLatin1String("zly"))
            S.Plik(QStringLiteral("files/setup-22.run"), "#!/bin/sh\necho podmieniona\n" + Losowe(70000));
        // The setting holds the public key as base64 of its DER form. For "obcy" it is the key
        // that did not sign the file.
        if (!Klucz.isEmpty())
            Ustaw(TUstawienia::UpdatePublicKey,
                  QString::fromLatin1(Openssl({"pkey", "-in", Klucz == QLatin1String("obcy") ? Obcy : Pem,
                                               "-pubout", "-outform", "DER"})
                                          .toBase64()));

        auto A = Nowe();
        const QString Folder = TInstalator::FolderAktualizacji();
        QVERIFY(Folder.startsWith(fDom.path()));
        const QString Instalator = Folder + QStringLiteral("SetupTormelin8.run");
        QDir().mkpath(Folder);
        // An older installer already lies at the target path. In the rejected cases the path must
        // end up empty, so this old file may not survive there either.
        QFile Stary(Instalator);
        QVERIFY(Stary.open(QIODevice::WriteOnly));
        Stary.write("stara wersja");
        Stary.close();

        A->AutoPobieranie(S.Adres() + QStringLiteral("/files/setup-22.run"));

        // The started path must be the one in the update folder, and the start must come exactly
        // once.
        QCOMPARE(fUruchomione, Uruchomiony ? QStringList{Instalator} : QStringList{});
        QCOMPARE(fZakonczenia, Uruchomiony ? 1 : 0);
        QCOMPARE(QFileInfo::exists(Instalator), PlikZostaje);
        if (Uruchomiony) {
            QVERIFY(QFileInfo(Instalator).isExecutable());
            QVERIFY(Teksty().isEmpty());
        } else if (PlikZostaje) {
            QVERIFY(!QFileInfo(Instalator).isExecutable());
            QCOMPARE(fOtwarte, QList<QUrl>{QUrl::fromLocalFile(Folder)});
            QVERIFY(Teksty().join(QString()).contains(QStringLiteral("Zainstaluj ją ręcznie")));
        } else {
            QVERIFY(Teksty().join(QString()).contains(QStringLiteral("nie zostanie uruchomiony")));
        }
        // The signature file is not left behind in the update folder, whatever the outcome.
        QVERIFY(!QFileInfo::exists(Instalator + QStringLiteral(".sig")));
    }

    void downloadAndExecute()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        S.Plik(QStringLiteral("files/a.txt"), "nowy");
        auto A = Nowe();
        QDir().mkpath(fDom.filePath(QStringLiteral("data")));
        // Without "#" and a target name the call is refused, even though the file exists on the
        // server.
        QVERIFY(!A->DownloadAndExecute(S.Adres() + QStringLiteral("/files/a.txt"), true));

        // A bare name after "#" is placed in the data folder that was given to the constructor.
        const QString Cel = fDom.filePath(QStringLiteral("data/a.txt"));
        QVERIFY(A->DownloadAndExecute(S.Adres() + QStringLiteral("/files/a.txt#a.txt"), false));
        QVERIFY(QFileInfo::exists(Cel));
        QVERIFY(fUruchomione.isEmpty());
        // An existing target is neither fetched again nor replaced; Run opens it.
        const int Zapytan = S.Zapytania().size();
        // Here the target is a full path. The call returns false because nothing was downloaded,
        // yet the existing file is still run.
        QVERIFY(!A->DownloadAndExecute(S.Adres() + QStringLiteral("/files/a.txt#") + Cel, true));
        QCOMPARE(S.Zapytania().size(), Zapytan);
        QCOMPARE(fUruchomione, QStringList{Cel});
    }

    // One row needs a path two folders deep over FTP, the other an HTTP answer that does not tell
    // its length.
    void oknoPobieraniaFtpIRozmiar_data()
    {
        QTest::addColumn<bool>("Ftp");
        QTest::addColumn<QString>("Sciezka");
        QTest::addColumn<bool>("ZnanyRozmiar");
        QTest::newRow("ftp_dwa_poziomy") << true << "/wersje/nowa/plik.bin" << true;
        QTest::newRow("http_bez_rozmiaru") << false << "/nolength/plik.bin" << false;
    }
    void oknoPobieraniaFtpIRozmiar()
    {
        QFETCH(bool, Ftp);
        QFETCH(QString, Sciezka);
        QFETCH(bool, ZnanyRozmiar);
        TSerwerTestowy S(Ftp ? TSerwerTestowy::Ftp : TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        const QByteArray Dane = Losowe(250000);
        S.Plik(Ftp ? QStringLiteral("wersje/nowa/plik.bin") : QStringLiteral("files/plik.bin"), Dane);
        QTemporaryDir D;
        // The folder is passed with its closing slash, and the file name comes from the end of the
        // URL.
        TfAutoPobieranie Okno(D.path() + QLatin1Char('/'));
        QCOMPARE(Okno.windowTitle(), QStringLiteral("Pobieranie niezbędnych plików.."));
        QCOMPARE(Okno.LKomentarz->text(), QStringLiteral("Pobieranie niezbędnych plików z Internetu."));
        Okno.URL = S.Adres() + Sciezka;
        QSignalSpy Kroki(&Okno, &TfAutoPobieranie::Krok);
        // Returns when the window closes by itself after the transfer, so the checks below see the
        // final state.
        Okno.exec();
        QCOMPARE(Okno.Tag(), 1);
        QFile F(D.filePath(QStringLiteral("plik.bin")));
        QVERIFY(F.open(QIODevice::ReadOnly));
        QCOMPARE(F.readAll(), Dane);
        // With a known size the bar counts bytes, here up to 250000; otherwise its range is 100.
        // In both cases it must end full.
        QCOMPARE(Okno.Pasek->maximum(), ZnanyRozmiar ? Dane.size() : 100);
        QCOMPARE(Okno.Pasek->value(), Okno.Pasek->maximum());
        QCOMPARE(Kroki.last().at(0).toString(), QStringLiteral("Analiza pliku..."));
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
    }

    // Nothing listens on port 1, so both transfers fail at connection. The message depends on the
    // protocol, and Tag stays 0.
    void oknoPobieraniaBledy()
    {
        QTemporaryDir D;
        const struct
        {
            QString URL;
            QString Komunikat;
        } Przypadki[] = {
            {QStringLiteral("http://127.0.0.1:1/plik.bin"),
             QStringLiteral("Nie udało się dokonać aktualizacji.")},
            {QStringLiteral("ftp://127.0.0.1:1/a/plik.bin"),
             QStringLiteral("Nie udało się dokonać pobrać pliku.")},
        };
        for (const auto &P : Przypadki) {
            // Emptied for each case, so that the list compared below holds the message of that
            // case alone.
            TMessageBoxHook::Wyczysc();
            TfAutoPobieranie Okno(D.path() + QLatin1Char('/'));
            Okno.URL = P.URL;
            Okno.exec();
            QCOMPARE(Okno.Tag(), 0);
            QCOMPARE(Teksty(), QStringList{P.Komunikat});
            QVERIFY(!QFileInfo::exists(D.filePath(QStringLiteral("plik.bin"))));
        }
    }

    void zamknijPrzerywaTransfer()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        S.Plik(QStringLiteral("files/plik.bin"), Losowe(400000)); // about 5 s in slow pieces
        QTemporaryDir D;
        TfAutoPobieranie Okno(D.path() + QLatin1Char('/'));
        Okno.URL = S.Adres() + QStringLiteral("/slow/plik.bin");
        // The first piece of data triggers the click, so closing happens in the middle of the
        // transfer. The visibility test stops later progress signals from clicking again.
        connect(&Okno, &TfAutoPobieranie::Postep, &Okno, [&Okno](qint64 N) {
            if (N > 0 && Okno.isVisible())
                QTest::mouseClick(Okno.BtnZamknij, Qt::LeftButton);
        });
        QElapsedTimer T;
        T.start();
        Okno.exec();
        // A full transfer would take about 5 s, so ending within 3 s shows that it was cut short.
        QVERIFY(T.elapsed() < 3000);
        QCOMPARE(Okno.Tag(), 0);
        QVERIFY(Okno.Abort);
        // Closing by the user is not an error: no message appears, and no partial file stays under
        // the target name.
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
        QVERIFY(!QFileInfo::exists(D.filePath(QStringLiteral("plik.bin"))));
    }

    void zamknieciePrzedStartemNicNiePobiera()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        S.Plik(QStringLiteral("files/plik.bin"), "x");
        QTemporaryDir D;
        TfAutoPobieranie Okno(D.path() + QLatin1Char('/'));
        Okno.URL = S.Adres() + QStringLiteral("/files/plik.bin");
        // The timer fires once the event loop of exec() runs, so the window is closed before its
        // transfer begins.
        QTimer::singleShot(0, &Okno, [&Okno] { Okno.BtnZamknij->click(); });
        Okno.exec();
        // Leaves time for a download that was started anyway to show up in the server's log.
        QTest::qWait(300);
        QCOMPARE(Okno.Tag(), 0);
        QVERIFY(S.Zapytania().isEmpty());
    }

    // The link "#CloseWindow#" in the page must close the window without a click. PokazKomunikat()
    // blocks while the modal window is open, so a guard timer closes it after 8 s if the page does
    // not.
    void komunikatModalnyZamykaSieSam()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        S.Plik(QStringLiteral("files/z.html"),
               "<html><body>Do widzenia <a href=\"#CloseWindow#\">x</a></body></html>");
        auto A = Nowe();
        bool Zamknal = false;
        QTimer Straz;
        Straz.setSingleShot(true);
        connect(&Straz, &QTimer::timeout, [&] {
            for (auto *K : Komunikaty())
                K->close();
        });
        Straz.start(8000);
        A->PokazKomunikat({S.Adres() + QStringLiteral("/files/z.html")});
        // Still active means the guard did not fire, so the window closed by itself.
        Zamknal = Straz.isActive();
        QVERIFY(Zamknal);
    }

    void komunikatRozmiaryILinki()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        S.Plik(QStringLiteral("files/k.html"), "<html><body><a href=\"inna.html\">dalej</a></body></html>");
        auto A = Nowe();
        const QString Adres = S.Adres() + QStringLiteral("/files/k.html");
        QList<QSize> Rozmiary;
        QList<bool> Modalne;
        QList<bool> Maks;
        // Has to be called before PokazKomunikat(), which blocks in a modal loop. The 300 ms timer
        // fires inside that loop, records the state of the window, and its last step closes it so
        // that the call returns.
        const auto Zbierz = [&] {
            QTimer::singleShot(300, [&] {
                for (auto *K : Komunikaty()) {
                    Rozmiary << K->size();
                    Modalne << K->isModal();
                    Maks << K->isMaximized();
                    // A link opens in the user's browser, resolved against the page.
                    QTRY_VERIFY(K->Zaladowany());
                    emit K->Podglad->anchorClicked(QUrl(QStringLiteral("inna.html")));
                    // A link to a local file must not be opened: the expected list below holds one
                    // web address per window.
                    emit K->Podglad->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
                    K->BtnZamknij->click();
                }
            });
        };
        Zbierz();
        A->PokazKomunikat({Adres});
        Zbierz();
        // Width "0" and height "abc" are no usable sizes, and "true" in the fourth field goes with
        // a maximised window. The fifth field is absent, which leaves the window modal.
        A->PokazKomunikat({Adres, QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("true")});
        // With no sizes given the window is 456 x 372. The second size is not compared, as a
        // maximised window depends on the screen.
        QCOMPARE(Rozmiary.first(), QSize(456, 372));
        QCOMPARE(Modalne, (QList<bool>{true, true}));
        QCOMPARE(Maks, (QList<bool>{false, true}));
        QCOMPARE(fOtwarte, (QList<QUrl>{QUrl(S.Adres() + QStringLiteral("/files/inna.html")),
                                        QUrl(S.Adres() + QStringLiteral("/files/inna.html"))}));
    }

    // The page may come over plain http: it loads nothing from local files (a device or a
    // pipe would exhaust memory or freeze the modal window), and what it fetches stays within
    // the limits of the HTTP client.
    void komunikatNieCzytaPlikowLokalnych()
    {
        TSerwerTestowy S(TSerwerTestowy::Http);
        QVERIFY(S.Dziala());
        QTemporaryDir T;
        // The side length marks where an image came from: 4 is the local file, 3 the server, 2 the
        // data address. A width of 1 is left for the replacement image.
        auto Png = [](int Bok, Qt::GlobalColor Kolor) {
            QImage Obraz(Bok, Bok, QImage::Format_ARGB32);
            Obraz.fill(Kolor);
            QByteArray Dane;
            QBuffer Bufor(&Dane);
            Bufor.open(QIODevice::WriteOnly);
            Obraz.save(&Bufor, "PNG");
            return Dane;
        };
        const QString Lokalny = T.filePath(QStringLiteral("lokalny.png"));
        {
            QFile F(Lokalny);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write(Png(4, Qt::red));
        }
        // Opening a pipe that has no writer blocks, so a window that tried to read it would hang
        // the test.
        const QString Fifo = T.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        S.Plik(QStringLiteral("files/maly.png"), Png(3, Qt::blue));
        // A valid image followed by 1200 KB of padding: if it were accepted it would decode with
        // width 3, so a width of 1 can come only from the size limit.
        S.Plik(QStringLiteral("files/duzy.png"), Png(3, Qt::green) + Losowe(1200 * 1024));
        const QByteArray Dane = "data:image/png;base64," + Png(2, Qt::black).toBase64();
        // The order matters: the first six addresses are local, and the check below takes them by
        // position.
        const QStringList Adresy{QStringLiteral("file://") + Lokalny,
                                 Lokalny,
                                 QStringLiteral("file:///dev/zero"),
                                 QStringLiteral("/dev/zero"),
                                 QStringLiteral("file://") + Fifo,
                                 Fifo,
                                 QStringLiteral("maly.png"),
                                 QStringLiteral("duzy.png"),
                                 QString::fromLatin1(Dane)};
        QByteArray Strona = "<html><body><p>Obrazki</p>";
        for (const QString &A : Adresy)
            Strona += "<img src=\"" + A.toUtf8() + "\">";
        S.Plik(QStringLiteral("files/k.html"),
               Strona + "<link rel=\"stylesheet\" href=\"file://" + Lokalny.toUtf8() + "\"></body></html>");

        TfKomunikat K;
        // Connected before Otworz(), because the resources may finish loading soon after the page.
        QSignalSpy Zasoby(&K, &TfKomunikat::ZaladowanoZasoby);
        K.Otworz(S.Adres() + QStringLiteral("/files/k.html"));
        QTRY_VERIFY_WITH_TIMEOUT(K.Zaladowany(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(Zasoby.count(), 1, 10000);
        K.show();
        (void)K.Podglad->viewport()->grab(); // paints every image, as the window would
        // Asks the document for the image under the same address as in the page's src attribute
        // and returns its width.
        auto Bok = [&](const QString &A) {
            return qvariant_cast<QImage>(
                       K.Podglad->document()->resource(QTextDocument::ImageResource, QUrl(A)))
                .width();
        };
        for (const QString &A : Adresy.mid(0, 6))
            QCOMPARE(Bok(A), 1); // the stand-in, not the file
        QCOMPARE(Bok(QStringLiteral("maly.png")), 3);
        QCOMPARE(Bok(QStringLiteral("duzy.png")), 1); // over the limit of one resource
        QCOMPARE(Bok(QString::fromLatin1(Dane)), 2);
        // Both server images must have been requested, which shows that the large one was dropped
        // for its size and not simply skipped.
        QStringList Sciezki;
        for (const QJsonObject &Z : S.Zapytania())
            Sciezki << Z.value(QStringLiteral("path")).toString();
        QVERIFY2(Sciezki.contains(QStringLiteral("/files/maly.png"))
                     && Sciezki.contains(QStringLiteral("/files/duzy.png")),
                 qPrintable(Sciezki.join(' ')));
    }

    void komunikatTylkoStronyInternetowe()
    {
        TfKomunikat K;
        K.Otworz(QStringLiteral("file:///etc/passwd"));
        // The refusal of a local address is immediate, so no waiting is needed here, unlike for
        // the failed connection below.
        QVERIFY(K.Zaladowany());
        QVERIFY(!K.Podglad->toPlainText().contains(QStringLiteral("root:")));
        QVERIFY(K.Podglad->toPlainText().contains(QStringLiteral("Nie można wyświetlić strony")));
        K.Otworz(QStringLiteral("http://127.0.0.1:1/brak.html"));
        QTRY_VERIFY_WITH_TIMEOUT(K.Zaladowany(), 10000);
        QVERIFY(K.Podglad->toPlainText().contains(QStringLiteral("Nie można wyświetlić strony")));
    }
};

// These tests show real widgets, so they need the QApplication that this macro creates.
QTEST_MAIN(AktualizacjeTest)
#include "AktualizacjeTest.moc"
