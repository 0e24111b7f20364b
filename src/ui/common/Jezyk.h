#pragma once

#include "platform/JezykSystemu.h"

#include <QLocale>

// The windows' language. The program's texts are written in Polish; an English translation
// is installed when the user chose it or, with the automatic choice, when the system's
// language is English. Stored values and settings keys stay Polish.
class TJezyk
{
public:
    // The values of the "Language" setting; TJezykSystemu::Angielski picks the language.
    using TWybor = TJezykSystemu::TWybor;
    static constexpr TWybor jAutomatycznie = TJezykSystemu::jAutomatycznie;
    static constexpr TWybor jPolski = TJezykSystemu::jPolski;
    static constexpr TWybor jAngielski = TJezykSystemu::jAngielski;

    // Installs the translations for the choice, replacing those of an earlier call: the
    // English one of the program, or Qt's Polish one and the code editor's Polish menu.
    // False when the English translation could not be loaded (the texts then stay Polish).
    static bool Wczytaj(int wybor);
    // True while the English translation is installed.
    static bool AngielskiWczytany();
    // The locale of month names and calendars in the windows: English with the English
    // texts, else Polish.
    static QLocale Lokalizacja();
};
