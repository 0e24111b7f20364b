/*
 * Collects column values for one table row and turns them into a single insert or update
 * statement, which it runs through the database facade. Adding an entry settles its type, length,
 * text and bytes at once. Executing then fills automatic values and renders each entry as SQL
 * text, in that order, because rendering reads the filled value. Blob bytes stay out of the
 * statement and are written afterwards by row id, so a failure there comes after the statement has
 * run. Entries remain in the list after executing, with their automatic values stored in them,
 * until the list is cleared.
 */
#include "db/BinInsertUpdateRow.h"

#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "db/BinUtils.h"

#include <QRegularExpression>

namespace {

QString Quote(const QString &S)
{
    return QLatin1Char('\'') + S + QLatin1Char('\'');
}

QDateTime NeedDateTime(const QString &V)
{
    // The facade's text must parse here, since callers format the result straight into SQL;
    // unreadable text raises and stops the statement before it runs.
    const std::optional<QDateTime> d = ReadDateTime(V);
    if (!d)
        throw TBinError(QLatin1Char('\'') + V + QStringLiteral("' is not a valid date and time"));
    return *d;
}

bool IsPlainNumber(const QString &V)
{
    // Accepts an optional sign, digits and an optional fraction: "-12.50" matches, while "1e5",
    // ".5" and "5." do not and end up quoted.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    return number.match(V).hasMatch();
}

} // namespace

// The facade pointer is kept but not owned, so M must outlive this object.
TBinInsertUpdateRow::TBinInsertUpdateRow(TBinDatabase *M, const QString &TableName)
    : fTableName(TableName), fBinDB(M)
{
}

void TBinInsertUpdateRow::Clear()
{
    // Only the entries go; the last query text and the no-trimming setting stay.
    fLista.clear();
}

void TBinInsertUpdateRow::Add(const QString &N, const QString &T, const QString &T2, const QString &V,
                              bool Weryfikuj, const QByteArray &AnsiV)
{
    QString type = T;
    QString mtype = T2;
    QString value = V;
    QByteArray ansi = AnsiV;
    QString lengthText = QStringLiteral("-1");

    if (type == QLatin1String("string"))
        type = QStringLiteral("varchar");
    if (mtype == QLatin1String("string"))
        mtype = QStringLiteral("varchar");
    if ((type == QLatin1String("varchar") || type == QLatin1String("text")) && !fBezPrzycinania)
        value = value.trimmed();
    // Without a given type the table's own column type is used, and the two time columns get their
    // name as meaning type so that they are filled automatically.
    if (type.isEmpty()) {
        type = fBinDB->FieldType(N, fTableName);
        if (N == QLatin1String("add_time") || N == QLatin1String("modyf_time"))
            mtype = N;
    }
    // With Weryfikuj set, an entry for a column the table lacks is dropped silently instead of
    // failing the whole statement later.
    if (Weryfikuj && !fBinDB->FieldExists(N, fTableName))
        return;
    if (mtype == QLatin1String("md5")) {
        // The marker "@md5@" adds no entry, so an update leaves the stored hash alone. An empty
        // value is kept empty rather than hashed.
        if (value == QLatin1String("@md5@"))
            return;
        if (!value.isEmpty()) {
            const QByteArray digest = Md5Hex(value.toUtf8());
            value = QString::fromLatin1(digest);
            ansi = digest;
        }
    }
    qsizetype open = mtype.indexOf(QLatin1Char('('));
    if (open > 0)
        mtype = mtype.left(open).trimmed();
    open = type.indexOf(QLatin1Char('('));
    if (open > 0) {
        // For "varchar(20)" the bracket is at 7 and the size is 11, so two characters from
        // position 8 give "20". This relies on the closing bracket being the last character.
        lengthText = type.mid(open + 1, type.size() - open - 2).trimmed();
        type = type.left(open).trimmed();
    }
    // Done after both brackets are cut off, so the meaning type inherits the bare type word.
    if (mtype.isEmpty())
        mtype = type;
    // Taken before the length cut below, so the bytes keep the full text even when the varchar
    // value is shortened.
    if (ansi.isEmpty() && !value.isEmpty())
        ansi = value.toUtf8();
    bool ok = false;
    int length = lengthText.toInt(&ok);
    // A length such as "10,2" is not a whole number and counts as no length.
    if (!ok)
        length = -1;
    // Without a positive length a varchar is cut to 253 characters.
    if (type == QLatin1String("varchar"))
        value = value.left(length > 0 ? length : 253);

    TBinInsertRowItem item{N, type, mtype, value, ansi, length};
    for (TBinInsertRowItem &existing : fLista)
        if (existing.fName == N) {
            // A repeated name replaces the earlier entry in place, so a column keeps its position
            // and appears once; letter case counts in the comparison.
            existing = std::move(item);
            return;
        }
    fLista.push_back(std::move(item));
}

