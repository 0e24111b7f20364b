#include "tasks/archive/ZapisZip.h"

#include "platform/LicznikPostepu.h"

#include <libdeflate.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr std::size_t KAWALEK = 2u << 20; // input bytes of one compression job
constexpr std::size_t BUDZET = 8u << 20;  // input bytes compressed ahead of the writer
constexpr std::size_t PROBKA = 64u << 10; // sample that decides whether a piece is stored
constexpr int POZIOM = 6;
constexpr int WATKI = 2;

bool PoprawneUtf8(const std::string &T)
{
    std::size_t i = 0;
    const std::size_t n = T.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(T[i]);
        std::size_t Dalej = 0;
        if (c < 0x80)
            Dalej = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            Dalej = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            Dalej = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            Dalej = 3;
        else
            return false;
        if (i + Dalej >= n && Dalej > 0)
            return false;
        for (std::size_t k = 1; k <= Dalej; ++k)
            if ((static_cast<unsigned char>(T[i + k]) & 0xC0) != 0x80)
                return false;
        i += Dalej + 1;
    }
    return true;
}

// Reads up to `Ile` bytes from `Od`; returns the count read, or -1 with `Blad` set.
std::int64_t CzytajFragment(const std::string &Sciezka, std::uint64_t Od, std::size_t Ile,
                            std::uint8_t *Bufor, std::string &Blad)
{
    std::ifstream Plik(Sciezka, std::ios::binary);
    if (!Plik) {
        Blad = Sciezka + ": " + std::strerror(errno);
        return -1;
    }
    if (Od > 0 && !Plik.seekg(static_cast<std::streamoff>(Od))) {
        Blad = Sciezka + ": " + std::strerror(errno);
        return -1;
    }
    Plik.read(reinterpret_cast<char *>(Bufor), static_cast<std::streamsize>(Ile));
    if (Plik.bad()) {
        Blad = Sciezka + ": " + std::strerror(errno);
        return -1;
    }
    return Plik.gcount();
}

// Walks the blocks of a complete raw Deflate stream without producing its output, which costs
// a fraction of inflating it: only the bit positions of the last block's header and of the
// stream's end are wanted. False for anything but one well-formed stream.
class TBloki
{
public:
    TBloki(const std::uint8_t *Dane, std::size_t Dlugosc) : fDane(Dane), fBajty(Dlugosc) {}

    bool Przejdz(std::uint64_t &Naglowek, std::uint64_t &Koniec)
    {
        for (;;) {
            const std::uint64_t Tu = fPoz;
            std::uint32_t Ostatni = 0, Typ = 0;
            if (!Wez(1, Ostatni) || !Wez(2, Typ))
                return false;
            bool Dobrze = false;
            if (Typ == 0)
                Dobrze = Zapisany();
            else if (Typ == 1)
                Dobrze = Symbole(Stale().first, Stale().second);
            else if (Typ == 2)
                Dobrze = Dynamiczny();
            if (!Dobrze)
                return false;
            if (Ostatni) {
                Naglowek = Tu;
                Koniec = fPoz;
                return true;
            }
        }
    }

private:
    // Lookup by the next `Bity` bits of the stream: symbol << 4 | code length, 0 where no code.
    struct TKod
    {
        std::vector<std::uint16_t> Tablica;
        int Bity = 0;

        bool Buduj(const std::uint8_t *Dl, int Ile)
        {
            int Liczby[16] = {};
            Bity = 0;
            for (int i = 0; i < Ile; ++i) {
                ++Liczby[Dl[i]];
                Bity = std::max<int>(Bity, Dl[i]);
            }
            if (Bity == 0)
                return false;
            Liczby[0] = 0;
            int Wolne = 1;
            int Nast[16] = {};
            for (int d = 1; d <= 15; ++d) {
                Wolne = Wolne * 2 - Liczby[d];
                if (Wolne < 0)
                    return false;
                Nast[d] = (d == 1 ? 0 : (Nast[d - 1] + Liczby[d - 1]) << 1);
            }
            Tablica.assign(std::size_t(1) << Bity, 0);
            for (int s = 0; s < Ile; ++s) {
                const int d = Dl[s];
                if (d == 0)
                    continue;
                const unsigned Kod = static_cast<unsigned>(Nast[d]++);
                unsigned Odwr = 0;
                for (int b = 0; b < d; ++b)
                    Odwr |= ((Kod >> b) & 1u) << (d - 1 - b);
                for (std::size_t j = Odwr; j < Tablica.size(); j += std::size_t(1) << d)
                    Tablica[j] = static_cast<std::uint16_t>(s << 4 | d);
            }
            return true;
        }
    };

    static const std::pair<TKod, TKod> &Stale()
    {
        static const std::pair<TKod, TKod> K = [] {
            std::pair<TKod, TKod> P;
            std::uint8_t Dl[288];
            std::fill(Dl, Dl + 144, 8);
            std::fill(Dl + 144, Dl + 256, 9);
            std::fill(Dl + 256, Dl + 280, 7);
            std::fill(Dl + 280, Dl + 288, 8);
            P.first.Buduj(Dl, 288);
            std::fill(Dl, Dl + 32, 5);
            P.second.Buduj(Dl, 32);
            return P;
        }();
        return K;
    }

    std::uint64_t Podglad() const
    {
        const std::size_t i = static_cast<std::size_t>(fPoz >> 3);
        std::uint64_t V = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (i + 8 <= fBajty) {
            std::memcpy(&V, fDane + i, 8);
            return V >> (fPoz & 7);
        }
#endif
        for (std::size_t k = 0; k < 8 && i + k < fBajty; ++k)
            V |= static_cast<std::uint64_t>(fDane[i + k]) << (8 * k);
        return V >> (fPoz & 7);
    }

    bool Wez(int Ile, std::uint32_t &V)
    {
        if (fPoz + static_cast<std::uint64_t>(Ile) > std::uint64_t(fBajty) * 8)
            return false;
        V = static_cast<std::uint32_t>(Podglad() & ((std::uint64_t(1) << Ile) - 1));
        fPoz += static_cast<std::uint64_t>(Ile);
        return true;
    }

    bool Dekoduj(const TKod &K, int &Symbol)
    {
        const std::uint16_t E =
            K.Tablica[static_cast<std::size_t>(Podglad() & ((std::uint64_t(1) << K.Bity) - 1))];
        const int d = E & 15;
        if (d == 0 || fPoz + static_cast<std::uint64_t>(d) > std::uint64_t(fBajty) * 8)
            return false;
        fPoz += static_cast<std::uint64_t>(d);
        Symbol = E >> 4;
        return true;
    }

    bool Zapisany()
    {
        fPoz = (fPoz + 7) & ~std::uint64_t(7);
        std::uint32_t Dl = 0, Neg = 0;
        if (!Wez(16, Dl) || !Wez(16, Neg) || Dl != (~Neg & 0xFFFFu))
            return false;
        fPoz += std::uint64_t(Dl) * 8;
        return fPoz <= std::uint64_t(fBajty) * 8;
    }

