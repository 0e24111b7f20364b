/*
 * Runs one SQL query through SQLite and keeps the whole result in memory, so the statement is
 * already finalized when the constructor ends. The constructor waits out locks, picks a class for
 * each column at the first row, and stores the cells row after row in one flat vector. The cursor
 * fCurrent then moves over those rows without touching the database, and the field getters read
 * the cell under it through Value, converting by column class. Column names and classes are filled
 * in only when a first row arrives, so an empty result has no columns at all.
 */
#include "db/BinTableDB.h"

#include "db/BinDatabaseDB.h"
#include "db/BinError.h"
#include "db/BinUtils.h"

#include <sqlite3.h>

#include <cmath>

namespace {

QString Quoted(const QString &Prefix, const QString &SQL, const QString &Message)
{
    return Prefix + QStringLiteral(" \"") + SQL + QStringLiteral("\" : ") + Message;
}

// Picks the class from the declared type when the column has one, otherwise from the storage type
// of the current value. The comparison is exact: "INTEGER" gives KlasaInteger, while "VARCHAR(20)"
// or a lower-case "integer" falls through to KlasaText. An expression such as count(*) has no
// declared type, so its storage type decides.
TBinTableDB::TKlasa ClassOf(const char *DeclType, int StorageType)
{
    if (DeclType) {
        const QByteArray t(DeclType);
        if (t == "INTEGER" || t == "BOOLEAN")
            return TBinTableDB::KlasaInteger;
        if (t == "NUMERIC" || t == "FLOAT" || t == "DOUBLE" || t == "REAL")
            return TBinTableDB::KlasaFloat;
        if (t == "BLOB")
            return TBinTableDB::KlasaBlob;
        return TBinTableDB::KlasaText;
    }
    switch (StorageType) {
    case SQLITE_INTEGER:
        return TBinTableDB::KlasaInteger;
    case SQLITE_FLOAT:
        return TBinTableDB::KlasaFloat;
    case SQLITE_BLOB:
        return TBinTableDB::KlasaBlob;
    default:
        return TBinTableDB::KlasaText;
    }
}

} // namespace