void TBinInsertUpdateRow::AddI(const QString &N, const QString &T, const QString &T2, qint64 V,
                               bool Weryfikuj)
{
    Add(N, T, T2, QString::number(V), Weryfikuj);
}

void TBinInsertUpdateRow::AddD(const QString &N, const QString &T, const QString &T2, double V,
                               bool Weryfikuj)
{
    Add(N, T, T2, NumberText(V), Weryfikuj);
}

qint64 TBinInsertUpdateRow::Execute(const QString &ID)
{
    if (ID.isEmpty() || ID == QLatin1String("0"))
        return Insert();
    return Update(ID);
}

// Works on the stored entry itself. False is returned only for an update, to keep creation data
// (add_...) unchanged.
bool TBinInsertUpdateRow::FillAutomatic(TBinInsertRowItem &Item, bool IsInsert) const
{
    const QString &m = Item.fmType;
    const TLoginUser &user = fBinDB->PLogin_User();
    const bool emptyOrZero = Item.fValue.isEmpty() || Item.fValue == QLatin1String("0");
    if (m == QLatin1String("add_idusers")) {
        if (!IsInsert)
            return false;
        Item.fValue = user.ID;
    } else if (m == QLatin1String("modyf_idusers")) {
        // An update always records the current user; an insert keeps a value the caller gave
        // unless it is empty or "0".
        if (!IsInsert || emptyOrZero)
            Item.fValue = user.ID;
    } else if (m == QLatin1String("add_idoddzial")) {
        if (!IsInsert)
            return false;
        Item.fValue = user.ID_Oddzial;
    } else if (m == QLatin1String("modyf_idoddzial")) {
        if (!IsInsert || emptyOrZero)
            Item.fValue = user.ID_Oddzial;
    } else if (m == QLatin1String("add_time")) {
        // In an update the value "@" asks for the creation time to be set anew.
        if (!IsInsert && Item.fValue != QLatin1String("@"))
            return false;
        Item.fValue = DateTimeText(QDateTime::currentDateTime());
    } else if (m == QLatin1String("modyf_time")) {
        Item.fValue = DateTimeText(QDateTime::currentDateTime());
    }
    return true;
}

bool TBinInsertUpdateRow::Render(const TBinInsertRowItem &Item, bool IsInsert, QString &Out) const
{
    const QString &t = Item.fType;
    const QString &m = Item.fmType;
    const QString &v = Item.fValue;

    if (t == QLatin1String("varchar") || t == QLatin1String("text") || t == QLatin1String("longtext")
        || t == QLatin1String("district") || t == QLatin1String("province")
        || (!IsInsert && t == QLatin1String("String"))) {
        Out = Quote(fBinDB->AddSlashes(v));
        return true;
    }
    if (t == QLatin1String("longblob") || t == QLatin1String("blob")) {
        if (!IsInsert)
            return false;
        // An empty placeholder holds the column until WriteBlobs stores the bytes; an update omits
        // the column here altogether.
        Out = QStringLiteral("''");
        return true;
    }
    if (t == QLatin1String("date")) {
        Out = v.isEmpty() ? QStringLiteral("null") : Quote(DateText(NeedDateTime(v)));
        return true;
    }
    if (t == QLatin1String("datetime")) {
        if (v.isEmpty()) {
            Out = QStringLiteral("NULL");
            return true;
        }
        // Unix seconds are read the same way in an update as in an insert.
        QString text = v;
        const std::optional<qint64> secs = ReadWholeNumber(v);
        if (secs && *secs > 0)
            text = DateTimeText(FromLocalUnixSeconds(*secs));
        Out = Quote(DateTimeText(NeedDateTime(text)));
        return true;
    }
    if (t.left(9) == QLatin1String("timestamp")) {
        // The entry's value is ignored: the current moment is written.
        Out = QString::number(LocalUnixSeconds(QDateTime::currentDateTime()));
        return true;
    }
    if (t == QLatin1String("int") || t == QLatin1String("bigint")) {
        static const QStringList integer = {
            QStringLiteral("int"),           QStringLiteral("bigint"),
            QStringLiteral("select"),        QStringLiteral("selectedit"),
            QStringLiteral("add_idusers"),   QStringLiteral("modyf_idusers"),
            QStringLiteral("add_idoddzial"), QStringLiteral("modyf_idoddzial")};
        static const QStringList moment = {QStringLiteral("datetime"), QStringLiteral("add_time"),
                                           QStringLiteral("modyf_time"), QStringLiteral("datecheck")};
        // For an integer column the meaning type picks the form. An "int" entry meaning "add_time"
        // arrives as date and time text from FillAutomatic and leaves as Unix seconds, whereas an
        // empty moment becomes 0.
        if (integer.contains(m))
            Out = IntText(v);
        else if (m == QLatin1String("date"))
            Out = QString::number(LocalUnixSeconds(NeedDateTime(v)));
        else if (moment.contains(m))
            Out = v.isEmpty() || v.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0
                      ? QStringLiteral("0")
                      : QString::number(LocalUnixSeconds(NeedDateTime(v)));
        else
            Out = Quote(fBinDB->AddSlashes(v));
        return true;
    }
    if (t.left(6) == QLatin1String("double")) {
        Out = FloatText(v);
        return true;
    }
    // Any other type: numbers go in as they are; anything else is quoted and escaped so that a
    // value can never become SQL of its own.
    if (v.isEmpty()) {
        // An empty value leaves the column unchanged in an update but becomes NULL in an insert.
        if (!IsInsert)
            return false;
        Out = QStringLiteral("NULL");
        return true;
    }
    Out = IsPlainNumber(v) ? v : Quote(fBinDB->AddSlashes(v));
    return true;
}

