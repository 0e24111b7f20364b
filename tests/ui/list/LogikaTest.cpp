// Rules of the task list and editor that need no window: remaining time, editor layouts and
// size texts.
#include "tasks/record/CzasPozostaly.h"
#include "ui/list/ModelZadan.h"
#include "ui/list/ObliczWielkosc.h"
#include "ui/list/UkladTypu.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A private slot without the _data ending is a test. If it has a _data twin, it runs once for each
// row that twin adds, and QFETCH takes the columns by the names given to addColumn, so names and
// types must match on both sides.
class TTestLogika : public QObject
{
    Q_OBJECT
private slots:
    void pozostalo_data();
    void pozostalo();
    void klauzulaSortowania_data();
    void klauzulaSortowania();
    void ukladTypu_data();
    void ukladTypu();
    void tekstRozmiaru_data();
    void tekstRozmiaru();
    void rozmiarFolderu();
};

// Rows from a minute up expect two units, with minutes written "m" beside seconds but "min" beside
// hours. A moment in the past or a text that is no date gives "---".
void TTestLogika::pozostalo_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("tekst");
    // The clock stands at 2024-05-10 12:00:00.
    QTest::newRow("90 minut") << "2024-05-10 13:30:00"
                              << "1 h 30 min";
    QTest::newRow("5 s temu") << "2024-05-10 11:59:55"
                              << "---";
    QTest::newRow("3 dni 2 h") << "2024-05-13 14:00:00"
                               << "3 dni 2 h";
    QTest::newRow("45 s") << "2024-05-10 12:00:45"
                          << "45 s";
    QTest::newRow("12 m 5 s") << "2024-05-10 12:12:05"
                              << "12 m 5 s";
    QTest::newRow("3 h 20 min") << "2024-05-10 15:20:00"
                                << "3 h 20 min";
    // Exactly 24 hours: the day word turns singular and the zero hours are still written.
    QTest::newRow("jeden dzien") << "2024-05-11 12:00:00"
                                 << "1 dzień 0 h";
    // Zero seconds left is not yet the past, unlike the row of 5 s ago.
    QTest::newRow("teraz") << "2024-05-10 12:00:00"
                           << "0 s";
    // Day-first dates are read too: 11 May 13:00 is 25 hours after the clock, so 1 day and 1 hour.
    QTest::newRow("dzien najpierw") << "11-05-2024 13:00:00"
                                    << "1 dzień 1 h";
    // Digits alone count as seconds since 1970: 1715342430 is 12:00:30 UTC on the clock's day, 30
    // s after noon.
    QTest::newRow("sekundy unix") << "1715342430"
                                  << "30 s";
    // A valid date can also be too far off to be counted down.
    QTest::newRow("daleka przyszlosc") << "2200-01-01 00:00:00"
                                       << "---";
    QTest::newRow("smieci") << "abc"
                            << "---";
    // Has the right shape, but month 13 and day 45 do not exist.
    QTest::newRow("zly dzien") << "2024-13-45 10:00:00"
                               << "---";
    QTest::newRow("pusty") << ""
                           << "---";
}

void TTestLogika::pozostalo()
{
    QFETCH(QString, slot);
    QFETCH(QString, tekst);
    // The clock is passed in, so the expected texts do not depend on when the test runs.
    const QDateTime teraz(QDate(2024, 5, 10), QTime(12, 0));
    QCOMPARE(TCzasPozostaly::Tekst(slot, teraz), tekst);
}

void TTestLogika::klauzulaSortowania_data()
{
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<bool>("malejaco");
    QTest::addColumn<QString>("klauzula");
    QTest::newRow("brak") << -1 << false << "";
    // No sorting means an empty clause even when descending is asked for, so no lone DESC can
    // reach the query.
    QTest::newRow("kolumna 0") << 0 << true << "";
    QTest::newRow("id") << 1 << false << "ORDER BY id";
    QTest::newRow("nazwa malejaco") << 2 << true << "ORDER BY nazwa DESC";
    // Remaining time has no database column of its own; columns 3 and 4 both sort by dt.
    QTest::newRow("pozostalo") << 3 << false << "ORDER BY dt";
    QTest::newRow("data") << 4 << true << "ORDER BY dt DESC";
    QTest::newRow("cykl") << 5 << false << "ORDER BY cykl";
    QTest::newRow("typ") << 6 << false << "ORDER BY typ";
    QTest::newRow("status") << 7 << true << "ORDER BY status DESC";
    QTest::newRow("ostatni wynik") << 8 << false << "ORDER BY serror";
    // One past the last sortable column: an index out of range gives no clause.
    QTest::newRow("poza lista") << 9 << false << "";
}

void TTestLogika::klauzulaSortowania()
{
    QFETCH(int, kolumna);
    QFETCH(bool, malejaco);
    QFETCH(QString, klauzula);
    QCOMPARE(TModelZadan::KlauzulaSortowania(kolumna, malejaco), klauzula);
}

