/*
 * Deflates archive entries on worker threads while one writer takes the finished pieces in archive
 * order. The writer fills a window of entries through Wpis; workers pick pieces from it with
 * Nastepny and compress them in Kompresuj; the writer collects them with Wez and returns their
 * share of the budget with Oddaj. One mutex guards the queue, the window shared with the workers,
 * the position of the next piece and the budget counters. Stop joins the workers, and the
 * destructor calls it.
 */
#include "tasks/archive/PotokKompresji.h"

#include "platform/BladSystemu.h"
#include "platform/Procesory.h"
#include "tasks/archive/StrumienDeflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>

TPotokKompresji::TPotokKompresji(TZrodlo Zrodlo, std::size_t Liczba, std::size_t Kawalek, std::size_t Budzet,
                                 TCzytnik Czytnik)
    : fZrodlo(std::move(Zrodlo)), fLiczba(Liczba), fKawalek(Kawalek), fBudzet(Budzet),
      fCzytnik(Czytnik ? std::move(Czytnik) : TCzytnik(&TPotokKompresji::CzytajFragment))
{
}

TPotokKompresji::~TPotokKompresji()
{
    Stop();
}

std::int64_t TPotokKompresji::CzytajFragment(const std::string &Sciezka, std::uint64_t Od, std::size_t Ile,
                                             std::uint8_t *Bufor, std::string &Blad)
{
    std::ifstream Plik(Sciezka, std::ios::binary);
    if (!Plik) {
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
        return -1;
    }
    if (Od > 0 && !Plik.seekg(static_cast<std::streamoff>(Od))) {
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
        return -1;
    }
    Plik.read(reinterpret_cast<char *>(Bufor), static_cast<std::streamsize>(Ile));
    // A file shorter than asked for is no error: reaching the end sets eof and fail but not bad,
    // and the shorter count is returned.
    if (Plik.bad()) {
        Blad = Sciezka + ": " + TBladSystemu::OpisBajty(errno);
        return -1;
    }
    return Plik.gcount();
}

int TPotokKompresji::Watki()
{
    // 4 processors give 1, raised to 2; 12 give 3; 32 give 8, cut to 4.
    return std::clamp(TProcesory::Dostepne() / 4, 2, 4);
}

void TPotokKompresji::Start(int Watki)
{
    for (int i = 0; i < Watki; ++i)
        fWatki.emplace_back([this] { Pracuj(); });
}

void TPotokKompresji::Stop()
{
    {
        // Set under the lock so that a worker between testing fKoniec and going to sleep can't
        // miss the wake-up. A worker busy with a piece finishes it first.
        std::lock_guard<std::mutex> L(fM);
        fKoniec = true;
    }
    fCvPracownik.notify_all();
    for (auto &W : fWatki)
        W.join();
    fWatki.clear();
}

const TWpisZapisu *TPotokKompresji::Wpis(std::size_t i, std::string &Blad)
{
    {
        std::lock_guard<std::mutex> L(fM);
        while (!fOkno.empty() && fPierwszy < i) {
            fOkno.pop_front();
            ++fPierwszy;
        }
        // Entries the writer passed without the workers hold no pieces left to take.
        if (fNastWpis < fPierwszy) {
            fNastWpis = fPierwszy;
            fNastKawalek = 0;
        }
    }
    // Filled in batches: each one wakes the workers once, and only when it brings them work.
    if (fPierwszy + fOkno.size() < std::min(fLiczba, i + NAPRZOD / 2)) {
        // Only the writer changes the window, so it reads the size without the lock. With 10000
        // entries the first call loads 4096; the next refill comes at i = 2049 and extends the
        // window up to index 6145.
        const std::size_t Do = std::min(fLiczba, i + NAPRZOD);
        std::vector<TWpisZapisu> Nowe;
        Nowe.reserve(Do - fPierwszy - fOkno.size());
        bool Praca = false;
        // The source runs outside the lock, so workers keep going meanwhile. When it fails, the
        // entries gathered so far still enter the window.
        while (fPierwszy + fOkno.size() + Nowe.size() < Do) {
            TWpisZapisu W;
            if (!fZrodlo(W, Blad))
                break;
            Praca = Praca || W.Sposob == TWpisZapisu::TSposob::Deflate;
            Nowe.push_back(std::move(W));
        }
        {
            std::lock_guard<std::mutex> L(fM);
            for (auto &W : Nowe)
                fOkno.push_back(std::move(W));
        }
        if (Praca)
            fCvPracownik.notify_all();
    }
    if (i < fPierwszy || i >= fPierwszy + fOkno.size())
        return nullptr;
    return &fOkno[i - fPierwszy];
}

TPotokKompresji::TKawalek *TPotokKompresji::Wez()
{
    std::unique_lock<std::mutex> L(fM);
    // Pieces may finish in any order, but only the front one ends the wait. A failed piece is
    // ready too, with Blad set. Call this only while a piece is still due, or the wait has no end.
    fCvPisarz.wait(L, [&] { return !fKolejka.empty() && fKolejka.front()->Gotowy; });
    return fKolejka.front().get();
}

void TPotokKompresji::Oddaj()
{
    bool Obudz;
    {
        std::lock_guard<std::mutex> L(fM);
        fZajete -= fKolejka.front()->Rezerwa;
        fKolejka.pop_front();
        // Workers held back by the budget wake once there is room for their piece and an eighth
        // of the budget besides: with many small files, waking them for each piece given back
        // cost the writer more than its own work.
        const std::size_t Wolne = fBudzet - std::min(fBudzet, fZajete);
        // With the 8 MiB budget, a worker waiting for 2 MiB is woken at 2 MiB free, one waiting
        // for 10 KiB at 1 MiB. An unused budget wakes them whatever the size, or a piece larger
        // than the budget would never start.
        Obudz = fCzekaNaBudzet > 0 && (fZajete == 0 || Wolne >= std::max(fCzekaNaBudzet, fBudzet / 8));
        if (Obudz)
            fCzekaNaBudzet = 0;
    }
    if (Obudz)
        fCvPracownik.notify_all();
}

