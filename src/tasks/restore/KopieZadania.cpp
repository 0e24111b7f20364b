/*
 * Finds the dated backups a task left in its target, reads their entries and attaches the results
 * of archive checks. Listing rebuilds the file name the task would use with an empty stamp and
 * accepts what follows that prefix only if it is a valid stamp. Archives and folders are read
 * through one callback interface, so counting does not depend on the kind of backup. Lookup by
 * stamp works on a list made earlier and relies on its order, newest first.
 */
#include "tasks/restore/KopieZadania.h"

#include "platform/DostepPliku.h"
#include "tasks/ZadaniaFolderow.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/Kody.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/SprawdzeniaArchiwow.h"
#include "tasks/restore/SpisZip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Checked before any fixed position in a stamp is used.
constexpr int DL_STEMPLA = 19;
const QString FORMAT_STEMPLA = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// "2016-03-01 22-00-00" of a name back to the run stamp; empty when it is not one.
QString Stempel(const QString &Tekst)
{
    if (Tekst.size() != DL_STEMPLA)
        return QString();
    QString S = Tekst;
    // Begins after the ten characters of the date, whose dashes must stay: "2016-03-01 22-00-00"
    // becomes "2016-03-01 22:00:00".
    for (int i = 10; i < S.size(); ++i)
        if (S[i] == QLatin1Char('-'))
            S[i] = QLatin1Char(':');
    return QDateTime::fromString(S, FORMAT_STEMPLA).isValid() ? S : QString();
}

QString Cel(const TRekordZadania &R)
{
    return TZadaniaFolderow::ZUkosnikiem(R.cel.trimmed());
}

bool Zwykly(const std::string &Nazwa)
{
    return Nazwa != "." && Nazwa != "..";
}

// Depth first, names in byte order, so that a listing is the same every time.
bool Przejdz(const fs::path &Folder, const std::string &Przedrostek,
             const std::function<bool(const TWpisKopii &)> &Wpis, QString &Blad)
{
    // All names are gathered and the error checked before the first entry is reported, so a folder
    // whose listing breaks off halfway passes on none of its entries.
    std::error_code Ec;
    std::vector<std::string> Nazwy;
    for (fs::directory_iterator It(Folder, Ec); !Ec && It != fs::directory_iterator(); It.increment(Ec))
        Nazwy.push_back(It->path().filename().native());
    if (Ec) {
        Blad = QFile::decodeName(QByteArray::fromStdString(Folder.native())) + QStringLiteral(": ")
               + QString::fromLocal8Bit(Ec.message().c_str());
        return false;
    }
    std::sort(Nazwy.begin(), Nazwy.end());
    for (const std::string &N : Nazwy) {
        if (!Zwykly(N))
            continue;
        const fs::path Sciezka = Folder / N;
        TDostepPliku::TOpis O;
        if (!TDostepPliku::Opisz(Sciezka.native(), O))
            continue;
        TWpisKopii W;
        W.Nazwa = Przedrostek.empty() ? N : Przedrostek + "/" + N;
        W.Rozmiar = O.Rodzaj == TDostepPliku::TRodzaj::Plik ? O.Rozmiar : 0;
        W.CzasNs = O.CzasNs;
        // Keeps the permission, set-id and sticky bits and drops the file type, which Rodzaj
        // carries.
        W.Tryb = O.Tryb & 07777;
        W.Rodzaj = O.Rodzaj == TDostepPliku::TRodzaj::Plik     ? TWpisKopii::TRodzaj::Plik
                   : O.Rodzaj == TDostepPliku::TRodzaj::Folder ? TWpisKopii::TRodzaj::Folder
                   : O.Rodzaj == TDostepPliku::TRodzaj::Link   ? TWpisKopii::TRodzaj::Link
                                                               : TWpisKopii::TRodzaj::Inny;
        // A false from the callback ends every level of the recursion with Blad still empty, so
        // stopping early is not reported as an error.
        if (!Wpis(W))
            return false;
        // The folder itself was reported first, so a reader meets it before its contents. A link
        // is reported but not entered, even when it leads to a folder.
        if (W.Rodzaj == TWpisKopii::TRodzaj::Folder && !Przejdz(Sciezka, W.Nazwa, Wpis, Blad))
            return false;
    }
    return true;
}

} // namespace

bool TKopieZadania::MaKopie(int Typ)
{
    switch (static_cast<TTypZadania>(Typ)) {
    case TTypZadania::Kopiuj:
    case TTypZadania::Przenies:
    case TTypZadania::PrzeniesZawartosc:
    case TTypZadania::Kompresuj:
    case TTypZadania::KompresujWgRozszerzenia:
        return true;
    default:
        return false;
    }
}

QString TKopieZadania::Miejsce(const TRekordZadania &R)
{
    // cleanPath drops a trailing slash; without that, fileName() in Lista would be empty for
    // "/home/docs/" instead of "docs".
    const QString Z = R.zrodlo.trimmed();
    return Z.isEmpty() ? QString() : QDir::cleanPath(Z);
}

