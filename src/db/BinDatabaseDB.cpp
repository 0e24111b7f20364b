/*
 * Runs SQL on one SQLite connection: statements, queries, transactions, and schema work from a
 * compact text form. Writing statements end in Run, which retries while another process holds the
 * database; queries go through GetTable, which adapts the text and returns a table object. The
 * schema methods build on both to describe, create and extend tables, and to rebuild one when a
 * column is dropped or changed. Table and column lists are cached, so code that changes the schema
 * must refresh them, as ClearBuffers does.
 */
#include "db/BinDatabaseDB.h"

#include "db/BinError.h"
#include "db/BinTableDB.h"
#include "db/BinUtils.h"
#include "db/FunkcjeTekstu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>

#include <sqlite3.h>

namespace {

const QString kLocked = QStringLiteral("database is locked");

QString Quoted(const QString &Prefix, const QString &SQL, const QString &Message)
{
    return Prefix + QStringLiteral(" \"") + SQL + QStringLiteral("\" : ") + Message;
}

// The word that starts at 0-based position From within the next 50 characters of L.
QString WordAt(const QString &L, int From)
{
    QString part = L.mid(From, 50);
    const qsizetype space = part.indexOf(QLatin1Char(' '));
    if (space >= 0)
        part = part.left(space);
    return part.trimmed();
}

// Brings the type names of several databases to one set: integer, int4 and long all become int.
// Base must be in lower case and without a length; an unknown name comes back unchanged.
QString AdjustType(const QString &Base)
{
    if (Base == QLatin1String("int4") || Base == QLatin1String("integer") || Base == QLatin1String("long"))
        return QStringLiteral("int");
    if (Base == QLatin1String("float"))
        return QStringLiteral("double");
    if (Base == QLatin1String("timestamp without time zone"))
        return QStringLiteral("timestamp");
    if (Base == QLatin1String("character varying") || Base == QLatin1String("varying"))
        return QStringLiteral("varchar");
    if (Base == QLatin1String("smalldatetime"))
        return QStringLiteral("date");
    if (Base == QLatin1String("clob") || Base == QLatin1String("bytea"))
        return QStringLiteral("blob");
    return Base;
}

// A table body is a list of column entries joined by @, for example "a;int;;0;1@b;text;;;0", each
// with name, type, length, default and index flag.
QStringList SchemaEntries(const QString &Body)
{
    QStringList entries;
    SplitToList(entries, Body, QStringLiteral("@"), false);
    return entries;
}

QStringList EntryFields(const QString &Entry)
{
    QStringList fields;
    SplitToList(fields, Entry, QStringLiteral(";"), true);
    // A trailing ";" ends the last field, it does not start an empty one; an entry such as
    // "a;int;250;;0;" still has its five fields.
    return fields;
}

// Called before fields are read by index, so a short entry raises instead of reading past the
// list. Count 5 names index 4, the highest one needed.
void NeedFields(const QStringList &Fields, int Count)
{
    if (Fields.size() < Count)
        throw TBinError(QStringLiteral("List index out of bounds (%1)").arg(Count - 1));
}

} // namespace

QString TBinDatabaseDB::NormaliseProtocol(const QString &Protokol)
{
    const QString p = Protokol.trimmed().toLower();
    // Longer names stand before their own prefixes: with sqlite first, "sqlite-uni" would become
    // "sqlite" and pass the constructor's check. Whatever follows the prefix is dropped, so
    // "SQLite3" gives "sqlite".
    for (const char *prefix : {"firebird", "oracle", "sqlite-uni", "sqlite", "mssql-ado", "mssql"})
        if (p.startsWith(QLatin1String(prefix)))
            return QLatin1String(prefix);
    return p;
}

