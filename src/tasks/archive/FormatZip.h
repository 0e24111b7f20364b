#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

// The ZIP container as this program writes and reads it: little-endian fields, the local and
// central headers of one entry, ZIP64 where sizes, offsets or counts need it, the end records,
// MS-DOS time, and the private extra field that records a file's state.
class TFormatZip
{
public:
    static constexpr std::uint32_t MAX16 = 0xFFFFu;
    static constexpr std::uint32_t MAX32 = 0xFFFFFFFFu;
    // From this size on an entry carries ZIP64 sizes in its local header: the header is written
    // before the compressed size is known, and that size may pass 4 GiB.
    static constexpr std::uint64_t PROG_ZIP64 = 0xF0000000u;
    static constexpr std::uint16_t WERSJA_TWORCY = 3u << 8 | 63; // Unix, ZIP 6.3
    static constexpr std::uint16_t ID_ZIP64 = 0x0001;
    static constexpr std::uint16_t METODA_STORE = 0;
    static constexpr std::uint16_t METODA_DEFLATE = 8;
    static constexpr std::uint32_t SYGN_LOKALNY = 0x04034b50;
    static constexpr std::uint32_t SYGN_CENTRALNY = 0x02014b50;
    static constexpr std::uint32_t SYGN_KONCA = 0x06054b50;
    static constexpr std::uint32_t SYGN_KONCA64 = 0x06064b50;
    static constexpr std::uint32_t SYGN_LOKATORA64 = 0x07064b50;
    static constexpr std::size_t DL_LOKALNEGO = 30;
    static constexpr std::size_t DL_CENTRALNEGO = 46;
    static constexpr std::size_t DL_KONCA = 22;
    static constexpr std::size_t DL_KONCA64 = 56;
    static constexpr std::size_t DL_LOKATORA64 = 20;

    // Private extra field of a file entry: the source file's state when it was packed and how
    // its data was compressed. Little-endian: version, device, inode, size, mtime ns, ctime ns,
    // level, ZIP method.
    static constexpr std::uint16_t ID_STANU = 0x5A54;
    static constexpr std::uint8_t WERSJA_STANU = 1;
    static constexpr std::size_t DL_STANU = 1 + 5 * 8 + 2;
    using TPolaStanu = std::array<std::uint64_t, 5>; // device, inode, size, mtime ns, ctime ns

    // What the headers of one entry say.
    struct TNaglowek
    {
        std::uint16_t Metoda = METODA_STORE;
        std::uint16_t Flagi = 0;
        std::uint16_t Czas = 0; // MS-DOS time and date, local
        std::uint16_t Data = 0;
        std::uint32_t Crc = 0;
        std::uint64_t Skompresowany = 0;
        std::uint64_t Rozmiar = 0;
        std::uint64_t Polozenie = 0; // of the local header in the archive
        bool Zip64 = false;          // sizes as ZIP64 in both headers
        bool Folder = false;
    };

    static void Dopisz16(std::string &B, std::uint32_t V);
    static void Dopisz32(std::string &B, std::uint32_t V);
    static void Dopisz64(std::string &B, std::uint64_t V);
    static std::uint32_t Wez16(const unsigned char *P);
    static std::uint32_t Wez32(const unsigned char *P);
    static std::uint64_t Wez64(const unsigned char *P);

    // The name is flagged as UTF-8 when it is valid UTF-8 and not plain ASCII.
    static bool FlagaUtf8(const std::string &Nazwa);
    // Local time as MS-DOS time and date; before 1980 as 1980-01-01, after 2107 as its last
    // second that MS-DOS can hold.
    static void CzasDos(std::time_t T, TNaglowek &H);
    // The extended timestamp (0x5455: the modification time in UTC seconds, where it fits its
    // 32 bits) and the Unix owner (0x7875), as other tools read them; the same in both headers.
    static constexpr std::uint16_t ID_CZASU = 0x5455;
    static constexpr std::uint16_t ID_WLASCICIELA = 0x7875;
    static void DopiszCzas(std::string &B, std::int64_t T);
    static void DopiszWlasciciela(std::string &B, std::uint32_t Uid, std::uint32_t Gid);
    // The MS-DOS attribute byte of the external attributes: folder 0x10, read-only 0x01.
    static std::uint32_t AtrybutyDos(std::uint32_t Tryb, bool Folder);

    // The private extra field goes into both headers, as into the central directory, so that
    // tools that expect the two to match find them so.
    static std::string NaglowekLokalny(const TNaglowek &H, const std::string &Nazwa,
                                       const std::string &Dodatek);
    static void DopiszCentralny(std::string &B, const TNaglowek &H, const std::string &Nazwa,
                                std::uint32_t Tryb, const std::string &Dodatek);
    // The end records after a central directory of `Liczba` records and `Dlugosc` bytes that
    // starts at `Poczatek` and ends at `Koniec`; the ZIP64 ones only where a value needs them.
    static std::string Zakonczenie(std::uint64_t Liczba, std::uint64_t Dlugosc, std::uint64_t Poczatek,
                                   std::uint64_t Koniec);

    static void DopiszStan(std::string &B, const TPolaStanu &Pola, int Poziom, std::uint16_t Metoda);
    // The fields of a private extra field's data (`Dl` bytes) written at level `Poziom`; false
    // for another version or level.
    static bool CzytajStan(const unsigned char *P, std::size_t Dl, int Poziom, TPolaStanu &Pola,
                           std::uint16_t &Metoda);
    // A hash of the fields, to find a record among many.
    static std::uint64_t Skrot(const TPolaStanu &Pola);
};
