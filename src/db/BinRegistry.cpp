/*
 * Hands out small integer ids for database connections and query results held in one process-wide
 * state object. Open fills the first free connection slot, Call and OpenResult resolve an id to
 * its backend, and Close frees a connection's results before the connection itself. The operations
 * lock one recursive mutex, so a caller may hold Lock() across several of them. A bad connection
 * id or a failed Open sets the general error; failures on an open connection go to its own text.
 */
#include "db/BinRegistry.h"

#include "db/BinDatabaseDB.h"
#include "db/BinError.h"
#include "db/BinTableDB.h"

#include <array>
#include <memory>

namespace {

const QString kBadId = QStringLiteral("Niewłaściwy przedział!");

struct TRegistryState
{
    std::recursive_mutex Lock;
    // One element more than the limit, so ids starting at 1 index directly and slot 0 stays empty.
    std::array<std::unique_ptr<TBinDatabaseDB>, TBinRegistry::MAX_DB + 1> Connections;
    std::array<std::unique_ptr<TBinTableDB>, TBinRegistry::MAX_TAB + 1> Results;
    std::array<QString, TBinRegistry::MAX_DB + 1> Errors;
    QString General;

    // Results go first because each belongs to a connection, reachable through DB().
    ~TRegistryState()
    {
        for (auto &r : Results)
            r.reset();
        for (auto &c : Connections)
            c.reset();
    }

    // Assumes a bad id and clears the general error only once an open connection is found. The
    // range test must precede the array access.
    TBinDatabaseDB *Connection(qint64 idDB)
    {
        General = kBadId;
        if (idDB < 1 || idDB > TBinRegistry::MAX_DB || !Connections[idDB])
            return nullptr;
        General.clear();
        return Connections[idDB].get();
    }
};

TRegistryState &State()
{
    static TRegistryState state;
    return state;
}

} // namespace

std::recursive_mutex &TBinRegistry::Lock()
{
    return State().Lock;
}

qint64 TBinRegistry::Open(const TBinConnectArgs &A)
{
    TRegistryState &s = State();
    std::lock_guard guard(s.Lock);
    // Set in advance: this text remains if the loop finds all 100 slots taken, and is cleared or
    // replaced otherwise.
    s.General = QStringLiteral("Przekroczono limit otwartych baz danych!");
    for (int id = 1; id <= MAX_DB; ++id) {
        if (s.Connections[id])
            continue;
        try {
            s.Connections[id] = std::make_unique<TBinDatabaseDB>(A.Protokol, A.Serwer, A.Login, A.Pass,
                                                                 A.DataBase, A.Port, A.SSLCaCert, A.SSLCert,
                                                                 A.SSLChipherList, A.SSLKey, A.Specjalne);
        } catch (const std::exception &e) {
            // A throwing constructor leaves the slot null, so the id stays free for the next Open.
            const auto *bin = dynamic_cast<const TBinError *>(&e);
            s.General = bin ? bin->Message() : QString::fromUtf8(e.what());
            return 0;
        }
        s.Errors[id].clear();
        s.General.clear();
        return id;
    }
    return 0;
}

void TBinRegistry::Close(qint64 idDB)
{
    TRegistryState &s = State();
    std::lock_guard guard(s.Lock);
    TBinDatabaseDB *db = s.Connection(idDB);
    if (!db)
        return;
    // Only this connection's results are freed; pointers to them obtained earlier from Result()
    // are invalid from here on.
    for (auto &r : s.Results)
        if (r && r->DB() == db)
            r.reset();
    try {
        s.Connections[idDB].reset();
    } catch (...) {
    }
    s.Errors[idDB].clear();
    s.General.clear();
}

// The lock is held while F runs: F may call the registry again from the same thread, but other
// threads wait until it finishes.
bool TBinRegistry::Call(qint64 idDB, const std::function<void(TBinDatabaseDB &)> &F, bool Catch)
{
    TRegistryState &s = State();
    std::lock_guard guard(s.Lock);
    TBinDatabaseDB *db = s.Connection(idDB);
    if (!db)
        return false;
    try {
        F(*db);
    } catch (const std::exception &e) {
        if (!Catch)
            throw;
        const auto *bin = dynamic_cast<const TBinError *>(&e);
        s.Errors[idDB] = bin ? bin->Message() : QString::fromUtf8(e.what());
        return false;
    }
    s.Errors[idDB].clear();
    return true;
}

