/*
 * Keeps query results in memory, keyed by the exact SQL text. Add copies a live table into a new
 * entry and switches the table to it; Find later serves further tables from that entry until it
 * expires or is cleared.
 */
#include "db/CacheSystem.h"

#include "db/BinTable.h"
#include "db/CacheRows.h"

#include <QDateTime>
#include <QStringList>

TCacheSystem::~TCacheSystem() = default;

void TCacheSystem::Clear()
{
    fRows.clear();
}

std::unique_ptr<TBinTable> TCacheSystem::Find(TBinDatabase *DB, const QString &SQL, int /*CacheTime*/)
{
    for (auto it = fRows.begin(); it != fRows.end(); ++it) {
        if ((*it)->Query() != SQL)
            continue;
        if ((*it)->Expired(QDateTime::currentDateTime())) {
            // Erasing invalidates the iterator, so the function returns at once.
            fRows.erase(it);
            return nullptr;
        }
        return (*it)->GetTable(DB);
    }
    return nullptr;
}

void TCacheSystem::Add(TBinTable &T, const QString &SQL, int CacheTime)
{
    auto entry = std::make_shared<TCacheRows>(SQL, CacheTime);
    const int cols = static_cast<int>(T.ColCount());
    QStringList names;
    for (int i = 0; i < cols; ++i)
        names.append(T.GetColumns(i));
    entry->SetColumns(names);
    // Copying runs from T's current position to the end, so T must stand on its first row.
    while (!T.Eof()) {
        QStringList fields;
        for (int i = 0; i < cols; ++i)
            fields.append(T.GetFields(i));
        entry->AddRow(fields);
        T.Next();
    }
    T.BindCache(entry);
    fRows.push_back(std::move(entry));
}

void TCacheSystem::ClearCacheTable(const QString &TB)
{
    // Walking backwards keeps the unvisited indexes valid after an erase. The match is by
    // substring: dk_log also drops queries on dk_logs.
    for (auto i = fRows.size(); i-- > 0;)
        if (fRows[i]->Query().contains(TB))
            fRows.erase(fRows.begin() + static_cast<std::ptrdiff_t>(i));
}

void TCacheSystem::ClearCacheTableDetect(const QString &SQL)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = SQL.indexOf(QLatin1String("dk_"), from);
        if (at < 0)
            return;
        qsizetype end = at;
        while (end < SQL.size()) {
            const QChar c = SQL[end];
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')
                || c == QLatin1Char('-'))
                ++end;
            else
                break;
        }
        ClearCacheTable(SQL.mid(at, end - at));
        // The name includes at least "dk_", so the search always advances.
        from = end;
    }
}
