#pragma once

#include "tasks/archive/UchwytPliku.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes written once and read back once in order: kept in memory up to a limit, then moved to
// an unnamed temporary file, so that a million entries do not hold a hundred megabytes. Where
// no temporary file can be made they all stay in memory.
class TBuforOdkladany
{
public:
    // `Opis` begins the error texts ("plik tymczasowy ...: ").
    TBuforOdkladany(std::size_t WPamieci, std::string Opis);

    // Appended bytes; `Odloz` after each record moves them out once there are enough.
    std::string &Pamiec() { return fPamiec; }
    [[nodiscard]] bool Odloz(std::string &Blad);

    // Reading from the start: `Czytaj` gives exactly `Ile` bytes (false at the end, or with
    // `Blad` set when the file fails), `CzytajCzesc` up to `Najwyzej` (0 at the end, -1 with
    // `Blad` set).
    [[nodiscard]] bool Start(std::string &Blad);
    [[nodiscard]] bool Czytaj(void *Dokad, std::size_t Ile, std::string &Blad);
    [[nodiscard]] std::int64_t CzytajCzesc(void *Dokad, std::size_t Najwyzej, std::string &Blad);

private:
    std::string BladPliku() const;

    const std::size_t fWPamieci;
    const std::string fOpis;
    std::string fPamiec; // the bytes after those in the file
    TUchwytPliku fPlik;
    bool fBezPliku = false;
    bool fKoniecPliku = false; // while reading: the file is read through
    std::size_t fOd = 0;       // while reading: the next byte of fPamiec
};
