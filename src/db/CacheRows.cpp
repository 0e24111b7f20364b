/*
 * Stores one query result as text and reads it back by row position and column. The position
 * belongs to the caller and is passed in, so the entry keeps no cursor and can serve several
 * tables. Value reads go through Cell, which checks both bounds.
 */
#include "db/CacheRows.h"

#include "db/BinError.h"
#include "db/BinTable.h"
#include "db/BinUtils.h"

TCacheRows::TCacheRows(const QString &Query, int CacheTimeSeconds)
    : fDateTime(QDateTime::currentDateTime()), fCacheTime(fDateTime.addSecs(CacheTimeSeconds)), fQuery(Query)
{
}

const QString &TCacheRows::Cell(int p, int i) const
{
    if (i < 0 || i >= fCols.size())
        throw TBinError(QStringLiteral("Field not found in dataset: ") + QString::number(i));
    // A negative position needs its own test: MoveLast on an empty entry leaves -1, for which Eof
    // is false.
    if (Eof(p) || p < 0)
        throw TBinError(QStringLiteral("Table is at End of File"));
    return fRows[static_cast<size_t>(p)].fFields[i];
}

qint64 TCacheRows::FieldAsInteger(int p, int i) const
{
    bool ok = false;
    const int v = Cell(p, i).trimmed().toInt(&ok);
    return ok ? v : 0;
}

double TCacheRows::FieldAsDouble(int p, int i) const
{
    return ReadNumber(Cell(p, i)).value_or(0.0);
}

QString TCacheRows::FieldAsString(int p, int i) const
{
    return Cell(p, i);
}

QByteArray TCacheRows::FieldAsBlob(int p, int i) const
{
    return Cell(p, i).toUtf8();
}

QString TCacheRows::Fields(int p, int i) const
{
    return Cell(p, i);
}

QByteArray TCacheRows::AnsiFields(int p, int i) const
{
    return Cell(p, i).toUtf8();
}

int TCacheRows::FindField(const QString &Name) const
{
    for (int i = 0; i < fCols.size(); ++i)
        if (fCols[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TCacheRows::FieldByName(int p, const QString &Name) const
{
    const int i = FindField(Name);
    // An unknown name gives an empty string without looking at the position.
    return i < 0 ? QString() : Fields(p, i);
}

QByteArray TCacheRows::AnsiFieldByName(int p, const QString &Name) const
{
    const int i = FindField(Name);
    return i < 0 ? QByteArray() : AnsiFields(p, i);
}

bool TCacheRows::FieldExists(const QString &Name) const
{
    return FindField(Name) >= 0;
}

QString TCacheRows::Columns(int i) const
{
    if (i < 0 || i >= fCols.size())
        throw TBinError(QStringLiteral("Field not found in dataset: ") + QString::number(i));
    return fCols[i];
}

// True means that a row exists at the new position, so stepping off the last row returns false.
bool TCacheRows::Next(int &p) const
{
    ++p;
    return !Eof(p);
}

bool TCacheRows::Previous(int &p) const
{
    if (p < 1)
        return false;
    --p;
    return true;
}

bool TCacheRows::MoveFirst(int &p) const
{
    p = 0;
    return RowCount() > 0;
}

bool TCacheRows::MoveLast(int &p) const
{
    p = static_cast<int>(RowCount()) - 1;
    return RowCount() > 0;
}

std::unique_ptr<TBinTable> TCacheRows::GetTable(TBinDatabase *DB)
{
    // shared_from_this needs the entry to be held by a shared_ptr already; the new table becomes a
    // co-owner.
    return std::make_unique<TBinTable>(DB, shared_from_this());
}