    bool Dynamiczny()
    {
        static const std::uint8_t Kolejnosc[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
        std::uint32_t Hlit = 0, Hdist = 0, Hclen = 0;
        if (!Wez(5, Hlit) || !Wez(5, Hdist) || !Wez(4, Hclen))
            return false;
        Hlit += 257;
        Hdist += 1;
        Hclen += 4;
        if (Hlit > 286 || Hdist > 30)
            return false;
        std::uint8_t Kl[19] = {};
        for (std::uint32_t i = 0; i < Hclen; ++i) {
            std::uint32_t V = 0;
            if (!Wez(3, V))
                return false;
            Kl[Kolejnosc[i]] = static_cast<std::uint8_t>(V);
        }
        TKod KodDl;
        if (!KodDl.Buduj(Kl, 19))
            return false;
        std::uint8_t Dl[286 + 30] = {};
        const std::uint32_t Razem = Hlit + Hdist;
        for (std::uint32_t i = 0; i < Razem;) {
            int S = 0;
            if (!Dekoduj(KodDl, S))
                return false;
            if (S < 16) {
                Dl[i++] = static_cast<std::uint8_t>(S);
                continue;
            }
            std::uint32_t Powt = 0, Dod = 0;
            std::uint8_t Wart = 0;
            if (S == 16) {
                if (i == 0 || !Wez(2, Dod))
                    return false;
                Wart = Dl[i - 1];
                Powt = 3 + Dod;
            } else if (S == 17) {
                if (!Wez(3, Dod))
                    return false;
                Powt = 3 + Dod;
            } else {
                if (!Wez(7, Dod))
                    return false;
                Powt = 11 + Dod;
            }
            if (i + Powt > Razem)
                return false;
            std::fill(Dl + i, Dl + i + Powt, Wart);
            i += Powt;
        }
        if (Dl[256] == 0)
            return false;
        TKod Lit, Odl;
        if (!Lit.Buduj(Dl, static_cast<int>(Hlit)))
            return false;
        // A block of literals only may have no distance codes at all.
        const bool SaOdleglosci = Odl.Buduj(Dl + Hlit, static_cast<int>(Hdist));
        return Symbole(Lit, Odl, SaOdleglosci);
    }

    // One peek holds at least 57 bits: a length code, its extra bits, a distance code and its
    // extra bits take at most 48. Bits past the end read as zeros and are caught by the checks
    // on the position.
    bool Symbole(const TKod &Lit, const TKod &Odl, bool SaOdleglosci = true)
    {
        static const std::uint8_t DodDl[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        const std::uint64_t Kres = std::uint64_t(fBajty) * 8;
        const std::uint16_t *TL = Lit.Tablica.data();
        const std::uint64_t ML = (std::uint64_t(1) << Lit.Bity) - 1;
        const std::uint16_t *TO = SaOdleglosci ? Odl.Tablica.data() : nullptr;
        const std::uint64_t MO = SaOdleglosci ? (std::uint64_t(1) << Odl.Bity) - 1 : 0;
        for (;;) {
            if (fPoz > Kres)
                return false;
            std::uint64_t V = Podglad();
            std::uint16_t E = TL[V & ML];
            int d = E & 15;
            if (d == 0)
                return false;
            fPoz += static_cast<std::uint64_t>(d);
            const int S = E >> 4;
            if (S < 256)
                continue;
            if (S == 256)
                break;
            if (S > 285 || !TO)
                return false;
            V >>= d;
            const int x = DodDl[S - 257];
            V >>= x;
            E = TO[V & MO];
            d = E & 15;
            const int D = E >> 4;
            if (d == 0 || D >= 30)
                return false;
            fPoz += static_cast<std::uint64_t>(x + d + (D < 2 ? 0 : (D >> 1) - 1));
        }
        return fPoz <= Kres;
    }

    const std::uint8_t *fDane;
    std::size_t fBajty;
    std::uint64_t fPoz = 0;
};

// A complete raw Deflate stream becomes one that the next piece can continue: the final-block
// bit of its last block is cleared and an empty stored block pads it to a byte boundary.
bool DoKontynuacji(std::vector<std::uint8_t> &Dane, std::size_t &Dlugosc)
{
    std::uint64_t Naglowek = 0; // bit position of the last block's header
    std::uint64_t Koniec = 0;   // bit position just after the last block
    if (!TBloki(Dane.data(), Dlugosc).Przejdz(Naglowek, Koniec))
        return false;
    if (Naglowek >= Koniec || (Koniec + 7) / 8 != Dlugosc)
        return false;
    const unsigned Wolne = static_cast<unsigned>(Dlugosc * 8 - Koniec);
    Dane[Naglowek / 8] &= static_cast<std::uint8_t>(~(1u << (Naglowek % 8)));
    if (Wolne == 0)
        return true;
    Dane[Dlugosc - 1] &= static_cast<std::uint8_t>((1u << (8 - Wolne)) - 1);
    static const std::uint8_t Pusty[] = {0x00, 0x00, 0x00, 0xFF, 0xFF};
    const std::size_t Dodatek = Wolne >= 3 ? 4 : 5;
    if (Dane.size() < Dlugosc + Dodatek)
        Dane.resize(Dlugosc + Dodatek);
    std::memcpy(Dane.data() + Dlugosc, Pusty + (5 - Dodatek), Dodatek);
    Dlugosc += Dodatek;
    return true;
}

// zlib fallback for a middle piece: raw Deflate ended by a sync flush.
bool KompresujZlib(const std::uint8_t *We, std::size_t N, bool Ostatni, std::vector<std::uint8_t> &Wy,
                   std::size_t &Dlugosc)
{
    z_stream S{};
    if (deflateInit2(&S, POZIOM, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    Wy.resize(deflateBound(&S, N) + 16);
    S.next_in = const_cast<std::uint8_t *>(We);
    S.avail_in = static_cast<uInt>(N);
    S.next_out = Wy.data();
    S.avail_out = static_cast<uInt>(Wy.size());
    const int R = deflate(&S, Ostatni ? Z_FINISH : Z_SYNC_FLUSH);
    const bool Dobrze = Ostatni ? R == Z_STREAM_END : (R == Z_OK && S.avail_in == 0);
    Dlugosc = S.total_out;
    deflateEnd(&S);
    return Dobrze;
}

// How an entry's data is written.
enum TSposob : std::uint8_t {
    BEZ_DANYCH, // folder or empty file
    TEKST,      // link: its target text, stored
    DEFLATE,    // pieces compressed by the workers
    Z_PLIKU,    // the file as it is, stored
    KOPIA,      // compressed data copied from the earlier archive
};

constexpr std::uint32_t MAX16 = 0xFFFFu;
constexpr std::uint32_t MAX32 = 0xFFFFFFFFu;
// From this size on an entry carries ZIP64 sizes in its local header: the header is written
// before the compressed size is known, and that size may pass 4 GiB.
constexpr std::uint64_t PROG_ZIP64 = 0xF0000000u;
constexpr std::uint16_t WERSJA_TWORCY = 3u << 8 | 63; // Unix, ZIP 6.3
constexpr std::size_t BUFOR = 1u << 20;
constexpr std::size_t SPIS_W_PAMIECI = 1u << 20;  // central directory bytes kept before a spill
constexpr std::size_t LISTA_W_PAMIECI = 4u << 20; // packed entry bytes kept before a spill
const std::string BLAD_LISTY = "plik tymczasowy listy archiwum: ";

// One entry as packed by `Dodaj`, followed by the end of its path (the part that differs from
// the path before it) and, when the name is not the end of the path, the name.
struct TRekordWpisu
{
    std::uint64_t Rozmiar;
    std::int64_t Czas;
    std::uint64_t Urzadzenie;
    std::uint64_t Wezel;
    std::int64_t CzasNs;
    std::int64_t ZmianaNs;
    std::uint32_t Tryb;
    std::uint32_t Wspolne;
    std::uint32_t DlReszty;
    std::uint32_t DlNazwy;
    std::uint8_t Rodzaj;
    std::uint8_t JestKlucz;
    std::uint8_t NazwaOsobno;
};

void Dopisz16(std::string &B, std::uint32_t V)
{
    B.push_back(static_cast<char>(V & 0xFF));
    B.push_back(static_cast<char>((V >> 8) & 0xFF));
}
void Dopisz32(std::string &B, std::uint32_t V)
{
    Dopisz16(B, V & 0xFFFF);
    Dopisz16(B, V >> 16);
}
void Dopisz64(std::string &B, std::uint64_t V)
{
    Dopisz32(B, static_cast<std::uint32_t>(V));
    Dopisz32(B, static_cast<std::uint32_t>(V >> 32));
}
std::uint32_t Wez16(const unsigned char *P)
{
    return static_cast<std::uint32_t>(P[0]) | static_cast<std::uint32_t>(P[1]) << 8;
}
std::uint32_t Wez32(const unsigned char *P)
{
    return Wez16(P) | Wez16(P + 2) << 16;
}
std::uint64_t Wez64(const unsigned char *P)
{
    return Wez32(P) | static_cast<std::uint64_t>(Wez32(P + 4)) << 32;
}

std::string BladPliku(const std::string &Sciezka)
{
    return Sciezka + ": " + std::strerror(errno);
}

struct TKawalek
{
    std::size_t Wpis = 0;
    std::vector<std::uint8_t> Dane;
    std::size_t Dlugosc = 0;   // compressed bytes in Dane
    std::uint64_t Wejscie = 0; // input bytes read
    std::size_t Rezerwa = 0;   // bytes counted against the budget
    std::uint32_t Crc = 0;
    bool Gotowy = false;
    std::string Blad;
};

using TDecyzja = std::function<void(TZapisZip::TZwarty &)>;

// The packed entries read back in the order they were added.
class TLista
{
public:
    TLista(std::FILE *Plik, const std::string &Pamiec) : fPlik(Plik), fPamiec(Pamiec) {}

    bool Start(std::string &Blad)
    {
        if (fPlik && (std::fflush(fPlik) != 0 || std::fseek(fPlik, 0, SEEK_SET) != 0)) {
            Blad = BLAD_LISTY + std::strerror(errno);
            return false;
        }
        return true;
    }

    bool Nastepny(TZapisZip::TZwarty &W, std::string &Blad)
    {
        TRekordWpisu R;
        if (!Czytaj(&R, sizeof(R), Blad) || R.Wspolne > fSciezka.size())
            return Uszkodzona(Blad);
        fSciezka.resize(R.Wspolne + std::size_t(R.DlReszty));
        if (!Czytaj(&fSciezka[R.Wspolne], R.DlReszty, Blad))
            return Uszkodzona(Blad);
        W = TZapisZip::TZwarty();
        W.Rozmiar = R.Rozmiar;
        W.Czas = R.Czas;
        W.Urzadzenie = R.Urzadzenie;
        W.Wezel = R.Wezel;
        W.CzasNs = R.CzasNs;
        W.ZmianaNs = R.ZmianaNs;
        W.Tryb = R.Tryb;
        W.Rodzaj = static_cast<TZapisZip::TRodzaj>(R.Rodzaj);
        W.JestKlucz = R.JestKlucz != 0;
        W.Sciezka = fSciezka;
        if (R.NazwaOsobno) {
            W.Nazwa.resize(R.DlNazwy);
            if (!Czytaj(W.Nazwa.data(), R.DlNazwy, Blad))
                return Uszkodzona(Blad);
        } else if (R.DlNazwy <= fSciezka.size()) {
            W.Nazwa.assign(fSciezka, fSciezka.size() - R.DlNazwy, R.DlNazwy);
        } else {
            return Uszkodzona(Blad);
        }
        return true;
    }

private:
    bool Czytaj(void *Dokad, std::size_t Ile, std::string &Blad)
    {
        if (Ile == 0)
            return true;
        if (fPlik && !fKoniecPliku) {
            const std::size_t N = std::fread(Dokad, 1, Ile, fPlik);
            if (N == Ile)
                return true;
            if (std::ferror(fPlik)) {
                Blad = BLAD_LISTY + std::strerror(errno);
                return false;
            }
            // The file holds whole entries only; the rest are in memory.
            if (N != 0)
                return false;
            fKoniecPliku = true;
        }
        if (Ile > fPamiec.size() - fOd)
            return false;
        std::memcpy(Dokad, fPamiec.data() + fOd, Ile);
        fOd += Ile;
        return true;
    }

    static bool Uszkodzona(std::string &Blad)
    {
        if (Blad.empty())
            Blad = BLAD_LISTY + "niepełny wpis";
        return false;
    }

    std::FILE *fPlik;
    const std::string &fPamiec;
    std::size_t fOd = 0;
    bool fKoniecPliku = false;
    std::string fSciezka;
};

// Compression ahead of the writer: the writer reads and decides the entries a little ahead of
// itself into a window; workers take pieces from it in archive order and queue them in that
// order; the writer takes them from the front and drops the entries it has written.
class TPotok
{
public:
    TPotok(TLista &Lista, std::size_t Liczba, TDecyzja Decyzja)
        : fLista(Lista), fLiczba(Liczba), fDecyzja(std::move(Decyzja))
    {
    }
    ~TPotok() { Stop(); }

    void Start(int Watki)
    {
        for (int i = 0; i < Watki; ++i)
            fWatki.emplace_back([this] { Pracuj(); });
    }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> L(fM);
            fKoniec = true;
        }
        fCvPracownik.notify_all();
        for (auto &W : fWatki)
            W.join();
        fWatki.clear();
    }

    // Entry `i`, the one after the last asked for: the entries before it are dropped and the
    // window is filled ahead of it. Writer only. Nullptr with `Blad` set when the list fails.
    const TZapisZip::TZwarty *Wpis(std::size_t i, std::string &Blad)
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
            const std::size_t Do = std::min(fLiczba, i + NAPRZOD);
            std::vector<TZapisZip::TZwarty> Nowe;
            Nowe.reserve(Do - fPierwszy - fOkno.size());
            bool Praca = false;
            while (fPierwszy + fOkno.size() + Nowe.size() < Do) {
                TZapisZip::TZwarty W;
                if (!fLista.Nastepny(W, Blad))
                    break;
                fDecyzja(W);
                Praca = Praca || W.Sposob == DEFLATE;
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

    // The next piece in archive order, once compressed; `Oddaj` frees it.
    TKawalek *Wez()
    {
        std::unique_lock<std::mutex> L(fM);
        fCvPisarz.wait(L, [&] { return !fKolejka.empty() && fKolejka.front()->Gotowy; });
        return fKolejka.front().get();
    }

    void Oddaj()
    {
        {
            std::lock_guard<std::mutex> L(fM);
            fZajete -= fKolejka.front()->Rezerwa;
            fKolejka.pop_front();
        }
        fCvPracownik.notify_all();
    }

private:
    // Entries read and decided ahead of the writer.
    static constexpr std::size_t NAPRZOD = 4096;

    // Next piece in archive order among the entries in the window, under the lock.
    bool Nastepny(const TZapisZip::TZwarty *&W, std::size_t &K, std::size_t &Ile)
    {
        while (fNastWpis < fPierwszy + fOkno.size()) {
            const auto &Wpis = fOkno[fNastWpis - fPierwszy];
            if (Wpis.Sposob != DEFLATE || fNastKawalek >= Wpis.Kawalki) {
                ++fNastWpis;
                fNastKawalek = 0;
                continue;
            }
            W = &Wpis;
            K = fNastKawalek;
            const std::uint64_t Od = static_cast<std::uint64_t>(K) * KAWALEK;
            Ile = static_cast<std::size_t>(std::min<std::uint64_t>(KAWALEK, Wpis.Rozmiar - Od));
            return true;
        }
        return false;
    }

    void Pracuj()
    {
        libdeflate_compressor *C = libdeflate_alloc_compressor(POZIOM);
        std::vector<std::uint8_t> We(KAWALEK);
        for (;;) {
            const TZapisZip::TZwarty *W = nullptr;
            std::size_t K = 0, Ile = 0;
            TKawalek *Wynik = nullptr;
            {
                std::unique_lock<std::mutex> L(fM);
                bool Jest = false;
                while (!fKoniec) {
                    if (Nastepny(W, K, Ile)) {
                        if (fZajete == 0 || fZajete + Ile <= BUDZET) {
                            Jest = true;
                            break;
                        }
                    } else if (fNastWpis >= fLiczba) {
                        break;
                    }
                    fCvPracownik.wait(L);
                }
                if (!Jest)
                    break;
                fKolejka.push_back(std::make_unique<TKawalek>());
                Wynik = fKolejka.back().get();
                Wynik->Wpis = fNastWpis;
                Wynik->Rezerwa = Ile;
                fZajete += Ile;
                ++fNastKawalek;
            }
            // The entry stays in the window until the writer has taken all its pieces.
            const bool Zapisany = K < W->Zapisane.size() && W->Zapisane[K];
            Kompresuj(C, *W, K, Zapisany, Ile, We, *Wynik);
            {
                std::lock_guard<std::mutex> L(fM);
                Wynik->Gotowy = true;
            }
            fCvPisarz.notify_all();
        }
        if (C)
            libdeflate_free_compressor(C);
    }

    static void Kompresuj(libdeflate_compressor *C, const TZapisZip::TZwarty &Wpis, std::size_t K,
                          bool Zapisany, std::size_t Ile, std::vector<std::uint8_t> &We, TKawalek &Wynik)
    {
        if (!C) {
            Wynik.Blad = "libdeflate: brak pamięci";
            return;
        }
        const std::string Sciezka = Wpis.Sciezka;
        const std::int64_t N =
            CzytajFragment(Sciezka, static_cast<std::uint64_t>(K) * KAWALEK, Ile, We.data(), Wynik.Blad);
        if (N < 0)
            return;
        const std::size_t n = static_cast<std::size_t>(N);
        Wynik.Wejscie = n;
        Wynik.Crc = libdeflate_crc32(0, We.data(), n);
        const bool Ostatni = K + 1 == Wpis.Kawalki;
        if (Zapisany) {
            Zapisz(We.data(), n, Ostatni, Wynik);
            return;
        }
        Wynik.Dane.resize(libdeflate_deflate_compress_bound(C, n) + 8);
        Wynik.Dlugosc = libdeflate_deflate_compress(C, We.data(), n, Wynik.Dane.data(), Wynik.Dane.size());
        bool Dobrze = Wynik.Dlugosc > 0;
        if (Dobrze && !Ostatni)
            Dobrze = DoKontynuacji(Wynik.Dane, Wynik.Dlugosc);
        if (!Dobrze && !KompresujZlib(We.data(), n, Ostatni, Wynik.Dane, Wynik.Dlugosc))
            Wynik.Blad = Sciezka + ": błąd kompresji";
    }

    // The piece as stored blocks; every piece before it ended on a byte boundary.
    static void Zapisz(const std::uint8_t *We, std::size_t N, bool Ostatni, TKawalek &Wynik)
    {
        constexpr std::size_t BLOK = 65535;
        const std::size_t Bloki = std::max<std::size_t>(1, (N + BLOK - 1) / BLOK);
        Wynik.Dane.resize(N + 5 * Bloki);
        std::uint8_t *Wy = Wynik.Dane.data();
        std::size_t Od = 0;
        for (std::size_t b = 0; b < Bloki; ++b) {
            const std::size_t Dl = std::min(BLOK, N - Od);
            *Wy++ = (Ostatni && b + 1 == Bloki) ? 1 : 0;
            *Wy++ = static_cast<std::uint8_t>(Dl);
            *Wy++ = static_cast<std::uint8_t>(Dl >> 8);
            *Wy++ = static_cast<std::uint8_t>(~Dl);
            *Wy++ = static_cast<std::uint8_t>(~Dl >> 8);
            std::memcpy(Wy, We + Od, Dl);
            Wy += Dl;
            Od += Dl;
        }
        Wynik.Dlugosc = static_cast<std::size_t>(Wy - Wynik.Dane.data());
    }

    TLista &fLista;
    const std::size_t fLiczba;
    const TDecyzja fDecyzja;
    std::deque<TZapisZip::TZwarty> fOkno;
    std::size_t fPierwszy = 0; // index of the window's first entry
    std::vector<std::thread> fWatki;

    std::mutex fM;
    std::condition_variable fCvPracownik;
    std::condition_variable fCvPisarz;
    bool fKoniec = false;
    std::size_t fNastWpis = 0;
    std::size_t fNastKawalek = 0;
    std::size_t fZajete = 0;
    std::deque<std::unique_ptr<TKawalek>> fKolejka;
};

// A piece whose first bytes do not shrink (a photo, an archive, inside a big file or as the
// whole of it) is stored, not deflated.
bool Nieskompresowalny(const std::string &Sciezka, std::uint64_t Od, libdeflate_compressor *Szybki)
{
    std::vector<std::uint8_t> We(PROBKA);
    std::string Blad;
    const std::int64_t N = CzytajFragment(Sciezka, Od, PROBKA, We.data(), Blad);
    if (N <= 0 || !Szybki)
        return false;
    std::vector<std::uint8_t> Wy(libdeflate_deflate_compress_bound(Szybki, PROBKA));
    const std::size_t M =
        libdeflate_deflate_compress(Szybki, We.data(), static_cast<std::size_t>(N), Wy.data(), Wy.size());
    return M == 0 || M * 100 >= static_cast<std::size_t>(N) * 95;
}

// Private extra field of a file entry: the source file's state when it was packed and how its
// data was compressed. Little-endian: version, device, inode, size, mtime ns, ctime ns, level,
// ZIP method.
constexpr std::uint16_t ID_STANU = 0x5A54;
constexpr std::uint8_t WERSJA_STANU = 1;
constexpr std::size_t DL_STANU = 1 + 5 * 8 + 2;
constexpr std::uint16_t ID_ZIP64 = 0x0001;
constexpr std::uint16_t METODA_STORE = 0;
constexpr std::uint16_t METODA_DEFLATE = 8;

std::array<std::uint64_t, 5> PolaKlucza(const TZapisZip::TZwarty &W)
{
    return {W.Urzadzenie, W.Wezel, W.Rozmiar, static_cast<std::uint64_t>(W.CzasNs),
            static_cast<std::uint64_t>(W.ZmianaNs)};
}

std::uint64_t Skrot(const std::array<std::uint64_t, 5> &Pola)
{
    std::uint64_t H = 0x9E3779B97F4A7C15u;
    for (std::uint64_t V : Pola) {
        H ^= V + 0x9E3779B97F4A7C15u + (H << 6) + (H >> 2);
        H *= 0xBF58476D1CE4E5B9u;
        H ^= H >> 31;
    }
    return H;
}

void DopiszStan(std::string &B, const TZapisZip::TZwarty &W, std::uint16_t Metoda)
{
    Dopisz16(B, ID_STANU);
    Dopisz16(B, DL_STANU);
    B.push_back(static_cast<char>(WERSJA_STANU));
    for (const std::uint64_t V : PolaKlucza(W))
        Dopisz64(B, V);
    B.push_back(static_cast<char>(POZIOM));
    B.push_back(static_cast<char>(Metoda));
}

// What the headers of one entry say.
struct TNaglowek
{
    std::uint16_t Metoda = METODA_STORE;
    std::uint16_t Flagi = 0;
    std::uint16_t Czas = 0; // MS-DOS time and date, local
    std::uint16_t Data = 0;
    std::uint32_t Crc = 0;
    std::uint64_t Skompresowany = 0;
    std::uint64_t Rozmiar = 0;
    std::uint64_t Polozenie = 0; // of the local header in the archive
    bool Zip64 = false;          // sizes as ZIP64 in both headers
    bool Folder = false;
};

void CzasDos(std::time_t T, TNaglowek &H)
{
    std::tm Tm{};
    if (!localtime_r(&T, &Tm) || Tm.tm_year < 80) {
        H.Czas = 0;
        H.Data = 1 << 5 | 1; // 1980-01-01
        return;
    }
    H.Czas = static_cast<std::uint16_t>(Tm.tm_hour << 11 | Tm.tm_min << 5 | Tm.tm_sec / 2);
    H.Data = static_cast<std::uint16_t>((Tm.tm_year - 80) << 9 | (Tm.tm_mon + 1) << 5 | Tm.tm_mday);
}

std::uint16_t Potrzebna(const TNaglowek &H, bool Zip64)
{
    if (Zip64)
        return 45;
    return H.Metoda == METODA_DEFLATE || H.Folder ? 20 : 10;
}

// The private extra field goes into both headers, as into the central directory, so that tools
// that expect the two to match find them so.
std::string NaglowekLokalny(const TNaglowek &H, const std::string &Nazwa, const std::string &Dodatek)
{
    std::string B;
    B.reserve(30 + Nazwa.size() + 20 + Dodatek.size());
    Dopisz32(B, 0x04034b50);
    Dopisz16(B, Potrzebna(H, H.Zip64));
    Dopisz16(B, H.Flagi);
    Dopisz16(B, H.Metoda);
    Dopisz16(B, H.Czas);
    Dopisz16(B, H.Data);
    Dopisz32(B, H.Crc);
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Skompresowany));
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Rozmiar));
    Dopisz16(B, static_cast<std::uint32_t>(Nazwa.size()));
    Dopisz16(B, static_cast<std::uint32_t>((H.Zip64 ? 20 : 0) + Dodatek.size()));
    B += Nazwa;
    if (H.Zip64) {
        Dopisz16(B, ID_ZIP64);
        Dopisz16(B, 16);
        Dopisz64(B, H.Rozmiar);
        Dopisz64(B, H.Skompresowany);
    }
    B += Dodatek;
    return B;
}

