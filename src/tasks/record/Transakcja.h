#pragma once

#include <mutex>

class TBinDatabase;

// A transaction on the shared connection, held under the facade's lock so that no other
// thread's statement lands inside it. Zatwierdz() commits; a transaction left without it
// (an exception, an early return) is rolled back by the destructor, which never throws.
// When a transaction is already open on the connection, this one joins it and leaves the
// ending to its owner.
class TTransakcja
{
public:
    explicit TTransakcja(TBinDatabase &DB);
    ~TTransakcja();
    TTransakcja(const TTransakcja &) = delete;
    TTransakcja &operator=(const TTransakcja &) = delete;

    // Raises the backend's error when the commit fails; the transaction is then rolled back.
    void Zatwierdz();

private:
    TBinDatabase &fDB;
    std::unique_lock<std::recursive_mutex> fBlokada;
    bool fWlasna = false;
};
