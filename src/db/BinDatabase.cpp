/*
 * Works a database connection that TBinRegistry keeps under a numeric id; the object itself holds
 * just that id, the parts of the name and two caches. Work on the connection is wrapped in a
 * lambda and handed to Call, which holds this object's lock and the registry's, runs it and turns
 * an error text left behind into a TBinError. Reads of rows go through GetTable, which can answer
 * from the cache; GetValue and, above it, the options build on that. Public methods call each
 * other with the locks already held, so both locks have to be recursive.
 */
#include "db/BinDatabase.h"

#include "db/BinDatabaseDB.h"
#include "db/BinError.h"
#include "db/BinInsertUpdateRow.h"
#include "db/BinRegistry.h"
#include "db/BinTable.h"
#include "db/BinUtils.h"

#include <QFileInfo>

#include <cmath>

// Opens a connection that this object owns and closes at destruction. The names, login and
// password lose spaces at both ends, so a password that begins or ends with a space cannot be
// passed; the SSL values and Specjalne go on as given. A failed open throws, and then the
// destructor does not run.
TBinDatabase::TBinDatabase(const QString &Protokol, const QString &Serwer, const QString &Login,
                           const QString &Pass, const QString &DataBase, int Port, const QString &SSLCaCert,
                           const QString &SSLCert, const QString &SSLChipherList, const QString &SSLKey,
                           const QString & /*KeyAuth*/, const QString &Specjalne)
{
    TBinConnectArgs args;
    args.Protokol = Protokol.trimmed();
    args.Serwer = Serwer.trimmed();
    args.Login = Login.trimmed();
    args.Pass = Pass.trimmed();
    args.DataBase = DataBase.trimmed();
    args.Port = Port;
    args.SSLCaCert = SSLCaCert;
    args.SSLCert = SSLCert;
    args.SSLChipherList = SSLChipherList;
    args.SSLKey = SSLKey;
    args.Specjalne = Specjalne;
    fLogin = args.Login;
    fPass = args.Pass;
    fBase = args.DataBase;
    fPort = QString::number(Port);

    // scoped_lock takes the two mutexes without risk of deadlock, whichever one another thread
    // holds first. The registry's lock also keeps GeneralError below tied to this Open.
    std::scoped_lock lock(fLock, TBinRegistry::Lock());
    fIdDB = TBinRegistry::Open(args);
    // There is no connection to ask for its own error at this point, so the text comes from the
    // registry's general one.
    if (fIdDB <= 0) {
        fIdDB = 0;
        throw TBinError(TBinRegistry::GeneralError());
    }
    // For these protocols DataBase is a file path, and the names are cut from it:
    // "/data/zadania.v2.db" gives the directory "/data/", the long name "zadania.v2.db" and the
    // short name "zadania.v2", as just the last extension is dropped.
    const QString protocol = args.Protokol.toLower();
    if (protocol == QLatin1String("sqlite") || protocol == QLatin1String("sqlite-uni")
        || protocol == QLatin1String("firebird")) {
        const QFileInfo info(args.DataBase);
        fFilename = args.DataBase;
        fDirectory = info.absolutePath() + QLatin1Char('/');
        fLongBaseName = info.fileName();
        fShortBaseName = info.completeBaseName();
    } else {
        // A server database has no file, so fFilename and fDirectory are not set here. Server
        // "db1" with base "prod" gives the long name "db1//prod" and the short name "prod".
        fLongBaseName = args.Serwer + QStringLiteral("//") + args.DataBase;
        fShortBaseName = args.DataBase;
    }
    TBinRegistry::Call(fIdDB, [](TBinDatabaseDB &db) { db.SetLogInfo(nullptr); });
    fHost = args.Serwer;
}

// Attaches to a connection opened elsewhere, by its id as text. NoFree leaves the closing to
// whoever opened it, so that owner must outlive the use made here. Text that is not a number gives
// id 0, and the name fields are not filled.
TBinDatabase::TBinDatabase(const QString &lIDDB) : fIdDB(lIDDB.trimmed().toLongLong()), NoFree(true) {}

