#include "tasks/archive/Kompresja.h"

#include "platform/BladSystemu.h"
#include "platform/DostepPliku.h"
#include "platform/OperacjePlikowe.h"
#include "tasks/archive/SprawdzenieZip.h"
#include "tasks/archive/ZapisZip.h"
#include "tasks/record/RekordZadania.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The value kept for an entry in a list of (place in the central directory, value) in that
// order; nullptr when the entry has none.
template <typename T>
const T *WedlugIndeksu(const std::vector<std::pair<std::uint64_t, T>> &Lista, std::uint64_t Indeks)
{
    const auto It = std::lower_bound(Lista.begin(), Lista.end(), Indeks,
                                     [](const auto &P, std::uint64_t I) { return P.first < I; });
    return It != Lista.end() && It->first == Indeks ? &It->second : nullptr;
}

const QString POMINIETO = QStringLiteral("Pominięto: ");
const QString ODSTEP = QStringLiteral("  ");

// The warning for an entry of the source left out of the archive.
QString PominietyWpis(const std::string &Sciezka, const std::error_code &Ec)
{
    return QStringLiteral("Pominięto %1: %2")
        .arg(QFile::decodeName(QByteArray::fromStdString(Sciezka)),
             QString::fromLocal8Bit(Ec.message().c_str()));
}
// An empty target would put the archive in whatever folder the process runs in.
const QString BRAK_CELU = QStringLiteral("Nie podano folderu docelowego");

// Bajty and Tekst convert between Qt text and the bytes of the file system. A name that does not
// decode may not survive the way there and back, so files found on disk are opened and stored by
// their native bytes, and Tekst serves messages and filters.
std::string Bajty(const QString &T)
{
    return QFile::encodeName(T).toStdString();
}

QString Tekst(const std::string &T)
{
    return QFile::decodeName(QByteArray::fromStdString(T));
}

QString ZUkosnikiem(QString T)
{
    // An empty text stays empty: it means "no folder given", and a "/" added to it would name the
    // root of the disk.
    if (!T.isEmpty() && !T.endsWith(QLatin1Char('/')))
        T += QLatin1Char('/');
    return T;
}

// Every ":" from the third character on becomes "-".
QString BezDwukropkow(QString T)
{
    for (int i = 2; i < T.size(); ++i)
        if (T[i] == QLatin1Char(':'))
            T[i] = QLatin1Char('-');
    return T;
}

QString ZnakNul(const QString &T)
{
    // A NUL is shown as a visible \0, so the message itself is not cut short at it.
    return QString(T).replace(QChar(u'\0'), QStringLiteral("\\0"));
}

// Paths are refused as the folder tasks refuse them: a NUL would cut the path short, and a
// relative one would be resolved against whatever folder the program runs in.
QString BladSciezki(const QString &Sciezka, bool Zrodlowy)
{
    const QString Co = Zrodlowy ? QStringLiteral("Folder źródłowy") : QStringLiteral("Folder docelowy");
    if (Sciezka.contains(QChar(u'\0')))
        return Co + QStringLiteral(" zawiera znak NUL: ") + ZnakNul(Sciezka);
    // An empty path is not absolute and is refused here too, so a caller that allows an empty
    // folder must skip it first.
    if (!QDir::isAbsolutePath(Sciezka))
        return Co + QStringLiteral(" nie jest ścieżką bezwzględną: ") + Sciezka;
    return QString();
}

QString Kolizja(const QString &Archiwum)
{
    return QStringLiteral("Archiwum %1 już istnieje (czy inne zadanie o podobnej nazwie zapisuje do tego "
                          "samego folderu?). Niczego nie zastąpiono.")
        .arg(Archiwum);
}

// Plain, case-sensitive substring search over the whole path, without wildcards. Phrases are not
// trimmed: "tmp, cache" gives "tmp" and " cache", the second matching only with its blank.
bool Pasuje(const QString &Sciezka, const QStringList &Frazy)
{
    for (const QString &F : Frazy)
        if (Sciezka.contains(F, Qt::CaseSensitive))
            return true;
    return false;
}

QStringList Linie(const QString &T)
{
    QStringList Wynik;
    for (QString L : T.split(QLatin1Char('\n'))) {
        // Text with Windows line ends would otherwise leave a carriage return at the end of each
        // folder name, and no such folder would be found.
        if (L.endsWith(QLatin1Char('\r')))
            L.chop(1);
        Wynik << L;
    }
    return Wynik;
}

