#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The private extra field (ID 0x5A54) of a file entry: the source file's state when it was
// packed, how its data was compressed and, from version 2 on, a checksum of the compressed
// bytes, so that a copy of those bytes (into a later archive) and rot on the disk show without
// inflating them. Version 1 (47 bytes with its header, in the local header and the central
// record) is still read; versions 2 and 3 go into the central record only, with the numbers as
// variable-length integers and the size taken from the record itself; version 3 holds the
// modification time as nanoseconds past the seconds of the entry's extended timestamp field
// (0x5455) beside it, so the seconds are not stored twice.
struct TRekordStanu
{
    static constexpr std::uint16_t ID = 0x5A54;
    static constexpr std::uint16_t ID_CZASU = 0x5455; // the extended timestamp

    std::uint8_t Wersja = 2;
    std::uint64_t Urzadzenie = 0;
    std::uint64_t Wezel = 0;
    std::uint64_t Rozmiar = 0;
    std::int64_t CzasNs = 0;
    std::int64_t ZmianaNs = 0;
    std::uint8_t Poziom = 0;
    std::uint8_t Metoda = 0;
    bool JestSuma = false;
    std::uint64_t Suma = 0; // of the compressed bytes
    // Version 3: the seconds of the extended timestamp the entry also carries.
    bool CzasWzgledny = false;
    std::int64_t CzasSekundy = 0;

    // The checksum is stored from this compressed size on; a smaller entry is checked by
    // inflating it, which costs less than 8 bytes an entry in an archive of many small files.
    static constexpr std::uint64_t PROG_SUMY = 4096;

    // The whole extra field (ID, length, data): version 3 with `CzasWzgledny`, else 2.
    [[nodiscard]] std::string Koduj() const;
    // The data of a field with this ID. `RozmiarWpisu` is the entry's uncompressed size from
    // the record that holds the field, `CzasUT` the seconds of its extended timestamp (nullptr:
    // none). False for a field that is not one of ours.
    [[nodiscard]] static bool Odczytaj(const unsigned char *Dane, std::size_t Dlugosc,
                                       std::uint64_t RozmiarWpisu, const std::int64_t *CzasUT,
                                       TRekordStanu &R);
    // Looks for the field (and the extended timestamp) among an entry's extra fields.
    [[nodiscard]] static bool Znajdz(const unsigned char *Dodatki, std::size_t Dlugosc,
                                     std::uint64_t RozmiarWpisu, TRekordStanu &R);

    // The checksum: XXH3-64, which runs at memory speed (several GB/s on one core), so that
    // checking copied entries costs next to nothing beside reading them; a 64-bit value leaves a
    // chance of 2^-64 that damage goes unseen.
    [[nodiscard]] static std::uint64_t Licz(const void *Dane, std::size_t Dlugosc);

    // The checksum of data that comes in pieces.
    class TLicznik
    {
    public:
        TLicznik();
        ~TLicznik();
        TLicznik(const TLicznik &) = delete;
        TLicznik &operator=(const TLicznik &) = delete;
        void Dodaj(const void *Dane, std::size_t Dlugosc);
        [[nodiscard]] std::uint64_t Wynik() const;

    private:
        void *fStan;
    };
};
