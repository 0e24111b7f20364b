#include "tasks/archive/ZapisZip.h"

#include "platform/BladSystemu.h"
#include "platform/DostepPliku.h"
#include "platform/LicznikPostepu.h"
#include "tasks/archive/FormatZip.h"
#include "tasks/archive/KluczeWpisow.h"
#include "tasks/archive/ListaWpisow.h"
#include "tasks/archive/PoprzednieArchiwum.h"
#include "tasks/archive/PotokKompresji.h"
#include "tasks/archive/RekordStanu.h"
#include "tasks/archive/StrumienDeflate.h"
#include "tasks/archive/SzyfrWpisu.h"
#include "tasks/archive/WpisZapisu.h"
#include "tasks/archive/WyjscieArchiwum.h"

#include <libdeflate.h>
#include <openssl/crypto.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

namespace {

constexpr std::size_t KAWALEK = TPotokKompresji::KAWALEK;
constexpr std::size_t PROBKA = 64u << 10; // sample that decides whether a piece is stored
constexpr int POZIOM = TStrumienDeflate::POZIOM;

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
             TZapisZip::TUszkodzenie &Uszkodzenie, const std::function<bool()> &Przerwij, bool Szyfrowanie)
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
    if (W.JestKlucz && Poprzednie.Znajdz(PolaKlucza(W), Z) && Z.Szyfrowany == Szyfrowanie) {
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
            const std::function<bool()> &Przerwij, TLicznikPostepu *Postep, TKluczeWpisow *Klucze)
        : fWy(Wy), fPoprzednie(Poprzednie), fPotok(Potok), fPrzerwij(Przerwij), fPostep(Postep),
          fKlucze(Klucze)
    {
    }
    ~TPisarz() { OPENSSL_cleanse(fKluczMac.data(), fKluczMac.size()); }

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
    // The key of the authentication code of the entry encrypted last.
    [[nodiscard]] const TZapisZip::TKluczMac &KluczMac() const { return fKluczMac; }
    // The pieces of the entry the last `Deflate` wrote.
    [[nodiscard]] const TZapisZip::TKawalki &Kawalki() const { return fKawalki; }

