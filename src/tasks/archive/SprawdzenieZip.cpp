/*
 * Reads a ZIP archive back and verifies that its directory, local headers and data agree. Sprawdz
 * locates the central directory with CzytajKoniec, walks it with TSpis, turns the records into
 * TWpis entries through Rekord and groups neighbours into batches. A bounded queue in TStanWspolny
 * carries the batches to TPracownik threads, each with its own file handle and buffers, which
 * check headers and data. Damage goes back through Zglos, where the entry earliest in the
 * directory wins, and stops the walk. The threads are joined before the result is completed from
 * the shared state.
 */
#include "tasks/archive/SprawdzenieZip.h"

#include "platform/BladSystemu.h"
#include "platform/DostepPliku.h"
#include "tasks/archive/DaneWpisu.h"
#include "tasks/archive/FormatZip.h"
#include "tasks/archive/PotokKompresji.h"
#include "tasks/archive/RekordStanu.h"
#include "tasks/archive/SzyfrWpisu.h"
#include "tasks/archive/UchwytPliku.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr std::uint32_t MAX16 = TFormatZip::MAX16;
constexpr std::uint32_t MAX32 = TFormatZip::MAX32;
constexpr std::uint16_t ID_ZIP64 = TFormatZip::ID_ZIP64;
constexpr std::size_t OKNO = 1u << 20;
constexpr std::uint64_t PACZKA = 2u << 20;    // data bytes read in one go by a worker
constexpr std::uint64_t DUZY = 2u << 20;      // an entry at least this long is read in pieces
constexpr std::uint64_t W_PAMIECI = 8u << 20; // inflated whole up to this size (memory: two of these)
constexpr std::size_t KOLEJKA = 4;            // batches waiting for the workers
constexpr std::size_t WPISOW_W_PACZCE = 4096;

// Reads at given places of one file, without a buffer of its own.
class TPlik
{
public:
    bool Otworz(const std::string &Sciezka)
    {
        fUchwyt = TUchwytPliku(std::fopen(Sciezka.c_str(), "rb"));
        fPlik = fUchwyt.Plik();
        // Must come before any other operation on the stream. Callers bring buffers of their own,
        // so one inside stdio would only add a copy.
        if (fPlik)
            std::setvbuf(fPlik, nullptr, _IONBF, 0);
        return fPlik != nullptr;
    }
    // False with `Blad` set when fewer bytes are there or the read fails.
    bool Czytaj(std::uint64_t Od, void *Dokad, std::size_t Ile, std::string &Blad)
    {
        if (Ile == 0)
            return true;
        if (fseeko(fPlik, static_cast<off_t>(Od), SEEK_SET) != 0) {
            Blad = std::string("błąd odczytu: ") + TBladSystemu::OpisBajty(errno);
            return false;
        }
        const std::size_t N = std::fread(Dokad, 1, Ile, fPlik);
        if (N == Ile)
            return true;
        // A short read without a stream error means the file ends early. Clearing the flags
        // afterwards lets the same handle serve the next read.
        Blad = std::ferror(fPlik) ? std::string("błąd odczytu: ") + TBladSystemu::OpisBajty(errno)
                                  : std::string("nieoczekiwany koniec pliku");
        std::clearerr(fPlik);
        return false;
    }
    std::FILE *Uchwyt() const { return fPlik; }

private:
    TUchwytPliku fUchwyt;
    std::FILE *fPlik = nullptr;
};

struct TWpis : TDaneWpisu::TOczekiwane
{
    std::uint64_t Indeks = 0;
    // Borrowed, not owned: the list must live until the workers are joined. Null means the data is
    // checked without piece boundaries.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> *Kawalki = nullptr; // inflated one by one
    std::string Nazwa;
    std::uint64_t Lokalny = 0; // where the local header lies
    std::uint64_t Kres = 0;    // where the next entry or the central directory begins
    std::uint16_t Flagi = 0;
};

// Entries that lie one after another in the file, so one read of the bytes from Od up to Do covers
// them all.
struct TPaczka
{
    std::vector<TWpis> Wpisy;
    std::uint64_t Od = 0;
    std::uint64_t Do = 0;
};

