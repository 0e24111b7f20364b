#include "tasks/ZadaniaFolderow.h"

#include "platform/OperacjePlikowe.h"
#include "tasks/record/Kody.h"
#include "tasks/record/RekordZadania.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

QString TZadaniaFolderow::ZUkosnikiem(const QString &folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        return folder + QLatin1Char('/');
    return folder;
}

QString TZadaniaFolderow::FolderDatowany(const QString &cel, const QString &nazwaBezpieczna,
                                         const QString &stempel)
{
    QString f = ZUkosnikiem(cel) + nazwaBezpieczna + QLatin1Char('-') + stempel;
    for (qsizetype i = 2; i < f.size(); ++i)
        if (f[i] == QLatin1Char(':'))
            f[i] = QLatin1Char('-');
    return f;
}

namespace {

// Work in progress lies in "<dated folder>.part" and takes its final name only when whole, so
// that a killed run never leaves a dated folder that looks like a finished backup.
const QString CZESC = QStringLiteral(".part");
// Inside a temporary folder while a copy fills it: such a folder may be thrown away.
const QString ZNACZNIK = QStringLiteral(".tormelin-niepelna");
constexpr qint64 WIEK_PORZUCONYCH = 3600;

QString Kolizja(const QString &datowany)
{
    return QStringLiteral("Folder %1 już istnieje (czy inne zadanie o podobnej nazwie zapisuje do tego "
                          "samego folderu?). Niczego nie zastąpiono.")
        .arg(datowany);
}

// A run stopped between making and removing its probe folder leaves it beside the source;
// the next run removes such folders while they are still empty.
void UsunPozostaleProby(const QString &zrodloBezUkosnika)
{
    const QFileInfo zrodlo(zrodloBezUkosnika);
    const QRegularExpression wzor(QLatin1Char('^') + QRegularExpression::escape(zrodlo.fileName())
                                  + QStringLiteral("-asx[0-9]{1,3}$"));
    const QDir rodzic = zrodlo.dir();
    for (const QString &nazwa : rodzic.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (wzor.match(nazwa).hasMatch())
            (void)TOperacjePlikowe::UsunPustyFolder(rodzic.filePath(nazwa));
}

QString BrakZrodla(const QString &zrodlo)
{
    return QStringLiteral("Nie odnaleziono folderu źródłowego: ") + zrodlo;
}

} // namespace

QString TZadaniaFolderow::BladSciezki(const QString &zrodlo, const QString &cel, const QString &nazwa)
{
    const QChar nul(u'\0');
    if (zrodlo.contains(nul))
        return QStringLiteral("Folder źródłowy zawiera znak NUL: %1")
            .arg(QString(zrodlo).replace(nul, QStringLiteral("\\0")));
    if (cel.contains(nul))
        return QStringLiteral("Folder docelowy zawiera znak NUL: %1")
            .arg(QString(cel).replace(nul, QStringLiteral("\\0")));
    if (nazwa.contains(nul))
        return QStringLiteral("Nazwa zadania zawiera znak NUL");
    // A relative path would land wherever the program happens to run from.
    if (!QDir::isAbsolutePath(cel))
        return QStringLiteral("Folder docelowy nie jest ścieżką bezwzględną: %1").arg(cel);
    if (!QDir::isAbsolutePath(zrodlo))
        return QStringLiteral("Folder źródłowy nie jest ścieżką bezwzględną: %1").arg(zrodlo);
    return QString();
}

void TZadaniaFolderow::UprzatnijPrzerwane(const TRekordZadania &r, const QString &nazwaBezpieczna)
{
    if (!BladSciezki(r.zrodlo, r.cel, nazwaBezpieczna).isEmpty())
        return;
    const QString cel = ZUkosnikiem(r.cel);
    const QString prefiks = QFileInfo(FolderDatowany(cel, nazwaBezpieczna, QString())).fileName();
    TOperacjePlikowe::UprzatnijCzesciowe(cel, prefiks, ZNACZNIK, 0);
}

TWynikZadania TZadaniaFolderow::Wykonaj(const TRekordZadania &r, const QString &stempel,
                                        const QString &nazwaBezpieczna, const std::function<bool()> &przerwij,
                                        TLicznikPostepu *postep, int sprawdzanie)
{
    const QString zrodlo = ZUkosnikiem(r.zrodlo);
    const QString cel = ZUkosnikiem(r.cel);
    const QString bladSciezki = BladSciezki(r.zrodlo, r.cel, nazwaBezpieczna);
    if (!bladSciezki.isEmpty())
        return TWynikZadania::ZBledu(bladSciezki);
    const QString datowany = FolderDatowany(cel, nazwaBezpieczna, stempel);
    // What killed runs of this task left behind; the prefix is the dated folder's without the
    // stamp (its colons already turned into "-" from the third character on).
    // Both missing folders are named at once, so that one look mends both; a target is made
    // only for a source that is there.
    if (!QFileInfo(zrodlo).isDir()) {
        QString brak = BrakZrodla(zrodlo);
        if (!QFileInfo(cel).isDir())
            brak += QStringLiteral("; nie odnaleziono też folderu docelowego: ") + cel;
        return TWynikZadania::ZBledu(brak);
    }
    if (const QString bladCelu = TOperacjePlikowe::PrzygotujCel(cel); !bladCelu.isEmpty())
        return TWynikZadania::ZBledu(bladCelu);
    const QString prefiks = QFileInfo(FolderDatowany(cel, nazwaBezpieczna, QString())).fileName();
    TOperacjePlikowe::UprzatnijCzesciowe(cel, prefiks, ZNACZNIK, WIEK_PORZUCONYCH);
    TWynikZadania wynik;
    switch (r.Typ()) {
    case TTypZadania::Kopiuj:
        wynik = Kopiuj(zrodlo, datowany, przerwij, postep, sprawdzanie);
        break;
    case TTypZadania::Przenies:
        wynik = Przenies(zrodlo, datowany, przerwij, postep, sprawdzanie);
        break;
    case TTypZadania::PrzeniesZawartosc:
        wynik = PrzeniesZawartosc(zrodlo, datowany, przerwij, postep, sprawdzanie);
        break;
    default:
        return TWynikZadania::Sukces();
    }
    // The user knows the dated folder, not the temporary name the work had on the way.
    wynik.Blad.replace(datowany + CZESC, datowany);
    for (QString &uwaga : wynik.Uwagi)
        uwaga.replace(datowany + CZESC, datowany);
    return wynik;
}

std::function<void(const QString &)> TZadaniaFolderow::PoKopiowaniu;

QString TZadaniaFolderow::Sprawdz(const QString &zrodlo, const QString &kopia, int sprawdzanie,
                                  const std::function<bool()> &przerwij)
{
    if (PoKopiowaniu)
        PoKopiowaniu(kopia);
    if (sprawdzanie == BezSprawdzania)
        return QString();
    return TOperacjePlikowe::PorownajKopie(zrodlo, kopia, sprawdzanie == Zawartosc, przerwij);
}

TWynikZadania TZadaniaFolderow::Kopiuj(const QString &zrodlo, const QString &datowany,
                                       const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                       int sprawdzanie)
{
    if (TOperacjePlikowe::Istnieje(datowany))
        return TWynikZadania::ZBledu(Kolizja(datowany));
    const QString czesc = datowany + CZESC;
    const QString blad = TOperacjePlikowe::UtworzFolder(czesc);
    if (!blad.isEmpty())
        return TWynikZadania::ZBledu(blad);
    const TOperacjePlikowe::TBlokada blokada(czesc);
    const QString znacznik = czesc + QLatin1Char('/') + ZNACZNIK;
    TWynikZadania wynik;
    wynik.Blad = TOperacjePlikowe::UtworzZnacznik(znacznik);
    if (wynik.Blad.isEmpty()) {
        // Files that vanish or cannot be read are left out with a warning: temporary files come
        // and go in every real folder, and one of them must not cost the whole backup.
        wynik.Blad =
            TOperacjePlikowe::KopiujFolder(zrodlo, czesc + QLatin1Char('/'), przerwij, postep, &wynik.Uwagi);
        // A short write (a flaky disk, a network mount) must not get the name of a backup.
        const QString kopia = czesc + QLatin1Char('/') + QFileInfo(QDir::cleanPath(zrodlo)).fileName();
        if ((!przerwij || !przerwij()) && TOperacjePlikowe::Istnieje(kopia)) {
            const QString bladSprawdzenia = Sprawdz(zrodlo, kopia, sprawdzanie, przerwij);
            if (!bladSprawdzenia.isEmpty()) {
                TOperacjePlikowe::UsunDrzewo(czesc);
                return TWynikZadania::ZBledu(bladSprawdzenia);
            }
        }
        const QString bladZnacznika = TOperacjePlikowe::UsunPlik(znacznik);
        if (wynik.Blad.isEmpty())
            wynik.Blad = bladZnacznika;
    }
    // An empty dated folder would pass for a backup that was made; a partly filled one
    // (files that could not be written) gets its name, with the error naming what is missing.
    if (TOperacjePlikowe::Istnieje(znacznik) || TOperacjePlikowe::UsunPustyFolder(czesc).isEmpty()) {
        TOperacjePlikowe::UsunDrzewo(czesc);
        return wynik;
    }
    const QString bladNazwy = TOperacjePlikowe::ZmienNazweBezZastepowania(czesc, datowany);
    if (!bladNazwy.isEmpty()) {
        TOperacjePlikowe::UsunDrzewo(czesc);
        return TWynikZadania::ZBledu(bladNazwy);
    }
    return wynik;
}

// Moves the source into "<dated folder>.part" and names that folder. On the same file system
// the move is one rename, so the temporary folder is either empty or holds the whole tree; across
// file systems it holds a marked copy until the copy is whole, and the source is removed only
// after the dated folder got its name. A failure leaves the source where it was. Entries that
// vanish or cannot be read are left where they are, with a warning, as in a copy.
QString TZadaniaFolderow::PrzeniesDoDatowanego(const QString &zrodlo, const QString &datowany,
                                               const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                               int sprawdzanie, QStringList *uwagi)
{
    if (TOperacjePlikowe::Istnieje(datowany))
        return Kolizja(datowany);
    const QString czesc = datowany + CZESC;
    QString blad = TOperacjePlikowe::UtworzFolder(czesc);
    if (!blad.isEmpty())
        return blad;
    const TOperacjePlikowe::TBlokada blokada(czesc);
    const QString znacznik = czesc + QLatin1Char('/') + ZNACZNIK;
    // Only a copy (another file system) is checked: a rename moves the files themselves.
    blad = TOperacjePlikowe::PrzeniesFolder(
        zrodlo, czesc + QLatin1Char('/'), przerwij, postep, znacznik, datowany,
        [&](const QString &kopia) { return Sprawdz(zrodlo, kopia, sprawdzanie, przerwij); }, uwagi);
    if (!blad.isEmpty()) {
        // Only a marked copy or nothing at all may go; a tree that could not be moved back stays.
        if (TOperacjePlikowe::Istnieje(znacznik))
            TOperacjePlikowe::UsunDrzewo(czesc);
        else
            (void)TOperacjePlikowe::UsunPustyFolder(czesc);
    }
    return blad;
}

TWynikZadania TZadaniaFolderow::Przenies(const QString &zrodlo, const QString &datowany,
                                         const std::function<bool()> &przerwij, TLicznikPostepu *postep,
                                         int sprawdzanie)
{
    if (!QFileInfo(zrodlo).isDir())
        return TWynikZadania::ZBledu(BrakZrodla(zrodlo));
    TWynikZadania wynik;
    wynik.Blad = PrzeniesDoDatowanego(zrodlo, datowany, przerwij, postep, sprawdzanie, &wynik.Uwagi);
    return wynik;
}

TWynikZadania TZadaniaFolderow::PrzeniesZawartosc(const QString &zrodlo, const QString &datowany,
                                                  const std::function<bool()> &przerwij,
                                                  TLicznikPostepu *postep, int sprawdzanie)
{
    if (QDir(zrodlo).isRoot())
        return TWynikZadania::ZBledu(QStringLiteral("Nie można przenieść zawartości folderu głównego: ")
                                     + zrodlo);
    const QString bez = zrodlo.left(zrodlo.size() - 1);
    UsunPozostaleProby(bez);
    const QString probny =
        bez + QStringLiteral("-asx") + QString::number(QRandomGenerator::global()->bounded(999));
    if (!TOperacjePlikowe::UtworzFolder(probny).isEmpty())
        return TWynikZadania::ZBledu(QStringLiteral("Brak wymaganych uprawnien"));
    TWynikZadania wynik;
    QString &blad = wynik.Blad;
    if (!QFileInfo(zrodlo).isDir())
        blad = BrakZrodla(zrodlo);
    else
        blad = PrzeniesDoDatowanego(zrodlo, datowany, przerwij, postep, sprawdzanie, &wynik.Uwagi);
    // Only a completed move leaves the source path to be made again, empty; entries left where
    // they were keep it.
    if (blad.isEmpty() && !QFileInfo(zrodlo).isDir())
        blad = TOperacjePlikowe::UtworzFolder(zrodlo);
    const QString bladProby = TOperacjePlikowe::UsunPustyFolder(probny);
    if (blad.isEmpty())
        blad = bladProby;
    return wynik;
}
