#pragma once

#include "tasks/archive/DaneWpisu.h"
#include "tasks/archive/FormatZip.h"
#include "tasks/archive/OknoPliku.h"
#include "tasks/archive/UchwytPliku.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TWyjscieArchiwum;

// The previous archive of the task, read while the new one is written: which of its entries
// hold the data of a file in the state recorded with them. Only a compact index (a hash of the
// state and where the central record lies) is kept; a hit is checked against the record itself.
class TPoprzednieArchiwum
{
public:
    TPoprzednieArchiwum() = default;
    TPoprzednieArchiwum(const TPoprzednieArchiwum &) = delete;
    TPoprzednieArchiwum &operator=(const TPoprzednieArchiwum &) = delete;

    struct TZnaleziony
    {
        std::uint64_t Dane = 0; // where the compressed data starts
        std::uint64_t Skompresowany = 0;
        std::uint64_t Rozmiar = 0;
        std::uint32_t Crc = 0;
        std::uint16_t Metoda = 0;
        bool JestSuma = false; // the record holds the checksum of the compressed bytes
        std::uint64_t Suma = 0;
        bool Szyfrowany = false; // AES-256 in the WinZip AE-2 form
    };

    // Returns why the archive cannot be used, empty when it can.
    [[nodiscard]] std::string Otworz(const std::string &Sciezka);

    // The verifier of the password the archive was written with; empty when it has none.
    [[nodiscard]] const std::string &Weryfikator() const { return fWeryfikator; }
    // Nothing of the archive is used any more.
    void Pomin() { fOtwarte = false; }

    // An entry holding the data of a file in the state `Pola`: false when there is none.
    [[nodiscard]] bool Znajdz(const TFormatZip::TPolaStanu &Pola, TZnaleziony &Z);

    // Whether the data of `Z` is sound before it is copied: its bytes against the recorded
    // checksum, or (a record without one) inflated against the CRC-32 and size. `Suma` gets the
    // checksum of the bytes. False with `Powod` set for damage or a read error.
    [[nodiscard]] bool Sprawdz(const TZnaleziony &Z, std::uint64_t &Suma, std::string &Powod);

    // `Dlugosc` bytes from `Od` to `Wy`. Entries copied in archive order read the earlier
    // archive through the window in large pieces.
    [[nodiscard]] bool Kopiuj(std::uint64_t Od, std::uint64_t Dlugosc, TWyjscieArchiwum &Wy,
                              std::string &Blad);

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
        bool JestSuma = false;
        std::uint64_t Suma = 0;
        std::uint16_t Wlasciwa = 0; // the method under the encryption
        bool Szyfrowany = false;
    };

    std::string BladPliku() const;
    bool Odczytaj(std::uint64_t Rekord, const TFormatZip::TPolaStanu &Pola, TZnaleziony &Z);
    bool Czytaj(std::uint64_t Od, void *Dokad, std::size_t Ile);
    // The central record at `Poz`.
    bool CzytajRekord(std::uint64_t Poz, TRekord &R);

    TUchwytPliku fPlik;
    std::string fSciezka;
    std::uint64_t fRozmiar = 0;      // of the file when opened
    std::uint64_t fKoniecDanych = 0; // where the central directory starts
    std::uint64_t fKoniecSpisu = 0;
    bool fOtwarte = false;
    std::string fWeryfikator;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> fIndeks; // hash of the state, central record
    std::string fNazwa;
    std::vector<unsigned char> fDodatki;
    TOknoPliku fOknoSpisu;
    // Headers are looked up ahead of the data being copied: each keeps its own window.
    TOknoPliku fOknoNaglowkow;
    TOknoPliku fOknoDanych;
    // The data of an entry is checked ahead of its copy.
    TOknoPliku fOknoSprawdzania;
    TDaneWpisu fDane; // kept from entry to entry, with its inflate state and buffers
};
