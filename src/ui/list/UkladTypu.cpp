/*
 * Maps a task type code to the set of editor controls it uses. DlaTypu starts from the struct's
 * defaults, applies the steps common to all codes and then lets one switch case change what
 * differs, so a field that no case touches keeps its default. The result is a plain value with no
 * link to the dialog, and each call builds a new one.
 */
#include "ui/list/UkladTypu.h"

#include "tasks/record/Kody.h"

#include <QCoreApplication>

TUkladTypu TUkladTypu::DlaTypu(int typ)
{
    TUkladTypu u;
    u.ListaFolderow = static_cast<TTypZadania>(typ) == TTypZadania::Kompresuj;
    // The code page belongs to the batch-code type alone.
    u.StronaKod = TStronaKod::Ukryj;
    // The cast does not reject an unknown code; it ends in the default branch with source and
    // target folders shown.
    switch (static_cast<TTypZadania>(typ)) {
    case TTypZadania::Kopiuj:
        u.WypelnijZrodlo = true;
        u.WypelnijCel = true;
        break;
    case TTypZadania::Kompresuj:
        u.WypelnijZrodlo = true;
        u.WypelnijCel = true;
        u.Pomijaj = true;
        u.TytulPomijania = QCoreApplication::translate(
            "TUkladTypu", "Pomijaj całe foldery źródłowe, których ścieżka zawiera frazę (np: \"fol, der\"):");
        break;
    case TTypZadania::Przenies:
    case TTypZadania::PrzeniesZawartosc:
        u.WypelnijCel = true;
        break;
    case TTypZadania::KompresujWgRozszerzenia:
        u.Rozszerzenia = true;
        u.Wiek = true;
        // ECykl shares its row with the age box, shown for this type alone, and shrinks from 332
        // to 222 here.
        u.SzerokoscPol = 222;
        u.WypelnijCel = true;
        u.Pomijaj = true;
        u.TytulPomijania = QCoreApplication::translate(
            "TUkladTypu", "Pomijaj pliki z folderów, których ścieżka zawiera frazę (np: \"fol, der\"):");
        break;
    case TTypZadania::KodWsadowy:
        u.StronaKod = TStronaKod::Pokaz;
        u.Zrodlo = false;
        u.Cel = false;
        break;
    case TTypZadania::Komunikat:
        // The source field stays visible and holds the message text itself.
        u.TytulZrodla = QCoreApplication::translate("TUkladTypu", "Komunikat:");
        u.ZrodloFolder = false;
        u.Cel = false;
        break;
    case TTypZadania::Uruchom:
        u.CelFile = true;
        u.Zrodlo = false;
        u.Cel = false;
        break;
    case TTypZadania::AdresUrl:
        u.TytulZrodla = QCoreApplication::translate("TUkladTypu", "Wywołaj adres WWW:");
        u.ZrodloFolder = false;
        u.Cel = false;
        break;
    case TTypZadania::Nic:
    case TTypZadania::Zamknij:
    case TTypZadania::Uspij:
    case TTypZadania::Hibernuj:
    case TTypZadania::Wyloguj:
    case TTypZadania::UruchomPonownie:
        u.Zrodlo = false;
        u.Cel = false;
        break;
    default:
        // A code outside the table: the common first steps only.
        break;
    }
    return u;
}