std::vector<TKopia> TKopieZadania::Lista(const TRekordZadania &R, bool Liczyc)
{
    std::vector<TKopia> Wynik;
    if (!MaKopie(R.typ) || R.cel.trimmed().isEmpty())
        return Wynik;
    // The kind decides both the name to look for and what may follow it: for archives the four
    // characters of ".zip" are cut off the prefix here and off each found name below.
    const bool Archiwa = R.Typ() == TTypZadania::Kompresuj || R.Typ() == TTypZadania::KompresujWgRozszerzenia;
    // The names the task gives its backups, ":" made "-" as in the path it writes.
    const QString Prefiks = Archiwa
                                ? TKompresja::NazwaArchiwum(Cel(R), R.NazwaBezpieczna(), QString()).chopped(4)
                                : TZadaniaFolderow::FolderDatowany(Cel(R), R.NazwaBezpieczna(), QString());
    const QFileInfo P(Prefiks);
    const QString Poczatek = P.fileName();
    const QDir Folder(P.path());
    const QString Zrodlo = QFileInfo(Miejsce(R)).fileName();
    const QFileInfoList Pliki =
        Folder.entryInfoList({Poczatek + QStringLiteral("*")},
                             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &I : Pliki) {
        QString Reszta = I.fileName().mid(Poczatek.size());
        if (Archiwa) {
            if (!I.isFile() || !Reszta.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
                continue;
            Reszta.chop(4);
        } else if (!I.isDir()) {
            continue;
        }
        TKopia K;
        // The whole rest must be a stamp, so with the prefix "docs " a file "docs old 2016-03-01
        // 22-00-00.zip" is not taken for a backup of this task.
        K.Stempel = Stempel(Reszta);
        if (K.Stempel.isEmpty())
            continue;
        K.Rodzaj = Archiwa ? TKopia::TRodzaj::Archiwum : TKopia::TRodzaj::Folder;
        K.Sciezka = I.absoluteFilePath();
        // The copy of a folder lies inside the dated folder under the folder's own name.
        if (!Archiwa && !Zrodlo.isEmpty() && QFileInfo(K.Sciezka + QLatin1Char('/') + Zrodlo).isDir())
            K.Sciezka += QLatin1Char('/') + Zrodlo;
        Wynik.push_back(K);
    }
    // The stamp runs from year to second in fixed width, so comparing the text compares the time.
    std::sort(Wynik.begin(), Wynik.end(),
              [](const TKopia &A, const TKopia &B) { return A.Stempel > B.Stempel; });
    // Counting reads every backup through; without it Rozmiar and Pliki stay at -1.
    if (Liczyc)
        for (TKopia &K : Wynik)
            Policz(K);
    return Wynik;
}

std::optional<TKopia> TKopieZadania::Znajdz(const std::vector<TKopia> &Kopie, const QString &Kiedy)
{
    // Takes the first element, so the list must still be in the order Lista gave it.
    if (Kiedy == QLatin1String("latest"))
        return Kopie.empty() ? std::nullopt : std::optional<TKopia>(Kopie.front());
    // "2016-03-01T22-00-00" is accepted too: the T becomes a space here and Stempel restores the
    // colons.
    QString K = Kiedy.trimmed();
    if (K.size() == DL_STEMPLA && K[10] == QLatin1Char('T'))
        K[10] = QLatin1Char(' ');
    const QString S = Stempel(K);
    // Text that is no stamp makes S empty, and Lista keeps no backup with an empty stamp, so
    // nothing matches.
    for (const TKopia &Kopia : Kopie)
        if (Kopia.Stempel == S)
            return Kopia;
    return std::nullopt;
}

QString TKopieZadania::Czytaj(const TKopia &K, const std::function<bool(const TWpisKopii &)> &Wpis)
{
    // The path goes to the file system as encoded bytes, and the archive reader's error text comes
    // back the same way.
    const std::string Sciezka = QFile::encodeName(K.Sciezka).toStdString();
    if (K.Rodzaj == TKopia::TRodzaj::Archiwum)
        return QFile::decodeName(QByteArray::fromStdString(TSpisZip::Czytaj(Sciezka, Wpis)));
    QString Blad;
    Przejdz(fs::path(Sciezka), std::string(), Wpis, Blad);
    return Blad;
}

void TKopieZadania::Sprawdzenia(std::vector<TKopia> &Kopie, TBinDatabase &DB, const QString &Ids, qint64 Id)
{
    const std::map<QString, TSprawdzeniaArchiwow::TSprawdzenie> Wyniki =
        TSprawdzeniaArchiwow(DB, Ids).Zadania(Id);
    // Keyed by the cleaned path, so that two spellings of one path still meet. The pointers lead
    // into Wyniki, which has to outlive this map.
    std::map<QString, const TSprawdzeniaArchiwow::TSprawdzenie *> Po;
    for (const auto &[Sciezka, S] : Wyniki)
        Po[QDir::cleanPath(Sciezka)] = &S;
    for (TKopia &K : Kopie) {
        const auto It = Po.find(QDir::cleanPath(K.Sciezka));
        // A backup without a result keeps the state it came with, by default Brak.
        if (K.Rodzaj != TKopia::TRodzaj::Archiwum || It == Po.end())
            continue;
        const TSprawdzeniaArchiwow::TSprawdzenie &S = *It->second;
        K.Sprawdzono = S.Kiedy;
        K.OpisSprawdzenia = S.Opis;
        // Whether the file is still the same is asked first, because a good or bad result says
        // nothing about a file changed since.
        K.Sprawdzenie = !TSprawdzeniaArchiwow::TenSamPlik(S) ? TKopia::TSprawdzenie::Zmienione
                        : S.Dobre                            ? TKopia::TSprawdzenie::Dobre
                                                             : TKopia::TSprawdzenie::Uszkodzone;
    }
}

void TKopieZadania::Policz(TKopia &K)
{
    // Replaces the "not counted" -1. When reading fails, the counts cover the entries seen before
    // the error and Blad tells why.
    K.Pliki = K.Rozmiar = 0;
    K.Blad = Czytaj(K, [&K](const TWpisKopii &W) {
        if (W.Rodzaj == TWpisKopii::TRodzaj::Plik) {
            ++K.Pliki;
            K.Rozmiar += static_cast<qint64>(W.Rozmiar);
        }
        return true;
    });
}
