#include "tasks/archive/PotokKompresji.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr std::size_t KAWALEK = 16u << 10;

// The bytes of entry `Sciezka` from `Od`: text that differs from entry to entry.
std::uint8_t Bajt(const std::string &Sciezka, std::uint64_t Poz)
{
    return static_cast<std::uint8_t>(
        "archiwum kopia zapasowa "[(Poz * 7 + Poz / 1000 + Sciezka.size()) % 24]);
}

std::string Tresc(const TWpisZapisu &W)
{
    std::string T(W.Rozmiar, '\0');
    for (std::uint64_t i = 0; i < W.Rozmiar; ++i)
        T[i] = static_cast<char>(Bajt(W.Sciezka, i));
    return T;
}

std::string Rozpakuj(const std::string &We, std::size_t Rozmiar)
{
    z_stream S{};
    EXPECT_EQ(inflateInit2(&S, -15), Z_OK);
    std::string Wy(Rozmiar + 1, '\0');
    S.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(We.data()));
    S.avail_in = static_cast<uInt>(We.size());
    S.next_out = reinterpret_cast<Bytef *>(Wy.data());
    S.avail_out = static_cast<uInt>(Wy.size());
    EXPECT_EQ(inflate(&S, Z_FINISH), Z_STREAM_END);
    Wy.resize(S.total_out);
    inflateEnd(&S);
    return Wy;
}

// Entries as the writer decides them: most deflated in one to four pieces (some kept as
// stored blocks), every third one written without the workers.
std::vector<TWpisZapisu> Wpisy(std::size_t Liczba)
{
    std::vector<TWpisZapisu> L;
    for (std::size_t i = 0; i < Liczba; ++i) {
        TWpisZapisu W;
        W.Sciezka = "wpis" + std::string(i % 5, 'x') + std::to_string(i);
        if (i % 3 == 2) {
            W.Sposob = TWpisZapisu::TSposob::Kopia;
            W.Rozmiar = 100;
        } else {
            W.Sposob = TWpisZapisu::TSposob::Deflate;
            W.Kawalki = static_cast<std::uint32_t>(1 + i % 4);
            W.Rozmiar = (W.Kawalki - 1) * KAWALEK + 1 + (i * 977) % KAWALEK;
            if (i % 4 == 1)
                for (std::uint32_t k = 0; k < W.Kawalki; ++k)
                    W.Zapisane.push_back(k % 2 == 0);
        }
        L.push_back(W);
    }
    return L;
}

// The test's reader, and what it saw of the pieces (in archive order) and the writer.
struct TCzytnikTestowy
{
    std::mutex M;
    std::condition_variable Cv;
    std::vector<std::size_t> Rozmiary; // of the pieces in archive order
    bool Wolny = false;                // the first piece is read slowly: it ends after the second began
    std::size_t Zaczete = 0;           // pieces whose reading began
    std::size_t Oddane = 0;            // pieces the writer gave back
    std::size_t Najwiecej = 0;         // most input bytes begun and not given back at one time
    std::uint64_t BladOd = ~std::uint64_t(0);
    std::string BladSciezki;

    std::int64_t Czytaj(const std::string &Sciezka, std::uint64_t Od, std::size_t Ile, std::uint8_t *Bufor,
                        std::string &Blad)
    {
        std::unique_lock<std::mutex> L(M);
        const std::size_t Numer = Zaczete++;
        Najwiecej = std::max(Najwiecej, WToku());
        Cv.notify_all();
        if (Numer == 0 && Wolny)
            Cv.wait(L, [&] { return Zaczete > 1; });
        L.unlock();
        if (Sciezka == BladSciezki && Od == BladOd) {
            Blad = Sciezka + ": błąd odczytu";
            return -1;
        }
        for (std::size_t i = 0; i < Ile; ++i)
            Bufor[i] = Bajt(Sciezka, Od + i);
        return static_cast<std::int64_t>(Ile);
    }

    // Input bytes of the pieces begun and not given back, under the lock.
    std::size_t WToku() const
    {
        std::size_t Razem = 0;
        for (std::size_t i = Oddane; i < Zaczete; ++i)
            Razem += Rozmiary[i];
        return Razem;
    }

    // The workers begin no further piece before the writer gives one back: the next one does
    // not fit, or workers held back wait for an eighth of the budget to be free besides.
    bool Pelny(std::size_t Budzet) const
    {
        return Zaczete == Rozmiary.size()
               || (Zaczete > Oddane && WToku() + std::max(Rozmiary[Zaczete], Budzet / 8) > Budzet);
    }

    TPotokKompresji::TCzytnik Funkcja()
    {
        return [this](const std::string &S, std::uint64_t Od, std::size_t Ile, std::uint8_t *B,
                      std::string &Blad) { return Czytaj(S, Od, Ile, B, Blad); };
    }
};

