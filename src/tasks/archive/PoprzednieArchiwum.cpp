/*
 * Opens an earlier ZIP archive, indexes the entries that carry a state record, and hands their
 * packed data on without compressing it again. Otworz walks the whole central directory once and
 * keeps a sorted list of hash and record position; Znajdz looks a file's state up there and
 * rereads the record to fill a TZnaleziony, which Sprawdz and Kopiuj then work from. Directory,
 * local headers, checking and copying each read through a window of their own, so alternating
 * between them does not throw away what another has read ahead.
 */
#include "tasks/archive/PoprzednieArchiwum.h"

#include "platform/BladSystemu.h"
#include "platform/DostepPliku.h"
#include "tasks/archive/DaneWpisu.h"
#include "tasks/archive/RekordStanu.h"
#include "tasks/archive/StrumienDeflate.h"
#include "tasks/archive/SzyfrWpisu.h"
#include "tasks/archive/WyjscieArchiwum.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// Reads errno, so it has to be called before another library call can change it.
std::string TPoprzednieArchiwum::BladPliku() const
{
    return fSciezka + ": " + TBladSystemu::OpisBajty(errno);
}

// Returns an empty text on success. fOtwarte is set only at the very end, so after an error Znajdz
// finds nothing, even if part of the index was already built.
std::string TPoprzednieArchiwum::Otworz(const std::string &Sciezka)
{
    fSciezka = Sciezka;
    const std::string Uszkodzone = Sciezka + ": to nie jest poprawne archiwum ZIP";
    // Whatever else may lie under the name of the newest archive must not stop the run.
    std::string Blad;
    std::uint64_t Rozmiar = 0;
    fPlik = TUchwytPliku(TDostepPliku::OtworzZwykly(Sciezka, Rozmiar, Blad));
    if (!fPlik)
        return Blad;
    std::setvbuf(fPlik.Plik(), nullptr, _IONBF, 0); // the windows are the buffers
    // Every offset and size the archive states is checked against its size before use.
    fRozmiar = Rozmiar;
    if (Rozmiar < TFormatZip::DL_KONCA)
        return Uszkodzone;
    // The end record is 22 bytes plus a comment of at most 65535, so it must start within this
    // tail.
    const std::uint64_t Ogon = std::min<std::uint64_t>(Rozmiar, 22 + 65535);
    std::vector<unsigned char> T(Ogon);
    if (!Czytaj(Rozmiar - Ogon, T.data(), T.size()))
        return BladPliku();
    std::int64_t Eocd = -1;
    // Searched from the end backwards. A signature counts only if its comment length reaches
    // exactly to the end of the file, which rejects most chance matches inside a comment. In a
    // 1000-byte archive without a comment i starts at 978, and 978 + 22 + 0 = 1000 fits.
    for (std::int64_t i = static_cast<std::int64_t>(Ogon) - 22; i >= 0; --i) {
        const unsigned char *P = T.data() + i;
        if (TFormatZip::Wez32(P) == TFormatZip::SYGN_KONCA
            && static_cast<std::uint64_t>(i) + 22 + TFormatZip::Wez16(P + 20) == Ogon) {
            Eocd = i;
            break;
        }
    }
    if (Eocd < 0)
        return Uszkodzone;
    const unsigned char *E = T.data() + Eocd;
    const std::uint64_t PozEocd = Rozmiar - Ogon + static_cast<std::uint64_t>(Eocd);
    std::uint64_t Liczba = TFormatZip::Wez16(E + 10);
    std::uint64_t DlSpisu = TFormatZip::Wez32(E + 12);
    std::uint64_t PoczSpisu = TFormatZip::Wez32(E + 16);
    std::uint64_t KoniecSpisu = PozEocd;
    // Archives split over several disks are refused: both disk numbers must be 0 and the count for
    // this disk must equal the total.
    if (TFormatZip::Wez16(E + 4) != 0 || TFormatZip::Wez16(E + 6) != 0 || TFormatZip::Wez16(E + 8) != Liczba)
        return Uszkodzone;
    // A field at its maximum means the real value is in the ZIP64 end record, found through the
    // 20-byte locator right before the ordinary end record.
    if (Liczba == TFormatZip::MAX16 || DlSpisu == TFormatZip::MAX32 || PoczSpisu == TFormatZip::MAX32) {
        unsigned char L[20], Z[56];
        if (PozEocd < 20 || !Czytaj(PozEocd - 20, L, 20)
            || TFormatZip::Wez32(L) != TFormatZip::SYGN_LOKATORA64)
            return Uszkodzone;
        const std::uint64_t PozZ64 = TFormatZip::Wez64(L + 8);
        if (PozZ64 > PozEocd - 20 || PozEocd - 20 - PozZ64 < 56 || !Czytaj(PozZ64, Z, 56)
            || TFormatZip::Wez32(Z) != TFormatZip::SYGN_KONCA64)
            return Uszkodzone;
        Liczba = TFormatZip::Wez64(Z + 32);
        DlSpisu = TFormatZip::Wez64(Z + 40);
        PoczSpisu = TFormatZip::Wez64(Z + 48);
        // With ZIP64 the directory ends where the ZIP64 record begins, not at the ordinary end
        // record.
        KoniecSpisu = PozZ64;
    }
    // The directory must fill the space up to the end record exactly: one starting at 800 with the
    // end record at 978 has to be 178 bytes long.
    if (PoczSpisu > KoniecSpisu || DlSpisu != KoniecSpisu - PoczSpisu)
        return Uszkodzone;
    fKoniecDanych = PoczSpisu;

    std::uint64_t Poz = PoczSpisu;
    // CzytajRekord checks its bounds against this, so it is set before the first record is read.
    fKoniecSpisu = KoniecSpisu;
    for (std::uint64_t i = 0; i < Liczba; ++i) {
        TRekord R;
        if (!CzytajRekord(Poz, R))
            return Uszkodzone;
        // Entries without a usable state record are stepped over, not treated as damage.
        if (R.Stan)
            fIndeks.emplace_back(TFormatZip::Skrot(R.Pola), Poz);
        Poz += R.Dlugosc;
    }
    // The stated number of records must use up the directory to the byte.
    if (Poz != KoniecSpisu)
        return Uszkodzone;
    // Znajdz does a binary search, which needs this order.
    std::sort(fIndeks.begin(), fIndeks.end());
    fOtwarte = true;
    return std::string();
}

