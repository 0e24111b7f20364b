#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TLicznikPostepu;

// Writes one ZIP archive (ZIP64 where sizes or counts need it, UTF-8 names). Entries are
// collected first, packed tightly (a tree of many small files must not cost a few hundred
// bytes a file); `Zapisz` then writes them in that order as a stream: two threads compress
// the file data with libdeflate ahead of the writer, incompressible files are stored, and the
// central directory goes to a temporary file once it grows. Memory stays bounded whatever the
// files hold.
class TZapisZip
{
public:
    enum class TRodzaj : std::uint8_t {
        Plik,
        Folder,
        Link
    };

    struct TWpis
    {
        TRodzaj Rodzaj = TRodzaj::Plik;
        std::string Sciezka;       // the file on disk (Plik), or the link's target text (Link)
        std::string Nazwa;         // name inside the archive, "/" separated, no final "/"
        std::uint64_t Rozmiar = 0; // size when listed
        std::time_t Czas = 0;      // last modification
        std::uint32_t Tryb = 0;    // Unix mode bits, file type included
        // Identity of a file's state. Given (Jest) only for files whose status is known not to
        // change unseen before their data is read; such entries carry it in a private extra
        // field, and a later archive may copy them from this one while it still matches.
        struct TKlucz
        {
            bool Jest = false;
            std::uint64_t Urzadzenie = 0;
            std::uint64_t Wezel = 0;
            std::int64_t CzasNs = 0;
            std::int64_t ZmianaNs = 0;
        } Klucz;
    };

    TZapisZip() = default;
    TZapisZip(const TZapisZip &) = delete;
    TZapisZip &operator=(const TZapisZip &) = delete;

    void Dodaj(const TWpis &Wpis);
    [[nodiscard]] std::size_t Liczba() const { return fWpisy.size(); }

    // An earlier archive whose entries are copied, compressed as they are, for files whose
    // state still matches the one recorded with them. One that cannot be read is passed over
    // (see `Uwaga`); it never fails the new archive.
    void UzyjPoprzedniego(std::string Archiwum) { fPoprzednie = std::move(Archiwum); }
    // Why the earlier archive was passed over; empty when it was used or none was given.
    [[nodiscard]] const std::string &Uwaga() const { return fUwaga; }
    // Entries the last `Zapisz` copied from the earlier archive.
    [[nodiscard]] std::size_t Skopiowane() const { return fSkopiowane; }

    // Writes the archive to `Archiwum` (replacing a file of that name). `Przerwij` is asked
    // before each entry; answering true abandons the archive. Returns the error text, empty on
    // success; on failure or abandonment no file is left under `Archiwum`. `Postep`, when
    // given, counts the bytes and files with data as they are written, copied entries included.
    [[nodiscard]] std::string Zapisz(const std::string &Archiwum, const std::function<bool()> &Przerwij = {},
                                     TLicznikPostepu *Postep = nullptr);

    // An entry as kept until it is written, its fields ordered to leave no padding. The texts
    // live in fTeksty; files of one folder share its path.
    struct TZwarty
    {
        std::uint64_t Rozmiar = 0;
        std::int64_t Czas = 0;
        std::uint64_t Urzadzenie = 0;
        std::uint64_t Wezel = 0;
        std::int64_t CzasNs = 0;
        std::int64_t ZmianaNs = 0;
        const char *Folder = nullptr; // the path up to its last "/" (none: the whole path is in Plik)
        const char *Plik = nullptr;   // the rest of the path
        const char *Nazwa = nullptr;  // nullptr: the name is the end of the path
        // An entry copied from the earlier archive: where its data lies there, and what it is.
        std::uint64_t Poprzedni = 0;
        std::uint64_t PoprzedniSkompresowany = 0;
        std::uint32_t PoprzedniCrc = 0;
        std::uint32_t DlFolderu = 0;
        std::uint32_t DlPliku = 0;
        std::uint32_t DlNazwy = 0;
        std::uint32_t Tryb = 0;
        std::uint32_t Kawalki = 0; // decided by `Zapisz` before the data is written
        TRodzaj Rodzaj = TRodzaj::Plik;
        std::uint8_t Sposob = 0; // decided by `Zapisz`
        std::uint8_t PoprzedniaMetoda = 0;
        bool JestKlucz = false;

        std::string SciezkaTekst() const
        {
            std::string S;
            S.reserve(DlFolderu + 1 + DlPliku);
            if (Folder)
                S.append(Folder, DlFolderu).push_back('/');
            return S.append(Plik, DlPliku);
        }
        std::string NazwaTekst() const
        {
            if (Nazwa)
                return std::string(Nazwa, DlNazwy);
            const std::string S = SciezkaTekst();
            return S.substr(S.size() - DlNazwy);
        }
    };

private:
    const char *Zachowaj(const char *Tekst, std::size_t Dlugosc);

    std::deque<TZwarty> fWpisy;
    std::vector<std::unique_ptr<char[]>> fTeksty;
    char *fMiejsce = nullptr; // free space of the newest block of fTeksty
    std::size_t fWolne = 0;
    // Folder paths stored lately: a walk goes back to a parent after each subfolder.
    std::pair<const char *, std::uint32_t> fFoldery[8] = {};
    std::size_t fNastFolder = 0;
    std::string fPoprzednie;
    std::string fUwaga;
    std::size_t fSkopiowane = 0;
};