void DopiszCentralny(std::string &B, const TNaglowek &H, const std::string &Nazwa, std::uint32_t Tryb,
                     const std::string &Dodatek)
{
    std::string Z64;
    if (H.Zip64) {
        Dopisz64(Z64, H.Rozmiar);
        Dopisz64(Z64, H.Skompresowany);
    }
    if (H.Polozenie >= MAX32)
        Dopisz64(Z64, H.Polozenie);
    const std::size_t Dodatki = (Z64.empty() ? 0 : 4 + Z64.size()) + Dodatek.size();
    Dopisz32(B, 0x02014b50);
    Dopisz16(B, WERSJA_TWORCY);
    Dopisz16(B, Potrzebna(H, !Z64.empty()));
    Dopisz16(B, H.Flagi);
    Dopisz16(B, H.Metoda);
    Dopisz16(B, H.Czas);
    Dopisz16(B, H.Data);
    Dopisz32(B, H.Crc);
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Skompresowany));
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Rozmiar));
    Dopisz16(B, static_cast<std::uint32_t>(Nazwa.size()));
    Dopisz16(B, static_cast<std::uint32_t>(Dodatki));
    Dopisz16(B, 0); // comment
    Dopisz16(B, 0); // disk
    Dopisz16(B, 0); // internal attributes
    Dopisz32(B, Tryb << 16);
    Dopisz32(B, H.Polozenie >= MAX32 ? MAX32 : static_cast<std::uint32_t>(H.Polozenie));
    B += Nazwa;
    if (!Z64.empty()) {
        Dopisz16(B, ID_ZIP64);
        Dopisz16(B, static_cast<std::uint32_t>(Z64.size()));
        B += Z64;
    }
    B += Dodatek;
}

