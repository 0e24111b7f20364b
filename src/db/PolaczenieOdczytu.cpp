/*
 * Opens a read-only SQLite connection and streams query rows to a callback. The constructor
 * registers the text functions and installs a progress handler, through which a running statement
 * asks fPrzerwij whether to stop. Zapytanie prepares, checks, binds and steps; each failure leaves
 * as TBinError, while an interruption is an ordinary false result.
 */
#include "db/PolaczenieOdczytu.h"

#include "db/BinError.h"
#include "db/FunkcjeTekstu.h"

#include <sqlite3.h>

namespace {

QString Komunikat(sqlite3 *DB)
{
    return QString::fromUtf8(sqlite3_errmsg(DB));
}

// Finalises the statement on every way out.
struct TInstrukcja
{
    // Stays null when preparing fails; sqlite3_finalize accepts null.
    sqlite3_stmt *S = nullptr;
    ~TInstrukcja() { sqlite3_finalize(S); }
};

} // namespace

TPolaczenieOdczytu::TPolaczenieOdczytu(const QString &Plik)
{
    const QByteArray sciezka = Plik.toUtf8();
    // One thread at a time uses a connection, so SQLite's own locking is not needed.
    if (sqlite3_open_v2(sciezka.constData(), &fDB, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // SQLite gives a handle even for most failed opens, and that handle holds the message, so
        // the text is copied before closing. Null means the handle itself could not be allocated.
        const QString blad = fDB ? Komunikat(fDB) : QStringLiteral("out of memory");
        sqlite3_close(fDB);
        fDB = nullptr;
        throw TBinError(QStringLiteral("Failed to open database \"") + Plik + QStringLiteral("\" : ") + blad);
    }
    try {
        RejestrujFunkcjeTekstu(fDB);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle must
        // be closed here.
        sqlite3_close(fDB);
        fDB = nullptr;
        throw;
    }
    // A writer of the program holds its lock for short moments only.
    sqlite3_busy_timeout(fDB, 10000);
    // Postep is called about every 4000 virtual machine steps and gets this object's address, so
    // the object must stay in place; copying is disabled.
    sqlite3_progress_handler(fDB, 4000, &TPolaczenieOdczytu::Postep, this);
}

TPolaczenieOdczytu::~TPolaczenieOdczytu()
{
    sqlite3_close_v2(fDB);
}

int TPolaczenieOdczytu::Postep(void *Dane)
{
    const auto *p = static_cast<const TPolaczenieOdczytu *>(Dane);
    // A non-zero answer makes sqlite3_step return SQLITE_INTERRUPT. With no callback set,
    // statements run on.
    return p->fPrzerwij && p->fPrzerwij() ? 1 : 0;
}

qint64 TPolaczenieOdczytu::TWiersz::Liczba(int I) const
{
    return sqlite3_column_int64(fS, I);
}

QString TPolaczenieOdczytu::TWiersz::Tekst(int I) const
{
    // The text is fetched before its length, since fetching may convert the value and change the
    // byte count. SQL NULL becomes a null QString.
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(fS, I));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(fS, I)) : QString();
}

bool TPolaczenieOdczytu::Zapytanie(const QString &Sql, const QStringList &Parametry,
                                   const std::function<bool(const TWiersz &)> &Wiersz)
{
    const QByteArray tekst = Sql.toUtf8();
    TInstrukcja s;
    if (sqlite3_prepare_v2(fDB, tekst.constData(), static_cast<int>(tekst.size()), &s.S, nullptr)
        != SQLITE_OK)
        throw TBinError(Komunikat(fDB) + QStringLiteral("\r\n") + Sql);
    // SQLite would silently treat an unbound parameter as NULL, so a wrong count is refused first.
    if (sqlite3_bind_parameter_count(s.S) != Parametry.size())
        throw TBinError(QStringLiteral("Niezgodna liczba parametrów zapytania\r\n") + Sql);
    for (int i = 0; i < Parametry.size(); ++i) {
        // The length is given, so a NUL inside a value stays part of it.
        const QByteArray p = Parametry.at(i).toUtf8();
        if (sqlite3_bind_text(s.S, i + 1, p.constData(), static_cast<int>(p.size()), SQLITE_TRANSIENT)
            != SQLITE_OK)
            throw TBinError(Komunikat(fDB));
    }
    // The same row object serves each step, so the callback must take its values out before
    // returning.
    const TWiersz w(s.S);
    for (;;) {
        const int rc = sqlite3_step(s.S);
        if (rc == SQLITE_ROW) {
            // Stopping at the callback's own wish counts as success; s finalises the unfinished
            // statement.
            if (!Wiersz(w))
                return true;
            continue;
        }
        if (rc == SQLITE_DONE)
            return true;
        if (rc == SQLITE_INTERRUPT)
            return false;
        throw TBinError(Komunikat(fDB) + QStringLiteral("\r\n") + Sql);
    }
}
