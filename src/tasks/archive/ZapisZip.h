#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TLicznikPostepu;
class TListaWpisow;

// Writes one ZIP archive (ZIP64 where sizes or counts need it, UTF-8 names). Entries are
// collected first as packed records (`TListaWpisow`), moved to an unnamed temporary file once
// they pass a few MiB: a tree of a million files must not hold a hundred bytes a file in
// memory. `Zapisz` reads them back in order and writes them as a stream: two threads compress
// the file data with libdeflate ahead of the writer (`TPotokKompresji`, pieces stitched into
// one Deflate stream by `TStrumienDeflate`), incompressible files are stored, unchanged files
// are copied from the previous archive (`TPoprzednieArchiwum`), and the central directory
// goes to a temporary file once it grows. The container itself is `TFormatZip`. Memory stays
// bounded whatever the files hold and however many there are.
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
        // Owner and group, stored when known.
        bool JestWlasciciel = false;
        std::uint32_t Uid = 0;
        std::uint32_t Gid = 0;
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

    TZapisZip();
    ~TZapisZip();
    TZapisZip(const TZapisZip &) = delete;
    TZapisZip &operator=(const TZapisZip &) = delete;

    void Dodaj(const TWpis &Wpis);
    [[nodiscard]] std::size_t Liczba() const;

    // An earlier archive whose entries are copied, compressed as they are, for files whose
    // state still matches the one recorded with them. One that cannot be read is passed over
    // (see `Uwaga`); it never fails the new archive.
    void UzyjPoprzedniego(std::string Archiwum) { fPoprzednie = std::move(Archiwum); }
    // Why the earlier archive was passed over; empty when it was used or none was given.
    [[nodiscard]] const std::string &Uwaga() const { return fUwaga; }
    // Files whose size when read differed from their size when listed (they changed while
    // the archive was written), from the last `Zapisz`.
    [[nodiscard]] const std::vector<std::string> &Zmienione() const { return fZmienione; }
    // Entries the last `Zapisz` copied from the earlier archive.
    [[nodiscard]] std::size_t Skopiowane() const { return fSkopiowane; }
    // Files the last `Zapisz` left out because they could not be read any more (gone since
    // they were listed, no rights, a read error), each as "path: reason". Only such failures of
    // a source entry leave the archive whole; a failure of the archive itself fails it.
    [[nodiscard]] const std::vector<std::string> &Pominiete() const { return fPominiete; }
    // For each entry the last `Zapisz` wrote, in archive order: true unless it was copied from
    // the earlier archive (what a read-back has to inflate).
    [[nodiscard]] const std::vector<bool> &Nowe() const { return fNowe; }
    // Entries of the earlier archive whose data was damaged or could not be read: their files
    // were compressed anew.
    struct TUszkodzenie
    {
        std::size_t Wpisy = 0;
        std::string Wpis; // the first of them
        std::string Powod;
    };
    [[nodiscard]] const TUszkodzenie &Uszkodzenie() const { return fUszkodzenie; }

    // Every entry with data is encrypted with AES-256 in the WinZip AE-2 form under `Haslo`
    // (UTF-8); empty: none is. Entries of an earlier archive are copied only when it was
    // written with the same password (and only unencrypted ones into an unencrypted archive).
    void Szyfruj(std::string Haslo) { fHaslo = std::move(Haslo); }
    // The key of the authentication code of each entry the last `Zapisz` encrypted (by its
    // place in the central directory), for reading the archive back; wiped with the writer.
    using TKluczMac = std::array<unsigned char, 32>;
    [[nodiscard]] const std::vector<std::pair<std::uint64_t, TKluczMac>> &KluczeMac() const
    {
        return fKluczeMac;
    }

    // The pieces of each entry of more than one piece the last `Zapisz` deflated and did not
    // encrypt (by its place in the central directory): compressed and uncompressed bytes of each.
    // Every piece is a Deflate stream of its own that ends on a byte, so a read-back can inflate
    // them one by one into a small buffer with libdeflate.
    using TKawalki = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    [[nodiscard]] const std::vector<std::pair<std::uint64_t, TKawalki>> &Kawalki() const { return fKawalki; }

    // Writes the archive to `Archiwum` (replacing a file of that name). `Przerwij` is asked
    // before each entry; answering true abandons the archive. Returns the error text, empty on
    // success; on failure or abandonment no file is left under `Archiwum`. `Postep`, when
    // given, counts the bytes and files with data as they are written, copied entries included.
    [[nodiscard]] std::string Zapisz(const std::string &Archiwum, const std::function<bool()> &Przerwij = {},
                                     TLicznikPostepu *Postep = nullptr);

private:
    std::unique_ptr<TListaWpisow> fLista;
    std::int64_t fBajtyRazem = 0;
    std::int64_t fPlikiRazem = 0;
    std::string fPoprzednie;
    std::string fHaslo;
    std::string fUwaga;
    std::vector<std::string> fZmienione;
    std::size_t fSkopiowane = 0;
    std::vector<std::string> fPominiete;
    std::vector<bool> fNowe;
    TUszkodzenie fUszkodzenie;
    std::vector<std::pair<std::uint64_t, TKluczMac>> fKluczeMac;
    std::vector<std::pair<std::uint64_t, TKawalki>> fKawalki;
    void ZapomnijKlucze();
};
