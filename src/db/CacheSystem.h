#pragma once

#include <QString>
#include <memory>
#include <vector>

class TBinDatabase;
class TBinTable;
class TCacheRows;

// The facade's query result cache, entries in insertion order.
class TCacheSystem
{
public:
    TCacheSystem() = default;
    ~TCacheSystem();
    TCacheSystem(const TCacheSystem &) = delete;
    TCacheSystem &operator=(const TCacheSystem &) = delete;

    void Clear();
    // A table bound to the live entry of key SQL, or nothing (an expired entry is dropped).
    std::unique_ptr<TBinTable> Find(TBinDatabase *DB, const QString &SQL, int CacheTime);
    // Copies T's rows into a new entry and rebinds T to it.
    void Add(TBinTable &T, const QString &SQL, int CacheTime);
    void ClearCacheTable(const QString &TB);
    void ClearCacheTableDetect(const QString &SQL);
    int Count() const { return static_cast<int>(fRows.size()); }

private:
    std::vector<std::shared_ptr<TCacheRows>> fRows;
};
