/*
 * Builds the records of a ZIP archive as byte strings, and writes and reads a state block kept
 * among an entry's extra fields. An entry has a local header before its data and a central record
 * in the directory after all entries, both filled from a TNaglowek, and the end records close the
 * archive. Multi-byte numbers go through the Dopisz and Wez helpers. Nothing here touches a file,
 * so offsets come from the caller.
 */
#include "tasks/archive/FormatZip.h"

#include <algorithm>

namespace {

// The lead byte gives the number of continuation bytes: C5 BC has one and passes, while C5 at the
// end of the text or before an ASCII letter fails. C0, C1 and F5 upwards cannot start a character.
bool PoprawneUtf8(const std::string &T)
{
    std::size_t i = 0;
    const std::size_t n = T.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(T[i]);
        std::size_t Dalej = 0;
        if (c < 0x80)
            Dalej = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            Dalej = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            Dalej = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            Dalej = 3;
        else
            return false;
        if (i + Dalej >= n && Dalej > 0)
            return false;
        for (std::size_t k = 1; k <= Dalej; ++k)
            if ((static_cast<unsigned char>(T[i + k]) & 0xC0) != 0x80)
                return false;
        i += Dalej + 1;
    }
    return true;
}

// The highest need wins: AES asks for 5.1 even in a Zip64 entry, which alone would need 4.5.
std::uint16_t Potrzebna(const TFormatZip::TNaglowek &H, bool Zip64)
{
    if (H.Metoda == 99) // WinZip AES
        return 51;
    if (Zip64)
        return 45;
    return H.Metoda == TFormatZip::METODA_DEFLATE || H.Folder ? 20 : 10;
}

} // namespace

// Shifts give little-endian bytes on any host: 0x1234 becomes 34 12. Higher bits are dropped, so
// lengths written this way have to stay below 65536.
void TFormatZip::Dopisz16(std::string &B, std::uint32_t V)
{
    B.push_back(static_cast<char>(V & 0xFF));
    B.push_back(static_cast<char>((V >> 8) & 0xFF));
}

void TFormatZip::Dopisz32(std::string &B, std::uint32_t V)
{
    Dopisz16(B, V & 0xFFFF);
    Dopisz16(B, V >> 16);
}

void TFormatZip::Dopisz64(std::string &B, std::uint64_t V)
{
    Dopisz32(B, static_cast<std::uint32_t>(V));
    Dopisz32(B, static_cast<std::uint32_t>(V >> 32));
}

std::uint32_t TFormatZip::Wez16(const unsigned char *P)
{
    return static_cast<std::uint32_t>(P[0]) | static_cast<std::uint32_t>(P[1]) << 8;
}

std::uint32_t TFormatZip::Wez32(const unsigned char *P)
{
    return Wez16(P) | Wez16(P + 2) << 16;
}

std::uint64_t TFormatZip::Wez64(const unsigned char *P)
{
    return Wez32(P) | static_cast<std::uint64_t>(Wez32(P + 4)) << 32;
}

// ASCII names read the same with or without the flag, and a name that is not valid UTF-8 must not
// claim to be.
bool TFormatZip::FlagaUtf8(const std::string &Nazwa)
{
    return PoprawneUtf8(Nazwa) && std::any_of(Nazwa.begin(), Nazwa.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x80;
           });
}

// Converts to local time, as DOS fields carry no zone, in steps of two seconds. A local time of
// 2024-03-15 13:45:31 gives Czas 13<<11 | 45<<5 | 15 = 28079 and Data 44<<9 | 3<<5 | 15 = 22639,
// which reads back as 13:45:30.
void TFormatZip::CzasDos(std::time_t T, TNaglowek &H)
{
    std::tm Tm{};
    if (!localtime_r(&T, &Tm) || Tm.tm_year < 80) {
        H.Czas = 0;
        H.Data = 1 << 5 | 1; // 1980-01-01
        return;
    }
    // The year has 7 bits from 1980: a later one would wrap round to an early one.
    if (Tm.tm_year > 80 + 127) {
        H.Czas = static_cast<std::uint16_t>(23 << 11 | 59 << 5 | 29);
        H.Data = static_cast<std::uint16_t>(127 << 9 | 12 << 5 | 31);
        return;
    }
    H.Czas = static_cast<std::uint16_t>(Tm.tm_hour << 11 | Tm.tm_min << 5 | Tm.tm_sec / 2);
    H.Data = static_cast<std::uint16_t>((Tm.tm_year - 80) << 9 | (Tm.tm_mon + 1) << 5 | Tm.tm_mday);
}

