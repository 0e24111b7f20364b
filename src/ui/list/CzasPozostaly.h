#pragma once

#include <QDateTime>
#include <QString>

// Text of the "Pozostało" column: the time left until a planned time.
class TCzasPozostaly
{
public:
    // now: local wall-clock time; slot: the row's dt text (or whole seconds).
    static QString Tekst(const QString &slot, const QDateTime &teraz);
    // "45 s", "12 m 5 s", "3 h 20 min", "2 dni 4 h".
    static QString CzasTrwania(qint64 sekundy);
    // Local wall-clock fields read as if they were UTC, as the stored texts are compared.
    static qint64 SekundyLokalne(const QDateTime &dt);
    static QDateTime ParsujDate(const QString &tekst);
};