TBinDatabaseDB::TBinDatabaseDB(const QString &Protokol, const QString & /*Serwer*/, const QString & /*Login*/,
                               const QString & /*Pass*/, const QString &DataBase, int /*Port*/,
                               const QString & /*SSLCaCert*/, const QString & /*SSLCert*/,
                               const QString & /*SSLChipherList*/, const QString & /*SSLKey*/,
                               const QString & /*Specjalne*/)
    : fBazaDanych(DataBase), fProtokol(NormaliseProtocol(Protokol))
{
    if (fProtokol != QLatin1String("sqlite"))
        throw TBinError(
            QStringLiteral("Nieobsługiwany protokół bazy danych: \"%1\"").arg(Protokol.trimmed()));

    if (QCoreApplication::instance())
        _PATH = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();

    const QByteArray path = DataBase.toUtf8();
    // SQLite usually gives a handle even when opening fails; the message is read from it, and it
    // still has to be closed.
    if (sqlite3_open(path.constData(), &SQLiteDB) != SQLITE_OK) {
        const QString message =
            SQLiteDB ? QString::fromUtf8(sqlite3_errmsg(SQLiteDB)) : QStringLiteral("unknown error");
        sqlite3_close(SQLiteDB);
        SQLiteDB = nullptr;
        throw TBinError(QStringLiteral("Failed to open database \"") + DataBase + QStringLiteral("\" : ")
                        + message);
    }
    // The destructor does not run when a constructor throws, so a failure from here on must close
    // the handle itself.
    try {
        RejestrujFunkcjeTekstu(SQLiteDB);
        // With a limit of 0 a locked database fails on the first try, so opening does not wait.
        // Only a lock postpones the settings; any other error ends the opening. The default
        // waiting rules are restored afterwards.
        fCzekanie.LimitMs = 0;
        try {
            UstawieniaPolaczenia();
        } catch (const TBinError &) {
            if (sqlite3_errcode(SQLiteDB) != SQLITE_BUSY && sqlite3_errcode(SQLiteDB) != SQLITE_LOCKED)
                throw;
            fUstawieniaOdlozone = true;
        }
        fCzekanie = TCzekanie();
    } catch (...) {
        sqlite3_close(SQLiteDB);
        SQLiteDB = nullptr;
        throw;
    }
}

TBinDatabaseDB::~TBinDatabaseDB()
{
    if (!SQLiteDB)
        return;
    if (fInTransaction && !sqlite3_get_autocommit(SQLiteDB))
        sqlite3_exec(SQLiteDB, "ROLLBACK;", nullptr, nullptr, nullptr);
    // This form accepts statements that are still open and frees the connection once the last of
    // them is finalized.
    sqlite3_close_v2(SQLiteDB);
}

void TBinDatabaseDB::Execute(const QString &SQL)
{
    Run(SQL, nullptr);
}

void TBinDatabaseDB::UstawieniaPolaczenia()
{
    Execute(QStringLiteral("PRAGMA SYNCHRONOUS=NORMAL;"));
    Execute(QStringLiteral("PRAGMA temp_store = MEMORY;"));
}

// One step of waiting: raises when the wait must end, otherwise sleeps and returns so that Run can
// try again. O belongs to one Run call, so the start time and the notice begin afresh with the
// next statement. Przerwij is asked before the limit is checked, so an interruption is reported as
// such even when the time is also up.
void TBinDatabaseDB::CzekajNaBlokade(TOczekiwanie &O, const QString &SQL, const QString &Komunikat)
{
    static QElapsedTimer zegar;
    static std::once_flag start;
    std::call_once(start, [] { zegar.start(); });
    if (O.PoczatekMs < 0)
        O.PoczatekMs = zegar.elapsed();
    const qint64 czekano = zegar.elapsed() - O.PoczatekMs;
    if (fCzekanie.Przerwij && fCzekanie.Przerwij())
        throw TBinError(
            QStringLiteral("Przerwano oczekiwanie na bazę danych %1 (%2)")
                .arg(fBazaDanych, Quoted(QStringLiteral("Error executing SQL statement"), SQL, Komunikat)));
    if (fCzekanie.LimitMs >= 0 && czekano >= fCzekanie.LimitMs)
        throw TBinError(QStringLiteral("Baza danych %1 jest zablokowana przez inny proces; "
                                       "zrezygnowano po %2 s oczekiwania (%3)")
                            .arg(fBazaDanych)
                            .arg(czekano / 1000)
                            .arg(Quoted(QStringLiteral("Error executing SQL statement"), SQL, Komunikat)));
    if (!O.Powiedziano && fCzekanie.Czekam && czekano >= fCzekanie.PowiadomPoMs) {
        O.Powiedziano = true;
        fCzekanie.Czekam(fBazaDanych);
    }
    // The sleep is cut to the time left: with a limit of 1000 ms and 900 ms gone it lasts 100 ms,
    // with 100 ms gone the full 400.
    QThread::msleep(static_cast<unsigned long>(
        fCzekanie.LimitMs >= 0 ? std::clamp<qint64>(fCzekanie.LimitMs - czekano, 1, 400) : 400));
}

