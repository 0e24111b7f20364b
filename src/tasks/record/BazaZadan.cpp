/*
 * Keeps backup tasks and their run history in two SQL tables, dkt_backups and dkt_backups_history.
 * List queries are limited to the installation held in fIds, while changes to a single task mostly
 * go by its id alone. A run is claimed by Zajmij, which moves the task to the running status, and
 * closed by Zakoncz, which updates the task and adds a history row in one transaction. A run that
 * was cut short is recorded by ZapiszPrzerwanie while the task is still marked as running, so that
 * has to come before Odzyskaj resets the status.
 */
#include "tasks/record/BazaZadan.h"

#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "db/BinInsertUpdateRow.h"
#include "db/BinTable.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/SprawdzeniaArchiwow.h"
#include "tasks/record/Transakcja.h"
#include "tasks/record/Zegar.h"

#include <QCoreApplication>

namespace {
const QString kZadania = QString::fromLatin1(TRekordZadania::TABELA);
const QString kHistoria = QString::fromLatin1(TRekordHistorii::TABELA);

// A text literal; AddSlashes of the facade does the same.
QString Cytat(QString S)
{
    // A NUL character becomes a space and each quote is doubled, so O'Neil gives 'O''Neil'. The
    // outer quotes are part of the result; callers must not add their own.
    S.replace(QChar(0), QLatin1Char(' '));
    S.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + S + QLatin1Char('\'');
}

QString Status(TStatusZadania S)
{
    return QString::number(static_cast<int>(S));
}
} // namespace

TBazaZadan::TBazaZadan(TBinDatabase &DB, const QString &Ids) : fDB(DB), fIds(Ids) {}

QString TBazaZadan::Ids() const
{
    // Escaped but not quoted: the queries that use it put the quotes around it themselves.
    return fDB.AddSlashes(fIds);
}

// For "05-03-2024 14:30:00" the substr pieces give "2024-03-05 14:30:00". A value already in
// year-first form yields a malformed text there, datetime returns NULL for it, and IFNULL falls
// back to dt unchanged. Ids is passed raw, because Cytat escapes it.
QString TBazaZadan::ZapytanieNalezne(const QString &Ids, const QString &Stempel)
{
    // dt is compared as "yyyy-mm-dd hh:nn:ss"; a value in the older "dd-mm-yyyy" form is
    // turned around first.
    return QStringLiteral("SELECT * FROM dkt_backups WHERE    ids=") + Cytat(Ids) + QStringLiteral(" AND ")
           + QStringLiteral("   (status=0 OR status=4) AND ") + QStringLiteral("   ( ")
           + QStringLiteral("IFNULL(datetime(substr(dt,7,4) || '-' || substr(dt,4,2) || '-' || "
                            "substr(dt,1,2) || substr(dt,11)), dt)")
           + QStringLiteral(" <= '") + Stempel + QStringLiteral("') ") + QStringLiteral("ORDER BY dt, id");
}

// Warunki goes in as SQL right after the ids condition, so a non-empty one has to start with AND.
// An empty Porzadek leaves the row order open.
QString TBazaZadan::ZapytanieHistorii(const QString &Ids, const QString &Warunki, const QString &Porzadek)
{
    QString sql = QLatin1String("SELECT * FROM dkt_backups_history WHERE ids=") + Cytat(Ids)
                  + QLatin1Char(' ') + Warunki + QLatin1Char(' ');
    if (!Porzadek.isEmpty())
        sql += QLatin1String("ORDER BY ") + Porzadek;
    return sql;
}

std::vector<TRekordZadania> TBazaZadan::Rekordy(const QString &Sql)
{
    std::vector<TRekordZadania> wynik;
    std::unique_ptr<TBinTable> t = fDB.GetTable(Sql, 0, 0, false);
    // No table gives an empty list, which callers cannot tell from a query that matched no rows.
    if (!t)
        return wynik;
    wynik.reserve(t->RowCount());
    for (; !t->Eof(); t->Next())
        wynik.push_back(TRekordZadania::Wczytaj(*t));
    return wynik;
}