// The archive being written, in order; a local header may be written again once its entry's
// sizes are known.
class TWyjscie
{
public:
    TWyjscie() : fBufor(BUFOR) {}
    TWyjscie(const TWyjscie &) = delete;
    TWyjscie &operator=(const TWyjscie &) = delete;
    ~TWyjscie()
    {
        if (fPlik)
            std::fclose(fPlik);
    }

    bool Otworz(const std::string &Sciezka, std::string &Blad)
    {
        fSciezka = Sciezka;
        fPlik = std::fopen(Sciezka.c_str(), "wb");
        if (!fPlik) {
            Blad = BladPliku(Sciezka);
            return false;
        }
        std::setvbuf(fPlik, fBufor.data(), _IOFBF, fBufor.size());
        return true;
    }

    bool Pisz(const void *Dane, std::size_t N, std::string &Blad)
    {
        if (N > 0 && std::fwrite(Dane, 1, N, fPlik) != N) {
            Blad = BladPliku(fSciezka);
            return false;
        }
        fPoz += N;
        return true;
    }
    bool Pisz(const std::string &B, std::string &Blad) { return Pisz(B.data(), B.size(), Blad); }

    bool Popraw(std::uint64_t Gdzie, const std::string &B, std::string &Blad)
    {
        if (std::fflush(fPlik) != 0 || std::fseek(fPlik, static_cast<long>(Gdzie), SEEK_SET) != 0
            || std::fwrite(B.data(), 1, B.size(), fPlik) != B.size() || std::fseek(fPlik, 0, SEEK_END) != 0) {
            Blad = BladPliku(fSciezka);
            return false;
        }
        return true;
    }