// Entries of one folder, sorted by name so that archives are reproducible.
std::vector<fs::directory_entry> Zawartosc(const fs::path &Folder, std::error_code &Ec)
{
    std::vector<fs::directory_entry> Wynik;
    fs::directory_iterator It(Folder, Ec);
    // An error partway ends the loop with Ec set, and the entries read so far are returned, so the
    // caller has to look at Ec to know whether the list is whole.
    for (; !Ec && It != fs::directory_iterator(); It.increment(Ec))
        Wynik.push_back(*It);
    std::sort(Wynik.begin(), Wynik.end(), [](const auto &A, const auto &B) {
        return A.path().filename().native() < B.path().filename().native();
    });
    return Wynik;
}

// A file whose status changed this close to the listing could change again within the same
// step of the file system's time stamps, unseen by a later run: such files carry no state to
// reuse. The step is the clock's tick where stamps have nanoseconds, and up to 2 s where they
// hold whole seconds (ext4 with small inodes, FAT, many network file systems).

struct TPraca
{
    const TKompresja::TDane &Dane;
    TKompresja::TWynik &Wynik;
    TZapisZip Zapis;
    QSet<QByteArray> Nazwy; // names already in the archive, as bytes (not every name is UTF-8)
    // Only folders packed side by side can give two entries one name; one tree cannot, and a
    // set of all its names would cost more than the entries themselves.
    bool Powtorzenia = false;
    // Taken when the object is created, before any folder is listed, so a change made during the
    // run always counts as too recent in UstawKlucz.
    std::int64_t Poczatek = TDostepPliku::ZegarNs();

    void UstawKlucz(TZapisZip::TWpis &W, const TDostepPliku::TOpis &Opis) const
    {
        const std::int64_t Krok = TDostepPliku::KrokCzasuNs(Opis);
        if (Opis.ZmianaNs >= Poczatek - Krok || Opis.CzasNs >= Poczatek - Krok)
            return;
        W.Klucz.Jest = true;
        W.Klucz.Urzadzenie = Opis.Urzadzenie;
        W.Klucz.Wezel = Opis.Wezel;
        W.Klucz.CzasNs = Opis.CzasNs;
        W.Klucz.ZmianaNs = Opis.ZmianaNs;
    }

    // Once true it stays true, because the answer is kept in Wynik.Przerwano. Loops can therefore
    // just leave, and the code after them asks again and gets the same answer.
    bool Przerwane()
    {
        if (Dane.Przerwij && Dane.Przerwij())
            Wynik.Przerwano = true;
        return Wynik.Przerwano;
    }

    void Dodaj(TZapisZip::TWpis W)
    {
        if (Powtorzenia) {
            const QByteArray Klucz = QByteArray::fromStdString(W.Nazwa);
            // The first entry of a name wins and later ones are dropped without a message. This
            // happens when a listed folder lies inside another: with /dane/ and /dane/a/ both
            // listed, the file a/x would come twice.
            if (Nazwy.contains(Klucz))
                return;
            Nazwy.insert(Klucz);
        }
        Zapis.Dodaj(W);
    }

    // Adds everything below `Folder`, named `Nazwa` + "/" + relative path (`Nazwa` may be
    // empty for the base folder itself).
    void DodajDrzewo(const fs::path &Folder, const std::string &Nazwa, bool Podfolder = false)
    {
        std::error_code Ec;
        const auto Wpisy = Zawartosc(Folder, Ec);
        if (Ec) {
            // A listed folder that cannot be read is skipped as a missing one is; a folder
            // within the tree is an entry of the source that is left out with a warning.
            if (Podfolder)
                Wynik.Uwagi << PominietyWpis(Folder.native(), Ec);
            else
                Wynik.Blad += POMINIETO + Tekst(Folder.native()) + ODSTEP;
            return;
        }
        for (const auto &E : Wpisy) {
            if (Przerwane())
                return;
            const std::string Sciezka = E.path().native();
            const std::string Nazwa2 =
                (Nazwa.empty() ? std::string() : Nazwa + "/") + E.path().filename().native();
            TDostepPliku::TOpis Opis;
            if (!TDostepPliku::Opisz(Sciezka, Opis))
                continue;
            TZapisZip::TWpis W;
            W.Nazwa = Nazwa2;
            W.Czas = Opis.Czas;
            W.Tryb = Opis.Tryb;
            W.JestWlasciciel = true;
            W.Uid = Opis.Uid;
            W.Gid = Opis.Gid;
            if (Opis.Rodzaj == TDostepPliku::TRodzaj::Folder) {
                W.Rodzaj = TZapisZip::TRodzaj::Folder;
                Dodaj(W);
                DodajDrzewo(E.path(), Nazwa2, true);
            } else if (Opis.Rodzaj == TDostepPliku::TRodzaj::Plik) {
                if (!TDostepPliku::Czytelny(Sciezka)) {
                    Wynik.Uwagi << PominietyWpis(Sciezka, std::error_code(errno, std::generic_category()));
                    continue;
                }
                W.Rodzaj = TZapisZip::TRodzaj::Plik;
                W.Sciezka = Sciezka;
                W.Rozmiar = Opis.Rozmiar;
                UstawKlucz(W, Opis);
                Dodaj(std::move(W));
            } else if (Opis.Rodzaj == TDostepPliku::TRodzaj::Link) {
                const fs::path Cel = fs::read_symlink(E.path(), Ec);
                if (Ec)
                    continue;
                W.Rodzaj = TZapisZip::TRodzaj::Link;
                W.Sciezka = Cel.native();
                W.Rozmiar = W.Sciezka.size();
                Dodaj(std::move(W));
            } else {
                // Sockets, pipes and devices hold no data to keep; as zip -r does, say so.
                Wynik.Uwagi << QStringLiteral("Pominięto plik specjalny (potok, gniazdo lub urządzenie): ")
                                   + Tekst(Sciezka);
            }
        }
    }

