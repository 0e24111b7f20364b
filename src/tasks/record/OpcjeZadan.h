#pragma once

#include <QString>

#include <map>

class TBinDatabase;

// Settings of a task that dkt_backups has no column for (its columns stay as older versions
// and other tools read them): one row per task and key in a table of our own. Every call
// raises TBinError with the backend's text.
class TOpcjeZadan
{
public:
    static constexpr char TABELA[] = "dkt_backups_opcje";
    static constexpr char SCHEMAT[] =
        "ids;varchar;50;;0@idb;int;50;;1@klucz;varchar;100;;0@wartosc;blob;1;;0";

    TOpcjeZadan(TBinDatabase &DB, const QString &Ids);

    // The value of Klucz for task Id; Domyslna when none is stored.
    QString Czytaj(qint64 Id, const QString &Klucz, const QString &Domyslna = QString());
    // Every stored key of task Id.
    std::map<QString, QString> Wszystkie(qint64 Id);
    // The value of Klucz for every task of the installation that has one, by task id.
    std::map<qint64, QString> WartosciKlucza(const QString &Klucz);
    // Stores Wartosc under Klucz; an empty value removes the key.
    void Zapisz(qint64 Id, const QString &Klucz, const QString &Wartosc);
    // Every key of task Id goes (the task was deleted).
    void UsunZadanie(qint64 Id);
    // The keys of task Z are given to task Do as well (a duplicated task).
    void Kopiuj(qint64 Z, qint64 Do);

private:
    TBinDatabase &fDB;
    QString fIds;
};
