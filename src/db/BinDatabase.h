#pragma once

#include "db/CacheSystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class TBinTable;
class TBinInsertUpdateRow;
class TBinDatabaseDB;

struct TLoginUser
{
    QString ID = QStringLiteral("0");
    QString ID_Oddzial = QStringLiteral("0");
};

// The database facade: one open connection of the process-wide registry. Every operation
// either returns its result or raises TBinError with the backend's own text. Operations are
// serialised by one lock, so the facade may be shared by the window and the runner threads.
class TBinDatabase
{
public:
    // Opens a connection. Only the protocol "SQLite" is served; any other raises an error
    // naming the protocol.
    TBinDatabase(const QString &Protokol, const QString &Serwer, const QString &Login, const QString &Pass,
                 const QString &DataBase, int Port = 0, const QString &SSLCaCert = QString(),
                 const QString &SSLCert = QString(), const QString &SSLChipherList = QString(),
                 const QString &SSLKey = QString(), const QString &KeyAuth = QString(),
                 const QString &Specjalne = QString());
    // Attaches to an already open connection (decimal id text); the connection is not closed
    // when this facade is destroyed.
    explicit TBinDatabase(const QString &lIDDB);
    ~TBinDatabase();
    TBinDatabase(const TBinDatabase &) = delete;
    TBinDatabase &operator=(const TBinDatabase &) = delete;

    qint64 ExecSQL(const QString &SQL, bool Cache = false);
    qint64 ExecSQLInline(const QString &SQL);
    std::unique_ptr<TBinTable> GetTable(const QString &SQL, qint64 MinA = 0, qint64 MinB = 0,
                                        bool Cache = false, int CacheTime = 43200);
    std::unique_ptr<TBinTable> GetTableInline(const QString &SQL);
    QString GetValue(const QString &SQL, const QString &Def = QString(), int NrPola = 0, bool Cache = false);
    double GetValueFloat(const QString &SQL, double Def = 0, int NrPola = 0, bool Cache = false);
    QByteArray GetAnsiValue(const QString &SQL, const QByteArray &Def = QByteArray(), int NrPola = 0);
    qint64 CountSQL(const QString &SQL);
    bool RowExists(const QString &Table, const QString &Where);
    bool SetValue(const QString &Tab, const QString &N1, const QString &W1, const QString &N2,
                  const QString &W2, bool Cache = false);
    // ID must be a whole number; anything else raises without touching the database.
    void DeleteRow(const QString &fTableName, const QString &ID);
    qint64 DuplicateRow(const QString &Table, const QString &ID);
    std::unique_ptr<TBinInsertUpdateRow> InsertUpdateRow(const QString &fName);
    // Writes the bytes of FileName (when named) or Bufor into column Pole of the rows matching Where.
    void UpdateBlobSQL(const QString &Tabela, const QString &Pole, const QString &Where,
                       const QString &FileName, const QByteArray &Bufor, const QString &fType = QString(),
                       const QString &fmType = QString());

    bool CreateTable(const QString &fTableName, const QString &fTableBody);
    bool AlterTable(const QString &fTableName, const QString &fTableBody);
    bool CreateTrigger(const QString &Table, const QString &Name, const QString &Query);
    QStringList &GetTableInfo(const QString &T, QStringList &L1, QStringList &L2, bool Dostosuj = true);
    QString GetFields(const QString &fTableName);
    bool FieldExists(const QString &TableField, const QString &TableName);
    QString FieldType(const QString &TableField, const QString &TableName);
    bool TableExists(const QString &TableName);
    bool RenameTable(const QString &OldName, const QString &NewName);
    bool EmptyTable(const QString &TableName, bool Empty = true);
    void Tables(QStringList &L);
    void RefreshTables();
    void Protocols(QStringList &L);
    QString GetCreateStructure(const QString &fTableName);

    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    bool InTransaction();

    QString AddSlashes(const QString &S) const;
    QString LastError() const;
    QString Protocol();
    QString Version();
    qint64 GetLastInsertRowID();
    QString GetLastTime();
    void ClearBuffers();
    void Ping();
    void SetKey(const QString &Pass);
    void SetReKey(const QString &Pass);
    bool SupportEncryptSQLite();
    int MAX_ALLOWED_PACKET();
    bool TestZContinue();
    qint64 SetCounterTable(const QString &fTableName, qint64 Value);
    QString CzasLast(int TM);
    QString addDateTime(const QDateTime &N);
    QString addDateTime(const QString &N);
    QString addDate(const QDateTime &N);
    QString addDate(const QString &N, const QString &MT);
    QString GetRaport();
    QString RowToXML(const QString &SQL);
    QString GetOptions(const QString &N, const QString &Default = QString());
    bool GetOptions(const QString &N, bool Default);
    void setOptions(const QString &N, const QString &S);
    void setOptions(const QString &N, bool S);
    void LogInfo(const QString &Tabela, const QString &Typ, const QString &Dotyczy, const QString &ID_Dotyczy,
                 const QString &Opis = QString());

    // How statements wait while another process holds the database locked: give up after
    // LimitMs (below 0: never) or when Przerwij answers true, and tell Czekam (with the file
    // name) once a wait passes 10 s.
    void UstawCzekanieNaBlokade(qint64 LimitMs, std::function<void(const QString &Plik)> Czekam,
                                std::function<bool()> Przerwij = {});

    qint64 idDB() const { return fIdDB; }
    bool Connected() const { return fIdDB > 0; }
    QString LastQuery() const;
    QString Login() const { return fLogin; }
    QString Pass() const { return fPass; }
    QString Host() const { return fHost; }
    QString Base() const { return fBase; }
    QString Port() const { return fPort; }
    QString FileName() const { return fFilename; }
    QString LongBaseName() const { return fLongBaseName; }
    QString ShortBaseName() const { return fShortBaseName; }
    QString Directory() const { return fDirectory; }
    bool Loguj() const { return fLoguj; }
    TCacheSystem &CacheSystem() { return fCacheSystem; }
    const TLoginUser &PLogin_User() const { return PLogin_UserValue; }

    // The facade's lock; held by every operation, and by TBinTable reads.
    std::recursive_mutex &Lock() const { return fLock; }
    // Raises LastError() when it is not empty. Call with Lock() held, right after a registry call.
    void CheckError() const;

private:
    // One registry call on this facade's connection followed by the error check, under the lock.
    void Call(const std::function<void(TBinDatabaseDB &)> &F, bool Catch = true);
    // The row id as a whole number; raises for anything else.
    static QString RowId(const QString &ID);

    mutable std::recursive_mutex fLock;
    qint64 fIdDB = 0;
    bool NoFree = false;
    QString fLongBaseName;
    QString fShortBaseName;
    QString fDirectory;
    QString fLogin;
    QString fPass;
    QString fBase;
    QString fPort;
    int lastSupportEncryptSQLite = 0;
    QString fHost;
    QString fFilename;
    QString fLastQuery;
    QStringList fOptionsCacheA;
    QStringList fOptionsCacheB;
    TCacheSystem fCacheSystem;
    TLoginUser PLogin_UserValue;
    bool fLoguj = false;
};
