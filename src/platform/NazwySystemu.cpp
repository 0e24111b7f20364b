/*
 * Asks the system for the user's and the computer's name, with a fixed answer when it gives none.
 */
#include "platform/NazwySystemu.h"

#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

QString TNazwySystemu::NazwaUzytkownika()
{
    long rozmiar = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when there is no set limit.
    if (rozmiar <= 0)
        rozmiar = 16384;
    std::vector<char> bufor(static_cast<size_t>(rozmiar));
    struct passwd pw;
    struct passwd *wynik = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, bufor.data(), bufor.size(), &wynik) == 0 && wynik && wynik->pw_name
        && *wynik->pw_name)
        return QString::fromLocal8Bit(wynik->pw_name);
    return QStringLiteral("Unknown");
}

QString TNazwySystemu::NazwaKomputera()
{
    char nazwa[HOST_NAME_MAX + 1] = {};
    // One byte is held back so that a truncated name still ends in zero.
    if (::gethostname(nazwa, sizeof nazwa - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(nazwa);
}
