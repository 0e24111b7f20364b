#pragma once

#include "tasks/archive/ZapisZip.h"

#include <cstdint>
#include <string>
#include <vector>

// An entry read back from the list while the archive is written, with what the writer decided
// for its data.
struct TWpisZapisu
{
    // How an entry's data is written.
    enum class TSposob : std::uint8_t {
        BezDanych, // folder or empty file
        Tekst,     // link: its target text, stored
        Deflate,   // pieces compressed by the workers
        ZPliku,    // the file as it is, stored
        Kopia,     // compressed data copied from the earlier archive
    };

    std::uint64_t Rozmiar = 0;
    std::int64_t Czas = 0;
    std::uint64_t Urzadzenie = 0;
    std::uint64_t Wezel = 0;
    std::int64_t CzasNs = 0;
    std::int64_t ZmianaNs = 0;
    std::uint32_t Tryb = 0;
    std::uint32_t Uid = 0;
    std::uint32_t Gid = 0;
    bool JestWlasciciel = false;
    TZapisZip::TRodzaj Rodzaj = TZapisZip::TRodzaj::Plik;
    bool JestKlucz = false;
    std::string Sciezka;
    std::string Nazwa;
    // An entry copied from the earlier archive: where its data lies there, and what it is.
    std::uint64_t Poprzedni = 0;
    std::uint64_t PoprzedniSkompresowany = 0;
    std::uint32_t PoprzedniCrc = 0;
    std::uint32_t Kawalki = 0;
    TSposob Sposob = TSposob::BezDanych;
    std::uint8_t PoprzedniaMetoda = 0;
    std::uint64_t PoprzedniaSuma = 0; // checksum of the compressed bytes, checked before the copy
    std::vector<bool> Zapisane;       // pieces kept as stored blocks; empty: none
};
