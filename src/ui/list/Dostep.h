#pragma once

#include <QString>

class QWidget;
class TAplikacja;

// The access password that guards the commands changing the task list or ending the
// program. The core's OpcHasloUstawione holds the stored hash; OpcHasloWprowadzone holds
// that same hash once the user proved the password in this run (never the typed text), so
// "unlocked" stays the comparison of the two fields.
class TDostep
{
public:
    // True when the caller may go on; asks with TfHaslo at most once per run.
    static bool Weryfikacja(TAplikacja &app, QWidget *parent);
    static bool Odblokowane(const TAplikacja &app);

    // Sets (or with an empty text removes) the password, unlocks for this run and writes
    // "Password" to config.ini. False when the file could not be written.
    [[nodiscard]] static bool UstawHaslo(TAplikacja &app, const QString &haslo);
};