// The local header at `L` (at least 30 bytes, `Dostepne` in all) against the central record.
// Gives where the data starts, relative to `L`.
bool SprawdzLokalny(const unsigned char *L, std::size_t Dostepne, const TWpis &W, std::size_t &Dane,
                    std::string &Powod)
{
    if (Dostepne < 30 || TFormatZip::Wez32(L) != 0x04034b50) {
        Powod = "brak nagłówka lokalnego";
        return false;
    }
    const std::size_t DlNazwy = TFormatZip::Wez16(L + 26), DlDodatkow = TFormatZip::Wez16(L + 28);
    // Both lengths are 16-bit, so the sum can't overflow; after this test the name and extra
    // fields may be read.
    if (30 + DlNazwy + DlDodatkow > Dostepne) {
        Powod = "nagłówek lokalny poza archiwum";
        return false;
    }
    if (std::string(reinterpret_cast<const char *>(L + 30), DlNazwy) != W.Nazwa) {
        Powod = "nazwa w nagłówku lokalnym się nie zgadza";
        return false;
    }
    const std::uint16_t Flagi = static_cast<std::uint16_t>(TFormatZip::Wez16(L + 6));
    // Compares bit 0 (encrypted), bit 3 (data descriptor) and bit 11 (UTF-8 names); other flag
    // bits may differ.
    if (TFormatZip::Wez16(L + 8) != W.Metoda || (Flagi & 0x0809) != (W.Flagi & 0x0809)) {
        Powod = "metoda lub flagi w nagłówku lokalnym się nie zgadzają";
        return false;
    }
    // With a data descriptor the local header may leave CRC and sizes as zeros.
    if ((Flagi & 8) == 0) {
        std::uint64_t Skompresowany = TFormatZip::Wez32(L + 18), Rozmiar = TFormatZip::Wez32(L + 22);
        const unsigned char *D = L + 30 + DlNazwy;
        for (std::size_t i = 0; i + 4 <= DlDodatkow;) {
            const std::uint32_t Id = TFormatZip::Wez16(D + i), Dl = TFormatZip::Wez16(D + i + 2);
            if (i + 4 + Dl > DlDodatkow)
                break;
            if (Id == ID_ZIP64) {
                std::size_t k = 0;
                // The ZIP64 field holds only the values whose 32-bit slot is all ones,
                // uncompressed size first, so k moves on only when one is taken.
                if (Rozmiar == MAX32 && k + 8 <= Dl) {
                    Rozmiar = TFormatZip::Wez64(D + i + 4 + k);
                    k += 8;
                }
                if (Skompresowany == MAX32 && k + 8 <= Dl)
                    Skompresowany = TFormatZip::Wez64(D + i + 4 + k);
            }
            i += 4 + Dl;
        }
        if (TFormatZip::Wez32(L + 14) != W.Crc) {
            Powod = "CRC-32 w nagłówku lokalnym się nie zgadza";
            return false;
        }
        if (Skompresowany != W.Skompresowany || Rozmiar != W.Rozmiar) {
            Powod = "rozmiary w nagłówku lokalnym się nie zgadzają";
            return false;
        }
    }
    Dane = 30 + DlNazwy + DlDodatkow;
    return true;
}

// The pieces the writer gave, when they add up to the entry's sizes as its record states them.
const std::vector<std::pair<std::uint32_t, std::uint32_t>> *ZgodneKawalki(
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> *K, const TWpis &W)
{
    if (!K || K->empty())
        return nullptr;
    std::uint64_t Skompresowane = 0, Rozpakowane = 0;
    for (const auto &[c, u] : *K) {
        Skompresowane += c;
        Rozpakowane += u;
    }
    // Totals that disagree aren't reported as damage: the list is dropped and the entry's data is
    // checked as a whole instead.
    return Skompresowane == W.Skompresowany && Rozpakowane == W.Rozmiar ? K : nullptr;
}

// Shared between the reading thread and the workers. M guards the queue and the error fields while
// the workers run; Blad is atomic so that it can be polled without the lock.
struct TStanWspolny
{
    std::mutex M;
    std::condition_variable CvPracownik;
    std::condition_variable CvGlowny;
    std::deque<TPaczka> Kolejka;
    bool Koniec = false;
    int Pracujace = 0;
    std::atomic<bool> Blad{false};
    // Set only through Zglos, whereas Blad is also raised when the caller interrupts a wait for
    // queue space.
    bool JestBlad = false;
    std::uint64_t IndeksBledu = 0;
    std::string Wpis;
    std::string Powod;

    void Zglos(const TWpis &W, const std::string &P)
    {
        std::lock_guard<std::mutex> L(M);
        // Workers finish out of order: after entry 7 is reported, entry 3 replaces it, and a later
        // report on 5 is ignored.
        if (!JestBlad || W.Indeks < IndeksBledu) {
            JestBlad = true;
            IndeksBledu = W.Indeks;
            Wpis = W.Nazwa;
            Powod = P;
        }
        Blad = true;
    }
};

// One worker's own handle, decompressor and reusable buffers, so that only what goes through fS
// needs locking.
class TPracownik
{
public:
    TPracownik(TStanWspolny &S, const std::string &Sciezka, const TSprawdzenieZip::TOpcje &O)
        : fS(S), fSciezka(Sciezka), fO(O)
    {
    }

