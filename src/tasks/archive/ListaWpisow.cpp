#include "tasks/archive/ListaWpisow.h"

#include "tasks/archive/WpisZapisu.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t W_PAMIECI = 4u << 20; // packed entry bytes kept before a spill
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
    std::uint32_t Uid;
    std::uint32_t Gid;
    std::uint32_t Wspolne;
    std::uint32_t DlReszty;
    std::uint32_t DlNazwy;
    std::uint8_t Rodzaj;
    std::uint8_t JestKlucz;
    std::uint8_t NazwaOsobno;
    std::uint8_t JestWlasciciel;
};

bool Uszkodzona(std::string &Blad)
{
    if (Blad.empty())
        Blad = BLAD_LISTY + "niepełny wpis";
    return false;
}

} // namespace

TListaWpisow::TListaWpisow() : fBufor(W_PAMIECI, BLAD_LISTY) {}

void TListaWpisow::Dodaj(const TZapisZip::TWpis &Wpis)
{
    if (!fBlad.empty())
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
    R.JestWlasciciel = Wpis.JestWlasciciel ? 1 : 0;
    R.Uid = Wpis.Uid;
    R.Gid = Wpis.Gid;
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
    std::string &B = fBufor.Pamiec();
    B.append(reinterpret_cast<const char *>(&R), sizeof(R));
    B.append(S, Wspolne, std::string::npos);
    if (!Koncowka)
        B += Wpis.Nazwa;
    fOstatniaSciezka = S;
    ++fLiczba;
    if (!fBufor.Odloz(fBlad))
        return; // the error stays: `Zapisz` fails with it
}

bool TListaWpisow::Start(std::string &Blad)
{
    fSciezka.clear();
    return fBufor.Start(Blad);
}

bool TListaWpisow::Nastepny(TWpisZapisu &W, std::string &Blad)
{
    TRekordWpisu R;
    if (!fBufor.Czytaj(&R, sizeof(R), Blad) || R.Wspolne > fSciezka.size())
        return Uszkodzona(Blad);
    fSciezka.resize(R.Wspolne + std::size_t(R.DlReszty));
    if (!fBufor.Czytaj(&fSciezka[R.Wspolne], R.DlReszty, Blad))
        return Uszkodzona(Blad);
    W = TWpisZapisu();
    W.Rozmiar = R.Rozmiar;
    W.Czas = R.Czas;
    W.Urzadzenie = R.Urzadzenie;
    W.Wezel = R.Wezel;
    W.CzasNs = R.CzasNs;
    W.ZmianaNs = R.ZmianaNs;
    W.Tryb = R.Tryb;
    W.JestWlasciciel = R.JestWlasciciel != 0;
    W.Uid = R.Uid;
    W.Gid = R.Gid;
    W.Rodzaj = static_cast<TZapisZip::TRodzaj>(R.Rodzaj);
    W.JestKlucz = R.JestKlucz != 0;
    W.Sciezka = fSciezka;
    if (R.NazwaOsobno) {
        W.Nazwa.resize(R.DlNazwy);
        if (!fBufor.Czytaj(W.Nazwa.data(), R.DlNazwy, Blad))
            return Uszkodzona(Blad);
    } else if (R.DlNazwy <= fSciezka.size()) {
        W.Nazwa.assign(fSciezka, fSciezka.size() - R.DlNazwy, R.DlNazwy);
    } else {
        return Uszkodzona(Blad);
    }
    return true;
}