    // Writes the collected entries under a temporary name beside the archive, flushes it and
    // gives it its final name only when all of that succeeded.
    // Temporary files of this task's earlier runs that a crash or power loss left behind. One
    // untouched for an hour belongs to no writer that is still working.
    static void UsunPorzucone(const QString &Archiwum)
    {
        const QFileInfo Info(Archiwum);
        // Cuts the 23 characters of the stamp and ".zip" off the file name, so "baza-yyyy-mm-dd
        // hh-nn-ss.zip" leaves "baza-".
        const QString Poczatek = Info.fileName().chopped(QStringLiteral("yyyy-mm-dd hh-nn-ss.zip").size());
        const QString Koncowka = QStringLiteral(".zip.part");
        QDir Folder = Info.dir();
        const QDateTime Granica = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (const QFileInfo &P :
             Folder.entryInfoList({Poczatek + QStringLiteral("*") + Koncowka + QStringLiteral("*")},
                                  QDir::Files | QDir::Hidden | QDir::CaseSensitive)) {
            const QString N = P.fileName();
            // The wildcard also finds files of tasks whose names merely begin alike. Exactly 19
            // characters must stand between the prefix and ".zip.part": for "baza-", the file of a
            // task "baza-dwa" has "dwa-" in front of its stamp, the ending is 4 characters too far
            // on and the file is kept. Anything may follow ".part", since the ZIP library adds its
            // own suffix.
            if (N.size() >= Poczatek.size() + 19 + Koncowka.size() && N.startsWith(Poczatek)
                && N.mid(Poczatek.size() + 19, Koncowka.size()) == Koncowka
                && !N.mid(Poczatek.size(), 19).contains(QLatin1Char('.'))
                && P.lastModified().toUTC() < Granica)
                QFile::remove(P.filePath());
        }
    }