std::vector<TBazaZadan::TWierszListy> TBazaZadan::Lista(const QString &Pole, bool Malejaco)
{
    static const QStringList sortowalne = {
        QStringLiteral("id"),  QStringLiteral("nazwa"),  QStringLiteral("dt"),    QStringLiteral("cykl"),
        QStringLiteral("typ"), QStringLiteral("status"), QStringLiteral("serror")};
    QString sql = QStringLiteral("SELECT * FROM dkt_backups WHERE ids='") + Ids() + QStringLiteral("' ");
    // The column name becomes part of the SQL text, so only an exact match with the list above is
    // accepted. With another name the rows come unsorted and Malejaco has no effect.
    if (sortowalne.contains(Pole))
        sql += QStringLiteral("ORDER BY ") + Pole + (Malejaco ? QStringLiteral(" DESC") : QString());

    std::vector<TWierszListy> wynik;
    // One transaction for the whole read; a read has nothing to commit, so it simply ends.
    TTransakcja transakcja(fDB);
    std::unique_ptr<TBinTable> t = fDB.GetTable(sql, 0, 0, false);
    if (!t)
        return wynik;
    // These values index both nazwy and kol, so their order has to match the names below; cLiczba
    // stays last because it serves as the count.
    enum {
        cId,
        cNazwa,
        cDt,
        cCykl,
        cTyp,
        cStatus,
        cCel,
        cSerror,
        cDtk,
        cLiczba
    };
    static const char *const nazwy[cLiczba] = {"id",     "nazwa", "dt",     "cykl", "typ",
                                               "status", "cel",   "serror", "dtk"};
    int kol[cLiczba];
    // Column positions are looked up once, ignoring case, so that the row loop can read by index
    // instead of searching by name for each field.
    for (int j = 0; j < cLiczba; ++j) {
        kol[j] = -1;
        for (quint32 c = 0; c < t->ColCount(); ++c)
            if (t->GetColumns(int(c)).compare(QLatin1String(nazwy[j]), Qt::CaseInsensitive) == 0) {
                kol[j] = int(c);
                break;
            }
    }
    // A column absent from the table stays at -1 and reads as an empty text, which the number
    // fields below turn into 0.
    auto pole = [&](int j) { return kol[j] < 0 ? QString() : t->GetFields(kol[j]); };
    wynik.reserve(t->RowCount());
    for (t->MoveFirst(); !t->Eof(); t->Next()) {
        TWierszListy w;
        w.id = pole(cId);
        w.nazwa = pole(cNazwa);
        w.dt = pole(cDt);
        w.cykl = pole(cCykl).toInt();
        w.typ = pole(cTyp).toInt();
        w.status = static_cast<TStatusZadania>(pole(cStatus).toInt());
        w.cel = pole(cCel);
        w.serror = pole(cSerror);
        w.dtk = pole(cDtk);
        wynik.push_back(std::move(w));
    }
    return wynik;
}

std::vector<TRekordZadania> TBazaZadan::Wszystkie()
{
    return Rekordy(QStringLiteral("SELECT * FROM dkt_backups WHERE ids='") + Ids()
                   + QStringLiteral("' ORDER BY id"));
}

std::optional<TRekordZadania> TBazaZadan::Zadanie(qint64 Id)
{
    // Searched by id alone, without the ids condition the lists use, so a task of another
    // installation is found too.
    std::vector<TRekordZadania> r =
        Rekordy(QStringLiteral("SELECT * FROM dkt_backups WHERE id=") + QString::number(Id));
    if (r.empty())
        return std::nullopt;
    return std::move(r.front());
}

std::vector<TRekordZadania> TBazaZadan::Nalezne(const QString &Stempel)
{
    // The raw fIds is passed on purpose: Cytat in the query escapes it, and Ids() would double its
    // quotes twice.
    return Rekordy(ZapytanieNalezne(fIds, Stempel));
}

std::vector<TRekordZadania> TBazaZadan::Oczekujace()
{
    // Only these four columns are selected, so callers may rely on just id, nazwa, dt and cykl in
    // the returned records.
    return Rekordy(QStringLiteral("SELECT id, nazwa, dt, cykl FROM dkt_backups WHERE ids='") + Ids()
                   + QStringLiteral("' AND (status=0 OR status=4) ORDER BY id"));
}

qint64 TBazaZadan::WersjaDanych()
{
    // SQLite changes this number when another connection commits to the database, not on this
    // connection's own writes. Only a difference between two readings on the same connection has a
    // meaning, not the value itself.
    return fDB.GetValue(QStringLiteral("SELECT data_version FROM pragma_data_version"), QStringLiteral("0"))
        .toLongLong();
}

