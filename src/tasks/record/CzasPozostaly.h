#pragma once

#include "tasks/record/Kody.h"

#include <QDateTime>
#include <QString>

// Text of the "Pozostało" column and of the headless task list: the time left until a
// planned time.
class TCzasPozostaly
{
public:
    // teraz: local wall-clock time; slot: the row's dt text (or whole seconds).
    static QString Tekst(const QString &slot, const QDateTime &teraz);
    // Tekst() in the language of the program's texts: only its day form has words.
    static QString Wyswietlany(const QString &tekst);
    // Both stored forms of dt; invalid when the text is neither.
    static QDateTime ParsujDate(const QString &tekst);
    // More than `godziny` clock hours between the planned time and teraz: the wall-clock
    // fields are compared, so a daylight-saving change in between neither adds nor takes
    // away an hour.
    static bool PoTolerancji(const QDateTime &termin, const QDateTime &teraz, int godziny);
    // A waiting task whose planned time dt lies beyond the tolerance: shown as "Zaległe".
    static bool Zalegle(TStatusZadania status, const QString &dt, const QDateTime &teraz, int godziny);
    // The whole column, for the window and the headless list alike: WTrakcie for a running
    // task, "---" for a done or abandoned one (it never runs again), ZalegleTekst for a
    // waiting one past its time beyond the tolerance (zalegle), else Wyswietlany(Tekst()).
    static QString Kolumna(TStatusZadania status, const QString &dt, const QDateTime &teraz, bool zalegle,
                           const QString &WTrakcie, const QString &ZalegleTekst);
};
