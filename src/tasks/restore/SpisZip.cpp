/*
 * Reads the central directory of a ZIP archive and turns its entries into TWpisKopii records.
 * TSpisZip::Czytaj first has ZnajdzKoniec locate the directory from the end of the file, then
 * streams it through a buffer and hands the records one by one to the caller's callback.
 * CzytajDodatki overlays what the extra fields know better than the fixed header: large sizes,
 * owners and finer times. Errors travel as text, an empty string meaning none. Policz is a
 * counting pass over the same reader.
 */
#include "tasks/restore/SpisZip.h"

#include "platform/BladSystemu.h"
#include "tasks/archive/RekordStanu.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr std::uint32_t SYG_KONCA = 0x06054b50;
constexpr std::uint32_t SYG_LOKATORA64 = 0x07064b50;
constexpr std::uint32_t SYG_KONCA64 = 0x06064b50;
constexpr std::uint32_t SYG_CENTRALNY = 0x02014b50;
// A 32-bit size holding this value is only a marker: the real one stands in the ZIP64 extra field.
constexpr std::uint32_t MAX32 = 0xFFFFFFFFu;
constexpr std::size_t BLOK = 1 << 20;

// Little-endian bytes are put together one at a time, so neither the host's byte order nor the
// alignment of P matters: 34 12 gives 0x1234. The caller guarantees the bytes are there.
std::uint16_t L16(const unsigned char *P)
{
    return static_cast<std::uint16_t>(P[0] | P[1] << 8);
}

// Each byte is widened before its shift; P[3] << 24 on a plain int could run into the sign bit.
std::uint32_t L32(const unsigned char *P)
{
    return static_cast<std::uint32_t>(P[0]) | static_cast<std::uint32_t>(P[1]) << 8
           | static_cast<std::uint32_t>(P[2]) << 16 | static_cast<std::uint32_t>(P[3]) << 24;
}

std::uint64_t L64(const unsigned char *P)
{
    return static_cast<std::uint64_t>(L32(P)) | static_cast<std::uint64_t>(L32(P + 4)) << 32;
}

// Lets the many early returns of the reader close the file by themselves.
struct TZamykacz
{
    void operator()(std::FILE *F) const { std::fclose(F); }
};
using TPlik = std::unique_ptr<std::FILE, TZamykacz>;

// A short read counts as failure, so the buffer is complete whenever this returns true. It moves
// the file position; whoever reads on sequentially must seek first.
bool Czytaj(std::FILE *F, std::uint64_t Gdzie, void *Dane, std::size_t N)
{
    return ::fseeko(F, static_cast<off_t>(Gdzie), SEEK_SET) == 0 && std::fread(Dane, 1, N, F) == N;
}

// MS-DOS date and time are local time in 2-second steps.
std::int64_t CzasDos(std::uint16_t Czas, std::uint16_t Data)
{
    std::tm Tm{};
    // The stored year counts from 1980 and tm_year from 1900. For example Data 0x5821 gives 44 +
    // 80 = 124, which is 2024, then month 1 (0 in tm_mon) and day 1.
    Tm.tm_year = (Data >> 9) + 80;
    Tm.tm_mon = ((Data >> 5) & 15) - 1;
    Tm.tm_mday = Data & 31;
    Tm.tm_hour = Czas >> 11;
    Tm.tm_min = (Czas >> 5) & 63;
    Tm.tm_sec = (Czas & 31) * 2;
    // Leaves it to mktime to decide whether daylight saving time held on that date.
    Tm.tm_isdst = -1;
    const std::time_t T = std::mktime(&Tm);
    return static_cast<std::int64_t>(T == static_cast<std::time_t>(-1) ? 315532800 : T) * 1000000000;
}

struct TKoniec
{
    std::uint64_t Wpisy = 0;
    std::uint64_t Polozenie = 0; // of the central directory
    std::uint64_t Rozmiar = 0;
    // Has to be added to the stored directory position before seeking in the file.
    std::uint64_t Przesuniecie = 0; // bytes before the archive (a self-extracting stub)
};