    void operator()()
    {
        libdeflate_decompressor *D = libdeflate_alloc_decompressor();
        fD = D;
        const bool Otwarte = fPlik.Otworz(fSciezka);
        for (;;) {
            TPaczka P;
            {
                std::unique_lock<std::mutex> L(fS.M);
                // Koniec alone doesn't end the thread: batches still queued are taken first.
                fS.CvPracownik.wait(L, [&] { return !fS.Kolejka.empty() || fS.Koniec; });
                if (fS.Kolejka.empty())
                    break;
                P = std::move(fS.Kolejka.front());
                fS.Kolejka.pop_front();
                ++fS.Pracujace;
            }
            fS.CvGlowny.notify_all();
            // After an error the batches are still taken, but not checked, so the queue empties
            // and the threads can finish.
            if (!fS.Blad) {
                if (!Otwarte)
                    fS.Zglos(P.Wpisy.front(),
                             std::string("nie można otworzyć: ") + TBladSystemu::OpisBajty(errno));
                else
                    Sprawdz(P, D);
            }
            {
                std::lock_guard<std::mutex> L(fS.M);
                --fS.Pracujace;
            }
            fS.CvGlowny.notify_all();
        }
        if (D)
            libdeflate_free_decompressor(D);
    }

private:
    void Sprawdz(const TPaczka &P, libdeflate_decompressor *D)
    {
        // Zamknij gives a long entry a batch of its own, so the buffer below stays within PACZKA.
        if (P.Wpisy.size() == 1 && P.Do - P.Od >= DUZY) {
            SprawdzDuzy(P.Wpisy.front());
            return;
        }
        fBufor.resize(static_cast<std::size_t>(P.Do - P.Od));
        std::string Powod;
        if (!fPlik.Czytaj(P.Od, fBufor.data(), fBufor.size(), Powod)) {
            // Which entry holds the bad spot: each is read again on its own.
            for (const TWpis &W : P.Wpisy)
                if (!SprawdzDuzy(W))
                    return;
            return;
        }
        for (const TWpis &W : P.Wpisy) {
            const unsigned char *L = fBufor.data() + (W.Lokalny - P.Od);
            const std::size_t Dostepne = static_cast<std::size_t>(W.Kres - W.Lokalny);
            std::size_t Dane = 0;
            if (!SprawdzLokalny(L, Dostepne, W, Dane, Powod)) {
                fS.Zglos(W, Powod);
                return;
            }
            // Compared by subtraction, because a huge size from the record could overflow a sum;
            // SprawdzLokalny has ensured that Dane is at most Dostepne.
            if (W.Skompresowany > Dostepne - Dane) {
                fS.Zglos(W, "dane wpisu poza jego miejscem w archiwum");
                return;
            }
            if (!SprawdzDane(W, L + Dane, static_cast<std::size_t>(W.Skompresowany), D, Powod)) {
                fS.Zglos(W, Powod);
                return;
            }
            // Runs on the worker threads, possibly several at a time, so the callback must cope
            // with concurrent calls.
            if (fO.Postep)
                fO.Postep(W.Skompresowany);
        }
    }

    bool SprawdzDane(const TWpis &W, const unsigned char *Dane, std::size_t N, libdeflate_decompressor *D,
                     std::string &Powod)
    {
        if (W.Kawalki && D) {
            std::uint32_t Crc = 0;
            std::size_t Od = 0;
            for (std::size_t i = 0; i < W.Kawalki->size(); ++i) {
                const auto [c, u] = (*W.Kawalki)[i];
                fKawalek.resize(std::size_t(c) + 2);
                // Copied out because Kawalek may write two closing bytes after the piece, which in
                // the batch buffer would overwrite the next one.
                std::memcpy(fKawalek.data(), Dane + Od, c);
                if (!Kawalek(c, i + 1 == W.Kawalki->size(), u, Crc, Powod))
                    return false;
                Od += c;
            }
            return TDaneWpisu::Porownaj(Crc, W.Rozmiar, W, Powod);
        }
        // Inflating in one call is kept for deflated entries of at most 8 MiB with no checksum to
        // compare; stored, larger or checksummed ones go through fStrumien.
        if (!W.Suma && W.Metoda == 8 && W.Rozmiar <= W_PAMIECI && D)
            return Rozpakuj(W, Dane, N, D, fWyjscie, Powod);
        fStrumien.Start(W);
        return fStrumien.Dodaj(Dane, N, Powod) && fStrumien.Zakoncz(Powod);
    }

