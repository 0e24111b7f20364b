/*
 * Reads the history rows of one installation and counts its runs by result, per day or per month.
 * Lista gives the ids of the matching rows, which can then be handed in slices to Wiersze for full
 * records, while Kazdy passes full records to a callback without collecting them. All three run on
 * the one connection in fPolaczenie and bind fIds to keep to the installation's rows. Each
 * callback reads columns by position, so a SELECT list and its reader must change together.
 */
#include "tasks/record/OdczytHistorii.h"

#include "db/BinDatabase.h"
#include "db/PolaczenieOdczytu.h"

#include <QHash>

#include <array>
#include <map>

namespace {

// The kind of a row as TOstatniWynik::RodzajHistorii tells it: 1 a success, 2 warnings, 0 the rest.
const QString kRodzaj = QStringLiteral("CASE WHEN IFNULL(status,0)=0 THEN 1 WHEN status=2 THEN 2 ELSE 0 END");

// Rekord reads these columns by index 0 to 6, so a column added or moved here must be matched
// there.
const QString kKolumny = QStringLiteral("id, ids, idb, nazwa, dt, status, serror");

TRekordHistorii Rekord(const TPolaczenieOdczytu::TWiersz &W)
{
    TRekordHistorii h;
    h.id = W.Liczba(0);
    h.ids = W.Tekst(1);
    h.idb = W.Liczba(2);
    h.nazwa = W.Tekst(3);
    h.dt = W.Tekst(4);
    h.status = static_cast<int>(W.Liczba(5));
    h.serror = W.Tekst(6);
    return h;
}

} // namespace

TOdczytHistorii::TOdczytHistorii(const QString &PlikBazy, const QString &Ids)
    : fPolaczenie(std::make_unique<TPolaczenieOdczytu>(PlikBazy)), fIds(Ids)
{
}

QString TOdczytHistorii::PlikBazy(TBinDatabase &DB)
{
    return DB.FileName();
}

// Defined here because the unique_ptr needs the complete TPolaczenieOdczytu to delete it, and the
// header only declares that class.
TOdczytHistorii::~TOdczytHistorii() = default;

void TOdczytHistorii::UstawPrzerwij(std::function<bool()> Przerwij)
{
    fPolaczenie->UstawPrzerwij(std::move(Przerwij));
}