std::string ZnajdzKoniec(std::FILE *F, const std::string &Archiwum, TKoniec &K)
{
    if (::fseeko(F, 0, SEEK_END) != 0)
        return Archiwum + ": " + TBladSystemu::OpisBajty(errno);
    const std::uint64_t Dlugosc = static_cast<std::uint64_t>(::ftello(F));
    // The end record has 22 bytes and its comment at most 65535, so this tail surely contains the
    // record; the 20 more keep a ZIP64 locator standing before it in the same buffer.
    const std::size_t Ogon = static_cast<std::size_t>(std::min<std::uint64_t>(Dlugosc, 22 + 65535 + 20));
    std::vector<unsigned char> B(Ogon);
    if (Ogon < 22 || !Czytaj(F, Dlugosc - Ogon, B.data(), Ogon))
        return Archiwum + ": to nie jest archiwum ZIP";
    // Searches backwards from the last place where a whole record fits. The index is unsigned, so
    // 0 must be caught before the decrement.
    std::size_t i = Ogon - 22;
    for (;; --i) {
        // The comment must run exactly to the end, or the signature is part of other data.
        if (L32(&B[i]) == SYG_KONCA && i + 22 + L16(&B[i + 20]) == Ogon)
            break;
        if (i == 0)
            return Archiwum + ": to nie jest archiwum ZIP";
    }
    const unsigned char *E = &B[i];
    const std::uint64_t PolozenieKonca = Dlugosc - Ogon + i;
    K.Wpisy = L16(E + 10);
    K.Rozmiar = L32(E + 12);
    K.Polozenie = L32(E + 16);
    // The locator, when present, ends right where the end record starts; i >= 20 keeps the look
    // back inside the buffer. Its values replace the narrower ones read above.
    if (i >= 20 && L32(&B[i - 20]) == SYG_LOKATORA64) {
        const std::uint64_t Gdzie = L64(&B[i - 20 + 8]);
        unsigned char Z[56];
        if (!Czytaj(F, Gdzie, Z, sizeof Z) || L32(Z) != SYG_KONCA64)
            return Archiwum + ": uszkodzony koniec archiwum ZIP64";
        K.Wpisy = L64(Z + 32);
        K.Rozmiar = L64(Z + 40);
        K.Polozenie = L64(Z + 48);
        // The directory is taken to end where the ZIP64 record begins, so any gap is data put
        // before the archive.
        if (K.Polozenie + K.Rozmiar <= Gdzie)
            K.Przesuniecie = Gdzie - (K.Polozenie + K.Rozmiar);
    } else if (K.Polozenie + K.Rozmiar <= PolozenieKonca) {
        // For example a directory stored as position 5000 and size 300 with the end record found
        // at 6300 gives 6300 - 5300 = 1000 bytes in front.
        K.Przesuniecie = PolozenieKonca - (K.Polozenie + K.Rozmiar);
    }
    if (K.Polozenie + K.Przesuniecie + K.Rozmiar > Dlugosc)
        return Archiwum + ": katalog archiwum sięga poza koniec pliku";
    return std::string();
}

// The modification time of Windows' NTFS field (0x000A: 100 ns steps from 1601, UTC), which
// 7-Zip writes: its DOS time is the local time by the offset of the day the archive was made,
// an hour off for a file of the other half of the year.
bool CzasNtfs(const unsigned char *D, std::size_t Dl, std::int64_t &CzasNs)
{
    // The field opens with 4 reserved bytes; after them come attributes, each with a 2-byte tag
    // and a 2-byte length.
    std::size_t o = 4;
    while (o + 4 <= Dl) {
        const std::uint16_t Znacznik = L16(D + o);
        const std::size_t Rozmiar = L16(D + o + 2);
        o += 4;
        if (Rozmiar > Dl - o)
            return false;
        if (Znacznik == 0x0001 && Rozmiar >= 8) {
            const std::uint64_t Ft = L64(D + o);
            constexpr std::uint64_t OD_1601 = 116444736000000000ULL; // 1970 in 100 ns steps
            // The limits on both sides keep the difference times 100 within a signed 64-bit number
            // of nanoseconds.
            constexpr std::uint64_t NAJWIECEJ = OD_1601 + 92233720368547758ULL;
            if (Ft < OD_1601 - 92233720368547758ULL || Ft > NAJWIECEJ)
                return false;
            CzasNs = (static_cast<std::int64_t>(Ft) - static_cast<std::int64_t>(OD_1601)) * 100;
            return true;
        }
        o += Rozmiar;
    }
    return false;
}