// The cache is emptied while the connection is still open, then the connection is closed if this
// object opened it.
TBinDatabase::~TBinDatabase()
{
    std::scoped_lock lock(fLock, TBinRegistry::Lock());
    fCacheSystem.Clear();
    if (!NoFree && fIdDB > 0)
        TBinRegistry::Close(fIdDB);
    fIdDB = 0;
}

QString TBinDatabase::LastError() const
{
    std::scoped_lock lock(fLock, TBinRegistry::Lock());
    return TBinRegistry::LastError(fIdDB);
}

// An empty text is the sign of success; anything else is thrown as the message.
void TBinDatabase::CheckError() const
{
    const QString error = LastError();
    if (!error.isEmpty())
        throw TBinError(error);
}

// Both locks are held from the start of F until the error is read, so another thread's statement
// cannot replace the error in between. Catch is just handed to the registry: the check that
// follows it is made for either value. F runs under the locks, so a slow one holds up other users
// of the registry.
void TBinDatabase::Call(const std::function<void(TBinDatabaseDB &)> &F, bool Catch)
{
    std::scoped_lock lock(fLock, TBinRegistry::Lock());
    TBinRegistry::Call(fIdDB, F, Catch);
    CheckError();
}

void TBinDatabase::UstawCzekanieNaBlokade(qint64 LimitMs, std::function<void(const QString &Plik)> Czekam,
                                          std::function<bool()> Przerwij)
{
    TBinDatabaseDB::TCzekanie c;
    c.LimitMs = LimitMs;
    c.Czekam = std::move(Czekam);
    c.Przerwij = std::move(Przerwij);
    // The settings are captured by reference because std::function needs a copyable lambda; the
    // move inside empties c, so the lambda must run once at most, and before this method returns.
    Call([&c](TBinDatabaseDB &db) { db.SetCzekanie(std::move(c)); });
}

// Gives back the parsed number written out again, not the caller's text, so what DuplicateRow
// joins into its SQL is a plain whole number. Anything that does not read as one throws.
QString TBinDatabase::RowId(const QString &ID)
{
    const std::optional<qint64> id = ReadWholeNumber(ID);
    if (!id)
        throw TBinError(QStringLiteral("Niewłaściwy identyfikator wiersza: \"") + ID + QLatin1Char('"'));
    return QString::number(*id);
}

// Holds the last text given to ExecSQL, ExecSQLInline, GetTable or GetTableInline. Calls that go
// straight to the connection, such as SetValue or CountSQL, leave it as it was.
QString TBinDatabase::LastQuery() const
{
    std::lock_guard lock(fLock);
    return fLastQuery;
}

qint64 TBinDatabase::ExecSQL(const QString &SQL, bool Cache)
{
    std::lock_guard lock(fLock);
    fLastQuery = SQL;
    // Cached results go before the statement runs, and fLock is held until it ends, so no GetTable
    // on this object can store the old rows again in between. With Cache false the cached results
    // stay.
    if (Cache)
        fCacheSystem.ClearCacheTableDetect(SQL);
    qint64 result = 0;
    Call([&](TBinDatabaseDB &db) { result = db.ExecSQL(SQL); });
    return result;
}

// The result is 0 on every return and says nothing about rows; a failure arrives as an exception.
// Cached results are not touched.
qint64 TBinDatabase::ExecSQLInline(const QString &SQL)
{
    std::lock_guard lock(fLock);
    fLastQuery = SQL;
    Call([&](TBinDatabaseDB &db) { db.ExecSQLInline(SQL); });
    return 0;
}

// Returns nullptr, without running the query, when TestZContinue says true, so a caller has to
// tell that from a table with no rows. A cache hit also skips the query, yet still sets
// fLastQuery.
std::unique_ptr<TBinTable> TBinDatabase::GetTable(const QString &SQL, qint64 MinA, qint64 MinB, bool Cache,
                                                  int CacheTime)
{
    std::scoped_lock lock(fLock, TBinRegistry::Lock());
    if (TestZContinue())
        return nullptr;
    fLastQuery = SQL;
    // The limits belong to the key because the same SQL with other limits gives other rows: limits
    // 1 and 0 end it with " LIMIT 1,0". The text serves as key alone; the table gets the limits as
    // numbers. arg works on the suffix only, so a "%1" inside the SQL stays intact.
    const QString key = SQL + QStringLiteral(" LIMIT %1,%2").arg(MinA).arg(MinB);
    if (Cache) {
        if (auto hit = fCacheSystem.Find(this, key, CacheTime))
            return hit;
    }
    auto table = std::make_unique<TBinTable>(this, SQL, MinA, MinB);
    if (Cache)
        fCacheSystem.Add(*table, key, CacheTime);
    return table;
}

