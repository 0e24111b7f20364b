#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A piece of a file read ahead: reads that follow one another cost one read of the file
// between them, not one each.
class TOknoPliku
{
public:
    static constexpr std::size_t ROZMIAR = 1u << 20;

    TOknoPliku();

    // `Ile` (at most ROZMIAR) bytes at `Od`, valid until the next call; nullptr when the file
    // holds fewer.
    const unsigned char *Czytaj(std::FILE *F, std::uint64_t Od, std::size_t Ile);

private:
    std::vector<unsigned char> fBufor;
    std::uint64_t fOd = 0;
    std::size_t fDlugosc = 0;
};