private:
    // An entry with bit 0 of its flags set is encrypted: its data starts with the salt and the
    // password check, and ends with the authentication code.
    static bool Szyfrowany(const TFormatZip::TNaglowek &H) { return (H.Flagi & 1) != 0; }

    // What the headers say of an entry whose data is `H`: encrypted, its method is 99 (the
    // real one is in the 0x9901 field), it has no CRC (the code stands for it), and the salt,
    // check and code count in its size.
    static TFormatZip::TNaglowek Naglowek(TFormatZip::TNaglowek H)
    {
        if (Szyfrowany(H)) {
            H.Metoda = TSzyfrWpisu::Metoda;
            H.Crc = 0;
            H.Skompresowany += TSzyfrWpisu::Naglowek + TSzyfrWpisu::Stopka;
        }
        return H;
    }

    // Every byte of an encrypted entry's data counts in its checksum: a later run checks and
    // copies them as they are.
    bool PiszSzyfr(const void *Dane, std::size_t N, TRekordStanu::TLicznik &Suma, std::string &Blad)
    {
        Suma.Dodaj(Dane, N);
        return fWy.Pisz(Dane, N, Blad);
    }

    bool ZacznijSzyfr(const TFormatZip::TNaglowek &H, TRekordStanu::TLicznik &Suma, std::string &Blad)
    {
        if (!Szyfrowany(H))
            return true;
        const auto K = fKlucze ? fKlucze->Wez(Blad) : nullptr;
        unsigned char Poczatek[TSzyfrWpisu::Naglowek];
        if (!K || !fSzyfr.Zacznij(*K, Poczatek)) {
            if (Blad.empty())
                Blad = "szyfrowanie: błąd OpenSSL";
            return false;
        }
        std::memcpy(fKluczMac.data(), K->Material + TSzyfrWpisu::DlugoscKlucza, fKluczMac.size());
        return PiszSzyfr(Poczatek, sizeof Poczatek, Suma, Blad);
    }

    void Szyfruj(const TFormatZip::TNaglowek &H, void *Dane, std::size_t N)
    {
        if (Szyfrowany(H))
            fSzyfr.Szyfruj(static_cast<unsigned char *>(Dane), N);
    }

    bool ZakonczSzyfr(const TFormatZip::TNaglowek &H, TRekordStanu::TLicznik &Suma, std::string &Blad)
    {
        if (!Szyfrowany(H))
            return true;
        unsigned char Kod[TSzyfrWpisu::Stopka];
        if (!fSzyfr.Zakoncz(Kod)) {
            Blad = "szyfrowanie: błąd OpenSSL";
            return false;
        }
        return PiszSzyfr(Kod, sizeof Kod, Suma, Blad);
    }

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
        if (Szyfrowany(H)) // salt, data and code as they are, under the same password
            H.Metoda = TSzyfrWpisu::Metoda;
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
        TRekordStanu::TLicznik Suma;
        if (!fWy.Pisz(TFormatZip::NaglowekLokalny(Naglowek(H), Nazwa, Stan), Blad)
            || !ZacznijSzyfr(H, Suma, Blad))
            return false;
        std::uint32_t Crc = 0;
        std::uint64_t Rozmiar = 0, Skompresowany = 0;
        fKawalki.clear();
        for (std::uint32_t k = 0; k < W.Kawalki; ++k) {
            if (!K)
                K = fPotok.Wez();
            if (!K->Blad.empty())
                return PominWpis(W, k, K, Blad);
            fKawalki.emplace_back(static_cast<std::uint32_t>(K->Dlugosc),
                                  static_cast<std::uint32_t>(K->Wejscie));
            Szyfruj(H, K->Dane.data(), K->Dlugosc);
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
        if (!ZakonczSzyfr(H, Suma, Blad))
            return false;
        fSuma = Suma.Wynik();
        if (!Jeden) {
            H.Crc = Crc;
            H.Rozmiar = Rozmiar;
            H.Skompresowany = Skompresowany;
        }
        H = Naglowek(H);
        return Jeden || fWy.Popraw(H.Polozenie, TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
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
        TRekordStanu::TLicznik Suma;
        if (!fWy.Pisz(TFormatZip::NaglowekLokalny(Naglowek(H), Nazwa, Stan), Blad)
            || !ZacznijSzyfr(H, Suma, Blad))
            return false;
        std::uint32_t Crc = 0;
        std::uint64_t Rozmiar = 0;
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
            Rozmiar += N;
            Szyfruj(H, fBufor.data(), N);
            Suma.Dodaj(fBufor.data(), N);
            if (!fWy.Pisz(fBufor.data(), N, Blad))
                return false;
            if (fPostep)
                fPostep->DodajBajty(static_cast<std::int64_t>(N));
            if (Przerwane(N, Blad))
                return false;
        }
        if (!ZakonczSzyfr(H, Suma, Blad))
            return false;
        H.Crc = Crc;
        H.Rozmiar = H.Skompresowany = Rozmiar;
        H = Naglowek(H);
        fSuma = Suma.Wynik();
        return fWy.Popraw(H.Polozenie, TFormatZip::NaglowekLokalny(H, Nazwa, Stan), Blad);
    }

    TWyjscieArchiwum &fWy;
    TPoprzednieArchiwum &fPoprzednie;
    TPotokKompresji &fPotok;
    const std::function<bool()> &fPrzerwij;
    TLicznikPostepu *fPostep;
    TKluczeWpisow *fKlucze;
    TSzyfrWpisu fSzyfr;
    TZapisZip::TKluczMac fKluczMac{};
    TZapisZip::TKawalki fKawalki;
    std::vector<char> fBufor = std::vector<char>(BUFOR);
    std::uint64_t fDoSprawdzenia = 0; // data bytes since the last look at fPrzerwij
    std::size_t fSkopiowane = 0;
    bool fPominiety = false; // the last failure was the source file's
    std::uint64_t fSuma = 0;
};

} // namespace

TZapisZip::TZapisZip() : fLista(std::make_unique<TListaWpisow>()) {}

TZapisZip::~TZapisZip()
{
    ZapomnijKlucze();
}