std::vector<TRekordZadania> TBazaZadan::Uruchomione()
{
    return Rekordy(QStringLiteral("SELECT * FROM dkt_backups WHERE ids='") + Ids()
                   + QStringLiteral("' AND status=") + Status(TStatusZadania::WTrakcie)
                   + QStringLiteral(" ORDER BY id"));
}

bool TBazaZadan::SaUruchomione()
{
    return fDB.RowExists(kZadania, QStringLiteral("ids='") + Ids() + QStringLiteral("' AND status=")
                                       + Status(TStatusZadania::WTrakcie));
}

// Takes every task of the installation out of the running status, without checking whether a run
// is still alive. With Ponow they wait again under their unchanged dt, so Nalezne returns those
// already due; otherwise they are marked as unfinished.
void TBazaZadan::Odzyskaj(bool Ponow)
{
    fDB.ExecSQL(QStringLiteral("UPDATE dkt_backups SET status=")
                + Status(Ponow ? TStatusZadania::Oczekuje : TStatusZadania::Niezakonczono)
                + QStringLiteral(" WHERE ids='") + Ids() + QStringLiteral("' AND status=")
                + Status(TStatusZadania::WTrakcie));
}

// Sets the running status whatever the row held before; Zajmij is the conditional form, which
// tells the caller whether it won the task. The stamp in dts is the start time that
// ZapiszPrzerwanie later uses to mark the run.
void TBazaZadan::OznaczUruchomione(qint64 Id, const QString &Stempel)
{
    fDB.ExecSQL(QStringLiteral("UPDATE dkt_backups SET status=") + Status(TStatusZadania::WTrakcie)
                + QStringLiteral(", dts='") + fDB.AddSlashes(Stempel) + QStringLiteral("' WHERE id=")
                + QString::number(Id));
}

// Claims a task with one conditional update. If two passes read the same waiting task, the first
// changes one row and gets true; the second no longer finds a waiting status, changes none and
// gets false, and must not run it.
bool TBazaZadan::Zajmij(const TRekordZadania &R, const QString &Stempel, bool NaZadanie)
{
    QString sql = QStringLiteral("UPDATE dkt_backups SET status=") + Status(TStatusZadania::WTrakcie);
    if (!Stempel.isEmpty())
        sql += QStringLiteral(", dts=") + Cytat(Stempel);
    // The date must still be the one the caller read: a task rescheduled in the meantime is not
    // claimed on outdated data. IFNULL lets a NULL dt match an empty R.dt.
    sql += QStringLiteral(" WHERE id=") + QString::number(R.id) + QStringLiteral(" AND IFNULL(dt,'')=")
           + Cytat(R.dt);
    // A scheduled start needs a waiting or skipped task. A start on demand may also repeat a
    // finished one, so there the status is not tested.
    if (!NaZadanie)
        sql += QStringLiteral(" AND status IN (") + Status(TStatusZadania::Oczekuje) + QLatin1Char(',')
               + Status(TStatusZadania::Pominieto) + QLatin1Char(')');
    // Under the transaction's lock no other thread's statement comes between the update and
    // the count of the rows it changed.
    TTransakcja transakcja(fDB);
    fDB.ExecSQL(sql);
    // changes() reports the rows touched by the latest UPDATE on this connection, so no other
    // data-changing statement may be placed between the two calls.
    const bool zajete =
        fDB.GetValue(QStringLiteral("SELECT changes()"), QStringLiteral("0"), 0, false).toInt() == 1;
    transakcja.Zatwierdz();
    return zajete;
}

