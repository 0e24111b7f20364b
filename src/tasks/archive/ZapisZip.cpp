#include "tasks/archive/ZapisZip.h"

#include "platform/LicznikPostepu.h"
#include "tasks/archive/FormatZip.h"
#include "tasks/archive/ListaWpisow.h"
#include "tasks/archive/PotokKompresji.h"
#include "tasks/archive/StrumienDeflate.h"
#include "tasks/archive/UchwytPliku.h"
#include "tasks/archive/WpisZapisu.h"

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

constexpr std::size_t KAWALEK = TPotokKompresji::KAWALEK;
constexpr std::size_t PROBKA = 64u << 10; // sample that decides whether a piece is stored
constexpr int POZIOM = TStrumienDeflate::POZIOM;
constexpr int WATKI = 2;

constexpr std::size_t BUFOR = 1u << 20;
constexpr std::size_t SPIS_W_PAMIECI = 1u << 20; // central directory bytes kept before a spill

std::string BladPliku(const std::string &Sciezka)
{
    return Sciezka + ": " + std::strerror(errno);
}

// A piece whose first bytes do not shrink (a photo, an archive, inside a big file or as the
// whole of it) is stored, not deflated.
bool Nieskompresowalny(const std::string &Sciezka, std::uint64_t Od, libdeflate_compressor *Szybki)
{
    std::vector<std::uint8_t> We(PROBKA);
    std::string Blad;
    const std::int64_t N = TPotokKompresji::CzytajFragment(Sciezka, Od, PROBKA, We.data(), Blad);
    if (N <= 0 || !Szybki)
        return false;
    return TStrumienDeflate::Nieskompresowalny(Szybki, We.data(), static_cast<std::size_t>(N));
}

TFormatZip::TPolaStanu PolaKlucza(const TWpisZapisu &W)
{
    return {W.Urzadzenie, W.Wezel, W.Rozmiar, static_cast<std::uint64_t>(W.CzasNs),
            static_cast<std::uint64_t>(W.ZmianaNs)};
}

// The archive being written, in order; a local header may be written again once its entry's
// sizes are known.
class TWyjscie
{
public:
    TWyjscie() : fBufor(BUFOR) {}
    TWyjscie(const TWyjscie &) = delete;
    TWyjscie &operator=(const TWyjscie &) = delete;

    bool Otworz(const std::string &Sciezka, std::string &Blad)
    {
        fSciezka = Sciezka;
        fUchwyt = TUchwytPliku(std::fopen(Sciezka.c_str(), "wb"));
        fPlik = fUchwyt.Plik();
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
        fPlik = nullptr;
        if (fUchwyt.Zamknij() != 0) {
            Blad = BladPliku(fSciezka);
            return false;
        }
        return true;
    }

