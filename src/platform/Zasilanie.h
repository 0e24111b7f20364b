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
    // is not attempted. Empty text when the call was made, else why not (for logs only:
    // the runner records the task as executed either way).
    static QString Wykonaj(Akcja akcja);
};
