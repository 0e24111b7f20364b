#pragma once

#include "tasks/record/WynikZadania.h"

#include <QString>

class TBinTable;

// One row of dkt_backups_history: one execution of a task.
struct TRekordHistorii
{
    static constexpr char TABELA[] = "dkt_backups_history";
    static constexpr char SCHEMAT[] = "ids;varchar;50;;0@idb;int;50;;0@nazwa;varchar;200;;0@dt;datetime;50;;"
                                      "0@status;int;1;;0@serror;varchar;250;;0";

    qint64 id = 0;
    QString ids;
    qint64 idb = 0;
    QString nazwa;
    QString dt;
    int status = 0; // STATUS_*
    QString serror;

    static constexpr int STATUS_SUKCES = 0;
    static constexpr int STATUS_BLAD = 1; // also a stopped or skipped run, told by its text
    static constexpr int STATUS_OSTRZEZENIA = 2;

    // Stored as a success (TOstatniWynik::RodzajHistorii): a plain run, a restore, a sound
    // check. Warnings are not a success here; a row stored as failed never is one.
    static bool Sukces(int Status, const QString &Serror);
    bool Sukces() const { return Sukces(status, serror); }
    TRodzajWyniku Rodzaj() const;

    static TRekordHistorii Wczytaj(const TBinTable &T);
};
