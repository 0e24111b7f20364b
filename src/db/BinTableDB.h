#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class TBinDatabaseDB;

// The backend result: a query's rows loaded completely into memory.
class TBinTableDB
{
public:
    enum TKlasa {
        KlasaInteger,
        KlasaFloat,
        KlasaText,
        KlasaBlob
    };
    // NULL, integer, float, or bytes (UTF-8 text or blob).
    using TWartosc = std::variant<std::monostate, qint64, double, QByteArray>;

    // Runs SQL on the connection and loads the result; raises TBinError.
    TBinTableDB(TBinDatabaseDB *DB, const QString &SQL);

    bool Eof() const { return fCurrent >= RowCount(); }
    bool Next();
    bool Previous();
    bool MoveFirst();
    bool MoveLast();
    quint32 RowCount() const { return fColCount ? static_cast<quint32>(fValues.size() / fColCount) : 0; }
    quint32 ColCount() const { return static_cast<quint32>(fColCount); }

    QString GetColumns(int I) const;
    QString GetFields(int I) const;
    QByteArray GetAnsiFields(int I) const;
    QString GetFieldByName(const QString &FieldName) const;
    QByteArray GetAnsiFieldByName(const QString &FieldName) const;
    bool FieldExists(const QString &FieldName) const;
    qint64 FieldAsInteger(int I) const;
    double FieldAsDouble(int I) const;
    QString FieldAsString(int I) const;
    QByteArray FieldAsBlob(int I) const;
    TKlasa ColumnClass(int I) const;

    TBinDatabaseDB *DB() const { return fDB; }
    QString getQuery() const { return sQuery; }

private:
    const TWartosc &Value(int I) const;
    int ColumnIndex(const QString &FieldName) const;

    TBinDatabaseDB *fDB;
    QString sQuery;
    QStringList fColumns; // upper-case
    std::vector<TKlasa> fClasses;
    int fColCount = 0;
    std::vector<TWartosc> fValues; // row after row
    quint32 fCurrent = 0;
};
