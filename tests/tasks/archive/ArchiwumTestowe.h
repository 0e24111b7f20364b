#pragma once

#include "tasks/archive/FormatZip.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A small archive put together from the format's own pieces, every entry stored with a state
// record, so that a test can damage any field of it and knows where each one lies.
struct TArchiwumTestowe
{
    struct TWpis
    {
        std::string Nazwa;
        std::string Dane;
        TFormatZip::TPolaStanu Pola{};
        std::uint64_t Lokalny = 0;   // offset of the local header
        std::uint64_t Centralny = 0; // offset of the central record
    };

    std::vector<TWpis> Wpisy;
    std::string Bajty;
    std::uint64_t PoczatekSpisu = 0;
    std::uint64_t Koniec = 0; // offset of the end record

    // Entries with these names and data; their state fields are made up (the size field is
    // the data's size) unless `Pola` gives them. `ZmienCentralny` may change what the central
    // record of entry `i` says before it is written. A record of version 1 goes into both
    // headers, one of version 2 (with the checksum of the data) into the central record only.
    static TArchiwumTestowe Zbuduj(
        const std::vector<std::pair<std::string, std::string>> &Pliki,
        const std::vector<TFormatZip::TPolaStanu> &Pola = {},
        const std::function<void(std::size_t, TFormatZip::TNaglowek &)> &ZmienCentralny = {},
        int WersjaStanu = 1);

    // Little-endian values written over the bytes at `Gdzie`.
    void Wpisz16(std::uint64_t Gdzie, std::uint32_t V);
    void Wpisz32(std::uint64_t Gdzie, std::uint32_t V);
};
