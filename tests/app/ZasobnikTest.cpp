// The tray on its own, without the main window: its tooltip, warning mark, animation and what
// its icon and menu ask for. The desktop notices are tested with the window (PowiadomieniaTest).
#include "app/Zasobnik.h"
#include "app/OpisPostepu.h"

#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QtTest>

namespace {
// Builds `ile` failure records with consecutive IDs from `od`, named after their ID, so
// `Nieudane(101, 3)` gives "Kopia 101" to "Kopia 103" and `Nieudane(1, 0)` an empty list.
QList<TNiepowodzenie> Nieudane(int od, int ile)
{
    QList<TNiepowodzenie> l;
    for (int i = od; i < od + ile; ++i)
        l.append({i, QStringLiteral("Kopia %1").arg(i), QStringLiteral("błąd"), false, {}});
    return l;
}
} // namespace

class ZasobnikTest : public QObject
{
    Q_OBJECT

private slots:
    // The tooltip spells out five names and counts the rest. Seven failures leave 7 - 5 = 2,
    // written "2 inne", while eleven leave 6, written "6 innych". The two rows pin both Polish
    // plural forms, and exactly five must give no counting line.
    void TooltipNamesTheFirstFiveFailures_data()
    {
        QTest::addColumn<QList<int>>("przebiegi"); // failed tasks of each pass
        QTest::addColumn<QString>("podpowiedz");
        QTest::newRow("none") << QList<int>{} << "Tormelin Backup";
        QTest::newRow("one") << QList<int>{1} << "Tormelin Backup\nNieudane zadania:\n• Kopia 1";
        QTest::newRow("five over two passes") << QList<int>{2, 3}
                                              << "Tormelin Backup\nNieudane zadania:\n• Kopia 1\n• Kopia "
                                                 "2\n• Kopia 101\n• Kopia 102\n• Kopia 103";
        QTest::newRow("seven") << QList<int>{7}
                               << "Tormelin Backup\nNieudane zadania:\n• Kopia 1\n• Kopia 2\n• Kopia 3\n"
                                  "• Kopia 4\n• Kopia 5\n… i 2 inne";
        QTest::newRow("eleven") << QList<int>{11}
                                << "Tormelin Backup\nNieudane zadania:\n• Kopia 1\n• Kopia 2\n• Kopia 3\n"
                                   "• Kopia 4\n• Kopia 5\n… i 6 innych";
    }

    void TooltipNamesTheFirstFiveFailures()
    {
        QFETCH(QList<int>, przebiegi);
        QFETCH(QString, podpowiedz);
        QWidget okno;
        TOpisPostepu postep;
        TZasobnik z(postep, &okno);
        // The key of the resting icon is taken before any failure is reported. A differing key
        // later is the sign that the warning mark was drawn.
        const qint64 zwykla = z.Ikona()->icon().cacheKey();
        // Pass i numbers its tasks from 1 + 100 * i, so {2, 3} reports 1 and 2, then 101 to 103.
        // The expected text holds all five, which shows that a later pass adds to the earlier
        // failures instead of replacing them.
        for (int i = 0; i < przebiegi.size(); ++i)
            z.ZglosNiepowodzenia(Nieudane(1 + 100 * i, przebiegi[i]), {}, false);
        QCOMPARE(z.Podpowiedz(), podpowiedz);
        QCOMPARE(z.Ikona()->toolTip(), przebiegi.isEmpty() ? QStringLiteral("Tormelin Backup") : podpowiedz);
        QCOMPARE(z.Ostrzezenie(), !przebiegi.isEmpty());
        QCOMPARE(z.Ikona()->icon().cacheKey() != zwykla, !przebiegi.isEmpty());

        // Looking at the failures clears the warning and the names together; the row without
        // failures goes through the same call and must stay unchanged.
        z.NiepowodzeniaObejrzane();
        QVERIFY(!z.Ostrzezenie());
        QCOMPARE(z.Ikona()->toolTip(), QStringLiteral("Tormelin Backup"));
    }

