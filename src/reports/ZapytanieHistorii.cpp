/*
 * Turns the history window's search text, month and sort column into SQL. There are two forms: Sql
 * joins Warunki and Porzadek, which carry the values as literals inside the text, while Warunek
 * and PorzadekOdczytu serve CzytajHistorie with bound parameters and a collated order. Both take
 * column names from PoleSortowania.
 */
#include "reports/ZapytanieHistorii.h"

#include "tasks/record/BazaZadan.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString SlowoDoLike(QString slowo, bool &escape)
{
    slowo.replace(QLatin1Char('\''), QLatin1String("''"));
    escape = slowo.contains(QLatin1Char('%')) || slowo.contains(QLatin1Char('_'))
             || slowo.contains(QLatin1Char('\\'));
    if (escape) {
        // The backslash is doubled first; done later, it would also double the ones added before
        // "%" and "_". "5%_a" becomes "5\%\_a".
        slowo.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        slowo.replace(QLatin1Char('%'), QLatin1String("\\%"));
        slowo.replace(QLatin1Char('_'), QLatin1String("\\_"));
    }
    return slowo;
}
} // namespace

// Each word gives one bracket with the columns joined by OR, and O joins the brackets. K
// "id;nazwa", S "ab" gives "( id LIKE '%ab%' OR  nazwa LIKE '%ab%' )". With W false, S is split at
// line breaks, so a line with blanks is searched as one phrase.
QString GenerujQuery(const QString &K, const QString &S, const QString &O, bool W)
{
    const QStringList kolumny = K.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList slowa = W ? S.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                : S.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QString wynik;
    for (const QString &surowe : slowa) {
        bool escape = false;
        const QString trimmed = surowe.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString slowo = SlowoDoLike(trimmed, escape);
        const QString wzor = QLatin1String(" LIKE '%") + slowo + QLatin1String("%'")
                             + (escape ? QLatin1String(" ESCAPE '\\'") : QLatin1String(""))
                             + QLatin1String(" OR ");
        QString grupa = QStringLiteral("(");
        for (const QString &c : kolumny)
            grupa += QLatin1Char(' ') + c + wzor;
        if (grupa.endsWith(QLatin1String("OR ")))
            grupa.chop(3);
        wynik += grupa + QLatin1String(") ") + O;
    }
    // Removes the blank and the O left after the last bracket, 4 characters for "AND".
    if (!wynik.isEmpty())
        wynik.chop(O.size() + 1);
    return wynik;
}

QString TZapytanieHistorii::PoleSortowania(int kolumna)
{
    switch (kolumna) {
    case kId:
        return QStringLiteral("id");
    case kNazwa:
        return QStringLiteral("nazwa");
    case kData:
        return QStringLiteral("dt");
    case kWynik:
        return QStringLiteral("serror");
    // An unknown column, such as -1, gives an empty name, and both order methods then return no
    // order at all.
    default:
        return QString();
    }
}

QString TZapytanieHistorii::Porzadek() const
{
    QString porzadek = PoleSortowania(fKolumnaSortowania);
    if (!porzadek.isEmpty() && fMalejaco)
        porzadek += QLatin1String(" DESC");
    return porzadek;
}

QString TZapytanieHistorii::Warunki() const
{
    QString warunki;
    const QString szukaj =
        GenerujQuery(QStringLiteral("id;nazwa;dt;serror;"), fSzukaj, QStringLiteral("AND"), true);
    if (!szukaj.isEmpty())
        warunki += QLatin1String(" AND (") + szukaj + QLatin1Char(')');

    if (fMiesiac.isValid()) {
        const QDate pierwszy(fMiesiac.year(), fMiesiac.month(), 1);
        const QDate ostatni(fMiesiac.year(), fMiesiac.month(), fMiesiac.daysInMonth());
        const QString f = QStringLiteral("yyyy-MM-dd");
        // Comparing only the date part admits every run of the month's last day.
        warunki += QLatin1String(" AND (dt>='") + pierwszy.toString(f)
                   + QLatin1String("' AND substr(dt,1,10)<='") + ostatni.toString(f) + QLatin1String("')");
    }

    return warunki;
}

TWarunekHistorii TZapytanieHistorii::Warunek() const
{
    TWarunekHistorii w = WarunekSzukania(fSzukaj);
    if (fMiesiac.isValid()) {
        const QDate pierwszy(fMiesiac.year(), fMiesiac.month(), 1);
        const QString f = QStringLiteral("yyyy-MM-dd");
        // The upper bound is the first day of the next month, left out: December 2024 gives
        // '2024-12-01' and '2025-01-01', so a run at "2024-12-31 23:59" is included. The two dates
        // are added after the words because parameters are bound in the order of their question
        // marks.
        w.Sql += QLatin1String(" AND dt>=? AND dt<?");
        w.Parametry << pierwszy.toString(f) << pierwszy.addMonths(1).toString(f);
    }
    return w;
}

QString TZapytanieHistorii::PorzadekOdczytu() const
{
    QString porzadek = PoleSortowania(fKolumnaSortowania);
    if (porzadek.isEmpty())
        return porzadek;
    // COLLATE must stand before DESC in SQL, and the connection running the query must know the
    // POLSKI collation.
    if (fKolumnaSortowania == kNazwa)
        porzadek += QLatin1String(" COLLATE POLSKI");
    if (fMalejaco)
        porzadek += QLatin1String(" DESC");
    return porzadek;
}

QString TZapytanieHistorii::Sql() const
{
    return TBazaZadan::ZapytanieHistorii(fIds, Warunki(), Porzadek());
}