TBinTableDB::TBinTableDB(TBinDatabaseDB *DB, const QString &SQL) : fDB(DB), sQuery(SQL)
{
    sqlite3 *handle = DB->Handle();
    DB->DokonczUstawienia();
    const QByteArray text = SQL.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // A database another process keeps locked is waited for as for any other statement,
    // within the same bounds; a query is tried again from its start.
    TBinDatabaseDB::TOczekiwanie oczekiwanie;
    for (;;) {
        const int rc =
            sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()), &stmt, nullptr);
        if (rc == SQLITE_OK)
            break;
        // The message is copied at once, because SQLite owns the buffer and later calls on the
        // connection may overwrite it.
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || !DB->CzekaZapytanie())
            throw TBinError(Quoted(QStringLiteral("Error executing SQL"), SQL, message));
        DB->CzekajNaBlokade(oczekiwanie, SQL, message);
    }
    // SQLite reports success with a null statement when the text holds no SQL, for example an
    // empty string or only a comment.
    if (!stmt)
        throw TBinError(QStringLiteral("Could not prepare SQL statement \"") + SQL + QStringLiteral("\""));

    // The statement is a raw pointer, and a constructor that throws gets no destructor call, so
    // the catch below has to finalize it.
    try {
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            // Waiting and starting over is possible only before the first row is stored: the reset
            // runs the query from its beginning, so a later retry would append the earlier rows a
            // second time. A busy result after that point raises an error instead.
            if (rc == SQLITE_BUSY && fColCount == 0 && fValues.empty() && DB->CzekaZapytanie()) {
                sqlite3_reset(stmt);
                DB->CzekajNaBlokade(oczekiwanie, SQL, QString::fromUtf8(sqlite3_errmsg(handle)));
                continue;
            }
            if (rc == SQLITE_BUSY)
                throw TBinError(Quoted(QStringLiteral("Could not prepare SQL statement"), SQL,
                                       QString::fromUtf8(sqlite3_errmsg(handle))));
            if (rc != SQLITE_ROW)
                throw TBinError(Quoted(QStringLiteral("Could not retrieve data"), SQL,
                                       QString::fromUtf8(sqlite3_errmsg(handle))));
            // The first row fixes the classes for the whole result. Where no type is declared, a
            // NULL in that row gives KlasaText, and integers in later rows of that column are then
            // stored as text.
            if (fColCount == 0) {
                fColCount = sqlite3_column_count(stmt);
                for (int i = 0; i < fColCount; ++i) {
                    // Upper case here matches ColumnIndex, which upper-cases the name it looks
                    // for.
                    fColumns.append(QString::fromUtf8(sqlite3_column_name(stmt, i)).toUpper());
                    fClasses.push_back(
                        ClassOf(sqlite3_column_decltype(stmt, i), sqlite3_column_type(stmt, i)));
                }
                if (fColCount == 0)
                    break;
            }
            for (int i = 0; i < fColCount; ++i) {
                // The type is asked for before the cell is read, since a converting read leaves
                // the reported type undefined. A NULL still takes a slot, which keeps every row
                // exactly fColCount values long.
                if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                    fValues.emplace_back(std::monostate());
                    continue;
                }
                switch (fClasses[i]) {
                case KlasaInteger:
                    fValues.emplace_back(static_cast<qint64>(sqlite3_column_int64(stmt, i)));
                    break;
                case KlasaFloat:
                    fValues.emplace_back(sqlite3_column_double(stmt, i));
                    break;
                case KlasaText: {
                    // The text is fetched before its length, because this call may convert the
                    // value and the byte count must be that of the converted text.
                    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                    fValues.emplace_back(QByteArray(p ? p : "", sqlite3_column_bytes(stmt, i)));
                    break;
                }
                case KlasaBlob: {
                    const auto *p = static_cast<const char *>(sqlite3_column_blob(stmt, i));
                    const int n = sqlite3_column_bytes(stmt, i);
                    // An empty blob is stored like NULL, so readers cannot tell the two apart.
                    if (n > 0)
                        fValues.emplace_back(QByteArray(p, n));
                    else
                        fValues.emplace_back(std::monostate());
                    break;
                }
                }
            }
        }
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
    fCurrent = 0;
}

bool TBinTableDB::Next()
{
    // Stepping off the last row still returns true: with 3 rows the cursor goes from 2 to 3, and
    // Eof holds from then on. Only a call made when already at the end returns false, so a loop
    // has to test Eof before it reads.
    if (Eof())
        return false;
    ++fCurrent;
    return true;
}

bool TBinTableDB::Previous()
{
    // From the position past the end this goes back to the last row, from 3 to 2 with 3 rows.
    if (fCurrent == 0)
        return false;
    --fCurrent;
    return true;
}

bool TBinTableDB::MoveFirst()
{
    if (RowCount() == 0)
        return false;
    fCurrent = 0;
    return true;
}

bool TBinTableDB::MoveLast()
{
    if (RowCount() == 0)
        return false;
    fCurrent = RowCount() - 1;
    return true;
}

QString TBinTableDB::GetColumns(int I) const
{
    if (I < 0 || I >= fColCount)
        throw TBinError(QStringLiteral("Field not found in dataset: ") + QString::number(I));
    return fColumns[I];
}

TBinTableDB::TKlasa TBinTableDB::ColumnClass(int I) const
{
    if (I < 0 || I >= fColCount)
        throw TBinError(QStringLiteral("Field not found in dataset: ") + QString::number(I));
    return fClasses[I];
}

