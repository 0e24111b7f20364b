// The entry list and the spill buffer under it.
#include "tasks/archive/ListaWpisow.h"
#include "tasks/archive/BuforOdkladany.h"
#include "tasks/archive/WpisZapisu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Records appended in any sizes come back whole and in order, from the temporary file and then
// from memory, whatever the limit; a second reading starts again from the first byte.
TEST(BuforOdkladany, WracaWKolejnosci)
{
    for (const std::size_t Limit : {std::size_t(1), std::size_t(100), std::size_t(1) << 20}) {
        TBuforOdkladany B(Limit, "plik tymczasowy: ");
        std::string Wszystko, Blad;
        for (int i = 0; i < 500; ++i) {
            const std::string R(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
            B.Pamiec() += R;
            Wszystko += R;
            ASSERT_TRUE(B.Odloz(Blad)) << Blad;
        }
        for (int Raz = 0; Raz < 2; ++Raz) {
            ASSERT_TRUE(B.Start(Blad)) << Blad;
            std::string Odczytane(Wszystko.size(), '\0');
            std::size_t Od = 0;
            for (std::size_t Ile = 1; Od < Wszystko.size(); Ile = Ile % 50 + 7) {
                const std::size_t N = std::min(Ile, Wszystko.size() - Od);
                ASSERT_TRUE(B.Czytaj(&Odczytane[Od], N, Blad)) << Limit << ": " << Od;
                Od += N;
            }
            EXPECT_EQ(Odczytane, Wszystko) << Limit;
            char Nadmiar = 0;
            EXPECT_FALSE(B.Czytaj(&Nadmiar, 1, Blad));
            EXPECT_TRUE(Blad.empty()) << Blad;
        }
    }
}

// Entries as packed: paths that share their start with the one before, names that are and are
// not the end of their path, state fields, all back as added past the spill to the file.
TEST(ListaWpisow, WpisyWracajaJakDodane)
{
    TListaWpisow L;
    std::vector<TZapisZip::TWpis> Dodane;
    for (int i = 0; i < 70000; ++i) {
        TZapisZip::TWpis W;
        W.Rodzaj = i % 11 == 0 ? TZapisZip::TRodzaj::Folder : TZapisZip::TRodzaj::Plik;
        W.Sciezka = "/zrodlo/katalog" + std::to_string(i / 100) + "/plik" + std::to_string(i) + ".txt";
        W.Nazwa = i % 7 == 0 ? "inna/nazwa" + std::to_string(i) : W.Sciezka.substr(8);
        W.Rozmiar = static_cast<std::uint64_t>(i) * 1000;
        W.Czas = 1500000000 + i;
        W.Tryb = 0100644;
        W.Klucz.Jest = i % 3 != 0;
        W.Klucz.Urzadzenie = 2049;
        W.Klucz.Wezel = static_cast<std::uint64_t>(i) + 10;
        W.Klucz.CzasNs = -i;
        W.Klucz.ZmianaNs = i * 3;
        L.Dodaj(W);
        Dodane.push_back(W);
    }
    ASSERT_TRUE(L.Blad().empty()) << L.Blad();
    ASSERT_EQ(L.Liczba(), Dodane.size());
    std::string Blad;
    ASSERT_TRUE(L.Start(Blad)) << Blad;
    for (const auto &D : Dodane) {
        TWpisZapisu W;
        ASSERT_TRUE(L.Nastepny(W, Blad)) << Blad;
        ASSERT_EQ(W.Sciezka, D.Sciezka);
        ASSERT_EQ(W.Nazwa, D.Nazwa);
        ASSERT_EQ(W.Rodzaj, D.Rodzaj);
        ASSERT_EQ(W.Rozmiar, D.Rozmiar);
        ASSERT_EQ(W.Czas, D.Czas);
        ASSERT_EQ(W.JestKlucz, D.Klucz.Jest);
        ASSERT_EQ(W.Wezel, D.Klucz.Wezel);
        ASSERT_EQ(W.CzasNs, D.Klucz.CzasNs);
        ASSERT_EQ(W.ZmianaNs, D.Klucz.ZmianaNs);
    }
    TWpisZapisu Nadmiar;
    EXPECT_FALSE(L.Nastepny(Nadmiar, Blad));
}
