#pragma once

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
    int status = 0; // 0 success, 1 failure
    QString serror;

    // A run succeeded only when it was stored as such; a row stored as failed with an empty
    // text is a failure. Runs store a text with status 1 only; a row of status 0 with a text
    // is a success that says what it did (a restore).
    static bool Sukces(int Status, const QString &Serror)
    {
        Q_UNUSED(Serror);
        return Status == 0;
    }
    bool Sukces() const { return Sukces(status, serror); }

    static TRekordHistorii Wczytaj(const TBinTable &T);
};