const TBinTableDB::TWartosc &TBinTableDB::Value(int I) const
{
    if (I < 0 || I >= fColCount)
        throw TBinError(QStringLiteral("Field not found in dataset: ") + QString::number(I));
    if (Eof())
        throw TBinError(QStringLiteral("Table is at End of File"));
    // Offset into the flat vector: with 4 columns, row 2 and column 1 give 2 * 4 + 1 = 9.
    return fValues[static_cast<size_t>(fCurrent) * fColCount + I];
}

QString TBinTableDB::GetFields(int I) const
{
    const TWartosc &v = Value(I);
    switch (fClasses[I]) {
    case KlasaInteger:
        return QString::number(std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : 0);
    case KlasaFloat:
        return NumberText(std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0);
    case KlasaText:
    case KlasaBlob:
        return std::holds_alternative<QByteArray>(v) ? QString::fromUtf8(std::get<QByteArray>(v)) : QString();
    }
    return QString();
}

QByteArray TBinTableDB::GetAnsiFields(int I) const
{
    const TWartosc &v = Value(I);
    // Blob bytes are returned as stored; going through GetFields would decode them as UTF-8 and
    // alter sequences that are not valid text.
    if (fClasses[I] == KlasaBlob)
        return std::holds_alternative<QByteArray>(v) ? std::get<QByteArray>(v) : QByteArray();
    return GetFields(I).toUtf8();
}

int TBinTableDB::ColumnIndex(const QString &FieldName) const
{
    if (fColCount == 0)
        throw TBinError(QStringLiteral("Field ") + FieldName + QStringLiteral(" Not found. Empty dataset"));
    // When several columns share a name the first one wins, and the others can be reached only by
    // index.
    const int i = static_cast<int>(fColumns.indexOf(FieldName.toUpper()));
    if (i < 0)
        throw TBinError(QStringLiteral("Field not found in dataset: ") + FieldName);
    return i;
}

QString TBinTableDB::GetFieldByName(const QString &FieldName) const
{
    return GetFields(ColumnIndex(FieldName));
}

QByteArray TBinTableDB::GetAnsiFieldByName(const QString &FieldName) const
{
    return GetAnsiFields(ColumnIndex(FieldName));
}

bool TBinTableDB::FieldExists(const QString &FieldName) const
{
    // Answers false where ColumnIndex would raise, which includes every name when the query
    // returned no rows.
    const QString name = FieldName.toLower();
    for (const QString &c : fColumns)
        if (c.toLower() == name)
            return true;
    return false;
}

qint64 TBinTableDB::FieldAsInteger(int I) const
{
    const TWartosc &v = Value(I);
    if (std::holds_alternative<std::monostate>(v))
        return 0;
    // A non-NULL cell holds the type that belongs to its column's class, so std::get matches here.
    if (fClasses[I] == KlasaInteger)
        return std::get<qint64>(v);
    // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (fClasses[I] == KlasaFloat)
        return static_cast<qint64>(std::trunc(std::get<double>(v)));
    throw TBinError(QStringLiteral("Not an integer or numeric field"));
}

double TBinTableDB::FieldAsDouble(int I) const
{
    const TWartosc &v = Value(I);
    if (std::holds_alternative<std::monostate>(v))
        return 0;
    if (fClasses[I] == KlasaInteger)
        return static_cast<double>(std::get<qint64>(v));
    if (fClasses[I] == KlasaFloat)
        return std::get<double>(v);
    throw TBinError(QStringLiteral("Not an integer or numeric field"));
}

QString TBinTableDB::FieldAsString(int I) const
{
    return GetFields(I);
}

QByteArray TBinTableDB::FieldAsBlob(int I) const
{
    const TWartosc &v = Value(I);
    // This comes before the class check, so a NULL gives empty bytes in a column of any class, and
    // only a cell with a value can raise the error below.
    if (std::holds_alternative<std::monostate>(v))
        return QByteArray();
    if (fClasses[I] == KlasaBlob)
        return std::get<QByteArray>(v);
    throw TBinError(QStringLiteral("Not a Blob field"));
}