    void TooltipCarriesTheProgress()
    {
        QWidget okno;
        TOpisPostepu postep;
        TZasobnik z(postep, &okno);
        TPostep p;
        p.IdZadania = 4;
        p.NazwaZadania = QStringLiteral("Zdjęcia");
        p.BajtyRazem = 200;
        p.BajtyZrobione = 90;
        // 90 of 200 bytes gives the 45% expected below. The tooltip is compared after an explicit
        // refresh, since the tray reads the shared `postep` object.
        postep.Dodaj(p, 0);
        z.OdswiezPodpowiedz();
        QVERIFY2(z.Ikona()->toolTip().startsWith(QStringLiteral("Tormelin Backup: Zdjęcia 45%")),
                 qPrintable(z.Ikona()->toolTip()));
        // A default-made progress record, with no task in it, takes the tooltip back to the bare
        // program name.
        postep.Dodaj(TPostep{}, 10);
        z.OdswiezPodpowiedz();
        QCOMPARE(z.Ikona()->toolTip(), QStringLiteral("Tormelin Backup"));
    }

    void AnimationTurnsAndStopsAtTheFirstPicture()
    {
        QWidget okno;
        TOpisPostepu postep;
        TZasobnik z(postep, &okno);
        const qint64 spoczynek = z.Ikona()->icon().cacheKey();
        z.StartAnimacji();
        QVERIFY(z.AnimacjaAktywna());
        // The wait keeps the event loop turning, which a timed animation needs to move on.
        // Stopping must then return to index 0 from whichever picture was showing.
        QTRY_VERIFY(z.IndeksIkony() != 0);
        QVERIFY(z.Ikona()->icon().cacheKey() != spoczynek);
        z.StopAnimacji();
        QVERIFY(!z.AnimacjaAktywna());
        QCOMPARE(z.IndeksIkony(), 0);
    }

    void IconAndMenuAskTheWindow()
    {
        QWidget okno;
        TOpisPostepu postep;
        TZasobnik z(postep, &okno);
        // The spies have to be connected before anything is emitted, as they count only what comes
        // after.
        QSignalSpy przywroc(&z, &TZasobnik::PrzywrocenieWybrane);
        QSignalSpy przerwij(&z, &TZasobnik::PrzerwanieWybrane);
        QSignalSpy zakoncz(&z, &TZasobnik::ZakonczenieWybrane);
        QSignalSpy historia(&z, &TZasobnik::HistoriaWybrana);
        QSignalSpy menu(&z, &TZasobnik::MenuOtwierane);

        // Only the single and the double click ask for the window: four activations, two requests.
        // The context and middle clicks must add none.
        emit z.Ikona()->activated(QSystemTrayIcon::Trigger);
        emit z.Ikona()->activated(QSystemTrayIcon::DoubleClick);
        emit z.Ikona()->activated(QSystemTrayIcon::Context);
        emit z.Ikona()->activated(QSystemTrayIcon::MiddleClick);
        QCOMPARE(przywroc.count(), 2);
        emit z.Ikona()->messageClicked();
        QCOMPARE(historia.count(), 1);

        QMenu *m = z.Ikona()->contextMenu();
        QVERIFY(m);
        QCOMPARE(m->parent(), &okno);
        emit m->aboutToShow();
        QCOMPARE(menu.count(), 1);
        const QList<QAction *> a = m->actions();
        // The actions are addressed by position below, so a new or moved menu entry means changing
        // these indexes too.
        QCOMPARE(a.size(), 6);
        z.UstawPrzerwanie(false);
        QVERIFY(!a[1]->isEnabled());
        QVERIFY(a[2]->isEnabled());
        z.UstawPrzerwanie(true);
        QVERIFY(a[1]->isEnabled());
        QVERIFY(!a[2]->isEnabled());
        QSignalSpy sprawdz(&z, &TZasobnik::SprawdzenieWybrane);
        // `UstawPrzerwanie(true)` has just disabled this action, and triggering a disabled
        // `QAction` emits nothing, so it is enabled by hand first.
        a[2]->setEnabled(true);
        a[2]->trigger();
        QCOMPARE(sprawdz.count(), 1);
        QSignalSpy pliki(&z, &TZasobnik::PrzywracanieWybrane);
        a[3]->trigger();
        QCOMPARE(pliki.count(), 1);
        // The interrupt action at index 1 is still enabled from the last `UstawPrzerwanie(true)`.
        // The restore count reaches 3 with the two icon clicks above.
        a[0]->trigger();
        a[1]->trigger();
        a[5]->trigger();
        QCOMPARE(przywroc.count(), 3);
        QCOMPARE(przerwij.count(), 1);
        QCOMPARE(zakoncz.count(), 1);
    }
};

QTEST_MAIN(ZasobnikTest)
#include "ZasobnikTest.moc"
