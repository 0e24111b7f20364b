#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

struct sqlite3;
class TBinTableDB;

// The SQLite backend of one registry connection: dialect translation, statement analysis,
// the table rebuild for "alter table ... drop/modify", blob writes, transactions and the
// table list and description caches. Other protocols are not served.
class TBinDatabaseDB
{
public:
    using TLogInfo = std::function<void(const QString &SQL, qint64 Ms)>;

    // How a statement waits while another process holds the database locked.
    struct TCzekanie
    {
        qint64 LimitMs = -1;         // give up (raise) after this long; below 0: wait without end
        qint64 PowiadomPoMs = 10000; // when Czekam is told, once per statement
        std::function<void(const QString &Plik)> Czekam;
        std::function<bool()> Przerwij; // asked between tries: true ends the wait (raises)
    };

    static QString NormaliseProtocol(const QString &Protokol);

    TBinDatabaseDB(const QString &Protokol, const QString &Serwer, const QString &Login, const QString &Pass,
                   const QString &DataBase, int Port, const QString &SSLCaCert, const QString &SSLCert,
                   const QString &SSLChipherList, const QString &SSLKey, const QString &Specjalne);
    ~TBinDatabaseDB();
    TBinDatabaseDB(const TBinDatabaseDB &) = delete;
    TBinDatabaseDB &operator=(const TBinDatabaseDB &) = delete;

    qint64 ExecSQL(const QString &SQL);
    qint64 ExecSQLInline(const QString &SQL);
    std::unique_ptr<TBinTableDB> GetTable(const QString &SQL, qint64 LimitA, qint64 LimitB);
    std::unique_ptr<TBinTableDB> GetTableInline(const QString &SQL);
    qint64 GetLastInsertRowID();
    void UpdateBlobSQL(const QString &Tabela, const QString &Pole, const QString &Where,
                       const QString &FileName, const QByteArray &Bufor, const QString &fType,
                       const QString &fmType);
    void BeginTransaction();
    void Commit();
    void Rollback();
    bool TableExists(const QString &TableName);
    void GetTables();
    QString Tables();
    bool RenameTable(const QString &OldName, const QString &NewName);
    bool EmptyTable(const QString &TableName, bool Empty);
    bool RowExists(const QString &Table, const QString &Where);
    qint64 CountSQL(const QString &SQL);
    QString GetValue(const QString &SQL, const QString &Def, int NrPola, qint64 Limit);
    QByteArray GetAnsiValue(const QString &SQL, const QByteArray &Def, int NrPola, qint64 Limit);
    void SetValue(const QString &Tab, const QString &N1, const QString &W1, const QString &N2,
                  const QString &W2);
    void DeleteRow(const QString &fTableName, const QString &ID);
    void SetKey(const QString &Pass);
    void SetReKey(const QString &Pass);
    QString Version();
    QString GetLastTime();
    void ClearBuffers();
    void Ping() {}
    qint64 SetCounterTable(const QString &fTableName, qint64 Value);
    bool TestZContinue() const { return false; }
    bool TestZConnection() const { return true; }

    bool CreateTable(const QString &fTableName, const QString &fTableBody, bool Temporary);
    bool AlterTable(const QString &fTableName, const QString &fTableBody);
    QString GetTableInfo(const QString &Table, bool Dostosuj);
    QString GetCreateStructure(const QString &fTableName);
    void GetFields(QStringList &L, const QString &fTableName);
    bool FieldExists(const QString &FieldName, const QString &TableName);
    QString FieldType(const QString &FieldName, const QString &TableName);
    bool CreateTrigger(const QString &Table, const QString &Name, const QString &Query);

    // SQL column type of one schema entry (fields f1..f5) in this connection's dialect.
    QString ColumnType(const QStringList &Entry) const;
    // The text a statement passes through before it is run: escapes a value for '...'.
    QString AddSlashes(const QString &S) const;

    QString Protocol() const { return fProtokol; }
    QString LastTable() const { return fLastTable; }
    bool InTransaction() const { return fInTransaction; }
    bool SupportEncryptSQlite() const { return fSupportEncryptSQlite; }
    int MAX_ALLOWED_PACKET() const { return fMAX_ALLOWED_PACKET; }
    bool AdminMode() const { return fAdminMode; }
    void SetLogInfo(TLogInfo F) { fLogInfo = std::move(F); }
    void SetCzekanie(TCzekanie C) { fCzekanie = std::move(C); }
    sqlite3 *Handle() const { return SQLiteDB; }

    // Executes one statement (prepare, step once), retrying every 400 ms while the database
    // is locked (bounded by SetCzekanie). A statement that yields a row raises. The primitive
    // under every operation; raises TBinError.
    void Execute(const QString &SQL);

    // One wait of a statement that found the database locked, kept across its tries.
    struct TOczekiwanie
    {
        qint64 PoczatekMs = -1;
        bool Powiedziano = false;
    };
    // Waits before the next try of SQL, or raises once the wait is stopped or has passed its
    // bound (SetCzekanie). Every statement, query or not, waits through here.
    void CzekajNaBlokade(TOczekiwanie &O, const QString &SQL, const QString &Komunikat);
    // Queries wait for a locked database only where the wait is bounded; the window program
    // (no bound) rather sees the failure than freezes.
    bool CzekaZapytanie() const { return fCzekanie.LimitMs >= 0; }
    // Before a statement: the connection's settings, when they still wait for an unlocked database.
    void DokonczUstawienia()
    {
        if (std::exchange(fUstawieniaOdlozone, false))
            UstawieniaPolaczenia();
    }

private:
    void UstawieniaPolaczenia();
    // Execute with an optional blob bound to parameter 1.
    void Run(const QString &SQL, const QByteArray *Blob);
    // Execute that stores the duration and calls the log hook with the statement as given.
    void ExecuteLogged(const QString &SQL, const QString &AsGiven);
    void RebuildTable(const QString &T, const QString &Operation, const QString &C,
                      const QString &Definition);

    sqlite3 *SQLiteDB = nullptr;
    QString fBazaDanych;
    QString fProtokol;
    QString fLastTable;
    qint64 fLastTime = 0;
    QStringList fListaTabel;
    QStringList fListaPolA;
    QStringList fListaPolB;
    QStringList LastTableFields;
    QString LastTableFieldsTable;
    int fMAX_ALLOWED_PACKET = 0;
    bool fSupportEncryptSQlite = false;
    bool fInTransaction = false;
    bool fAdminMode = false;
    QString _PATH;
    TLogInfo fLogInfo;
    TCzekanie fCzekanie;
    // The settings a new connection makes wait for the first statement after SetCzekanie when
    // the database was locked at the start: the wait must follow the caller's bounds.
    bool fUstawieniaOdlozone = false;
};
