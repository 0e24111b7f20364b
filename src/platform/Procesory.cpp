/*
 * Counts usable processors from the affinity mask; an unreadable or empty mask falls back to
 * hardware threads, then 1.
 */
#include "platform/Procesory.h"

#include <sched.h>

#include <thread>

int TProcesory::Dostepne()
{
    cpu_set_t Zbior;
    CPU_ZERO(&Zbior);
    if (sched_getaffinity(0, sizeof Zbior, &Zbior) == 0) {
        const int N = CPU_COUNT(&Zbior);
        if (N > 0)
            return N;
    }
    const unsigned N = std::thread::hardware_concurrency();
    return N > 0 ? static_cast<int>(N) : 1;
}
