#include "reports/SzukanieHistorii.h"

#include <QRegularExpression>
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
        // The name and the error text are lowered like the word. The id and the date text hold
        // digits and "-: " only, so a word with anything else need not be looked for there.
        QStringList pola = {QStringLiteral("male_litery(nazwa)"), QStringLiteral("serror<>'' AND male_litery(serror)")};
        static const QRegularExpression data(QStringLiteral("^[0-9: -]+$"));
        static const QRegularExpression liczba(QStringLiteral("^[0-9]+$"));
        if (data.match(t).hasMatch())
            pola << QStringLiteral("dt");
        if (liczba.match(t).hasMatch())
            pola << QStringLiteral("id");
        w.Sql += QLatin1String(" AND (");
        for (int i = 0; i < pola.size(); ++i) {
            w.Sql += (i ? QLatin1String(" OR ") : QLatin1String("")) + pola.at(i) + QLatin1String(" LIKE ? ESCAPE '\\'");
            w.Parametry << wzor;
        }
        w.Sql += QLatin1Char(')');
    }
    return w;
}