// Packs date and kind into one number per row, so a single statement yields both the ids and the
// counts. Id receives every row that meets W, also those outside Miesiac; only the counts are
// limited to the month. When the read is stopped, the ids and counts gathered so far remain in the
// outputs and the result is false.
bool TOdczytHistorii::Lista(const TWarunekHistorii &W, const QString &Porzadek, const QDate &Miesiac,
                            std::vector<qint64> &Id, QVector<int> &Sukcesy, QVector<int> &Bledy,
                            QDate *Poczatek, QVector<int> *Ostrzezenia)
{
    // Without a place for them, warnings are counted with the failures.
    QVector<int> *const wgRodzaju[3] = {&Bledy, &Sukcesy, Ostrzezenia ? Ostrzezenia : &Bledy};
    if (!Miesiac.isValid()) {
        Id.clear();
        Sukcesy.clear();
        Bledy.clear();
        if (Ostrzezenia)
            Ostrzezenia->clear();
        // Second column: the run's month counted from year 0, times 4, plus the row's kind.
        QString sql =
            QStringLiteral("SELECT id, (CAST(substr(dt,1,4) AS INTEGER)*12 + CAST(substr(dt,6,2) AS "
                           "INTEGER) - 1)*4 + ")
            + kRodzaj + QStringLiteral(" FROM dkt_backups_history WHERE ids=?") + W.Sql;
        if (!Porzadek.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + Porzadek;
        // Counts are gathered by month first because the range is not known until the last row.
        // The map keeps months sorted, so its two ends give that range whatever Porzadek is.
        std::map<qint64, std::array<int, 3>> miesiace;
        const bool pelny = fPolaczenie->Zapytanie(
            sql, QStringList{fIds} + W.Parametry, [&](const TPolaczenieOdczytu::TWiersz &w) {
                Id.push_back(w.Liczba(0));
                const qint64 m = w.Liczba(1);
                // A time that cannot be read has no month.
                if (m >= 1900 * 48) {
                    // For a success in March 2024, m is (2024*12 + 2)*4 + 1 = 97161: m / 4 = 24290
                    // is the month and m % 4 = 1 the kind. A new month starts with three zeros.
                    std::array<int, 3> &liczby = miesiace.try_emplace(m / 4).first->second;
                    ++liczby[std::size_t(m % 4 % 3)];
                }
                return true;
            });
        if (!miesiace.empty()) {
            const qint64 pierwszy = miesiace.begin()->first;
            const qint64 ostatni = miesiace.rbegin()->first;
            // Months without runs inside the range keep a zero: months 24290 to 24293 give four
            // entries.
            for (QVector<int> *v : wgRodzaju)
                *v = QVector<int>(int(ostatni - pierwszy + 1), 0);
            for (const auto &[m, liczby] : miesiace)
                for (std::size_t k = 0; k < 3; ++k)
                    (*wgRodzaju[k])[int(m - pierwszy)] += liczby[k];
            // Undoes the packing: 24290 / 12 = 2024 and 24290 % 12 + 1 = 3, so March 2024.
            if (Poczatek)
                *Poczatek = QDate(int(pierwszy / 12), int(pierwszy % 12) + 1, 1);
        } else if (Poczatek) {
            *Poczatek = QDate();
        }
        return pelny;
    }
    const QDate pierwszy(Miesiac.year(), Miesiac.month(), 1);
    // One zero per day of the month, which also replaces whatever the caller's vectors held.
    for (QVector<int> *v : wgRodzaju)
        *v = QVector<int>(pierwszy.daysInMonth(), 0);
    Id.clear();
    // Second column: 0 outside the month, else day * 4 plus the row's kind.
    QString sql =
        QStringLiteral("SELECT id, CASE WHEN dt>=? AND dt<? THEN CAST(substr(dt,9,2) AS INTEGER)*4 + ")
        + kRodzaj + QStringLiteral(" ELSE 0 END FROM dkt_backups_history WHERE ids=?") + W.Sql;
    if (!Porzadek.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + Porzadek;
    const QString f = QStringLiteral("yyyy-MM-dd");
    // The order follows the question marks: the two month bounds stand in the SELECT list, before
    // ids and the conditions of W. The bounds are compared with dt as text, and the upper one, the
    // first day of the next month, is excluded.
    const QStringList parametry =
        QStringList{pierwszy.toString(f), pierwszy.addMonths(1).toString(f), fIds} + W.Parametry;
    return fPolaczenie->Zapytanie(sql, parametry, [&](const TPolaczenieOdczytu::TWiersz &w) {
        Id.push_back(w.Liczba(0));
        const qint64 d = w.Liczba(1);
        // A success on the 15th gives 15*4 + 1 = 61, so index 61 / 4 - 1 = 14 and kind 1. The 0 of
        // a row outside the month fails the first test; the second keeps a day beyond the month's
        // length from indexing past the end.
        if (d >= 4 && d / 4 <= Sukcesy.size())
            ++(*wgRodzaju[std::size_t(d % 4 % 3)])[int(d / 4 - 1)];
        return true;
    });
}

std::vector<TRekordHistorii> TOdczytHistorii::Wiersze(const std::vector<qint64> &Id)
{
    std::vector<TRekordHistorii> wynik;
    if (Id.empty())
        return wynik;
    // Ids are whole numbers from the database itself, so the list is written out.
    QString lista;
    lista.reserve(int(Id.size()) * 8);
    for (qint64 i : Id) {
        if (!lista.isEmpty())
            lista += QLatin1Char(',');
        lista += QString::number(i);
    }
    // IN promises no order, so the rows are collected by id and then picked in the order of Id.
    QHash<qint64, TRekordHistorii> wg;
    fPolaczenie->Zapytanie(QStringLiteral("SELECT ") + kKolumny
                               + QStringLiteral(" FROM dkt_backups_history WHERE ids=? AND id IN (") + lista
                               + QLatin1Char(')'),
                           QStringList{fIds}, [&](const TPolaczenieOdczytu::TWiersz &w) {
                               TRekordHistorii h = Rekord(w);
                               wg.insert(h.id, std::move(h));
                               return true;
                           });
    wynik.reserve(Id.size());
    for (qint64 i : Id) {
        auto it = wg.constFind(i);
        if (it != wg.constEnd())
            wynik.push_back(*it);
    }
    return wynik;
}

void TOdczytHistorii::Kazdy(const TWarunekHistorii &W, const QString &Porzadek,
                            const std::function<bool(const TRekordHistorii &)> &Wiersz)
{
    QString sql = QStringLiteral("SELECT ") + kKolumny
                  + QStringLiteral(" FROM dkt_backups_history WHERE ids=?") + W.Sql;
    if (!Porzadek.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + Porzadek;
    // The result of Wiersz becomes the callback's own, which is how the caller ends the reading
    // early.
    fPolaczenie->Zapytanie(sql, QStringList{fIds} + W.Parametry,
                           [&](const TPolaczenieOdczytu::TWiersz &w) { return Wiersz(Rekord(w)); });
}
