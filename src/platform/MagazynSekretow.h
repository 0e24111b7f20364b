#pragma once

#include <QString>

// The desktop's secret store (Secret Service, KWallet) reached through QtKeychain. Every
// call waits for its answer; the work itself runs in one thread of its own, because the
// keychain library keeps its job queue in the thread that first used it.
class TMagazynSekretow
{
public:
    enum TStan {
        Gotowe,     // done; for Czytaj the value is in Wartosc
        BrakWpisu,  // the store answered and holds no such entry
        Niedostepny // no store, a locked one, a refusal or no answer in time
    };
    struct TWynik
    {
        TStan Stan = Niedostepny;
        QString Wartosc;
        QString Blad;
    };

    // Entries are kept under a service name of the program's own (default "Rurozededudevo").
    static void UstawUsluge(const QString &nazwa);

    static TWynik Czytaj(const QString &klucz);
    static TWynik Zapisz(const QString &klucz, const QString &wartosc);
    static TWynik Usun(const QString &klucz);
};