// Goes past both the cache and the TestZContinue check, so unlike GetTable it does not return
// nullptr.
std::unique_ptr<TBinTable> TBinDatabase::GetTableInline(const QString &SQL)
{
    std::lock_guard lock(fLock);
    fLastQuery = SQL;
    return std::make_unique<TBinTable>(this, SQL, 0, 0, true);
}

QString TBinDatabase::GetValue(const QString &SQL, const QString &Def, int NrPola, bool Cache)
{
    std::lock_guard lock(fLock);
    auto table = GetTable(SQL, 1, 0, Cache, 43200);
    // Def stands in for a missing row or a query that was not run. A row whose field is empty
    // gives that empty text, not Def.
    if (!table || table->Eof())
        return Def;
    return table->GetFields(NrPola);
}

// Rounds to four decimal places: 1.23456 becomes 12345.6, then 12346, then 1.2346. Def is returned
// as it is, unrounded, when the text does not read as a number.
double TBinDatabase::GetValueFloat(const QString &SQL, double Def, int NrPola, bool Cache)
{
    const QString text = GetValue(SQL, QString(), NrPola, Cache);
    const std::optional<double> v = ReadNumber(text);
    if (!v)
        return Def;
    return std::round(*v * 10000.0) / 10000.0;
}

QByteArray TBinDatabase::GetAnsiValue(const QString &SQL, const QByteArray &Def, int NrPola)
{
    QByteArray result;
    Call([&](TBinDatabaseDB &db) { result = db.GetAnsiValue(SQL, Def, NrPola, 1); });
    return result;
}

// The lambda writes into the local result by reference, the pattern used by the other single-value
// methods here; it works because Call runs it before returning. An error throws, so the starting 0
// is not a sign of failure.
qint64 TBinDatabase::CountSQL(const QString &SQL)
{
    qint64 result = 0;
    Call([&](TBinDatabaseDB &db) { result = db.CountSQL(SQL); });
    return result;
}

// Where goes on as written, so values inside it must already have passed through AddSlashes.
bool TBinDatabase::RowExists(const QString &Table, const QString &Where)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.RowExists(Table, Where); });
    return result;
}

// The two values are escaped here, so callers pass them raw; escaping them beforehand would double
// their quotes twice. The table and field names go on unchanged and must not come from user input.
// The result is true on every return, as failures throw.
bool TBinDatabase::SetValue(const QString &Tab, const QString &N1, const QString &W1, const QString &N2,
                            const QString &W2, bool Cache)
{
    std::lock_guard lock(fLock);
    if (Cache)
        fCacheSystem.ClearCacheTable(Tab);
    const QString w1 = AddSlashes(W1);
    const QString w2 = AddSlashes(W2);
    Call([&](TBinDatabaseDB &db) { db.SetValue(Tab, N1, w1, N2, w2); });
    return true;
}

void TBinDatabase::DeleteRow(const QString &fTableName, const QString &ID)
{
    const QString id = RowId(ID);
    Call([&](TBinDatabaseDB &db) { db.DeleteRow(fTableName, id); }, false);
    LogInfo(fTableName, QStringLiteral("3"), QString(), id);
}

