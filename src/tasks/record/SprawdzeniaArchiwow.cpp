/*
 * Keeps the outcome of archive checks in a table, found by ids and archive path. Zapisz replaces
 * the earlier row, Ostatnie returns it only while the file on disk still matches, and Zadania
 * gathers the rows of one task, which Uprzatnij uses to drop those whose file is gone. The
 * statements are built as text, so the strings put into them go through AddSlashes.
 */
#include "tasks/record/SprawdzeniaArchiwow.h"

#include "db/BinDatabase.h"
#include "db/BinTable.h"
#include "tasks/record/Transakcja.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Wiersz reads these columns by position, so their order and its indexes must change together. The
// trailing space separates the WHERE clause that the callers append.
const QString POLA =
    QStringLiteral("SELECT archiwum, dt, rozmiar, czas, wynik, opis FROM dkt_backups_sprawdzenia ");

TSprawdzeniaArchiwow::TSprawdzenie Wiersz(TBinTable &T)
{
    TSprawdzeniaArchiwow::TSprawdzenie S;
    S.Archiwum = T.GetFields(0);
    S.Kiedy = T.GetFields(1);
    S.Rozmiar = T.GetFields(2).toLongLong();
    S.Czas = T.GetFields(3).toLongLong();
    // Stored the other way round from the flag: 0 for a sound archive, 1 for a faulty one, as
    // Zapisz writes it.
    S.Dobre = T.GetFields(4).toInt() == 0;
    S.Opis = T.GetFields(5);
    return S;
}

} // namespace

TSprawdzeniaArchiwow::TSprawdzeniaArchiwow(TBinDatabase &DB, const QString &Ids) : fDB(DB), fIds(Ids) {}

void TSprawdzeniaArchiwow::Zapisz(qint64 Id, const TSprawdzenie &S)
{
    // Deletion and insertion belong together: if the insertion throws, the transaction opened here
    // is rolled back and the earlier result survives. Inside an already open transaction that
    // decision stays with its owner.
    TTransakcja transakcja(fDB);
    // The task id is not part of the condition, so a row for the same path recorded under another
    // task is replaced too.
    fDB.ExecSQL(QStringLiteral("DELETE FROM dkt_backups_sprawdzenia WHERE ids='") + fDB.AddSlashes(fIds)
                + QStringLiteral("' AND archiwum='") + fDB.AddSlashes(S.Archiwum) + QLatin1Char('\''));
    fDB.ExecSQL(
        QStringLiteral("INSERT INTO dkt_backups_sprawdzenia (ids,idb,archiwum,dt,rozmiar,czas,wynik,opis) "
                       "VALUES ('")
        + fDB.AddSlashes(fIds) + QStringLiteral("',") + QString::number(Id) + QStringLiteral(",'")
        + fDB.AddSlashes(S.Archiwum) + QStringLiteral("','") + fDB.AddSlashes(S.Kiedy) + QStringLiteral("',")
        + QString::number(S.Rozmiar) + QLatin1Char(',') + QString::number(S.Czas) + QLatin1Char(',')
        + (S.Dobre ? QStringLiteral("0") : QStringLiteral("1")) + QStringLiteral(",'")
        + fDB.AddSlashes(S.Opis) + QStringLiteral("')"));
    transakcja.Zatwierdz();
}

std::optional<TSprawdzeniaArchiwow::TSprawdzenie> TSprawdzeniaArchiwow::Ostatnie(const QString &Archiwum)
{
    // Newest first, as only the first row is read.
    std::unique_ptr<TBinTable> t = fDB.GetTable(
        POLA + QStringLiteral("WHERE ids='") + fDB.AddSlashes(fIds) + QStringLiteral("' AND archiwum='")
            + fDB.AddSlashes(Archiwum) + QStringLiteral("' ORDER BY id DESC"),
        0, 0, false);
    if (!t || t->Eof())
        return std::nullopt;
    TSprawdzenie S = Wiersz(*t);
    if (!TenSamPlik(S))
        return std::nullopt;
    return S;
}

std::map<QString, TSprawdzeniaArchiwow::TSprawdzenie> TSprawdzeniaArchiwow::Zadania(qint64 Id)
{
    std::map<QString, TSprawdzenie> wynik;
    std::unique_ptr<TBinTable> t = fDB.GetTable(POLA + QStringLiteral("WHERE ids='") + fDB.AddSlashes(fIds)
                                                    + QStringLiteral("' AND idb=") + QString::number(Id)
                                                    + QStringLiteral(" ORDER BY id"),
                                                0, 0, false);
    if (!t)
        return wynik;
    // Rows come oldest first, so if a path occurs twice the later check overwrites the earlier one
    // in the map.
    for (; !t->Eof(); t->Next()) {
        TSprawdzenie S = Wiersz(*t);
        wynik[S.Archiwum] = S;
    }
    return wynik;
}

void TSprawdzeniaArchiwow::Uprzatnij(qint64 Id)
{
    // Zadania returns a finished map, so the deletions do not disturb a result that is still being
    // read.
    for (const auto &[archiwum, s] : Zadania(Id))
        if (!QFileInfo::exists(archiwum))
            fDB.ExecSQL(QStringLiteral("DELETE FROM dkt_backups_sprawdzenia WHERE ids='")
                        + fDB.AddSlashes(fIds) + QStringLiteral("' AND archiwum='") + fDB.AddSlashes(archiwum)
                        + QLatin1Char('\''));
}

void TSprawdzeniaArchiwow::UsunZadanie(qint64 Id)
{
    fDB.ExecSQL(QStringLiteral("DELETE FROM dkt_backups_sprawdzenia WHERE ids='") + fDB.AddSlashes(fIds)
                + QStringLiteral("' AND idb=") + QString::number(Id));
}

bool TSprawdzeniaArchiwow::TenSamPlik(const TSprawdzenie &S)
{
    const QFileInfo f(S.Archiwum);
    // The time is compared in whole seconds, the unit in which Czas is kept.
    return f.exists() && f.size() == S.Rozmiar && f.lastModified().toSecsSinceEpoch() == S.Czas;
}