    static bool Rozpakuj(const TWpis &W, const unsigned char *Dane, std::size_t N, libdeflate_decompressor *D,
                         std::vector<unsigned char> &Wyjscie, std::string &Powod)
    {
        // At least one byte, so that an empty entry still gives a valid output pointer.
        Wyjscie.resize(static_cast<std::size_t>(std::max<std::uint64_t>(W.Rozmiar, 1)));
        std::size_t Wyszlo = 0;
        return TDaneWpisu::Inflacja(D, Dane, N, Wyjscie.data(), static_cast<std::size_t>(W.Rozmiar), Wyszlo,
                                    Powod)
               && TDaneWpisu::Porownaj(
                   static_cast<std::uint32_t>(libdeflate_crc32(0, Wyjscie.data(), Wyszlo)), Wyszlo, W, Powod);
    }

    // One piece of fKawalek (N bytes, room for 2 more): a Deflate stream of its own, closed by an
    // empty last block when the entry goes on after it.
    bool Kawalek(std::size_t N, bool Ostatni, std::uint32_t Oczekiwane, std::uint32_t &Crc,
                 std::string &Powod)
    {
        // The two bytes are a final fixed-Huffman block with nothing in it: the final bit, two
        // type bits and a seven-bit end code, ten bits in all. They complete the stream only if
        // the piece ends on a byte boundary without a final block.
        if (!Ostatni) {
            fKawalek[N++] = 0x03;
            fKawalek[N++] = 0x00;
        }
        fWyjscie.resize(std::max<std::size_t>(Oczekiwane, 1));
        std::size_t Wyszlo = 0;
        if (!TDaneWpisu::Inflacja(fD, fKawalek.data(), N, fWyjscie.data(), Oczekiwane, Wyszlo, Powod))
            return false;
        if (Wyszlo != Oczekiwane) {
            Powod = "rozmiar po rozpakowaniu się nie zgadza";
            return false;
        }
        // The CRC runs on from piece to piece, so they must be passed in file order, the first
        // with Crc at 0.
        Crc = static_cast<std::uint32_t>(libdeflate_crc32(Crc, fWyjscie.data(), Wyszlo));
        return true;
    }

    // One entry read in pieces. False when it is damaged (and reported).
    bool SprawdzDuzy(const TWpis &W)
    {
        std::string Powod;
        // The two variable lengths are 16-bit, so 30 + 2 * 65535 = 131100 bytes hold the largest
        // header; a short entry is read only up to its Kres.
        const std::size_t Naglowek =
            static_cast<std::size_t>(std::min<std::uint64_t>(W.Kres - W.Lokalny, 30 + 2 * 65535));
        fBufor.resize(std::max<std::size_t>(Naglowek, OKNO));
        std::size_t Dane = 0;
        if (!fPlik.Czytaj(W.Lokalny, fBufor.data(), Naglowek, Powod)
            || !SprawdzLokalny(fBufor.data(), Naglowek, W, Dane, Powod)) {
            fS.Zglos(W, Powod);
            return false;
        }
        if (W.Skompresowany > W.Kres - W.Lokalny - Dane) {
            fS.Zglos(W, "dane wpisu poza jego miejscem w archiwum");
            return false;
        }
        if (W.Kawalki && fD) {
            std::uint32_t Crc = 0;
            std::uint64_t Od = W.Lokalny + Dane;
            for (std::size_t i = 0; i < W.Kawalki->size(); ++i) {
                const auto [c, u] = (*W.Kawalki)[i];
                fKawalek.resize(std::size_t(c) + 2);
                if (!fPlik.Czytaj(Od, fKawalek.data(), c, Powod)
                    || !Kawalek(c, i + 1 == W.Kawalki->size(), u, Crc, Powod)) {
                    fS.Zglos(W, Powod);
                    return false;
                }
                if (fO.Postep)
                    fO.Postep(c);
                Od += c;
                // Another entry was reported or the check was interrupted: leaving early isn't
                // damage here, hence true.
                if (fS.Blad)
                    return true;
            }
            if (!TDaneWpisu::Porownaj(Crc, W.Rozmiar, W, Powod)) {
                fS.Zglos(W, Powod);
                return false;
            }
            return true;
        }
        fStrumien.Start(W);
        std::uint64_t Od = W.Lokalny + Dane;
        std::uint64_t Zostalo = W.Skompresowany;
        // Feeds the stream at most 1 MiB at a time, so the read buffer doesn't grow with the
        // entry: 2.5 MiB makes reads of 1, 1 and 0.5 MiB.
        while (Zostalo > 0) {
            const std::size_t Ile = static_cast<std::size_t>(std::min<std::uint64_t>(Zostalo, OKNO));
            if (!fPlik.Czytaj(Od, fBufor.data(), Ile, Powod) || !fStrumien.Dodaj(fBufor.data(), Ile, Powod)) {
                fS.Zglos(W, Powod);
                return false;
            }
            if (fO.Postep)
                fO.Postep(Ile);
            Od += Ile;
            Zostalo -= Ile;
            if (fS.Blad)
                return true;
        }
        if (!fStrumien.Zakoncz(Powod)) {
            fS.Zglos(W, Powod);
            return false;
        }
        return true;
    }