std::vector<std::size_t> RozmiaryKawalkow(const std::vector<TWpisZapisu> &Lista)
{
    std::vector<std::size_t> R;
    for (const auto &W : Lista)
        if (W.Sposob == TWpisZapisu::TSposob::Deflate)
            for (std::uint32_t k = 0; k < W.Kawalki; ++k)
                R.push_back(
                    static_cast<std::size_t>(std::min<std::uint64_t>(KAWALEK, W.Rozmiar - k * KAWALEK)));
    return R;
}

TPotokKompresji::TZrodlo Zrodlo(const std::vector<TWpisZapisu> &Lista, std::size_t &Nastepny)
{
    return [&Lista, &Nastepny](TWpisZapisu &W, std::string &) {
        if (Nastepny == Lista.size())
            return false;
        W = Lista[Nastepny++];
        return true;
    };
}

} // namespace

// Pieces come to the writer in archive order whatever order the workers finish them in, and
// never more input than the budget (or one piece, when one is larger) is read ahead of it:
// the writer here waits before each piece until the workers can begin no further one.
TEST(PotokKompresji, KolejnoscIBudzet)
{
    struct TPrzypadek
    {
        const char *Nazwa;
        std::size_t Budzet;
        bool Wolny;
    };
    for (const TPrzypadek &P :
         {TPrzypadek{"trzy kawałki", 3 * KAWALEK, true}, TPrzypadek{"pół kawałka", KAWALEK / 2, false}}) {
        const std::vector<TWpisZapisu> Lista = Wpisy(40);
        std::size_t Nastepny = 0;
        TCzytnikTestowy C;
        C.Rozmiary = RozmiaryKawalkow(Lista);
        C.Wolny = P.Wolny;
        TPotokKompresji Potok(Zrodlo(Lista, Nastepny), Lista.size(), KAWALEK, P.Budzet, C.Funkcja());
        Potok.Start(2);
        for (std::size_t i = 0; i < Lista.size(); ++i) {
            std::string Blad;
            const TWpisZapisu *W = Potok.Wpis(i, Blad);
            ASSERT_NE(W, nullptr) << P.Nazwa;
            ASSERT_EQ(W->Sciezka, Lista[i].Sciezka) << P.Nazwa;
            if (W->Sposob != TWpisZapisu::TSposob::Deflate)
                continue;
            std::string Strumien;
            for (std::uint32_t k = 0; k < W->Kawalki; ++k) {
                {
                    std::unique_lock<std::mutex> L(C.M);
                    C.Cv.wait(L, [&] { return C.Pelny(P.Budzet); });
                }
                TPotokKompresji::TKawalek *K = Potok.Wez();
                ASSERT_TRUE(K->Blad.empty()) << K->Blad;
                EXPECT_EQ(K->Wpis, i) << P.Nazwa;
                EXPECT_EQ(K->Numer, k) << P.Nazwa;
                Strumien.append(reinterpret_cast<const char *>(K->Dane.data()), K->Dlugosc);
                {
                    // Counted before the pipeline frees it: a worker may begin the next piece
                    // at once.
                    std::lock_guard<std::mutex> L(C.M);
                    ++C.Oddane;
                }
                Potok.Oddaj();
            }
            EXPECT_TRUE(Rozpakuj(Strumien, W->Rozmiar) == Tresc(*W)) << P.Nazwa << ": " << W->Sciezka;
        }
        Potok.Stop();
        EXPECT_EQ(C.Zaczete, C.Rozmiary.size()) << P.Nazwa;
        EXPECT_LE(C.Najwiecej, std::max(P.Budzet, KAWALEK)) << P.Nazwa;
    }
}

// A piece that cannot be read reaches the writer in its place with the reader's error; the
// pieces before it are whole, and the pipeline stops with work still queued.
TEST(PotokKompresji, BladOdczytuWSwoimMiejscu)
{
    const std::vector<TWpisZapisu> Lista = Wpisy(12);
    TCzytnikTestowy C;
    C.Rozmiary = RozmiaryKawalkow(Lista);
    C.BladSciezki = Lista[7].Sciezka; // four pieces: the second fails
    C.BladOd = KAWALEK;
    std::size_t Nastepny = 0;
    TPotokKompresji Potok(Zrodlo(Lista, Nastepny), Lista.size(), KAWALEK, 4 * KAWALEK, C.Funkcja());
    Potok.Start(2);
    std::string Blad;
    for (std::size_t i = 0; i <= 7; ++i) {
        const TWpisZapisu *W = Potok.Wpis(i, Blad);
        ASSERT_NE(W, nullptr);
        if (W->Sposob != TWpisZapisu::TSposob::Deflate)
            continue;
        for (std::uint32_t k = 0; k < W->Kawalki; ++k) {
            TPotokKompresji::TKawalek *K = Potok.Wez();
            EXPECT_EQ(K->Wpis, i);
            EXPECT_EQ(K->Numer, k);
            if (i == 7 && k == 1) {
                EXPECT_EQ(K->Blad, Lista[7].Sciezka + ": błąd odczytu");
                Potok.Stop();
                return;
            }
            EXPECT_TRUE(K->Blad.empty()) << K->Blad;
            Potok.Oddaj();
        }
    }
    ADD_FAILURE() << "the failed piece never came";
}
