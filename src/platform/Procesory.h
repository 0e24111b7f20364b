#pragma once

// Processors this process may run on: those of its affinity mask (a service or `taskset` may
// give it fewer than the machine has), at least 1.
class TProcesory
{
public:
    static int Dostepne();
};
