#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads a finished ZIP archive back from the disk (its cached pages dropped first) and says
// whether it would restore: the central directory against every local header (name, method,
// flags, CRC, sizes, where the data lies), and every entry's data, on two threads. An entry is
// checked by the checksum its private record holds for the compressed bytes, or else inflated
// and its CRC-32 and size compared.
class TSprawdzenieZip
{
public:
    struct TOpcje
    {
        // Entries (by their place in the central directory) inflated whatever checksum they
        // carry: those compressed in the run that wrote the archive. Without it, only entries
        // without a checksum are inflated.
        const std::vector<bool> *Rozpakuj = nullptr;
        // Asked now and then; answering true stops the check.
        std::function<bool()> Przerwij;
        // Compressed bytes checked, from the worker threads.
        std::function<void(std::uint64_t)> Postep;
        // Drop the file's cached pages before reading.
        bool ZDysku = true;
    };

    struct TWynik
    {
        bool Dobre = false;
        bool Przerwano = false;
        std::string Wpis;  // the first damaged entry, empty when the damage is outside the entries
        std::string Powod; // why
        std::uint64_t Wpisy = 0;
        std::uint64_t Bajty = 0; // size of the archive

        // "<entry>: <reason>", or the reason alone.
        [[nodiscard]] std::string Opis() const;
    };

    [[nodiscard]] static TWynik Sprawdz(const std::string &Archiwum, const TOpcje &Opcje);
    [[nodiscard]] static TWynik Sprawdz(const std::string &Archiwum) { return Sprawdz(Archiwum, TOpcje()); }
};
