#include "reports/SzukanieHistorii.h"

#include <QStringList>

TWarunekHistorii WarunekSzukania(const QString &S)
{
    QString tekst = S;
    tekst.remove(QChar(0));
    TWarunekHistorii w;
    for (const QString &slowo : tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString t = slowo.trimmed();
        // Lowered by the same rules as zawiera_slowa lowers the columns; a plain substring, so
        // "%", "_" and "\" are only themselves.
        if (!t.isEmpty())
            w.Parametry << t.toLower();
    }
    w.Parametry.removeDuplicates();
    // One call per row tests every word: a row is lowered once, not once per word. SQLite
    // limits a function's arguments, so a very long search takes more calls.
    constexpr int kSlowNaWywolanie = 100;
    for (int i = 0; i < w.Parametry.size(); ++i) {
        if (i % kSlowNaWywolanie == 0)
            w.Sql += QLatin1String(i ? ") AND zawiera_slowa(nazwa, serror, dt, id"
                                     : " AND zawiera_slowa(nazwa, serror, dt, id");
        w.Sql += QLatin1String(", ?");
    }
    if (!w.Parametry.isEmpty())
        w.Sql += QLatin1Char(')');
    return w;
}
