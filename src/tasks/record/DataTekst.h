#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The text form of date-time columns: "yyyy-mm-dd hh:nn:ss", local time, 24-hour clock.
class TDataTekst
{
public:
    static QString Tekst(const QDateTime &D);
    // Reads "yyyy-mm-dd hh:nn:ss" (also without seconds or time) and the day-first form
    // "dd-mm-yyyy hh:nn:ss" that the due-task query accepts; nothing when it is neither.
    static std::optional<QDateTime> Odczytaj(const QString &S);
    // The due-task query's expression that orders both stored forms of dt as
    // "yyyy-mm-dd hh:nn:ss" text.
    static QString WyrazenieDt();
};
