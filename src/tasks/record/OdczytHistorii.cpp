#include "tasks/record/OdczytHistorii.h"

#include "db/BinDatabase.h"
#include "db/PolaczenieOdczytu.h"

#include <QHash>

#include <map>

namespace {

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

TOdczytHistorii::~TOdczytHistorii() = default;

void TOdczytHistorii::UstawPrzerwij(std::function<bool()> Przerwij)
{
    fPolaczenie->UstawPrzerwij(std::move(Przerwij));
}

bool TOdczytHistorii::Lista(const TWarunekHistorii &W, const QString &Porzadek, const QDate &Miesiac,
                            std::vector<qint64> &Id, QVector<int> &Sukcesy, QVector<int> &Bledy,
                            QDate *Poczatek)
{
    if (!Miesiac.isValid()) {
        Id.clear();
        Sukcesy.clear();
        Bledy.clear();
        // Second column: the run's month counted from year 0, times 2, plus 1 for a success.
        QString sql =
            QStringLiteral("SELECT id, (CAST(substr(dt,1,4) AS INTEGER)*12 + CAST(substr(dt,6,2) AS "
                           "INTEGER) - 1)*2 + (IFNULL(status,0)=0 AND IFNULL(serror,'')='') "
                           "FROM dkt_backups_history WHERE ids=?")
            + W.Sql;
        if (!Porzadek.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + Porzadek;
        std::map<qint64, std::pair<int, int>> miesiace;
        const bool pelny = fPolaczenie->Zapytanie(
            sql, QStringList{fIds} + W.Parametry, [&](const TPolaczenieOdczytu::TWiersz &w) {
                Id.push_back(w.Liczba(0));
                const qint64 m = w.Liczba(1);
                // A time that cannot be read has no month.
                if (m >= 1900 * 24)
                    ++(m % 2 ? miesiace[m / 2].first : miesiace[m / 2].second);
                return true;
            });
        if (!miesiace.empty()) {
            const qint64 pierwszy = miesiace.begin()->first;
            const qint64 ostatni = miesiace.rbegin()->first;
            Sukcesy = QVector<int>(int(ostatni - pierwszy + 1), 0);
            Bledy = Sukcesy;
            for (const auto &[m, liczby] : miesiace) {
                Sukcesy[int(m - pierwszy)] = liczby.first;
                Bledy[int(m - pierwszy)] = liczby.second;
            }
            if (Poczatek)
                *Poczatek = QDate(int(pierwszy / 12), int(pierwszy % 12) + 1, 1);
        } else if (Poczatek) {
            *Poczatek = QDate();
        }
        return pelny;
    }
    const QDate pierwszy(Miesiac.year(), Miesiac.month(), 1);
    Sukcesy = QVector<int>(pierwszy.daysInMonth(), 0);
    Bledy = Sukcesy;
    Id.clear();
    // Second column: 0 outside the month, else day * 2 + 1 for a success.
    QString sql =
        QStringLiteral(
            "SELECT id, CASE WHEN dt>=? AND dt<? THEN CAST(substr(dt,9,2) AS INTEGER)*2 + "
            "(IFNULL(status,0)=0 AND (IFNULL(serror,'')='' OR serror LIKE 'Przywrócono %')) ELSE 0 END "
            "FROM dkt_backups_history WHERE ids=?")
        + W.Sql;
    if (!Porzadek.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + Porzadek;
    const QString f = QStringLiteral("yyyy-MM-dd");
    const QStringList parametry =
        QStringList{pierwszy.toString(f), pierwszy.addMonths(1).toString(f), fIds} + W.Parametry;
    return fPolaczenie->Zapytanie(sql, parametry, [&](const TPolaczenieOdczytu::TWiersz &w) {
        Id.push_back(w.Liczba(0));
        const qint64 d = w.Liczba(1);
        if (d >= 2 && d / 2 <= Sukcesy.size())
            ++(d % 2 ? Sukcesy : Bledy)[int(d / 2 - 1)];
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
    fPolaczenie->Zapytanie(sql, QStringList{fIds} + W.Parametry,
                           [&](const TPolaczenieOdczytu::TWiersz &w) { return Wiersz(Rekord(w)); });
}