// Walks the extra fields, each a 2-byte id, a 2-byte length and its data. W.Rozmiar must already
// hold the header's size, and Uid and Gid their defaults, because only fields found here overwrite
// them. The three times go out separately so that the caller can rank them; one not found keeps
// the caller's value.
void CzytajDodatki(const unsigned char *P, std::size_t N, bool DuzyRozmiar, bool DuzySkompresowany,
                   TWpisKopii &W, std::int64_t &CzasUnix, std::int64_t &CzasNs, std::int64_t &CzasWindows)
{
    // The program's own record, read once the size is known (ZIP64 may come after it).
    const unsigned char *Stan = nullptr;
    std::size_t DlStanu = 0;
    bool JestCzasUT = false;
    const auto Koniec = [&] {
        TRekordStanu R;
        // A version 3 record counts its nanoseconds from the extended timestamp's seconds.
        if (Stan && TRekordStanu::Odczytaj(Stan, DlStanu, W.Rozmiar, JestCzasUT ? &CzasUnix : nullptr, R))
            CzasNs = R.CzasNs;
    };
    while (N >= 4) {
        const std::uint16_t Id = L16(P);
        const std::size_t Dl = L16(P + 2);
        // A length running past the end stops the walk, but what was read before it still counts.
        if (Dl > N - 4)
            break;
        const unsigned char *D = P + 4;
        if (Id == 0x0001) {
            std::size_t o = 0;
            // ZIP64 stores only the values whose header field was full, in a fixed order, so the
            // uncompressed size comes first if it is there at all.
            if (DuzyRozmiar && o + 8 <= Dl) {
                W.Rozmiar = L64(D + o);
                o += 8;
            }
            if (DuzySkompresowany && o + 8 <= Dl)
                o += 8;
        } else if (Id == 0x000A) {
            std::int64_t T = 0;
            if (CzasNtfs(D, Dl, T))
                CzasWindows = T;
        } else if (Id == 0x5455 && Dl >= 5 && (D[0] & 1)) {
            // The cast to a signed type keeps times before 1970 negative.
            CzasUnix = static_cast<std::int32_t>(L32(D + 1));
            JestCzasUT = true;
        } else if (Id == 0x7875 && Dl >= 3 && D[0] == 1) {
            const std::size_t U = D[1];
            // Both lengths come from the archive, so each is checked before the bytes behind it
            // are touched. With U = 4 the group's length is D[6] and its bytes start at D[7].
            if (U <= 8 && 2 + U + 1 <= Dl) {
                const std::size_t G = D[2 + U];
                if (G <= 8 && 3 + U + G <= Dl) {
                    std::uint64_t Uid = 0, Gid = 0;
                    // The ids are little-endian, hence from the last byte down: E8 03 00 00 gives
                    // 1000.
                    for (std::size_t k = U; k-- > 0;)
                        Uid = Uid << 8 | D[2 + k];
                    for (std::size_t k = G; k-- > 0;)
                        Gid = Gid << 8 | D[3 + U + k];
                    if (Uid <= 0xFFFFFFFFu && Gid <= 0xFFFFFFFFu) {
                        W.Uid = static_cast<std::int64_t>(Uid);
                        W.Gid = static_cast<std::int64_t>(Gid);
                    }
                }
            }
        } else if (Id == TRekordStanu::ID) {
            Stan = D;
            DlStanu = Dl;
        }
        P += 4 + Dl;
        N -= 4 + Dl;
    }
    Koniec();
}

} // namespace

