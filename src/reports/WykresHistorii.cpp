/*
 * Keeps the run counts of one month and paints them as stacked bars with a title, a legend and day
 * numbers. Either setter replaces the month and both count vectors, then asks for a repaint. Both
 * leave the vectors exactly as long as the month, which paintEvent relies on when it indexes the
 * two with one day counter.
 */
#include "reports/WykresHistorii.h"

#include "ui/common/Jezyk.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

const QColor KolorSukcesu(173, 216, 95);
const QColor KolorBledu(220, 70, 60);

} // namespace

TWykresHistorii::TWykresHistorii(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TWykresHistorii::sizeHint() const
{
    return QSize(600, 110);
}

QSize TWykresHistorii::minimumSizeHint() const
{
    return QSize(200, 110);
}

void TWykresHistorii::UstawDane(const QDate &miesiac, const QVector<QString> &dt, const QVector<bool> &sukces)
{
    fMiesiac = QDate(miesiac.year(), miesiac.month(), 1);
    // An invalid date gives 0 days: both vectors become empty, and the range check below turns
    // every run away.
    const int dni = fMiesiac.daysInMonth();
    fSukcesy.fill(0, dni);
    fBledy.fill(0, dni);
    const QString prefiks = fMiesiac.toString(QStringLiteral("yyyy-MM-"));
    for (int i = 0; i < dt.size() && i < sukces.size(); ++i) {
        if (!dt.at(i).startsWith(prefiks))
            continue;
        bool ok = false;
        // The day stands at characters 8 and 9: "2024-03-07 12:00" gives 7, counted at index 6.
        // Text that is no number or a day outside the month is skipped, which keeps the index in
        // range.
        const int dzien = dt.at(i).mid(8, 2).toInt(&ok);
        if (!ok || dzien < 1 || dzien > dni)
            continue;
        (sukces.at(i) ? fSukcesy : fBledy)[dzien - 1]++;
    }
    update();
}

void TWykresHistorii::UstawLiczby(const QDate &miesiac, const QVector<int> &sukcesy,
                                  const QVector<int> &bledy)
{
    fMiesiac = QDate(miesiac.year(), miesiac.month(), 1);
    const int dni = fMiesiac.daysInMonth();
    fSukcesy = sukcesy;
    fBledy = bledy;
    // Days missing at the end become 0 and surplus entries are cut off.
    fSukcesy.resize(dni);
    fBledy.resize(dni);
    update();
}

void TWykresHistorii::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), palette().base());

    const QFontMetrics fm(font());
    const int dni = fSukcesy.size();
    const QString tytul = TJezyk::Lokalizacja().standaloneMonthName(fMiesiac.month()) + QLatin1Char(' ')
                          + QString::number(fMiesiac.year());
    int sumaS = 0, sumaB = 0, najwiecej = 0;
    for (int d = 0; d < dni; ++d) {
        sumaS += fSukcesy.at(d);
        sumaB += fBledy.at(d);
        najwiecej = std::max(najwiecej, fSukcesy.at(d) + fBledy.at(d));
    }

    const int lewy = 8;
    const int prawy = 8;
    const int gora = fm.height() + 6;
    const int dol = fm.height() + 4;
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(lewy, 2, width() - lewy - prawy, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, tytul);

    // Legend, right-aligned in the title line.
    const QString tekstS = tr("Pozytywne: %1").arg(sumaS);
    const QString tekstB = tr("Błędne: %1").arg(sumaB);
    const int kw = fm.height() - 4;
    // The legend is laid out from right to left: x is moved left by each item's width before that
    // item is drawn.
    int x = width() - prawy - fm.horizontalAdvance(tekstB);
    p.drawText(QPoint(x, 2 + fm.ascent()), tekstB);
    x -= kw + 4;
    p.fillRect(QRect(x, 4, kw, kw), KolorBledu);
    x -= fm.horizontalAdvance(tekstS) + 12;
    p.drawText(QPoint(x, 2 + fm.ascent()), tekstS);
    x -= kw + 4;
    p.fillRect(QRect(x, 4, kw, kw), KolorSukcesu);

    const QRect obszar(lewy, gora, width() - lewy - prawy, height() - gora - dol);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(obszar.bottomLeft(), obszar.bottomRight());
    // Before any data is set dni is 0, and this return also prevents the division by it below.
    if (dni == 0 || obszar.width() <= 0 || obszar.height() <= 0)
        return;

    // The day width stays fractional so that rounding does not add up: 584 pixels over 31 days
    // give 18.83, and the last bar starts 565 pixels in, where a whole 18 would give 540.
    const double szer = double(obszar.width()) / dni;
    for (int d = 0; d < dni; ++d) {
        const int x0 = obszar.left() + int(d * szer) + 1;
        const int w = std::max(1, int(szer) - 2);
        // A month without runs has no scale to divide by, but its days are still numbered.
        if (najwiecej > 0) {
            // The busiest day fills the full height. With 80 pixels and a maximum of 4, a day of 3
            // successes and 1 failure gets 60 and 20. Division rounds down, so a stack never rises
            // above the area.
            const int hS = obszar.height() * fSukcesy.at(d) / najwiecej;
            const int hB = obszar.height() * fBledy.at(d) / najwiecej;
            p.fillRect(QRect(x0, obszar.bottom() - hS + 1, w, hS), KolorSukcesu);
            p.fillRect(QRect(x0, obszar.bottom() - hS - hB + 1, w, hB), KolorBledu);
        }
        // Labels go under day 1 and every fifth day.
        if (d == 0 || (d + 1) % 5 == 0) {
            p.setPen(palette().color(QPalette::Text));
            p.drawText(QRect(x0 - 10, obszar.bottom() + 2, w + 20, fm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, QString::number(d + 1));
        }
    }
}
