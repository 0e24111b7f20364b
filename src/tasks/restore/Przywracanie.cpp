/*
 * Restores chosen entries of a backup into a target folder and reports what happened. One work
 * object lives for one run: it resolves the target, collects the entries, checks the archive
 * against the list and tries the password, and a failure in any of these ends the run before an
 * entry is written. Then each entry has its name checked, its parent folders made, a conflict
 * settled and its data written. An entry that fails adds a message to the result and the run goes
 * on. Folder attributes are set after all the data.
 */
#include "tasks/restore/Przywracanie.h"

#include "platform/BladSystemu.h"
#include "platform/LicznikPostepu.h"
#include "platform/PlikiPrzywracania.h"
#include "tasks/archive/SzyfrWpisu.h"
#include "tasks/record/OstatniWynik.h"
#include "tasks/record/RozmiarTekst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_set>

namespace {

using TRodzaj = TPlikiPrzywracania::TRodzaj;
// Size of one read step. Stop requests are looked at once per step, and the value fits the 32-bit
// counters of zlib.
constexpr std::size_t BUFOR = 1 << 20;

// Paths are built and compared as bytes; this gives their text for messages, and Bajty goes the
// other way.
QString Tekst(const std::string &S)
{
    return QFile::decodeName(QByteArray::fromStdString(S));
}

std::string Bajty(const QString &S)
{
    return QFile::encodeName(S).toStdString();
}

struct TZamknijZip
{
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t *Z) const { zip_discard(Z); }
};
struct TZamknijWpis
{
    void operator()(zip_file_t *F) const { zip_fclose(F); }
};
struct TZamknijPlik
{
    void operator()(std::FILE *F) const { std::fclose(F); }
};

// The parts of a stored name, "." and empty parts dropped; false when the name is absolute
// or climbs out with "..".
bool Czesci(const std::string &Nazwa, std::vector<std::string> &Wynik)
{
    Wynik.clear();
    if (!Nazwa.empty() && Nazwa.front() == '/')
        return false;
    std::size_t Od = 0;
    // "a/./b//c" gives a, b, c. The last part ends at the end of the text, which moves Od past it
    // and ends the loop. An empty name or "." succeeds with no parts, so callers have to check for
    // an empty result.
    while (Od <= Nazwa.size()) {
        std::size_t Do = Nazwa.find('/', Od);
        if (Do == std::string::npos)
            Do = Nazwa.size();
        std::string C = Nazwa.substr(Od, Do - Od);
        if (C == "..")
            return false;
        if (!C.empty() && C != ".")
            Wynik.push_back(std::move(C));
        Od = Do + 1;
    }
    return true;
}

// Joins the first Ile parts; Ile must not exceed their number.
std::string Zlacz(const std::vector<std::string> &Czesci, std::size_t Ile)
{
    std::string S;
    for (std::size_t i = 0; i < Ile; ++i) {
        if (i)
            S += '/';
        S += Czesci[i];
    }
    return S;
}

// A restored folder whose mode, time and owner wait until the end of the run, with its full path
// below the target.
struct TFolderDoUstawienia
{
    std::string Sciezka;
    TWpisKopii Wpis;
};

// The state of a single restore. It keeps references to the options and the result, so both must
// outlive it.
class TPraca
{
public:
    // Without a question callback the decision counts as fixed from the start, so Zapytaj is not
    // called when it is empty.
    TPraca(const TPrzywracanie::TOpcje &O, TPrzywracanie::TWynik &W)
        : fOpcje(O), fWynik(W), fBufor(BUFOR), fWlasciciel(TPlikiPrzywracania::MozeZmienicWlasciciela()),
          fDecyzja(O.Konflikt), fStala(!O.Zapytaj), fHaslo(O.Haslo.toUtf8().toStdString())
    {
    }

    void Wykonaj();

private:
    bool Wybrany(const std::vector<std::string> &C) const;
    bool Folder(const std::vector<std::string> &C, std::size_t Ile, std::string &Sciezka,
                const QString &Nazwa);
    bool Wewnatrz(const std::string &Sciezka) const;
    void Wpis(const TWpisKopii &W);
    bool Zapisz(const TWpisKopii &W, const std::string &Folder, const std::string &Imie,
                const std::string &Cel, bool Zastap, const QString &Nazwa);
    bool Odszyfruj(const TWpisKopii &W, TPlikiPrzywracania::TPlik &P, std::uint64_t &Zapisane,
                   const QString &Nazwa);
    bool HasloPasuje(const std::vector<TWpisKopii> &Wpisy);
    void Blad(const QString &T) { fWynik.Bledy << T; }
    // -1 stands for an owner that is not to be set: the process may not change owners, or the
    // entry has none. Gid tests Uid as well, so owner and group are given or left out together.
    std::int64_t Uid(const TWpisKopii &W) const { return fWlasciciel && W.Uid >= 0 ? W.Uid : -1; }
    std::int64_t Gid(const TWpisKopii &W) const { return fWlasciciel && W.Uid >= 0 ? W.Gid : -1; }

