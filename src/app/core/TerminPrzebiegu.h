#pragma once

#include "tasks/Zadanie.h"

#include <QDateTime>
#include <QTimeZone>

class TBinDatabase;

// When the window program's runner timer looks at the tasks next, and whether a periodic pass is
// due when it does. Times are wall-clock values (TZegar), read from TZegar::Teraz().
class TTerminPrzebiegu
{
public:
    static constexpr int NajkrotszyOdstep = 1000;  // ms
    static constexpr int NajdluzszyOdstep = 60000; // ms

    // The earliest time a periodic pass would act on; invalid while no task waits for one.
    const QDateTime &MinDate() const { return fMinDate; }

    // Whether the tasks (SQLite's data version) or the settings that choose them moved since
    // MinDate was worked out; a version that cannot be read counts as moved.
    bool Nieaktualny(TBinDatabase &db, const TParametryZadania &p) const;
    // Works MinDate out from the waiting tasks, as the periodic pass will see them. A database
    // fault makes it now: the pass finds the fault and records it.
    void Ustal(TBinDatabase *db, const TParametryZadania &p);

    // moznaUruchomic: a pass can start at all (a database, a settings file that was read).
    // Due: MinDate has come on the wall clock, so a time passed in sleep or skipped by a clock
    // change is due at the first look after it.
    bool Nalezny(bool moznaUruchomic) const;
    // The timer's next interval in ms: to MinDate, but at least a second and at most a minute.
    int Odstep(bool moznaUruchomic) const;

private:
    QDateTime fMinDate = QDateTime(QDate(2015, 12, 31), QTime(0, 0), QTimeZone::utc());
    // What MinDate was last worked out from.
    qint64 fWersjaDanych = -1;
    int fTolerancja = -1;
    int fZalegle = -1;
};
