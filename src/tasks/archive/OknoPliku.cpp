#include "tasks/archive/OknoPliku.h"

TOknoPliku::TOknoPliku() : fBufor(ROZMIAR) {}

const unsigned char *TOknoPliku::Czytaj(std::FILE *F, std::uint64_t Od, std::size_t Ile)
{
    if (Od < fOd || Od + Ile > fOd + fDlugosc) {
        fOd = Od;
        fDlugosc = 0;
        if (Ile > fBufor.size() || std::fseek(F, static_cast<long>(Od), SEEK_SET) != 0)
            return nullptr;
        fDlugosc = std::fread(fBufor.data(), 1, fBufor.size(), F);
        if (fDlugosc < Ile)
            return nullptr;
    }
    return fBufor.data() + (Od - fOd);
}