    const TPrzywracanie::TOpcje &fOpcje;
    TPrzywracanie::TWynik &fWynik;
    std::vector<char> fBufor;
    bool fWlasciciel;
    TPrzywracanie::TDecyzja fDecyzja;
    bool fStala;      // the same decision for every conflict
    std::string fCel; // the target folder, every link resolved
    std::unique_ptr<zip_t, TZamknijZip> fZip;
    std::unordered_set<std::string> fSprawdzone; // folders known to lie inside the target
    std::unordered_set<std::string> fLinki;      // links this restore made
    // Chosen paths, normalised; an empty set means the whole backup.
    std::unordered_set<std::string> fWybrane;
    std::unordered_set<std::string> fOczyszczone; // folders rid of what killed restores left
    // Filled while entries are restored, applied by Wykonaj at the end.
    std::vector<TFolderDoUstawienia> fFoldery;
    std::string fHaslo; // UTF-8
};

// Reads an encrypted entry's raw bytes: the salt and password check first, then its data.
class TSurowyWpis
{
public:
    // ZIP_FL_ENCRYPTED makes libzip hand out the stored bytes, neither decrypted nor inflated, so
    // no password is given to it. A failed open leaves fF null, and Otwarty must be asked before
    // Czytaj.
    TSurowyWpis(zip_t *Z, std::uint64_t Indeks) : fF(zip_fopen_index(Z, Indeks, ZIP_FL_ENCRYPTED)) {}
    ~TSurowyWpis()
    {
        if (fF)
            zip_fclose(fF);
    }
    TSurowyWpis(const TSurowyWpis &) = delete;
    TSurowyWpis &operator=(const TSurowyWpis &) = delete;
    [[nodiscard]] bool Otwarty() const { return fF != nullptr; }
    // Exactly N bytes, false when the entry ends first or cannot be read.
    bool Czytaj(unsigned char *Dokad, std::size_t N)
    {
        // zip_fread may return fewer bytes than asked, so it is repeated until N is reached.
        while (N > 0) {
            const zip_int64_t R = zip_fread(fF, Dokad, N);
            if (R <= 0)
                return false;
            Dokad += R;
            N -= static_cast<std::size_t>(R);
        }
        return true;
    }

private:
    zip_file_t *fF;
};

// The derived keys of an entry whose data starts with the salt and check in `Poczatek`; false
// when the password's check does not match.
bool KluczeWpisu(const std::string &Haslo, const unsigned char (&Poczatek)[TSzyfrWpisu::Naglowek],
                 TSzyfrWpisu &Szyfr)
{
    TSzyfrWpisu::TKlucze K;
    unsigned char Sprawdzenie[TSzyfrWpisu::Naglowek];
    // The keys come from the password and the salt at the start of Poczatek; Zacznij then fills in
    // the header that belongs to them, which must equal the stored one. The check in this format
    // is short, so a match only screens the password, and the authentication code at the end of
    // the entry settles it.
    return TSzyfrWpisu::Wyprowadz(Haslo, Poczatek, K) && Szyfr.Zacznij(K, Sprawdzenie)
           && std::memcmp(Sprawdzenie, Poczatek, sizeof Sprawdzenie) == 0;
}

