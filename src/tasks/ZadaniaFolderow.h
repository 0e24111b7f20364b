#pragma once

#include "tasks/record/WynikZadania.h"

#include <QString>

#include <functional>

struct TRekordZadania;
class TLicznikPostepu;

// Work of the folder task types 0 (copy), 10 (move) and 11 (move the contents). Each
// returns the task's error text; empty means success.
class TZadaniaFolderow
{
public:
    // cel + folder-safe name + "-" + run stamp, every ":" from the third character on
    // turned into "-"; no final "/".
    static QString FolderDatowany(const QString &cel, const QString &nazwaBezpieczna, const QString &stempel);
    // The column with a final "/" appended when it is not empty and lacks one.
    static QString ZUkosnikiem(const QString &folder);

    // Why the task's paths cannot be used (a NUL character, a relative path); empty when they can.
    static QString BladSciezki(const QString &zrodlo, const QString &cel, const QString &nazwa);

    // How a copy is checked before the dated folder gets its name (`CopyVerify`).
    enum TSprawdzanie {
        BezSprawdzania = 0,
        Rozmiary = 1,
        Zawartosc = 2
    };

    static TWynikZadania Wykonaj(const TRekordZadania &r, const QString &stempel,
                                 const QString &nazwaBezpieczna, const std::function<bool()> &przerwij,
                                 TLicznikPostepu *postep = nullptr, int sprawdzanie = Rozmiary);

    // Test hook: called with the copied tree after a copy and before it is checked.
    static std::function<void(const QString &kopia)> PoKopiowaniu;
    // Settles at once what killed runs of task r left in its target; only a caller sure that
    // no run of this database is alive (it holds the pass lock) may call it.
    static void UprzatnijPrzerwane(const TRekordZadania &r, const QString &nazwaBezpieczna);

private:
    static TWynikZadania Kopiuj(const QString &zrodlo, const QString &datowany,
                                const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                int sprawdzanie);
    static TWynikZadania Przenies(const QString &zrodlo, const QString &datowany,
                                  const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                  int sprawdzanie);
    // `uwagi` gets the source entries left where they were.
    static QString PrzeniesDoDatowanego(const QString &zrodlo, const QString &datowany,
                                        const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                        int sprawdzanie, QStringList *uwagi);
    static TWynikZadania PrzeniesZawartosc(const QString &zrodlo, const QString &datowany,
                                           const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                           int sprawdzanie);
    // The check of a copied tree against its source; empty when it passes or is off.
    static QString Sprawdz(const QString &zrodlo, const QString &kopia, int sprawdzanie,
                           const std::function<bool()> &przerwij);
};
