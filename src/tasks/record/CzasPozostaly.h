#pragma once

#include <QDateTime>
#include <QString>

// Text of the "Pozostało" column and of the headless task list: the time left until a
// planned time.
class TCzasPozostaly
{
public:
    // teraz: local wall-clock time; slot: the row's dt text (or whole seconds).
    static QString Tekst(const QString &slot, const QDateTime &teraz);
    // Both stored forms of dt; invalid when the text is neither.
    static QDateTime ParsujDate(const QString &tekst);
};