// The data of an encrypted entry: decrypted, inflated where it is deflated, written to P; its
// authentication code checked at the end, before the file gets its name.
bool TPraca::Odszyfruj(const TWpisKopii &W, TPlikiPrzywracania::TPlik &P, std::uint64_t &Zapisane,
                       const QString &Nazwa)
{
    zip_stat_t St;
    zip_stat_init(&St);
    // Method and stored size are relied on below, so libzip must have marked both as known.
    if (zip_stat_index(fZip.get(), W.Indeks, 0, &St) != 0 || !(St.valid & ZIP_STAT_ENCRYPTION_METHOD)
        || !(St.valid & ZIP_STAT_COMP_SIZE)) {
        Blad(
            QStringLiteral("Nie przywrócono %1: %2").arg(Nazwa, QString::fromUtf8(zip_strerror(fZip.get()))));
        return false;
    }
    if (St.encryption_method != ZIP_EM_AES_256
        || (St.comp_method != ZIP_CM_STORE && St.comp_method != ZIP_CM_DEFLATE)) {
        Blad(
            QStringLiteral("Nie przywrócono %1: nieobsługiwany sposób szyfrowania lub kompresji").arg(Nazwa));
        return false;
    }
    // The stored size includes the salt, the check and the closing code; what is left is the data.
    // A size below this sum is refused, since the unsigned subtraction further down would wrap to
    // a huge length.
    const std::uint64_t Narzut = TSzyfrWpisu::Naglowek + TSzyfrWpisu::Stopka;
    TSurowyWpis F(fZip.get(), W.Indeks);
    unsigned char Poczatek[TSzyfrWpisu::Naglowek];
    if (St.comp_size < Narzut || !F.Otwarty() || !F.Czytaj(Poczatek, sizeof Poczatek)) {
        Blad(QStringLiteral("Nie przywrócono %1: wpis uszkodzony").arg(Nazwa));
        return false;
    }
    TSzyfrWpisu Szyfr;
    if (!KluczeWpisu(fHaslo, Poczatek, Szyfr)) {
        Blad(QStringLiteral("Nie przywrócono %1: %2").arg(Nazwa, TPrzywracanie::NieprawidloweHaslo));
        return false;
    }
    const bool Deflate = St.comp_method == ZIP_CM_DEFLATE;
    z_stream Z{};
    // Negative window bits select raw deflate, the form ZIP stores, without a zlib header.
    if (Deflate && inflateInit2(&Z, -15) != Z_OK) {
        Blad(QStringLiteral("Nie przywrócono %1: brak pamięci").arg(Nazwa));
        return false;
    }
    // Set up only after inflateInit2 succeeded; it frees the inflater on each return below.
    const auto Koniec = qScopeGuard([&] {
        if (Deflate)
            inflateEnd(&Z);
    });
    std::vector<unsigned char> We(BUFOR);
    uLong Crc = crc32(0L, Z_NULL, 0);
    // Stored data has no end marker, so its stream counts as finished from the start.
    bool KoniecStrumienia = !Deflate;
    // Takes plain data only, so the checksum and the size refer to the restored file. The size is
    // tested before the write: an entry that unpacks to more than its declared size stops here,
    // and the block that goes over is not written.
    const auto Oddaj = [&](const unsigned char *D, std::size_t N) {
        Crc = crc32_z(Crc, D, N);
        Zapisane += N;
        if (fOpcje.Postep)
            fOpcje.Postep->DodajBajty(static_cast<std::int64_t>(N));
        if (Zapisane > W.Rozmiar || !P.Pisz(D, N)) {
            Blad(Zapisane > W.Rozmiar ? QStringLiteral("Nie przywrócono %1: wpis uszkodzony").arg(Nazwa)
                                      : Tekst(P.Blad()));
            return false;
        }
        return true;
    };
    std::uint64_t Zostalo = St.comp_size - Narzut;
    while (Zostalo > 0) {
        const std::size_t Ile = static_cast<std::size_t>(std::min<std::uint64_t>(Zostalo, We.size()));
        if (!F.Czytaj(We.data(), Ile)) {
            Blad(QStringLiteral("Nie przywrócono %1: wpis uszkodzony").arg(Nazwa));
            return false;
        }
        Zostalo -= Ile;
        // Decrypts in place, so We holds plain or deflated data from here on.
        Szyfr.Odszyfruj(We.data(), Ile);
        if (!Deflate) {
            if (!Oddaj(We.data(), Ile))
                return false;
        } else {
            Z.next_in = We.data();
            Z.avail_in = static_cast<uInt>(Ile);
            while (Z.avail_in > 0 && !KoniecStrumienia) {
                Z.next_out = reinterpret_cast<Bytef *>(fBufor.data());
                Z.avail_out = static_cast<uInt>(fBufor.size());
                const int R = inflate(&Z, Z_NO_FLUSH);
                // Z_BUF_ERROR only says that no progress was possible with the present buffers, so
                // it is not treated as damage; the inner loop is left and the next block read.
                if (R != Z_OK && R != Z_STREAM_END && R != Z_BUF_ERROR) {
                    Blad(QStringLiteral("Nie przywrócono %1: wpis uszkodzony").arg(Nazwa));
                    return false;
                }
                KoniecStrumienia = R == Z_STREAM_END;
                if (!Oddaj(reinterpret_cast<const unsigned char *>(fBufor.data()),
                           fBufor.size() - Z.avail_out))
                    return false;
                if (R == Z_BUF_ERROR)
                    break;
            }
        }
        // A stop is marked in the result without an error message, so that it is not reported as a
        // failed entry.
        if (fOpcje.Przerwij && fOpcje.Przerwij()) {
            fWynik.Przerwano = true;
            return false;
        }
    }
    // The code directly follows the data in the raw stream, so this read is right only because the
    // loop took exactly comp_size minus Narzut bytes.
    unsigned char Kod[TSzyfrWpisu::Stopka], Wyliczony[TSzyfrWpisu::Stopka];
    if (!F.Czytaj(Kod, sizeof Kod) || !Szyfr.Zakoncz(Wyliczony)
        || std::memcmp(Kod, Wyliczony, sizeof Kod) != 0) {
        Blad(
            QStringLiteral("Nie przywrócono %1: kod uwierzytelnienia (HMAC) się nie zgadza (wpis uszkodzony)")
                .arg(Nazwa));
        return false;
    }
    // AE-2 leaves the CRC out (the code stands for it); AE-1 keeps it.
    if (!KoniecStrumienia || Zapisane != W.Rozmiar
        || (W.Crc != 0 && static_cast<std::uint32_t>(Crc) != W.Crc)) {
        Blad(QStringLiteral("Nie przywrócono %1: błąd sumy kontrolnej CRC-32 (wpis uszkodzony)").arg(Nazwa));
        return false;
    }
    return true;
}

