#pragma once

#include "tasks/archive/UchwytPliku.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The archive being written, in order; a local header may be written again once its entry's
// sizes are known. Errors name the archive.
class TWyjscieArchiwum
{
public:
    TWyjscieArchiwum();
    TWyjscieArchiwum(const TWyjscieArchiwum &) = delete;
    TWyjscieArchiwum &operator=(const TWyjscieArchiwum &) = delete;

    [[nodiscard]] bool Otworz(const std::string &Sciezka, std::string &Blad);
    bool Pisz(const void *Dane, std::size_t N, std::string &Blad);
    bool Pisz(const std::string &B, std::string &Blad) { return Pisz(B.data(), B.size(), Blad); }
    // `B` over the bytes at `Gdzie`; writing goes on at the end.
    bool Popraw(std::uint64_t Gdzie, const std::string &B, std::string &Blad);
    // Drops everything from `Gdzie` on (an entry left out after its first bytes were written);
    // writing goes on from there.
    bool Cofnij(std::uint64_t Gdzie, std::string &Blad);
    bool Zamknij(std::string &Blad);
    [[nodiscard]] std::uint64_t Pozycja() const { return fPoz; }

private:
    std::string BladPliku() const;

    std::vector<char> fBufor; // the stream's buffer: it outlives the stream
    std::string fSciezka;
    TUchwytPliku fPlik;
    std::uint64_t fPoz = 0;
};