    TStanWspolny &fS;
    const std::string &fSciezka;
    const TSprawdzenieZip::TOpcje &fO;
    TPlik fPlik;
    std::vector<unsigned char> fBufor;
    std::vector<unsigned char> fWyjscie;
    std::vector<unsigned char> fKawalek;
    libdeflate_decompressor *fD = nullptr;
    TDaneWpisu fStrumien;
};

// The central directory read in large pieces.
class TSpis
{
public:
    TSpis(TPlik &Plik, std::uint64_t Od, std::uint64_t Do) : fPlik(Plik), fKoniec(Do), fPoz(Od) {}

    // The next record, nullptr at the end or with `Powod` set.
    const unsigned char *Nastepny(std::size_t &Dlugosc, std::string &Powod)
    {
        // The records must fill the directory exactly; with fewer than 46 bytes left Czytaj
        // reports damage.
        if (fPoz == fKoniec)
            return nullptr;
        const unsigned char *S = Czytaj(46, Powod);
        if (!S)
            return nullptr;
        if (TFormatZip::Wez32(S) != 0x02014b50) {
            Powod = "uszkodzony katalog centralny";
            return nullptr;
        }
        Dlugosc = 46u + TFormatZip::Wez16(S + 28) + TFormatZip::Wez16(S + 30) + TFormatZip::Wez16(S + 32);
        // The first read only had to supply the fixed part with the three lengths. This one may
        // refill the window and move the data, so the earlier pointer is replaced; the result
        // holds until the next call.
        S = Czytaj(Dlugosc, Powod);
        if (S)
            fPoz += Dlugosc;
        return S;
    }

private:
    const unsigned char *Czytaj(std::size_t Ile, std::string &Powod)
    {
        if (Ile > fKoniec - fPoz) {
            Powod = "uszkodzony katalog centralny";
            return nullptr;
        }
        // A record is at most 46 + 3 * 65535 = 196651 bytes, so a window of OKNO bytes started at
        // fPoz holds a whole one.
        if (fPoz < fOd || fPoz + Ile > fOd + fDane.size()) {
            fOd = fPoz;
            fDane.resize(static_cast<std::size_t>(std::min<std::uint64_t>(fKoniec - fPoz, OKNO)));
            if (!fPlik.Czytaj(fOd, fDane.data(), fDane.size(), Powod))
                return nullptr;
        }
        return fDane.data() + (fPoz - fOd);
    }

    TPlik &fPlik;
    std::uint64_t fKoniec;
    std::uint64_t fPoz;
    std::uint64_t fOd = 0;
    std::vector<unsigned char> fDane;
};

struct TKoniec
{
    std::uint64_t Liczba = 0;
    std::uint64_t Poczatek = 0; // of the central directory
    // Where the directory ends: at the ZIP64 end record when that one is used, else at the
    // ordinary one.
    std::uint64_t Koniec = 0;
};

