#pragma once

#include "tasks/record/WynikZadania.h"

#include <QString>
#include <QStringList>

#include <functional>

class TLicznikPostepu;

// Work of the compression task types 1 ("Kompresuj katalog") and 16 ("Kompresuj pliki wg
// rozszerzenia") and the retention of a task's archives. Takes the task's columns as stored.
class TKompresja
{
public:
    struct TDane
    {
        int Typ = 1;             // 1 or 16
        QString Zrodlo;          // `zrodlo`: source folder, base of the stored paths
        QString Cel;             // `cel`: target folder
        QString ZrodloLista;     // `zrodlo_lista` as stored: further source folders (type 1)
                                 // or the extension list (type 16)
        QString Pomin;           // `pomin`: skip phrases separated by ","
        QString CzasWaznosci;    // `czas_waznosci`: age code (type 16)
        QString NazwaBezpieczna; // folder-safe task name
        QString Stempel;         // run stamp "yyyy-mm-dd hh:nn:ss"
        int Limit = 30;          // `OpcLimit`: archives kept by type 1
        // Entries of files unchanged since the task's newest archive are copied from it
        // instead of being compressed again.
        bool PonowneUzycie = true;
        // Not empty: every file's data is encrypted with AES-256 under this password.
        QString Haslo;
        // Asked between files; answering true stops the work and removes the unfinished archive.
        std::function<bool()> Przerwij;
        // When given: what will be packed, then what has been, for the progress display.
        TLicznikPostepu *Postep = nullptr;
    };

    struct TWynik : TWynikZadania
    {
        QString Archiwum;   // path of the finished archive, empty when none was made
        int Skopiowane = 0; // entries copied from the previous archive
    };

    // The task setting (a TOpcjeZadan key, "1" when on) that encrypts the task's archives, and the
    // secret (TSekrety) its password is kept under.
    static const QString KluczSzyfrowania;
    [[nodiscard]] static QString KluczHasla(const QString &Ids, qint64 Id);

    // Runs type 1 or type 16 (any other type does nothing).
    [[nodiscard]] static TWynik Wykonaj(const TDane &Dane);
    // Removes the unfinished archive (".zip.part") of the run Dane describes, left by a process
    // that died; only a caller sure that no run of this database is alive may call it.
    static void UsunCzesciowe(const TDane &Dane);

    // Archive path: `Cel` + folder-safe name + "-" + run stamp + ".zip", every ":" from the
    // third character on turned into "-". `Cel` must end with the separator.
    [[nodiscard]] static QString NazwaArchiwum(const QString &Cel, const QString &NazwaBezpieczna,
                                               const QString &Stempel);

    // Deletes the task's oldest archives (prefix = `Cel` + folder-safe name + "-") beyond
    // `Limit`. Returns the error text; empty on success.
    [[nodiscard]] static QString Przytnij(const QString &Prefiks, int Limit);

    // The task's newest finished archive (the names `Przytnij` counts), empty when none.
    [[nodiscard]] static QString Najnowsze(const QString &Prefiks);
};
