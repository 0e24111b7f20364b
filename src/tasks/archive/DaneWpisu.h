#pragma once

#include "tasks/archive/RekordStanu.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct z_stream_s;
struct evp_mac_ctx_st;
struct libdeflate_decompressor;

// The compressed data of one ZIP entry as it comes, in one or more pieces, against what the
// archive says of it: the checksum of the compressed bytes when there is one, else the CRC-32
// and size of the inflated data.
class TDaneWpisu
{
public:
    struct TOczekiwane
    {
        std::uint16_t Metoda = 0; // 0 stored, 8 Deflate
        std::uint64_t Skompresowany = 0;
        std::uint64_t Rozmiar = 0;
        std::uint32_t Crc = 0;
        bool Suma = false; // checked by the checksum of the compressed bytes
        std::uint64_t WartoscSumy = 0;
        // An entry encrypted in the WinZip AE-2 form is never inflated here: its authentication
        // code is checked with this key (32 bytes), when given, and its checksum when it has one.
        bool Szyfrowany = false;
        const unsigned char *KluczMac = nullptr;
    };

    TDaneWpisu();
    ~TDaneWpisu();
    TDaneWpisu(const TDaneWpisu &) = delete;
    TDaneWpisu &operator=(const TDaneWpisu &) = delete;

    // `LiczSume`: the checksum of the bytes is worked out also when the data is inflated.
    void Start(const TOczekiwane &O, bool LiczSume = false);
    // False with `Powod` set as soon as the data shows damage.
    [[nodiscard]] bool Dodaj(const unsigned char *P, std::size_t N, std::string &Powod);
    [[nodiscard]] bool Zakoncz(std::string &Powod);
    // The checksum of the bytes given, after `Zakoncz` (when it was worked out).
    [[nodiscard]] std::uint64_t Suma() const { return fWynikSumy; }

    static bool Porownaj(std::uint32_t Crc, std::uint64_t Rozmiar, const TOczekiwane &O, std::string &Powod);
    // A whole Deflate stream of N bytes into at most Miejsce bytes at Wy (Wyszlo of them); false
    // with `Powod` when it is damaged, longer than Miejsce or followed by more bytes.
    static bool Inflacja(libdeflate_decompressor *D, const unsigned char *We, std::size_t N,
                         unsigned char *Wy, std::size_t Miejsce, std::size_t &Wyszlo, std::string &Powod);

private:
    // One inflate call into the output buffer, its bytes counted into the CRC and size; false
    // (with Powod) when the entry grows past its size. R is inflate's answer.
    bool Krok(int &R, std::size_t &Wyszlo, std::string &Powod);

    const TOczekiwane *fO = nullptr;
    std::unique_ptr<TRekordStanu::TLicznik> fSuma;
    // A small entry that comes whole in one piece is inflated at once into a buffer of its size.
    bool Calosc(const unsigned char *P, std::size_t N, std::string &Powod);

    std::unique_ptr<z_stream_s> fZ;
    bool fZlib = false;
    libdeflate_decompressor *fD = nullptr;
    bool fKoniec = false;
    std::vector<unsigned char> fWyjscie;
    std::uint32_t fCrc = 0;
    std::uint64_t fRozmiar = 0;
    std::uint64_t fWejscie = 0;
    std::uint64_t fWynikSumy = 0;
    evp_mac_ctx_st *fMac = nullptr;
    unsigned char fKod[10] = {};
    bool fBladMac = false;
};