// The password against the first encrypted entry, before anything is written.
// Haslo against the first encrypted file of the archive Z that can be read.
bool PasujeDoArchiwum(zip_t *Z, const std::vector<TWpisKopii> &Wpisy, const std::string &Haslo)
{
    // The first encrypted file whose header can be read decides. With no such file the answer is
    // true, as there is nothing to test the password on.
    for (const TWpisKopii &W : Wpisy) {
        if (!W.Zaszyfrowany || W.Rodzaj != TWpisKopii::TRodzaj::Plik)
            continue;
        TSurowyWpis F(Z, W.Indeks);
        unsigned char Poczatek[TSzyfrWpisu::Naglowek];
        if (!F.Otwarty() || !F.Czytaj(Poczatek, sizeof Poczatek))
            continue; // a damaged entry is reported when it comes
        TSzyfrWpisu Szyfr;
        // An empty password is refused without deriving keys.
        return !Haslo.empty() && KluczeWpisu(Haslo, Poczatek, Szyfr);
    }
    return true;
}

bool TPraca::HasloPasuje(const std::vector<TWpisKopii> &Wpisy)
{
    if (PasujeDoArchiwum(fZip.get(), Wpisy, fHaslo))
        return true;
    // One message for the whole archive, instead of the same one for each encrypted entry.
    Blad(TPrzywracanie::NieprawidloweHaslo);
    return false;
}

// An entry is chosen when its own path or a folder above it is. With "docs" chosen, "docs/a.txt"
// matches at its first part, while "docs2/a.txt" does not, because whole parts are compared.
bool TPraca::Wybrany(const std::vector<std::string> &C) const
{
    if (fWybrane.empty())
        return true;
    std::string S;
    for (const std::string &Czesc : C) {
        if (!S.empty())
            S += '/';
        S += Czesc;
        if (fWybrane.count(S))
            return true;
    }
    return false;
}

// Compares the path with its links resolved. For the target "/srv/out" the slash test refuses
// "/srv/out2", which shares only the text; the target "/" already ends in that slash. A path that
// cannot be resolved counts as outside.
bool TPraca::Wewnatrz(const std::string &Sciezka) const
{
    const std::string R = TPlikiPrzywracania::Rzeczywista(Sciezka);
    return !R.empty()
           && (R == fCel
               || (R.size() > fCel.size() && R.compare(0, fCel.size(), fCel) == 0
                   && (fCel == "/" || R[fCel.size()] == '/')));
}

// Makes sure the first Ile parts lead to a folder inside the target, making what is missing.
bool TPraca::Folder(const std::vector<std::string> &C, std::size_t Ile, std::string &Sciezka,
                    const QString &Nazwa)
{
    Sciezka = fCel;
    for (std::size_t i = 0; i < Ile; ++i) {
        Sciezka += '/';
        Sciezka += C[i];
        // A folder that passed once is not checked again in this run, which saves file system
        // calls for each further entry in it.
        if (fSprawdzone.count(Sciezka))
            continue;
        switch (TPlikiPrzywracania::Rodzaj(Sciezka)) {
        case TRodzaj::Brak: {
            std::string B;
            if (!TPlikiPrzywracania::UtworzFolder(Sciezka, B)) {
                Blad(Tekst(B));
                return false;
            }
            break;
        }
        case TRodzaj::Folder:
            break;
        case TRodzaj::Link:
            // A link that was in the target before may be followed if it ends inside. One made by
            // this run is refused wherever it leads, so that entries of the backup do not redirect
            // later ones.
            if (fLinki.count(Sciezka) || !Wewnatrz(Sciezka)) {
                Blad(QStringLiteral("Odrzucono %1: ścieżka prowadzi przez dowiązanie symboliczne poza folder "
                                    "docelowy")
                         .arg(Nazwa));
                return false;
            }
            break;
        default:
            Blad(QStringLiteral("Nie przywrócono %1: na miejscu folderu %2 jest plik")
                     .arg(Nazwa, Tekst(Sciezka)));
            return false;
        }
        fSprawdzone.insert(Sciezka);
    }
    return true;
}

