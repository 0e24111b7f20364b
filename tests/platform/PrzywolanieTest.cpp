// The request of a second start: only the exact request shows the window.
#include "platform/Przywolanie.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each test makes its own TPrzywolanie under fNazwa, so no listener is carried over from one test
// function to the next.
class PrzywolanieTest : public QObject
{
    Q_OBJECT

    QTemporaryDir fRt;
    const QString fNazwa = QStringLiteral("Rurozededudevo:wolmarek:");

private slots:
    void initTestCase()
    {
        QVERIFY(fRt.isValid());
        // Qt Test runs initTestCase before the other slots, so the variable already points to the
        // private folder when the first socket path is built.
        qputenv("XDG_RUNTIME_DIR", fRt.path().toUtf8());
    }

    // Nobody listens under this other name, so Wyslij has to return false.
    void NoInstanceNoRequest() { QVERIFY(!TPrzywolanie::Wyslij(QStringLiteral("Inny:wolmarek:"))); }

    void OnlyTheExpectedRequestCounts_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<int>("przywolania");
        QTest::newRow("prosba") << QByteArray("pokaz\n") << 1;
        // The newline ends a request: "pokaz" alone counts 0 even once the sender has
        // disconnected.
        QTest::newRow("bez konca linii") << QByteArray("pokaz") << 0;
        QTest::newRow("inna") << QByteArray("zamknij\n") << 0;
        QTest::newRow("doklejona") << QByteArray("pokazx\n") << 0;
        QTest::newRow("pusta") << QByteArray() << 0;
    }

    void OnlyTheExpectedRequestCounts()
    {
        QFETCH(QByteArray, dane);
        QFETCH(int, przywolania);
        TPrzywolanie p(fNazwa);
        QVERIFY(p.Nasluchuj());
        // Only the owner may open the socket.
        QCOMPARE(QFileInfo(TPrzywolanie::SciezkaGniazda(fNazwa)).permissions()
                     & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
        // The spy is attached before the client connects, so a signal emitted early is still
        // counted.
        QSignalSpy spy(&p, &TPrzywolanie::Przywolaj);
        QLocalSocket s;
        s.connectToServer(TPrzywolanie::SciezkaGniazda(fNazwa));
        QVERIFY(s.waitForConnected(3000));
        s.write(dane);
        s.flush();
        s.disconnectFromServer();
        // Four rows expect no signal. A retrying comparison with 0 would pass at once, so the test
        // waits a fixed time with the event loop running and then counts.
        QTest::qWait(200);
        QCOMPARE(spy.count(), przywolania);
    }

    void SecondStartReachesTheInstance()
    {
        // A socket left by a crashed instance is replaced.
        {
            TPrzywolanie stare(fNazwa);
            QVERIFY(stare.Nasluchuj());
        }
        TPrzywolanie p(fNazwa);
        QVERIFY(p.Nasluchuj());
        QSignalSpy spy(&p, &TPrzywolanie::Przywolaj);
        bool wyslano = false;
        // Wyslij blocks until the instance has read the request: it runs on another thread.
        auto *w = QThread::create([&wyslano, this] { wyslano = TPrzywolanie::Wyslij(fNazwa); });
        w->start();
        // The retry loop keeps this thread's event loop running, and p needs it to read the
        // request. A blocking wait here would leave both threads waiting for each other.
        QTRY_VERIFY(w->isFinished());
        delete w;
        QVERIFY(wyslano);
        QCOMPARE(spy.count(), 1);
    }
};

// Sockets and signals need only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(PrzywolanieTest)
#include "PrzywolanieTest.moc"
