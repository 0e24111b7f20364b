#pragma once

#include "tasks/restore/KopieZadania.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// Names matched across all backups of a task, read from the archives' central directories
// and the dated folders as they are (no index of our own to keep in step with them).
class TSzukanieKopii
{
public:
    struct TTrafienie
    {
        std::size_t Kopia = 0; // position in the list searched
        TWpisKopii Wpis;
    };

    // `*` any run of characters, `?` one character, case ignored. A pattern without "/"
    // is matched against the name of an entry, one with "/" against its whole path.
    explicit TSzukanieKopii(const QString &Wzorzec);
    [[nodiscard]] bool Pasuje(const std::string &Sciezka) const;

    // Calls `Trafienie` for each entry that matches, backup by backup, until it returns false;
    // `Przerwij` is asked between backups. Returns the errors of backups that could not be read.
    QStringList Szukaj(const std::vector<TKopia> &Kopie,
                       const std::function<bool(const TTrafienie &)> &Trafienie,
                       const std::function<bool()> &Przerwij = {}) const;

private:
    std::u32string fWzorzec;
    std::string fWzorzecAscii; // the pattern's bytes when it is plain ASCII
    bool fAscii = true;
    bool fCalaSciezka = false;
};
