#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TBinDatabase;
struct TRekordZadania;

// Checks of a compression task's archives on the disk, and what they found, kept in
// TSprawdzeniaArchiwow: the read-back of a new archive, `--verify`, "Sprawdź archiwa" and the
// periodic check of older archives for rot. A check never deletes anything. Calls that touch
// the table raise TBinError with the backend's text.
class TKontrolaArchiwow
{
public:
    struct TWynikArchiwum
    {
        QString Archiwum;
        bool Dobre = false;
        bool Przerwano = false;
        QString Opis; // "<entry>: <reason>" of the first damage; empty for a sound archive
        std::uint64_t Wpisy = 0;
        std::uint64_t Bajty = 0;
    };

    TKontrolaArchiwow(TBinDatabase &DB, const QString &Ids);

    // Whether the task's type writes archives.
    static bool Kompresja(const TRekordZadania &R);
    // Every finished archive of the task, oldest first.
    static QStringList Archiwa(const TRekordZadania &R);

    // Reads one archive back from the disk and records what it found (a stopped check leaves no
    // record). `Postep` gets compressed bytes checked, from worker threads.
    TWynikArchiwum Sprawdz(qint64 Id, const QString &Archiwum, const std::function<bool()> &Przerwij = {},
                           const std::function<void(std::uint64_t)> &Postep = {});
    // Records an archive just written and read back sound.
    void ZapiszDobre(qint64 Id, const QString &Archiwum);
    // Records an archive found damaged while it was read for another purpose.
    void ZapiszUszkodzone(qint64 Id, const QString &Archiwum, const QString &Opis);
    // The last check of this archive found it damaged, and it is still the same file.
    bool Uszkodzone(const QString &Archiwum);

    // After a run of task R: its oldest archives not checked for `Dni` days (or never) are
    // checked, oldest first, until `LimitMs` of work has passed (the first one is always checked
    // whole). Returns the task's error text, naming the first damaged archive; empty when all
    // that were checked are sound.
    QString SprawdzStare(const TRekordZadania &R, int Dni, qint64 LimitMs,
                         const std::function<bool()> &Przerwij);

    // The history text of a check of several archives; `Dobre` tells whether all were sound.
    static QString Podsumowanie(const std::vector<TWynikArchiwum> &Wyniki, bool &Dobre);
    // "Archiwum <name> nie przeszło sprawdzenia: <entry>: <reason>".
    static QString BladArchiwum(const TWynikArchiwum &W);
    // Whether a task's last result is a damaged archive that a check (or the check of old
    // archives after a run) found.
    static bool BladKontroli(const QString &Serror);

private:
    void Zapisz(qint64 Id, const QString &Archiwum, bool Dobre, const QString &Opis);

    TBinDatabase &fDB;
    QString fIds;
};