    bool Zapisz(const QString &Archiwum)
    {
        // The ZIP library writes "<name>.XXXXXX" first and renames it.
        const QString ZaDluga = TOperacjePlikowe::ZaDlugaSciezka(Archiwum + QStringLiteral(".part.XXXXXX"));
        if (!ZaDluga.isEmpty()) {
            Wynik.Blad = QStringLiteral("Nie można zapisać archiwum. ") + ZaDluga;
            return false;
        }
        UsunPorzucone(Archiwum);
        // An archive of no entries is valid, but common tools report it as an error and it
        // would count as the newest backup.
        if (Zapis.Liczba() == 0) {
            Wynik.Uwagi << QStringLiteral(
                "Nie utworzono archiwum: nie ma niczego do spakowania (folder źródłowy "
                "jest pusty)");
            return false;
        }
        if (TOperacjePlikowe::Istnieje(Archiwum)) {
            Wynik.Blad = Kolizja(Archiwum);
            return false;
        }
        const std::string Docelowe = Bajty(Archiwum);
        const std::string Tymczasowe = Docelowe + ".part";
        // UTF-8, as 7-Zip and WinZip take a password.
        Zapis.Szyfruj(Dane.Haslo.toUtf8().toStdString());
        QString Poprzednie;
        if (Dane.PonowneUzycie) {
            Poprzednie =
                TKompresja::Najnowsze(Archiwum.chopped(QStringLiteral("yyyy-mm-dd hh-nn-ss.zip").size()));
            if (!Poprzednie.isEmpty())
                Zapis.UzyjPoprzedniego(Bajty(Poprzednie));
        }
        // The ZIP library gives its temporary file the mode of the file it replaces: an
        // owner-only file made first keeps the archive from others from its first byte on.
        std::string Blad = Bajty(TOperacjePlikowe::UtworzPlikPrywatny(Tekst(Tymczasowe)));
        if (Blad.empty()) {
            Blad = Zapis.Zapisz(
                Tymczasowe, [this] { return Przerwane(); }, Dane.Postep);
            if (!Zapis.Uwaga().empty())
                Wynik.Uwagi << QStringLiteral("Poprzednie archiwum pominięte: ") + Tekst(Zapis.Uwaga());
            for (const std::string &P : Zapis.Pominiete())
                Wynik.Uwagi << QStringLiteral("Pominięto ") + Tekst(P);
            const TZapisZip::TUszkodzenie &U = Zapis.Uszkodzenie();
            if (U.Wpisy > 0) {
                Wynik.UszkodzonePoprzednie = Poprzednie;
                Wynik.OpisUszkodzenia = Tekst(U.Wpis + ": " + U.Powod);
                const QString Wpisy =
                    U.Wpisy > 1 ? QStringLiteral(" i %1 innych").arg(U.Wpisy - 1) : QString();
                Wynik.Uwagi << QStringLiteral(
                                   "Poprzednie archiwum %1 jest uszkodzone (%2%3); plik spakowano na nowo")
                                   .arg(QFileInfo(Poprzednie).fileName(), Tekst(U.Wpis), Wpisy);
            }
            for (const std::string &Z : Zapis.Zmienione())
                Wynik.Uwagi << QStringLiteral(
                                   "Plik zmienił się podczas kompresji (zapisano to, co odczytano): ")
                                   + Tekst(Z);
        }
        if (Blad.empty())
            Blad = Bajty(TOperacjePlikowe::UstawPrywatny(Tekst(Tymczasowe)));
        if (Blad.empty())
            Blad = TDostepPliku::Utrwal(Tymczasowe);
        if (Blad.empty() && Dane.Sprawdzaj && !Przerwane()) {
            if (TKompresja::PrzedSprawdzeniem)
                TKompresja::PrzedSprawdzeniem(Tekst(Tymczasowe));
            TSprawdzenieZip::TOpcje O;
            O.Rozpakuj = &Zapis.Nowe();
            O.KluczMac = [this](std::uint64_t Indeks) -> const unsigned char * {
                const auto *K = WedlugIndeksu(Zapis.KluczeMac(), Indeks);
                return K ? K->data() : nullptr;
            };
            O.Kawalki = [this](std::uint64_t Indeks) { return WedlugIndeksu(Zapis.Kawalki(), Indeks); };
            O.Przerwij = [this] { return Przerwane(); };
            const TSprawdzenieZip::TWynik S = TSprawdzenieZip::Sprawdz(Tymczasowe, O);
            if (!S.Dobre && !S.Przerwano)
                Blad = Bajty(TKompresja::BladSprawdzenia(Tekst(S.Opis())));
            Wynik.Sprawdzone = S.Dobre;
        }
        if (Blad.empty() && !Przerwane()) {
            Blad = Bajty(TOperacjePlikowe::ZmienNazweBezZastepowania(Tekst(Tymczasowe), Archiwum));
            if (Blad.empty())
                (void)TDostepPliku::Utrwal(Docelowe);
        }
        if (Przerwane() || !Blad.empty()) {
            std::error_code Ec;
            fs::remove(Tymczasowe, Ec);
            // The user knows the archive's name, not the temporary one it is written under.
            Wynik.Blad =
                Przerwane() ? QStringLiteral("Przerwano") : Tekst(Blad).replace(Tekst(Tymczasowe), Archiwum);
            return false;
        }
        Wynik.Archiwum = Archiwum;
        Wynik.Skopiowane = static_cast<int>(Zapis.Skopiowane());
        return true;
    }
};

