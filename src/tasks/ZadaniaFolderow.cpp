#include "tasks/ZadaniaFolderow.h"

#include "platform/OperacjePlikowe.h"
#include "tasks/record/Kody.h"
#include "tasks/record/RekordZadania.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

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

QString TZadaniaFolderow::Wykonaj(const TRekordZadania &r, const QString &stempel,
                                  const QString &nazwaBezpieczna,
                                  const std::function<bool()> &przerwij,
                                  TLicznikPostepu *postep)
{
    const QString zrodlo = ZUkosnikiem(r.zrodlo);
    const QString cel = ZUkosnikiem(r.cel);
    // A relative path would land wherever the program happens to run from.
    if (!QDir::isAbsolutePath(cel))
        return QStringLiteral("Folder docelowy nie jest ścieżką bezwzględną: %1").arg(r.cel);
    if (!QDir::isAbsolutePath(zrodlo))
        return QStringLiteral("Folder źródłowy nie jest ścieżką bezwzględną: %1").arg(r.zrodlo);
    const QString datowany = FolderDatowany(cel, nazwaBezpieczna, stempel);
    switch (r.typ) {
    case TKody::TYP_KOPIUJ: return Kopiuj(zrodlo, datowany, przerwij, postep);
    case TKody::TYP_PRZENIES: return Przenies(zrodlo, datowany, przerwij, postep);
    case TKody::TYP_PRZENIES_ZAWARTOSC: return PrzeniesZawartosc(zrodlo, datowany, przerwij, postep);
    default: return QString();
    }
}

QString TZadaniaFolderow::Kopiuj(const QString &zrodlo, const QString &datowany,
                                 const std::function<bool()> &przerwij, TLicznikPostepu *postep)
{
    const QString blad = TOperacjePlikowe::UtworzFolder(datowany);
    if (!blad.isEmpty())
        return blad;
    const QString bladKopii = TOperacjePlikowe::KopiujFolder(zrodlo, datowany + QLatin1Char('/'), przerwij, postep);
    // An empty dated folder would pass for a backup that was made; a partly filled one stays,
    // with the error naming what is missing.
    if (!bladKopii.isEmpty())
        (void)TOperacjePlikowe::UsunPustyFolder(datowany);
    return bladKopii;
}

static QString BrakZrodla(const QString &zrodlo)
{
    return QStringLiteral("Nie odnaleziono folderu źródłowego: ") + zrodlo;
}

QString TZadaniaFolderow::Przenies(const QString &zrodlo, const QString &datowany,
                                   const std::function<bool()> &przerwij,
                                  TLicznikPostepu *postep)
{
    if (!QFileInfo(zrodlo).isDir())
        return BrakZrodla(zrodlo);
    QString blad = TOperacjePlikowe::UtworzFolder(datowany);
    if (!blad.isEmpty())
        return blad;
    blad = TOperacjePlikowe::PrzeniesFolder(zrodlo, datowany + QLatin1Char('/'), przerwij, postep);
    if (!blad.isEmpty())
        (void)TOperacjePlikowe::UsunPustyFolder(datowany);
    return blad;
}

QString TZadaniaFolderow::PrzeniesZawartosc(const QString &zrodlo, const QString &datowany,
                                            const std::function<bool()> &przerwij,
                                  TLicznikPostepu *postep)
{
    const QString brakUprawnien = QStringLiteral("Brak wymaganych uprawnien");
    if (QDir(zrodlo).isRoot())
        return QStringLiteral("Nie można przenieść zawartości folderu głównego: ") + zrodlo;
    const QString probny = zrodlo.left(zrodlo.size() - 1) + QStringLiteral("-asx")
                           + QString::number(QRandomGenerator::global()->bounded(999));
    if (!TOperacjePlikowe::UtworzFolder(probny).isEmpty())
        return brakUprawnien;
    if (!TOperacjePlikowe::UtworzFolder(datowany).isEmpty()) {
        (void)TOperacjePlikowe::UsunPustyFolder(probny);
        return brakUprawnien;
    }
    QString blad;
    if (!QFileInfo(zrodlo).isDir())
        blad = BrakZrodla(zrodlo);
    else
        blad = TOperacjePlikowe::PrzeniesFolder(zrodlo, datowany + QLatin1Char('/'), przerwij, postep);
    // Only a completed move leaves the source path to be made again, empty.
    if (blad.isEmpty())
        blad = TOperacjePlikowe::UtworzFolder(zrodlo);
    const QString bladProby = TOperacjePlikowe::UsunPustyFolder(probny);
    return blad.isEmpty() ? bladProby : blad;
}