// Runs one statement; SQLite compiles only the first one in the text, so anything after it is not
// run. Blob, when given, fills the first parameter and must stay unchanged until Run returns,
// because SQLITE_STATIC makes SQLite use the bytes in place.
void TBinDatabaseDB::Run(const QString &SQL, const QByteArray *Blob)
{
    DokonczUstawienia();
    const QByteArray text = SQL.toUtf8();
    TOczekiwanie oczekiwanie;
    const auto waitForLock = [&](const QString &message) { CzekajNaBlokade(oczekiwanie, SQL, message); };
    // The lock can be met while compiling or while stepping, so each try starts from a new
    // statement, and the old one is finalized before the wait.
    for (;;) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(SQLiteDB, text.constData(), static_cast<int>(text.size()), &stmt, nullptr)
            != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(SQLiteDB));
            sqlite3_finalize(stmt);
            if (message == kLocked) {
                waitForLock(message);
                continue;
            }
            throw TBinError(Quoted(QStringLiteral("Error executing SQL"), SQL, message));
        }
        // Empty text or a lone comment compiles without an error but gives no statement.
        if (!stmt)
            throw TBinError(QStringLiteral("Could not prepare SQL statement \"") + SQL
                            + QStringLiteral("\""));
        if (Blob)
            sqlite3_bind_blob64(stmt, 1, Blob->constData(), static_cast<sqlite3_uint64>(Blob->size()),
                                SQLITE_STATIC);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            sqlite3_finalize(stmt);
            return;
        }
        // A statement that yields a row is a query: it is not run here ("another row available").
        const QString message = rc == SQLITE_ROW ? QString::fromUtf8(sqlite3_errstr(SQLITE_ROW))
                                                 : QString::fromUtf8(sqlite3_errmsg(SQLiteDB));
        sqlite3_finalize(stmt);
        if (message != kLocked)
            throw TBinError(Quoted(QStringLiteral("Error executing SQL statement"), SQL, message));
        waitForLock(message);
    }
}

// Notes the table a statement names, turns a column drop or modify into a rebuild, and passes the
// rest to SQLite. The new row's id is returned only for text that starts with "insert into";
// others, "replace into" among them, give 0.
qint64 TBinDatabaseDB::ExecSQL(const QString &SQL)
{
    const QString sql = SQL.trimmed();
    const QString l = sql.toLower();
    bool isInsert = false;
    // The offsets are the keyword lengths with one space: "update " has 7 characters, "delete from
    // " 12, "create table " 13. Statements of other kinds leave fLastTable as it was.
    if (l.startsWith(QLatin1String("update")))
        fLastTable = WordAt(l, 7);
    else if (l.startsWith(QLatin1String("delete from")))
        fLastTable = WordAt(l, 12);
    else if (l.startsWith(QLatin1String("insert into"))) {
        fLastTable = WordAt(l, 12);
        isInsert = true;
    } else if (l.startsWith(QLatin1String("alter table")))
        fLastTable = WordAt(l, 12);
    else if (l.startsWith(QLatin1String("create table")))
        fLastTable = WordAt(l, 13);
    else if (l.startsWith(QLatin1String("drop table")))
        fLastTable = WordAt(l, 11);

    if (l.startsWith(QLatin1String("alter table"))) {
        // "ALTER TABLE t MODIFY a varchar(20)" gives table t, operation modify and column "a
        // varchar(20)", whose first word is the column name. Other operations, such as add and
        // rename, go on to SQLite unchanged.
        QString rest = sql.mid(11).trimmed();
        qsizetype space = rest.indexOf(QLatin1Char(' '));
        const QString table = space < 0 ? rest : rest.left(space);
        rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
        space = rest.indexOf(QLatin1Char(' '));
        const QString operation = (space < 0 ? rest : rest.left(space)).toLower();
        const QString column = space < 0 ? QString() : rest.mid(space + 1).trimmed();
        if (operation == QLatin1String("drop") || operation == QLatin1String("modify")) {
            const qsizetype cs = column.indexOf(QLatin1Char(' '));
            RebuildTable(table, operation, cs < 0 ? column : column.left(cs), column);
            return 0;
        }
    }

    ExecuteLogged(sql, SQL);
    return isInsert ? sqlite3_last_insert_rowid(SQLiteDB) : 0;
}