// Copies a row by matching the column names of the result with those of the table. Returns 0 when
// the table or the row does not exist. The lock is held across the steps, so other calls on this
// object cannot come between reading and writing.
qint64 TBinDatabase::DuplicateRow(const QString &Table, const QString &ID)
{
    const QString id = RowId(ID);
    std::lock_guard lock(fLock);
    if (!TableExists(Table))
        return 0;
    QStringList names;
    QStringList types;
    GetTableInfo(Table, names, types, true);
    auto source =
        GetTable(QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE id=") + id, 1, 0);
    if (source->Eof())
        return 0;
    auto row = InsertUpdateRow(Table);
    // Starts at 1 to leave out the first column, which must therefore be the id: with columns id,
    // nazwa, opis only nazwa and opis are copied.
    for (int i = 1; i < static_cast<int>(source->ColCount()); ++i) {
        // The result's name is lowered before the search, so a column is found only if the table
        // description lists it in lower case; one not found is left out of the copy.
        const qsizetype at = names.indexOf(source->GetColumns(i).toLower());
        if (at < 0)
            continue;
        QString type = types[at];
        if (type == QLatin1String("varchar(-1)"))
            type = QStringLiteral("blob");
        row->Add(names[at], type, QString(), source->GetFields(i), false, source->GetAnsiFields(i));
    }
    return row->Execute(QStringLiteral("0"));
}

std::unique_ptr<TBinInsertUpdateRow> TBinDatabase::InsertUpdateRow(const QString &fName)
{
    return std::make_unique<TBinInsertUpdateRow>(this, fName);
}

void TBinDatabase::UpdateBlobSQL(const QString &Tabela, const QString &Pole, const QString &Where,
                                 const QString &FileName, const QByteArray &Bufor, const QString &fType,
                                 const QString &fmType)
{
    Call([&](TBinDatabaseDB &db) { db.UpdateBlobSQL(Tabela, Pole, Where, FileName, Bufor, fType, fmType); });
}

bool TBinDatabase::CreateTable(const QString &fTableName, const QString &fTableBody)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.CreateTable(fTableName, fTableBody, false); });
    return result;
}

bool TBinDatabase::AlterTable(const QString &fTableName, const QString &fTableBody)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.AlterTable(fTableName, fTableBody); });
    return result;
}

bool TBinDatabase::CreateTrigger(const QString &Table, const QString &Name, const QString &Query)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.CreateTrigger(Table, Name, Query); });
    return result;
}

// Splits a description of the form "id@integer;nazwa@text" into names, L1, and types, L2. The
// lists are cleared after the call has succeeded, so an exception leaves the caller's contents
// alone. The reference returned is L1 itself.
QStringList &TBinDatabase::GetTableInfo(const QString &T, QStringList &L1, QStringList &L2, bool Dostosuj)
{
    QString description;
    Call([&](TBinDatabaseDB &db) { description = db.GetTableInfo(T, Dostosuj); }, false);
    L1.clear();
    L2.clear();
    QStringList parts;
    SplitToList(parts, description, QStringLiteral(";"), false);
    for (const QString &part : parts) {
        const qsizetype at = part.indexOf(QLatin1Char('@'));
        L1.append(at < 0 ? part : part.left(at));
        // A part without "@" still adds an empty type, which keeps both lists the same length;
        // DuplicateRow relies on an index in one being valid in the other.
        L2.append(at < 0 ? QString() : part.mid(at + 1));
    }
    return L1;
}

// Each name is followed by a semicolon, the last one too: "id;nazwa;". No fields give an empty
// text.
QString TBinDatabase::GetFields(const QString &fTableName)
{
    QStringList fields;
    Call([&](TBinDatabaseDB &db) { db.GetFields(fields, fTableName); });
    QString out;
    for (const QString &f : fields)
        out += f + QLatin1Char(';');
    return out;
}

bool TBinDatabase::FieldExists(const QString &TableField, const QString &TableName)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.FieldExists(TableField, TableName); });
    return result;
}

QString TBinDatabase::FieldType(const QString &TableField, const QString &TableName)
{
    QString result;
    Call([&](TBinDatabaseDB &db) { result = db.FieldType(TableField, TableName); });
    return result;
}

bool TBinDatabase::TableExists(const QString &TableName)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.TableExists(TableName); });
    return result;
}

bool TBinDatabase::RenameTable(const QString &OldName, const QString &NewName)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.RenameTable(OldName, NewName); });
    return result;
}

