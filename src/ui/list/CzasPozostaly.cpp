/*
 * Turns a planned time into the text of the time left. Tekst reads the slot as seconds or as a
 * date, subtracts the current time on the same scale and formats the difference with CzasTrwania.
 * An unreadable, past or too distant time gives "---".
 */
#include "ui/list/CzasPozostaly.h"

#include "tasks/record/DataTekst.h"

#include <QTimeZone>

namespace {
constexpr qint64 GranicaPrzyszlosci = 2117341696;
}

QDateTime TCzasPozostaly::ParsujDate(const QString &tekst)
{
    return TDataTekst::Odczytaj(tekst.trimmed()).value_or(QDateTime());
}

qint64 TCzasPozostaly::SekundyLokalne(const QDateTime &dt)
{
    // With both times read as UTC, 10:00 to 12:00 is 7200 seconds even on a day when the clocks
    // change.
    return QDateTime(dt.date(), dt.time(), Qt::UTC).toSecsSinceEpoch();
}

QString TCzasPozostaly::CzasTrwania(qint64 d)
{
    if (d < 60)
        return QString::number(d) + QStringLiteral(" s");
    if (d < 3600)
        return QString::number(d / 60) + QStringLiteral(" m ") + QString::number(d % 60)
            + QStringLiteral(" s");
    // Smaller units are cut, not rounded: 7384 gives "2 h 3 min" and drops 4 seconds.
    if (d < 86400)
        return QString::number(d / 3600) + QStringLiteral(" h ")
            + QString::number(d % 3600 / 60) + QStringLiteral(" min");
    return QString::number(d / 86400) + QStringLiteral(" dni ")
        + QString::number(d % 86400 / 3600) + QStringLiteral(" h");
}

QString TCzasPozostaly::Tekst(const QString &slot, const QDateTime &teraz)
{
    QString wynik = QStringLiteral("---");
    qint64 sekundy = 0;
    bool ok = false;
    if (slot.contains(QLatin1Char(':'))) {
        const QDateTime d = ParsujDate(slot);
        ok = d.isValid();
        if (ok)
            sekundy = SekundyLokalne(d);
    } else {
        // Text without a colon is tried as a number first, then as a date with no time.
        sekundy = slot.trimmed().toLongLong(&ok);
        if (!ok) {
            const QDateTime d = ParsujDate(slot);
            ok = d.isValid();
            if (ok)
                sekundy = SekundyLokalne(d);
        }
    }
    if (!ok)
        return wynik;
    if (sekundy < GranicaPrzyszlosci) {
        const qint64 roznica = sekundy - SekundyLokalne(teraz);
        wynik = CzasTrwania(roznica < 0 ? -roznica : roznica);
        if (roznica < 0)
            wynik.prepend(QLatin1Char('-'));
    }
    // A past time got its minus above and ends here; a difference of zero stays "0 s".
    if (wynik.startsWith(QLatin1Char('-')))
        return QStringLiteral("---");
    return wynik;
}
