#pragma once

#include <QString>

// Single-instance guard: an exclusive, non-blocking flock on a lock file named after the
// mutex name ("Rurozededudevo:wolmarek:"), held for the life of the object. The kernel
// drops the lock when the process dies, so a crash never blocks the next start.
class TJednaInstancja
{
public:
    // Name used by the program: the executable's title followed by ":wolmarek:".
    static QString NazwaMuteksu(const QString &exePath);
    // Folder holding the lock files: $XDG_RUNTIME_DIR, else the temp folder.
    static QString SciezkaBlokady(const QString &nazwa);

    explicit TJednaInstancja(const QString &nazwa);
    ~TJednaInstancja();
    TJednaInstancja(const TJednaInstancja &) = delete;
    TJednaInstancja &operator=(const TJednaInstancja &) = delete;

    // Takes the lock; false when another process holds it (or the file cannot be made).
    [[nodiscard]] bool Zajmij();
    bool Zajeta() const { return fFd >= 0; }
    void Zwolnij();

    // True when some other process holds the lock of this name right now.
    static bool ZajetaPrzezInny(const QString &nazwa);

private:
    QString fSciezka;
    int fFd = -1;
};
