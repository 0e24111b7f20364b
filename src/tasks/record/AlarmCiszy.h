#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

class TBinDatabase;

// A task whose last successful run lies further back than its alarm allows: it failed
// nothing, and so told no one, while no backup was made.
struct TCisza
{
    qint64 Id = 0;
    QString Nazwa;
    int Prog = 0;            // days the alarm allows
    int Dni = 0;             // whole days since the last success (or since the task was created)
    bool NigdyUdane = false; // no successful run at all
    QString OstatniSukces;   // the run stamp of the last success; empty when none
    QString Tekst() const;   // "Brak udanej kopii od N dni"
};

class TAlarmCiszy
{
public:
    static const QString KluczDni;        // "alarm_days": the task's own alarm; "0" switches it off
    static const QString KluczUtworzenia; // "created": when the task was added

    // The days the alarm of a task allows: its own value when stored, else the default for a
    // repeated task (a one-off task runs once and then stays silent by design); 0 for none.
    static int Prog(const QString &WartoscZadania, int Domyslne, int Cykl);
    static QString Tekst(int Dni);
    // The silent tasks of this installation at Teraz (a wall-clock value), by id.
    static std::vector<TCisza> Ciche(TBinDatabase &DB, const QString &Ids, int Domyslne,
                                     const QDateTime &Teraz);
};