// The log receives the caller's text before trimming. A statement that raises is not logged and
// leaves fLastTime as it was.
void TBinDatabaseDB::ExecuteLogged(const QString &SQL, const QString &AsGiven)
{
    QElapsedTimer timer;
    timer.start();
    Execute(SQL);
    fLastTime = timer.elapsed();
    if (fLogInfo)
        fLogInfo(AsGiven, fLastTime);
}

// Copies the rows into tmp_T, built with the new columns, then drops T and renames the copy. It
// all runs in one transaction; if the caller already has one open, ending it after a failure is
// left to the caller.
void TBinDatabaseDB::RebuildTable(const QString &T, const QString &Operation, const QString &C,
                                  const QString &Definition)
{
    const bool ownTransaction = !fInTransaction;
    if (ownTransaction)
        BeginTransaction();
    try {
        ClearBuffers();
        if (TableExists(QStringLiteral("tmp_") + T))
            Execute(QStringLiteral("DROP TABLE tmp_") + T);

        // Drop the entry of C as a whole, so a column whose name ends in C keeps its own type.
        QStringList entries = SchemaEntries(GetCreateStructure(T));
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].section(QLatin1Char(';'), 0, 0) == C) {
                entries.removeAt(i);
                break;
            }
        CreateTable(QStringLiteral("tmp_") + T, entries.join(QLatin1Char('@')), false);
        if (Operation == QLatin1String("modify"))
            Execute(QStringLiteral("ALTER TABLE tmp_") + T + QStringLiteral(" ADD ") + Definition);

        // The structure above leaves out id, which CreateTable adds itself, but this list contains
        // it, so rows keep their ids. For modify, C stays in the list and its values move into the
        // new column.
        QStringList columns;
        GetFields(columns, T);
        if (Operation == QLatin1String("drop"))
            columns.removeAll(C);
        const QString list = columns.join(QLatin1Char(','));
        Execute(QStringLiteral("INSERT INTO tmp_") + T + QStringLiteral(" (") + list
                + QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + T);
        Execute(QStringLiteral("DROP TABLE ") + T);
        Execute(QStringLiteral("ALTER TABLE tmp_") + T + QStringLiteral(" RENAME TO ") + T);
    } catch (...) {
        // Committing half a rebuild could leave the table dropped; undo it instead.
        if (ownTransaction && fInTransaction) {
            try {
                Rollback();
            } catch (...) {
            }
        }
        ClearBuffers();
        throw;
    }
    // The cached lists may name tmp_T and still describe the old columns of T.
    ClearBuffers();
    if (ownTransaction)
        Commit();
}

// Unlike ExecSQL, it notes no table name, turns no alter into a rebuild, and returns 0 even for an
// insert.
qint64 TBinDatabaseDB::ExecSQLInline(const QString &SQL)
{
    ExecuteLogged(SQL.trimmed(), SQL);
    return 0;
}

// Also accepts "describe t" and "show tables", which SQLite lacks, and adds a limit unless the
// text already contains one. Limits (10, 0) give LIMIT 10; (20, 10) give LIMIT 20,10, which skips
// 20 rows and returns up to 10; (0, 0) adds nothing.
std::unique_ptr<TBinTableDB> TBinDatabaseDB::GetTable(const QString &SQL, qint64 LimitA, qint64 LimitB)
{
    QString sql = SQL.trimmed();
    if (LimitA > 0 && LimitB < 1) {
        LimitB = LimitA;
        LimitA = 0;
    }
    const QString l = sql.toLower();
    if (l.startsWith(QLatin1String("describe ")))
        sql = QStringLiteral("PRAGMA table_info (") + sql.mid(9) + QStringLiteral(")");
    else if (l == QLatin1String("show tables"))
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'");
    else if (!l.contains(QLatin1String(" limit ")) && LimitA + LimitB > 0) {
        if (LimitA > 0 && LimitB > 0)
            sql += QStringLiteral(" LIMIT %1,%2").arg(LimitA).arg(LimitB);
        else
            sql += QStringLiteral(" LIMIT %1").arg(LimitB);
    }
    QElapsedTimer timer;
    timer.start();
    auto result = std::make_unique<TBinTableDB>(this, sql);
    if (fLogInfo)
        fLogInfo(sql, timer.elapsed());
    return result;
}

std::unique_ptr<TBinTableDB> TBinDatabaseDB::GetTableInline(const QString &SQL)
{
    QElapsedTimer timer;
    timer.start();
    auto result = std::make_unique<TBinTableDB>(this, SQL);
    fLastTime = timer.elapsed();
    return result;
}

