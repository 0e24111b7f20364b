/*
 * Gives callers one reading interface over two sources of rows: a live result in a registry slot,
 * or a shared cache entry. Row, column and value calls test fCache first; if it is set they go to
 * the entry, otherwise Live runs a small lambda on the backend under the registry lock. A live
 * result keeps its position in the backend, while a cached one uses this object's fCachePosition,
 * so several tables can read one entry independently. BindCache turns a live table into a cached
 * one.
 */
#include "db/BinTable.h"

#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "db/BinRegistry.h"
#include "db/BinTableDB.h"
#include "db/BinUtils.h"
#include "db/CacheRows.h"

#include <QStringList>

TBinTable::TBinTable(TBinDatabase *DB, const QString &SQL, qint64 LimitA, qint64 LimitB, bool Inline)
    : fDB(DB)
{
    // Both locks are taken in one step with deadlock avoidance, and they stay held until LastError
    // has been read below.
    std::scoped_lock lock(DB->Lock(), TBinRegistry::Lock());
    fIdTB = TBinRegistry::OpenResult(DB->idDB(), SQL, LimitA, LimitB, Inline);
    fBackend = fIdTB > 0 ? TBinRegistry::Result(fIdTB) : nullptr;
    // No slot was opened, so nothing needs closing; the destructor does not run when a constructor
    // throws.
    if (fIdTB <= 0) {
        fIdTB = 0;
        const QString error = DB->LastError();
        throw TBinError(error.isEmpty() ? QStringLiteral("Przekroczono limit otwartych tabel!") : error);
    }
}

TBinTable::TBinTable(TBinDatabase *DB, std::shared_ptr<TCacheRows> Cache) : fDB(DB), fCache(std::move(Cache))
{
}

TBinTable::~TBinTable()
{
    // The number is 0 for a table built on a cache entry or switched to one by BindCache, so a
    // slot is not closed twice.
    if (fIdTB > 0)
        TBinRegistry::CloseResult(fIdTB, fBackend);
}

void TBinTable::BindCache(std::shared_ptr<TCacheRows> Cache)
{
    if (fIdTB > 0)
        TBinRegistry::CloseResult(fIdTB, fBackend);
    fIdTB = 0;
    fBackend = nullptr;
    fCache = std::move(Cache);
    // Reading starts again at the first row, wherever the live position stood before the switch.
    fCachePosition = 0;
}

// Read runs while the lock is held and its result is returned by value, so a lambda must not hand
// out a reference into the backend.
template <class R, class F>
R TBinTable::Live(F Read) const
{
    std::lock_guard lock(TBinRegistry::Lock());
    // The number alone is not enough, because the slot may hold another result by now; the pointer
    // stored on opening must match too. The null test is needed since two null pointers would
    // compare equal.
    if (fIdTB <= 0 || TBinRegistry::Result(fIdTB) != fBackend || !fBackend)
        throw TBinError(QStringLiteral("Niewłaściwy przedział!"));
    return Read(*fBackend);
}

bool TBinTable::Eof() const
{
    if (fCache)
        return fCache->Eof(fCachePosition);
    return Live<bool>([](TBinTableDB &t) { return t.Eof(); });
}

bool TBinTable::Next()
{
    if (fCache)
        return fCache->Next(fCachePosition);
    return Live<bool>([](TBinTableDB &t) { return t.Next(); });
}

bool TBinTable::Previous()
{
    if (fCache)
        return fCache->Previous(fCachePosition);
    return Live<bool>([](TBinTableDB &t) { return t.Previous(); });
}

bool TBinTable::MoveFirst()
{
    if (fCache)
        return fCache->MoveFirst(fCachePosition);
    return Live<bool>([](TBinTableDB &t) { return t.MoveFirst(); });
}

bool TBinTable::MoveLast()
{
    if (fCache)
        return fCache->MoveLast(fCachePosition);
    return Live<bool>([](TBinTableDB &t) { return t.MoveLast(); });
}

quint32 TBinTable::RowCount() const
{
    if (fCache)
        return fCache->RowCount();
    return Live<quint32>([](TBinTableDB &t) { return t.RowCount(); });
}

