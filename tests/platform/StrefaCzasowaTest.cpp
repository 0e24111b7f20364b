// The time zone is read once and again when its file changes: a real zone file replaced the
// way tools replace it (a new file renamed over the old one).
#include "platform/StrefaCzasowa.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

class StrefaCzasowaTest : public QObject
{
    Q_OBJECT

    static int Przesuniecie()
    {
        return QDateTime::fromMSecsSinceEpoch(
                   QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch(),
                   Qt::LocalTime)
            .offsetFromUtc();
    }

private slots:
    void ZmianaPlikuStrefyJestWidziana()
    {
        const QString warszawa = QStringLiteral("/usr/share/zoneinfo/Europe/Warsaw");
        const QString tokio = QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo");
        if (!QFile::exists(warszawa) || !QFile::exists(tokio))
            QSKIP("no time zone files (package tzdata)");
        const QByteArray dawna = qgetenv("TZ");
        qunsetenv("TZ");
        QTemporaryDir dir;
        const QString plik = dir.filePath(QStringLiteral("localtime"));
        QVERIFY(QFile::copy(warszawa, plik));
        {
            TStrefaCzasowa strefa(plik);
            QVERIFY(strefa.Aktywna());
            QCOMPARE(qgetenv("TZ"), ":" + QFile::encodeName(plik));
            QCOMPARE(Przesuniecie(), 3600);
            QSignalSpy zmiana(&strefa, &TStrefaCzasowa::Zmieniona);
            const QString nowy = dir.filePath(QStringLiteral("localtime.nowy"));
            QVERIFY(QFile::copy(tokio, nowy));
            QVERIFY(::rename(QFile::encodeName(nowy).constData(), QFile::encodeName(plik).constData()) == 0);
            QVERIFY(zmiana.wait(20000));
            QCOMPARE(Przesuniecie(), 9 * 3600);
        }
        // A TZ set by the user is left as it is.
        qputenv("TZ", "Europe/Warsaw");
        TStrefaCzasowa ustawiona(plik);
        QVERIFY(!ustawiona.Aktywna());
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Warsaw"));
        if (dawna.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", dawna);
    }
};

QTEST_GUILESS_MAIN(StrefaCzasowaTest)
#include "StrefaCzasowaTest.moc"
