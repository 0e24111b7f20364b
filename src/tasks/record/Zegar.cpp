/*
 * Gives the local time as a naive value, or the reading set by a test, which all threads share
 * under one mutex.
 */
#include "tasks/record/Zegar.h"

#include <QMutex>
#include <QTimeZone>

namespace {
QMutex MutexZegara;
QDateTime UstawionyCzas; // under MutexZegara
} // namespace

QDateTime TZegar::Teraz()
{
    {
        QMutexLocker l(&MutexZegara);
        if (UstawionyCzas.isValid())
            return UstawionyCzas;
    }
    return Naiwny(QDateTime::currentDateTime());
}

QDateTime TZegar::Naiwny(const QDateTime &D)
{
    return QDateTime(D.date(), D.time(), QTimeZone::utc());
}

void TZegar::UstawDlaTestow(const QDateTime &N)
{
    QMutexLocker l(&MutexZegara);
    // An invalid value clears the reading, and Teraz then falls through to the system clock.
    UstawionyCzas = N.isValid() ? Naiwny(N) : QDateTime();
}
