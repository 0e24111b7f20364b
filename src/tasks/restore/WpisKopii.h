#pragma once

#include <cstdint>
#include <string>

// One entry of a backup, as an archive's central directory or a dated folder gives it.
struct TWpisKopii
{
    enum class TRodzaj : std::uint8_t {
        Plik,
        Folder,
        Link,
        Inny // a device, a FIFO: listed, never restored
    };

    TRodzaj Rodzaj = TRodzaj::Plik;
    std::string Nazwa;         // relative path as stored, "/" separated, no final "/"
    std::uint64_t Rozmiar = 0; // uncompressed
    std::int64_t CzasNs = 0;   // modification time, nanoseconds since the epoch
    std::uint32_t Tryb = 0;    // permission bits
    std::int64_t Uid = -1;     // owner and group when stored, else -1
    std::int64_t Gid = -1;
    // Archive entries only.
    std::uint32_t Crc = 0;
    std::uint64_t Indeks = 0; // position in the central directory
    std::uint16_t Metoda = 0;
    bool Zaszyfrowany = false;
};
