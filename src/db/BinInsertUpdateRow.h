#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class TBinDatabase;

struct TBinInsertRowItem
{
    QString fName;  // letter case unchanged
    QString fType;  // SQL type word, e.g. "varchar", "int", "datetime", "blob"
    QString fmType; // meaning type, e.g. "add_time", "md5"; equals fType unless given
    QString fValue;
    QByteArray fAnsiValue;
    int fLength = -1;
};

// Builds and executes an insert (id "0" or empty) or an update (any other id) of one row.
class TBinInsertUpdateRow
{
public:
    TBinInsertUpdateRow(TBinDatabase *M, const QString &TableName);

    void Clear();
    // Text values are trimmed unless this is set (an import writes names and paths exactly).
    void UstawBezPrzycinania(bool Tak) { fBezPrzycinania = Tak; }
    void Add(const QString &N, const QString &T, const QString &T2, const QString &V, bool Weryfikuj = false,
             const QByteArray &AnsiV = QByteArray());
    void AddI(const QString &N, const QString &T, const QString &T2, qint64 V, bool Weryfikuj = false);
    void AddD(const QString &N, const QString &T, const QString &T2, double V, bool Weryfikuj = false);
    // Writes the row and returns its id (-1 when no entry was added; 0 for a where-clause
    // update). An ID that is neither empty, a whole number nor a where-clause raises.
    qint64 Execute(const QString &ID = QString());

    QString Query() const { return fQuery; }
    const std::vector<TBinInsertRowItem> &Items() const { return fLista; }
    QString TableName() const { return fTableName; }

private:
    qint64 Insert();
    qint64 Update(const QString &ID);
    // Fills the automatic value of the entry's meaning type; false when an update leaves it out.
    bool FillAutomatic(TBinInsertRowItem &Item, bool IsInsert) const;
    // Rendering of one value; false when the entry is left out of the update.
    bool Render(const TBinInsertRowItem &Item, bool IsInsert, QString &Out) const;
    void WriteBlobs(qint64 RowID);

    std::vector<TBinInsertRowItem> fLista;
    QString fTableName;
    TBinDatabase *fBinDB;
    QString fQuery;
    bool fBezPrzycinania = false;
};
