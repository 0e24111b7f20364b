// Arbitrary bytes as the previous archive of a task: the reader refuses them or finds entries
// whose data lies inside the file, and checks and copies them without reading anywhere else.
// Built with libFuzzer by tests/update/fuzz.sh; in the normal build FuzzDriver.cpp drives it.
#include "ArchiwumTestowe.h"
#include "tasks/archive/PoprzednieArchiwum.h"
#include "tasks/archive/RekordStanu.h"
#include "tasks/archive/WyjscieArchiwum.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const char *Tmp = std::getenv("TMPDIR");
    static const std::string Plik =
        std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/fuzz-poprzednie-" + std::to_string(::getpid()) + ".zip";
    static TWyjscieArchiwum Wy;
    static const bool Otwarte = [] {
        std::string Blad;
        return Wy.Otworz("/dev/null", Blad);
    }();
    if (!Otwarte)
        std::abort();
    std::FILE *F = std::fopen(Plik.c_str(), "wb");
    if (!F || std::fwrite(Dane, 1, Rozmiar, F) != Rozmiar || std::fclose(F) != 0)
        std::abort();

    // Every central record the bytes seem to hold is looked up by the state it records, as the
    // writer does for a file in that state, then checked and copied.
    TPoprzednieArchiwum A;
    if (A.Otworz(Plik).empty()) {
        for (std::size_t i = 0; i + TFormatZip::DL_CENTRALNEGO <= Rozmiar; ++i) {
            const unsigned char *C = Dane + i;
            if (TFormatZip::Wez32(C) != TFormatZip::SYGN_CENTRALNY)
                continue;
            const std::size_t Dodatki = i + 46 + TFormatZip::Wez16(C + 28),
                              DlDodatkow = TFormatZip::Wez16(C + 30);
            if (Dodatki + DlDodatkow > Rozmiar)
                continue;
            std::uint64_t RozmiarWpisu = TFormatZip::Wez32(C + 24);
            if (RozmiarWpisu == TFormatZip::MAX32 && DlDodatkow >= 12
                && TFormatZip::Wez16(Dane + Dodatki) == 1)
                RozmiarWpisu = TFormatZip::Wez64(Dane + Dodatki + 4);
            TRekordStanu R;
            if (!TRekordStanu::Znajdz(Dane + Dodatki, DlDodatkow, RozmiarWpisu, R))
                continue;
            const TFormatZip::TPolaStanu Pola{R.Urzadzenie, R.Wezel, R.Rozmiar,
                                              static_cast<std::uint64_t>(R.CzasNs),
                                              static_cast<std::uint64_t>(R.ZmianaNs)};
            TPoprzednieArchiwum::TZnaleziony Z;
            if (!A.Znajdz(Pola, Z))
                continue;
            if (Z.Dane > Rozmiar || Z.Skompresowany > Rozmiar - Z.Dane)
                std::abort();
            std::uint64_t Suma = 0;
            std::string Powod, Blad;
            if (A.Sprawdz(Z, Suma, Powod) && !A.Kopiuj(Z.Dane, Z.Skompresowany, Wy, Blad))
                std::abort();
        }
    }
    std::remove(Plik.c_str());
    return 0;
}

std::vector<std::string> FuzzZiarna()
{
    const std::vector<std::pair<std::string, std::string>> Pliki = {
        {"a.txt", std::string(300, 'a')}, {"b/c.txt", "ce\n"}, {"d", std::string()}};
    std::vector<std::string> Z;
    Z.push_back(TArchiwumTestowe::Zbuduj(Pliki).Bajty);
    Z.push_back(TArchiwumTestowe::Zbuduj(Pliki, {}, [](std::size_t i, TFormatZip::TNaglowek &H) {
                    if (i == 1)
                        H.Polozenie += std::uint64_t(1) << 32; // ZIP64 offset in the central record
                    if (i == 2)
                        H.Zip64 = true;
                }).Bajty);
    Z.push_back(TArchiwumTestowe::Zbuduj(Pliki, {}, {}, 2).Bajty);
    Z.push_back(TFormatZip::Zakonczenie(0, 0, 0, 0));
    return Z;
}

std::vector<std::string> FuzzSlowa()
{
    return {std::string("PK\x01\x02", 4),       std::string("PK\x03\x04", 4),
            std::string("PK\x05\x06", 4),       std::string("PK\x06\x06", 4),
            std::string("PK\x06\x07", 4),       std::string("\xFF\xFF\xFF\xFF", 4),
            std::string("\xFF\xFF", 2),         std::string("\xF0\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8),
            std::string("\x01\x00\x18\x00", 4), std::string("TZ+\x00\x01", 5),
            std::string("\x00\x00\x00\x00", 4)};
}
