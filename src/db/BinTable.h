#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class TBinDatabase;
class TCacheRows;
class TBinTableDB;

// One query result, fully loaded. Owns its registry slot (or shares a cached copy);
// destroying it frees the slot. Read values as text by column index or name.
class TBinTable
{
public:
    // Asks the registry for a result of SQL on the facade's connection (LimitA rows skipped,
    // LimitB rows returned; Inline runs the text untranslated). Raises the recorded error.
    TBinTable(TBinDatabase *DB, const QString &SQL, qint64 LimitA, qint64 LimitB, bool Inline = false);
    // A result served from a cache entry, positioned on its first row.
    TBinTable(TBinDatabase *DB, std::shared_ptr<TCacheRows> Cache);
    ~TBinTable();
    TBinTable(const TBinTable &) = delete;
    TBinTable &operator=(const TBinTable &) = delete;

    bool Eof() const;
    bool Next();
    bool Previous();
    bool MoveFirst();
    bool MoveLast();
    quint32 RowCount() const;
    quint32 ColCount() const;

    QString GetFields(int i) const;
    QString GetFieldByName(const QString &FieldName) const;
    QByteArray GetAnsiFields(int i) const;
    QByteArray GetAnsiFieldByName(const QString &FieldName) const;
    QString GetColumns(int i) const;
    qint64 FieldAsInteger(int i) const;
    double FieldAsDouble(int i) const;
    QString FieldAsString(int i) const;
    QByteArray FieldAsBlob(int i) const;
    bool FieldExists(const QString &FieldName) const;
    // Raw bytes of column i; nothing for a cached result.
    std::optional<QByteArray> GetAsImageStram(int i) const;
    QString ConvertToXML(const QString &Add, bool Attachments) const;

    TBinDatabase *db() const { return fDB; }
    qint64 idTB() const { return fIdTB; }
    bool IsCached() const { return fCache != nullptr; }

    // Binds the table to a cache entry (the cache does this after copying the rows).
    void BindCache(std::shared_ptr<TCacheRows> Cache);

private:
    // Registry slot access under the registry lock; raises when the slot no longer holds our result.
    template <class R, class F>
    R Live(F Read) const;

    qint64 fIdTB = 0;
    TBinTableDB *fBackend = nullptr;
    TBinDatabase *fDB = nullptr;
    std::shared_ptr<TCacheRows> fCache;
    int fCachePosition = 0;
};