// Writes one link or file. Folder and Imie open the output, but Cel and Zastap take effect only in
// Zamknij at the end, so a return before that leaves the final name untouched. An open fZip means
// the data comes from an archive, otherwise from a dated folder. False means that an error was
// added or the run was stopped.
bool TPraca::Zapisz(const TWpisKopii &W, const std::string &Folder, const std::string &Imie,
                    const std::string &Cel, bool Zastap, const QString &Nazwa)
{
    if (W.Rodzaj == TWpisKopii::TRodzaj::Link) {
        std::string Docel;
        if (fZip) {
            std::unique_ptr<zip_file_t, TZamknijWpis> F(zip_fopen_index(fZip.get(), W.Indeks, 0));
            zip_int64_t N = 0;
            // In an archive the data of a link entry is its target. The limit keeps a wrong size
            // from claiming a large buffer; such an entry leaves N at 0 and is reported below.
            if (F && W.Rozmiar < 65536) {
                Docel.resize(static_cast<std::size_t>(W.Rozmiar));
                N = zip_fread(F.get(), Docel.data(), Docel.size());
            }
            if (!F || N != static_cast<zip_int64_t>(W.Rozmiar)) {
                Blad(QStringLiteral("Nie można odczytać dowiązania %1 z archiwum").arg(Nazwa));
                return false;
            }
        } else {
            std::error_code Ec;
            Docel = std::filesystem::read_symlink(Bajty(fOpcje.Kopia.Sciezka) + "/" + W.Nazwa, Ec).native();
            if (Ec) {
                Blad(QStringLiteral("Nie można odczytać dowiązania %1").arg(Nazwa));
                return false;
            }
        }
        std::string B;
        if (!TPlikiPrzywracania::UtworzLink(Docel, Cel, Zastap, W.CzasNs, Uid(W), Gid(W), B)) {
            Blad(Tekst(B));
            return false;
        }
        // Remembered so that Folder refuses to pass through this link and Wpis refuses to put a
        // later entry in its place.
        fLinki.insert(Cel);
        return true;
    }

    TPlikiPrzywracania::TPlik P(Folder, Imie);
    if (!P.Otwarty()) {
        Blad(Tekst(P.Blad()));
        return false;
    }
    std::uint64_t Zapisane = 0;
    uLong Crc = crc32(0L, Z_NULL, 0);
    if (fZip && W.Zaszyfrowany) {
        if (!Odszyfruj(W, P, Zapisane, Nazwa))
            return false;
    } else if (fZip) {
        std::unique_ptr<zip_file_t, TZamknijWpis> F(zip_fopen_index(fZip.get(), W.Indeks, 0));
        if (!F) {
            Blad(QStringLiteral("Nie przywrócono %1: %2")
                     .arg(Nazwa, QString::fromUtf8(zip_strerror(fZip.get()))));
            return false;
        }
        for (;;) {
            const zip_int64_t N = zip_fread(F.get(), fBufor.data(), fBufor.size());
            if (N < 0) {
                // libzip checks the CRC itself and reports a mismatch as a failed read; it gets
                // its own message, apart from other read errors.
                const zip_error_t *E = zip_file_get_error(F.get());
                Blad(zip_error_code_zip(E) == ZIP_ER_CRC
                         ? QStringLiteral("Nie przywrócono %1: błąd sumy kontrolnej CRC-32 (wpis uszkodzony)")
                               .arg(Nazwa)
                         : QStringLiteral("Nie przywrócono %1: %2")
                               .arg(Nazwa, QString::fromUtf8(zip_file_strerror(F.get()))));
                return false;
            }
            if (N == 0)
                break;
            Crc = crc32_z(Crc, reinterpret_cast<const Bytef *>(fBufor.data()), static_cast<z_size_t>(N));
            if (!P.Pisz(fBufor.data(), static_cast<std::size_t>(N))) {
                Blad(Tekst(P.Blad()));
                return false;
            }
            Zapisane += static_cast<std::uint64_t>(N);
            if (fOpcje.Postep)
                fOpcje.Postep->DodajBajty(N);
            if (fOpcje.Przerwij && fOpcje.Przerwij()) {
                fWynik.Przerwano = true;
                return false;
            }
        }
        // Compared with the size and CRC of the entry list, which was read separately from libzip.
        if (Zapisane != W.Rozmiar || static_cast<std::uint32_t>(Crc) != W.Crc) {
            Blad(QStringLiteral("Nie przywrócono %1: błąd sumy kontrolnej CRC-32 (wpis uszkodzony)")
                     .arg(Nazwa));
            return false;
        }
    } else {
        // The walk of a dated folder gives no checksum, so this branch copies to the end of the
        // file without comparing one.
        const std::string Zrodlo = Bajty(fOpcje.Kopia.Sciezka) + "/" + W.Nazwa;
        std::unique_ptr<std::FILE, TZamknijPlik> F(std::fopen(Zrodlo.c_str(), "rb"));
        if (!F) {
            Blad(Tekst(Zrodlo + ": " + TBladSystemu::OpisBajty(errno)));
            return false;
        }
        for (;;) {
            const std::size_t N = std::fread(fBufor.data(), 1, fBufor.size(), F.get());
            if (N == 0) {
                // fread returns 0 both at the end and on an error; ferror tells them apart, so a
                // read error does not pass for a complete file.
                if (std::ferror(F.get())) {
                    Blad(Tekst(Zrodlo + ": " + TBladSystemu::OpisBajty(errno)));
                    return false;
                }
                break;
            }
            if (!P.Pisz(fBufor.data(), N)) {
                Blad(Tekst(P.Blad()));
                return false;
            }
            Zapisane += N;
            if (fOpcje.Postep)
                fOpcje.Postep->DodajBajty(static_cast<std::int64_t>(N));
            if (fOpcje.Przerwij && fOpcje.Przerwij()) {
                fWynik.Przerwano = true;
                return false;
            }
        }
    }
    // Mode, time and owner are set while the file is still open and before it gets its name, so it
    // appears under Cel with its attributes in place.
    if (!P.Ustaw(W.Tryb, W.CzasNs, Uid(W), Gid(W)) || !P.Zamknij(Cel, Zastap)) {
        Blad(Tekst(P.Blad()));
        return false;
    }
    // Added only after Zamknij succeeded, so the total covers finished files alone.
    fWynik.Bajty += static_cast<qint64>(Zapisane);
    return true;
}

