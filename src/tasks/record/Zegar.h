#pragma once

#include <QDateTime>

// The local wall-clock reading that the schedule, the due test and the run stamp use. Schedule
// values are wall-clock values, not instants: they are carried as naive date-times (UTC serves
// only as a carrier), so a time inside the skipped spring hour stays valid and the repeated
// autumn hour compares as the clock shows it.
class TZegar
{
public:
    static QDateTime Teraz();
    // The fields of D, read as they stand, as a naive value.
    static QDateTime Naiwny(const QDateTime &D);
    // Tests set the reading (a naive value); an invalid value gives the real clock back.
    static void UstawDlaTestow(const QDateTime &Naiwny);
};
