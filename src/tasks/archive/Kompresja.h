#pragma once

#include "tasks/record/WynikZadania.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
        // The archive is read back from the disk before it gets its name; one that fails the
        // check fails the task and leaves nothing behind.
        bool Sprawdzaj = true;
        // Archives of the task known to be damaged (by an earlier check): pruning keeps the
        // newest archive not among them even beyond the limit.
        std::function<bool(const QString &Archiwum)> Uszkodzone;
        // Not empty: every file's data is encrypted with AES-256 under this password.
        QString Haslo;
        // Asked between files; answering true stops the work and removes the unfinished archive.
        std::function<bool()> Przerwij;
        // When given: what will be packed, then what has been, for the progress display.
        TLicznikPostepu *Postep = nullptr;
    };

    struct TWynik : TWynikZadania
    {
        QString Archiwum;        // path of the finished archive, empty when none was made
        int Skopiowane = 0;      // entries copied from the previous archive
        bool Sprawdzone = false; // the archive was read back and found sound
        // The earlier archive whose damaged data was not copied (its files were compressed
        // anew), and the first damage: "<entry>: <reason>". Empty when there was none.
        QString UszkodzonePoprzednie;
        QString OpisUszkodzenia;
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
    // `Limit`. With a limit above 0, the newest archive that `Uszkodzone` does not name is kept
    // even beyond it. Returns the error text; empty on success.
    [[nodiscard]] static QString Przytnij(const QString &Prefiks, int Limit,
                                          const std::function<bool(const QString &)> &Uszkodzone = {});

    // The task's newest finished archive (the names `Przytnij` counts), empty when none.
    [[nodiscard]] static QString Najnowsze(const QString &Prefiks);
    // Every finished archive of the task, newest first.
    [[nodiscard]] static QStringList Archiwa(const QString &Prefiks);
    // The prefix of the task's archives, as the work of type `Typ` builds it from `cel` as stored.
    [[nodiscard]] static QString Prefiks(int Typ, const QString &Cel, const QString &NazwaBezpieczna);

    // The error text of an archive that failed its check.
    [[nodiscard]] static QString BladSprawdzenia(const QString &Opis);

    // Test hook: called with the finished `.part` file after it is flushed and before it is read
    // back.
    static std::function<void(const QString &Plik)> PrzedSprawdzeniem;
    // The run time held by a file name of the task's archives (Poczatek: the file-name part of
    // the prefix), for ordering only; nothing when the name is not one of them.
    [[nodiscard]] static std::optional<qint64> CzasArchiwum(const QString &Plik, const QString &Poczatek);
};