// Takes the lowest free slot, so a closed id can later name a different result. LimitA and LimitB
// are used only without Inline.
qint64 TBinRegistry::OpenResult(qint64 idDB, const QString &SQL, qint64 LimitA, qint64 LimitB, bool Inline)
{
    TRegistryState &s = State();
    std::lock_guard guard(s.Lock);
    TBinDatabaseDB *db = s.Connection(idDB);
    if (!db)
        return 0;
    s.Errors[idDB] = QStringLiteral("Przekroczono limit otwartych tabel!");
    for (int id = 1; id <= MAX_TAB; ++id) {
        if (s.Results[id])
            continue;
        try {
            s.Results[id] = Inline ? db->GetTableInline(SQL) : db->GetTable(SQL, LimitA, LimitB);
        } catch (const std::exception &e) {
            const auto *bin = dynamic_cast<const TBinError *>(&e);
            s.Errors[idDB] = bin ? bin->Message() : QString::fromUtf8(e.what());
            return 0;
        }
        s.Errors[idDB].clear();
        return id;
    }
    return 0;
}

// The lock ends with this call; hold Lock() while using the pointer if another thread might close
// the result or its connection.
TBinTableDB *TBinRegistry::Result(qint64 idTB)
{
    TRegistryState &s = State();
    std::lock_guard guard(s.Lock);
    if (idTB < 1 || idTB > MAX_TAB)
        return nullptr;
    return s.Results[idTB].get();
}

void TBinRegistry::CloseResult(qint64 idTB, const TBinTableDB *Expected)
{
    TRegistryState &s = State();
    std::lock_guard guard(s.Lock);
    if (idTB < 1 || idTB > MAX_TAB || !s.Results[idTB])
        return;
    if (Expected && s.Results[idTB].get() != Expected)
        return;
    s.Results[idTB].reset();
}

QString TBinRegistry::GeneralError()
{
    std::lock_guard guard(State().Lock);
    return State().General;
}

QString TBinRegistry::ConnectionError(qint64 idDB)
{
    std::lock_guard guard(State().Lock);
    if (idDB < 1 || idDB > MAX_DB)
        return QString();
    return State().Errors[idDB];
}

// The nested calls lock again, which needs the recursive mutex; holding it here keeps both reads
// consistent.
QString TBinRegistry::LastError(qint64 idDB)
{
    std::lock_guard guard(State().Lock);
    const QString general = GeneralError();
    return general.isEmpty() ? ConnectionError(idDB) : general;
}

// Lists the open results of all connections, not just those of idDB; for an id that is not open
// only the first two lines appear.
QString TBinRegistry::Report(qint64 idDB)
{
    TRegistryState &s = State();
    std::lock_guard guard(s.Lock);
    QStringList lines;
    lines << QStringLiteral("iDB=%1").arg(idDB) << QStringLiteral("iDBMAX=%1").arg(MAX_DB);
    if (idDB >= 1 && idDB <= MAX_DB && s.Connections[idDB]) {
        lines << QStringLiteral("iDB_TAB_MAX=%1").arg(MAX_TAB);
        for (int id = 1; id <= MAX_TAB; ++id)
            if (s.Results[id])
                lines << QStringLiteral("Tab_%1=NOT NULL >Query:").arg(id) + s.Results[id]->getQuery();
    }
    return lines.join(QStringLiteral("\r\n"));
}

int TBinRegistry::OpenConnections()
{
    std::lock_guard guard(State().Lock);
    int n = 0;
    for (const auto &c : State().Connections)
        n += c ? 1 : 0;
    return n;
}

int TBinRegistry::OpenResults()
{
    std::lock_guard guard(State().Lock);
    int n = 0;
    for (const auto &r : State().Results)
        n += r ? 1 : 0;
    return n;
}
