#pragma once

#include <QString>

#include <functional>

// The shell's "open" verb and the batch-code runner.
class TPowloka
{
public:
    // An existing executable file is started detached; anything else goes to xdg-open.
    // Empty text on success, else why the target could not be started.
    [[nodiscard]] static QString Otworz(const QString &cel);
    // Writes `kod` (lines joined with LF, UTF-8, mode 0700) to asbac-<id>.sh in the private
    // temp folder and runs it with /bin/sh in its own session (so its process group is its
    // own), standard output discarded, and waits for it. Empty text when it ended with 0;
    // else why not: its exit code or signal with the last line of its standard error (of
    // which the last 64 KiB are kept), a script still running after `limitMs` (left running;
    // 0 or less: no bound), or a stop asked by `przerwij` (polled every 100 ms), which ends
    // the whole process group. The script file is deleted when the call returns, whatever
    // the outcome.
    [[nodiscard]] static QString UruchomKodWsadowy(const QString &idZadania, const QString &kod,
                                                   qint64 limitMs = 0,
                                                   const std::function<bool()> &przerwij = {});
    // Path of the script file of a task (for tests and the report).
    static QString SciezkaSkryptu(const QString &idZadania);

private:
    static QString CzekajNaSkrypt(const QString &sciezka, qint64 limitMs,
                                  const std::function<bool()> &przerwij);
};
