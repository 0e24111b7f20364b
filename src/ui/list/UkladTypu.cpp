#include "ui/list/UkladTypu.h"

TUkladTypu TUkladTypu::DlaTypu(int typ)
{
    TUkladTypu u;
    u.ListaFolderow = typ == 1;
    switch (typ) {
    case 0:
    case 1:
    case 10:
    case 11:
        u.WypelnijFoldery = true;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case 16:
        u.Rozszerzenia = true;
        u.Wiek = true;
        u.SzerokoscPol = 222;
        break;
    case 12:
        u.StronaKod = TStronaKod::Pokaz;
        u.Zrodlo = false;
        u.Cel = false;
        break;
    case 2:
        u.TytulZrodla = QStringLiteral("Komunikat:");
        u.ZrodloFolder = false;
        u.Cel = false;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case 4:
        u.CelFile = true;
        u.Zrodlo = false;
        u.Cel = false;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case 15:
        u.TytulZrodla = QStringLiteral("Wywołaj adres WWW:");
        u.ZrodloFolder = false;
        u.Cel = false;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        u.Zrodlo = false;
        u.Cel = false;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    default:
        // A code outside the table: the common first steps only.
        break;
    }
    return u;
}