    bool Zamknij(std::string &Blad)
    {
        if (!fPlik)
            return true;
        const int R = std::fclose(fPlik);
        fPlik = nullptr;
        if (R != 0) {
            Blad = BladPliku(fSciezka);
            return false;
        }
        return true;
    }

    std::uint64_t Pozycja() const { return fPoz; }

private:
    std::vector<char> fBufor;
    std::string fSciezka;
    std::FILE *fPlik = nullptr;
    std::uint64_t fPoz = 0;
};

// The central directory while the entries are written: in memory up to a limit, then in an
// unnamed temporary file, so that a million entries do not hold a hundred megabytes.
class TSpisCentralny
{
public:
    TSpisCentralny() = default;
    TSpisCentralny(const TSpisCentralny &) = delete;
    TSpisCentralny &operator=(const TSpisCentralny &) = delete;
    ~TSpisCentralny()
    {
        if (fPlik)
            std::fclose(fPlik);
    }

    std::string &Bufor() { return fBufor; }
    std::uint64_t Liczba = 0;

    // After each record: moves the bytes held so far out of memory once there are enough.
    bool Odloz(std::string &Blad)
    {
        if (fBufor.size() < SPIS_W_PAMIECI || fBezPliku)
            return true;
        if (!fPlik && !(fPlik = std::tmpfile())) {
            fBezPliku = true; // no temporary folder: the directory stays in memory
            return true;
        }
        if (std::fwrite(fBufor.data(), 1, fBufor.size(), fPlik) != fBufor.size()) {
            Blad = std::string("plik tymczasowy spisu archiwum: ") + std::strerror(errno);
            return false;
        }
        fBufor.clear();
        return true;
    }

    bool Przepisz(TWyjscie &Wy, std::string &Blad)
    {
        if (fPlik) {
            if (std::fflush(fPlik) != 0 || std::fseek(fPlik, 0, SEEK_SET) != 0) {
                Blad = std::string("plik tymczasowy spisu archiwum: ") + std::strerror(errno);
                return false;
            }
            std::vector<char> B(BUFOR);
            std::size_t N = 0;
            while ((N = std::fread(B.data(), 1, B.size(), fPlik)) > 0)
                if (!Wy.Pisz(B.data(), N, Blad))
                    return false;
            if (std::ferror(fPlik)) {
                Blad = std::string("plik tymczasowy spisu archiwum: ") + std::strerror(errno);
                return false;
            }
        }
        return Wy.Pisz(fBufor, Blad);
    }

private:
    std::string fBufor;
    std::FILE *fPlik = nullptr;
    bool fBezPliku = false;
};

constexpr std::size_t OKNO = 1u << 20;

// A piece of a file read ahead: reads that follow one another cost one read of the file
// between them, not one each.
class TOkno
{
public:
    TOkno() : fBufor(OKNO) {}

    // `Ile` (at most OKNO) bytes at `Od`, valid until the next call; nullptr when the file
    // holds fewer.
    const unsigned char *Czytaj(std::FILE *F, std::uint64_t Od, std::size_t Ile)
    {
        if (Od < fOd || Od + Ile > fOd + fDlugosc) {
            fOd = Od;
            fDlugosc = 0;
            if (Ile > fBufor.size() || std::fseek(F, static_cast<long>(Od), SEEK_SET) != 0)
                return nullptr;
            fDlugosc = std::fread(fBufor.data(), 1, fBufor.size(), F);
            if (fDlugosc < Ile)
                return nullptr;
        }
        return fBufor.data() + (Od - fOd);
    }

private:
    std::vector<unsigned char> fBufor;
    std::uint64_t fOd = 0;
    std::size_t fDlugosc = 0;
};

// The previous archive of the task, read while the new one is written: which of its entries
// hold the data of a file in the state recorded with them. Only a compact index (a hash of the
// state and where the central record lies) is kept; a hit is checked against the record itself.
class TPoprzednie
{
public:
    TPoprzednie() = default;
    TPoprzednie(const TPoprzednie &) = delete;
    TPoprzednie &operator=(const TPoprzednie &) = delete;
    ~TPoprzednie()
    {
        if (fPlik)
            std::fclose(fPlik);
    }

    struct TZnaleziony
    {
        std::uint64_t Dane = 0; // where the compressed data starts
        std::uint64_t Skompresowany = 0;
        std::uint64_t Rozmiar = 0;
        std::uint32_t Crc = 0;
        std::uint16_t Metoda = 0;
    };

