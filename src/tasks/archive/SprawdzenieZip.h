#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads a finished ZIP archive back from the disk (its cached pages dropped first) and says
// whether it would restore: the central directory against every local header (name, method,
// flags, CRC, sizes, where the data lies), and every entry's data, on as many threads as the
// writer compresses on. An entry is checked by the checksum its private record holds for the
// compressed bytes, or else inflated and its CRC-32 and size compared. An entry encrypted in the WinZip AE-2 form is checked by its
// authentication code when its key is given, and by its checksum when it has one.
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
        // The key (32 bytes) of the authentication code of an encrypted entry (by its place in
        // the central directory), nullptr when it is not known: entries encrypted in the run
        // that wrote the archive are checked by their code.
        std::function<const unsigned char *(std::uint64_t Indeks)> KluczMac;
        // The pieces (compressed and uncompressed bytes) an entry compressed in that run was
        // deflated in, by its place in the central directory; nullptr when not known. Each
        // piece is a Deflate stream of its own, inflated alone with libdeflate: faster than
        // streaming the whole entry through zlib, in a piece's memory.
        std::function<const std::vector<std::pair<std::uint32_t, std::uint32_t>> *(std::uint64_t Indeks)>
            Kawalki;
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