bool TBinDatabase::EmptyTable(const QString &TableName, bool Empty)
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.EmptyTable(TableName, Empty); });
    return result;
}

void TBinDatabase::Tables(QStringList &L)
{
    QString text;
    Call([&](TBinDatabaseDB &db) { text = db.Tables(); });
    SplitToList(L, text, QStringLiteral(";"), false);
    L.sort();
}

void TBinDatabase::RefreshTables()
{
    Call([](TBinDatabaseDB &db) { db.GetTables(); });
}

void TBinDatabase::Protocols(QStringList &L)
{
    SplitToList(L, QStringLiteral("SQLite;MySQL;PostgreSQL;Firebird;MSSQL;MSSQL-ADO;"), QStringLiteral(";"),
                false);
}

QString TBinDatabase::GetCreateStructure(const QString &fTableName)
{
    QString result;
    Call([&](TBinDatabaseDB &db) { result = db.GetCreateStructure(fTableName); });
    return result;
}

// Like Commit and Rollback, returns true whenever it returns at all; a failure comes as a
// TBinError, so testing the result is not enough.
bool TBinDatabase::BeginTransaction()
{
    Call([](TBinDatabaseDB &db) { db.BeginTransaction(); });
    return true;
}

bool TBinDatabase::Commit()
{
    Call([](TBinDatabaseDB &db) { db.Commit(); });
    return true;
}

bool TBinDatabase::Rollback()
{
    Call([](TBinDatabaseDB &db) { db.Rollback(); });
    return true;
}

bool TBinDatabase::InTransaction()
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.InTransaction(); });
    return result;
}

// Prepares text for use between single quotes, which the caller adds: "d'Arc" becomes "d''Arc". A
// NUL turns into a space, since SQLite would take it as the end of the statement. Run it once per
// value, as a second pass doubles the quotes again.
QString TBinDatabase::AddSlashes(const QString &S) const
{
    QString s = S;
    s.replace(QChar(u'\0'), QLatin1Char(' '));
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    // Only the SQLite protocol can be open, so backslashes always pass unchanged.
    return s;
}

QString TBinDatabase::Protocol()
{
    QString result;
    Call([&](TBinDatabaseDB &db) { result = db.Protocol(); });
    return result;
}

QString TBinDatabase::Version()
{
    QString result;
    Call([&](TBinDatabaseDB &db) { result = db.Version(); });
    return result;
}

qint64 TBinDatabase::GetLastInsertRowID()
{
    qint64 result = 0;
    Call([&](TBinDatabaseDB &db) { result = db.GetLastInsertRowID(); });
    return result;
}

QString TBinDatabase::GetLastTime()
{
    QString result;
    Call([&](TBinDatabaseDB &db) { result = db.GetLastTime(); }, false);
    return result;
}

void TBinDatabase::ClearBuffers()
{
    Call([](TBinDatabaseDB &db) { db.ClearBuffers(); });
}

void TBinDatabase::Ping()
{
    Call([](TBinDatabaseDB &db) { db.Ping(); });
}

void TBinDatabase::SetKey(const QString &Pass)
{
    Call([&](TBinDatabaseDB &db) { db.SetKey(Pass); });
}

void TBinDatabase::SetReKey(const QString &Pass)
{
    Call([&](TBinDatabaseDB &db) { db.SetReKey(Pass); });
}

// Asks the connection once and remembers the answer: 0 is not asked yet, 1 is yes, 2 is no. If the
// call throws, the 0 stays and the next call asks again.
bool TBinDatabase::SupportEncryptSQLite()
{
    std::lock_guard lock(fLock);
    if (lastSupportEncryptSQLite == 0) {
        bool result = false;
        Call([&](TBinDatabaseDB &db) { result = db.SupportEncryptSQlite(); });
        lastSupportEncryptSQLite = result ? 1 : 2;
    }
    return lastSupportEncryptSQLite == 1;
}

int TBinDatabase::MAX_ALLOWED_PACKET()
{
    int result = 0;
    Call([&](TBinDatabaseDB &db) { result = db.MAX_ALLOWED_PACKET(); });
    return result;
}