std::string TFormatZip::NaglowekLokalny(const TNaglowek &H, const std::string &Nazwa,
                                        const std::string &Dodatek)
{
    std::string B;
    B.reserve(DL_LOKALNEGO + Nazwa.size() + 20 + Dodatek.size());
    Dopisz32(B, SYGN_LOKALNY);
    Dopisz16(B, Potrzebna(H, H.Zip64));
    Dopisz16(B, H.Flagi);
    Dopisz16(B, H.Metoda);
    Dopisz16(B, H.Czas);
    Dopisz16(B, H.Data);
    Dopisz32(B, H.Crc);
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Skompresowany));
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Rozmiar));
    Dopisz16(B, static_cast<std::uint32_t>(Nazwa.size()));
    // The 20 bytes are an id, a length and two 64-bit sizes. The sum must match what is appended
    // below, or a reader looks for the entry's data in the wrong place.
    Dopisz16(B, static_cast<std::uint32_t>((H.Zip64 ? 20 : 0) + Dodatek.size()));
    B += Nazwa;
    if (H.Zip64) {
        Dopisz16(B, ID_ZIP64);
        Dopisz16(B, 16);
        // The uncompressed size comes first, the reverse of the 32-bit fields above.
        Dopisz64(B, H.Rozmiar);
        Dopisz64(B, H.Skompresowany);
    }
    B += Dodatek;
    return B;
}

void TFormatZip::DopiszCzas(std::string &B, std::int64_t T)
{
    // The field holds 32 signed bits, so a time past January 2038 gets no field at all instead of
    // a wrapped one.
    if (T < INT32_MIN || T > INT32_MAX)
        return;
    Dopisz16(B, ID_CZASU);
    Dopisz16(B, 5);
    B.push_back(1); // the modification time only
    Dopisz32(B, static_cast<std::uint32_t>(static_cast<std::int32_t>(T)));
}

void TFormatZip::DopiszWlasciciela(std::string &B, std::uint32_t Uid, std::uint32_t Gid)
{
    Dopisz16(B, ID_WLASCICIELA);
    Dopisz16(B, 11);
    B.push_back(1); // version
    B.push_back(4);
    Dopisz32(B, Uid);
    B.push_back(4);
    Dopisz32(B, Gid);
}

std::uint32_t TFormatZip::AtrybutyDos(std::uint32_t Tryb, bool Folder)
{
    if (Folder)
        return 0x10;
    return (Tryb & 0200) ? 0 : 0x01;
}

void TFormatZip::DopiszCentralny(std::string &B, const TNaglowek &H, const std::string &Nazwa,
                                 std::uint32_t Tryb, const std::string &Dodatek)
{
    // Only values whose 32-bit field holds the MAX32 marker go in here, in this fixed order. A
    // small unencrypted entry at offset 5 GiB has just the 8-byte offset, so the block takes 12
    // bytes and the version needed becomes 45.
    std::string Z64;
    if (H.Zip64) {
        Dopisz64(Z64, H.Rozmiar);
        Dopisz64(Z64, H.Skompresowany);
    }
    if (H.Polozenie >= MAX32)
        Dopisz64(Z64, H.Polozenie);
    const std::size_t Dodatki = (Z64.empty() ? 0 : 4 + Z64.size()) + Dodatek.size();
    Dopisz32(B, SYGN_CENTRALNY);
    Dopisz16(B, WERSJA_TWORCY);
    Dopisz16(B, Potrzebna(H, !Z64.empty()));
    Dopisz16(B, H.Flagi);
    Dopisz16(B, H.Metoda);
    Dopisz16(B, H.Czas);
    Dopisz16(B, H.Data);
    Dopisz32(B, H.Crc);
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Skompresowany));
    Dopisz32(B, H.Zip64 ? MAX32 : static_cast<std::uint32_t>(H.Rozmiar));
    Dopisz16(B, static_cast<std::uint32_t>(Nazwa.size()));
    Dopisz16(B, static_cast<std::uint32_t>(Dodatki));
    Dopisz16(B, 0); // comment
    Dopisz16(B, 0); // disk
    Dopisz16(B, 0); // internal attributes
    // The Unix mode fills the upper half: 0100644 for a file gives 0x81A40000.
    Dopisz32(B, Tryb << 16 | AtrybutyDos(Tryb, H.Folder));
    Dopisz32(B, H.Polozenie >= MAX32 ? MAX32 : static_cast<std::uint32_t>(H.Polozenie));
    B += Nazwa;
    if (!Z64.empty()) {
        Dopisz16(B, ID_ZIP64);
        Dopisz16(B, static_cast<std::uint32_t>(Z64.size()));
        B += Z64;
    }
    B += Dodatek;
}

