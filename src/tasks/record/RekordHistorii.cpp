/*
 * Copies the current row of a history result into a plain record, column by name, and judges a run
 * by its stored status and text together. Column reading is shared with TRekordZadania, and the
 * verdict comes from TOstatniWynik.
 */
#include "tasks/record/RekordHistorii.h"

#include "db/BinTable.h"
#include "tasks/record/OstatniWynik.h"
#include "tasks/record/RekordZadania.h"

TRekordHistorii TRekordHistorii::Wczytaj(const TBinTable &T)
{
    auto pole = [&T](const char *Nazwa) { return TRekordZadania::Pole(T, QLatin1String(Nazwa)); };
    TRekordHistorii r;
    r.id = TRekordZadania::Liczba(pole("id"));
    r.ids = pole("ids");
    r.idb = TRekordZadania::Liczba(pole("idb"));
    r.nazwa = pole("nazwa");
    r.dt = pole("dt");
    // A missing or non-numeric status reads as 0, the value of STATUS_SUKCES.
    r.status = static_cast<int>(TRekordZadania::Liczba(pole("status")));
    r.serror = pole("serror");
    return r;
}

bool TRekordHistorii::Sukces(int Status, const QString &Serror)
{
    return TOstatniWynik::RodzajHistorii(Status, Serror) == TRodzajWyniku::Sukces;
}

TRodzajWyniku TRekordHistorii::Rodzaj() const
{
    return TOstatniWynik::RodzajHistorii(status, serror);
}
