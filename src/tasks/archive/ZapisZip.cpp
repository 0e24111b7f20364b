#include "tasks/archive/ZapisZip.h"

#include "platform/LicznikPostepu.h"

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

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
std::int64_t CzytajFragment(const TZapisZip::TWpis &W, std::uint64_t Od, std::size_t Ile, std::uint8_t *Bufor,
                            std::string &Blad)
{
    std::ifstream Plik(W.Sciezka, std::ios::binary);
    if (!Plik) {
        Blad = W.Sciezka + ": " + std::strerror(errno);
        return -1;
    }
    if (Od > 0 && !Plik.seekg(static_cast<std::streamoff>(Od))) {
        Blad = W.Sciezka + ": " + std::strerror(errno);
        return -1;
    }
    Plik.read(reinterpret_cast<char *>(Bufor), static_cast<std::streamsize>(Ile));
    if (Plik.bad()) {
        Blad = W.Sciezka + ": " + std::strerror(errno);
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

enum class TMetoda {
    Deflate,
    ZPliku
};

struct TKawalek
{
    std::vector<std::uint8_t> Dane;
    std::size_t Dlugosc = 0;   // compressed bytes in Dane
    std::uint64_t Wejscie = 0; // input bytes read
    std::size_t Rezerwa = 0;   // bytes counted against the budget
    std::uint32_t Crc = 0;
    bool Gotowy = false;
    std::string Blad;
};

struct TStan
{
    TMetoda Metoda = TMetoda::Deflate;
    std::size_t Kawalki = 0;
    std::vector<bool> Zapisane; // pieces kept as stored Deflate blocks (empty: none)
    std::vector<std::unique_ptr<TKawalek>> Wyniki;
};

class TPotok;

struct TZrodloWpisu
{
    TPotok *Potok = nullptr;
    std::size_t Wpis = 0;
};

// Compression ahead of libzip: workers take pieces in archive order, the writer (libzip,
// inside zip_close on the calling thread) takes them back in the same order.
class TPotok
{
public:
    TPotok(const std::vector<TZapisZip::TWpis> &Wpisy, std::vector<TStan> &Stany,
           const std::function<bool()> &Przerwij, TLicznikPostepu *Postep)
        : fWpisy(Wpisy), fStany(Stany), fPrzerwij(Przerwij), fPostep(Postep)
    {
        zip_error_init(&fBlad);
    }
    ~TPotok() { zip_error_fini(&fBlad); }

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

    const std::string &BladOpis() const { return fBladOpis; }
    bool Przerwano() const { return fPrzerwano; }

    static zip_int64_t Wywolanie(void *Dane, void *Bufor, zip_uint64_t Dl, zip_source_cmd_t Cmd)
    {
        auto *Z = static_cast<TZrodloWpisu *>(Dane);
        return Z->Potok->Obsluz(Z->Wpis, Bufor, Dl, Cmd);
    }

private:
    zip_int64_t Obsluz(std::size_t W, void *Bufor, zip_uint64_t Dl, zip_source_cmd_t Cmd)
    {
        switch (Cmd) {
        case ZIP_SOURCE_OPEN:
            return Otworz(W);
        case ZIP_SOURCE_READ:
            return Czytaj(W, static_cast<std::uint8_t *>(Bufor), Dl);
        case ZIP_SOURCE_CLOSE:
            Zamknij(W);
            return 0;
        case ZIP_SOURCE_STAT:
            return Stat(W, static_cast<zip_stat_t *>(Bufor));
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&fBlad, Bufor, Dl);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&fBlad, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t Blad(const std::string &Opis, int Kod = ZIP_ER_READ)
    {
        if (fBladOpis.empty())
            fBladOpis = Opis;
        zip_error_set(&fBlad, Kod, 0);
        return -1;
    }

    zip_int64_t Otworz(std::size_t W)
    {
        if (fPrzerwij && fPrzerwij()) {
            fPrzerwano = true;
            return Blad("Przerwano", ZIP_ER_INTERNAL);
        }
        fBiezacy = W;
        fKawalek = 0;
        fPozycja = 0;
        fCrc = 0;
        fRozmiar = 0;
        fSkompresowane = 0;
        fGotowe = false;
        if (fPostep)
            fPostep->Plik(fWpisy[W].Sciezka);
        if (fStany[W].Metoda == TMetoda::ZPliku) {
            fPlik.close();
            fPlik.clear();
            fPlik.open(fWpisy[W].Sciezka, std::ios::binary);
            if (!fPlik)
                return Blad(fWpisy[W].Sciezka + ": " + std::strerror(errno));
        }
        return 0;
    }

    zip_int64_t Czytaj(std::size_t W, std::uint8_t *Bufor, zip_uint64_t Dl)
    {
        // A stop must not wait for the end of one big file (systemd kills a slow stop).
        fDoSprawdzenia += Dl;
        if (fDoSprawdzenia >= (std::uint64_t(1) << 20)) {
            fDoSprawdzenia = 0;
            if (fPrzerwij && fPrzerwij()) {
                fPrzerwano = true;
                return Blad("Przerwano", ZIP_ER_INTERNAL);
            }
        }
        const TStan &S = fStany[W];
        if (S.Metoda == TMetoda::ZPliku) {
            const std::uint64_t Zostalo = fWpisy[W].Rozmiar - fRozmiar;
            const std::size_t Ile = static_cast<std::size_t>(std::min<std::uint64_t>(Dl, Zostalo));
            if (Ile == 0)
                return 0;
            fPlik.read(reinterpret_cast<char *>(Bufor), static_cast<std::streamsize>(Ile));
            if (fPlik.bad())
                return Blad(fWpisy[W].Sciezka + ": " + std::strerror(errno));
            const auto N = fPlik.gcount();
            fRozmiar += static_cast<std::uint64_t>(N);
            if (fPostep)
                fPostep->DodajBajty(N);
            return N;
        }
        zip_uint64_t Dano = 0;
        while (Dano < Dl) {
            if (fKawalek >= S.Kawalki) {
                fGotowe = true;
                break;
            }
            TKawalek *K = Czekaj(W, fKawalek);
            if (!K->Blad.empty())
                return Blad(K->Blad);
            const std::size_t Ile =
                static_cast<std::size_t>(std::min<zip_uint64_t>(Dl - Dano, K->Dlugosc - fPozycja));
            std::memcpy(Bufor + Dano, K->Dane.data() + fPozycja, Ile);
            fPozycja += Ile;
            Dano += Ile;
            if (fPozycja == K->Dlugosc) {
                fCrc =
                    static_cast<std::uint32_t>(crc32_combine(fCrc, K->Crc, static_cast<z_off_t>(K->Wejscie)));
                fRozmiar += K->Wejscie;
                fSkompresowane += K->Dlugosc;
                if (fPostep)
                    fPostep->DodajBajty(static_cast<std::int64_t>(K->Wejscie));
                Zwolnij(W, fKawalek);
                ++fKawalek;
                fPozycja = 0;
            }
        }
        return static_cast<zip_int64_t>(Dano);
    }

    void Zamknij(std::size_t W)
    {
        if (fPostep)
            fPostep->PlikGotowy();
        if (fStany[W].Metoda == TMetoda::ZPliku) {
            fPlik.close();
            return;
        }
        // An entry abandoned half way still frees what was compressed for it.
        for (std::size_t k = fKawalek; k < fStany[W].Kawalki; ++k) {
            std::lock_guard<std::mutex> L(fM);
            auto &Wynik = fStany[W].Wyniki;
            if (k < Wynik.size() && Wynik[k] && Wynik[k]->Gotowy) {
                fZajete -= Wynik[k]->Rezerwa;
                Wynik[k].reset();
            }
        }
        fCvPracownik.notify_all();
    }

    zip_int64_t Stat(std::size_t W, zip_stat_t *St)
    {
        zip_stat_init(St);
        const auto &Wpis = fWpisy[W];
        St->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
        St->mtime = Wpis.Czas;
        St->size = Wpis.Rozmiar;
        if (fStany[W].Metoda == TMetoda::ZPliku) {
            St->comp_method = ZIP_CM_STORE;
            return sizeof(*St);
        }
        St->comp_method = ZIP_CM_DEFLATE;
        if (fBiezacy == W && fGotowe) {
            St->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            St->size = fRozmiar;
            St->crc = fCrc;
            St->comp_size = fSkompresowane;
        }
        return sizeof(*St);
    }

    TKawalek *Czekaj(std::size_t W, std::size_t K)
    {
        std::unique_lock<std::mutex> L(fM);
        fCvPisarz.wait(L, [&] {
            const auto &Wynik = fStany[W].Wyniki;
            return K < Wynik.size() && Wynik[K] && Wynik[K]->Gotowy;
        });
        return fStany[W].Wyniki[K].get();
    }

    void Zwolnij(std::size_t W, std::size_t K)
    {
        {
            std::lock_guard<std::mutex> L(fM);
            fZajete -= fStany[W].Wyniki[K]->Rezerwa;
            fStany[W].Wyniki[K].reset();
        }
        fCvPracownik.notify_all();
    }

    // Next piece in archive order, under the lock. False when none is left.
    bool Nastepny(std::size_t &W, std::size_t &K, std::size_t &Ile)
    {
        while (fNastWpis < fWpisy.size()) {
            const auto &Wpis = fWpisy[fNastWpis];
            const TStan &S = fStany[fNastWpis];
            if (Wpis.Rodzaj != TZapisZip::TRodzaj::Plik || S.Metoda != TMetoda::Deflate
                || fNastKawalek >= S.Kawalki) {
                ++fNastWpis;
                fNastKawalek = 0;
                continue;
            }
            W = fNastWpis;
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
            std::size_t W = 0, K = 0, Ile = 0;
            TKawalek *Wynik = nullptr;
            {
                std::unique_lock<std::mutex> L(fM);
                for (;;) {
                    if (fKoniec)
                        break;
                    if (!Nastepny(W, K, Ile))
                        break;
                    if (fZajete == 0 || fZajete + Ile <= BUDZET)
                        break;
                    fCvPracownik.wait(L);
                }
                if (fKoniec || fNastWpis >= fWpisy.size())
                    break;
                auto &Wyniki = fStany[W].Wyniki;
                if (Wyniki.size() < fStany[W].Kawalki)
                    Wyniki.resize(fStany[W].Kawalki);
                Wyniki[K] = std::make_unique<TKawalek>();
                Wynik = Wyniki[K].get();
                Wynik->Rezerwa = Ile;
                fZajete += Ile;
                ++fNastKawalek;
            }
            const bool Zapisany = K < fStany[W].Zapisane.size() && fStany[W].Zapisane[K];
            Kompresuj(C, fWpisy[W], K, fStany[W].Kawalki, Zapisany, Ile, We, *Wynik);
            {
                std::lock_guard<std::mutex> L(fM);
                Wynik->Gotowy = true;
            }
            fCvPisarz.notify_all();
        }
        if (C)
            libdeflate_free_compressor(C);
    }

    static void Kompresuj(libdeflate_compressor *C, const TZapisZip::TWpis &Wpis, std::size_t K,
                          std::size_t Kawalki, bool Zapisany, std::size_t Ile, std::vector<std::uint8_t> &We,
                          TKawalek &Wynik)
    {
        if (!C) {
            Wynik.Blad = "libdeflate: brak pamięci";
            return;
        }
        const std::int64_t N =
            CzytajFragment(Wpis, static_cast<std::uint64_t>(K) * KAWALEK, Ile, We.data(), Wynik.Blad);
        if (N < 0)
            return;
        const std::size_t n = static_cast<std::size_t>(N);
        Wynik.Wejscie = n;
        Wynik.Crc = libdeflate_crc32(0, We.data(), n);
        const bool Ostatni = K + 1 == Kawalki;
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
            Wynik.Blad = Wpis.Sciezka + ": błąd kompresji";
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

    const std::vector<TZapisZip::TWpis> &fWpisy;
    std::vector<TStan> &fStany;
    const std::function<bool()> &fPrzerwij;
    TLicznikPostepu *fPostep;
    std::vector<std::thread> fWatki;

    std::mutex fM;
    std::condition_variable fCvPracownik;
    std::condition_variable fCvPisarz;
    bool fKoniec = false;
    std::size_t fNastWpis = 0;
    std::size_t fNastKawalek = 0;
    std::size_t fZajete = 0;

    // Reading side: libzip reads one entry at a time, on the calling thread.
    zip_error_t fBlad;
    std::string fBladOpis;
    bool fPrzerwano = false;
    std::uint64_t fDoSprawdzenia = 0; // bytes asked for since the last look at fPrzerwij
    std::size_t fBiezacy = static_cast<std::size_t>(-1);
    std::size_t fKawalek = 0;
    std::size_t fPozycja = 0;
    std::uint32_t fCrc = 0;
    std::uint64_t fRozmiar = 0;
    std::uint64_t fSkompresowane = 0;
    bool fGotowe = false;
    std::ifstream fPlik;
};

// A piece whose first bytes do not shrink (a photo, an archive, inside a big file or as the
// whole of it) is stored, not deflated.
bool Nieskompresowalny(const TZapisZip::TWpis &W, std::uint64_t Od, libdeflate_compressor *Szybki)
{
    std::vector<std::uint8_t> We(PROBKA);
    std::string Blad;
    const std::int64_t N = CzytajFragment(W, Od, PROBKA, We.data(), Blad);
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
constexpr zip_uint16_t ID_STANU = 0x5A54;
constexpr std::uint8_t WERSJA_STANU = 1;
constexpr std::size_t DL_STANU = 1 + 5 * 8 + 2;

using TKluczStanu = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::int64_t, std::int64_t>;

TKluczStanu KluczWpisu(const TZapisZip::TWpis &W)
{
    return {W.Klucz.Urzadzenie, W.Klucz.Wezel, W.Rozmiar, W.Klucz.CzasNs, W.Klucz.ZmianaNs};
}

std::vector<std::uint8_t> KodujStan(const TZapisZip::TWpis &W, std::uint8_t Metoda)
{
    std::vector<std::uint8_t> D;
    D.reserve(DL_STANU);
    D.push_back(WERSJA_STANU);
    const std::uint64_t Pola[] = {W.Klucz.Urzadzenie, W.Klucz.Wezel, W.Rozmiar,
                                  static_cast<std::uint64_t>(W.Klucz.CzasNs),
                                  static_cast<std::uint64_t>(W.Klucz.ZmianaNs)};
    for (const std::uint64_t V : Pola)
        for (int k = 0; k < 8; ++k)
            D.push_back(static_cast<std::uint8_t>(V >> (8 * k)));
    D.push_back(static_cast<std::uint8_t>(POZIOM));
    D.push_back(Metoda);
    return D;
}

// The previous archive of the task, open for reading while the new one is written: which of its
// entries hold the data of a file in the state recorded with them.
class TPoprzednie
{
public:
    TPoprzednie() = default;
    TPoprzednie(const TPoprzednie &) = delete;
    TPoprzednie &operator=(const TPoprzednie &) = delete;
    ~TPoprzednie()
    {
        if (fZa)
            zip_discard(fZa);
    }

    // Returns why the archive cannot be used, empty when it can.
    std::string Otworz(const std::string &Sciezka)
    {
        int Kod = 0;
        fZa = zip_open(Sciezka.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &Kod);
        if (!fZa) {
            zip_error_t E;
            zip_error_init_with_code(&E, Kod);
            std::string Blad = Sciezka + ": " + zip_error_strerror(&E);
            zip_error_fini(&E);
            return Blad;
        }
        const zip_int64_t Ile = zip_get_num_entries(fZa, 0);
        for (zip_int64_t i = 0; i < Ile; ++i) {
            const auto Idx = static_cast<zip_uint64_t>(i);
            zip_uint16_t Dl = 0;
            const zip_uint8_t *P = zip_file_extra_field_get_by_id(fZa, Idx, ID_STANU, 0, &Dl, ZIP_FL_CENTRAL);
            if (!P || Dl != DL_STANU || P[0] != WERSJA_STANU || P[DL_STANU - 2] != POZIOM)
                continue;
            std::uint64_t Pola[5] = {};
            for (int f = 0; f < 5; ++f)
                for (int k = 0; k < 8; ++k)
                    Pola[f] |= static_cast<std::uint64_t>(P[1 + 8 * f + k]) << (8 * k);
            const std::uint8_t Metoda = P[DL_STANU - 1];
            zip_stat_t St;
            if (zip_stat_index(fZa, Idx, 0, &St) != 0)
                continue;
            const zip_uint64_t Potrzebne = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC
                                           | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD
                                           | ZIP_STAT_NAME;
            if ((St.valid & Potrzebne) != Potrzebne || St.size != Pola[2] || St.size == 0
                || St.comp_method != Metoda || (Metoda != ZIP_CM_STORE && Metoda != ZIP_CM_DEFLATE)
                || (Metoda == ZIP_CM_STORE && St.comp_size != St.size) || St.encryption_method != ZIP_EM_NONE
                || (St.name[0] != '\0' && St.name[std::strlen(St.name) - 1] == '/'))
                continue;
            fWpisy.emplace(TKluczStanu{Pola[0], Pola[1], Pola[2], static_cast<std::int64_t>(Pola[3]),
                                       static_cast<std::int64_t>(Pola[4])},
                           TZnaleziony{Idx, Metoda});
        }
        return std::string();
    }

    struct TZnaleziony
    {
        zip_uint64_t Indeks = 0;
        std::uint8_t Metoda = 0;
    };

    const TZnaleziony *Znajdz(const TZapisZip::TWpis &W) const
    {
        if (!fZa || !W.Klucz.Jest)
            return nullptr;
        const auto It = fWpisy.find(KluczWpisu(W));
        return It == fWpisy.end() ? nullptr : &It->second;
    }

    zip_t *Archiwum() const { return fZa; }

private:
    zip_t *fZa = nullptr;
    std::map<TKluczStanu, TZnaleziony> fWpisy;
};

bool ZapiszPuste(const std::string &Archiwum, std::string &Blad)
{
    static const unsigned char Koniec[22] = {'P', 'K', 5, 6};
    std::FILE *F = std::fopen(Archiwum.c_str(), "wb");
    if (!F) {
        Blad = Archiwum + ": " + std::strerror(errno);
        return false;
    }
    const bool Dobrze = std::fwrite(Koniec, 1, sizeof(Koniec), F) == sizeof(Koniec);
    if (std::fclose(F) != 0 || !Dobrze) {
        Blad = Archiwum + ": " + std::strerror(errno);
        std::remove(Archiwum.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string TZapisZip::Zapisz(const std::string &Archiwum, const std::function<bool()> &Przerwij,
                              TLicznikPostepu *Postep)
{
    fUwaga.clear();
    fSkopiowane = 0;
    if (fWpisy.empty()) {
        std::string Blad;
        ZapiszPuste(Archiwum, Blad);
        return Blad;
    }

    int Kod = 0;
    zip_t *Za = zip_open(Archiwum.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Kod);
    if (!Za) {
        zip_error_t E;
        zip_error_init_with_code(&E, Kod);
        std::string Blad = Archiwum + ": " + zip_error_strerror(&E);
        zip_error_fini(&E);
        return Blad;
    }

    // Declared before the new archive's sources, which read from it until zip_close.
    TPoprzednie Poprzednie;
    if (!fPoprzednie.empty())
        fUwaga = Poprzednie.Otworz(fPoprzednie);
    std::size_t Skopiowane = 0;

    std::vector<TStan> Stany(fWpisy.size());
    TPotok Potok(fWpisy, Stany, Przerwij, Postep);
    std::int64_t BajtyRazem = 0;
    std::int64_t PlikiRazem = 0;
    std::vector<TZrodloWpisu> Zrodla(fWpisy.size());
    libdeflate_compressor *Szybki = libdeflate_alloc_compressor(1);

    std::string Blad;
    for (std::size_t i = 0; i < fWpisy.size() && Blad.empty(); ++i) {
        const TWpis &W = fWpisy[i];
        const zip_flags_t Kodowanie = PoprawneUtf8(W.Nazwa) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW;
        zip_int64_t Indeks = -1;
        std::uint32_t Tryb = W.Tryb;
        if (W.Rodzaj == TRodzaj::Folder) {
            Indeks = zip_dir_add(Za, W.Nazwa.c_str(), Kodowanie);
            if ((Tryb & S_IFMT) == 0)
                Tryb |= S_IFDIR | 0755;
        } else {
            zip_source_t *Zr = nullptr;
            bool Przechowaj = true;
            bool Skopiowany = false;
            const TPoprzednie::TZnaleziony *Stary = nullptr;
            if (W.Rodzaj == TRodzaj::Link) {
                Zr = zip_source_buffer(Za, W.Sciezka.data(), W.Sciezka.size(), 0);
            } else if (W.Rozmiar == 0) {
                Zr = zip_source_buffer(Za, nullptr, 0, 0);
            } else if ((Stary = Poprzednie.Znajdz(W)) != nullptr) {
                // Compressed data, CRC and sizes as they are: nothing is inflated or deflated.
                Zr = zip_source_zip(Za, Poprzednie.Archiwum(), Stary->Indeks, ZIP_FL_COMPRESSED, 0, -1);
                Przechowaj = Stary->Metoda == ZIP_CM_STORE;
                Skopiowany = true;
            } else {
                TStan &S = Stany[i];
                const auto Kawalki = static_cast<std::size_t>((W.Rozmiar + KAWALEK - 1) / KAWALEK);
                std::size_t Zapisane = 0;
                if (W.Rozmiar > 2 * PROBKA) {
                    S.Zapisane.assign(Kawalki, false);
                    for (std::size_t k = 0; k < Kawalki; ++k) {
                        // A short last piece follows the one before it.
                        const std::uint64_t Od = static_cast<std::uint64_t>(k) * KAWALEK;
                        S.Zapisane[k] = W.Rozmiar - Od < PROBKA && k > 0 ? S.Zapisane[k - 1]
                                                                         : Nieskompresowalny(W, Od, Szybki);
                        Zapisane += S.Zapisane[k] ? 1 : 0;
                    }
                }
                if (Zapisane == Kawalki) {
                    S.Metoda = TMetoda::ZPliku;
                    S.Zapisane.clear();
                } else {
                    S.Metoda = TMetoda::Deflate;
                    S.Kawalki = Kawalki;
                    if (Zapisane == 0)
                        S.Zapisane.clear();
                    Przechowaj = false;
                }
                Zrodla[i] = TZrodloWpisu{&Potok, i};
                Zr = zip_source_function(Za, &TPotok::Wywolanie, &Zrodla[i]);
            }
            if (!Zr) {
                Blad = std::string("libzip: ") + zip_strerror(Za);
                break;
            }
            Indeks = zip_file_add(Za, W.Nazwa.c_str(), Zr, Kodowanie);
            if (Indeks < 0) {
                zip_source_free(Zr);
                // Two source folders can hold the same file: it is stored once.
                if (zip_error_code_zip(zip_get_error(Za)) == ZIP_ER_EXISTS) {
                    zip_error_clear(Za);
                    Stany[i].Metoda = TMetoda::ZPliku;
                    Stany[i].Kawalki = 0;
                    continue;
                }
            } else {
                const auto Idx = static_cast<zip_uint64_t>(Indeks);
                if (Przechowaj)
                    zip_set_file_compression(Za, Idx, ZIP_CM_STORE, 0);
                if (W.Rodzaj == TRodzaj::Plik && W.Rozmiar > 0 && W.Klucz.Jest) {
                    const auto Stan = KodujStan(W, Przechowaj ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
                    if (zip_file_extra_field_set(Za, Idx, ID_STANU, ZIP_EXTRA_FIELD_NEW, Stan.data(),
                                                 static_cast<zip_uint16_t>(Stan.size()), ZIP_FL_CENTRAL)
                        != 0) {
                        Blad = W.Nazwa + ": " + zip_strerror(Za);
                        break;
                    }
                }
                if (Skopiowany)
                    ++Skopiowane;
                if (Stany[i].Metoda == TMetoda::ZPliku || Stany[i].Kawalki > 0) {
                    BajtyRazem += static_cast<std::int64_t>(W.Rozmiar);
                    ++PlikiRazem;
                }
            }
        }
        if (Indeks < 0) {
            if (zip_error_code_zip(zip_get_error(Za)) == ZIP_ER_EXISTS) {
                zip_error_clear(Za);
                continue;
            }
            Blad = W.Nazwa + ": " + zip_strerror(Za);
            break;
        }
        const auto Idx = static_cast<zip_uint64_t>(Indeks);
        zip_file_set_external_attributes(Za, Idx, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(Tryb) << 16);
        zip_file_set_mtime(Za, Idx, W.Czas, 0);
    }
    if (Szybki)
        libdeflate_free_compressor(Szybki);

    if (!Blad.empty()) {
        zip_discard(Za);
        return Blad;
    }

    if (Postep)
        Postep->UstawRazem(BajtyRazem, PlikiRazem);
    Potok.Start(WATKI);
    const int Wynik = zip_close(Za);
    Potok.Stop();
    if (Wynik != 0) {
        Blad = Potok.BladOpis().empty() ? std::string("libzip: ") + zip_strerror(Za) : Potok.BladOpis();
        zip_discard(Za);
        std::remove(Archiwum.c_str());
        return Blad;
    }
    fSkopiowane = Skopiowane;
    return std::string();
}
