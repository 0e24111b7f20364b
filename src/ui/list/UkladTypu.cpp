#include "ui/list/UkladTypu.h"

#include "tasks/record/Kody.h"

TUkladTypu TUkladTypu::DlaTypu(int typ)
{
    TUkladTypu u;
    u.ListaFolderow = static_cast<TTypZadania>(typ) == TTypZadania::Kompresuj;
    switch (static_cast<TTypZadania>(typ)) {
    case TTypZadania::Kopiuj:
    case TTypZadania::Kompresuj:
    case TTypZadania::Przenies:
    case TTypZadania::PrzeniesZawartosc:
        u.WypelnijFoldery = true;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case TTypZadania::KompresujWgRozszerzenia:
        u.Rozszerzenia = true;
        u.Wiek = true;
        u.SzerokoscPol = 222;
        break;
    case TTypZadania::KodWsadowy:
        u.StronaKod = TStronaKod::Pokaz;
        u.Zrodlo = false;
        u.Cel = false;
        break;
    case TTypZadania::Komunikat:
        u.TytulZrodla = QStringLiteral("Komunikat:");
        u.ZrodloFolder = false;
        u.Cel = false;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case TTypZadania::Uruchom:
        u.CelFile = true;
        u.Zrodlo = false;
        u.Cel = false;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case TTypZadania::AdresUrl:
        u.TytulZrodla = QStringLiteral("Wywołaj adres WWW:");
        u.ZrodloFolder = false;
        u.Cel = false;
        u.StronaKod = TStronaKod::Ukryj;
        break;
    case TTypZadania::Nic:
    case TTypZadania::Zamknij:
    case TTypZadania::Uspij:
    case TTypZadania::Hibernuj:
    case TTypZadania::Wyloguj:
    case TTypZadania::UruchomPonownie:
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
