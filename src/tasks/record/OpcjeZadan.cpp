/*
 * Keeps extra task settings as key and value rows, addressed by installation, task id and key.
 * Reading builds maps from the rows, and Czytaj is a lookup in the map of Wszystkie. Writing
 * replaces a key by deleting and inserting inside a transaction, and Kopiuj repeats that for each
 * key of another task.
 */
#include "tasks/record/OpcjeZadan.h"

#include "db/BinDatabase.h"
#include "db/BinTable.h"
#include "tasks/record/Transakcja.h"

TOpcjeZadan::TOpcjeZadan(TBinDatabase &DB, const QString &Ids) : fDB(DB), fIds(Ids) {}

QString TOpcjeZadan::Czytaj(qint64 Id, const QString &Klucz, const QString &Domyslna)
{
    const std::map<QString, QString> w = Wszystkie(Id);
    const auto it = w.find(Klucz);
    return it == w.end() ? Domyslna : it->second;
}

std::map<QString, QString> TOpcjeZadan::Wszystkie(qint64 Id)
{
    std::map<QString, QString> wynik;
    std::unique_ptr<TBinTable> t = fDB.GetTable(
        QStringLiteral("SELECT klucz, wartosc FROM dkt_backups_opcje WHERE ids='") + fDB.AddSlashes(fIds)
            + QStringLiteral("' AND idb=") + QString::number(Id) + QStringLiteral(" ORDER BY id"),
        0, 0, false);
    if (!t)
        return wynik;
    // Rows come in the order of id and each assignment overwrites, so if a key is stored twice the
    // later row wins.
    for (; !t->Eof(); t->Next())
        wynik[t->GetFields(0)] = t->GetFields(1);
    return wynik;
}

// One statement covers all tasks, where Czytaj would need one for each task.
std::map<qint64, QString> TOpcjeZadan::WartosciKlucza(const QString &Klucz)
{
    std::map<qint64, QString> wynik;
    std::unique_ptr<TBinTable> t = fDB.GetTable(
        QStringLiteral("SELECT idb, wartosc FROM dkt_backups_opcje WHERE ids='") + fDB.AddSlashes(fIds)
            + QStringLiteral("' AND klucz='") + fDB.AddSlashes(Klucz) + QStringLiteral("' ORDER BY id"),
        0, 0, false);
    if (!t)
        return wynik;
    for (; !t->Eof(); t->Next())
        wynik[t->GetFields(0).toLongLong()] = t->GetFields(1);
    return wynik;
}

void TOpcjeZadan::Zapisz(qint64 Id, const QString &Klucz, const QString &Wartosc)
{
    const QString warunek = QStringLiteral(" WHERE ids='") + fDB.AddSlashes(fIds)
                            + QStringLiteral("' AND idb=") + QString::number(Id)
                            + QStringLiteral(" AND klucz='") + fDB.AddSlashes(Klucz) + QLatin1Char('\'');
    // Without the transaction, an insert that fails after the delete would lose the old value.
    TTransakcja transakcja(fDB);
    fDB.ExecSQL(QStringLiteral("DELETE FROM dkt_backups_opcje") + warunek);
    // With an empty value only the delete happens, so Czytaj then returns its Domyslna.
    if (!Wartosc.isEmpty())
        fDB.ExecSQL(QStringLiteral("INSERT INTO dkt_backups_opcje (ids,idb,klucz,wartosc) VALUES ('")
                    + fDB.AddSlashes(fIds) + QStringLiteral("',") + QString::number(Id) + QStringLiteral(",'")
                    + fDB.AddSlashes(Klucz) + QStringLiteral("','") + fDB.AddSlashes(Wartosc)
                    + QStringLiteral("')"));
    transakcja.Zatwierdz();
}

void TOpcjeZadan::UsunZadanie(qint64 Id)
{
    fDB.ExecSQL(QStringLiteral("DELETE FROM dkt_backups_opcje WHERE ids='") + fDB.AddSlashes(fIds)
                + QStringLiteral("' AND idb=") + QString::number(Id));
}

void TOpcjeZadan::Kopiuj(qint64 Z, qint64 Do)
{
    // Zapisz opens its own TTransakcja inside this one, so the copy relies on that class allowing
    // nesting.
    TTransakcja transakcja(fDB);
    // The source keys are all read before the first write. Keys that only Do has are left as they
    // were.
    for (const auto &[klucz, wartosc] : Wszystkie(Z))
        Zapisz(Do, klucz, wartosc);
    transakcja.Zatwierdz();
}
