#pragma once

#include <QString>
#include <functional>
#include <mutex>

class TBinDatabaseDB;
class TBinTableDB;

struct TBinConnectArgs
{
    QString Protokol, Serwer, Login, Pass, DataBase;
    int Port = 0;
    QString SSLCaCert, SSLCert, SSLChipherList, SSLKey, Specjalne;
};

// The process-wide connection registry: fixed tables of open connections and results,
// addressed by id, with an error text per connection and one general error text.
// Every call takes the registry lock.
class TBinRegistry
{
public:
    static constexpr int MAX_DB = 100;
    static constexpr int MAX_TAB = 1000;

    static std::recursive_mutex &Lock();

    static qint64 Open(const TBinConnectArgs &Args);
    static void Close(qint64 idDB);

    // Runs F on the backend of idDB. A bad id leaves "Niewłaściwy przedział!" as the general
    // error text and does not run F. With Catch, a failure of F becomes the connection's error
    // text and false is returned; without it the exception reaches the caller.
    static bool Call(qint64 idDB, const std::function<void(TBinDatabaseDB &)> &F, bool Catch = true);

    // A new result slot for a query on idDB; 0 with the error text recorded on failure.
    static qint64 OpenResult(qint64 idDB, const QString &SQL, qint64 LimitA, qint64 LimitB, bool Inline);
    static TBinTableDB *Result(qint64 idTB);
    // Frees the slot only while it still holds Expected (a slot may be reused after its
    // connection was closed).
    static void CloseResult(qint64 idTB, const TBinTableDB *Expected = nullptr);

    static QString GeneralError();
    static QString ConnectionError(qint64 idDB);
    // General error text when not empty, else the connection's.
    static QString LastError(qint64 idDB);
    static QString Report(qint64 idDB);
    static int OpenConnections();
    static int OpenResults();
};