    // Returns why the archive cannot be used, empty when it can.
    std::string Otworz(const std::string &Sciezka)
    {
        fSciezka = Sciezka;
        const std::string Uszkodzone = Sciezka + ": to nie jest poprawne archiwum ZIP";
        fPlik = std::fopen(Sciezka.c_str(), "rb");
        if (!fPlik)
            return BladPliku(Sciezka);
        std::setvbuf(fPlik, nullptr, _IONBF, 0); // the windows are the buffers
        if (std::fseek(fPlik, 0, SEEK_END) != 0)
            return BladPliku(Sciezka);
        const long Koniec = std::ftell(fPlik);
        if (Koniec < 22)
            return Uszkodzone;
        const auto Rozmiar = static_cast<std::uint64_t>(Koniec);
        const std::uint64_t Ogon = std::min<std::uint64_t>(Rozmiar, 22 + 65535);
        std::vector<unsigned char> T(Ogon);
        if (!Czytaj(Rozmiar - Ogon, T.data(), T.size()))
            return BladPliku(Sciezka);
        std::int64_t Eocd = -1;
        for (std::int64_t i = static_cast<std::int64_t>(Ogon) - 22; i >= 0; --i) {
            const unsigned char *P = T.data() + i;
            if (Wez32(P) == 0x06054b50 && static_cast<std::uint64_t>(i) + 22 + Wez16(P + 20) == Ogon) {
                Eocd = i;
                break;
            }
        }
        if (Eocd < 0)
            return Uszkodzone;
        const unsigned char *E = T.data() + Eocd;
        const std::uint64_t PozEocd = Rozmiar - Ogon + static_cast<std::uint64_t>(Eocd);
        std::uint64_t Liczba = Wez16(E + 10);
        std::uint64_t DlSpisu = Wez32(E + 12);
        std::uint64_t PoczSpisu = Wez32(E + 16);
        std::uint64_t KoniecSpisu = PozEocd;
        if (Wez16(E + 4) != 0 || Wez16(E + 6) != 0 || Wez16(E + 8) != Liczba)
            return Uszkodzone;
        if (Liczba == MAX16 || DlSpisu == MAX32 || PoczSpisu == MAX32) {
            unsigned char L[20], Z[56];
            if (PozEocd < 20 || !Czytaj(PozEocd - 20, L, 20) || Wez32(L) != 0x07064b50)
                return Uszkodzone;
            const std::uint64_t PozZ64 = Wez64(L + 8);
            if (PozZ64 + 56 > PozEocd - 20 || !Czytaj(PozZ64, Z, 56) || Wez32(Z) != 0x06064b50)
                return Uszkodzone;
            Liczba = Wez64(Z + 32);
            DlSpisu = Wez64(Z + 40);
            PoczSpisu = Wez64(Z + 48);
            KoniecSpisu = PozZ64;
        }
        if (PoczSpisu > KoniecSpisu || DlSpisu != KoniecSpisu - PoczSpisu)
            return Uszkodzone;
        fKoniecDanych = PoczSpisu;

        std::uint64_t Poz = PoczSpisu;
        fKoniecSpisu = KoniecSpisu;
        for (std::uint64_t i = 0; i < Liczba; ++i) {
            TRekord R;
            if (!CzytajRekord(Poz, R))
                return Uszkodzone;
            if (R.Stan)
                fIndeks.emplace_back(Skrot(R.Pola), Poz);
            Poz += R.Dlugosc;
        }
        if (Poz != KoniecSpisu)
            return Uszkodzone;
        std::sort(fIndeks.begin(), fIndeks.end());
        fOtwarte = true;
        return std::string();
    }

    // An entry holding `W`'s data in its recorded state: false when there is none.
    bool Znajdz(const TZapisZip::TZwarty &W, TZnaleziony &Z)
    {
        if (!fOtwarte || !W.JestKlucz)
            return false;
        const auto Pola = PolaKlucza(W);
        const std::uint64_t H = Skrot(Pola);
        auto It = std::lower_bound(fIndeks.begin(), fIndeks.end(), std::make_pair(H, std::uint64_t(0)));
        for (; It != fIndeks.end() && It->first == H; ++It)
            if (Odczytaj(It->second, Pola, Z))
                return true;
        return false;
    }

    bool Odczytaj(std::uint64_t Rekord, const std::array<std::uint64_t, 5> &Pola, TZnaleziony &Z)
    {
        TRekord R;
        if (!CzytajRekord(Rekord, R) || !R.Stan || R.Pola != Pola)
            return false;
        const unsigned char *L = fOknoNaglowkow.Czytaj(fPlik, R.Lokalny, 30);
        if (!L || Wez32(L) != 0x04034b50 || Wez16(L + 8) != R.Metoda)
            return false;
        Z.Dane = R.Lokalny + 30 + Wez16(L + 26) + Wez16(L + 28);
        if (Z.Dane > fKoniecDanych || R.Skompresowany > fKoniecDanych - Z.Dane)
            return false;
        Z.Skompresowany = R.Skompresowany;
        Z.Rozmiar = R.Rozmiar;
        Z.Crc = R.Crc;
        Z.Metoda = R.Metoda;
        return true;
    }

    // Entries copied in archive order read the earlier archive through the window in large
    // pieces.
    bool Kopiuj(std::uint64_t Od, std::uint64_t Dlugosc, TWyjscie &Wy, std::string &Blad)
    {
        while (Dlugosc > 0) {
            const std::size_t Ile = static_cast<std::size_t>(std::min<std::uint64_t>(Dlugosc, OKNO));
            const unsigned char *P = fOknoDanych.Czytaj(fPlik, Od, Ile);
            if (!P) {
                Blad = fSciezka + ": "
                       + (std::ferror(fPlik) ? std::strerror(errno) : "nieoczekiwany koniec pliku");
                return false;
            }
            if (!Wy.Pisz(P, Ile, Blad))
                return false;
            Od += Ile;
            Dlugosc -= Ile;
        }
        return true;
    }

private:
    struct TRekord
    {
        std::uint64_t Dlugosc = 0;
        bool Stan = false; // a file entry that records its state and may be copied
        std::array<std::uint64_t, 5> Pola{};
        std::uint64_t Lokalny = 0;
        std::uint64_t Skompresowany = 0;
        std::uint64_t Rozmiar = 0;
        std::uint32_t Crc = 0;
        std::uint16_t Metoda = 0;
    };

    bool Czytaj(std::uint64_t Od, void *Dokad, std::size_t Ile)
    {
        return std::fseek(fPlik, static_cast<long>(Od), SEEK_SET) == 0
               && std::fread(Dokad, 1, Ile, fPlik) == Ile;
    }

    // The central record at `Poz`.
    bool CzytajRekord(std::uint64_t Poz, TRekord &R)
    {
        if (Poz + 46 > fKoniecSpisu)
            return false;
        const unsigned char *Stale = fOknoSpisu.Czytaj(fPlik, Poz, 46);
        if (!Stale || Wez32(Stale) != 0x02014b50)
            return false;
        unsigned char S[46];
        std::memcpy(S, Stale, 46);
        const std::uint32_t DlNazwy = Wez16(S + 28), DlDodatkow = Wez16(S + 30), DlKomentarza = Wez16(S + 32);
        R.Dlugosc = 46u + DlNazwy + DlDodatkow + DlKomentarza;
        if (Poz + R.Dlugosc > fKoniecSpisu)
            return false;
        const unsigned char *Reszta = fOknoSpisu.Czytaj(fPlik, Poz + 46, DlNazwy + DlDodatkow);
        if (!Reszta)
            return false;
        fNazwa.assign(reinterpret_cast<const char *>(Reszta), DlNazwy);
        fDodatki.assign(Reszta + DlNazwy, Reszta + DlNazwy + DlDodatkow);
        const std::uint16_t Flagi = static_cast<std::uint16_t>(Wez16(S + 8));
        R.Metoda = static_cast<std::uint16_t>(Wez16(S + 10));
        R.Crc = Wez32(S + 16);
        R.Skompresowany = Wez32(S + 20);
        R.Rozmiar = Wez32(S + 24);
        R.Lokalny = Wez32(S + 42);
        const unsigned char *Stan = nullptr;
        const unsigned char *D = fDodatki.data();
        for (std::size_t i = 0; i + 4 <= fDodatki.size();) {
            const std::uint32_t Id = Wez16(D + i), Dl = Wez16(D + i + 2);
            if (i + 4 + Dl > fDodatki.size())
                return false;
            const unsigned char *P = D + i + 4;
            if (Id == ID_ZIP64) {
                std::size_t k = 0;
                const auto Pole = [&](std::uint64_t &V) {
                    if (V != MAX32)
                        return true;
                    if (k + 8 > Dl)
                        return false;
                    V = Wez64(P + k);
                    k += 8;
                    return true;
                };
                if (!Pole(R.Rozmiar) || !Pole(R.Skompresowany) || !Pole(R.Lokalny))
                    return false;
            } else if (Id == ID_STANU && Dl == DL_STANU && P[0] == WERSJA_STANU
                       && P[DL_STANU - 2] == POZIOM) {
                Stan = P;
            }
            i += 4 + Dl;
        }
        if (!Stan)
            return true;
        for (int f = 0; f < 5; ++f)
            R.Pola[static_cast<std::size_t>(f)] = Wez64(Stan + 1 + 8 * f);
        const std::uint16_t Metoda = Stan[DL_STANU - 1];
        R.Stan = R.Rozmiar == R.Pola[2] && R.Rozmiar != 0 && R.Metoda == Metoda
                 && (Metoda == METODA_STORE || Metoda == METODA_DEFLATE)
                 && (Metoda != METODA_STORE || R.Skompresowany == R.Rozmiar) && (Flagi & 1) == 0
                 && !(DlNazwy > 0 && fNazwa.back() == '/');
        return true;
    }