// Koniec is the offset at which the returned bytes will themselves be written, since the locator
// has to point at the Zip64 record that begins them.
std::string TFormatZip::Zakonczenie(std::uint64_t Liczba, std::uint64_t Dlugosc, std::uint64_t Poczatek,
                                    std::uint64_t Koniec)
{
    std::string K;
    if (Liczba >= MAX16 || Dlugosc >= MAX32 || Poczatek >= MAX32) {
        Dopisz32(K, SYGN_KONCA64);
        Dopisz64(K, DL_KONCA64 - 12);
        Dopisz16(K, WERSJA_TWORCY);
        Dopisz16(K, 45);
        Dopisz32(K, 0);
        Dopisz32(K, 0);
        Dopisz64(K, Liczba);
        Dopisz64(K, Liczba);
        Dopisz64(K, Dlugosc);
        Dopisz64(K, Poczatek);
        Dopisz32(K, SYGN_LOKATORA64);
        Dopisz32(K, 0);
        Dopisz64(K, Koniec);
        Dopisz32(K, 1);
    }
    Dopisz32(K, SYGN_KONCA);
    Dopisz32(K, 0);
    // Each field is capped on its own: with 70000 entries the count shows MAX16 and the Zip64
    // record has the real number, while a small directory offset stays as it is.
    Dopisz16(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(Liczba, MAX16)));
    Dopisz16(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(Liczba, MAX16)));
    Dopisz32(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(Dlugosc, MAX32)));
    Dopisz32(K, static_cast<std::uint32_t>(std::min<std::uint64_t>(Poczatek, MAX32)));
    Dopisz16(K, 0);
    return K;
}

// DL_STANU has to equal 1 + 8 times the number of fields + 2, as the reader finds the level and
// method in the last two bytes.
void TFormatZip::DopiszStan(std::string &B, const TPolaStanu &Pola, int Poziom, std::uint16_t Metoda)
{
    Dopisz16(B, ID_STANU);
    Dopisz16(B, DL_STANU);
    B.push_back(static_cast<char>(WERSJA_STANU));
    for (const std::uint64_t V : Pola)
        Dopisz64(B, V);
    B.push_back(static_cast<char>(Poziom));
    B.push_back(static_cast<char>(Metoda));
}

// P points past the id and length. The length is tested before P is read, and a block of another
// version or level is refused with Pola and Metoda untouched.
bool TFormatZip::CzytajStan(const unsigned char *P, std::size_t Dl, int Poziom, TPolaStanu &Pola,
                            std::uint16_t &Metoda)
{
    if (Dl != DL_STANU || P[0] != WERSJA_STANU || P[DL_STANU - 2] != Poziom)
        return false;
    for (std::size_t f = 0; f < Pola.size(); ++f)
        Pola[f] = Wez64(P + 1 + 8 * f);
    Metoda = P[DL_STANU - 1];
    return true;
}

// The order of the fields affects the result. Different fields can still share a value, so equal
// results do not prove equal fields.
std::uint64_t TFormatZip::Skrot(const TPolaStanu &Pola)
{
    std::uint64_t H = 0x9E3779B97F4A7C15u;
    for (std::uint64_t V : Pola) {
        H ^= V + 0x9E3779B97F4A7C15u + (H << 6) + (H >> 2);
        H *= 0xBF58476D1CE4E5B9u;
        H ^= H >> 31;
    }
    return H;
}