std::size_t TPotokKompresji::NajwiecejZajetych()
{
    std::lock_guard<std::mutex> L(fM);
    return fNajwiecej;
}

// Next piece in archive order among the entries in the window, under the lock.
bool TPotokKompresji::Nastepny(const TWpisZapisu *&W, std::size_t &K, std::size_t &Ile)
{
    while (fNastWpis < fPierwszy + fOkno.size()) {
        const auto &Wpis = fOkno[fNastWpis - fPierwszy];
        if (Wpis.Sposob != TWpisZapisu::TSposob::Deflate || fNastKawalek >= Wpis.Kawalki) {
            ++fNastWpis;
            fNastKawalek = 0;
            continue;
        }
        W = &Wpis;
        K = fNastKawalek;
        const std::uint64_t Od = static_cast<std::uint64_t>(K) * fKawalek;
        // A 5 MiB entry in 2 MiB pieces gives 2, 2 and 1 MiB. The caller advances the position
        // once the budget admits the piece, so one held back is offered again.
        Ile = static_cast<std::size_t>(std::min<std::uint64_t>(fKawalek, Wpis.Rozmiar - Od));
        return true;
    }
    return false;
}

void TPotokKompresji::Pracuj()
{
    libdeflate_compressor *C = libdeflate_alloc_compressor(TStrumienDeflate::POZIOM);
    TStrumienDeflate::TMaly Maly;
    // Not cleared: with small files most of it is never touched, so it costs no memory.
    const std::unique_ptr<std::uint8_t[]> We(new (std::nothrow) std::uint8_t[fKawalek]);
    for (;;) {
        const TWpisZapisu *W = nullptr;
        std::size_t K = 0, Ile = 0;
        TKawalek *Wynik = nullptr;
        {
            std::unique_lock<std::mutex> L(fM);
            bool Jest = false;
            while (!fKoniec) {
                if (Nastepny(W, K, Ile)) {
                    if (fZajete == 0 || fZajete + Ile <= fBudzet) {
                        Jest = true;
                        break;
                    }
                    fCzekaNaBudzet = Ile;
                } else if (fNastWpis >= fLiczba) {
                    break;
                }
                fCvPracownik.wait(L);
            }
            if (!Jest)
                break;
            // Queued under the same lock that chose the piece, so the queue follows the archive
            // order whichever worker finishes first.
            fKolejka.push_back(std::make_unique<TKawalek>());
            Wynik = fKolejka.back().get();
            Wynik->Wpis = fNastWpis;
            Wynik->Numer = static_cast<std::uint32_t>(K);
            Wynik->Rezerwa = Ile;
            fZajete += Ile;
            fNajwiecej = std::max(fNajwiecej, fZajete);
            ++fNastKawalek;
        }
        // The entry stays in the window until the writer has taken all its pieces.
        const bool Zapisany = K < W->Zapisane.size() && W->Zapisane[K];
        Kompresuj(We ? C : nullptr, Maly, *W, K, Zapisany, Ile, We.get(), *Wynik);
        {
            std::lock_guard<std::mutex> L(fM);
            // Setting the flag under the lock publishes the fields filled by Kompresuj to the
            // writer.
            Wynik->Gotowy = true;
        }
        fCvPisarz.notify_all();
    }
    if (C)
        libdeflate_free_compressor(C);
}

void TPotokKompresji::Kompresuj(libdeflate_compressor *C, TStrumienDeflate::TMaly &Maly,
                                const TWpisZapisu &Wpis, std::size_t K, bool Zapisany, std::size_t Ile,
                                std::uint8_t *We, TKawalek &Wynik) const
{
    if (!C) {
        Wynik.Blad = "libdeflate: brak pamięci";
        return;
    }
    const std::string &Sciezka = Wpis.Sciezka;
    const std::int64_t N = fCzytnik(Sciezka, static_cast<std::uint64_t>(K) * fKawalek, Ile, We, Wynik.Blad);
    if (N < 0) {
        Wynik.BladZrodla = true;
        return;
    }
    const std::size_t n = static_cast<std::size_t>(N);
    Wynik.Wejscie = n;
    Wynik.Crc = libdeflate_crc32(0, We, n);
    const bool Ostatni = K + 1 == Wpis.Kawalki;
    // Only an entry that fits in one piece goes to zlib; when Maly returns false, libdeflate takes
    // over below.
    if (fMaleZlibem && K == 0 && Ostatni && !Zapisany && n < TStrumienDeflate::MALY
        && Maly.Kompresuj(We, n, Wynik.Dane, Wynik.Dlugosc))
        return;
    if (!TStrumienDeflate::Kawalek(C, We, n, Ostatni, Zapisany, Wynik.Dane, Wynik.Dlugosc)) {
        Wynik.Blad = Sciezka + ": błąd kompresji";
        return;
    }
    // The output buffer is sized for the worst case; a piece waiting for the writer keeps only
    // what it holds, so the memory of the queue follows the compressed bytes.
    if (Wynik.Dane.size() - Wynik.Dlugosc > Wynik.Dane.size() / 8) {
        Wynik.Dane.resize(Wynik.Dlugosc);
        Wynik.Dane.shrink_to_fit();
    }
}
