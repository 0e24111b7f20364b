#pragma once

#include <QByteArray>

// The language of the program's texts as the user chose it or, with the automatic choice,
// as the system's environment names it. The windows and the headless mode follow one rule.
class TJezykSystemu
{
public:
    // The values of the "Language" setting.
    enum TWybor {
        jAutomatycznie = 0,
        jPolski = 1,
        jAngielski = 2
    };

    // True for English. The system's language is the first set of LC_ALL, LC_MESSAGES
    // and LANG, as the C library takes it; every language but English (C and POSIX too)
    // keeps Polish.
    static bool Angielski(int wybor, const QByteArray &lcAll, const QByteArray &lcMessages,
                          const QByteArray &lang);
    // The same with the process's environment.
    static bool Angielski(int wybor);
};