qint64 TBinInsertUpdateRow::Insert()
{
    if (fLista.empty())
        return -1;
    QString explicitId;
    bool hasExplicitId = false;
    // The explicit id is remembered because the blobs must later be written to that row.
    for (const TBinInsertRowItem &item : fLista)
        if (item.fName.toLower() == QLatin1String("id")) {
            explicitId = item.fValue;
            hasExplicitId = true;
        }

    QString sql = QStringLiteral("insert into ") + fTableName + QStringLiteral(" (");
    // Without an id entry the column is added with null: one varchar entry "name" holding Ann
    // gives "insert into t (id,name) values (null,'Ann')".
    if (!hasExplicitId)
        sql += QStringLiteral("id,");
    for (const TBinInsertRowItem &item : fLista)
        sql += item.fName.toLower() + QLatin1Char(',');
    sql.chop(1);
    sql += QStringLiteral(") values (");
    if (!hasExplicitId)
        sql += QStringLiteral("null,");
    for (TBinInsertRowItem &item : fLista) {
        FillAutomatic(item, true);
        QString value;
        // The result can be ignored because Render returns false only for updates; every column
        // named above therefore gets its value, in the same order.
        Render(item, true, value);
        sql += value + QLatin1Char(',');
    }
    sql.chop(1);
    sql += QLatin1Char(')');
    fQuery = sql;

    const qint64 newId = fBinDB->ExecSQL(sql, false);
    const qint64 rowId = hasExplicitId ? IntText(explicitId).toLongLong() : newId;
    WriteBlobs(rowId);
    return newId;
}

qint64 TBinInsertUpdateRow::Update(const QString &ID)
{
    if (fLista.empty())
        return -1;
    // Any ID containing "where" is taken as a clause and appended as it stands, so it must be
    // complete, including the word itself.
    const bool isWhere = ID.contains(QLatin1String("where"), Qt::CaseInsensitive);
    QString rowId;
    if (!isWhere) {
        const std::optional<qint64> id = ReadWholeNumber(ID);
        if (!id)
            throw TBinError(QStringLiteral("Niewłaściwy identyfikator wiersza: \"") + ID + QLatin1Char('"'));
        // The id is written back from the parsed number, so the caller's text itself never enters
        // the statement.
        rowId = QString::number(*id);
    }

    QString sql = QStringLiteral("UPDATE ") + fTableName + QStringLiteral(" SET ");
    for (TBinInsertRowItem &item : fLista) {
        QString value;
        if (FillAutomatic(item, false) && Render(item, false, value))
            sql += item.fName + QLatin1Char('=') + value + QLatin1Char(',');
    }
    // Removes the last comma, or the space after SET when no entry was rendered. In that case no
    // "=" is present and no statement runs, as with an entry list of blobs only.
    sql.chop(1);
    if (!sql.contains(QLatin1Char('='))) {
        fQuery.clear();
    } else {
        sql += isWhere ? QLatin1Char(' ') + ID : QStringLiteral(" where id=") + rowId;
        fQuery = sql;
        fBinDB->ExecSQL(sql, false);
    }
    // A where-clause may match several rows, so there is no single id to return; the 0 also makes
    // WriteBlobs do nothing.
    const qint64 result = isWhere ? 0 : rowId.toLongLong();
    WriteBlobs(result);
    return result;
}

void TBinInsertUpdateRow::WriteBlobs(qint64 RowID)
{
    if (RowID <= 0)
        return;
    // Add has already cut any bracket from the type, so exact comparison is enough here.
    for (const TBinInsertRowItem &item : fLista)
        if (item.fType == QLatin1String("blob") || item.fType == QLatin1String("longblob"))
            fBinDB->UpdateBlobSQL(fTableName, item.fName, QStringLiteral("id=") + QString::number(RowID),
                                  QString(), item.fAnsiValue, item.fType, item.fmType);
}