qint64 TBinDatabaseDB::GetLastInsertRowID()
{
    return sqlite3_last_insert_rowid(SQLiteDB);
}

// A named file takes the place of Bufor. Where must not be empty, since the statement would end in
// a bare WHERE and fail.
void TBinDatabaseDB::UpdateBlobSQL(const QString &Tabela, const QString &Pole, const QString &Where,
                                   const QString &FileName, const QByteArray &Bufor,
                                   const QString & /*fType*/, const QString & /*fmType*/)
{
    QByteArray bytes = Bufor;
    if (!FileName.isEmpty()) {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly))
            throw TBinError(QStringLiteral("Cannot open file \"") + FileName + QStringLiteral("\". ")
                            + file.errorString());
        bytes = file.readAll();
    }
    if (bytes.isEmpty()) {
        Execute(QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + Pole
                + QStringLiteral("='' WHERE ") + Where);
        return;
    }
    Run(QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + Pole + QStringLiteral("= ? WHERE ")
            + Where,
        &bytes);
}

// There is no nesting count: a second call joins the open transaction, and the first Commit or
// Rollback ends it for all callers.
void TBinDatabaseDB::BeginTransaction()
{
    if (fInTransaction && sqlite3_get_autocommit(SQLiteDB))
        fInTransaction = false; // SQLite ended it on its own (for example after a failed COMMIT)
    if (fInTransaction)
        return;
    Execute(QStringLiteral("BEGIN TRANSACTION;"));
    fInTransaction = true;
}

// Without an open transaction this only clears the flag. When COMMIT raises, the flag stays set,
// so Rollback can still undo the work.
void TBinDatabaseDB::Commit()
{
    if (fInTransaction && !sqlite3_get_autocommit(SQLiteDB))
        Execute(QStringLiteral("COMMIT;"));
    fInTransaction = false;
}

// SQLite can roll back on its own after some errors, and a further ROLLBACK would fail; then only
// the flag is cleared.
void TBinDatabaseDB::Rollback()
{
    if (fInTransaction && !sqlite3_get_autocommit(SQLiteDB))
        Execute(QStringLiteral("ROLLBACK;"));
    fInTransaction = false;
}

bool TBinDatabaseDB::TableExists(const QString &TableName)
{
    if (fListaTabel.isEmpty())
        GetTables();
    return fListaTabel.contains(TableName.toLower());
}

void TBinDatabaseDB::GetTables()
{
    fListaTabel.clear();
    auto t = GetTable(QStringLiteral("show tables"), 0, 0);
    while (!t->Eof()) {
        fListaTabel.append(t->GetFields(0).toLower());
        t->Next();
    }
    fListaTabel.sort();
}

QString TBinDatabaseDB::Tables()
{
    if (fListaTabel.isEmpty())
        GetTables();
    QString out;
    for (const QString &t : fListaTabel)
        out += t + QLatin1Char(';');
    return out;
}

// Returns false when the old table is missing or the new name is taken. The cached lists still
// hold the old name after the statement, so they are emptied.
bool TBinDatabaseDB::RenameTable(const QString &OldName, const QString &NewName)
{
    if (!TableExists(OldName) || TableExists(NewName))
        return false;
    ExecSQL(QStringLiteral("ALTER TABLE ") + OldName + QStringLiteral(" RENAME TO ") + NewName);
    ClearBuffers();
    return true;
}

// Tells whether the table ends up without rows; with Empty false it only asks and deletes nothing.
// A missing table counts as empty.
bool TBinDatabaseDB::EmptyTable(const QString &TableName, bool Empty)
{
    if (!TableExists(TableName))
        return true;
    if (Empty)
        ExecSQL(QStringLiteral("DELETE FROM ") + TableName);
    return !RowExists(TableName, QString());
}

// The limits (1, 0) become LIMIT 1, as one row is enough for the answer. The table must have an id
// column; an empty Where asks about the whole table.
bool TBinDatabaseDB::RowExists(const QString &Table, const QString &Where)
{
    QString sql = QStringLiteral("SELECT id FROM ") + Table;
    if (!Where.isEmpty())
        sql += QStringLiteral(" WHERE ") + Where;
    return !GetTable(sql, 1, 0)->Eof();
}