// Takes one entry from name check to written file. The order matters: the name is refused first,
// then the selection applied, and only then is anything made on disk.
void TPraca::Wpis(const TWpisKopii &W)
{
    const QString Nazwa = Tekst(W.Nazwa);
    std::vector<std::string> C;
    if (!Czesci(W.Nazwa, C)) {
        Blad(QStringLiteral("Odrzucono %1: nazwa prowadzi poza folder docelowy").arg(Nazwa));
        return;
    }
    // These are passed over without a message: a name that means the target itself, an entry that
    // was not chosen, and kinds other than file, folder and link.
    if (C.empty() || !Wybrany(C) || W.Rodzaj == TWpisKopii::TRodzaj::Inny)
        return;
    std::string Rodzic;
    if (!Folder(C, C.size() - 1, Rodzic, Nazwa))
        return;
    // insert reports true only on the first visit, so leftovers are removed once for each parent
    // path, before an entry is written through it.
    if (fOczyszczone.insert(Rodzic).second)
        TPlikiPrzywracania::UsunPorzucone(Rodzic);
    const std::string Cel = Rodzic + "/" + C.back();
    const TRodzaj Jest = TPlikiPrzywracania::Rodzaj(Cel);
    // A folder that already exists is merged into without asking. The entry is kept for the end of
    // the run, when its attributes are applied.
    if (W.Rodzaj == TWpisKopii::TRodzaj::Folder) {
        std::string S;
        if (Folder(C, C.size(), S, Nazwa))
            fFoldery.push_back({S, W});
        return;
    }
    if (fOpcje.Postep)
        fOpcje.Postep->Plik(Cel);
    bool Zastap = false;
    std::string Docelowa = Cel;
    if (Jest != TRodzaj::Brak) {
        // Tested before the decision, so that not even "replace" lets a repeated name take the
        // place of a link from the same backup.
        if (fLinki.count(Cel)) {
            Blad(QStringLiteral("Odrzucono %1: nazwa powtarza dowiązanie przywrócone wcześniej").arg(Nazwa));
            return;
        }
        TPrzywracanie::TDecyzja D = fDecyzja;
        // Asks for this conflict only, unless the answer covers all of them; then it becomes the
        // fixed decision for the rest of the run.
        if (!fStala) {
            const TPrzywracanie::TOdpowiedz O = fOpcje.Zapytaj(Tekst(Cel));
            D = O.Decyzja;
            if (O.DlaWszystkich) {
                fDecyzja = D;
                fStala = true;
            }
        }
        if (D == TPrzywracanie::TDecyzja::Pomin) {
            ++fWynik.Pominiete;
            return;
        }
        if (D == TPrzywracanie::TDecyzja::Zastap) {
            // Only a file or a link is replaced; a folder in that place stays and the entry is
            // reported.
            if (Jest == TRodzaj::Folder) {
                Blad(QStringLiteral("Nie przywrócono %1: w tym miejscu jest folder").arg(Nazwa));
                return;
            }
            Zastap = true;
        } else {
            // "a.txt" goes to "a (przywrócone 2016-03-01 22-00-00).txt". If that is taken as well,
            // the stamp gets " 2", then " 3", until a free name is found. Zastap stays false,
            // since nothing is to be overwritten.
            const QString Obok = TPrzywracanie::NazwaObok(Tekst(C.back()), fOpcje.Kopia.Stempel);
            Docelowa = Rodzic + "/" + Bajty(Obok);
            for (int n = 2; TPlikiPrzywracania::Rodzaj(Docelowa) != TRodzaj::Brak; ++n)
                Docelowa = Rodzic + "/"
                           + Bajty(TPrzywracanie::NazwaObok(
                               Tekst(C.back()), fOpcje.Kopia.Stempel + QStringLiteral(" %1").arg(n)));
        }
    }
    const bool ObokIstniejacego = Docelowa != Cel;
    if (Zapisz(W, Rodzic, C.back(), Docelowa, Zastap, Nazwa)) {
        ++fWynik.Pliki;
        if (ObokIstniejacego)
            ++fWynik.Obok;
        if (fOpcje.Postep)
            fOpcje.Postep->PlikGotowy();
    }
}

