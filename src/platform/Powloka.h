#pragma once

#include <QString>

// The shell's "open" verb and the batch-code runner.
class TPowloka
{
public:
    // An existing executable file is started detached; anything else goes to xdg-open.
    // Empty text on success, else why the target could not be started.
    [[nodiscard]] static QString Otworz(const QString &cel);
    // Writes `kod` (lines joined with LF, UTF-8, mode 0700) to asbac-<id>.sh in the private
    // temp folder and starts it with /bin/sh detached in its own session, output discarded.
    // Empty text on success, else the failure.
    [[nodiscard]] static QString UruchomKodWsadowy(const QString &idZadania, const QString &kod);
    // Path of the script file of a task (for tests and the report).
    static QString SciezkaSkryptu(const QString &idZadania);
};