// Reads the number from the first field of the first row, so the SQL must do the counting, as
// SELECT COUNT(*) does. No row, or a value that is not a whole number, gives 0.
qint64 TBinDatabaseDB::CountSQL(const QString &SQL)
{
    auto t = GetTable(SQL, 0, 0);
    if (t->Eof())
        return 0;
    bool ok = false;
    const qint64 v = t->GetFields(0).toLongLong(&ok);
    return ok ? v : 0;
}

// Def replaces only a missing row; an empty field in a row that exists is returned as it is.
QString TBinDatabaseDB::GetValue(const QString &SQL, const QString &Def, int NrPola, qint64 Limit)
{
    auto t = GetTable(SQL, Limit, 0);
    return t->Eof() ? Def : t->GetFields(NrPola);
}

QByteArray TBinDatabaseDB::GetAnsiValue(const QString &SQL, const QByteArray &Def, int NrPola, qint64 Limit)
{
    auto t = GetTable(SQL, Limit, 0);
    return t->Eof() ? Def : t->GetAnsiFields(NrPola);
}

// Sets N1 to W1 in the rows where N2 equals W2, or adds a row when there is none. With N1 v, W1 5,
// N2 k and W2 a, it sets v='5' where k='a', or inserts both; the null id lets SQLite assign one.
void TBinDatabaseDB::SetValue(const QString &Tab, const QString &N1, const QString &W1, const QString &N2,
                              const QString &W2)
{
    if (RowExists(Tab, N2 + QStringLiteral("='") + W2 + QStringLiteral("'")))
        ExecSQL(QStringLiteral("UPDATE ") + Tab + QStringLiteral(" SET ") + N1 + QStringLiteral("='") + W1
                + QStringLiteral("' WHERE ") + N2 + QStringLiteral("='") + W2 + QStringLiteral("'"));
    else
        ExecSQL(QStringLiteral("INSERT INTO ") + Tab + QStringLiteral(" (id, ") + N1 + QStringLiteral(", ")
                + N2 + QStringLiteral(") VALUES (null,'") + W1 + QStringLiteral("','") + W2
                + QStringLiteral("')"));
}

void TBinDatabaseDB::DeleteRow(const QString &fTableName, const QString &ID)
{
    ExecSQL(QStringLiteral("DELETE FROM ") + fTableName + QStringLiteral(" WHERE id=") + ID);
}

void TBinDatabaseDB::SetKey(const QString & /*Pass*/)
{
    // Debian's SQLite has no encryption functions, so there is nothing to give the key to.
}

void TBinDatabaseDB::SetReKey(const QString & /*Pass*/) {}

QString TBinDatabaseDB::Version()
{
    return QString::fromLatin1(sqlite3_libversion()) + QStringLiteral(" / DorUdidozavu ")
           + QStringLiteral("5.0");
}

QString TBinDatabaseDB::GetLastTime()
{
    return QString::number(static_cast<double>(fLastTime) / 1000.0, 'f', 2) + QStringLiteral(" s");
}

// fListaPolA holds the keys and fListaPolB the descriptions at the same positions, so the two must
// be cleared together.
void TBinDatabaseDB::ClearBuffers()
{
    fListaTabel.clear();
    fListaPolA.clear();
    fListaPolB.clear();
    LastTableFields.clear();
    LastTableFieldsTable.clear();
}

qint64 TBinDatabaseDB::SetCounterTable(const QString &fTableName, qint64 Value)
{
    if (Value < 0)
        GetTable(QStringLiteral("SELECT max(id) FROM ") + fTableName, 0, 0);
    return 0;
}

// Builds the SQL type and default from an entry's fields. A length in its own field wins over one
// inside the type: "varchar(30)" with an empty length gives VARCHAR(30), with 250 it gives
// VARCHAR(250), and with neither the length is 50. Only varchar keeps a length.
QString TBinDatabaseDB::ColumnType(const QStringList &f) const
{
    NeedFields(f, 3);
    QString t = f[1].toLower();
    QString length = f[2];
    const qsizetype open = t.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const QString inner = t.mid(open + 1, t.size() - open - 2);
        t = t.left(open);
        if (length.isEmpty())
            length = inner;
    }
    if (length.isEmpty())
        length = QStringLiteral("50");
    QString type;
    if (t == QLatin1String("varchar"))
        type = QStringLiteral("varchar(") + length + QLatin1Char(')');
    else if (t == QLatin1String("longblob"))
        type = QStringLiteral("blob");
    else if (t == QLatin1String("float"))
        type = QStringLiteral("double");
    else
        type = t;
    // The default is added after this step, so its letters keep their case.
    type = type.toUpper();

    if (f.size() > 3 && !f[3].isEmpty()) {
        QString def = f[3];
        if (def == QLatin1String("1899-12-30"))
            def = QStringLiteral("1900-12-30");
        // The list is compared with the type as given, before longblob becomes blob, so both names
        // are needed. Types outside it take the default bare, as in "INT default 0".
        static const QStringList quoted = {QStringLiteral("varchar"),  QStringLiteral("blob"),
                                           QStringLiteral("longblob"), QStringLiteral("text"),
                                           QStringLiteral("date"),     QStringLiteral("datetime")};
        if (quoted.contains(t))
            type += QStringLiteral(" default '") + AddSlashes(def) + QLatin1Char('\'');
        else
            type += QStringLiteral(" default ") + def;
    }
    return type;
}

