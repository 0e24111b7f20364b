#include "reports/SzukanieHistorii.h"

#include <QStringList>

TWarunekHistorii WarunekSzukania(const QString &S)
{
    QString tekst = S;
    tekst.remove(QChar(0));
    TWarunekHistorii w;
    for (const QString &slowo : tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString t = slowo.trimmed();
        if (t.isEmpty())
            continue;
        // Lowered by the same rules as male_litery on the column side.
        QString wzor = t.toLower();
        wzor.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        wzor.replace(QLatin1Char('%'), QLatin1String("\\%"));
        wzor.replace(QLatin1Char('_'), QLatin1String("\\_"));
        wzor = QLatin1Char('%') + wzor + QLatin1Char('%');
        // The id and the date text hold no letters that differ in case.
        w.Sql += QLatin1String(" AND (CAST(id AS TEXT) LIKE ? ESCAPE '\\' OR dt LIKE ? ESCAPE '\\'"
                               " OR male_litery(nazwa) LIKE ? ESCAPE '\\'"
                               " OR male_litery(serror) LIKE ? ESCAPE '\\')");
        w.Parametry << wzor << wzor << wzor << wzor;
    }
    return w;
}
