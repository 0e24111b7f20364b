/*
 * Builds a small stored ZIP archive in memory and lets a test overwrite bytes in it afterwards. A
 * first pass writes local headers and data and keeps each header and state record; a second pass
 * turns those into central records, collected apart and appended ahead of the end record. The
 * offsets noted on the way tell a test where to write, and such a write changes just the bytes it
 * names: checksums and sizes elsewhere stay as they were.
 */
#include "ArchiwumTestowe.h"

#include "tasks/archive/RekordStanu.h"
#include "tasks/archive/StrumienDeflate.h"

#include <zlib.h>

TArchiwumTestowe TArchiwumTestowe::Zbuduj(
    const std::vector<std::pair<std::string, std::string>> &Pliki,
    const std::vector<TFormatZip::TPolaStanu> &Pola,
    const std::function<void(std::size_t, TFormatZip::TNaglowek &)> &ZmienCentralny, int WersjaStanu)
{
    TArchiwumTestowe A;
    std::string Spis;
    std::vector<TFormatZip::TNaglowek> Naglowki;
    std::vector<std::string> Stany;
    for (std::size_t i = 0; i < Pliki.size(); ++i) {
        TWpis W;
        W.Nazwa = Pliki[i].first;
        W.Dane = Pliki[i].second;
        // Made-up fields differ between entries: entry 2 gets 1002 as its second field and a last
        // one that ends in 14.
        W.Pola = i < Pola.size() ? Pola[i]
                                 : TFormatZip::TPolaStanu{2049, 1000 + i, 0, 1600000000000000000u + i,
                                                          1600000000000000000u + 7 * i};
        if (i >= Pola.size())
            W.Pola[2] = W.Dane.size();
        TFormatZip::TNaglowek H;
        H.Metoda = TFormatZip::METODA_STORE;
        H.Czas = 0x6000;
        H.Data = 0x5021;
        H.Crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef *>(W.Dane.data()), static_cast<uInt>(W.Dane.size())));
        H.Rozmiar = H.Skompresowany = W.Dane.size();
        H.Polozenie = A.Bajty.size();
        W.Lokalny = H.Polozenie;
        std::string Stan;
        if (WersjaStanu == 1) {
            TFormatZip::DopiszStan(Stan, W.Pola, TStrumienDeflate::POZIOM, TFormatZip::METODA_STORE);
            A.Bajty += TFormatZip::NaglowekLokalny(H, W.Nazwa, Stan);
        } else {
            TRekordStanu R;
            R.Urzadzenie = W.Pola[0];
            R.Wezel = W.Pola[1];
            R.CzasNs = static_cast<std::int64_t>(W.Pola[3]);
            R.ZmianaNs = static_cast<std::int64_t>(W.Pola[4]);
            R.Poziom = TStrumienDeflate::POZIOM;
            R.Metoda = TFormatZip::METODA_STORE;
            R.JestSuma = true;
            R.Suma = TRekordStanu::Licz(W.Dane.data(), W.Dane.size());
            Stan = R.Koduj();
            A.Bajty += TFormatZip::NaglowekLokalny(H, W.Nazwa, std::string());
        }
        A.Bajty += W.Dane;
        Naglowki.push_back(H);
        Stany.push_back(Stan);
        A.Wpisy.push_back(W);
    }
    A.PoczatekSpisu = A.Bajty.size();
    for (std::size_t i = 0; i < A.Wpisy.size(); ++i) {
        // `Spis` is not part of `Bajty` yet, so its length so far is added to the directory's
        // start.
        A.Wpisy[i].Centralny = A.PoczatekSpisu + Spis.size();
        // The local header already lies in `Bajty`, so a change made here reaches the central
        // record alone and the two may disagree.
        if (ZmienCentralny)
            ZmienCentralny(i, Naglowki[i]);
        TFormatZip::DopiszCentralny(Spis, Naglowki[i], A.Wpisy[i].Nazwa, 0100644, Stany[i]);
    }
    A.Bajty += Spis;
    A.Koniec = A.Bajty.size();
    A.Bajty += TFormatZip::Zakonczenie(A.Wpisy.size(), Spis.size(), A.PoczatekSpisu, A.Koniec);
    return A;
}

// `Gdzie` + 1 must lie inside `Bajty`, as the string is not grown; bits of `V` above the 16th are
// dropped.
void TArchiwumTestowe::Wpisz16(std::uint64_t Gdzie, std::uint32_t V)
{
    Bajty[Gdzie] = static_cast<char>(V & 0xFF);
    Bajty[Gdzie + 1] = static_cast<char>((V >> 8) & 0xFF);
}

// Low half first: 0x04034b50 becomes the bytes 50 4B 03 04.
void TArchiwumTestowe::Wpisz32(std::uint64_t Gdzie, std::uint32_t V)
{
    Wpisz16(Gdzie, V & 0xFFFF);
    Wpisz16(Gdzie + 2, V >> 16);
}
