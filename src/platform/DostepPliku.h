#pragma once

#include <cstdint>
#include <cstdio>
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

    // Opens a regular file (a link is followed to it) for reading, without blocking on
    // anything else put under its name (a FIFO, a device): nullptr with `Blad` set otherwise.
    // `Rozmiar` is its size when opened.
    [[nodiscard]] static std::FILE *OtworzZwykly(const std::string &Sciezka, std::uint64_t &Rozmiar,
                                                 std::string &Blad);

    // Flushes the file's data and drops its pages from the page cache, so that what is read
    // next comes from the disk. Returns the error text, empty on success.
    [[nodiscard]] static std::string ZPamieciNaDysk(const std::string &Sciezka);

    // The smallest step of the file's time stamps that its two times let one see: a file
    // system with whole seconds gives both times zero nanoseconds (2 s then, the step of the
    // coarsest ones), a finer one the tick of the clock that stamps changes.
    [[nodiscard]] static std::int64_t KrokCzasuNs(const TOpis &Opis);
};