void TBazaZadan::Zakoncz(const TRekordZadania &R, const TWynikZadania &Wynik,
                         const std::optional<QDateTime> &Nastepny, const QString &Stempel)
{
    const QString id = QString::number(R.id);
    const QString Blad = Wynik.Tekst();
    const int stan = Wynik.Rodzaj() == TRodzajWyniku::Sukces        ? TRekordHistorii::STATUS_SUKCES
                     : Wynik.Rodzaj() == TRodzajWyniku::Ostrzezenia ? TRekordHistorii::STATUS_OSTRZEZENIA
                                                                    : TRekordHistorii::STATUS_BLAD;
    // The literal after serror is left open here. Both branches begin with its closing quote and
    // leave their own last literal open in turn, which the quote before WHERE closes. A field
    // added to either branch has to keep that pattern.
    QString sql = QStringLiteral("UPDATE dkt_backups SET serror='") + fDB.AddSlashes(Blad);
    // With a next date the task goes back to waiting under the new dt; without one it is marked as
    // done and keeps its old dt.
    if (Nastepny)
        sql += QStringLiteral("', status=") + Status(TStatusZadania::Oczekuje) + QStringLiteral(", dtk='")
               + fDB.AddSlashes(Stempel) + QStringLiteral("', dt='") + TDataTekst::Tekst(*Nastepny);
    else
        sql += QStringLiteral("', status=") + Status(TStatusZadania::Wykonano) + QStringLiteral(", dtk='")
               + fDB.AddSlashes(Stempel);
    sql += QStringLiteral("' WHERE id=") + id;

    // The task's new state and its history row are committed together, so a finished run cannot
    // appear in one table and be absent from the other.
    TTransakcja transakcja(fDB);
    fDB.ExecSQL(sql);
    WierszHistorii(R, Stempel, stan, Blad);
    transakcja.Zatwierdz();
}

// Adds a history row only; the task's own status, error and dates stay as they are.
void TBazaZadan::DopiszHistorie(const TRekordZadania &R, const QString &Stempel, bool Sukces,
                                const QString &Tekst)
{
    WierszHistorii(R, Stempel, Sukces ? TRekordHistorii::STATUS_SUKCES : TRekordHistorii::STATUS_BLAD, Tekst);
}

void TBazaZadan::UstawBladZadania(qint64 Id, const QString &Blad, const QString &Stempel)
{
    // Stempel fills dtk only when that is blank, so the time of an earlier finished run is not
    // replaced.
    fDB.ExecSQL(QStringLiteral("UPDATE dkt_backups SET serror=") + Cytat(Blad)
                + QStringLiteral(", dtk=CASE WHEN TRIM(IFNULL(dtk,''))='' THEN ") + Cytat(Stempel)
                + QStringLiteral(" ELSE dtk END WHERE id=") + QString::number(Id));
}

void TBazaZadan::UsunBladZadania(qint64 Id, const QString &Blad)
{
    // Clears the error only while it is still the given text; a different one written since then
    // stays.
    fDB.ExecSQL(QStringLiteral("UPDATE dkt_backups SET serror='' WHERE id=") + QString::number(Id)
                + QStringLiteral(" AND serror=") + Cytat(Blad));
}

void TBazaZadan::WierszHistorii(const TRekordZadania &R, const QString &Stempel, int Stan,
                                const QString &Tekst)
{
    // The name is stored with the row, not just the task id, so the history stays readable after
    // the task is renamed or deleted.
    std::unique_ptr<TBinInsertUpdateRow> w = fDB.InsertUpdateRow(kHistoria);
    const QString v = QStringLiteral("varchar");
    const QString i = QStringLiteral("int");
    const QString d = QStringLiteral("datetime");
    w->Add(QStringLiteral("ids"), v, v, fIds);
    w->Add(QStringLiteral("idb"), i, i, QString::number(R.id));
    w->Add(QStringLiteral("nazwa"), v, v, R.nazwa);
    w->Add(QStringLiteral("dt"), d, d, Stempel);
    w->Add(QStringLiteral("status"), i, i, QString::number(Stan));
    // A plain varchar would be cut at 253 characters: the warnings name up to 20 paths.
    w->Add(QStringLiteral("serror"), QStringLiteral("text"), QStringLiteral("text"), Tekst);
    w->Execute(QString());
}

bool TBazaZadan::ZapiszPrzerwanie(const TRekordZadania &R, const QString &Blad)
{
    // The run's start is its row's mark: a later pass that finds the task still running
    // (the window program asks before it changes the status) adds nothing.
    const QString id = QString::number(R.id);
    // A run with no recorded start is entered under the current time.
    const QString stempel = R.dts.isEmpty() ? TDataTekst::Tekst(TZegar::Teraz()) : R.dts;
    TTransakcja transakcja(fDB);
    // Both checks run inside the transaction that writes, so the answer still holds when the row
    // is added. The task must be marked as running and have no history row with this stamp yet.
    if (!fDB.RowExists(kZadania, QStringLiteral("id=") + id + QStringLiteral(" AND status=")
                                     + Status(TStatusZadania::WTrakcie))
        || fDB.RowExists(kHistoria,
                         QStringLiteral("idb=") + id + QStringLiteral(" AND dt=") + Cytat(stempel)))
        return false;
    // The status is left as running here; moving the task out of it is up to the caller, for
    // instance through Odzyskaj.
    fDB.ExecSQL(QStringLiteral("UPDATE dkt_backups SET serror=") + Cytat(Blad) + QStringLiteral(", dtk=")
                + Cytat(stempel) + QStringLiteral(" WHERE id=") + id);
    WierszHistorii(R, stempel, TRekordHistorii::STATUS_BLAD, Blad);
    transakcja.Zatwierdz();
    return true;
}