void TPraca::Wykonaj()
{
    const TKopia &K = fOpcje.Kopia;
    // Noted before mkpath, so that after a wrong password only a folder made by this run is
    // removed.
    const bool BylCel = QFileInfo::exists(fOpcje.Cel);
    if (!QDir().mkpath(fOpcje.Cel)) {
        Blad(QStringLiteral("Nie można utworzyć folderu %1").arg(fOpcje.Cel));
        return;
    }
    // Resolved after mkpath, since the folder has to exist for that. Paths of entries start with
    // this text and Wewnatrz compares against it.
    fCel = TPlikiPrzywracania::Rzeczywista(Bajty(fOpcje.Cel));
    if (fCel.empty()) {
        Blad(QStringLiteral("Nie można otworzyć folderu %1").arg(fOpcje.Cel));
        return;
    }
    // Normalised like the names of entries, so that "docs/" becomes "docs" and Wybrany can find
    // it.
    for (const std::string &S : fOpcje.Sciezki) {
        std::vector<std::string> C;
        if (Czesci(S, C))
            fWybrane.insert(Zlacz(C, C.size()));
    }
    // With every chosen path refused, an empty set would mean the whole backup. The NUL entry
    // keeps the set non-empty and matches no file name, so nothing is restored.
    if (!fOpcje.Sciezki.empty() && fWybrane.empty())
        fWybrane.insert(std::string(1, '\0'));
    std::vector<TWpisKopii> Wpisy;
    std::int64_t Razem = 0;
    const QString BladOdczytu = TKopieZadania::Czytaj(K, [&](const TWpisKopii &W) {
        std::vector<std::string> C;
        // A name that Czesci refuses stays in the list on purpose: Wpis then reports it instead of
        // dropping it silently.
        if (Czesci(W.Nazwa, C) && (C.empty() || !Wybrany(C)))
            return true;
        if (W.Rodzaj == TWpisKopii::TRodzaj::Plik)
            Razem += static_cast<std::int64_t>(W.Rozmiar);
        Wpisy.push_back(W);
        return true;
    });
    // A list that could not be read to the end is not restored in part.
    if (!BladOdczytu.isEmpty()) {
        Blad(BladOdczytu);
        return;
    }
    if (fOpcje.Postep)
        fOpcje.Postep->UstawRazem(Razem, static_cast<std::int64_t>(Wpisy.size()));
    if (K.Rodzaj == TKopia::TRodzaj::Archiwum) {
        int Kod = 0;
        fZip.reset(zip_open(Bajty(K.Sciezka).c_str(), ZIP_RDONLY, &Kod));
        if (!fZip) {
            zip_error_t E;
            zip_error_init_with_code(&E, Kod);
            Blad(QStringLiteral("%1: %2").arg(K.Sciezka, QString::fromUtf8(zip_error_strerror(&E))));
            zip_error_fini(&E);
            return;
        }
        // The central directory read above and libzip's must speak of the same entries.
        if (static_cast<std::uint64_t>(zip_get_num_entries(fZip.get(), 0)) < Wpisy.size()) {
            Blad(QStringLiteral("%1: katalog archiwum nie zgadza się z jego wpisami").arg(K.Sciezka));
            return;
        }
        // Data is later fetched by index, so each index must mean the same entry to libzip as in
        // the list. The raw flag gives the stored bytes without a change of encoding.
        for (const TWpisKopii &W : Wpisy) {
            const char *N = zip_get_name(fZip.get(), W.Indeks, ZIP_FL_ENC_RAW);
            std::string Nazwa = N ? N : "";
            // libzip returns a folder as "docs/", the list has it as "docs"; one closing slash is
            // dropped before comparing.
            if (Nazwa.size() != W.Nazwa.size() && !Nazwa.empty() && Nazwa.back() == '/')
                Nazwa.pop_back();
            if (Nazwa != W.Nazwa) {
                Blad(QStringLiteral("%1: katalog archiwum nie zgadza się z jego wpisami").arg(K.Sciezka));
                return;
            }
        }
        if (!HasloPasuje(Wpisy)) {
            // rmdir removes only an empty folder.
            if (!BylCel)
                QDir().rmdir(fOpcje.Cel);
            return;
        }
    }
    for (const TWpisKopii &W : Wpisy) {
        // Wpis can set Przerwano as well, in the middle of a file, so the flag is tested apart
        // from the callback. A stopped run still goes on to set the attributes of the folders it
        // restored.
        if (fOpcje.Przerwij && fOpcje.Przerwij())
            fWynik.Przerwano = true;
        if (fWynik.Przerwano)
            break;
        Wpis(W);
    }
    // Folders last, the deepest first: writing into a folder changes its time, and a folder
    // without write permission must have its contents first.
    std::stable_sort(fFoldery.begin(), fFoldery.end(),
                     [](const TFolderDoUstawienia &A, const TFolderDoUstawienia &B) {
                         // A path below a folder is longer than the folder's own, so "/t/a/b"
                         // comes before "/t/a".
                         return A.Sciezka.size() > B.Sciezka.size();
                     });
    for (const TFolderDoUstawienia &F : fFoldery) {
        std::string B;
        // The target itself keeps its attributes. An entry with mode 0 gets 0755, as the folder
        // could not be entered otherwise.
        if (F.Sciezka != fCel
            && !TPlikiPrzywracania::UstawFolder(F.Sciezka, F.Wpis.Tryb ? F.Wpis.Tryb : 0755, F.Wpis.CzasNs,
                                                Uid(F.Wpis), Gid(F.Wpis), B))
            Blad(Tekst(B));
    }
    TPlikiPrzywracania::Utrwal(fCel);
}

} // namespace