// Z may be trusted only when this returns true; a candidate rejected late can already have changed
// it.
bool TPoprzednieArchiwum::Znajdz(const TFormatZip::TPolaStanu &Pola, TZnaleziony &Z)
{
    if (!fOtwarte)
        return false;
    const std::uint64_t H = TFormatZip::Skrot(Pola);
    // Position 0 sorts before any other, so this lands on the first record with hash H. Different
    // states can share a hash, so each candidate is compared field by field in Odczytaj.
    auto It = std::lower_bound(fIndeks.begin(), fIndeks.end(), std::make_pair(H, std::uint64_t(0)));
    for (; It != fIndeks.end() && It->first == H; ++It)
        if (Odczytaj(It->second, Pola, Z))
            return true;
    return false;
}

bool TPoprzednieArchiwum::Odczytaj(std::uint64_t Rekord, const TFormatZip::TPolaStanu &Pola, TZnaleziony &Z)
{
    TRekord R;
    if (!CzytajRekord(Rekord, R) || !R.Stan || R.Pola != Pola)
        return false;
    constexpr std::size_t N = TFormatZip::DL_LOKALNEGO;
    if (R.Lokalny > fKoniecDanych || fKoniecDanych - R.Lokalny < N)
        return false;
    const unsigned char *L = fOknoNaglowkow.Czytaj(fPlik.Plik(), R.Lokalny, N);
    // The local header must be the one of this entry, not whatever an offset points at.
    if (!L || TFormatZip::Wez32(L) != TFormatZip::SYGN_LOKALNY || TFormatZip::Wez16(L + 8) != R.Metoda
        || TFormatZip::Wez32(L + 14) != R.Crc || TFormatZip::Wez16(L + 26) != fNazwa.size())
        return false;
    // The name and extra lengths come from the local header, as its extra field may differ in
    // length from the one in the directory. A header at 1000 with an 8-byte name and 20 extra
    // bytes puts the data at 1000 + 30 + 8 + 20 = 1058.
    Z.Dane = R.Lokalny + N + TFormatZip::Wez16(L + 26) + TFormatZip::Wez16(L + 28);
    if (Z.Dane > fKoniecDanych || R.Skompresowany > fKoniecDanych - Z.Dane)
        return false;
    Z.Skompresowany = R.Skompresowany;
    Z.Rozmiar = R.Rozmiar;
    Z.Crc = R.Crc;
    Z.Metoda = R.Wlasciwa;
    Z.Szyfrowany = R.Szyfrowany;
    Z.JestSuma = R.JestSuma;
    Z.Suma = R.Suma;
    return true;
}

