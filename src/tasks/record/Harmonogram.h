#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The next-planned-time rule of a task's cycle.
class THarmonogram
{
public:
    // True for cycles that move dt on; false for 0 and for codes outside the cycle table,
    // which are treated as no repetition.
    static bool Powtarzany(int Cykl);
    // dt moved on by one cycle, on wall-clock values (no daylight-saving correction), as a naive
    // value (see TZegar); month cycles keep the time of day and clamp the day to the target
    // month's last day. Nothing when the cycle does not repeat.
    static std::optional<QDateTime> NastepnyTermin(const QDateTime &Dt, int Cykl);
    // The same on date-time text; nothing when the cycle does not repeat or Dt is not a date-time.
    static std::optional<QString> NastepnyTermin(const QString &Dt, int Cykl);
    // Dt moved on by whole cycles to the first planned time that is not earlier than Teraz (Dt
    // itself when it is not); both are read as wall-clock values. Nothing when the cycle does not
    // repeat.
    static std::optional<QDateTime> PierwszyNieminiony(const QDateTime &Dt, int Cykl, const QDateTime &Teraz);
};
