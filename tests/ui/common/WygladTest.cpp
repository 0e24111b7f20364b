// Placeholder texts stay readable in a palette whose placeholder colour nearly matches its base.
#include "ui/common/Wyglad.h"

#include <QApplication>
#include <QPalette>
#include <QtTest>

class WygladTest : public QObject
{
    Q_OBJECT

private slots:
    void PodpowiedziCzytelneWCiemnejPalecie()
    {
        QPalette p;
        p.setColor(QPalette::Base, QColor(30, 30, 32));
        p.setColor(QPalette::Text, QColor(230, 230, 230));
        p.setColor(QPalette::PlaceholderText, QColor(40, 40, 42));
        CzytelnePodpowiedzi(p);
        const QColor nowa = p.color(QPalette::Active, QPalette::PlaceholderText);
        // lightness() is the mean of the largest and smallest channel, so the placeholder starts
        // at 41 on a base of 31. It has to rise to at least 100, yet stay below the 230 of normal
        // text, to be still seen as a hint.
        QVERIFY2(nowa.lightness() - 30 >= 70, qPrintable(nowa.name()));
        QVERIFY(nowa.lightness() < 230);
        // A readable one is left as the theme has it.
        QPalette jasna;
        jasna.setColor(QPalette::Base, Qt::white);
        jasna.setColor(QPalette::Text, Qt::black);
        jasna.setColor(QPalette::PlaceholderText, QColor(120, 120, 120));
        CzytelnePodpowiedzi(jasna);
        QCOMPARE(jasna.color(QPalette::Active, QPalette::PlaceholderText), QColor(120, 120, 120));
    }

    void PaletaZmienionaPozniejTezPoprawiona()
    {
        // The guard is started before the palette changes; the test never calls
        // CzytelnePodpowiedzi itself.
        PilnujPodpowiedzi();
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Base, QColor(30, 30, 32));
        p.setColor(QPalette::Text, QColor(230, 230, 230));
        p.setColor(QPalette::PlaceholderText, QColor(35, 35, 35));
        QApplication::setPalette(p);
        // The colour set has lightness 35, so reaching 100 shows that the guard corrected the new
        // application palette. The check polls, because the correction may arrive with later
        // events.
        QTRY_VERIFY(QApplication::palette().color(QPalette::PlaceholderText).lightness() >= 100);
    }
};

QTEST_MAIN(WygladTest)
#include "WygladTest.moc"
