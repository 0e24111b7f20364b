#include "tasks/record/OdczytHistorii.h"

#include "db/PolaczenieOdczytu.h"

#include <QHash>

namespace {

const QString kKolumny = QStringLiteral("id, ids, idb, nazwa, dt, status, serror");

TRekordHistorii Rekord(const TPolaczenieOdczytu::TWiersz& W)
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

TOdczytHistorii::TOdczytHistorii(const QString& PlikBazy, const QString& Ids)
  : fPolaczenie(std::make_unique<TPolaczenieOdczytu>(PlikBazy))
  , fIds(Ids)
{
}

TOdczytHistorii::~TOdczytHistorii() = default;

void TOdczytHistorii::UstawPrzerwij(std::function<bool()> Przerwij)
{
  fPolaczenie->UstawPrzerwij(std::move(Przerwij));
}

bool TOdczytHistorii::Identyfikatory(const TWarunekHistorii& W, const QString& Porzadek, std::vector<qint64>& Id)
{
  QString sql = QStringLiteral("SELECT id FROM dkt_backups_history WHERE ids=?") + W.Sql;
  if (!Porzadek.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + Porzadek;
  Id.clear();
  return fPolaczenie->Zapytanie(sql, QStringList{fIds} + W.Parametry, [&](const TPolaczenieOdczytu::TWiersz& w) {
    Id.push_back(w.Liczba(0));
    return true;
  });
}

bool TOdczytHistorii::Dni(const TWarunekHistorii& W, const QDate& Miesiac, QVector<int>& Sukcesy,
                          QVector<int>& Bledy)
{
  const QDate pierwszy(Miesiac.year(), Miesiac.month(), 1);
  Sukcesy = QVector<int>(pierwszy.daysInMonth(), 0);
  Bledy = Sukcesy;
  // The month's bounds come first so that the search is only tried on the month's rows.
  const QString sql = QStringLiteral("SELECT CAST(substr(dt,9,2) AS INTEGER), "
                                     "SUM(IFNULL(status,0)=0 AND IFNULL(serror,'')=''), COUNT(*) "
                                     "FROM dkt_backups_history WHERE dt>=? AND dt<? AND ids=?")
                      + W.Sql + QStringLiteral(" GROUP BY 1");
  const QString f = QStringLiteral("yyyy-MM-dd");
  const QStringList parametry =
    QStringList{pierwszy.toString(f), pierwszy.addMonths(1).toString(f), fIds} + W.Parametry;
  return fPolaczenie->Zapytanie(sql, parametry, [&](const TPolaczenieOdczytu::TWiersz& w) {
    const qint64 d = w.Liczba(0);
    if (d >= 1 && d <= Sukcesy.size()) {
      Sukcesy[int(d - 1)] += int(w.Liczba(1));
      Bledy[int(d - 1)] += int(w.Liczba(2) - w.Liczba(1));
    }
    return true;
  });
}

std::vector<TRekordHistorii> TOdczytHistorii::Wiersze(const std::vector<qint64>& Id)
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
  fPolaczenie->Zapytanie(QStringLiteral("SELECT ") + kKolumny + QStringLiteral(" FROM dkt_backups_history WHERE ids=? AND id IN (")
                           + lista + QLatin1Char(')'),
                         QStringList{fIds}, [&](const TPolaczenieOdczytu::TWiersz& w) {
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

void TOdczytHistorii::Kazdy(const QString& Porzadek, const std::function<void(const TRekordHistorii&)>& Wiersz)
{
  QString sql = QStringLiteral("SELECT ") + kKolumny + QStringLiteral(" FROM dkt_backups_history WHERE ids=?");
  if (!Porzadek.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + Porzadek;
  fPolaczenie->Zapytanie(sql, QStringList{fIds}, [&](const TPolaczenieOdczytu::TWiersz& w) {
    Wiersz(Rekord(w));
    return true;
  });
}