QString TBinDatabaseDB::AddSlashes(const QString &S) const
{
    QString s = S;
    // SQLite reads statement text only up to the first zero character, so one inside a value would
    // cut the statement short. Quotes are doubled next: it's becomes it''s.
    s.replace(QChar(u'\0'), QLatin1Char(' '));
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    if (fProtokol == QLatin1String("postgresql") || fProtokol == QLatin1String("mysql"))
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return s;
}

// Creates the table with an id column of its own, so the body must not list one, then the indexes
// for entries whose fifth field is 1. The first index on a in table t is named it0, the next it1.
bool TBinDatabaseDB::CreateTable(const QString &fTableName, const QString &fTableBody, bool Temporary)
{
    const QString name = fTableName.toLower();
    QStringList fields;
    QStringList indexes;
    QString sql = QStringLiteral("create ");
    if (Temporary)
        sql += QStringLiteral("TEMPORARY ");
    sql += QStringLiteral("table ") + name + QStringLiteral(" (")
           + QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT,");
    // All entries are checked before any SQL runs, so a short one raises without leaving a table
    // behind.
    const QStringList entries = SchemaEntries(fTableBody);
    for (const QString &entry : entries)
        NeedFields(EntryFields(entry), 5);
    for (const QString &entry : entries) {
        const QStringList f = EntryFields(entry);
        sql += f[0] + QLatin1Char(' ') + ColumnType(f) + QLatin1Char(',');
        if (f[4] == QLatin1String("1"))
            indexes.append(
                QStringLiteral("CREATE INDEX i%1%2 ON %1 (%3)").arg(name).arg(indexes.size()).arg(f[0]));
    }
    // Removes the comma after the last column, or the one after id when the body is empty.
    sql.chop(1);
    sql += QLatin1Char(')');
    ExecSQL(sql);
    for (const QString &index : indexes)
        ExecSQL(index);
    // An empty list means "not loaded yet". Adding the name to it would make TableExists take this
    // one table for the whole list.
    if (!fListaTabel.isEmpty() && !fListaTabel.contains(name)) {
        fListaTabel.append(name);
        fListaTabel.sort();
    }
    return true;
}

// Adds the columns of the body that the table lacks and leaves existing ones alone, whatever type
// the body gives them; a missing table is created. The body is put in lower case first, default
// values included.
bool TBinDatabaseDB::AlterTable(const QString &fTableName, const QString &fTableBody)
{
    const QString name = fTableName.toLower();
    const QString body = fTableBody.toLower();
    fListaPolA.clear();
    fListaPolB.clear();
    LastTableFields.clear();
    LastTableFieldsTable.clear();
    if (!TableExists(name))
        return CreateTable(name, body, false);
    try {
        QStringList existing;
        GetFields(existing, name);
        for (QString &e : existing)
            e = e.toLower();
        for (const QString &entry : SchemaEntries(body)) {
            const QStringList f = EntryFields(entry);
            if (existing.contains(f[0].toLower()))
                continue;
            ExecSQL(QStringLiteral("alter table ") + name + QStringLiteral(" add ") + f[0] + QLatin1Char(' ')
                    + ColumnType(f));
            // Keeps a column listed twice in the body from being added twice.
            existing.append(f[0].toLower());
        }
    } catch (...) {
        // Columns added before the failure may remain, so the cached lists can no longer be relied
        // on.
        ClearBuffers();
        throw;
    }
    ClearBuffers();
    return true;
}

