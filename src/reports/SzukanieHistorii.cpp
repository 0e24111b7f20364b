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
        // Lowered by the same rules as zawiera_male lowers the column side; a plain substring,
        // so "%", "_" and "\\" are only themselves.
        const QString wzor = t.toLower();
        // The id and the date text hold digits and "-: " only, so a word with anything else
        // need not be looked for there.
        QStringList pola = {QStringLiteral("zawiera_male(nazwa, ?)"),
                            QStringLiteral("(serror<>'' AND zawiera_male(serror, ?))")};
        static const QRegularExpression data(QStringLiteral("^[0-9: -]+$"));
        static const QRegularExpression liczba(QStringLiteral("^[0-9]+$"));
        if (data.match(t).hasMatch())
            pola << QStringLiteral("instr(dt, ?)>0");
        if (liczba.match(t).hasMatch())
            pola << QStringLiteral("instr(id, ?)>0");
        w.Sql += QLatin1String(" AND (");
        for (int i = 0; i < pola.size(); ++i) {
            w.Sql += (i ? QLatin1String(" OR ") : QLatin1String("")) + pola.at(i);
            w.Parametry << wzor;
        }
        w.Sql += QLatin1Char(')');
    }
    return w;
}