void TTestLogika::ukladTypu_data()
{
    QTest::addColumn<int>("typ");
    // Z = source folder, Zt = source text (no browse button), C = target, F = file field, E = extensions + "Pomijaj wybrane",
    // W = age, L = further folders, P = skip phrase, K+ / K- / K= = page "Kod" shown / hidden / unchanged.
    QTest::addColumn<QString>("pola");
    QTest::addColumn<QString>("tytulZrodla");
    QTest::addColumn<int>("szerokosc");
    // Filled when picked: Z = source, C = target.
    QTest::addColumn<QString>("wypelnij");
    const QString katalog = QStringLiteral("Katalog źródłowy:");
    QTest::newRow("0 kopiuj") << 0 << "Z C K-" << katalog << 332 << "ZC";
    QTest::newRow("1 kompresuj") << 1 << "Z C L P K-" << katalog << 332 << "ZC";
    // Types 10, 11 and 16 show the source field but have only the target filled when picked, while
    // 0 and 1 fill both.
    QTest::newRow("10 przenies") << 10 << "Z C K-" << katalog << 332 << "C";
    QTest::newRow("11 przenies zawartosc") << 11 << "Z C K-" << katalog << 332 << "C";
    // The one row with narrower fields, 222 instead of 332.
    QTest::newRow("16 wg rozszerzenia") << 16 << "Z C E W P K-" << katalog << 222 << "C";
    QTest::newRow("12 kod") << 12 << "K+" << katalog << 332 << "";
    QTest::newRow("2 komunikat") << 2 << "Zt K-" << QStringLiteral("Komunikat:") << 332 << "";
    QTest::newRow("4 uruchom") << 4 << "F K-" << katalog << 332 << "";
    QTest::newRow("15 adres") << 15 << "Zt K-" << QStringLiteral("Wywołaj adres WWW:") << 332 << "";
    // These types show no fields at all, yet keep the default source title and width and hide the
    // "Kod" page.
    for (int t : {3, 5, 6, 7, 8, 9})
        QTest::addRow("%d bez pol", t) << t << "K-" << katalog << 332 << "";
}

void TTestLogika::ukladTypu()
{
    QFETCH(int, typ);
    QFETCH(QString, pola);
    QFETCH(QString, tytulZrodla);
    QFETCH(int, szerokosc);
    QFETCH(QString, wypelnij);
    const TUkladTypu u = TUkladTypu::DlaTypu(typ);
    // The flags are turned back into the letters of the "pola" column. They must be added in the
    // order the rows use, because the joined text is compared whole: type 16 gives "Z C E W P K-".
    QStringList p;
    if (u.Zrodlo)
        p << (u.ZrodloFolder ? "Z" : "Zt");
    if (u.Cel)
        p << "C";
    if (u.CelFile)
        p << "F";
    if (u.Rozszerzenia)
        p << "E";
    if (u.Wiek)
        p << "W";
    if (u.ListaFolderow)
        p << "L";
    if (u.Pomijaj)
        p << "P";
    p << (u.StronaKod == TUkladTypu::TStronaKod::Pokaz   ? "K+"
          : u.StronaKod == TUkladTypu::TStronaKod::Ukryj ? "K-"
                                                         : "K=");
    QCOMPARE(p.join(' '), pola);
    QCOMPARE(u.TytulZrodla, tytulZrodla);
    QCOMPARE(u.SzerokoscPol, szerokosc);
    // The QString around the first part makes + join texts; two plain literals could not be added.
    QCOMPARE(QString(u.WypelnijZrodlo ? "Z" : "") + (u.WypelnijCel ? "C" : ""), wypelnij);
    // The title of the skip phrase must be there exactly when its field is shown.
    QCOMPARE(u.TytulPomijania.isEmpty(), !u.Pomijaj);
}

void TTestLogika::tekstRozmiaru_data()
{
    QTest::addColumn<qint64>("rozmiar");
    QTest::addColumn<QString>("tekst");
    // Minus one is what Rozmiar() returns for a folder that does not exist, so it shows as dashes
    // and not as a size.
    QTest::newRow("ujemny") << qint64(-1) << "--";
    QTest::newRow("zero") << qint64(0) << "0 B";
    QTest::newRow("1023 B") << qint64(1023) << "1023 B";
    // Units step at 1024, and from KB up there are two decimals after a comma: 1572864 / 1048576
    // gives "1,50 MB".
    QTest::newRow("1 KB") << qint64(1024) << "1,00 KB";
    QTest::newRow("1.5 MB") << qint64(1572864) << "1,50 MB";
    QTest::newRow("2 GB") << qint64(2147483648LL) << "2,00 GB";
    // GB is the largest unit, so 3 TB stays 3072 GB. The qint64 comes first to keep the whole
    // product in 64 bits; it would overflow an int.
    QTest::newRow("3 TB w GB") << qint64(3) * 1024 * 1024 * 1024 * 1024 << "3072,00 GB";
}

void TTestLogika::tekstRozmiaru()
{
    QFETCH(qint64, rozmiar);
    QFETCH(QString, tekst);
    QCOMPARE(TObliczWielkosc::TekstRozmiaru(rozmiar), tekst);
}

void TTestLogika::rozmiarFolderu()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a/b"));
    // QVERIFY inside the lambda leaves only the lambda. The file closes when it returns, so its
    // bytes are on disk before the sizes are added up.
    auto plik = [&](const QString &nazwa, int bajty) {
        QFile f(dir.path() + "/" + nazwa);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bajty, 'x'));
    };
    plik("jeden", 100);
    plik("a/dwa", 1000);
    plik("a/b/.ukryty", 24);
    // A link back up must not make the walk loop or count twice.
    QVERIFY(QFile::link(dir.path(), dir.path() + "/a/b/petla"));
    // 100 + 1000 + 24: files in subfolders and the hidden one count, the link adds nothing.
    QCOMPARE(TObliczWielkosc::Rozmiar(dir.path()), qint64(1124));
    // A missing folder is told apart from an empty one by -1.
    QCOMPARE(TObliczWielkosc::Rozmiar(dir.path() + "/nie-ma"), qint64(-1));
}

// Starts only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TTestLogika)
#include "LogikaTest.moc"