// Inserts the task when R.id is zero or negative, otherwise updates that row, and returns the id.
// Columns not listed here, such as dts, dtk and serror, are not set by an edit.
qint64 TBazaZadan::Zapisz(const TRekordZadania &R, bool Dokladnie)
{
    std::unique_ptr<TBinInsertUpdateRow> w = fDB.InsertUpdateRow(kZadania);
    w->UstawBezPrzycinania(Dokladnie);
    auto dodaj = [&w](const char *Pole, const char *Typ, const QString &Wartosc) {
        const QString t = QString::fromLatin1(Typ);
        w->Add(QString::fromLatin1(Pole), t, t, Wartosc, false);
    };
    dodaj("nazwa", "varchar", R.nazwa);
    dodaj("dt", "datetime", R.dt);
    dodaj("cykl", "int", QString::number(R.cykl));
    dodaj("typ", "int", QString::number(R.typ));
    // R.status is ignored: a saved task always waits, so editing a finished one makes it eligible
    // to run again when its dt comes.
    dodaj("status", "int", Status(TStatusZadania::Oczekuje));
    dodaj("zrodlo", "varchar", R.zrodlo);
    dodaj("cel", "varchar", R.cel);
    dodaj("zrodlo_lista", "blob", R.zrodlo_lista);
    dodaj("ids", "varchar", fIds);
    dodaj("pomin", "varchar", R.pomin);
    dodaj("kodbat", "blob", R.kodbat);
    dodaj("statusurl", "varchar", R.statusurl);
    // For other types the column is not written, so an update leaves the stored value in place.
    if (R.Typ() == TTypZadania::KompresujWgRozszerzenia)
        dodaj("czas_waznosci", "varchar", R.czas_waznosci);
    if (R.id <= 0) {
        // The row and its creation time belong together: without the latter, the silence alarm
        // would have no starting point until the first run.
        TTransakcja nowe(fDB);
        const qint64 id = w->Execute(QString());
        // The silence alarm of a task that never succeeded counts from here.
        TOpcjeZadan(fDB, fIds).Zapisz(id, QStringLiteral("created"), TDataTekst::Tekst(TZegar::Teraz()));
        nowe.Zatwierdz();
        return id;
    }
    // An editor may have stayed open while the task was deleted or a pass started it: saving
    // then would bring back a deleted task, or mark a running one as waiting, so that it could
    // start a second time and its end would overwrite the edit.
    TTransakcja transakcja(fDB);
    // "brak" is the default for no matching row and cannot be confused with a status, which is a
    // number. A NULL status reads as 0, and a task of another installation counts as missing.
    const QString stan =
        fDB.GetValue(QStringLiteral("SELECT IFNULL(status,0) FROM dkt_backups WHERE id=")
                         + QString::number(R.id) + QStringLiteral(" AND ids='") + Ids() + QLatin1Char('\''),
                     QStringLiteral("brak"), 0, false);
    if (stan == QLatin1String("brak"))
        throw TBinError(
            QCoreApplication::translate("TListaZadan", "Tego zadania już nie ma: zostało usunięte."));
    if (stan == Status(TStatusZadania::WTrakcie))
        throw TBinError(QCoreApplication::translate(
            "TListaZadan", "To zadanie jest w trakcie realizacji. Nie można go edytować!"));
    // Passing the id makes this an update; the empty text used for new tasks makes it an insert.
    // It runs in the same transaction as the checks above, so the status they saw is the one being
    // replaced.
    w->Execute(QString::number(R.id));
    transakcja.Zatwierdz();
    return R.id;
}