    std::uint64_t Pozycja() const { return fPoz; }

private:
    std::vector<char> fBufor;
    std::string fSciezka;
    TUchwytPliku fUchwyt;
    std::FILE *fPlik = nullptr;
    std::uint64_t fPoz = 0;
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
        fUchwyt = TUchwytPliku(std::fopen(Sciezka.c_str(), "rb"));
        fPlik = fUchwyt.Plik();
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
            if (TFormatZip::Wez32(P) == 0x06054b50
                && static_cast<std::uint64_t>(i) + 22 + TFormatZip::Wez16(P + 20) == Ogon) {
                Eocd = i;
                break;
            }
        }
        if (Eocd < 0)
            return Uszkodzone;
        const unsigned char *E = T.data() + Eocd;
        const std::uint64_t PozEocd = Rozmiar - Ogon + static_cast<std::uint64_t>(Eocd);
        std::uint64_t Liczba = TFormatZip::Wez16(E + 10);
        std::uint64_t DlSpisu = TFormatZip::Wez32(E + 12);
        std::uint64_t PoczSpisu = TFormatZip::Wez32(E + 16);
        std::uint64_t KoniecSpisu = PozEocd;
        if (TFormatZip::Wez16(E + 4) != 0 || TFormatZip::Wez16(E + 6) != 0
            || TFormatZip::Wez16(E + 8) != Liczba)
            return Uszkodzone;
        if (Liczba == TFormatZip::MAX16 || DlSpisu == TFormatZip::MAX32 || PoczSpisu == TFormatZip::MAX32) {
            unsigned char L[20], Z[56];
            if (PozEocd < 20 || !Czytaj(PozEocd - 20, L, 20) || TFormatZip::Wez32(L) != 0x07064b50)
                return Uszkodzone;
            const std::uint64_t PozZ64 = TFormatZip::Wez64(L + 8);
            if (PozZ64 + 56 > PozEocd - 20 || !Czytaj(PozZ64, Z, 56) || TFormatZip::Wez32(Z) != 0x06064b50)
                return Uszkodzone;
            Liczba = TFormatZip::Wez64(Z + 32);
            DlSpisu = TFormatZip::Wez64(Z + 40);
            PoczSpisu = TFormatZip::Wez64(Z + 48);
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
                fIndeks.emplace_back(TFormatZip::Skrot(R.Pola), Poz);
            Poz += R.Dlugosc;
        }
        if (Poz != KoniecSpisu)
            return Uszkodzone;
        std::sort(fIndeks.begin(), fIndeks.end());
        fOtwarte = true;
        return std::string();
    }

    // An entry holding `W`'s data in its recorded state: false when there is none.
    bool Znajdz(const TWpisZapisu &W, TZnaleziony &Z)
    {
        if (!fOtwarte || !W.JestKlucz)
            return false;
        const auto Pola = PolaKlucza(W);
        const std::uint64_t H = TFormatZip::Skrot(Pola);
        auto It = std::lower_bound(fIndeks.begin(), fIndeks.end(), std::make_pair(H, std::uint64_t(0)));
        for (; It != fIndeks.end() && It->first == H; ++It)
            if (Odczytaj(It->second, Pola, Z))
                return true;
        return false;
    }

    bool Odczytaj(std::uint64_t Rekord, const TFormatZip::TPolaStanu &Pola, TZnaleziony &Z)
    {
        TRekord R;
        if (!CzytajRekord(Rekord, R) || !R.Stan || R.Pola != Pola)
            return false;
        const unsigned char *L = fOknoNaglowkow.Czytaj(fPlik, R.Lokalny, 30);
        if (!L || TFormatZip::Wez32(L) != 0x04034b50 || TFormatZip::Wez16(L + 8) != R.Metoda)
            return false;
        Z.Dane = R.Lokalny + 30 + TFormatZip::Wez16(L + 26) + TFormatZip::Wez16(L + 28);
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
        TFormatZip::TPolaStanu Pola{};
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
        if (!Stale || TFormatZip::Wez32(Stale) != 0x02014b50)
            return false;
        unsigned char S[46];
        std::memcpy(S, Stale, 46);
        const std::uint32_t DlNazwy = TFormatZip::Wez16(S + 28), DlDodatkow = TFormatZip::Wez16(S + 30),
                            DlKomentarza = TFormatZip::Wez16(S + 32);
        R.Dlugosc = 46u + DlNazwy + DlDodatkow + DlKomentarza;
        if (Poz + R.Dlugosc > fKoniecSpisu)
            return false;
        const unsigned char *Reszta = fOknoSpisu.Czytaj(fPlik, Poz + 46, DlNazwy + DlDodatkow);
        if (!Reszta)
            return false;
        fNazwa.assign(reinterpret_cast<const char *>(Reszta), DlNazwy);
        fDodatki.assign(Reszta + DlNazwy, Reszta + DlNazwy + DlDodatkow);
        const std::uint16_t Flagi = static_cast<std::uint16_t>(TFormatZip::Wez16(S + 8));
        R.Metoda = static_cast<std::uint16_t>(TFormatZip::Wez16(S + 10));
        R.Crc = TFormatZip::Wez32(S + 16);
        R.Skompresowany = TFormatZip::Wez32(S + 20);
        R.Rozmiar = TFormatZip::Wez32(S + 24);
        R.Lokalny = TFormatZip::Wez32(S + 42);
        bool Stan = false;
        std::uint16_t Metoda = 0;
        const unsigned char *D = fDodatki.data();
        for (std::size_t i = 0; i + 4 <= fDodatki.size();) {
            const std::uint32_t Id = TFormatZip::Wez16(D + i), Dl = TFormatZip::Wez16(D + i + 2);
            if (i + 4 + Dl > fDodatki.size())
                return false;
            const unsigned char *P = D + i + 4;
            if (Id == TFormatZip::ID_ZIP64) {
                std::size_t k = 0;
                const auto Pole = [&](std::uint64_t &V) {
                    if (V != TFormatZip::MAX32)
                        return true;
                    if (k + 8 > Dl)
                        return false;
                    V = TFormatZip::Wez64(P + k);
                    k += 8;
                    return true;
                };
                if (!Pole(R.Rozmiar) || !Pole(R.Skompresowany) || !Pole(R.Lokalny))
                    return false;
            } else if (Id == TFormatZip::ID_STANU && TFormatZip::CzytajStan(P, Dl, POZIOM, R.Pola, Metoda)) {
                Stan = true;
            }
            i += 4 + Dl;
        }
        if (!Stan)
            return true;
        R.Stan = R.Rozmiar == R.Pola[2] && R.Rozmiar != 0 && R.Metoda == Metoda
                 && (Metoda == TFormatZip::METODA_STORE || Metoda == TFormatZip::METODA_DEFLATE)
                 && (Metoda != TFormatZip::METODA_STORE || R.Skompresowany == R.Rozmiar) && (Flagi & 1) == 0
                 && !(DlNazwy > 0 && fNazwa.back() == '/');
        return true;
    }

    TUchwytPliku fUchwyt;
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