void TZapisZip::ZapomnijKlucze()
{
    for (auto &K : fKluczeMac)
        OPENSSL_cleanse(K.second.data(), K.second.size());
    fKluczeMac.clear();
}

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
    fKawalki.clear();
    ZapomnijKlucze();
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
    const bool Szyfrowanie = !fHaslo.empty();
    std::string Weryfikator;
    if (Szyfrowanie) {
        Weryfikator = TSzyfrWpisu::Weryfikator(fHaslo);
        if (Weryfikator.empty())
            return "szyfrowanie: błąd OpenSSL";
    }
    // Entries are copied only under the password they were encrypted with, and plain ones only
    // into a plain archive: anything else is packed anew.
    if (!fPoprzednie.empty() && fUwaga.empty()) {
        if (Szyfrowanie && Poprzednie.Weryfikator().empty())
            fUwaga = fPoprzednie + ": nie było zaszyfrowane, wszystkie pliki zaszyfrowano od nowa";
        else if (Szyfrowanie && !TSzyfrWpisu::ZgodnyWeryfikator(fHaslo, Poprzednie.Weryfikator()))
            fUwaga = fPoprzednie + ": zaszyfrowane innym hasłem, wszystkie pliki zaszyfrowano od nowa";
        else if (!Szyfrowanie && !Poprzednie.Weryfikator().empty())
            fUwaga = fPoprzednie + ": było zaszyfrowane, pliki spakowano od nowa bez szyfrowania";
        if (!fUwaga.empty())
            Poprzednie.Pomin();
    }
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
            Decyduj(W, Poprzednie, Szybki.get(), fUszkodzenie, Przerwij, Szyfrowanie);
            return true;
        },
        Liczba);
    std::optional<TKluczeWpisow> Klucze;
    if (Szyfrowanie && fPlikiRazem > 0)
        Klucze.emplace(fHaslo, static_cast<std::size_t>(fPlikiRazem), TKluczeWpisow::Watki());
    TPisarz Pisarz(Wy, Poprzednie, Potok, Przerwij, Postep, Klucze ? &*Klucze : nullptr);
    TBuforOdkladany Spis(SPIS_W_PAMIECI, "plik tymczasowy spisu archiwum: ");
    std::uint64_t Rekordy = 0;
    // An encrypted archive is larger than zip's in any case (28 bytes an entry), and its many
    // small files wait on the key derivation: there libdeflate's speed is worth more than zlib's
    // few per cent.
    Potok.MaleZlibem(!Szyfrowanie);
    Potok.Start(TPotokKompresji::Watki());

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
        // Links, folders and empty files have no data to encrypt. The 0x9901 field goes into
        // both headers, as the format wants it.
        const bool Szyfr = Szyfrowanie && ZDanymi;
        if (Szyfr)
            H.Flagi |= 1;
        const std::string Aes = Szyfr ? TSzyfrWpisu::PoleDodatkowe(H.Metoda) : std::string();
        const std::uint16_t Metoda = H.Metoda;
        if (ZDanymi && Postep)
            Postep->Plik(W.Sciezka);
        const TKoniecWpisu Koniec = Pisarz.Zapisz(W, H, Nazwa, Aes, Blad);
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
        // An encrypted file whose state is not trusted still gets a record, for its checksum:
        // with device and inode 0, which no file has, it is never taken for a file's state.
        const bool BezStanu = Szyfr && !W.JestKlucz && W.Czas > -9000000000LL && W.Czas < 9000000000LL;
        if (W.Rodzaj == TRodzaj::Plik && W.Rozmiar > 0 && (W.JestKlucz || BezStanu)) {
            TRekordStanu R;
            R.Urzadzenie = W.JestKlucz ? W.Urzadzenie : 0;
            R.Wezel = W.JestKlucz ? W.Wezel : 0;
            R.CzasNs = W.JestKlucz ? W.CzasNs : static_cast<std::int64_t>(W.Czas) * 1000000000;
            R.ZmianaNs = W.JestKlucz ? W.ZmianaNs : 0;
            R.Poziom = static_cast<std::uint8_t>(POZIOM);
            R.Metoda = static_cast<std::uint8_t>(Metoda);
            // An encrypted entry cannot be inflated without its password: it always keeps a
            // checksum to be checked by.
            R.JestSuma = Szyfr || H.Skompresowany >= TRekordStanu::PROG_SUMY;
            R.Suma = Pisarz.Suma();
            // The extended timestamp below holds the seconds whenever they fit it.
            R.CzasWzgledny = W.Czas >= INT32_MIN && W.Czas <= INT32_MAX;
            R.CzasSekundy = W.Czas;
            Stan = R.Koduj();
        }
        TFormatZip::DopiszCzas(Stan, W.Czas);
        if (W.JestWlasciciel)
            TFormatZip::DopiszWlasciciela(Stan, W.Uid, W.Gid);
        Stan += Aes;
        // The password's verifier goes with the archive's first record.
        if (Rekordy == 0 && Szyfrowanie)
            Stan += TSzyfrWpisu::PoleWeryfikatora(Weryfikator);
        TFormatZip::DopiszCentralny(Spis.Pamiec(), H, Nazwa, Tryb, Stan);
        if (Szyfr && W.Sposob != TWpisZapisu::TSposob::Kopia)
            fKluczeMac.emplace_back(Rekordy, Pisarz.KluczMac());
        else if (W.Sposob == TWpisZapisu::TSposob::Deflate && W.Kawalki > 1)
            fKawalki.emplace_back(Rekordy, Pisarz.Kawalki());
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
