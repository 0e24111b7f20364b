/*
 * Packs a file's recorded state into a ZIP extra field and reads it back, and computes the 64-bit
 * checksum kept in it. Koduj writes versions 2 and 3; Znajdz walks an entry's extra fields,
 * gathers the record and the timestamp it may depend on, and passes both to Odczytaj, which also
 * accepts version 1. The zigzag and variable-length helpers come in pairs that must stay inverse
 * to each other.
 */
#include "tasks/archive/RekordStanu.h"

#include <xxhash.h>

namespace {

// 43 bytes: the version, five 64-bit numbers, then level and method.
constexpr std::size_t DL_WERSJI_1 = 1 + 5 * 8 + 2;

void Dopisz16(std::string &B, std::uint32_t V)
{
    B.push_back(static_cast<char>(V & 0xFF));
    B.push_back(static_cast<char>((V >> 8) & 0xFF));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void DopiszZmienna(std::string &B, std::uint64_t V)
{
    while (V >= 0x80) {
        B.push_back(static_cast<char>((V & 0x7F) | 0x80));
        V >>= 7;
    }
    B.push_back(static_cast<char>(V));
}

// Interleaves the signs so that small negative numbers stay short too: 0, -1, 1, -2 become 0, 1,
// 2, 3.
std::uint64_t ZigZag(std::int64_t V)
{
    return (static_cast<std::uint64_t>(V) << 1) ^ static_cast<std::uint64_t>(V >> 63);
}

std::int64_t OdZigZag(std::uint64_t V)
{
    return static_cast<std::int64_t>(V >> 1) ^ -static_cast<std::int64_t>(V & 1);
}

std::uint64_t Wez64(const unsigned char *P)
{
    std::uint64_t V = 0;
    for (int i = 7; i >= 0; --i)
        V = V << 8 | P[i];
    return V;
}

bool WezZmienna(const unsigned char *&P, const unsigned char *Koniec, std::uint64_t &V)
{
    V = 0;
    // Ten bytes at most, the length of a full 64-bit value; a tenth byte that still announces more
    // is refused, as is input that ends early.
    for (int Przesuniecie = 0; Przesuniecie < 64; Przesuniecie += 7) {
        if (P == Koniec)
            return false;
        const unsigned char B = *P++;
        V |= static_cast<std::uint64_t>(B & 0x7F) << Przesuniecie;
        if ((B & 0x80) == 0)
            return true;
    }
    return false;
}

} // namespace

std::string TRekordStanu::Koduj() const
{
    constexpr std::uint64_t NS = 1'000'000'000u;
    std::string D;
    D.push_back(static_cast<char>(CzasWzgledny ? 3 : 2));
    D.push_back(static_cast<char>((Poziom & 0x0F) << 4 | (Metoda & 0x0F)));
    DopiszZmienna(D, Urzadzenie);
    DopiszZmienna(D, Wezel);
    // Unsigned arithmetic wraps instead of overflowing, and Odczytaj undoes it the same way. A
    // time 123 ns past CzasSekundy is stored as zigzag 246, the bytes F6 01.
    const std::uint64_t Od = CzasWzgledny ? static_cast<std::uint64_t>(CzasSekundy) * NS : 0;
    DopiszZmienna(D, ZigZag(static_cast<std::int64_t>(static_cast<std::uint64_t>(CzasNs) - Od)));
    DopiszZmienna(D, ZigZag(ZmianaNs - CzasNs));
    // No flag marks the checksum: Odczytaj knows it by exactly eight bytes being left over, so
    // nothing else may follow the numbers.
    if (JestSuma)
        for (int i = 0; i < 8; ++i)
            D.push_back(static_cast<char>((Suma >> (8 * i)) & 0xFF));
    std::string B;
    Dopisz16(B, ID);
    Dopisz16(B, static_cast<std::uint32_t>(D.size()));
    return B + D;
}

bool TRekordStanu::Odczytaj(const unsigned char *Dane, std::size_t Dlugosc, std::uint64_t RozmiarWpisu,
                            const std::int64_t *CzasUT, TRekordStanu &R)
{
    constexpr std::uint64_t NS = 1'000'000'000u;
    R = TRekordStanu();
    if (Dlugosc < 1)
        return false;
    R.Wersja = Dane[0];
    if (R.Wersja == 1) {
        if (Dlugosc != DL_WERSJI_1)
            return false;
        R.Urzadzenie = Wez64(Dane + 1);
        R.Wezel = Wez64(Dane + 9);
        R.Rozmiar = Wez64(Dane + 17);
        R.CzasNs = static_cast<std::int64_t>(Wez64(Dane + 25));
        R.ZmianaNs = static_cast<std::int64_t>(Wez64(Dane + 33));
        R.Poziom = Dane[41];
        R.Metoda = Dane[42];
        return true;
    }
    // Version 3 counts the time from the extended timestamp's seconds: without them it means nothing.
    if ((R.Wersja != 2 && R.Wersja != 3) || Dlugosc < 2 || (R.Wersja == 3 && !CzasUT))
        return false;
    R.Poziom = Dane[1] >> 4;
    R.Metoda = Dane[1] & 0x0F;
    R.Rozmiar = RozmiarWpisu;
    const unsigned char *P = Dane + 2;
    const unsigned char *Koniec = Dane + Dlugosc;
    std::uint64_t Czas = 0, Zmiana = 0;
    if (!WezZmienna(P, Koniec, R.Urzadzenie) || !WezZmienna(P, Koniec, R.Wezel)
        || !WezZmienna(P, Koniec, Czas) || !WezZmienna(P, Koniec, Zmiana))
        return false;
    R.CzasWzgledny = R.Wersja == 3;
    R.CzasSekundy = R.CzasWzgledny ? *CzasUT : 0;
    const std::uint64_t Od = R.CzasWzgledny ? static_cast<std::uint64_t>(R.CzasSekundy) * NS : 0;
    R.CzasNs = static_cast<std::int64_t>(static_cast<std::uint64_t>(OdZigZag(Czas)) + Od);
    R.ZmianaNs = static_cast<std::int64_t>(static_cast<std::uint64_t>(R.CzasNs)
                                           + static_cast<std::uint64_t>(OdZigZag(Zmiana)));
    if (Koniec - P == 8) {
        R.JestSuma = true;
        R.Suma = Wez64(P);
    } else if (P != Koniec) {
        return false;
    }
    return true;
}

bool TRekordStanu::Znajdz(const unsigned char *Dodatki, std::size_t Dlugosc, std::uint64_t RozmiarWpisu,
                          TRekordStanu &R)
{
    const unsigned char *Nasze = nullptr;
    std::size_t DlNaszego = 0;
    bool JestCzas = false;
    std::int64_t Czas = 0;
    for (std::size_t i = 0; i + 4 <= Dlugosc;) {
        const std::uint32_t Id = static_cast<std::uint32_t>(Dodatki[i]) | Dodatki[i + 1] << 8;
        const std::size_t Dl =
            static_cast<std::size_t>(Dodatki[i + 2]) | static_cast<std::size_t>(Dodatki[i + 3]) << 8;
        // A field that runs past the end discards the whole list, even when the record was already
        // found.
        if (i + 4 + Dl > Dlugosc)
            return false;
        const unsigned char *P = Dodatki + i + 4;
        if (Id == ID) {
            Nasze = P;
            DlNaszego = Dl;
        } else if (Id == ID_CZASU && Dl >= 5 && (P[0] & 1)) {
            // Bit 0 of the flags says a modification time is present; it is a signed 32-bit
            // number, so times before 1970 come out negative.
            JestCzas = true;
            Czas = static_cast<std::int32_t>(
                static_cast<std::uint32_t>(P[1]) | static_cast<std::uint32_t>(P[2]) << 8
                | static_cast<std::uint32_t>(P[3]) << 16 | static_cast<std::uint32_t>(P[4]) << 24);
        }
        i += 4 + Dl;
    }
    // Decoded only after the loop, because the timestamp may come after the record. Of repeated
    // fields the last one counts.
    return Nasze && Odczytaj(Nasze, DlNaszego, RozmiarWpisu, JestCzas ? &Czas : nullptr, R);
}

std::uint64_t TRekordStanu::Licz(const void *Dane, std::size_t Dlugosc)
{
    return XXH3_64bits(Dane, Dlugosc);
}

TRekordStanu::TLicznik::TLicznik() : fStan(XXH3_createState())
{
    XXH3_64bits_reset(static_cast<XXH3_state_t *>(fStan));
}

TRekordStanu::TLicznik::~TLicznik()
{
    XXH3_freeState(static_cast<XXH3_state_t *>(fStan));
}

void TRekordStanu::TLicznik::Dodaj(const void *Dane, std::size_t Dlugosc)
{
    XXH3_64bits_update(static_cast<XXH3_state_t *>(fStan), Dane, Dlugosc);
}

// Taking the digest leaves the state unchanged, so more data may be added afterwards; the value
// equals Licz over the pieces joined together.
std::uint64_t TRekordStanu::TLicznik::Wynik() const
{
    return XXH3_64bits_digest(static_cast<const XXH3_state_t *>(fStan));
}
