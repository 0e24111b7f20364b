#pragma once

#include <QString>

// What the task list needs from the main window that owns the runner and the timers.
class TGospodarzListy
{
public:
    virtual ~TGospodarzListy() = default;
    // A runner exists (the window's field Zadanie is set).
    virtual bool RunnerAktywny() const = 0;
    // Create a runner for one task (WykonajZadanie = id), keep it as Zadanie and start it.
    virtual void WykonajNatychmiast(const QString &id) = 0;
    // After a save in the editor: when the general timer's tick counter is below 180, set
    // it to 181 and enable the runner timer at once.
    virtual void PoZapisieZadania() = 0;
    // "Sprawdź archiwa": a runner that checks the archives of the tasks `ids` (separated by ",").
    virtual void SprawdzArchiwa(const QString &ids) { (void)ids; }
};
