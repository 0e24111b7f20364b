/*
 * Paints a block that travels across the widget, its place worked out from a step counter that
 * wraps to zero.
 */
#include "ui/common/PasekCzekaj.h"

#include <QPainter>

namespace {
constexpr int kKroki = 20;
}

TPasekCzekaj::TPasekCzekaj(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pasek"));
}

void TPasekCzekaj::Krok()
{
    fPozycja = (fPozycja + 1) % kKroki;
    update();
}

void TPasekCzekaj::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const int wnetrze = width() - 4;
    const int blok = wnetrze / 4;
    // At width 104 the field is 100 and the block 25: step 0 gives x = -23, clipped away, and step
    // 19 gives 95.
    const int x = 2 + (wnetrze + blok) * fPozycja / kKroki - blok;
    const QRect pole(2, 2, wnetrze, height() - 4);
    p.fillRect(QRect(x, 2, blok, height() - 4).intersected(pole), QColor(0, 255, 0));
}