bool CzytajKoniec(TPlik &Plik, std::uint64_t Rozmiar, TKoniec &K, std::string &Powod)
{
    // Set in advance so that a plain return false carries a reason; text stays here on success as
    // well, and the caller clears it.
    Powod = "brak końca katalogu centralnego";
    if (Rozmiar < 22)
        return false;
    // The end record has 22 bytes plus a comment of up to 65535, so it must begin within the last
    // 65557 bytes.
    const std::uint64_t Ogon = std::min<std::uint64_t>(Rozmiar, 22 + 65535);
    std::vector<unsigned char> T(static_cast<std::size_t>(Ogon));
    if (!Plik.Czytaj(Rozmiar - Ogon, T.data(), T.size(), Powod))
        return false;
    std::int64_t Eocd = -1;
    for (std::int64_t i = static_cast<std::int64_t>(Ogon) - 22; i >= 0; --i) {
        const unsigned char *P = T.data() + i;
        // The signature may also occur inside the comment; only a record whose comment ends
        // exactly with the file is accepted.
        if (TFormatZip::Wez32(P) == 0x06054b50
            && static_cast<std::uint64_t>(i) + 22 + TFormatZip::Wez16(P + 20) == Ogon) {
            Eocd = i;
            break;
        }
    }
    if (Eocd < 0)
        return false;
    Powod = "uszkodzony koniec katalogu centralnego";
    const unsigned char *E = T.data() + Eocd;
    const std::uint64_t PozEocd = Rozmiar - Ogon + static_cast<std::uint64_t>(Eocd);
    K.Liczba = TFormatZip::Wez16(E + 10);
    std::uint64_t Dlugosc = TFormatZip::Wez32(E + 12);
    K.Poczatek = TFormatZip::Wez32(E + 16);
    K.Koniec = PozEocd;
    // Only single-disk archives pass: both disk numbers are zero and the count on this disk is the
    // total.
    if (TFormatZip::Wez16(E + 4) != 0 || TFormatZip::Wez16(E + 6) != 0
        || TFormatZip::Wez16(E + 8) != K.Liczba)
        return false;
    // One saturated field is enough to require the ZIP64 records. The 20-byte locator lies right
    // before the ordinary end record and gives the place of the ZIP64 one, of which 56 bytes are
    // read.
    if (K.Liczba == MAX16 || Dlugosc == MAX32 || K.Poczatek == MAX32) {
        unsigned char L[20], Z[56];
        if (PozEocd < 20 || !Plik.Czytaj(PozEocd - 20, L, 20, Powod) || TFormatZip::Wez32(L) != 0x07064b50)
            return false;
        const std::uint64_t PozZ64 = TFormatZip::Wez64(L + 8);
        if (PozZ64 > PozEocd - 20 || PozEocd - 20 - PozZ64 < 56 || !Plik.Czytaj(PozZ64, Z, 56, Powod)
            || TFormatZip::Wez32(Z) != 0x06064b50)
            return false;
        K.Liczba = TFormatZip::Wez64(Z + 32);
        Dlugosc = TFormatZip::Wez64(Z + 40);
        K.Poczatek = TFormatZip::Wez64(Z + 48);
        K.Koniec = PozZ64;
    }
    Powod = "uszkodzony koniec katalogu centralnego";
    // The directory must end exactly where the end record begins: starting at 1000 with 500 bytes,
    // it needs Koniec at 1500.
    return K.Poczatek <= K.Koniec && Dlugosc == K.Koniec - K.Poczatek;
}

// The central record `S` of `Dlugosc` bytes as an entry to check.
bool Rekord(const unsigned char *S, std::size_t Dlugosc, TWpis &W, std::string &Powod)
{
    const std::size_t DlNazwy = TFormatZip::Wez16(S + 28), DlDodatkow = TFormatZip::Wez16(S + 30);
    W.Nazwa.assign(reinterpret_cast<const char *>(S + 46), DlNazwy);
    W.Flagi = static_cast<std::uint16_t>(TFormatZip::Wez16(S + 8));
    W.Metoda = static_cast<std::uint16_t>(TFormatZip::Wez16(S + 10));
    W.Crc = TFormatZip::Wez32(S + 16);
    W.Skompresowany = TFormatZip::Wez32(S + 20);
    W.Rozmiar = TFormatZip::Wez32(S + 24);
    W.Lokalny = TFormatZip::Wez32(S + 42);
    const unsigned char *D = S + 46 + DlNazwy;
    (void)Dlugosc;
    bool Aes = false;
    std::uint16_t MetodaAes = 0;
    for (std::size_t i = 0; i + 4 <= DlDodatkow;) {
        const std::uint32_t Id = TFormatZip::Wez16(D + i), Dl = TFormatZip::Wez16(D + i + 2);
        if (i + 4 + Dl > DlDodatkow) {
            Powod = "uszkodzone pola dodatkowe";
            return false;
        }
        if (Id == ID_ZIP64) {
            std::size_t k = 0;
            // Takes the next 8 bytes for a value only if its 32-bit slot was all ones. The calls
            // below follow the field's fixed order, so when only the offset is saturated it is
            // read from the first 8 bytes.
            const auto Pole = [&](std::uint64_t &V) {
                if (V != MAX32)
                    return true;
                if (k + 8 > Dl)
                    return false;
                V = TFormatZip::Wez64(D + i + 4 + k);
                k += 8;
                return true;
            };
            if (!Pole(W.Rozmiar) || !Pole(W.Skompresowany) || !Pole(W.Lokalny)) {
                Powod = "uszkodzone pole ZIP64";
                return false;
            }
        } else if (Id == TSzyfrWpisu::IdPola && Dl == TSzyfrWpisu::DlugoscPola) {
            const unsigned char *P = D + i + 4;
            Aes = TFormatZip::Wez16(P) == 2 && P[2] == 'A' && P[3] == 'E' && P[4] == TSzyfrWpisu::Tryb;
            // The real compression method, as the record's own method only marks the encryption.
            MetodaAes = static_cast<std::uint16_t>(TFormatZip::Wez16(P + 5));
        }
        i += 4 + Dl;
    }
    TRekordStanu R;
    // Runs after the loop, because the size passed on must already be the ZIP64 one.
    if (TRekordStanu::Znajdz(D, DlDodatkow, W.Rozmiar, R) && R.JestSuma) {
        W.Suma = true;
        W.WartoscSumy = R.Suma;
    }
    W.Szyfrowany = (W.Flagi & 1) != 0;
    if (W.Szyfrowany && (W.Metoda != TSzyfrWpisu::Metoda || !Aes)) {
        Powod = "wpis zaszyfrowany w nieznany sposób";
        return false;
    }
    const std::uint16_t Metoda = W.Szyfrowany ? MetodaAes : W.Metoda;
    const std::uint64_t Narzut = W.Szyfrowany ? TSzyfrWpisu::Naglowek + TSzyfrWpisu::Stopka : 0;
    if (Metoda != 0 && Metoda != 8) {
        Powod = "nieobsługiwana metoda kompresji " + std::to_string(Metoda);
        return false;
    }
    // Stored data keeps its length: 100 bytes need 100 compressed, or 100 + Narzut when encrypted.
    // An encrypted entry shorter than its overhead is refused.
    if (W.Skompresowany < Narzut || (Metoda == 0 && W.Skompresowany != W.Rozmiar + Narzut)) {
        Powod = "rozmiary zapisanego wpisu się nie zgadzają";
        return false;
    }
    return true;
}

} // namespace

