#pragma once

#include "tasks/restore/KopieZadania.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The contents of one backup as a tree, packed: a node takes some 40 bytes and its own name,
// so that a backup of a million entries opens in a window in a fraction of a second. Folders
// the archive names only through the paths below them are made up as nodes. Children are
// ordered folders first, then by name.
class TDrzewoKopii
{
public:
    static constexpr std::uint32_t KORZEN = 0;

    // Reads the backup; returns the error text (the tree then holds what was read before it).
    [[nodiscard]] QString Wczytaj(const TKopia &K);

    [[nodiscard]] std::uint32_t Liczba() const { return static_cast<std::uint32_t>(fWezly.size()); }
    [[nodiscard]] std::uint32_t LiczbaDzieci(std::uint32_t W) const { return fWezly[W].LiczbaDzieci; }
    [[nodiscard]] std::uint32_t Dziecko(std::uint32_t W, std::uint32_t i) const
    {
        return fDzieci[fWezly[W].Dzieci + i];
    }
    [[nodiscard]] std::uint32_t Rodzic(std::uint32_t W) const { return fWezly[W].Rodzic; }
    // Position of W among its parent's children.
    [[nodiscard]] std::uint32_t Pozycja(std::uint32_t W) const { return fWezly[W].Pozycja; }
    [[nodiscard]] QString Nazwa(std::uint32_t W) const;
    // The path inside the backup, "/" separated, as bytes (not every name is UTF-8).
    [[nodiscard]] std::string Sciezka(std::uint32_t W) const;
    // The node of a path inside the backup; KORZEN when there is none.
    [[nodiscard]] std::uint32_t Znajdz(const std::string &Sciezka) const;
    [[nodiscard]] TWpisKopii::TRodzaj Rodzaj(std::uint32_t W) const { return fWezly[W].Rodzaj; }
    [[nodiscard]] std::uint64_t Rozmiar(std::uint32_t W) const { return fWezly[W].Rozmiar; }
    [[nodiscard]] std::int64_t CzasNs(std::uint32_t W) const { return fWezly[W].CzasNs; }

private:
    struct TWezel
    {
        std::uint64_t Rozmiar = 0;
        std::int64_t CzasNs = 0;
        std::uint32_t Rodzic = 0;
        std::uint32_t Dzieci = 0;
        std::uint32_t LiczbaDzieci = 0;
        std::uint32_t Pozycja = 0;
        std::uint32_t Imie = 0; // in fImiona
        std::uint16_t DlImienia = 0;
        TWpisKopii::TRodzaj Rodzaj = TWpisKopii::TRodzaj::Folder;
    };
    std::uint32_t Dodaj(std::uint32_t Rodzic, const char *Imie, std::size_t Dl, TWpisKopii::TRodzaj R);
    void Uporzadkuj();

    std::vector<TWezel> fWezly;
    std::vector<std::uint32_t> fDzieci;
    std::string fImiona;
};
