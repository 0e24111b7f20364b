#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TBinDatabase;
class TBinTable;

struct TCacheRow
{
    QStringList fFields;
};

// One cached query result: every value as text. Tables served from it share ownership,
// so the entry outlives its removal from the cache while a table still reads it.
class TCacheRows : public std::enable_shared_from_this<TCacheRows>
{
public:
    TCacheRows(const QString &Query, int CacheTimeSeconds);

    QString Query() const { return fQuery; }
    QDateTime DateTime() const { return fDateTime; }
    QDateTime CacheTime() const { return fCacheTime; }
    bool Expired(const QDateTime &Now) const { return Now > fCacheTime; }

    void SetColumns(const QStringList &Cols) { fCols = Cols; }
    void AddRow(const QStringList &Fields) { fRows.push_back(TCacheRow{Fields}); }

    // Reads at position p; a read at or past the end raises "Table is at End of File".
    qint64 FieldAsInteger(int p, int i) const;
    double FieldAsDouble(int p, int i) const;
    QString FieldAsString(int p, int i) const;
    QByteArray FieldAsBlob(int p, int i) const;
    QString Fields(int p, int i) const;
    QByteArray AnsiFields(int p, int i) const;
    QString FieldByName(int p, const QString &Name) const;
    QByteArray AnsiFieldByName(int p, const QString &Name) const;
    bool FieldExists(const QString &Name) const;
    int FindField(const QString &Name) const;
    QString Columns(int i) const;
    quint32 ColCount() const { return static_cast<quint32>(fCols.size()); }
    quint32 RowCount() const { return static_cast<quint32>(fRows.size()); }
    bool Eof(int p) const { return p > static_cast<int>(fRows.size()) - 1; }
    bool Next(int &p) const;
    bool Previous(int &p) const;
    bool MoveFirst(int &p) const;
    bool MoveLast(int &p) const;
    std::unique_ptr<TBinTable> GetTable(TBinDatabase *DB);

private:
    const QString &Cell(int p, int i) const;

    QDateTime fDateTime;
    QDateTime fCacheTime;
    QString fQuery;
    QStringList fCols;
    std::vector<TCacheRow> fRows;
};