std::string TSprawdzenieZip::TWynik::Opis() const
{
    return Wpis.empty() ? Powod : Wpis + ": " + Powod;
}

TSprawdzenieZip::TWynik TSprawdzenieZip::Sprawdz(const std::string &Archiwum, const TOpcje &Opcje)
{
    TWynik Wynik;
    if (Opcje.ZDysku) {
        const std::string Blad = TDostepPliku::ZPamieciNaDysk(Archiwum);
        if (!Blad.empty()) {
            Wynik.Powod = Blad;
            return Wynik;
        }
    }
    TPlik Plik;
    if (!Plik.Otworz(Archiwum)) {
        Wynik.Powod = std::string("nie można otworzyć: ") + TBladSystemu::OpisBajty(errno);
        return Wynik;
    }
    if (fseeko(Plik.Uchwyt(), 0, SEEK_END) != 0) {
        Wynik.Powod = std::string("błąd odczytu: ") + TBladSystemu::OpisBajty(errno);
        return Wynik;
    }
    const std::uint64_t Rozmiar = static_cast<std::uint64_t>(ftello(Plik.Uchwyt()));
    Wynik.Bajty = Rozmiar;
    TKoniec K;
    if (!CzytajKoniec(Plik, Rozmiar, K, Wynik.Powod))
        return Wynik;
    // Drops the text CzytajKoniec leaves on success; from here an empty Powod means no error so
    // far.
    Wynik.Powod.clear();

    TStanWspolny S;
    std::vector<std::thread> Watki;
    std::vector<std::unique_ptr<TPracownik>> Pracownicy;
    // As many readers as the writer had compressors, so that the read-back keeps pace with it.
    for (int i = 0, N = TPotokKompresji::Watki(); i < N; ++i) {
        // Held by pointer so that the worker, passed to its thread by reference, keeps its address
        // while the vector grows.
        Pracownicy.push_back(std::make_unique<TPracownik>(S, Archiwum, Opcje));
        Watki.emplace_back(std::ref(*Pracownicy.back()));
    }
    bool Przerwano = false;
    const auto Oddaj = [&](TPaczka &P) {
        if (P.Wpisy.empty())
            return;
        std::unique_lock<std::mutex> L(S.M);
        // The bound keeps the walk from running far ahead of the checks. Each wait lasts about 100
        // ms at most, so an interruption is noticed even when no worker frees a place.
        while (S.Kolejka.size() >= KOLEJKA && !S.Blad) {
            S.CvGlowny.wait_for(L, std::chrono::milliseconds(100));
            if (Opcje.Przerwij && Opcje.Przerwij()) {
                Przerwano = true;
                S.Blad = true;
            }
        }
        S.Kolejka.push_back(std::move(P));
        P = TPaczka();
        L.unlock();
        S.CvPracownik.notify_one();
    };

    TSpis Spis(Plik, K.Poczatek, K.Koniec);
    TPaczka Paczka;
    // Held back by one record, since an entry's end is known only when the next one's start is.
    TWpis Poprzedni;
    bool JestPoprzedni = false;
    bool PoKolei = true; // local headers in the order of the central directory
    std::string Powod;
    // Closes the entry before the one at `Nastepny` and puts it in a batch.
    const auto Zamknij = [&](std::uint64_t Nastepny) {
        // Once the order is broken the next header says nothing about this entry's end, so the
        // start of the directory serves as the bound.
        Poprzedni.Kres = PoKolei ? Nastepny : K.Poczatek;
        const std::uint64_t Dlugosc = Poprzedni.Kres - Poprzedni.Lokalny;
        // Hands over the batch when this entry would take it past 2 MiB, is long itself, would be
        // the 4097th, or doesn't start where the batch ends.
        if (!Paczka.Wpisy.empty()
            && (Paczka.Do - Paczka.Od + Dlugosc > PACZKA || Dlugosc >= DUZY
                || Paczka.Wpisy.size() >= WPISOW_W_PACZCE || Paczka.Do != Poprzedni.Lokalny))
            Oddaj(Paczka);
        if (Paczka.Wpisy.empty())
            Paczka.Od = Poprzedni.Lokalny;
        Paczka.Do = Poprzedni.Kres;
        Paczka.Wpisy.push_back(std::move(Poprzedni));
        if (Dlugosc >= DUZY)
            Oddaj(Paczka);
    };
    std::uint64_t Liczba = 0;
    for (;;) {
        if (S.Blad)
            break;
        // Asked at the first entry and then every 1024.
        if (Opcje.Przerwij && (Liczba & 1023) == 0 && Opcje.Przerwij()) {
            Przerwano = true;
            break;
        }
        std::size_t Dl = 0;
        const unsigned char *R = Spis.Nastepny(Dl, Powod);
        if (!R) {
            if (!Powod.empty()) {
                Wynik.Powod = Powod;
                Wynik.Wpis.clear();
            }
            break;
        }
        TWpis W;
        W.Indeks = Liczba++;
        if (!Rekord(R, Dl, W, Powod)) {
            Wynik.Wpis = W.Nazwa;
            Wynik.Powod = Powod;
            break;
        }
        // 30 bytes is the smallest local header. Testing the offset first keeps the subtraction
        // from wrapping.
        if (W.Lokalny >= K.Poczatek || K.Poczatek - W.Lokalny < 30 + W.Skompresowany) {
            Wynik.Wpis = W.Nazwa;
            Wynik.Powod = "dane wpisu poza archiwum";
            break;
        }
        if (W.Szyfrowany) {
            // Without the password the data cannot be inflated: the code, the checksum or both.
            W.KluczMac = Opcje.KluczMac ? Opcje.KluczMac(W.Indeks) : nullptr;
            if (!W.KluczMac && !W.Suma) {
                Wynik.Wpis = W.Nazwa;
                Wynik.Powod = "wpis zaszyfrowany bez sumy kontrolnej";
                break;
            }
        } else {
            // A recorded checksum is passed over where Opcje.Rozpakuj asks for this entry to be
            // inflated; indexes past its end count as not asked.
            W.Suma = W.Suma
                     && !(Opcje.Rozpakuj && W.Indeks < Opcje.Rozpakuj->size() && (*Opcje.Rozpakuj)[W.Indeks]);
            if (!W.Suma && W.Metoda == 8 && Opcje.Kawalki)
                W.Kawalki = ZgodneKawalki(Opcje.Kawalki(W.Indeks), W);
        }
        if (JestPoprzedni) {
            // A start before the previous entry, or less than a smallest header after it, means
            // the directory isn't in file order. PoKolei never returns to true, so this entry and
            // the later ones are bounded by the directory.
            if (W.Lokalny < Poprzedni.Lokalny + 30)
                PoKolei = false;
            Zamknij(W.Lokalny);
        }
        Poprzedni = std::move(W);
        JestPoprzedni = true;
    }
    const bool Caly = Wynik.Powod.empty() && !Przerwano && !S.Blad;
    // The count is compared only after a complete walk, since an early stop leaves records
    // uncounted.
    if (Caly && Liczba != K.Liczba) {
        Wynik.Powod = "liczba wpisów się nie zgadza";
    } else if (Caly && JestPoprzedni) {
        Zamknij(K.Poczatek);
        Oddaj(Paczka);
    }
    {
        std::lock_guard<std::mutex> L(S.M);
        S.Koniec = true;
        // When the walk failed or was interrupted, batches still waiting are dropped; those being
        // checked can still report damage.
        if (!Wynik.Powod.empty() || Przerwano)
            S.Kolejka.clear();
    }
    S.CvPracownik.notify_all();
    for (auto &T : Watki)
        T.join();
    Wynik.Wpisy = Liczba;
    if (Przerwano) {
        Wynik.Przerwano = true;
        Wynik.Powod = "Przerwano";
        return Wynik;
    }
    // Workers take the entries in order: what they found lies before where the reading stopped.
    if (S.JestBlad) {
        // A worker's finding replaces one from the walk; the shared fields are read without the
        // lock because the threads have been joined.
        Wynik.Wpis = S.Wpis;
        Wynik.Powod = S.Powod;
    }
    Wynik.Dobre = Wynik.Powod.empty();
    return Wynik;
}