// Feeds the packed data through fDane, window by window, against the values from the directory.
// Suma is set only when the whole entry passes; otherwise Powod says why.
bool TPoprzednieArchiwum::Sprawdz(const TZnaleziony &Z, std::uint64_t &Suma, std::string &Powod)
{
    TDaneWpisu::TOczekiwane O;
    O.Metoda = Z.Metoda;
    O.Szyfrowany = Z.Szyfrowany;
    O.Skompresowany = Z.Skompresowany;
    O.Rozmiar = Z.Rozmiar;
    O.Crc = Z.Crc;
    O.Suma = Z.JestSuma;
    O.WartoscSumy = Z.Suma;
    TDaneWpisu &Dane = fDane;
    Dane.Start(O, true);
    std::uint64_t Od = Z.Dane;
    std::uint64_t Dlugosc = Z.Skompresowany;
    while (Dlugosc > 0) {
        const std::size_t Ile =
            static_cast<std::size_t>(std::min<std::uint64_t>(Dlugosc, TOknoPliku::ROZMIAR));
        const unsigned char *P = fOknoSprawdzania.Czytaj(fPlik.Plik(), Od, Ile);
        if (!P) {
            Powod = std::ferror(fPlik.Plik()) ? std::string("błąd odczytu: ") + TBladSystemu::OpisBajty(errno)
                                              : std::string("nieoczekiwany koniec pliku");
            // The error flag stays set until cleared and would make a later short read look like a
            // read error.
            std::clearerr(fPlik.Plik());
            return false;
        }
        if (!Dane.Dodaj(P, Ile, Powod))
            return false;
        Od += Ile;
        Dlugosc -= Ile;
    }
    if (!Dane.Zakoncz(Powod))
        return false;
    Suma = Dane.Suma();
    return true;
}

// Copies the bytes as they are, still packed or encrypted. The range must lie before the
// directory. A failure midway leaves the earlier pieces already written to Wy.
bool TPoprzednieArchiwum::Kopiuj(std::uint64_t Od, std::uint64_t Dlugosc, TWyjscieArchiwum &Wy,
                                 std::string &Blad)
{
    if (Od > fKoniecDanych || Dlugosc > fKoniecDanych - Od) {
        Blad = fSciezka + ": nieoczekiwany koniec pliku";
        return false;
    }
    while (Dlugosc > 0) {
        const std::size_t Ile =
            static_cast<std::size_t>(std::min<std::uint64_t>(Dlugosc, TOknoPliku::ROZMIAR));
        const unsigned char *P = fOknoDanych.Czytaj(fPlik.Plik(), Od, Ile);
        if (!P) {
            Blad =
                fSciezka + ": "
                + (std::ferror(fPlik.Plik()) ? TBladSystemu::OpisBajty(errno) : "nieoczekiwany koniec pliku");
            return false;
        }
        if (!Wy.Pisz(P, Ile, Blad))
            return false;
        Od += Ile;
        Dlugosc -= Ile;
    }
    return true;
}

// Compared by subtraction, so a huge offset cannot wrap round and pass.
bool TPoprzednieArchiwum::Czytaj(std::uint64_t Od, void *Dokad, std::size_t Ile)
{
    return Od <= fRozmiar && Ile <= fRozmiar - Od
           && fseeko(fPlik.Plik(), static_cast<off_t>(Od), SEEK_SET) == 0
           && std::fread(Dokad, 1, Ile, fPlik.Plik()) == Ile;
}

