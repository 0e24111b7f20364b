#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class TLicznikPostepu;

// Writes one ZIP archive (ZIP64 where sizes or counts need it, UTF-8 names). Entries are
// collected first; `Zapisz` then packs them in that order. Two threads compress the file data
// with libdeflate ahead of libzip, which receives the finished Deflate data through a source
// of its own; incompressible files are stored. Memory stays bounded whatever the tree holds.
class TZapisZip
{
public:
    enum class TRodzaj { Plik, Folder, Link };

    struct TWpis
    {
        TRodzaj Rodzaj = TRodzaj::Plik;
        std::string Sciezka;       // the file on disk (Plik), or the link's target text (Link)
        std::string Nazwa;         // name inside the archive, "/" separated, no final "/"
        std::uint64_t Rozmiar = 0; // size when listed
        std::time_t Czas = 0;      // last modification
        std::uint32_t Tryb = 0;    // Unix mode bits, file type included
    };

    void Dodaj(TWpis Wpis) { fWpisy.push_back(std::move(Wpis)); }
    [[nodiscard]] std::size_t Liczba() const { return fWpisy.size(); }

    // Writes the archive to `Archiwum` (replacing a file of that name). `Przerwij` is asked
    // before each entry; answering true abandons the archive. Returns the error text, empty on
    // success; on failure or abandonment no file is left under `Archiwum`. `Postep`, when
    // given, counts the bytes and files with data as libzip takes them in.
    [[nodiscard]] std::string Zapisz(const std::string &Archiwum,
                                     const std::function<bool()> &Przerwij = {},
                                     TLicznikPostepu *Postep = nullptr);

private:
    std::vector<TWpis> fWpisy;
};