TKompresja::TWynik KompresujKatalog(const TKompresja::TDane &Dane)
{
    TKompresja::TWynik Wynik;
    TPraca Praca{Dane, Wynik, {}, {}};
    const QString Zrodlo = ZUkosnikiem(Dane.Zrodlo.trimmed());
    const QString Cel = ZUkosnikiem(Dane.Cel.trimmed());
    const QStringList Frazy = Dane.Pomin.split(QLatin1Char(','), Qt::SkipEmptyParts);

    QStringList Lista;
    for (const QString &L : Linie(Dane.ZrodloLista))
        if (!L.trimmed().isEmpty())
            Lista << ZUkosnikiem(L);
    if (Cel.isEmpty()) {
        Wynik.Blad = BRAK_CELU;
        return Wynik;
    }
    for (const QString &Folder : Lista + QStringList{Zrodlo}) {
        if (Folder.isEmpty())
            continue;
        Wynik.Blad = BladSciezki(Folder, true);
        if (!Wynik.Blad.isEmpty())
            return Wynik;
    }
    Wynik.Blad = BladSciezki(Cel, false);
    if (!Wynik.Blad.isEmpty())
        return Wynik;
    if (Dane.NazwaBezpieczna.contains(QChar(u'\0'))) {
        Wynik.Blad = QStringLiteral("Nazwa zadania zawiera znak NUL");
        return Wynik;
    }
    bool JestZrodlo = false;
    for (const QString &L : Lista)
        JestZrodlo = JestZrodlo || L.compare(Zrodlo, Qt::CaseInsensitive) == 0;
    if (!Zrodlo.isEmpty() && !JestZrodlo)
        Lista << Zrodlo;

    Praca.Powtorzenia = Lista.size() > 1;
    const QString Baza = Zrodlo.isEmpty() ? QString() : QDir::cleanPath(Zrodlo);
    QSet<QString> Zewnetrzne; // top-level names given to folders outside the base folder
    int Dodane = 0;
    for (const QString &Folder : Lista) {
        if (Praca.Przerwane())
            break;
        if (Pasuje(Folder, Frazy) || !QFileInfo(Folder).isDir()) {
            Wynik.Blad += POMINIETO + Folder + ODSTEP;
            continue;
        }
        const QString Czysty = QDir::cleanPath(Folder);
        QString Nazwa;
        if (!Baza.isEmpty() && Czysty == Baza) {
            Nazwa.clear();
        } else if (!Baza.isEmpty()
                   && Czysty.startsWith(Baza == QLatin1String("/") ? Baza : Baza + QLatin1Char('/'))) {
            Nazwa = Czysty.mid(Baza == QLatin1String("/") ? 1 : Baza.size() + 1);
        } else {
            // A folder outside the base folder keeps its own name as the top level, made
            // unique against the base folder's entries and the other outside folders.
            QString Wlasna = QFileInfo(Czysty).fileName();
            if (Wlasna.isEmpty())
                Wlasna = QStringLiteral("_");
            Nazwa = Wlasna;
            for (int n = 2; Zewnetrzne.contains(Nazwa)
                            || (!Baza.isEmpty() && QFileInfo::exists(Baza + QLatin1Char('/') + Nazwa));
                 ++n)
                Nazwa = Wlasna + QLatin1Char('_') + QString::number(n);
            Zewnetrzne.insert(Nazwa);
        }
        if (!Nazwa.isEmpty()) {
            TDostepPliku::TOpis Opis;
            if (TDostepPliku::Opisz(Bajty(Czysty), Opis)) {
                TZapisZip::TWpis W;
                W.Rodzaj = TZapisZip::TRodzaj::Folder;
                W.Nazwa = Bajty(Nazwa);
                W.Czas = Opis.Czas;
                W.Tryb = Opis.Tryb;
                W.JestWlasciciel = true;
                W.Uid = Opis.Uid;
                W.Gid = Opis.Gid;
                Praca.Dodaj(std::move(W));
            }
        }
        Praca.DodajDrzewo(fs::path(Bajty(Czysty)), Bajty(Nazwa));
        ++Dodane;
    }
    if (Praca.Przerwane()) {
        Wynik.Blad = QStringLiteral("Przerwano");
        return Wynik;
    }
    // With no folder to pack, an empty archive would count as the newest and push a good one
    // out of the limit.
    if (Dodane == 0) {
        if (Wynik.Blad.isEmpty())
            Wynik.Blad = QStringLiteral("Brak folderów do kompresji");
        return Wynik;
    }

    if (const QString BladCelu = TOperacjePlikowe::PrzygotujCel(Cel); !BladCelu.isEmpty()) {
        Wynik.Blad = BladCelu;
        return Wynik;
    }
    const QString Archiwum = TKompresja::NazwaArchiwum(Cel, Dane.NazwaBezpieczna, Dane.Stempel);
    if (!Praca.Zapisz(Archiwum))
        return Wynik;
    const QString BladPrzycinania = TKompresja::Przytnij(
        BezDwukropkow(Cel + Dane.NazwaBezpieczna + QLatin1Char('-')), Dane.Limit, Dane.Uszkodzone);
    if (!BladPrzycinania.isEmpty())
        Wynik.Blad = BladPrzycinania;
    return Wynik;
}

