#pragma once

#include <QString>

// Where long work (copy, move, archive) stands; sent by the runner at most a few times a second.
struct TPostep
{
    qint64 IdZadania = 0;
    QString NazwaZadania;
    qint64 BajtyZrobione = 0;
    qint64 BajtyRazem = 0; // 0 while unknown
    qint64 PlikiZrobione = 0;
    qint64 PlikiRazem = 0;
    QString Plik; // the file being worked on
};

// What the runner asks of its host (the main window, or the headless mode). Every call
// comes from the runner thread and must return only after the host has done it: the main
// window hands each one over to the window thread with a blocking queued call.
class TGospodarzZadania
{
public:
    virtual ~TGospodarzZadania() = default;
    // Refresh the task list keeping the position (OdswiezDrzewo with Pozycja true).
    virtual void OdswiezDrzewo() = 0;
    virtual void StartAnimacji() = 0;
    // Stop the tray animation and show tray icon 0.
    virtual void StopAnimacji() = 0;
    // Show the text of a message task. Returns at once, without waiting for the user: the
    // window shows it without blocking (several may be open), the headless mode prints it.
    virtual void PokazKomunikat(const QString &tekst) = 0;
    // Enable the runner timer `Timer`.
    virtual void WlaczTimer() = 0;
    // Whether the host shows progress; the work is counted only then.
    virtual bool ChcePostepu() const { return false; }
    // Progress of the running task, at most four times a second while a copy, move or
    // archive works, and once with IdZadania 0 when it has ended. Unlike the calls above it
    // must not block the runner.
    virtual void Postep(const TPostep &) {}
};