// The central directory, once every entry is written.
bool Przepisz(TBuforOdkladany &Spis, TWyjscie &Wy, std::vector<char> &Bufor, std::string &Blad)
{
    if (!Spis.Start(Blad))
        return false;
    for (;;) {
        const std::int64_t N = Spis.CzytajCzesc(Bufor.data(), Bufor.size(), Blad);
        if (N < 0)
            return false;
        if (N == 0)
            return true;
        if (!Wy.Pisz(Bufor.data(), static_cast<std::size_t>(N), Blad))
            return false;
    }
}

bool ZapiszPuste(const std::string &Archiwum, std::string &Blad)
{
    const std::string Koniec = TFormatZip::Zakonczenie(0, 0, 0, 0);
    TUchwytPliku F(std::fopen(Archiwum.c_str(), "wb"));
    if (!F) {
        Blad = BladPliku(Archiwum);
        return false;
    }
    const bool Dobrze = std::fwrite(Koniec.data(), 1, Koniec.size(), F.Plik()) == Koniec.size();
    if (F.Zamknij() != 0 || !Dobrze) {
        Blad = BladPliku(Archiwum);
        std::remove(Archiwum.c_str());
        return false;
    }
    return true;
}

} // namespace

TZapisZip::TZapisZip() : fLista(std::make_unique<TListaWpisow>()) {}

TZapisZip::~TZapisZip() = default;

void TZapisZip::Dodaj(const TWpis &Wpis)
{
    fLista->Dodaj(Wpis);
    if (Wpis.Rodzaj == TRodzaj::Plik && Wpis.Rozmiar > 0) {
        fBajtyRazem += static_cast<std::int64_t>(Wpis.Rozmiar);
        ++fPlikiRazem;
    }
}

std::size_t TZapisZip::Liczba() const
{
    return fLista->Liczba();
}