// The key is the first dot and up to three characters after it, or the first four characters when
// there is no dot: "raport.docx" gives ".doc", "a.tar.gz" gives ".tar" and "Makefile" gives
// "Make". It is searched for as a piece of the list's text, case-sensitively. With Wykluczenie the
// answer is turned round, so the list names what to leave out.
bool PasujeRozszerzenie(const QString &Nazwa, const QString &Rozszerzenia, bool Wykluczenie)
{
    const int Kropka = Nazwa.indexOf(QLatin1Char('.'));
    const QString Klucz = Kropka >= 0 ? Nazwa.mid(Kropka, 4) : Nazwa.left(4);
    return Rozszerzenia.contains(Klucz, Qt::CaseSensitive) != Wykluczenie;
}

// Zero accepts every file, a negative code counts minutes and a positive one days. With -30 the
// file must have changed within the last 30 minutes, with 7 within the last 604,800 seconds. The
// code is widened before it is multiplied, so a large one does not overflow int.
bool PasujeWiek(std::time_t Czas, int Kod)
{
    if (Kod == 0)
        return true;
    const std::time_t Teraz = std::time(nullptr);
    if (Kod < 0)
        return Czas >= Teraz + static_cast<std::time_t>(Kod) * 60;
    return Czas >= Teraz - static_cast<std::time_t>(Kod) * 24 * 3600;
}

// Depth first, in listing order; hidden folders and links to folders are not entered.
void ListaFolderow(const fs::path &Folder, std::vector<fs::path> &Lista)
{
    // The start folder goes in without the tests below, so a hidden source folder is still
    // searched, and it is always first in the list, which the caller relies on. A folder that
    // cannot be read still stands in the list itself.
    Lista.push_back(Folder);
    std::error_code Ec;
    for (const auto &E : Zawartosc(Folder, Ec)) {
        const std::string Nazwa = E.path().filename().native();
        std::error_code Ec2;
        if (!Nazwa.empty() && Nazwa[0] != '.' && E.is_directory(Ec2) && !E.is_symlink(Ec2))
            ListaFolderow(E.path(), Lista);
    }
}

TKompresja::TWynik KompresujWgRozszerzenia(const TKompresja::TDane &Dane)
{
    TKompresja::TWynik Wynik;
    TPraca Praca{Dane, Wynik, {}, {}};
    if (Dane.Cel.trimmed().isEmpty()) {
        Wynik.Blad = BRAK_CELU;
        return Wynik;
    }
    Wynik.Blad = BladSciezki(Dane.Zrodlo, true);
    if (Wynik.Blad.isEmpty())
        Wynik.Blad = BladSciezki(Dane.Cel, false);
    if (Wynik.Blad.isEmpty()
        && (Dane.NazwaBezpieczna.contains(QChar(u'\0')) || Dane.ZrodloLista.contains(QChar(u'\0'))))
        Wynik.Blad = QStringLiteral("Nazwa zadania lub lista rozszerzeń zawiera znak NUL");
    if (!Wynik.Blad.isEmpty())
        return Wynik;
    if (!QFileInfo(Dane.Zrodlo).isDir()) {
        Wynik.Blad = QStringLiteral("Nie odnaleziono folderu źródłowego: ") + Dane.Zrodlo;
        return Wynik;
    }
    if (const QString BladCelu = TOperacjePlikowe::PrzygotujCel(Dane.Cel); !BladCelu.isEmpty()) {
        Wynik.Blad = BladCelu;
        return Wynik;
    }
    std::vector<fs::path> Foldery;
    ListaFolderow(fs::path(Bajty(QDir::cleanPath(Dane.Zrodlo))), Foldery);

    bool Ok = false;
    const int Kod = Dane.CzasWaznosci.trimmed().toInt(&Ok);
    const int KodWieku = Ok ? Kod : 0;
    const QString Cel = ZUkosnikiem(Dane.Cel);
    const QStringList Frazy = Dane.Pomin.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const TRekordZadania::TRozszerzenia Wybor = TRekordZadania::OdczytajRozszerzenia(Dane.ZrodloLista);
    const QString &Rozszerzenia = Wybor.Lista;
    const bool Wykluczenie = Wybor.Wykluczenie;

    const std::size_t Baza = Foldery.empty() ? 0 : Foldery.front().native().size();
    for (const fs::path &Folder : Foldery) {
        if (Pasuje(Tekst(Folder.native()), Frazy))
            continue;
        std::error_code Ec;
        for (const auto &E : Zawartosc(Folder, Ec)) {
            if (Praca.Przerwane())
                break;
            const std::string Sciezka = E.path().native();
            TDostepPliku::TOpis Opis;
            if (!TDostepPliku::Opisz(Sciezka, Opis) || Opis.Rodzaj != TDostepPliku::TRodzaj::Plik)
                continue;
            if (!PasujeRozszerzenie(Tekst(E.path().filename().native()), Rozszerzenia, Wykluczenie)
                || !PasujeWiek(Opis.Czas, KodWieku))
                continue;
            if (!TDostepPliku::WolnyDoZapisu(Sciezka)) {
                Wynik.Uwagi << QStringLiteral("Plik w użyciu lub tylko do odczytu: ") + Tekst(Sciezka);
                continue;
            }
            TZapisZip::TWpis W;
            W.Sciezka = Sciezka;
            std::string Nazwa = Sciezka.substr(std::min(Baza, Sciezka.size()));
            while (!Nazwa.empty() && Nazwa.front() == '/')
                Nazwa.erase(0, 1);
            W.Nazwa = Nazwa;
            W.Rozmiar = Opis.Rozmiar;
            W.Czas = Opis.Czas;
            W.Tryb = Opis.Tryb;
            W.JestWlasciciel = true;
            W.Uid = Opis.Uid;
            W.Gid = Opis.Gid;
            Praca.UstawKlucz(W, Opis);
            Praca.Dodaj(std::move(W));
        }
    }
    if (Praca.Przerwane()) {
        Wynik.Blad = QStringLiteral("Przerwano");
        return Wynik;
    }
    Praca.Zapisz(TKompresja::NazwaArchiwum(Cel, Dane.NazwaBezpieczna, Dane.Stempel));
    return Wynik;
}

} // namespace

