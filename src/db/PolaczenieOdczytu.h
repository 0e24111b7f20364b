#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// A read-only connection of its own to a database file, for readers that must not wait for
// the shared facade's lock (a search on another thread) or hold a whole result in memory:
// rows are handed over one by one as SQLite steps through them. Text parameters are bound,
// never pasted into the statement. The text functions of FunkcjeTekstu.h are registered.
// One thread at a time uses a connection. Errors raise TBinError.
class TPolaczenieOdczytu
{
public:
    explicit TPolaczenieOdczytu(const QString &Plik);
    ~TPolaczenieOdczytu();
    TPolaczenieOdczytu(const TPolaczenieOdczytu &) = delete;
    TPolaczenieOdczytu &operator=(const TPolaczenieOdczytu &) = delete;

    class TWiersz
    {
    public:
        explicit TWiersz(sqlite3_stmt *S) : fS(S) {}
        qint64 Liczba(int I) const;
        QString Tekst(int I) const;

    private:
        sqlite3_stmt *fS;
    };

    // Runs Sql with Parametry bound to its "?" in order, and calls Wiersz for every row until
    // it answers false. Returns false when the statement was stopped by the Przerwij callback.
    bool Zapytanie(const QString &Sql, const QStringList &Parametry,
                   const std::function<bool(const TWiersz &)> &Wiersz);

    // Asked now and then while a statement runs: true stops it.
    void UstawPrzerwij(std::function<bool()> Przerwij) { fPrzerwij = std::move(Przerwij); }

private:
    static int Postep(void *Dane);

    sqlite3 *fDB = nullptr;
    std::function<bool()> fPrzerwij;
};
