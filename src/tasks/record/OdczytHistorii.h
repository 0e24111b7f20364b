#pragma once

#include "tasks/record/RekordHistorii.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class TBinDatabase;
class TPolaczenieOdczytu;

// Conditions on history rows after the installation's own: empty, or " AND ..." with a "?"
// for each of Parametry in order.
struct TWarunekHistorii
{
    QString Sql;
    QStringList Parametry;
};

// Reads the history of one installation through a read-only connection of its own, without
// loading it whole: the ids of the matching rows in order, the rows of a page, the runs per
// day of a month, or every row in turn. Raises TBinError; a read stopped through Przerwij
// returns false.
class TOdczytHistorii
{
public:
    TOdczytHistorii(const QString &PlikBazy, const QString &Ids);
    ~TOdczytHistorii();

    // The database file of the program's own connection, for the readers of its history.
    static QString PlikBazy(TBinDatabase &DB);

    // Asked while a statement runs: true stops it.
    void UstawPrzerwij(std::function<bool()> Przerwij);

    // The ids of the rows meeting W, in the order of Porzadek (a column list; empty: none),
    // and the successful, failed and (into *Ostrzezenia, else with the failed) warned runs per
    // day (index: day - 1) of the month of Miesiac among them, in one pass over the table.
    // With no Miesiac the counts are per month (index: months after *Poczatek) from the first
    // run's month to the last one's, so that they cover every row.
    bool Lista(const TWarunekHistorii &W, const QString &Porzadek, const QDate &Miesiac,
               std::vector<qint64> &Id, QVector<int> &Sukcesy, QVector<int> &Bledy, QDate *Poczatek = nullptr,
               QVector<int> *Ostrzezenia = nullptr);
    // The rows with these ids, in the same order; an id no longer stored is left out.
    std::vector<TRekordHistorii> Wiersze(const std::vector<qint64> &Id);
    // Every row meeting W in the order of Porzadek, one at a time, while Wiersz returns true.
    void Kazdy(const TWarunekHistorii &W, const QString &Porzadek,
               const std::function<bool(const TRekordHistorii &)> &Wiersz);

private:
    std::unique_ptr<TPolaczenieOdczytu> fPolaczenie;
    QString fIds;
};
