#pragma once

#include "tasks/restore/WpisKopii.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TBinDatabase;
struct TRekordZadania;

// One backup a task made: a dated archive (types 1 and 16) or a dated folder (types 0, 10, 11).
struct TKopia
{
    enum class TRodzaj {
        Archiwum,
        Folder
    };
    TRodzaj Rodzaj = TRodzaj::Archiwum;
    QString Sciezka;     // the archive, or the folder whose contents are the task's source folder
    QString Stempel;     // the run stamp, "yyyy-mm-dd hh:nn:ss"
    qint64 Rozmiar = -1; // bytes of the files, -1 until counted
    qint64 Pliki = -1;
    QString Blad; // why the contents cannot be read, found while counting
    // What the last check of the archive found (`Sprawdzenia`).
    enum class TSprawdzenie {
        Brak, // never checked, or a dated folder
        Dobre,
        Uszkodzone,
        Zmienione // the file is no longer the one that was checked
    } Sprawdzenie = TSprawdzenie::Brak;
    QString Sprawdzono;      // when, "yyyy-mm-dd hh:nn:ss"
    QString OpisSprawdzenia; // what was wrong
};

class TKopieZadania
{
public:
    // Whether tasks of this type leave backups.
    [[nodiscard]] static bool MaKopie(int Typ);
    // The task's backups in its target folder, newest first; with Policz, their files counted.
    [[nodiscard]] static std::vector<TKopia> Lista(const TRekordZadania &R, bool Policz = true);
    // The backup of that run stamp ("yyyy-mm-dd hh:nn:ss", the time also with "-", or "latest").
    [[nodiscard]] static std::optional<TKopia> Znajdz(const std::vector<TKopia> &Kopie, const QString &Kiedy);
    // Where the backed-up files came from: the task's source folder.
    [[nodiscard]] static QString Miejsce(const TRekordZadania &R);
    // Every entry of the backup in order, until `Wpis` returns false. Returns the error text.
    [[nodiscard]] static QString Czytaj(const TKopia &K, const std::function<bool(const TWpisKopii &)> &Wpis);
    // Counts the files and their bytes into K.
    static void Policz(TKopia &K);
    // The results of the archives' last checks (the table of checks of installation Ids) for
    // task Id. Raises TBinError with the backend's text.
    static void Sprawdzenia(std::vector<TKopia> &Kopie, TBinDatabase &DB, const QString &Ids, qint64 Id);
};