void TBazaZadan::Usun(const std::vector<qint64> &Id)
{
    // One transaction covers the whole list, so the tasks go together with their options and
    // archive checks. History rows are not deleted, which is why CzasyWykonan can return ids that
    // no longer have a task.
    TTransakcja transakcja(fDB);
    TOpcjeZadan opcje(fDB, fIds);
    for (const qint64 id : Id) {
        fDB.ExecSQL(QStringLiteral("DELETE FROM dkt_backups WHERE id=") + QString::number(id));
        opcje.UsunZadanie(id);
        TSprawdzeniaArchiwow(fDB, fIds).UsunZadanie(id);
    }
    transakcja.Zatwierdz();
}

qint64 TBazaZadan::Duplikuj(qint64 Id)
{
    TTransakcja transakcja(fDB);
    const qint64 nowe = fDB.DuplicateRow(kZadania, QString::number(Id));
    // Zero means that no copy was made; there are then no options to carry over, and the caller
    // gets the zero back.
    if (nowe != 0) {
        TOpcjeZadan opcje(fDB, fIds);
        opcje.Kopiuj(Id, nowe);
        // Written after the options are copied, so that a creation time taken over from the
        // original cannot remain and the copy's alarm counts from now.
        opcje.Zapisz(nowe, QStringLiteral("created"), TDataTekst::Tekst(TZegar::Teraz()));
    }
    transakcja.Zatwierdz();
    return nowe;
}

// Warunki and Porzadek are SQL fragments under the rules of ZapytanieHistorii. The transaction
// spans the query and the reading of its rows and, as in Lista, has nothing to commit.
std::vector<TRekordHistorii> TBazaZadan::Historia(const QString &Warunki, const QString &Porzadek)
{
    const QString sql = ZapytanieHistorii(fIds, Warunki, Porzadek);
    std::vector<TRekordHistorii> wynik;
    TTransakcja transakcja(fDB);
    std::unique_ptr<TBinTable> t = fDB.GetTable(sql, 0, 0, false, 43200);
    if (!t)
        return wynik;
    wynik.reserve(t->RowCount());
    for (; !t->Eof(); t->Next())
        wynik.push_back(TRekordHistorii::Wczytaj(*t));
    return wynik;
}

void TBazaZadan::ZapiszZdarzenie(const QString &Nazwa, const QString &Blad, const QString &Stempel)
{
    std::unique_ptr<TBinInsertUpdateRow> w = fDB.InsertUpdateRow(kHistoria);
    const QString v = QStringLiteral("varchar");
    const QString i = QStringLiteral("int");
    const QString d = QStringLiteral("datetime");
    w->Add(QStringLiteral("ids"), v, v, fIds);
    // The event belongs to no task. Zero cannot clash with a real one, since Zapisz treats ids of
    // zero and below as not yet stored.
    w->Add(QStringLiteral("idb"), i, i, QStringLiteral("0"));
    w->Add(QStringLiteral("nazwa"), v, v, Nazwa);
    w->Add(QStringLiteral("dt"), d, d, Stempel);
    w->Add(QStringLiteral("status"), i, i, QStringLiteral("1"));
    w->Add(QStringLiteral("serror"), v, v, Blad);
    w->Execute(QString());
}

// Gives, for each task id in the history, its last successful and its first run. Success means
// status 2, or status 0 with no error text. Other rows yield NULL, which MAX skips, so a task that
// only failed has no last success but still has a first run. The stamps are compared as text,
// which follows time order in the year-first form.
std::map<qint64, TBazaZadan::TCzasyWykonan> TBazaZadan::CzasyWykonan()
{
    std::map<qint64, TCzasyWykonan> wynik;
    std::unique_ptr<TBinTable> t = fDB.GetTable(
        QStringLiteral("SELECT idb, MAX(CASE WHEN (IFNULL(status,0)=0 AND IFNULL(serror,'')='') OR status=2 "
                       "THEN dt END), MIN(dt) FROM dkt_backups_history WHERE ids='")
            + Ids() + QStringLiteral("' GROUP BY idb"),
        0, 0, false);
    if (!t)
        return wynik;
    // The fields follow the order of the SELECT: the last success, then the first run. Events
    // stored with idb 0 form an entry of their own under key 0.
    for (; !t->Eof(); t->Next())
        wynik[t->GetFields(0).toLongLong()] = {t->GetFields(1), t->GetFields(2)};
    return wynik;
}

std::vector<TRekordHistorii> TBazaZadan::Historia()
{
    // Newest first; the id decides between rows with the same stamp, so the later entry comes
    // first.
    return Historia(QString(), QStringLiteral("dt DESC, id DESC"));
}