// Describes the columns as "name@type;" pairs in lower case, for example "id@int;a@varchar(30);".
// Dostosuj runs the types through AdjustType, which turns integer into int, and it is part of the
// cache key because the two forms differ.
QString TBinDatabaseDB::GetTableInfo(const QString &Table, bool Dostosuj)
{
    const QString key = Table.toLower() + (Dostosuj ? QStringLiteral("|1") : QStringLiteral("|0"));
    const qsizetype cached = fListaPolA.indexOf(key);
    if (cached >= 0)
        return fListaPolB[cached];

    auto t = GetTable(QStringLiteral("PRAGMA table_info (") + Table + QStringLiteral(");"), 0, 0);
    QString description;
    while (!t->Eof()) {
        QString type = t->GetFields(2).toLower().trimmed();
        if (Dostosuj) {
            // The length is set aside while the name is mapped: "character varying(30)" becomes
            // "varchar(30)".
            const qsizetype open = type.indexOf(QLatin1Char('('));
            if (open >= 0)
                type = AdjustType(type.left(open).trimmed()) + type.mid(open);
            else
                type = AdjustType(type);
        }
        description += t->GetFields(1).toLower().trimmed() + QLatin1Char('@') + type + QLatin1Char(';');
        t->Next();
    }
    // An empty result is not cached, so a table created later is found by the next call.
    if (!description.isEmpty()) {
        fListaPolA.append(key);
        fListaPolB.append(description);
    }
    return description;
}

// Turns the description back into a body for CreateTable: "a@int;" becomes "a;int;250;;0;@". The
// id column is left out, since CreateTable adds it.
QString TBinDatabaseDB::GetCreateStructure(const QString &fTableName)
{
    QString out;
    QStringList parts;
    SplitToList(parts, GetTableInfo(fTableName, true), QStringLiteral(";"), false);
    for (const QString &part : parts) {
        const qsizetype at = part.indexOf(QLatin1Char('@'));
        const QString name = part.left(at);
        if (name == QLatin1String("id"))
            continue;
        out += name + QLatin1Char(';') + part.mid(at + 1) + QStringLiteral(";250;;0;@");
    }
    return out;
}

// Appends to L without clearing it, so callers pass an empty list. Names are in lower case and
// include id.
void TBinDatabaseDB::GetFields(QStringList &L, const QString &fTableName)
{
    QStringList parts;
    SplitToList(parts, GetTableInfo(fTableName, true), QStringLiteral(";"), false);
    for (const QString &part : parts)
        L.append(part.section(QLatin1Char('@'), 0, 0));
}

// Keeps the columns of the last table asked about, so repeated questions on one table need no new
// lookup; another table name or an empty list loads them again.
bool TBinDatabaseDB::FieldExists(const QString &FieldName, const QString &TableName)
{
    if (TableName != LastTableFieldsTable || LastTableFields.isEmpty()) {
        LastTableFields.clear();
        GetFields(LastTableFields, TableName);
        for (QString &f : LastTableFields)
            f = f.toLower();
    }
    LastTableFieldsTable = TableName;
    return LastTableFields.contains(FieldName.toLower());
}

// Gives the adjusted type with its length, such as "varchar(30)", or an empty string when the
// table or column is unknown.
QString TBinDatabaseDB::FieldType(const QString &FieldName, const QString &TableName)
{
    QStringList parts;
    SplitToList(parts, GetTableInfo(TableName, true), QStringLiteral(";"), false);
    const QString name = FieldName.toLower();
    for (const QString &part : parts) {
        const qsizetype at = part.indexOf(QLatin1Char('@'));
        if (part.left(at) == name)
            return part.mid(at + 1);
    }
    return QString();
}

// Creates the trigger del_Name, which runs Query before each row of Table is deleted. Query may
// use :oldid: for the id of that row and needs no final semicolon, as one is added. A database
// error, such as a name already in use, gives false instead of raising.
bool TBinDatabaseDB::CreateTrigger(const QString &Table, const QString &Name, const QString &Query)
{
    QString sql = QStringLiteral("CREATE TRIGGER del_") + Name + QStringLiteral(" BEFORE DELETE ON ") + Table
                  + QStringLiteral("\r\nFOR EACH ROW\r\nBEGIN\r\n") + Query + QStringLiteral(";\r\nEND;");
    sql.replace(QStringLiteral(":oldid:"), QStringLiteral("OLD.id"), Qt::CaseInsensitive);
    try {
        ExecSQL(sql);
    } catch (const TBinError &) {
        return false;
    }
    return true;
}
