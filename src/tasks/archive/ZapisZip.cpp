#include "tasks/archive/ZapisZip.h"

#include "platform/BladSystemu.h"
#include "platform/DostepPliku.h"
#include "platform/LicznikPostepu.h"
#include "tasks/archive/FormatZip.h"
#include "tasks/archive/ListaWpisow.h"
#include "tasks/archive/PoprzednieArchiwum.h"
#include "tasks/archive/PotokKompresji.h"
#include "tasks/archive/RekordStanu.h"
#include "tasks/archive/StrumienDeflate.h"
#include "tasks/archive/WpisZapisu.h"
#include "tasks/archive/WyjscieArchiwum.h"

#include <libdeflate.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

constexpr std::size_t KAWALEK = TPotokKompresji::KAWALEK;
constexpr std::size_t PROBKA = 64u << 10; // sample that decides whether a piece is stored
constexpr int POZIOM = TStrumienDeflate::POZIOM;
constexpr int WATKI = 2;

constexpr std::size_t BUFOR = 1u << 20;
constexpr std::size_t SPIS_W_PAMIECI = 1u << 20; // central directory bytes kept before a spill
const std::string PRZERWANO = "Przerwano";

std::string BladPliku(const std::string &Sciezka)
{
    return Sciezka + ": " + TBladSystemu::OpisBajty(errno);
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

// How an entry's data is written, decided as it is read back; the workers follow it. Data in
// the earlier archive is checked before it is taken: damage there (or a spot that cannot be
// read) is never carried into the new archive, the file is compressed anew instead. The
// samples of a very large file take a while: a stop request is heard between them (the
// decision no longer matters then).
void Decyduj(TWpisZapisu &W, TPoprzednieArchiwum &Poprzednie, libdeflate_compressor *Szybki,
             TZapisZip::TUszkodzenie &Uszkodzenie, const std::function<bool()> &Przerwij)
{
    using TRodzaj = TZapisZip::TRodzaj;
    if (W.Rodzaj == TRodzaj::Folder || (W.Rodzaj == TRodzaj::Plik && W.Rozmiar == 0)) {
        W.Sposob = TWpisZapisu::TSposob::BezDanych;
        return;
    }
    if (W.Rodzaj == TRodzaj::Link) {
        W.Sposob = TWpisZapisu::TSposob::Tekst;
        return;
    }
    TPoprzednieArchiwum::TZnaleziony Z;
    if (W.JestKlucz && Poprzednie.Znajdz(PolaKlucza(W), Z)) {
        std::string Powod;
        if (Poprzednie.Sprawdz(Z, W.PoprzedniaSuma, Powod)) {
            W.Sposob = TWpisZapisu::TSposob::Kopia;
            W.Poprzedni = Z.Dane;
            W.PoprzedniSkompresowany = Z.Skompresowany;
            W.PoprzedniCrc = Z.Crc;
            W.PoprzedniaMetoda = static_cast<std::uint8_t>(Z.Metoda);
            return;
        }
        if (Uszkodzenie.Wpisy++ == 0) {
            Uszkodzenie.Wpis = W.Nazwa;
            Uszkodzenie.Powod = Powod;
        }
    }
    const auto Kawalki = static_cast<std::size_t>((W.Rozmiar + KAWALEK - 1) / KAWALEK);
    std::size_t Ile = 0;
    std::vector<bool> Zap;
    if (W.Rozmiar > 2 * PROBKA) {
        Zap.assign(Kawalki, false);
        for (std::size_t k = 0; k < Kawalki; ++k) {
            if (k % 64 == 63 && Przerwij && Przerwij())
                break;
            // A short last piece follows the one before it.
            const std::uint64_t Od = static_cast<std::uint64_t>(k) * KAWALEK;
            Zap[k] = W.Rozmiar - Od < PROBKA && k > 0 ? Zap[k - 1] : Nieskompresowalny(W.Sciezka, Od, Szybki);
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
}

// The central directory, once every entry is written.
bool Przepisz(TBuforOdkladany &Spis, TWyjscieArchiwum &Wy, std::vector<char> &Bufor, std::string &Blad)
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
    TWyjscieArchiwum Wy;
    if (!Wy.Otworz(Archiwum, Blad))
        return false;
    if (Wy.Pisz(TFormatZip::Zakonczenie(0, 0, 0, 0), Blad) && Wy.Zamknij(Blad))
        return true;
    std::string Nieistotny;
    Wy.Zamknij(Nieistotny);
    std::remove(Archiwum.c_str());
    return false;
}

// How writing one entry ended: written; left out, its source file unreadable (`Blad` says
// why; what was written of it is to be dropped); or failed.
enum class TKoniecWpisu {
    Zapisany,
    Pominiety,
    Blad
};

// The data of the entries of one archive, written one entry at a time: each way of writing
// has its function, which writes the local header (again, once the sizes are known, where
// they are not before) and the data. Each returns false with `Blad` set.
class TPisarz
{
public:
    TPisarz(TWyjscieArchiwum &Wy, TPoprzednieArchiwum &Poprzednie, TPotokKompresji &Potok,
            const std::function<bool()> &Przerwij, TLicznikPostepu *Postep)
        : fWy(Wy), fPoprzednie(Poprzednie), fPotok(Potok), fPrzerwij(Przerwij), fPostep(Postep)
    {
    }

    TKoniecWpisu Zapisz(const TWpisZapisu &W, TFormatZip::TNaglowek &H, const std::string &Nazwa,
                        const std::string &Stan, std::string &Blad)
    {
        fPominiety = false;
        bool Ok = false;
        switch (W.Sposob) {
        case TWpisZapisu::TSposob::BezDanych:
            Ok = fWy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
            break;
        case TWpisZapisu::TSposob::Tekst:
            Ok = Tekst(W, H, Nazwa, Stan, Blad);
            break;
        case TWpisZapisu::TSposob::Kopia:
            Ok = Kopia(W, H, Nazwa, Stan, Blad);
            break;
        case TWpisZapisu::TSposob::Deflate:
            Ok = Deflate(W, H, Nazwa, Stan, Blad);
            break;
        case TWpisZapisu::TSposob::ZPliku:
            Ok = ZPliku(W, H, Nazwa, Stan, Blad);
            break;
        }
        return Ok ? TKoniecWpisu::Zapisany : fPominiety ? TKoniecWpisu::Pominiety : TKoniecWpisu::Blad;
    }

    std::vector<char> &Bufor() { return fBufor; }
    [[nodiscard]] std::size_t Skopiowane() const { return fSkopiowane; }
    // The checksum of the compressed bytes of the entry written last.
    [[nodiscard]] std::uint64_t Suma() const { return fSuma; }

private:
    // Every megabyte of data, as well as before each entry, the stop request is asked.
    bool Przerwane(std::uint64_t Bajty, std::string &Blad)
    {
        fDoSprawdzenia += Bajty;
        if (fDoSprawdzenia < (std::uint64_t(1) << 20))
            return false;
        fDoSprawdzenia = 0;
        if (!fPrzerwij || !fPrzerwij())
            return false;
        Blad = PRZERWANO;
        return true;
    }

    bool Tekst(const TWpisZapisu &W, TFormatZip::TNaglowek &H, const std::string &Nazwa,
               const std::string &Stan, std::string &Blad)
    {
        const std::string &Cel = W.Sciezka;
        H.Crc = static_cast<std::uint32_t>(libdeflate_crc32(0, Cel.data(), Cel.size()));
        H.Rozmiar = H.Skompresowany = Cel.size();
        return fWy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad) && fWy.Pisz(Cel, Blad);
    }

    // Compressed data, CRC and sizes as they are: nothing is inflated or deflated.
    bool Kopia(const TWpisZapisu &W, TFormatZip::TNaglowek &H, const std::string &Nazwa,
               const std::string &Stan, std::string &Blad)
    {
        H.Metoda = W.PoprzedniaMetoda;
        H.Crc = W.PoprzedniCrc;
        H.Rozmiar = W.Rozmiar;
        H.Skompresowany = W.PoprzedniSkompresowany;
        fSuma = W.PoprzedniaSuma;
        if (!fWy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad)
            || !fPoprzednie.Kopiuj(W.Poprzedni, W.PoprzedniSkompresowany, fWy, Blad))
            return false;
        ++fSkopiowane;
        if (Przerwane(W.PoprzedniSkompresowany, Blad))
            return false;
        if (fPostep)
            fPostep->DodajBajty(static_cast<std::int64_t>(W.Rozmiar));
        return true;
    }

    // A piece whose file could not be read: the entry is left out, and the pieces of it still
    // to come are taken from the pipeline, so that the next entry's come next.
    bool PominWpis(const TWpisZapisu &W, std::uint32_t k, TPotokKompresji::TKawalek *K, std::string &Blad)
    {
        Blad = K->Blad;
        fPominiety = K->BladZrodla;
        if (!fPominiety)
            return false;
        fPotok.Oddaj();
        for (++k; k < W.Kawalki; ++k) {
            fPotok.Wez();
            fPotok.Oddaj();
        }
        return false;
    }

    bool Deflate(const TWpisZapisu &W, TFormatZip::TNaglowek &H, const std::string &Nazwa,
                 const std::string &Stan, std::string &Blad)
    {
        H.Metoda = TFormatZip::METODA_DEFLATE;
        // One piece is complete before its header is written; more are counted as they come.
        const bool Jeden = W.Kawalki == 1;
        TPotokKompresji::TKawalek *K = nullptr;
        if (Jeden) {
            K = fPotok.Wez();
            if (!K->Blad.empty())
                return PominWpis(W, 0, K, Blad);
            H.Crc = K->Crc;
            H.Rozmiar = K->Wejscie;
            H.Skompresowany = K->Dlugosc;
        }
        if (!fWy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad))
            return false;
        std::uint32_t Crc = 0;
        std::uint64_t Rozmiar = 0, Skompresowany = 0;
        TRekordStanu::TLicznik Suma;
        for (std::uint32_t k = 0; k < W.Kawalki; ++k) {
            if (!K)
                K = fPotok.Wez();
            if (!K->Blad.empty())
                return PominWpis(W, k, K, Blad);
            if (!fWy.Pisz(K->Dane.data(), K->Dlugosc, Blad))
                return false;
            Suma.Dodaj(K->Dane.data(), K->Dlugosc);
            Crc = static_cast<std::uint32_t>(crc32_combine(Crc, K->Crc, static_cast<z_off_t>(K->Wejscie)));
            Rozmiar += K->Wejscie;
            Skompresowany += K->Dlugosc;
            if (fPostep)
                fPostep->DodajBajty(static_cast<std::int64_t>(K->Wejscie));
            fPotok.Oddaj();
            K = nullptr;
            if (Przerwane(Rozmiar, Blad))
                return false;
        }
        fSuma = Suma.Wynik();
        if (Jeden)
            return true;
        H.Crc = Crc;
        H.Rozmiar = Rozmiar;
        H.Skompresowany = Skompresowany;
        return fWy.Popraw(H.Polozenie, TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
    }

    // The file as it is, read as it is written.
    bool ZPliku(const TWpisZapisu &W, TFormatZip::TNaglowek &H, const std::string &Nazwa,
                const std::string &Stan, std::string &Blad)
    {
        const std::string &Sciezka = W.Sciezka;
        std::ifstream Plik(Sciezka, std::ios::binary);
        if (!Plik) {
            Blad = BladPliku(Sciezka);
            fPominiety = true;
            return false;
        }
        if (!fWy.Pisz(TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad))
            return false;
        std::uint32_t Crc = 0;
        std::uint64_t Rozmiar = 0;
        TRekordStanu::TLicznik Suma;
        while (Rozmiar < W.Rozmiar) {
            const auto Ile =
                static_cast<std::streamsize>(std::min<std::uint64_t>(fBufor.size(), W.Rozmiar - Rozmiar));
            Plik.read(fBufor.data(), Ile);
            if (Plik.bad()) {
                Blad = BladPliku(Sciezka);
                fPominiety = true;
                return false;
            }
            const auto N = static_cast<std::size_t>(Plik.gcount());
            if (N == 0)
                break;
            Crc = static_cast<std::uint32_t>(libdeflate_crc32(Crc, fBufor.data(), N));
            Suma.Dodaj(fBufor.data(), N);
            Rozmiar += N;
            if (!fWy.Pisz(fBufor.data(), N, Blad))
                return false;
            if (fPostep)
                fPostep->DodajBajty(static_cast<std::int64_t>(N));
            if (Przerwane(N, Blad))
                return false;
        }
        H.Crc = Crc;
        H.Rozmiar = H.Skompresowany = Rozmiar;
        fSuma = Suma.Wynik();
        return fWy.Popraw(H.Polozenie, TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
    }

    TWyjscieArchiwum &fWy;
    TPoprzednieArchiwum &fPoprzednie;
    TPotokKompresji &fPotok;
    const std::function<bool()> &fPrzerwij;
    TLicznikPostepu *fPostep;
    std::vector<char> fBufor = std::vector<char>(BUFOR);
    std::uint64_t fDoSprawdzenia = 0; // data bytes since the last look at fPrzerwij
    std::size_t fSkopiowane = 0;
    bool fPominiety = false; // the last failure was the source file's
    std::uint64_t fSuma = 0;
};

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
    fZmienione.clear();
    fSkopiowane = 0;
    fPominiete.clear();
    fNowe.clear();
    fUszkodzenie = TUszkodzenie();
    if (!fLista->Blad().empty())
        return fLista->Blad();
    const std::size_t Liczba = fLista->Liczba();
    std::string Blad;
    if (Liczba == 0) {
        ZapiszPuste(Archiwum, Blad);
        return Blad;
    }
    if (!fLista->Start(Blad))
        return Blad;

    TPoprzednieArchiwum Poprzednie;
    if (!fPoprzednie.empty())
        fUwaga = Poprzednie.Otworz(fPoprzednie);
    if (Postep)
        Postep->UstawRazem(fBajtyRazem, fPlikiRazem);

    TWyjscieArchiwum Wy;
    if (!Wy.Otworz(Archiwum, Blad))
        return Blad;
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> Szybki(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    TPotokKompresji Potok(
        [&](TWpisZapisu &W, std::string &BladListy) {
            if (!fLista->Nastepny(W, BladListy))
                return false;
            Decyduj(W, Poprzednie, Szybki.get(), fUszkodzenie, Przerwij);
            return true;
        },
        Liczba);
    TPisarz Pisarz(Wy, Poprzednie, Potok, Przerwij, Postep);
    TBuforOdkladany Spis(SPIS_W_PAMIECI, "plik tymczasowy spisu archiwum: ");
    std::uint64_t Rekordy = 0;
    Potok.Start(WATKI);

    std::string Nazwa;
    for (std::size_t i = 0; i < Liczba; ++i) {
        const TWpisZapisu *Wsk = Potok.Wpis(i, Blad);
        if (!Wsk) {
            if (Blad.empty())
                Blad = "plik tymczasowy listy archiwum: niepełny wpis";
            break;
        }
        const TWpisZapisu &W = *Wsk;
        if (Przerwij && Przerwij()) {
            Blad = PRZERWANO;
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
        if (ZDanymi && Postep)
            Postep->Plik(W.Sciezka);
        const TKoniecWpisu Koniec = Pisarz.Zapisz(W, H, Nazwa, std::string(), Blad);
        if (Koniec == TKoniecWpisu::Pominiety) {
            // A file gone or unreadable since it was listed: the archive goes on without it.
            fPominiete.push_back(Blad);
            Blad.clear();
            if (!Wy.Cofnij(H.Polozenie, Blad))
                break;
            if (Postep)
                Postep->PlikGotowy();
            continue;
        }
        if (Koniec == TKoniecWpisu::Blad)
            break;
        if (ZDanymi && Postep)
            Postep->PlikGotowy();
        // Read short, or grown since it was listed: the entry holds what was read, and says so.
        if (W.Sposob == TWpisZapisu::TSposob::Deflate || W.Sposob == TWpisZapisu::TSposob::ZPliku) {
            TDostepPliku::TOpis Teraz;
            if (H.Rozmiar != W.Rozmiar
                || (TDostepPliku::Opisz(W.Sciezka, Teraz) && Teraz.Rozmiar != W.Rozmiar))
                fZmienione.push_back(W.Sciezka);
        }
        // The record, the time in UTC and the owner go into the central directory only, the
        // record once the data and its checksum are known: an entry costs no more bytes than
        // zip's.
        std::string Stan;
        if (W.Rodzaj == TRodzaj::Plik && W.Rozmiar > 0 && W.JestKlucz) {
            TRekordStanu R;
            R.Urzadzenie = W.Urzadzenie;
            R.Wezel = W.Wezel;
            R.CzasNs = W.CzasNs;
            R.ZmianaNs = W.ZmianaNs;
            R.Poziom = static_cast<std::uint8_t>(POZIOM);
            R.Metoda = static_cast<std::uint8_t>(H.Metoda);
            R.JestSuma = H.Skompresowany >= TRekordStanu::PROG_SUMY;
            R.Suma = Pisarz.Suma();
            // The extended timestamp below holds the seconds whenever they fit it.
            R.CzasWzgledny = W.Czas >= INT32_MIN && W.Czas <= INT32_MAX;
            R.CzasSekundy = W.Czas;
            Stan = R.Koduj();
        }
        TFormatZip::DopiszCzas(Stan, W.Czas);
        if (W.JestWlasciciel)
            TFormatZip::DopiszWlasciciela(Stan, W.Uid, W.Gid);
        TFormatZip::DopiszCentralny(Spis.Pamiec(), H, Nazwa, Tryb, Stan);
        fNowe.push_back(W.Sposob != TWpisZapisu::TSposob::Kopia);
        ++Rekordy;
        if (!Spis.Odloz(Blad))
            break;
    }
    Potok.Stop();

    if (Blad.empty()) {
        const std::uint64_t Poczatek = Wy.Pozycja();
        if (Przepisz(Spis, Wy, Pisarz.Bufor(), Blad)) {
            const std::uint64_t Dlugosc = Wy.Pozycja() - Poczatek;
            if (Wy.Pisz(TFormatZip::Zakonczenie(Rekordy, Dlugosc, Poczatek, Wy.Pozycja()), Blad))
                Wy.Zamknij(Blad);
        }
    }
    if (!Blad.empty()) {
        std::string Nieistotny;
        Wy.Zamknij(Nieistotny);
        std::remove(Archiwum.c_str());
        return Blad;
    }
    fSkopiowane = Pisarz.Skopiowane();
    return std::string();
}
