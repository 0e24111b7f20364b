#pragma once

#include "tasks/record/Kody.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/WynikZadania.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class TBinDatabase;

// The task tables of one installation (dkt_backups and dkt_backups_history): every
// statement on them goes through here. Every call raises TBinError with the backend's text.
class TBazaZadan
{
public:
    TBazaZadan(TBinDatabase &DB, const QString &Ids);

    // What the task list shows of one row.
    struct TWierszListy
    {
        QString id, nazwa, dt, cel, serror, dtk;
        int cykl = 0;
        int typ = 0;
        TStatusZadania status = TStatusZadania::Oczekuje;
    };
    // The tasks of this installation ordered by column Pole ("id", "nazwa", "dt", "cykl",
    // "typ", "status" or "serror"; anything else: the database's order).
    std::vector<TWierszListy> Lista(const QString &Pole = QString(), bool Malejaco = false);
    // Every task of this installation with its whole record, by id.
    std::vector<TRekordZadania> Wszystkie();

    // The task with this id, of any installation.
    std::optional<TRekordZadania> Zadanie(qint64 Id);
    // Waiting tasks (status 0 or 4) whose planned time is not after Stempel, in the order the
    // runner executes them.
    std::vector<TRekordZadania> Nalezne(const QString &Stempel);
    // Every waiting task, by id, with only its id, nazwa, dt and cykl read.
    std::vector<TRekordZadania> Oczekujace();
    // Changes when another connection (another process) has committed to the database since
    // the last call on this one; this connection's own writes leave it as it is.
    qint64 WersjaDanych();
    // Tasks still marked as running, by id.
    std::vector<TRekordZadania> Uruchomione();
    bool SaUruchomione();
    // Tasks left running by a pass that died: waiting again (Ponow) or marked as not finished.
    void Odzyskaj(bool Ponow);
    // Records, once, the run of R (a task left running by a process that died) as failed with
    // Blad: its error text and a history row at the run's start. False when that run has its
    // row already or R no longer runs.
    bool ZapiszPrzerwanie(const TRekordZadania &R, const QString &Blad);

    void OznaczUruchomione(qint64 Id, const QString &Stempel);
    // Marks R running only while its row is still as it was read: same planned time and, for
    // a scheduled run (NaZadanie false), still waiting. False when the row was deleted,
    // rescheduled or taken meanwhile; the caller then passes it over. The run's start dts is
    // set to Stempel unless it is empty (a run that is only recorded as skipped).
    bool Zajmij(const TRekordZadania &R, const QString &Stempel, bool NaZadanie);
    // Records the end of a run and its history row, both or neither: a task with a next
    // time waits for it, the others are done. Both keep Wynik.Tekst(); the history row's
    // status says success, failure (also a stop or a skip) or success with warnings.
    void Zakoncz(const TRekordZadania &R, const TWynikZadania &Wynik,
                 const std::optional<QDateTime> &Nastepny, const QString &Stempel);

    // A history row of R that is no run of it (a restore from its backups, a check of its
    // archives): success or failure
    // as Sukces says, with Tekst either way; the task itself is not touched.
    void DopiszHistorie(const TRekordZadania &R, const QString &Stempel, bool Sukces, const QString &Tekst);
    // A check that found a damaged archive makes Blad the task's last result (Stempel its time
    // when the task never ran); the next run writes its own.
    void UstawBladZadania(qint64 Id, const QString &Blad, const QString &Stempel);
    // A later sound check clears that result, while it is still Blad.
    void UsunBladZadania(qint64 Id, const QString &Blad);

    // Writes the editor's fields of R (a new task when R.id is 0) for this installation with
    // status 0, and returns the id. czas_waznosci is written for type 16 only.
    // Dokladnie: names and paths stored as they are, not trimmed as the editor's input is.
    qint64 Zapisz(const TRekordZadania &R, bool Dokladnie = false);
    // Deletes every task of Id, all or none.
    void Usun(const std::vector<qint64> &Id);
    // A copy of the task as a new one; its id, 0 when the task is gone.
    qint64 Duplikuj(qint64 Id);

    // The history rows of this installation that meet Warunki (empty, or starting with
    // " AND "), in the order of Porzadek (a column list; empty: none).
    std::vector<TRekordHistorii> Historia(const QString &Warunki, const QString &Porzadek);
    // The whole history of this installation, newest first.
    std::vector<TRekordHistorii> Historia();

    // A failure that belongs to no task (a report that could not be sent) as a history row
    // of task 0.
    void ZapiszZdarzenie(const QString &Nazwa, const QString &Blad, const QString &Stempel);

    // Per task (by id): the run stamp of its last successful run and of its first run, from
    // the history of this installation; empty where there is none.
    struct TCzasyWykonan
    {
        QString OstatniSukces;
        QString PierwszeWykonanie;
    };
    std::map<qint64, TCzasyWykonan> CzasyWykonan();

    // The periodic pass's query text.
    static QString ZapytanieNalezne(const QString &Ids, const QString &Stempel);
    // The history query's text.
    static QString ZapytanieHistorii(const QString &Ids, const QString &Warunki, const QString &Porzadek);

private:
    std::vector<TRekordZadania> Rekordy(const QString &Sql);
    void WierszHistorii(const TRekordZadania &R, const QString &Stempel, int Stan, const QString &Tekst);
    QString Ids() const;

    TBinDatabase &fDB;
    QString fIds;
};