    std::FILE *fPlik = nullptr;
    std::string fSciezka;
    std::uint64_t fKoniecDanych = 0; // where the central directory starts
    std::uint64_t fKoniecSpisu = 0;
    bool fOtwarte = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> fIndeks; // hash of the state, central record
    std::string fNazwa;
    std::vector<unsigned char> fDodatki;
    TOkno fOknoSpisu;
    // Headers are looked up ahead of the data being copied: each keeps its own window.
    TOkno fOknoNaglowkow;
    TOkno fOknoDanych;
};

bool ZapiszPuste(const std::string &Archiwum, std::string &Blad)
{
    static const unsigned char Koniec[22] = {'P', 'K', 5, 6};
    std::FILE *F = std::fopen(Archiwum.c_str(), "wb");
    if (!F) {
        Blad = BladPliku(Archiwum);
        return false;
    }
    const bool Dobrze = std::fwrite(Koniec, 1, sizeof(Koniec), F) == sizeof(Koniec);
    if (std::fclose(F) != 0 || !Dobrze) {
        Blad = BladPliku(Archiwum);
        std::remove(Archiwum.c_str());
        return false;
    }
    return true;
}

} // namespace

TZapisZip::~TZapisZip()
{
    if (fPlik)
        std::fclose(fPlik);
}

void TZapisZip::Dodaj(const TWpis &Wpis)
{
    if (!fBladListy.empty())
        return;
    TRekordWpisu R;
    std::memset(&R, 0, sizeof(R));
    R.Rozmiar = Wpis.Rozmiar;
    R.Czas = static_cast<std::int64_t>(Wpis.Czas);
    R.JestKlucz = Wpis.Klucz.Jest ? 1 : 0;
    R.Urzadzenie = Wpis.Klucz.Urzadzenie;
    R.Wezel = Wpis.Klucz.Wezel;
    R.CzasNs = Wpis.Klucz.CzasNs;
    R.ZmianaNs = Wpis.Klucz.ZmianaNs;
    R.Tryb = Wpis.Tryb;
    R.Rodzaj = static_cast<std::uint8_t>(Wpis.Rodzaj);
    const std::string &S = Wpis.Sciezka;
    // Paths of one walk mostly share their folder with the path before.
    const std::size_t Najwyzej = std::min(S.size(), fOstatniaSciezka.size());
    std::size_t Wspolne = 0;
    while (Wspolne < Najwyzej && S[Wspolne] == fOstatniaSciezka[Wspolne])
        ++Wspolne;
    R.Wspolne = static_cast<std::uint32_t>(Wspolne);
    R.DlReszty = static_cast<std::uint32_t>(S.size() - Wspolne);
    R.DlNazwy = static_cast<std::uint32_t>(Wpis.Nazwa.size());
    // A file's name in the archive is mostly the end of its path: kept once.
    const bool Koncowka = !Wpis.Nazwa.empty() && S.size() >= Wpis.Nazwa.size()
                          && S.compare(S.size() - Wpis.Nazwa.size(), Wpis.Nazwa.size(), Wpis.Nazwa) == 0;
    R.NazwaOsobno = Koncowka ? 0 : 1;
    fZapisy.append(reinterpret_cast<const char *>(&R), sizeof(R));
    fZapisy.append(S, Wspolne, std::string::npos);
    if (!Koncowka)
        fZapisy += Wpis.Nazwa;
    fOstatniaSciezka = S;
    ++fLiczba;
    if (Wpis.Rodzaj == TRodzaj::Plik && Wpis.Rozmiar > 0) {
        fBajtyRazem += static_cast<std::int64_t>(Wpis.Rozmiar);
        ++fPlikiRazem;
    }
    Odloz();
}

void TZapisZip::Odloz()
{
    if (fZapisy.size() < LISTA_W_PAMIECI || fBezPliku)
        return;
    if (!fPlik) {
        fPlik = std::tmpfile();
        if (!fPlik) {
            fBezPliku = true; // no temporary folder: the list stays in memory
            return;
        }
        std::setvbuf(fPlik, nullptr, _IOFBF, 256u << 10);
    }
    // A `Zapisz` before may have left the position anywhere in the file.
    if (std::fseek(fPlik, 0, SEEK_END) != 0
        || std::fwrite(fZapisy.data(), 1, fZapisy.size(), fPlik) != fZapisy.size()) {
        fBladListy = BLAD_LISTY + std::strerror(errno);
        fZapisy = std::string();
        return;
    }
    fZapisy.clear();
}

