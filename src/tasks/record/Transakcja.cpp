#include "tasks/record/Transakcja.h"

#include "db/BinDatabase.h"

TTransakcja::TTransakcja(TBinDatabase &DB) : fDB(DB), fBlokada(DB.Lock())
{
    if (!fDB.InTransaction()) {
        fDB.BeginTransaction();
        fWlasna = true;
    }
}

TTransakcja::~TTransakcja()
{
    if (!fWlasna)
        return;
    try {
        fDB.Rollback();
    } catch (...) {
        // Nothing is left to undo when the rollback itself fails: the backend ends the
        // transaction on its own.
    }
}

void TTransakcja::Zatwierdz()
{
    if (!fWlasna)
        return;
    fDB.Commit();
    fWlasna = false;
}
