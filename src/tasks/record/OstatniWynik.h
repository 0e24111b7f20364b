#pragma once

#include "tasks/record/WynikZadania.h"

#include <QString>
#include <QStringList>

#include <optional>

// The last run of a task as its row keeps it (serror and dtk), and a run as its history row
// keeps it (status and serror): the one rule for the list's "Ostatni wynik" column, the
// history, the headless list and the JSON output.
class TOstatniWynik
{
public:
    // A run recorded as skipped starts its text so.
    static const QString PoczatekPominiecia;
    // A history row of a restore from the task's backups starts its text so; with status 0 it
    // is a success that says what it brought back.
    static const QString PoczatekPrzywrocenia;

    // The kind of the task row's last run; nothing for a task never run.
    static std::optional<TRodzajWyniku> Rodzaj(const QString &Serror, const QString &Dtk);
    // The kind of a history row: status 0 a success (a restore's or a check's row says what
    // it did), 2 warnings, anything else a failure, a stop or a skip as its text tells. Rows
    // written before warnings existed hold 0 or 1 only. The SQL of TOdczytHistorii counts so.
    static TRodzajWyniku RodzajHistorii(int Status, const QString &Serror);
    // "Pozytywny", "Wykonano z ostrzeżeniami", "Pominięto", the first line of the error (or
    // the reason of a stop), or empty for a task never run.
    static QString Tekst(const QString &Serror, const QString &Dtk);
    // The warnings a stored text of warnings names (the count of those left unnamed aside).
    static QStringList Uwagi(const QString &Serror);
    // A stored text on one line: its lines (the first Linii of them; all when negative) joined
    // with "; ", or with a space after a line that ends with its colon.
    static QString JednaLinia(const QString &Tekst, int Linii = -1);
    // The fixed word for scripts: "success", "warnings", "failure", "stopped", "skipped".
    static QString Nazwa(TRodzajWyniku Rodzaj);

private:
    static TRodzajWyniku ZTekstu(const QString &Serror);
};
