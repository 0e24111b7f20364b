#pragma once

#include "tasks/record/WynikZadania.h"

#include <QString>

#include <functional>

struct TRekordZadania;
class TGospodarzZadania;

// Work of the action task types 2 (message), 4 (open), 12 (batch code) and 15 (web
// address in the background), and the system actions 5 to 9. Each returns the task's
// error text; empty means success.
class TZadaniaAkcji
{
public:
    struct TOpcjeHttp
    {
        long PolaczenieMs = 30000;
        long CaloscMs = 300000;
        std::function<bool()> Przerwij;
    };

    // limitKoduMs bounds the wait for batch code (0: no bound); http.Przerwij also stops it.
    static TWynikZadania Wykonaj(const TRekordZadania &r, TGospodarzZadania *host, const TOpcjeHttp &http,
                                 qint64 limitKoduMs = 0);
    // HTTP GET of an address; the answer is discarded.
    static QString WywolajAdres(const QByteArray &adres, const TOpcjeHttp &http);
    static bool AkcjaSystemowa(int typ);
    // Performs the system action of types 5 to 9; the text says why nothing happened.
    static QString WykonajAkcjeSystemowa(int typ);
};