const QString TKompresja::KluczSzyfrowania = QStringLiteral("archive_encrypted");

QString TKompresja::KluczHasla(const QString &Ids, qint64 Id)
{
    return QStringLiteral("archive_password/%1/%2").arg(Ids).arg(Id);
}

// A type other than these two packs nothing and gives a default result.
TKompresja::TWynik TKompresja::Wykonaj(const TDane &Dane)
{
    if (Dane.Typ == static_cast<int>(TTypZadania::Kompresuj))
        return KompresujKatalog(Dane);
    if (Dane.Typ == static_cast<int>(TTypZadania::KompresujWgRozszerzenia))
        return KompresujWgRozszerzenia(Dane);
    return TWynik();
}

void TKompresja::UsunCzesciowe(const TDane &Dane)
{
    const bool Katalog = Dane.Typ == static_cast<int>(TTypZadania::Kompresuj);
    const QString Cel = ZUkosnikiem(Katalog ? Dane.Cel.trimmed() : Dane.Cel);
    if (Dane.Stempel.isEmpty() || !QDir::isAbsolutePath(Cel))
        return;
    QFile::remove(NazwaArchiwum(Cel, Dane.NazwaBezpieczna, Dane.Stempel) + QStringLiteral(".part"));
}

QString TKompresja::NazwaArchiwum(const QString &Cel, const QString &NazwaBezpieczna, const QString &Stempel)
{
    // With the folder /kopie/, the name baza and a stamp "yyyy-mm-dd hh:nn:ss" the result is
    // "/kopie/baza-yyyy-mm-dd hh-nn-ss.zip". Cel must already end in a slash, as nothing is put
    // between it and the name.
    return BezDwukropkow(Cel + NazwaBezpieczna + QLatin1Char('-') + Stempel + QStringLiteral(".zip"));
}

