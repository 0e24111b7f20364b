#pragma once

#include <QCoreApplication>
#include <QString>

// Which controls of the task editor a task type uses, as its row of TKody::Typy() says, with
// the texts of their labels. Kept apart from the dialog so the rule can be tested as a table.
struct TUkladTypu
{
    enum class TStronaKod {
        Pokaz,
        Ukryj,
        BezZmian
    };

    bool Zrodlo = true; // EZrodlo with its label
    QString TytulZrodla = QCoreApplication::translate("TUkladTypu", "Katalog źródłowy:");
    bool ZrodloFolder = true; // EZrodlo holds a folder: its browse button is shown
    bool Cel = true;          // ECel with its label, LSize and LSizeZ
    bool CelFile = false;     // ECelFile
    QString TytulCelFile = QCoreApplication::translate("TUkladTypu", "Uruchom program lub adres WWW:");
    bool Rozszerzenia = false;  // EExt with LExt, CbPomin
    bool Wiek = false;          // LbOlderThan, EOlderThan
    bool ListaFolderow = false; // ListaPlikow and its two buttons
    int SzerokoscPol = 332;     // EExt and ECykl
    TStronaKod StronaKod = TStronaKod::BezZmian;
    // Fill the source with the last source folder when the user picks the type. A move
    // takes its source away, so its source is always the user's own choice.
    bool WypelnijZrodlo = false;
    // Fill the target (default target folder of the settings, else the last one) when picked.
    bool WypelnijCel = false;
    // Only the compression work reads the skip phrase; its label says what it skips there.
    bool Pomijaj = false;
    QString TytulPomijania;

    // Layout for a chosen type code; the code need not be one the editor offers.
    static TUkladTypu DlaTypu(int typ);
};