// Returns an empty string both at the end of the directory and when Wpis stops the reading by
// returning false. On an error the entries before it have already been delivered. The record
// passed to Wpis is reused for the next entry, so the callback must copy what it wants to keep.
std::string TSpisZip::Czytaj(const std::string &Archiwum, const std::function<bool(const TWpisKopii &)> &Wpis)
{
    TPlik F(std::fopen(Archiwum.c_str(), "rb"));
    if (!F)
        return Archiwum + ": " + TBladSystemu::OpisBajty(errno);
    TKoniec K;
    std::string Blad = ZnajdzKoniec(F.get(), Archiwum, K);
    if (!Blad.empty())
        return Blad;
    if (::fseeko(F.get(), static_cast<off_t>(K.Polozenie + K.Przesuniecie), SEEK_SET) != 0)
        return Archiwum + ": " + TBladSystemu::OpisBajty(errno);
    std::vector<unsigned char> B(BLOK);
    std::size_t Poczatek = 0, Koniec = 0;
    std::uint64_t Zostalo = K.Rozmiar;
    // Keeps at least N bytes of the directory in the buffer from Poczatek on.
    const auto Dociagnij = [&](std::size_t N) {
        if (Koniec - Poczatek >= N)
            return true;
        // Moves the unread rest to the front to make room, which invalidates pointers into the
        // buffer.
        std::memmove(B.data(), B.data() + Poczatek, Koniec - Poczatek);
        Koniec -= Poczatek;
        Poczatek = 0;
        if (B.size() < N)
            B.resize(N);
        // Never reads past the directory, even when the buffer has room for more.
        const std::size_t Ile = static_cast<std::size_t>(std::min<std::uint64_t>(B.size() - Koniec, Zostalo));
        const std::size_t Jest = std::fread(B.data() + Koniec, 1, Ile, F.get());
        Koniec += Jest;
        Zostalo -= Jest;
        return Koniec - Poczatek >= N;
    };
    TWpisKopii W;
    // The directory's size bounds the reading; the entry count of the end record is not
    // trusted (some writers let it wrap at 65535 without ZIP64).
    for (std::uint64_t n = 0;; ++n) {
        // The only regular end: buffer used up and nothing of the directory left. If the file ends
        // sooner, the next Dociagnij fails and an error is returned.
        if (Koniec == Poczatek && Zostalo == 0)
            return std::string();
        if (!Dociagnij(4) || L32(&B[Poczatek]) != SYG_CENTRALNY)
            return Archiwum + ": uszkodzony katalog archiwum (wpis " + std::to_string(n + 1) + ")";
        if (!Dociagnij(46))
            return Archiwum + ": katalog archiwum urwany";
        const unsigned char *P = &B[Poczatek];
        const std::size_t DlNazwy = L16(P + 28), DlDodatkow = L16(P + 30), DlKomentarza = L16(P + 32);
        if (!Dociagnij(46 + DlNazwy + DlDodatkow + DlKomentarza))
            return Archiwum + ": katalog archiwum urwany";
        // The second Dociagnij may have moved the data, so the pointer is taken anew.
        P = &B[Poczatek];
        const std::uint16_t Tworca = L16(P + 4);
        const std::uint16_t Flagi = L16(P + 8);
        W.Metoda = L16(P + 10);
        W.Zaszyfrowany = (Flagi & 1) != 0;
        W.Crc = L32(P + 16);
        const std::uint32_t Skompresowany = L32(P + 20);
        const std::uint32_t Rozmiar = L32(P + 24);
        const std::uint32_t Zewnetrzne = L32(P + 38);
        W.Rozmiar = Rozmiar;
        // The record still holds the previous entry's owner; -1 stays when this one has no owner
        // field.
        W.Uid = W.Gid = -1;
        W.Indeks = n;
        W.Nazwa.assign(reinterpret_cast<const char *>(P + 46), DlNazwy);
        std::int64_t CzasUnix = INT64_MIN, CzasNs = INT64_MIN, CzasWindows = INT64_MIN;
        CzytajDodatki(P + 46 + DlNazwy, DlDodatkow, Rozmiar == MAX32, Skompresowany == MAX32, W, CzasUnix,
                      CzasNs, CzasWindows);
        // Must be noted before the slashes are cut off, as "a/b/" becomes "a/b".
        const bool Folder = !W.Nazwa.empty() && W.Nazwa.back() == '/';
        while (!W.Nazwa.empty() && W.Nazwa.back() == '/')
            W.Nazwa.pop_back();
        // High byte 3 means made on Unix, with st_mode in the upper half of the external
        // attributes: 0x81A40000 gives 0100644, a regular file with mode 0644.
        const bool Unix = (Tworca >> 8) == 3 && (Zewnetrzne >> 16) != 0;
        const std::uint32_t Typ = Unix ? (Zewnetrzne >> 16) & S_IFMT : 0;
        // The DOS directory bit 0x10 is heeded only where no Unix mode is given.
        if (Folder || Typ == S_IFDIR || (!Unix && (Zewnetrzne & 0x10)))
            W.Rodzaj = TWpisKopii::TRodzaj::Folder;
        else if (Typ == S_IFLNK)
            W.Rodzaj = TWpisKopii::TRodzaj::Link;
        else if (Typ == 0 || Typ == S_IFREG)
            W.Rodzaj = TWpisKopii::TRodzaj::Plik;
        else
            W.Rodzaj = TWpisKopii::TRodzaj::Inny;
        if (Unix)
            W.Tryb = (Zewnetrzne >> 16) & 07777;
        else
            W.Tryb = W.Rodzaj == TWpisKopii::TRodzaj::Folder ? 0755 : (Zewnetrzne & 1) ? 0444 : 0644;
        // Order of preference: own record, extended timestamp, NTFS, DOS. The own record is passed
        // over when its whole seconds differ from the extended timestamp: 1700000000123456789 goes
        // with 1700000000 but not with 1700000005.
        if (CzasNs != INT64_MIN && (CzasUnix == INT64_MIN || CzasNs / 1000000000 == CzasUnix))
            W.CzasNs = CzasNs;
        else if (CzasUnix != INT64_MIN)
            W.CzasNs = CzasUnix * 1000000000;
        else if (CzasWindows != INT64_MIN)
            W.CzasNs = CzasWindows;
        else
            W.CzasNs = CzasDos(L16(P + 12), L16(P + 14));
        Poczatek += 46 + DlNazwy + DlDodatkow + DlKomentarza;
        if (!Wpis(W))
            return std::string();
    }
}

// Counts regular files and their uncompressed sizes; folders, links and other kinds are left out.
// If the reading fails midway, the sums hold the entries seen until then.
std::string TSpisZip::Policz(const std::string &Archiwum, std::uint64_t &Pliki, std::uint64_t &Bajty)
{
    Pliki = Bajty = 0;
    return Czytaj(Archiwum, [&](const TWpisKopii &W) {
        if (W.Rodzaj == TWpisKopii::TRodzaj::Plik) {
            ++Pliki;
            Bajty += W.Rozmiar;
        }
        return true;
    });
}
