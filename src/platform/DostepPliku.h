#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// What the compression tasks ask of the file system beyond the standard library.
class TDostepPliku
{
public:
    enum class TRodzaj {
        Inny,
        Plik,
        Folder,
        Link
    };

    struct TOpis
    {
        TRodzaj Rodzaj = TRodzaj::Inny;
        std::uint64_t Rozmiar = 0;
        std::time_t Czas = 0;   // last modification
        std::uint32_t Tryb = 0; // st_mode
        // What tells an unchanged file from a changed one between two runs.
        std::uint64_t Urzadzenie = 0;
        std::uint64_t Wezel = 0;
        std::int64_t CzasNs = 0;   // last modification, nanoseconds
        std::int64_t ZmianaNs = 0; // last status change, nanoseconds
        std::uint32_t Uid = 0;
        std::uint32_t Gid = 0;
    };

    // The entry itself (a link is not followed). False when it cannot be examined.
    [[nodiscard]] static bool Opisz(const std::string &Sciezka, TOpis &Opis);
    // The coarse clock that stamps file status changes, in nanoseconds.
    [[nodiscard]] static std::int64_t ZegarNs();
    [[nodiscard]] static bool Czytelny(const std::string &Sciezka);

    // Linux counterpart of "opened for reading and writing with no sharing": false when the
    // file has no write permission bit, cannot be opened for reading and writing, or is held
    // open by another process (a write lease cannot be taken). Where leases are not permitted
    // (another owner, a file system without them) the permission tests decide alone.
    [[nodiscard]] static bool WolnyDoZapisu(const std::string &Sciezka);

    // Flushes the file and the folder that holds it to the disk. Returns the error text, empty
    // on success.
    [[nodiscard]] static std::string Utrwal(const std::string &Sciezka);
};
