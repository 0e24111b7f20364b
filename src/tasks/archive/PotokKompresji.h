#pragma once

#include "tasks/archive/StrumienDeflate.h"
#include "tasks/archive/WpisZapisu.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct libdeflate_compressor;

// Compression ahead of the writer: the writer reads and decides the entries a little ahead of
// itself into a window; workers take the pieces of the entries to deflate from it in archive
// order and queue them in that order; the writer takes them from the front and drops the
// entries it has written. The pieces compressed or waiting hold at most `Budzet` input bytes
// (one piece whatever its size), so memory stays bounded however fast the writer is.
class TPotokKompresji
{
public:
    static constexpr std::size_t KAWALEK = 2u << 20; // input bytes of one compression job
    static constexpr std::size_t BUDZET = 8u << 20;  // input bytes compressed ahead of the writer

    // The next entry of the archive, its way of writing decided; false with `Blad` set when the
    // list fails.
    using TZrodlo = std::function<bool(TWpisZapisu &W, std::string &Blad)>;
    // Up to `Ile` bytes of the file `Sciezka` from `Od`: the count read, or -1 with `Blad` set.
    using TCzytnik = std::function<std::int64_t(const std::string &Sciezka, std::uint64_t Od, std::size_t Ile,
                                                std::uint8_t *Bufor, std::string &Blad)>;

    struct TKawalek
    {
        std::size_t Wpis = 0;    // index of the entry in the archive
        std::uint32_t Numer = 0; // of the piece in its entry
        std::vector<std::uint8_t> Dane;
        std::size_t Dlugosc = 0;   // compressed bytes in Dane
        std::uint64_t Wejscie = 0; // input bytes read
        std::size_t Rezerwa = 0;   // bytes counted against the budget
        std::uint32_t Crc = 0;
        bool Gotowy = false;
        std::string Blad;
        // The failure was the source file's (gone, unreadable), not the compression's.
        bool BladZrodla = false;
    };

    // `Liczba` entries come from `Zrodlo`; an entry to deflate has `Kawalki` pieces of `Kawalek`
    // bytes (the last one shorter). The files are read with `Czytnik`, the plain file reader
    // when none is given.
    TPotokKompresji(TZrodlo Zrodlo, std::size_t Liczba, std::size_t Kawalek = KAWALEK,
                    std::size_t Budzet = BUDZET, TCzytnik Czytnik = {});
    ~TPotokKompresji();
    TPotokKompresji(const TPotokKompresji &) = delete;
    TPotokKompresji &operator=(const TPotokKompresji &) = delete;

    void Start(int Watki);
    void Stop();

    // Workers for this machine: two, and more where it has many processors to spare (each holds
    // a piece and a compressor, a few MiB).
    static int Watki();

    // Entry `i`, the one after the last asked for: the entries before it are dropped and the
    // window is filled ahead of it. Writer only. Nullptr with `Blad` set when the list fails.
    const TWpisZapisu *Wpis(std::size_t i, std::string &Blad);

    // The next piece in archive order, once compressed; `Oddaj` frees it.
    TKawalek *Wez();
    void Oddaj();

    // The most input bytes held by pieces at one time.
    [[nodiscard]] std::size_t NajwiecejZajetych();

    // Whole small entries go to zlib, whose output is smaller on them (the default); off, they
    // go to libdeflate like the rest, which is faster. Set before Start.
    void MaleZlibem(bool Tak) { fMaleZlibem = Tak; }

    // The plain file reader.
    static std::int64_t CzytajFragment(const std::string &Sciezka, std::uint64_t Od, std::size_t Ile,
                                       std::uint8_t *Bufor, std::string &Blad);

private:
    // Entries read and decided ahead of the writer.
    static constexpr std::size_t NAPRZOD = 4096;

    bool Nastepny(const TWpisZapisu *&W, std::size_t &K, std::size_t &Ile);
    void Pracuj();
    void Kompresuj(libdeflate_compressor *C, TStrumienDeflate::TMaly &Maly, const TWpisZapisu &Wpis,
                   std::size_t K, bool Zapisany, std::size_t Ile, std::uint8_t *We, TKawalek &Wynik) const;

    const TZrodlo fZrodlo;
    const std::size_t fLiczba;
    const std::size_t fKawalek;
    const std::size_t fBudzet;
    const TCzytnik fCzytnik;
    bool fMaleZlibem = true;
    std::deque<TWpisZapisu> fOkno;
    std::size_t fPierwszy = 0; // index of the window's first entry
    std::vector<std::thread> fWatki;

    std::mutex fM;
    std::condition_variable fCvPracownik;
    std::condition_variable fCvPisarz;
    bool fKoniec = false;
    std::size_t fNastWpis = 0;
    std::size_t fNastKawalek = 0;
    std::size_t fZajete = 0;
    std::size_t fNajwiecej = 0;
    std::size_t fCzekaNaBudzet = 0; // input bytes of the piece a worker waits to reserve, or 0
    std::deque<std::unique_ptr<TKawalek>> fKolejka;
};
