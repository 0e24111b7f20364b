#pragma once

#include <QString>

// Which controls of the task editor a task type uses (the editor's layout rule).
// Kept apart from the dialog so the rule can be read and tested as a table.
struct TUkladTypu
{
    enum class TStronaKod { Pokaz, Ukryj, BezZmian };

    bool Zrodlo = true;         // EZrodlo with its label
    QString TytulZrodla = QStringLiteral("Katalog źródłowy:");
    bool ZrodloFolder = true;   // EZrodlo holds a folder: its browse button is shown
    bool Cel = true;            // ECel with its label, LSize and LSizeZ
    bool CelFile = false;       // ECelFile
    QString TytulCelFile = QStringLiteral("Uruchom program lub adres WWW:");
    bool Rozszerzenia = false;  // EExt with LExt, CbPomin
    bool Wiek = false;          // LbOlderThan, EOlderThan
    bool ListaFolderow = false; // ListaPlikow and its two buttons
    int SzerokoscPol = 332;     // EExt and ECykl
    TStronaKod StronaKod = TStronaKod::BezZmian;
    bool WypelnijFoldery = false; // fill source/target with the last folders when picked

    // Layout for a chosen type code; the code need not be one the editor offers.
    static TUkladTypu DlaTypu(int typ);
};
