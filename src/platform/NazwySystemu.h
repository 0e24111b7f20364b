#pragma once

#include <QString>

class TNazwySystemu
{
public:
    // getpwuid(geteuid()), else "Unknown".
    static QString NazwaUzytkownika();
    // gethostname, else empty.
    static QString NazwaKomputera();
};
