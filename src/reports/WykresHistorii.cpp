/*
 * Draws run counts as stacked bars, one bar per day, month or year. UstawDane, UstawLiczby and
 * UstawMiesiace each fill three parallel lists (successes, errors, warnings), set the unit and the
 * date of the first bar, and ask for a repaint. paintEvent then works from those lists alone,
 * taking the title from Tytul and the captions under the bars from Etykieta. The setters keep the
 * three lists equally long, which the drawing relies on.
 */
#include "reports/WykresHistorii.h"

#include "ui/common/Jezyk.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace {

const QColor KolorSukcesu(173, 216, 95);
const QColor KolorBledu(220, 70, 60);
const QColor KolorOstrzezen(240, 170, 50);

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

// Counts one month from separate runs, given as date texts and success flags at matching
// positions; surplus entries of the longer list are ignored. This input has no warnings, so that
// list stays at zero.
void TWykresHistorii::UstawDane(const QDate &miesiac, const QVector<QString> &dt, const QVector<bool> &sukces)
{
    fJednostka = TJednostka::Dzien;
    fMiesiac = QDate(miesiac.year(), miesiac.month(), 1);
    const int dni = fMiesiac.daysInMonth();
    fSukcesy.fill(0, dni);
    fBledy.fill(0, dni);
    fOstrzezenia.fill(0, dni);
    const QString prefiks = fMiesiac.toString(QStringLiteral("yyyy-MM-"));
    for (int i = 0; i < dt.size() && i < sukces.size(); ++i) {
        // Dates are compared as text, so they must start with yyyy-MM-dd: for February 2024 the
        // prefix is "2024-02-", and "2024-02-09 10:00" adds to index 8.
        if (!dt.at(i).startsWith(prefiks))
            continue;
        bool ok = false;
        const int dzien = dt.at(i).mid(8, 2).toInt(&ok);
        // The day is an index into the lists, so unreadable or out-of-range values are dropped.
        if (!ok || dzien < 1 || dzien > dni)
            continue;
        (sukces.at(i) ? fSukcesy : fBledy)[dzien - 1]++;
    }
    update();
}

void TWykresHistorii::UstawMiesiace(const QDate &poczatek, const QVector<int> &sukcesy,
                                    const QVector<int> &bledy, const QVector<int> &ostrzezenia)
{
    fMiesiac = poczatek.isValid() ? QDate(poczatek.year(), poczatek.month(), 1) : QDate();
    fJednostka = TJednostka::Miesiac;
    fSukcesy = sukcesy;
    fBledy = bledy;
    // The success list sets the number of bars; the others are cut or filled with zeros to match.
    fBledy.resize(fSukcesy.size());
    fOstrzezenia = ostrzezenia;
    fOstrzezenia.resize(fSukcesy.size());
    constexpr int kNajwiecejMiesiecy = 120;
    // Up to 120 months keep a bar each; from 121 on they are summed by calendar year. That needs a
    // valid first month, without which the bars stay monthly.
    if (fSukcesy.size() > kNajwiecejMiesiecy && fMiesiac.isValid()) {
        fJednostka = TJednostka::Rok;
        // Counts the calendar years touched, rounding up: 130 months from November 2010 give (10 +
        // 130 + 11) / 12 = 12 years, 2010 to 2021.
        const int lata = (fMiesiac.month() - 1 + int(sukcesy.size()) + 11) / 12;
        QVector<int> s(lata, 0), b(lata, 0), o(lata, 0);
        for (int m = 0; m < sukcesy.size(); ++m) {
            // Months are counted from January of the first year: with a November start, m = 2
            // gives (10 + 2) / 12 = 1, the January of the second year.
            const int rok = (fMiesiac.month() - 1 + m) / 12;
            s[rok] += sukcesy.at(m);
            b[rok] += bledy.value(m);
            o[rok] += ostrzezenia.value(m);
        }
        fSukcesy = s;
        fBledy = b;
        fOstrzezenia = o;
        // Moved to January only after the loop, which still needs the original first month.
        fMiesiac = QDate(fMiesiac.year(), 1, 1);
    }
    update();
}

QString TWykresHistorii::Tytul() const
{
    const QLocale l = TJezyk::Lokalizacja();
    switch (fJednostka) {
    case TJednostka::Dzien:
        return l.standaloneMonthName(fMiesiac.month()) + QLatin1Char(' ') + QString::number(fMiesiac.year());
    case TJednostka::Miesiac: {
        if (!fMiesiac.isValid() || fSukcesy.isEmpty())
            return tr("Wszystkie wykonania");
        // The last bar is size - 1 months after the first: three bars from November 2023 end in
        // January 2024.
        const QDate ostatni = fMiesiac.addMonths(int(fSukcesy.size()) - 1);
        const auto miesiac = [&l](const QDate &d) {
            return l.standaloneMonthName(d.month(), QLocale::ShortFormat) + QLatin1Char(' ')
                   + QString::number(d.year());
        };
        return miesiac(fMiesiac) + QStringLiteral(" – ") + miesiac(ostatni);
    }
    case TJednostka::Rok:
        return QStringLiteral("%1 – %2").arg(fMiesiac.year()).arg(fMiesiac.year() + int(fSukcesy.size()) - 1);
    }
    return QString();
}

