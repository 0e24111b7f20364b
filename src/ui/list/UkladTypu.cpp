/*
 * Turns a task type code into the set of controls the editor shows for it. DlaTypu starts from the
 * defaults of TUkladTypu and overwrites them with the flags and label texts in the type's table
 * row; an unknown code keeps the defaults, with the code page hidden.
 */
#include "ui/list/UkladTypu.h"

#include "tasks/record/Kody.h"

#include <QCoreApplication>

TUkladTypu TUkladTypu::DlaTypu(int typ)
{
    TUkladTypu u;
    // The code page belongs to the batch-code type alone.
    u.StronaKod = TStronaKod::Ukryj;
    const TKody::TTyp *t = TKody::Typ(typ);
    // A code outside the table: the common first steps only.
    if (!t)
        return u;
    u.Zrodlo = t->Ma(TKody::POLE_ZRODLO);
    if (t->TytulZrodla)
        u.TytulZrodla = QCoreApplication::translate("TUkladTypu", t->TytulZrodla);
    // The flag is inverted: a source is a folder unless the row marks it as text.
    u.ZrodloFolder = !t->Ma(TKody::POLE_ZRODLO_TEKST);
    u.Cel = t->Ma(TKody::POLE_CEL);
    u.CelFile = t->Ma(TKody::POLE_PROGRAM);
    u.Rozszerzenia = t->Ma(TKody::POLE_ROZSZERZENIA);
    u.Wiek = t->Ma(TKody::POLE_WIEK);
    u.ListaFolderow = t->Ma(TKody::POLE_LISTA_FOLDEROW);
    if (u.Rozszerzenia)
        u.SzerokoscPol = 222;
    if (t->Ma(TKody::POLE_KOD))
        u.StronaKod = TStronaKod::Pokaz;
    u.WypelnijZrodlo = t->Ma(TKody::WYPELNIJ_ZRODLO);
    u.WypelnijCel = t->Ma(TKody::WYPELNIJ_CEL);
    u.Pomijaj = t->Ma(TKody::POLE_POMIJAJ);
    if (t->TytulPomijania)
        u.TytulPomijania = QCoreApplication::translate("TUkladTypu", t->TytulPomijania);
    return u;
}
