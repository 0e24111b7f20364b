#pragma once

#include <QString>

// Single-instance guard: an exclusive, non-blocking flock on a lock file, held for the life
// of the object. The kernel drops the lock when the process dies, so a crash never blocks
// the next start.
// A lock named by NazwaOkna lives in the user's own folder (FolderBlokad); a lock given as
// a file (Plik) lives where the caller says, e.g. beside the database, so that every process
// using that database meets it whatever its environment.
class TJednaInstancja
{
public:
    enum TMiejsce {
        FolderUzytkownika,
        Plik
    };

    // Name used by the program: the executable's title followed by ":wolmarek:".
    static QString NazwaMuteksu(const QString &exePath);
    // The window program's lock name: NazwaMuteksu and a mark of the installation (the folder
    // that holds its data), so two installations of one user do not exclude each other.
    static QString NazwaOkna(const QString &exePath);
    // The user's own folder for lock files, with a trailing "/": $XDG_RUNTIME_DIR, else
    // /run/user/<uid>, else ~/.cache/RurozedeDudevo (made on demand). A folder is used only
    // when it is a real folder (not a link), owned by the user and closed to others (0700).
    // Empty when none can be had.
    static QString FolderBlokad();
    // The lock file of a name in FolderBlokad(); empty when there is no such folder.
    static QString SciezkaBlokady(const QString &nazwa);

    explicit TJednaInstancja(const QString &nazwaLubPlik, TMiejsce miejsce = FolderUzytkownika);
    ~TJednaInstancja();
    TJednaInstancja(const TJednaInstancja &) = delete;
    TJednaInstancja &operator=(const TJednaInstancja &) = delete;

    // Takes the lock; false when another process holds it or the file cannot be opened
    // (BladOtwarcia() then says why).
    [[nodiscard]] bool Zajmij();
    bool Zajeta() const { return fFd >= 0; }
    void Zwolnij();
    QString BladOtwarcia() const { return fBlad; }
    QString Sciezka() const { return fSciezka; }

    // True when some other process holds the lock of this name right now.
    static bool ZajetaPrzezInny(const QString &nazwaLubPlik, TMiejsce miejsce = FolderUzytkownika);

private:
    QString fSciezka;
    QString fBlad;
    int fFd = -1;
};
