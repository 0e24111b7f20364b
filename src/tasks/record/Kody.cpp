/*
 * Holds the fixed tables of task types, cycles, statuses, overdue choices and validity periods,
 * and looks codes up in them. Each table is a function-local static, built on the first call and
 * then shared by const reference, so pointers to its rows stay good while the program runs. Names
 * are stored as Polish source text, only marked for the translation tools; Wyswietlana()
 * translates them at the moment of display. A code that is in no table is not an error: lookups
 * answer with a null pointer, false or an empty string.
 */
#include "tasks/record/Kody.h"

#include <QCoreApplication>

// One row per task type, holding its editor name, its shorter list name, the kind of work, the
// flags of the fields it uses and up to three optional texts. Those texts are, in order, the
// source label, the skip phrase's label and the words for a system action; nullptr means the type
// has none. The values are positional, so a new column has to be added to every row in the same
// place.
const std::vector<TKody::TTyp> &TKody::Typy()
{
    // The skip phrase's labels, the source labels and the system actions' words are the editor's texts.
    static const char *const pomijajFoldery = QT_TRANSLATE_NOOP(
        "TUkladTypu", "Pomijaj całe foldery źródłowe, których ścieżka zawiera frazę (np: \"fol, der\"):");
    // Compression by extension skips files by their folder's path, while plain folder compression
    // skips whole source folders, hence two wordings for the same field.
    static const char *const pomijajPliki = QT_TRANSLATE_NOOP(
        "TUkladTypu", "Pomijaj pliki z folderów, których ścieżka zawiera frazę (np: \"fol, der\"):");
    // The texts belong to three translation contexts: names to "TKody", labels to "TUkladTypu" and
    // system actions to "TfRekord". Whoever displays one must translate it in the context it was
    // marked with, or the lookup finds nothing. List names are not unique: both move types are
    // "Przenoszenie", so a type can't be found back from its list name.
    static const std::vector<TTyp> typy = {
        {TTypZadania::Nic, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Nic nie rób")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Zadanie puste")), TPraca::Akcja, 0, nullptr, nullptr,
         nullptr},
        {TTypZadania::Kopiuj, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Kopiuj katalog")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Kopiowanie")), TPraca::Foldery,
         POLA_FOLDERU | WYPELNIJ_ZRODLO | WYPELNIJ_CEL, nullptr, nullptr, nullptr},
        {TTypZadania::Kompresuj, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Kompresuj katalog")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Kompresja")), TPraca::Kompresja,
         POLA_FOLDERU | POLE_LISTA_FOLDEROW | POLE_POMIJAJ | WYPELNIJ_ZRODLO | WYPELNIJ_CEL, nullptr,
         pomijajFoldery, nullptr},
        {TTypZadania::Przenies, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Przenieś katalog")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Przenoszenie")), TPraca::Foldery,
         POLA_FOLDERU | WYPELNIJ_CEL, nullptr, nullptr, nullptr},
        {TTypZadania::PrzeniesZawartosc,
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Przenieś zawartość katalogu")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Przenoszenie")), TPraca::Foldery,
         POLA_FOLDERU | WYPELNIJ_CEL, nullptr, nullptr, nullptr},
        {TTypZadania::KodWsadowy, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wykonaj kod wsadowy")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wykonaj kod")), TPraca::Akcja, POLE_KOD, nullptr, nullptr,
         nullptr},
        {TTypZadania::AdresUrl, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wywołaj adres URL (w tle)")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wywołaj adres URL (w tle)")), TPraca::Akcja,
         POLE_ZRODLO | POLE_ZRODLO_TEKST, QT_TRANSLATE_NOOP("TUkladTypu", "Wywołaj adres WWW:"), nullptr,
         nullptr},
        {TTypZadania::KompresujWgRozszerzenia,
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Kompresuj pliki wg rozszerzenia")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Kompresja wg rozszerzenia")), TPraca::Kompresja,
         POLA_FOLDERU | POLE_ROZSZERZENIA | POLE_WIEK | POLE_POMIJAJ | WYPELNIJ_CEL, nullptr, pomijajPliki,
         nullptr},
        {TTypZadania::Komunikat, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wyświetl komunikat")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Komunikat")), TPraca::Akcja,
         POLE_ZRODLO | POLE_ZRODLO_TEKST, QT_TRANSLATE_NOOP("TUkladTypu", "Komunikat:"), nullptr, nullptr},
        {TTypZadania::Uruchom, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Uruchom")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Uruchom")), TPraca::Akcja, POLE_PROGRAM, nullptr, nullptr,
         nullptr},
        {TTypZadania::Zamknij, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Zamknij system")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Zamknij system")), TPraca::AkcjaSystemowa, 0, nullptr,
         nullptr, QT_TRANSLATE_NOOP("TfRekord", "wyłączy komputer")},
        {TTypZadania::Uspij, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Uśpij system")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Uśpij system")), TPraca::AkcjaSystemowa, 0, nullptr,
         nullptr, QT_TRANSLATE_NOOP("TfRekord", "uśpi komputer")},
        {TTypZadania::Hibernuj, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Zahibernuj system")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Zahibernuj system")), TPraca::AkcjaSystemowa, 0, nullptr,
         nullptr, QT_TRANSLATE_NOOP("TfRekord", "zahibernuje komputer")},
        {TTypZadania::Wyloguj, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wyloguj użytkownika")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wyloguj użytkownika")), TPraca::AkcjaSystemowa, 0,
         nullptr, nullptr, QT_TRANSLATE_NOOP("TfRekord", "wyloguje użytkownika")},
        {TTypZadania::UruchomPonownie,
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Uruchom ponownie komputer")),
         QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Uruchom ponownie")), TPraca::AkcjaSystemowa, 0, nullptr,
         nullptr, QT_TRANSLATE_NOOP("TfRekord", "uruchomi ponownie komputer")},
    };
    return typy;
}