bool TBinDatabase::TestZContinue()
{
    bool result = false;
    Call([&](TBinDatabaseDB &db) { result = db.TestZContinue(); });
    return result;
}

qint64 TBinDatabase::SetCounterTable(const QString &fTableName, qint64 Value)
{
    qint64 result = -1;
    Call([&](TBinDatabaseDB &db) { result = db.SetCounterTable(fTableName, Value); }, false);
    return result;
}

// Gives the moment TM seconds ago as a number in brackets, ready to stand in SQL: at second 1000,
// a TM of 60 gives "(940)".
QString TBinDatabase::CzasLast(int TM)
{
    return QStringLiteral("(%1)").arg(LocalUnixSeconds(QDateTime::currentDateTime()) - TM);
}

QString TBinDatabase::addDateTime(const QDateTime &N)
{
    return QLatin1Char('\'') + DateTimeText(N) + QLatin1Char('\'');
}

// Text is escaped and quoted but not checked to be a date, so the caller answers for its format.
QString TBinDatabase::addDateTime(const QString &N)
{
    return QLatin1Char('\'') + AddSlashes(N) + QLatin1Char('\'');
}

QString TBinDatabase::addDate(const QDateTime &N)
{
    return QLatin1Char('\'') + DateText(N) + QLatin1Char('\'');
}

QString TBinDatabase::addDate(const QString &N, const QString & /*MT*/)
{
    return QLatin1Char('\'') + AddSlashes(N) + QLatin1Char('\'');
}

// Unlike Call, does not look at the connection's last error, so an earlier failure does not make
// the report throw.
QString TBinDatabase::GetRaport()
{
    std::scoped_lock lock(fLock, TBinRegistry::Lock());
    return TBinRegistry::Report(fIdDB);
}

// Joins the XML of the rows in the order the query gives them, adding nothing between or around
// them; no rows give an empty text.
QString TBinDatabase::RowToXML(const QString &SQL)
{
    std::lock_guard lock(fLock);
    QString out;
    auto table = GetTable(SQL);
    while (!table->Eof()) {
        out += table->ConvertToXML(QString(), true);
        table->Next();
    }
    return out;
}

// Reads an option once and then answers from two parallel lists, name and value at the same index.
// A Default used for a missing row is remembered too: asked first with "1" and later with "0", the
// same missing name gives "1" both times, until setOptions empties the lists.
QString TBinDatabase::GetOptions(const QString &N, const QString &Default)
{
    std::lock_guard lock(fLock);
    const qsizetype at = fOptionsCacheA.indexOf(N);
    if (at >= 0)
        return fOptionsCacheB[at];
    const QString value = GetValue(QStringLiteral("SELECT wartosc FROM dk_configs WHERE nazwa='")
                                       + AddSlashes(N) + QLatin1Char('\''),
                                   Default);
    fOptionsCacheA.append(N);
    fOptionsCacheB.append(value);
    return value;
}

// Only the exact text "1" counts as true; a stored "true" or "2" reads as false.
bool TBinDatabase::GetOptions(const QString &N, bool Default)
{
    return GetOptions(N, Default ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1");
}

void TBinDatabase::setOptions(const QString &N, const QString &S)
{
    std::lock_guard lock(fLock);
    // Both lists are emptied together, or their indexes would no longer match. This comes before
    // the write and under the lock, so if the write throws, the next read asks the database
    // instead of a remembered value.
    fOptionsCacheA.clear();
    fOptionsCacheB.clear();
    SetValue(QStringLiteral("dk_configs"), QStringLiteral("wartosc"), S, QStringLiteral("nazwa"), N);
}

// Writes the same "1" and "0" that the bool form of GetOptions compares with.
void TBinDatabase::setOptions(const QString &N, bool S)
{
    setOptions(N, S ? QStringLiteral("1") : QStringLiteral("0"));
}

void TBinDatabase::LogInfo(const QString & /*Tabela*/, const QString & /*Typ*/, const QString & /*Dotyczy*/,
                           const QString & /*ID_Dotyczy*/, const QString & /*Opis*/)
{
    // Change logging into dk_logs is never switched on in this program.
}
