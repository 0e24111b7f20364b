// Arbitrary bytes as an archive to check: the check says whether it is sound without reading
// outside it or failing in any other way. Built with libFuzzer by tests/update/fuzz.sh; in the
// normal build FuzzDriver.cpp drives it.
#include "ArchiwumTestowe.h"
#include "tasks/archive/SprawdzenieZip.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const char *Tmp = std::getenv("TMPDIR");
    static const std::string Plik =
        std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/fuzz-sprawdzenie-" + std::to_string(::getpid()) + ".zip";
    std::FILE *F = std::fopen(Plik.c_str(), "wb");
    if (!F || std::fwrite(Dane, 1, Rozmiar, F) != Rozmiar || std::fclose(F) != 0)
        std::abort();
    TSprawdzenieZip::TOpcje O;
    O.ZDysku = false;
    const TSprawdzenieZip::TWynik W = TSprawdzenieZip::Sprawdz(Plik, O);
    if (!W.Dobre && W.Powod.empty())
        std::abort();
    std::remove(Plik.c_str());
    return 0;
}

std::vector<std::string> FuzzZiarna()
{
    const std::vector<std::pair<std::string, std::string>> Pliki = {
        {"a.txt", std::string(300, 'a')}, {"b/c.txt", "ce\n"}, {"d", std::string()}};
    return {TArchiwumTestowe::Zbuduj(Pliki).Bajty, TArchiwumTestowe::Zbuduj(Pliki, {}, {}, 2).Bajty,
            TFormatZip::Zakonczenie(0, 0, 0, 0)};
}

std::vector<std::string> FuzzSlowa()
{
    return {std::string("PK\x01\x02", 4), std::string("PK\x03\x04", 4),
            std::string("PK\x05\x06", 4), std::string("PK\x06\x06", 4),
            std::string("PK\x06\x07", 4), std::string("\xFF\xFF\xFF\xFF", 4),
            std::string("\x08\x00", 2),   std::string("\x01\x00\x18\x00", 4)};
}