// False means a malformed record, which makes Otworz reject the archive; a sound record that
// cannot be reused gives true with R.Stan unset. Also leaves the name and extra fields in fNazwa
// and fDodatki, and Odczytaj relies on fNazwa.
bool TPoprzednieArchiwum::CzytajRekord(std::uint64_t Poz, TRekord &R)
{
    if (Poz > fKoniecSpisu || fKoniecSpisu - Poz < TFormatZip::DL_CENTRALNEGO)
        return false;
    const unsigned char *Stale = fOknoSpisu.Czytaj(fPlik.Plik(), Poz, 46);
    if (!Stale || TFormatZip::Wez32(Stale) != TFormatZip::SYGN_CENTRALNY)
        return false;
    // Copied out because the next read through the same window may overwrite it.
    unsigned char S[46];
    std::memcpy(S, Stale, 46);
    const std::uint32_t DlNazwy = TFormatZip::Wez16(S + 28), DlDodatkow = TFormatZip::Wez16(S + 30),
                        DlKomentarza = TFormatZip::Wez16(S + 32);
    R.Dlugosc = 46u + DlNazwy + DlDodatkow + DlKomentarza;
    if (R.Dlugosc > fKoniecSpisu - Poz)
        return false;
    // Two 16-bit lengths add up to at most 131070, well within one window.
    const unsigned char *Reszta = fOknoSpisu.Czytaj(fPlik.Plik(), Poz + 46, DlNazwy + DlDodatkow);
    if (!Reszta)
        return false;
    fNazwa.assign(reinterpret_cast<const char *>(Reszta), DlNazwy);
    fDodatki.assign(Reszta + DlNazwy, Reszta + DlNazwy + DlDodatkow);
    const std::uint16_t Flagi = static_cast<std::uint16_t>(TFormatZip::Wez16(S + 8));
    R.Metoda = static_cast<std::uint16_t>(TFormatZip::Wez16(S + 10));
    R.Crc = TFormatZip::Wez32(S + 16);
    R.Skompresowany = TFormatZip::Wez32(S + 20);
    R.Rozmiar = TFormatZip::Wez32(S + 24);
    R.Lokalny = TFormatZip::Wez32(S + 42);
    const unsigned char *Stan = nullptr;
    bool Aes = false;
    std::uint16_t MetodaAes = 0;
    const unsigned char *D = fDodatki.data();
    for (std::size_t i = 0; i + 4 <= fDodatki.size();) {
        const std::uint32_t Id = TFormatZip::Wez16(D + i), Dl = TFormatZip::Wez16(D + i + 2);
        if (i + 4 + Dl > fDodatki.size())
            return false;
        const unsigned char *P = D + i + 4;
        if (Id == TFormatZip::ID_ZIP64) {
            std::size_t k = 0;
            // The ZIP64 field holds only the values whose 32-bit form is at its maximum, in this
            // fixed order. If Rozmiar and Lokalny are at it and Skompresowany is not, the bytes at
            // 0 give Rozmiar and those at 8 give Lokalny.
            const auto Pole = [&](std::uint64_t &V) {
                if (V != TFormatZip::MAX32)
                    return true;
                if (k + 8 > Dl)
                    return false;
                V = TFormatZip::Wez64(P + k);
                k += 8;
                return true;
            };
            if (!Pole(R.Rozmiar) || !Pole(R.Skompresowany) || !Pole(R.Lokalny))
                return false;
        } else if (Id == TRekordStanu::ID) {
            Stan = P;
        } else if (Id == TSzyfrWpisu::IdPola && Dl == TSzyfrWpisu::DlugoscPola) {
            Aes = TFormatZip::Wez16(P) == 2 && P[2] == 'A' && P[3] == 'E' && P[4] == TSzyfrWpisu::Tryb;
            MetodaAes = static_cast<std::uint16_t>(TFormatZip::Wez16(P + 5));
        } else if (Id == TSzyfrWpisu::IdWeryfikatora && fWeryfikator.empty()) {
            fWeryfikator.assign(reinterpret_cast<const char *>(P), Dl);
        }
        i += 4 + Dl;
    }
    // Only the AE-2 form this program writes counts as encrypted; any other encryption is
    // never copied.
    R.Szyfrowany = (Flagi & 1) != 0 && R.Metoda == TSzyfrWpisu::Metoda && Aes;
    R.Wlasciwa = R.Szyfrowany ? MetodaAes : R.Metoda;
    const std::uint64_t Narzut = R.Szyfrowany ? TSzyfrWpisu::Naglowek + TSzyfrWpisu::Stopka : 0;
    // Read once the sizes are known: version 2 takes the size from the record itself.
    TRekordStanu Rs;
    // Data packed at another compression level is not offered for reuse either.
    if (!Stan || !TRekordStanu::Znajdz(fDodatki.data(), fDodatki.size(), R.Rozmiar, Rs)
        || Rs.Poziom != TStrumienDeflate::POZIOM)
        return true;
    R.Pola = {Rs.Urzadzenie, Rs.Wezel, Rs.Rozmiar, static_cast<std::uint64_t>(Rs.CzasNs),
              static_cast<std::uint64_t>(Rs.ZmianaNs)};
    R.JestSuma = Rs.JestSuma;
    R.Suma = Rs.Suma;
    const std::uint16_t Metoda = Rs.Metoda;
    // Encrypted data is checked by its checksum only: it cannot be inflated without the key.
    R.Stan = R.Rozmiar == R.Pola[2] && R.Rozmiar != 0 && R.Wlasciwa == Metoda && (!R.Szyfrowany || R.JestSuma)
             && (Metoda == TFormatZip::METODA_STORE || Metoda == TFormatZip::METODA_DEFLATE)
             && R.Skompresowany >= Narzut
             && (Metoda != TFormatZip::METODA_STORE || R.Skompresowany == R.Rozmiar + Narzut)
             && ((Flagi & 1) == 0 || R.Szyfrowany) && !(DlNazwy > 0 && fNazwa.back() == '/');
    return true;
}
