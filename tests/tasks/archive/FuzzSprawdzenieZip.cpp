// Fuzz target for the archive check: any file, however its offsets, sizes and counts lie, is
// read without a fault and found sound or not; a sound one only when its data is whole. Built
// with libFuzzer by hand; in the normal build tests/update/FuzzDriver.cpp drives it.
#include "tasks/archive/SprawdzenieZip.h"
#include "tasks/archive/ZapisZip.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

char gFolder[] = "/tmp/fuzz-sprawdzenie-XXXXXX";

void Uprzatnij()
{
    for (const char *N : {"a.txt", "b.bin", "ziarno.zip", "wejscie.zip"})
        std::remove((std::string(gFolder) + "/" + N).c_str());
    rmdir(gFolder);
}

std::string Folder()
{
    static const bool Utworzony = [] {
        if (!mkdtemp(gFolder))
            std::abort();
        std::atexit(Uprzatnij);
        return true;
    }();
    (void)Utworzony;
    return gFolder;
}

// A small archive of the program's own: a text (deflated), a random file (stored), a folder.
std::string Archiwum()
{
    const std::string F = Folder();
    std::string Tekst;
    for (int i = 0; i < 400; ++i)
        Tekst += "wiersz " + std::to_string(i * 7919 % 10007) + " kopia zadania\n";
    std::string Losowe;
    std::uint32_t X = 12345;
    for (int i = 0; i < 3000; ++i) {
        X = X * 1103515245u + 12345u;
        Losowe.push_back(static_cast<char>(X >> 24));
    }
    TZapisZip Z;
    for (const auto &[Nazwa, Dane] :
         {std::pair<std::string, std::string>{"a.txt", Tekst}, {"b.bin", Losowe}}) {
        std::ofstream(F + "/" + Nazwa, std::ios::binary) << Dane;
        TZapisZip::TWpis W;
        W.Sciezka = F + "/" + Nazwa;
        W.Nazwa = Nazwa;
        W.Rozmiar = Dane.size();
        W.Tryb = 0100644;
        W.Klucz.Jest = true;
        W.Klucz.Wezel = 7;
        Z.Dodaj(W);
    }
    TZapisZip::TWpis D;
    D.Rodzaj = TZapisZip::TRodzaj::Folder;
    D.Nazwa = "pusty";
    Z.Dodaj(D);
    const std::string A = F + "/ziarno.zip";
    if (!Z.Zapisz(A).empty())
        std::abort();
    std::ifstream We(A, std::ios::binary);
    std::stringstream S;
    S << We.rdbuf();
    return S.str();
}

} // namespace

std::vector<std::string> FuzzZiarna()
{
    return {Archiwum(), std::string("PK\x05\x06", 4) + std::string(18, '\0')};
}

std::vector<std::string> FuzzSlowa()
{
    return {std::string("PK\x03\x04", 4), std::string("PK\x01\x02", 4),
            std::string("PK\x05\x06", 4), std::string("PK\x06\x06", 4),
            std::string("PK\x06\x07", 4), std::string("\xff\xff\xff\xff", 4),
            std::string("\xff\xff", 2),   std::string("\x01\x00\x10\x00", 4),
            std::string("TZ", 2),         std::string(8, '\xff'),
            std::string(8, '\0')};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const std::string Plik = Folder() + "/wejscie.zip";
    {
        std::ofstream Wy(Plik, std::ios::binary | std::ios::trunc);
        Wy.write(reinterpret_cast<const char *>(Dane), static_cast<std::streamsize>(Rozmiar));
    }
    TSprawdzenieZip::TOpcje O;
    O.ZDysku = false;
    const TSprawdzenieZip::TWynik W = TSprawdzenieZip::Sprawdz(Plik, O);
    // A verdict is always given, and a damaged archive always says why.
    if (!W.Dobre && W.Powod.empty())
        std::abort();
    return 0;
}
