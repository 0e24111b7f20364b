/*
 * Writes and reads the stored text of a date-time, and supplies the SQL expression that turns
 * day-first texts into year-first ones, so that comparing them as text orders them by time.
 */
#include "tasks/record/DataTekst.h"

#include "db/BinUtils.h"

#include <QRegularExpression>

QString TDataTekst::Tekst(const QDateTime &D)
{
    return DateTimeText(D);
}

std::optional<QDateTime> TDataTekst::Odczytaj(const QString &S)
{
    if (std::optional<QDateTime> d = ReadDateTime(S))
        return d;
    // Day first: day at characters 1-2, month at 4-5, year at 7-10, time from character 11 on.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4})(.*)$"));
    const QRegularExpressionMatch m = dayFirst.match(S.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // "17-05-2024 08:30:00" is rebuilt as "2024-05-17 08:30:00"; the tail brings its own leading
    // space.
    return ReadDateTime(m.captured(3) + QLatin1Char('-') + m.captured(2) + QLatin1Char('-') + m.captured(1)
                        + m.captured(4));
}

QString TDataTekst::WyrazenieDt()
{
    // A year-first text cut at these positions forms no date, so datetime() gives NULL and IFNULL
    // falls back to dt as stored.
    return QStringLiteral("IFNULL(datetime(substr(dt,7,4) || '-' || substr(dt,4,2) || '-' || substr(dt,1,2) "
                          "|| substr(dt,11)), dt)");
}