namespace {

struct TArchiwum
{
    QString Sciezka;
    qint64 Czas;
};

// The run time in an archive's name; nothing when the name is not one. `Reszta` is set to the
// stamp part when the name has the shape of one but holds no valid date.
std::optional<qint64> CzasZNazwy(const QString &Plik, const QString &Poczatek, QString &Reszta)
{
    Reszta.clear();
    if (!Plik.startsWith(Poczatek) || !Plik.endsWith(QLatin1String(".zip")))
        return std::nullopt;
    QString R = Plik.mid(Poczatek.size());
    R.chop(4);
    if (R.size() != 19)
        return std::nullopt;
    for (int i = 10; i < R.size(); ++i)
        if (R[i] == QLatin1Char('-'))
            R[i] = QLatin1Char(':');
    // The local value taken as is (no time zone, so no gap at a clock change): only the
    // order matters.
    const QDate Dzien = QDate::fromString(R.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime Godzina = QTime::fromString(R.mid(11), QStringLiteral("HH:mm:ss"));
    if (R[10] != QLatin1Char(' ') || !Dzien.isValid() || !Godzina.isValid()) {
        Reszta = R;
        return std::nullopt;
    }
    return QDateTime(Dzien, Godzina, Qt::UTC).toSecsSinceEpoch();
}

// The task's archives, newest first. `Blad` tells of a name that looks like one of them but
// holds no date.
std::vector<TArchiwum> ArchiwaZadania(const QString &Prefiks, QString &Blad)
{
    const int Ukosnik = Prefiks.lastIndexOf(QLatin1Char('/'));
    const QString Folder = Prefiks.left(Ukosnik + 1);
    const QString Poczatek = Prefiks.mid(Ukosnik + 1);
    QDir Katalog(Folder.isEmpty() ? QStringLiteral(".") : Folder);
    const QStringList Pliki =
        Katalog.entryList(QStringList{Poczatek + QStringLiteral("*.zip")},
                          QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive, QDir::Name);

    std::vector<TArchiwum> Archiwa;
    for (const QString &Plik : Pliki) {
        QString Reszta;
        const std::optional<qint64> Czas = CzasZNazwy(Plik, Poczatek, Reszta);
        if (Czas) {
            Archiwa.push_back({Folder + Plik, *Czas});
        } else if (!Reszta.isEmpty() && Blad.isEmpty()) {
            Blad = QStringLiteral("'") + Reszta + QStringLiteral("' is not a valid date and time");
        }
    }
    std::stable_sort(Archiwa.begin(), Archiwa.end(),
                     [](const TArchiwum &A, const TArchiwum &B) { return A.Czas > B.Czas; });
    return Archiwa;
}

} // namespace

QString TKompresja::Przytnij(const QString &Prefiks, int Limit,
                             const std::function<bool(const QString &)> &Uszkodzone)
{
    if (Limit < 0)
        return QStringLiteral("Nieprawidłowy limit archiwów: ") + QString::number(Limit);
    QString Blad;
    const std::vector<TArchiwum> Archiwa = ArchiwaZadania(Prefiks, Blad);
    if (!Blad.isEmpty())
        return Blad;
    // The archives within the limit may all have been found damaged since: the newest one that
    // was not stays, so that something restores.
    std::size_t Zdrowe = Archiwa.size();
    if (Limit > 0 && Uszkodzone) {
        for (std::size_t i = 0; i < Archiwa.size() && Zdrowe == Archiwa.size(); ++i)
            if (!Uszkodzone(Archiwa[i].Sciezka))
                Zdrowe = i;
    }
    for (std::size_t i = static_cast<std::size_t>(Limit); i < Archiwa.size(); ++i)
        if (i != Zdrowe && QFileInfo::exists(Archiwa[i].Sciezka))
            QFile::remove(Archiwa[i].Sciezka);
    return QString();
}

QStringList TKompresja::Archiwa(const QString &Prefiks)
{
    QString Blad;
    QStringList Wynik;
    for (const TArchiwum &A : ArchiwaZadania(Prefiks, Blad))
        Wynik << A.Sciezka;
    return Wynik;
}

QString TKompresja::Prefiks(int Typ, const QString &Cel, const QString &NazwaBezpieczna)
{
    const QString Folder =
        Typ == static_cast<int>(TTypZadania::Kompresuj) ? ZUkosnikiem(Cel.trimmed()) : ZUkosnikiem(Cel);
    return BezDwukropkow(Folder + NazwaBezpieczna + QLatin1Char('-'));
}

QString TKompresja::BladSprawdzenia(const QString &Opis)
{
    return QStringLiteral("Archiwum nie przeszło sprawdzenia: ") + Opis;
}

std::function<void(const QString &)> TKompresja::PrzedSprawdzeniem;

QString TKompresja::Najnowsze(const QString &Prefiks)
{
    // Unlike Przytnij, this ignores the error: an undated file is just not a candidate, and the
    // newest dated one is still returned. The result is empty when the task has no archive yet.
    QString Blad;
    const std::vector<TArchiwum> Archiwa = ArchiwaZadania(Prefiks, Blad);
    return Archiwa.empty() ? QString() : Archiwa.front().Sciezka;
}

std::optional<qint64> TKompresja::CzasArchiwum(const QString &Plik, const QString &Poczatek)
{
    QString Reszta;
    return CzasZNazwy(Plik, Poczatek, Reszta);
}