// A cycle added here also counts as repeating for THarmonogram::Powtarzany(), so it needs a step
// in Harmonogram.cpp too. Without one its step is 0 seconds, the planned time never moves on, and
// the loop in PierwszyNieminiony() would not end for a time already past. The day and week cycles
// use their code as the number of days, so those codes can't be renumbered freely.
const std::vector<TKody::TKod> &TKody::Cykle()
{
    static const std::vector<TKod> cykle = {
        {CYKL_BEZ_POWTARZANIA, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Bez powtarzania"))},
        {CYKL_CODZIENNIE, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Codziennie"))},
        {CYKL_CO_DWA_DNI, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co dwa dni"))},
        {CYKL_CO_TRZY_DNI, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co trzy dni"))},
        {CYKL_CO_TYDZIEN, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co tydzień"))},
        {CYKL_CO_DWA_TYGODNIE, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co dwa tygodnie"))},
        {CYKL_CO_MIESIAC, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co miesiąc"))},
        {CYKL_CO_ROK, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co rok"))},
        {CYKL_CO_5_MINUT, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 5 minut"))},
        {CYKL_CO_15_MINUT, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 15 minut"))},
        {CYKL_CO_30_MINUT, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 30 minut"))},
        {CYKL_CO_GODZINE, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co godzinę"))},
        {CYKL_CO_2_GODZINY, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 2 godziny"))},
        {CYKL_CO_3_GODZINY, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 3 godziny"))},
        {CYKL_CO_4_GODZINY, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 4 godziny"))},
        {CYKL_CO_8_GODZIN, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 8 godzin"))},
        {CYKL_CO_12_GODZIN, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Co 12 godzin"))},
    };
    return cykle;
}

// Names for the task statuses, searched by StatusNazwa(); a status left out here would show as
// empty text.
const std::vector<TKody::TKod> &TKody::Statusy()
{
    static const std::vector<TKod> statusy = {
        {STATUS_OCZEKUJE, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Oczekuje"))},
        {STATUS_W_TRAKCIE, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "W trakcie"))},
        {STATUS_WYKONANO, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wykonano"))},
        {STATUS_NIEZAKONCZONO, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Nie zakończono"))},
        {STATUS_POMINIETO, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Pominięto"))},
    };
    return statusy;
}

// The choices for what happens to a task whose planned time was missed: move the time on, run
// once, or leave it as it is.
const std::vector<TKody::TKod> &TKody::Zalegle()
{
    static const std::vector<TKod> zalegle = {
        {ZALEGLE_PRZESUN, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Przesuń termin"))},
        {ZALEGLE_WYKONAJ_RAZ, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Wykonaj raz"))},
        {ZALEGLE_NIE_ZMIENIAJ, QStringLiteral(QT_TRANSLATE_NOOP("TKody", "Nie zmieniaj"))},
    };
    return zalegle;
}

// The codes are text, and their sign gives the unit: negative ones count minutes, positive ones
// days. So "-300" is 300 / 60 = 5 hours and "-2880" is 48 hours, while "4" is 4 days. "0" stands
// for no limit on age. Rows run from the shortest period to the longest after that first one.
const std::vector<TKody::TCzasWaznosci> &TKody::CzasyWaznosci()
{
    static const std::vector<TCzasWaznosci> czasy = {
        {QStringLiteral("0"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "nieważne"))},
        {QStringLiteral("-5"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "5 min"))},
        {QStringLiteral("-10"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "10 min"))},
        {QStringLiteral("-15"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "15 min"))},
        {QStringLiteral("-30"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "30 min"))},
        {QStringLiteral("-60"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "1 godzinę"))},
        {QStringLiteral("-120"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "2 godziny"))},
        {QStringLiteral("-180"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "3 godziny"))},
        {QStringLiteral("-300"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "5 godzin"))},
        {QStringLiteral("-360"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "6 godzin"))},
        {QStringLiteral("-720"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "12 godzin"))},
        {QStringLiteral("-1440"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "24 godziny"))},
        {QStringLiteral("-2880"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "48 godzin"))},
        {QStringLiteral("4"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "4 dni"))},
        {QStringLiteral("7"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "7 dni"))},
        {QStringLiteral("14"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "14 dni"))},
        {QStringLiteral("21"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "21 dni"))},
        {QStringLiteral("28"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "28 dni"))},
        {QStringLiteral("30"), QStringLiteral(QT_TRANSLATE_NOOP("TKody", "30 dni"))},
    };
    return czasy;
}

namespace {

// Works for rows whose Kod is a number held in a field. Task types offer Kod() as a method and
// validity periods have text codes, so both have their own loops. The result points into Lista,
// which must therefore outlive it; a temporary vector would leave it dangling.
template <class T>
const T *Znajdz(const std::vector<T> &Lista, int Kod)
{
    // The first match wins, so a second row with the same code would never be found.
    for (const T &k : Lista)
        if (k.Kod == Kod)
            return &k;
    return nullptr;
}

} // namespace

// The row belongs to the static table: callers must not delete it and have to check for null
// before using it.
const TKody::TTyp *TKody::Typ(int Kod)
{
    for (const TTyp &t : Typy())
        if (t.Kod() == Kod)
            return &t;
    return nullptr;
}

bool TKody::TypZnany(int Kod)
{
    return Typ(Kod) != nullptr;
}

// The untranslated name in the editor's wording, for example "Kopiuj katalog" where
// TypNazwaListy() gives "Kopiowanie" for the same type.
QString TKody::TypNazwaEdytora(int Kod)
{
    const TTyp *t = Typ(Kod);
    return t ? t->NazwaEdytora : QString();
}

QString TKody::TypNazwaListy(int Kod)
{
    const TTyp *t = Typ(Kod);
    return t ? t->NazwaListy : QString();
}

// "Bez powtarzania" is in the table and so counts as known; code that asks whether a task repeats
// has to exclude it separately, as THarmonogram::Powtarzany() does.
bool TKody::CyklZnany(int Kod)
{
    return Znajdz(Cykle(), Kod) != nullptr;
}

QString TKody::CyklNazwa(int Kod)
{
    const TKod *k = Znajdz(Cykle(), Kod);
    return k ? k->Nazwa : QString();
}

QString TKody::StatusNazwa(int Kod)
{
    const TKod *k = Znajdz(Statusy(), Kod);
    return k ? k->Nazwa : QString();
}

// Codes are compared as exact text, not as numbers: "-60" gives "1 godzinę", but "-060" or " -60"
// matches no row and gives an empty string.
QString TKody::CzasWaznosciEtykieta(const QString &Kod)
{
    for (const TCzasWaznosci &c : CzasyWaznosci())
        if (c.Kod == Kod)
            return c.Etykieta;
    return QString();
}

// Nazwa must be the source text exactly as marked under "TKody", since that text is the key of the
// translation. Qt returns it unchanged when there is no translation. Because nothing translated is
// stored in the tables, a language loaded later applies from the next call.
QString TKody::Wyswietlana(const QString &Nazwa)
{
    // The temporary UTF-8 array lives until the whole expression ends, so the pointer is valid
    // during the call; it must not be kept beyond it.
    return QCoreApplication::translate("TKody", Nazwa.toUtf8().constData());
}