QString TWykresHistorii::Etykieta(int slupek) const
{
    const int n = int(fSukcesy.size());
    switch (fJednostka) {
    case TJednostka::Dzien:
        // Captions fall on days 1, 5, 10 and so on, as a number under every bar would crowd the
        // axis.
        return slupek == 0 || (slupek + 1) % 5 == 0 ? QString::number(slupek + 1) : QString();
    case TJednostka::Miesiac: {
        // The step is n / 12 rounded up, which leaves at most 12 captions: 30 months give 41 / 12
        // = 3, so every third bar is named.
        const int co = std::max(1, (n + 11) / 12);
        if (slupek % co != 0)
            return QString();
        return fMiesiac.addMonths(slupek).toString(QStringLiteral("MM.yy"));
    }
    case TJednostka::Rok: {
        // The same rounding for at most 10 captions: 12 years give a step of 2.
        const int co = std::max(1, (n + 9) / 10);
        return slupek % co == 0 ? QString::number(fMiesiac.year() + slupek) : QString();
    }
    }
    return QString();
}

void TWykresHistorii::UstawLiczby(const QDate &miesiac, const QVector<int> &sukcesy,
                                  const QVector<int> &bledy, const QVector<int> &ostrzezenia)
{
    fJednostka = TJednostka::Dzien;
    fMiesiac = QDate(miesiac.year(), miesiac.month(), 1);
    const int dni = fMiesiac.daysInMonth();
    fSukcesy = sukcesy;
    fBledy = bledy;
    fOstrzezenia = ostrzezenia;
    // Index 0 is day 1. Lists are fitted to the length of the month: 31 entries for February 2024
    // are cut to 29, and shorter ones end in zeros.
    fSukcesy.resize(dni);
    fBledy.resize(dni);
    fOstrzezenia.resize(dni);
    update();
}

void TWykresHistorii::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), palette().base());

    const QFontMetrics fm(font());
    // The number of bars, whatever the unit; they are days only in the daily view.
    const int dni = fSukcesy.size();
    const QString tytul = Tytul();
    int sumaS = 0, sumaB = 0, sumaO = 0, najwiecej = 0;
    for (int d = 0; d < dni; ++d) {
        sumaS += fSukcesy.at(d);
        sumaB += fBledy.at(d);
        sumaO += fOstrzezenia.value(d);
        // The highest stacked total sets the scale, so the tallest bar fills the drawing area and
        // none rises above it.
        najwiecej = std::max(najwiecej, fSukcesy.at(d) + fBledy.at(d) + fOstrzezenia.value(d));
    }

    const int lewy = 8;
    const int prawy = 8;
    const int gora = fm.height() + 6;
    const int dol = fm.height() + 4;
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(lewy, 2, width() - lewy - prawy, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, tytul);

    // Legend, right-aligned in the title line.
    const QString tekstS = tr("Pozytywne: %1").arg(sumaS);
    const QString tekstO = tr("Z ostrzeżeniami: %1").arg(sumaO);
    const QString tekstB = tr("Błędne: %1").arg(sumaB);
    const int kw = fm.height() - 4;
    // The legend is laid out from right to left: x is the left edge of the piece just placed, and
    // each next piece first moves it by its own width and a gap.
    int x = width() - prawy - fm.horizontalAdvance(tekstB);
    p.drawText(QPoint(x, 2 + fm.ascent()), tekstB);
    x -= kw + 4;
    p.fillRect(QRect(x, 4, kw, kw), KolorBledu);
    x -= fm.horizontalAdvance(tekstO) + 12;
    p.drawText(QPoint(x, 2 + fm.ascent()), tekstO);
    x -= kw + 4;
    p.fillRect(QRect(x, 4, kw, kw), KolorOstrzezen);
    x -= fm.horizontalAdvance(tekstS) + 12;
    p.drawText(QPoint(x, 2 + fm.ascent()), tekstS);
    x -= kw + 4;
    p.fillRect(QRect(x, 4, kw, kw), KolorSukcesu);

    const QRect obszar(lewy, gora, width() - lewy - prawy, height() - gora - dol);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(obszar.bottomLeft(), obszar.bottomRight());
    // The title, legend and axis are already drawn for an empty chart; stopping here also avoids
    // dividing by zero bars.
    if (dni == 0 || obszar.width() <= 0 || obszar.height() <= 0)
        return;

    // Kept as a fraction so that rounding does not add up: 584 pixels for 31 days give about 18.84
    // each, and the last bar starts at offset 566. Whole steps of 18 would leave the right edge
    // empty.
    const double szer = double(obszar.width()) / dni;
    for (int d = 0; d < dni; ++d) {
        const int x0 = obszar.left() + int(d * szer) + 1;
        const int w = std::max(1, int(szer) - 2);
        // With all counts at zero there is no scale to divide by, but the captions are still
        // drawn.
        if (najwiecej > 0) {
            const int hS = obszar.height() * fSukcesy.at(d) / najwiecej;
            const int hO = obszar.height() * fOstrzezenia.value(d) / najwiecej;
            const int hB = obszar.height() * fBledy.at(d) / najwiecej;
            // Successes lie at the bottom, warnings above them, errors on top. QRect::bottom() is
            // the last row inside the area, hence the + 1 in each top edge.
            p.fillRect(QRect(x0, obszar.bottom() - hS + 1, w, hS), KolorSukcesu);
            p.fillRect(QRect(x0, obszar.bottom() - hS - hO + 1, w, hO), KolorOstrzezen);
            p.fillRect(QRect(x0, obszar.bottom() - hS - hO - hB + 1, w, hB), KolorBledu);
        }
        if (const QString etykieta = Etykieta(d); !etykieta.isEmpty()) {
            p.setPen(palette().color(QPalette::Text));
            // The caption may be wider than its bar, so it gets its own width and is centred under
            // the middle of the bar.
            const int szerEtykiety = fm.horizontalAdvance(etykieta) + 4;
            p.drawText(QRect(x0 + w / 2 - szerEtykiety / 2, obszar.bottom() + 2, szerEtykiety, fm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, etykieta);
        }
    }
}
