/*
 * Paints the band across the top of a dialog directly from its stored caption, comment and icon,
 * taking colours and sizes from the current palette and font at each paint, so a theme or font
 * change leaves no stored value to refresh.
 */
#include "ui/list/Naglowek.h"

#include "ui/common/Wyglad.h"

#include <QLinearGradient>
#include <QPainter>

TNaglowek::TNaglowek(const QString &tytul, const QString &komentarz, const QIcon &obraz, QWidget *parent)
    : QWidget(parent), fTytul(tytul), fKomentarz(komentarz), fObraz(obraz)
{
    setObjectName(QStringLiteral("jvNaglowek"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TNaglowek::UstawKolorStartowy(const QColor &k)
{
    fKolorStartowy = k;
    update();
}

QSize TNaglowek::sizeHint() const
{
    const QFontMetrics fm(font());
    // Room for two text lines plus 26 pixels, but at least 58: a font height of 16 gives 58, one
    // of 20 gives 66.
    return QSize(300, qMax(58, fm.height() * 2 + 26));
}

void TNaglowek::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    // Under a dark theme the band runs dark, and its text turns light.
    const bool ciemny = CiemnyMotyw(palette());
    g.setColorAt(0, ciemny ? fKolorStartowy.darker(260) : fKolorStartowy);
    g.setColorAt(1, palette().color(QPalette::Base));
    p.fillRect(rect(), g);
    p.setPen(KolorMotywu(palette(), QColor(160, 160, 160), QColor(90, 90, 90)));
    p.drawLine(0, height() - 1, width(), height() - 1);

    const int rozmiarObrazu = qMin(48, height() - 10);
    const int margines = 10;
    if (!fObraz.isNull())
        fObraz.paint(&p, QRect(width() - rozmiarObrazu - margines, (height() - rozmiarObrazu) / 2,
                               rozmiarObrazu, rozmiarObrazu));
    // Three margins come off: left of the text, between text and picture, and right of the
    // picture. At width 300 with a 48-pixel picture the text gets 222.
    const int szerokoscTekstu = width() - rozmiarObrazu - 3 * margines;
    QFont pogrubiona = font();
    pogrubiona.setBold(true);
    p.setPen(ciemny ? Qt::white : Qt::black);
    p.setFont(pogrubiona);
    const QFontMetrics fm(pogrubiona);
    p.drawText(QRect(margines, 6, szerokoscTekstu, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, fTytul);
    p.setFont(font());
    p.drawText(QRect(margines + 12, 8 + fm.height(), szerokoscTekstu - 12, height() - fm.height() - 10),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, fKomentarz);
}
