#pragma once

#include <QString>

// Power actions through systemd-logind on the system bus (org.freedesktop.login1).
class TZasilanie
{
public:
    enum Akcja {
        Wylacz,
        Uspij,
        Hibernuj,
        Wyloguj,
        UruchomPonownie
    };
    // Asks the matching Can… first; anything but "yes" or "challenge" means the action
    // is not attempted. Empty text when the call was made, else why not (the runner records
    // that as the task's failure).
    static QString Wykonaj(Akcja akcja);
};