// One text for the test of the whole archive and for a single entry.
const QString TPrzywracanie::NieprawidloweHaslo = QStringLiteral("Nieprawidłowe hasło archiwum");

bool TPrzywracanie::Zaszyfrowana(const TKopia &Kopia)
{
    if (Kopia.Rodzaj != TKopia::TRodzaj::Archiwum)
        return false;
    // Reading ends at the first encrypted entry. A read error is dropped here, so an unreadable
    // archive gives the answer reached before the error.
    bool Jest = false;
    (void)TKopieZadania::Czytaj(Kopia, [&Jest](const TWpisKopii &W) {
        Jest = W.Zaszyfrowany;
        return !Jest;
    });
    return Jest;
}

// Tests a password without restoring anything. A dated folder accepts any, and so does an archive
// that opens and lists no encrypted file; an archive that cannot be opened gives false.
bool TPrzywracanie::HasloPasuje(const TKopia &Kopia, const QString &Haslo)
{
    if (Kopia.Rodzaj != TKopia::TRodzaj::Archiwum)
        return true;
    std::vector<TWpisKopii> Wpisy;
    (void)TKopieZadania::Czytaj(Kopia, [&Wpisy](const TWpisKopii &W) {
        if (W.Zaszyfrowany && W.Rodzaj == TWpisKopii::TRodzaj::Plik)
            Wpisy.push_back(W);
        // Ends the reading at four candidates. One readable header is enough for the test, the
        // others stand in when earlier ones are damaged.
        return Wpisy.size() < 4;
    });
    int Kod = 0;
    std::unique_ptr<zip_t, TZamknijZip> Z(zip_open(Bajty(Kopia.Sciezka).c_str(), ZIP_RDONLY, &Kod));
    return Z && PasujeDoArchiwum(Z.get(), Wpisy, Haslo.toUtf8().toStdString());
}

TPrzywracanie::TWynik TPrzywracanie::Wykonaj(const TOpcje &Opcje)
{
    TWynik W;
    TPraca(Opcje, W).Wykonaj();
    return W;
}

QString TPrzywracanie::NazwaObok(const QString &Nazwa, const QString &Stempel)
{
    QString S = Stempel;
    // The same form of the time as in the names of backups; Stempel reads it back.
    S.replace(QLatin1Char(':'), QLatin1Char('-'));
    const int Kropka = Nazwa.lastIndexOf(QLatin1Char('.'));
    const QString Dopisek = QStringLiteral(" (przywrócone %1)").arg(S);
    // No dot, or only a leading one as in ".profile", means no extension, so the addition goes to
    // the end. Otherwise it goes before the last dot: "a.tar.gz" becomes "a.tar (przywrócone
    // ...).gz".
    if (Kropka <= 0)
        return Nazwa + Dopisek;
    return Nazwa.left(Kropka) + Dopisek + Nazwa.mid(Kropka);
}

QString TPrzywracanie::Opis(const TWynik &Wynik, const TKopia &Kopia, const QString &Cel)
{
    // The history keeps Polish texts.
    const qint64 N = Wynik.Pliki;
    // Polish plurals follow the last digit, except from 12 to 14: 1 plik, 3 pliki, 22 pliki, but
    // 13, 21 and 113 plików.
    const qint64 D = N % 10, S = N % 100;
    const QString Pliki = N == 1                                   ? QStringLiteral("plik")
                          : D >= 2 && D <= 4 && (S < 12 || S > 14) ? QStringLiteral("pliki")
                                                                   : QStringLiteral("plików");
    // The texts go in with a single arg call, so a "%1" inside the target path is not taken for a
    // placeholder.
    QString T = (TOstatniWynik::PoczatekPrzywrocenia + QStringLiteral("%1 %2 (%3) z kopii %4 do %5"))
                    .arg(N)
                    .arg(Pliki, TekstRozmiaru(Wynik.Bajty, QLocale(QLocale::Polish, QLocale::Poland)),
                         Kopia.Stempel, Cel);
    if (Wynik.Obok > 0)
        T += QStringLiteral("; zapisane obok istniejących: %1").arg(Wynik.Obok);
    if (Wynik.Pominiete > 0)
        T += QStringLiteral("; pominięte istniejące: %1").arg(Wynik.Pominiete);
    if (Wynik.Przerwano)
        T += QStringLiteral("; przerwano");
    // Gives the number of errors but quotes only the first, which keeps the entry short.
    if (!Wynik.Bledy.isEmpty())
        T += QStringLiteral("; błędy: %1: %2").arg(Wynik.Bledy.size()).arg(Wynik.Bledy.constFirst());
    return T;
}
