/*
 * Serves reads from a buffer filled in blocks of ROZMIAR bytes starting at the offset asked for,
 * and goes back to the file only when a request reaches outside it.
 */
#include "tasks/archive/OknoPliku.h"

#include <sys/types.h>

#include <limits>

TOknoPliku::TOknoPliku() : fBufor(ROZMIAR) {}

const unsigned char *TOknoPliku::Czytaj(std::FILE *F, std::uint64_t Od, std::size_t Ile)
{
    if (Ile > fBufor.size())
        return nullptr;
    // Compared without sums: an offset read from a damaged file may lie near 2^64.
    if (Od < fOd || Od - fOd > fDlugosc || Ile > fDlugosc - (Od - fOd)) {
        // Emptied before the seek, so a failure cannot leave old bytes filed under the new offset.
        fOd = Od;
        fDlugosc = 0;
        if (Od > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())
            || fseeko(F, static_cast<off_t>(Od), SEEK_SET) != 0)
            return nullptr;
        fDlugosc = std::fread(fBufor.data(), 1, fBufor.size(), F);
        if (fDlugosc < Ile)
            return nullptr;
    }
    return fBufor.data() + (Od - fOd);
}