std::string TZapisZip::Zapisz(const std::string &Archiwum, const std::function<bool()> &Przerwij,
                              TLicznikPostepu *Postep)
{
    fUwaga.clear();
    fSkopiowane = 0;
    if (!fLista->Blad().empty())
        return fLista->Blad();
    const std::size_t Liczba = fLista->Liczba();
    if (Liczba == 0) {
        std::string Blad;
        ZapiszPuste(Archiwum, Blad);
        return Blad;
    }

    std::string Blad;
    if (!fLista->Start(Blad))
        return Blad;

    TPoprzednie Poprzednie;
    if (!fPoprzednie.empty())
        fUwaga = Poprzednie.Otworz(fPoprzednie);

    // How each entry's data is written, decided as it is read back; the workers follow it.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> Szybki(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    const auto Decyduj = [&Poprzednie, &Szybki](TWpisZapisu &W) {
        if (W.Rodzaj == TRodzaj::Folder || (W.Rodzaj == TRodzaj::Plik && W.Rozmiar == 0)) {
            W.Sposob = TWpisZapisu::TSposob::BezDanych;
            return;
        }
        if (W.Rodzaj == TRodzaj::Link) {
            W.Sposob = TWpisZapisu::TSposob::Tekst;
            return;
        }
        TPoprzednie::TZnaleziony Z;
        if (Poprzednie.Znajdz(W, Z)) {
            W.Sposob = TWpisZapisu::TSposob::Kopia;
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
            W.Sposob = TWpisZapisu::TSposob::ZPliku;
        } else {
            W.Sposob = TWpisZapisu::TSposob::Deflate;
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
    TBuforOdkladany Spis(SPIS_W_PAMIECI, "plik tymczasowy spisu archiwum: ");
    std::uint64_t Rekordy = 0;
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
    TPotokKompresji Potok(
        [this, &Decyduj](TWpisZapisu &W, std::string &Blad) {
            if (!fLista->Nastepny(W, Blad))
                return false;
            Decyduj(W);
            return true;
        },
        Liczba);
    Potok.Start(WATKI);

    std::string Nazwa;
    for (std::size_t i = 0; i < Liczba && Blad.empty(); ++i) {
        const TWpisZapisu *Wsk = Potok.Wpis(i, Blad);
        if (!Wsk) {
            if (Blad.empty())
                Blad = "plik tymczasowy listy archiwum: niepełny wpis";
            break;
        }
        const TWpisZapisu &W = *Wsk;
        if (Przerwij && Przerwij()) {
            Blad = "Przerwano";
            break;
        }
        Nazwa = W.Nazwa;
        TFormatZip::TNaglowek H;
        H.Folder = W.Rodzaj == TRodzaj::Folder;
        if (H.Folder)
            Nazwa += '/';
        if (TFormatZip::FlagaUtf8(Nazwa))
            H.Flagi |= 1u << 11;
        TFormatZip::CzasDos(static_cast<std::time_t>(W.Czas), H);
        H.Polozenie = Wy.Pozycja();
        H.Zip64 = W.Rozmiar >= TFormatZip::PROG_ZIP64 && W.Rodzaj == TRodzaj::Plik;
        std::uint32_t Tryb = W.Tryb;
        if (H.Folder && (Tryb & S_IFMT) == 0)
            Tryb |= S_IFDIR | 0755;
        const bool ZDanymi = W.Sposob == TWpisZapisu::TSposob::Deflate
                             || W.Sposob == TWpisZapisu::TSposob::ZPliku
                             || W.Sposob == TWpisZapisu::TSposob::Kopia;
        // The method is known before any byte is written, and with it the entry's record.
        if (W.Sposob == TWpisZapisu::TSposob::Kopia)
            H.Metoda = W.PoprzedniaMetoda;
        else if (W.Sposob == TWpisZapisu::TSposob::Deflate)
            H.Metoda = TFormatZip::METODA_DEFLATE;
        std::string Stan;
        if (W.Rodzaj == TRodzaj::Plik && W.Rozmiar > 0 && W.JestKlucz)
            TFormatZip::DopiszStan(Stan, PolaKlucza(W), POZIOM, H.Metoda);
        if (ZDanymi && Postep)
            Postep->Plik(W.Sciezka);

        if (W.Sposob == TWpisZapisu::TSposob::BezDanych) {
            Wy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
        } else if (W.Sposob == TWpisZapisu::TSposob::Tekst) {
            const std::string &Cel = W.Sciezka;
            H.Crc = static_cast<std::uint32_t>(libdeflate_crc32(0, Cel.data(), Cel.size()));
            H.Rozmiar = H.Skompresowany = Cel.size();
            if (Wy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad))
                Wy.Pisz(Cel, Blad);
        } else if (W.Sposob == TWpisZapisu::TSposob::Kopia) {
            // Compressed data, CRC and sizes as they are: nothing is inflated or deflated.
            H.Metoda = W.PoprzedniaMetoda;
            H.Crc = W.PoprzedniCrc;
            H.Rozmiar = W.Rozmiar;
            H.Skompresowany = W.PoprzedniSkompresowany;
            if (Wy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad)
                && Poprzednie.Kopiuj(W.Poprzedni, W.PoprzedniSkompresowany, Wy, Blad)) {
                ++Skopiowane;
                if (Przerwane(W.PoprzedniSkompresowany)) {
                    Blad = "Przerwano";
                    break;
                }
                if (Postep)
                    Postep->DodajBajty(static_cast<std::int64_t>(W.Rozmiar));
            }
        } else if (W.Sposob == TWpisZapisu::TSposob::Deflate) {
            H.Metoda = TFormatZip::METODA_DEFLATE;
            // One piece is complete before its header is written; more are counted as they come.
            const bool Jeden = W.Kawalki == 1;
            TPotokKompresji::TKawalek *K = nullptr;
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
            if (!Wy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad))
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
                Wy.Popraw(H.Polozenie, TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
            }
        } else {
            if (!Wy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad))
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
            Wy.Popraw(H.Polozenie, TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
        }
        if (!Blad.empty())
            break;
        if (ZDanymi && Postep)
            Postep->PlikGotowy();

        TFormatZip::DopiszCentralny(Spis.Pamiec(), H, Nazwa, Tryb, Stan);
        ++Rekordy;
        if (!Spis.Odloz(Blad))
            break;
    }
    Potok.Stop();

    if (Blad.empty()) {
        const std::uint64_t Poczatek = Wy.Pozycja();
        if (Przepisz(Spis, Wy, Bufor, Blad)) {
            const std::uint64_t Dlugosc = Wy.Pozycja() - Poczatek;
            const std::string K = TFormatZip::Zakonczenie(Rekordy, Dlugosc, Poczatek, Wy.Pozycja());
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