std::string TZapisZip::Zapisz(const std::string &Archiwum, const std::function<bool()> &Przerwij,
                              TLicznikPostepu *Postep)
{
    fUwaga.clear();
    fSkopiowane = 0;
    fNowe.clear();
    if (!fBladListy.empty())
        return fBladListy;
    if (fLiczba == 0) {
        std::string Blad;
        ZapiszPuste(Archiwum, Blad);
        return Blad;
    }

    std::string Blad;
    TLista Lista(fPlik, fZapisy);
    if (!Lista.Start(Blad))
        return Blad;

    TPoprzednie Poprzednie;
    if (!fPoprzednie.empty())
        fUwaga = Poprzednie.Otworz(fPoprzednie);

    // How each entry's data is written, decided as it is read back; the workers follow it.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> Szybki(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    const auto Decyduj = [&Poprzednie, &Szybki](TZwarty &W) {
        if (W.Rodzaj == TRodzaj::Folder || (W.Rodzaj == TRodzaj::Plik && W.Rozmiar == 0)) {
            W.Sposob = BEZ_DANYCH;
            return;
        }
        if (W.Rodzaj == TRodzaj::Link) {
            W.Sposob = TEKST;
            return;
        }
        TPoprzednie::TZnaleziony Z;
        if (Poprzednie.Znajdz(W, Z)) {
            W.Sposob = KOPIA;
            W.Poprzedni = Z.Dane;
            W.PoprzedniSkompresowany = Z.Skompresowany;
            W.PoprzedniCrc = Z.Crc;
            W.PoprzedniaMetoda = static_cast<std::uint8_t>(Z.Metoda);
            return;
        }
        const auto Kawalki = static_cast<std::size_t>((W.Rozmiar + KAWALEK - 1) / KAWALEK);
        std::size_t Ile = 0;
        std::vector<bool> Zap;
        if (W.Rozmiar > 2 * PROBKA) {
            Zap.assign(Kawalki, false);
            for (std::size_t k = 0; k < Kawalki; ++k) {
                // A short last piece follows the one before it.
                const std::uint64_t Od = static_cast<std::uint64_t>(k) * KAWALEK;
                Zap[k] = W.Rozmiar - Od < PROBKA && k > 0 ? Zap[k - 1]
                                                          : Nieskompresowalny(W.Sciezka, Od, Szybki.get());
                Ile += Zap[k] ? 1 : 0;
            }
        }
        if (Ile == Kawalki) {
            W.Sposob = Z_PLIKU;
        } else {
            W.Sposob = DEFLATE;
            W.Kawalki = static_cast<std::uint32_t>(Kawalki);
            if (Ile > 0)
                W.Zapisane = std::move(Zap);
        }
    };
    if (Postep)
        Postep->UstawRazem(fBajtyRazem, fPlikiRazem);

    TWyjscie Wy;
    if (!Wy.Otworz(Archiwum, Blad))
        return Blad;
    TSpisCentralny Spis;
    std::vector<char> Bufor(BUFOR);
    std::size_t Skopiowane = 0;
    std::uint64_t DoSprawdzenia = 0; // data bytes since the last look at Przerwij
    const auto Przerwane = [&](std::uint64_t Bajty) {
        DoSprawdzenia += Bajty;
        if (DoSprawdzenia < (std::uint64_t(1) << 20))
            return false;
        DoSprawdzenia = 0;
        return Przerwij && Przerwij();
    };
    TPotok Potok(Lista, fLiczba, Decyduj);
    Potok.Start(WATKI);

    std::string Nazwa;
    for (std::size_t i = 0; i < fLiczba && Blad.empty(); ++i) {
        const TZwarty *Wsk = Potok.Wpis(i, Blad);
        if (!Wsk) {
            if (Blad.empty())
                Blad = BLAD_LISTY + "niepełny wpis";
            break;
        }
        const TZwarty &W = *Wsk;
        if (Przerwij && Przerwij()) {
            Blad = "Przerwano";
            break;
        }
        Nazwa = W.Nazwa;
        TNaglowek H;
        H.Folder = W.Rodzaj == TRodzaj::Folder;
        if (H.Folder)
            Nazwa += '/';
        if (PoprawneUtf8(Nazwa) && std::any_of(Nazwa.begin(), Nazwa.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x80;
            }))
            H.Flagi |= 1u << 11;
        CzasDos(static_cast<std::time_t>(W.Czas), H);
        H.Polozenie = Wy.Pozycja();
        H.Zip64 = W.Rozmiar >= PROG_ZIP64 && W.Rodzaj == TRodzaj::Plik;
        std::uint32_t Tryb = W.Tryb;
        if (H.Folder && (Tryb & S_IFMT) == 0)
            Tryb |= S_IFDIR | 0755;
        const bool ZDanymi = W.Sposob == DEFLATE || W.Sposob == Z_PLIKU || W.Sposob == KOPIA;
        // The method is known before any byte is written, and with it the entry's record.
        if (W.Sposob == KOPIA)
            H.Metoda = W.PoprzedniaMetoda;
        else if (W.Sposob == DEFLATE)
            H.Metoda = METODA_DEFLATE;
        std::string Stan;
        if (W.Rodzaj == TRodzaj::Plik && W.Rozmiar > 0 && W.JestKlucz)
            DopiszStan(Stan, W, H.Metoda);
        if (ZDanymi && Postep)
            Postep->Plik(W.Sciezka);

        if (W.Sposob == BEZ_DANYCH) {
            Wy.Pisz(NaglowekLokalny(H, Nazwa, Stan), Blad);
        } else if (W.Sposob == TEKST) {
            const std::string &Cel = W.Sciezka;
            H.Crc = static_cast<std::uint32_t>(libdeflate_crc32(0, Cel.data(), Cel.size()));
            H.Rozmiar = H.Skompresowany = Cel.size();
            if (Wy.Pisz(NaglowekLokalny(H, Nazwa, Stan), Blad))
                Wy.Pisz(Cel, Blad);
        } else if (W.Sposob == KOPIA) {
            // Compressed data, CRC and sizes as they are: nothing is inflated or deflated.
            H.Metoda = W.PoprzedniaMetoda;
            H.Crc = W.PoprzedniCrc;
            H.Rozmiar = W.Rozmiar;
            H.Skompresowany = W.PoprzedniSkompresowany;
            if (Wy.Pisz(NaglowekLokalny(H, Nazwa, Stan), Blad)
                && Poprzednie.Kopiuj(W.Poprzedni, W.PoprzedniSkompresowany, Wy, Blad)) {
                ++Skopiowane;
                if (Przerwane(W.PoprzedniSkompresowany)) {
                    Blad = "Przerwano";
                    break;
                }
                if (Postep)
                    Postep->DodajBajty(static_cast<std::int64_t>(W.Rozmiar));
            }
        } else if (W.Sposob == DEFLATE) {
            H.Metoda = METODA_DEFLATE;
            // One piece is complete before its header is written; more are counted as they come.
            const bool Jeden = W.Kawalki == 1;
            TKawalek *K = nullptr;
            if (Jeden) {
                K = Potok.Wez();
                if (!K->Blad.empty()) {
                    Blad = K->Blad;
                    break;
                }
                H.Crc = K->Crc;
                H.Rozmiar = K->Wejscie;
                H.Skompresowany = K->Dlugosc;
            }
            if (!Wy.Pisz(NaglowekLokalny(H, Nazwa, Stan), Blad))
                break;
            std::uint32_t Crc = 0;
            std::uint64_t Rozmiar = 0, Skompresowany = 0;
            for (std::uint32_t k = 0; k < W.Kawalki && Blad.empty(); ++k) {
                if (!K)
                    K = Potok.Wez();
                if (!K->Blad.empty()) {
                    Blad = K->Blad;
                    break;
                }
                if (!Wy.Pisz(K->Dane.data(), K->Dlugosc, Blad))
                    break;
                Crc =
                    static_cast<std::uint32_t>(crc32_combine(Crc, K->Crc, static_cast<z_off_t>(K->Wejscie)));
                Rozmiar += K->Wejscie;
                Skompresowany += K->Dlugosc;
                if (Postep)
                    Postep->DodajBajty(static_cast<std::int64_t>(K->Wejscie));
                Potok.Oddaj();
                K = nullptr;
                if (Przerwane(Rozmiar)) {
                    Blad = "Przerwano";
                    break;
                }
            }
            if (!Blad.empty())
                break;
            if (!Jeden) {
                H.Crc = Crc;
                H.Rozmiar = Rozmiar;
                H.Skompresowany = Skompresowany;
                Wy.Popraw(H.Polozenie, NaglowekLokalny(H, Nazwa, Stan), Blad);
            }
        } else {
            if (!Wy.Pisz(NaglowekLokalny(H, Nazwa, Stan), Blad))
                break;
            const std::string &Sciezka = W.Sciezka;
            std::ifstream Plik(Sciezka, std::ios::binary);
            if (!Plik) {
                Blad = BladPliku(Sciezka);
                break;
            }
            std::uint32_t Crc = 0;
            std::uint64_t Rozmiar = 0;
            while (Rozmiar < W.Rozmiar && Blad.empty()) {
                const auto Ile =
                    static_cast<std::streamsize>(std::min<std::uint64_t>(Bufor.size(), W.Rozmiar - Rozmiar));
                Plik.read(Bufor.data(), Ile);
                if (Plik.bad()) {
                    Blad = BladPliku(Sciezka);
                    break;
                }
                const auto N = static_cast<std::size_t>(Plik.gcount());
                if (N == 0)
                    break;
                Crc = static_cast<std::uint32_t>(libdeflate_crc32(Crc, Bufor.data(), N));
                Rozmiar += N;
                if (!Wy.Pisz(Bufor.data(), N, Blad))
                    break;
                if (Postep)
                    Postep->DodajBajty(static_cast<std::int64_t>(N));
                if (Przerwane(N))
                    Blad = "Przerwano";
            }
            if (!Blad.empty())
                break;
            H.Crc = Crc;
            H.Rozmiar = H.Skompresowany = Rozmiar;
            Wy.Popraw(H.Polozenie, NaglowekLokalny(H, Nazwa, Stan), Blad);
        }
        if (!Blad.empty())
            break;
        if (ZDanymi && Postep)
            Postep->PlikGotowy();

        DopiszCentralny(Spis.Bufor(), H, Nazwa, Tryb, Stan);
        fNowe.push_back(W.Sposob != KOPIA);
        ++Spis.Liczba;
        Spis.Odloz(Blad);
    }
    Potok.Stop();

    if (Blad.empty()) {
        const std::uint64_t Poczatek = Wy.Pozycja();
        if (Spis.Przepisz(Wy, Blad)) {
            const std::uint64_t Dlugosc = Wy.Pozycja() - Poczatek;
            const std::uint64_t N = Spis.Liczba;
            std::string K;
            if (N >= MAX16 || Dlugosc >= MAX32 || Poczatek >= MAX32) {
                const std::uint64_t Z64 = Wy.Pozycja();
                Dopisz32(K, 0x06064b50);
                Dopisz64(K, 44);
                Dopisz16(K, WERSJA_TWORCY);
                Dopisz16(K, 45);
                Dopisz32(K, 0);
                Dopisz32(K, 0);
                Dopisz64(K, N);
                Dopisz64(K, N);
                Dopisz64(K, Dlugosc);
                Dopisz64(K, Poczatek);
                Dopisz32(K, 0x07064b50);
                Dopisz32(K, 0);
                Dopisz64(K, Z64);
                Dopisz32(K, 1);
            }
            Dopisz32(K, 0x06054b50);
            Dopisz32(K, 0);
            Dopisz16(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(N, MAX16)));
            Dopisz16(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(N, MAX16)));
            Dopisz32(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(Dlugosc, MAX32)));
            Dopisz32(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(Poczatek, MAX32)));
            Dopisz16(K, 0);
            if (Wy.Pisz(K, Blad))
                Wy.Zamknij(Blad);
        }
    }
    if (!Blad.empty()) {
        std::string Nieistotny;
        Wy.Zamknij(Nieistotny);
        std::remove(Archiwum.c_str());
        return Blad;
    }
    fSkopiowane = Skopiowane;
    return std::string();
}