quint32 TBinTable::ColCount() const
{
    if (fCache)
        return fCache->ColCount();
    return Live<quint32>([](TBinTableDB &t) { return t.ColCount(); });
}

QString TBinTable::GetFields(int i) const
{
    if (fCache)
        return fCache->Fields(fCachePosition, i);
    return Live<QString>([i](TBinTableDB &t) { return t.GetFields(i); });
}

QString TBinTable::GetFieldByName(const QString &FieldName) const
{
    if (fCache)
        return fCache->FieldByName(fCachePosition, FieldName);
    return Live<QString>([&](TBinTableDB &t) { return t.GetFieldByName(FieldName); });
}

QByteArray TBinTable::GetAnsiFields(int i) const
{
    if (fCache)
        return fCache->AnsiFields(fCachePosition, i);
    return Live<QByteArray>([i](TBinTableDB &t) { return t.GetAnsiFields(i); });
}

QByteArray TBinTable::GetAnsiFieldByName(const QString &FieldName) const
{
    if (fCache)
        return fCache->AnsiFieldByName(fCachePosition, FieldName);
    return Live<QByteArray>([&](TBinTableDB &t) { return t.GetAnsiFieldByName(FieldName); });
}

QString TBinTable::GetColumns(int i) const
{
    if (fCache)
        return fCache->Columns(i);
    return Live<QString>([i](TBinTableDB &t) { return t.GetColumns(i); });
}

qint64 TBinTable::FieldAsInteger(int i) const
{
    if (fCache)
        return fCache->FieldAsInteger(fCachePosition, i);
    return Live<qint64>([i](TBinTableDB &t) { return t.FieldAsInteger(i); });
}

double TBinTable::FieldAsDouble(int i) const
{
    if (fCache)
        return fCache->FieldAsDouble(fCachePosition, i);
    return Live<double>([i](TBinTableDB &t) { return t.FieldAsDouble(i); });
}

QString TBinTable::FieldAsString(int i) const
{
    if (fCache)
        return fCache->FieldAsString(fCachePosition, i);
    return Live<QString>([i](TBinTableDB &t) { return t.FieldAsString(i); });
}

QByteArray TBinTable::FieldAsBlob(int i) const
{
    if (fCache)
        return fCache->FieldAsBlob(fCachePosition, i);
    return Live<QByteArray>([i](TBinTableDB &t) { return t.FieldAsBlob(i); });
}

bool TBinTable::FieldExists(const QString &FieldName) const
{
    if (fCache)
        return fCache->FieldExists(FieldName);
    return Live<bool>([&](TBinTableDB &t) { return t.FieldExists(FieldName); });
}

std::optional<QByteArray> TBinTable::GetAsImageStram(int i) const
{
    if (fCache)
        return std::nullopt;
    return Live<QByteArray>([i](TBinTableDB &t) { return t.GetAnsiFields(i); });
}

// Builds the whole row inside one Live call, so all its fields are read under a single lock. Add
// is inserted as given before the closing tag, and a cached table gives an empty string.
QString TBinTable::ConvertToXML(const QString &Add, bool Attachments) const
{
    if (fCache)
        return QString();
    return Live<QString>([&](TBinTableDB &t) {
        QString out = QStringLiteral("<row>\r\n");
        for (int i = 0; i < static_cast<int>(t.ColCount()); ++i) {
            const QString name = t.GetColumns(i);
            QString value = t.GetFields(i);
            // Values over 300 characters or with angle brackets are not written directly. With
            // Attachments, 301 ASCII characters become the 8-character prefix plus 602 hexadecimal
            // digits, which cannot contain the CDATA terminator; without it the element stays
            // empty.
            if (value.size() > 300 || value.contains(QLatin1Char('<')) || value.contains(QLatin1Char('>')))
                value = Attachments ? QStringLiteral("<![CDATA[") + BinaryText(t.GetAnsiFields(i))
                                          + QStringLiteral("]]>")
                                    : QString();
            out += QStringLiteral(" <") + name + QLatin1Char('>') + value + QStringLiteral("</") + name
                   + QStringLiteral(">\r\n");
        }
        out += Add + QStringLiteral("</row>\r\n");
        return out;
    });
}
