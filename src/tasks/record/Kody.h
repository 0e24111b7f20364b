#pragma once

#include <QString>
#include <vector>

// The stored task type (column typ), by the codes of TKody::Typy().
enum class TTypZadania : int {
    Kopiuj = 0,
    Kompresuj = 1,
    Komunikat = 2,
    Nic = 3,
    Uruchom = 4,
    Zamknij = 5,
    Uspij = 6,
    Hibernuj = 7,
    Wyloguj = 8,
    UruchomPonownie = 9,
    Przenies = 10,
    PrzeniesZawartosc = 11,
    KodWsadowy = 12,
    AdresUrl = 15,
    KompresujWgRozszerzenia = 16,
};

// The stored task status (column status), by the codes of TKody::Statusy().
enum class TStatusZadania : int {
    Oczekuje = 0,
    WTrakcie = 1,
    Wykonano = 2,
    Niezakonczono = 3,
    Pominieto = 4,
};

// The code tables shared by the runner, the list, the editor and the history:
// task type (typ), repetition cycle (cykl), status and the age codes of type 16 tasks.
// Each task type is one row of Typy(): everything the program tells apart by type is there.
class TKody
{
public:
    enum : int {
        STATUS_OCZEKUJE = static_cast<int>(TStatusZadania::Oczekuje),
        STATUS_W_TRAKCIE = static_cast<int>(TStatusZadania::WTrakcie),
        STATUS_WYKONANO = static_cast<int>(TStatusZadania::Wykonano),
        STATUS_NIEZAKONCZONO = static_cast<int>(TStatusZadania::Niezakonczono),
        STATUS_POMINIETO = static_cast<int>(TStatusZadania::Pominieto),
    };
    enum : int {
        CYKL_BEZ_POWTARZANIA = 0,
        CYKL_CODZIENNIE = 1,
        CYKL_CO_DWA_DNI = 2,
        CYKL_CO_TRZY_DNI = 3,
        CYKL_CO_TYDZIEN = 7,
        CYKL_CO_DWA_TYGODNIE = 14,
        CYKL_CO_MIESIAC = -1,
        CYKL_CO_ROK = -2,
        CYKL_CO_5_MINUT = -10,
        CYKL_CO_15_MINUT = -11,
        CYKL_CO_30_MINUT = -12,
        CYKL_CO_GODZINE = -13,
        CYKL_CO_8_GODZIN = -14,
        CYKL_CO_12_GODZIN = -15,
        CYKL_CO_2_GODZINY = -16,
        CYKL_CO_3_GODZINY = -17,
        CYKL_CO_4_GODZINY = -18,
    };
    // What a periodic pass does with a task whose planned time lies beyond the tolerance.
    enum : int {
        ZALEGLE_NIE_ZMIENIAJ = 0,
        ZALEGLE_PRZESUN = 1,
        ZALEGLE_WYKONAJ_RAZ = 2,
    };

    // Which work the runner does for a type.
    enum class TPraca {
        Akcja,          // TZadaniaAkcji::Wykonaj (also "Nic nie rób": nothing)
        Foldery,        // TZadaniaFolderow: a dated folder, files counted for the progress
        Kompresja,      // TKompresja: a dated archive, files counted for the progress
        AkcjaSystemowa, // the power action is asked for, recorded, and ends the pass
    };
    // The task editor's controls a type uses (TUkladTypu lays the editor out from them).
    enum TPole : unsigned {
        POLE_ZRODLO = 1 << 0,         // EZrodlo with its label
        POLE_ZRODLO_TEKST = 1 << 1,   // EZrodlo holds a text, not a folder: no browse button
        POLE_CEL = 1 << 2,            // ECel with its label and the size labels
        POLE_PROGRAM = 1 << 3,        // ECelFile: a program or a web address to open
        POLE_ROZSZERZENIA = 1 << 4,   // the file extensions and their skip box
        POLE_WIEK = 1 << 5,           // "Nie starsze niż:"
        POLE_LISTA_FOLDEROW = 1 << 6, // the list of source folders
        POLE_KOD = 1 << 7,            // the batch code page
        POLE_POMIJAJ = 1 << 8,        // the skip phrase (its label: TytulPomijania)
        WYPELNIJ_ZRODLO = 1 << 9,     // picked: the source gets the last source folder
        WYPELNIJ_CEL = 1 << 10,       // picked: the target gets the default or last target
        POLA_FOLDERU = POLE_ZRODLO | POLE_CEL,
    };
    struct TTyp
    {
        TTypZadania Typ;
        QString NazwaEdytora; // name in the editor's list
        QString NazwaListy;   // name in the task list (empty for 16)
        TPraca Praca;
        unsigned Pola; // TPole
        // Source texts of the editor's labels (translated by TUkladTypu); nullptr: the common one.
        const char *TytulZrodla;
        const char *TytulPomijania;
        // A system action: what the question before saving says the task will do (context
        // TfRekord), e.g. "wyłączy komputer"; nullptr for the other types.
        const char *Czynnosc;

        int Kod() const { return static_cast<int>(Typ); }
        bool Ma(TPole Pole) const { return (Pola & Pole) != 0; }
    };
    struct TKod
    {
        int Kod;
        QString Nazwa;
    };
    struct TCzasWaznosci
    {
        QString Kod; // stored text, e.g. "-60", "0", "7"
        QString Etykieta;
    };

    // In the editor's design order (the editor shows them sorted by NazwaEdytora).
    static const std::vector<TTyp> &Typy();
    // In the order the editor offers them.
    static const std::vector<TKod> &Cykle();
    static const std::vector<TKod> &Statusy();
    // The values of the "Zaległe zadania" setting, in the order the settings dialog offers them.
    static const std::vector<TKod> &Zalegle();
    // In the order the editor offers them under "Nie starsze niż:".
    static const std::vector<TCzasWaznosci> &CzasyWaznosci();

    // The row of a stored code; nullptr for a code outside the table.
    static const TTyp *Typ(int Kod);
    static bool TypZnany(int Kod);
    static QString TypNazwaEdytora(int Kod); // empty for a code outside the table
    static QString TypNazwaListy(int Kod);   // empty for a code outside the table and for 16
    static bool CyklZnany(int Kod);
    static QString CyklNazwa(int Kod);   // empty for a code outside the table
    static QString StatusNazwa(int Kod); // empty for a code outside the table
    static QString CzasWaznosciEtykieta(const QString &Kod);
    // A name of these tables as the windows show it: translated when a translation is
    // installed. The names themselves (stored, compared, the headless mode's) stay Polish.
    static QString Wyswietlana(const QString &Nazwa);
    // Status 0 and 4 are picked up by the runner's periodic pass.
    static bool StatusOczekuje(int Kod) { return Kod == STATUS_OCZEKUJE || Kod == STATUS_POMINIETO; }
    static bool StatusOczekuje(TStatusZadania S) { return StatusOczekuje(static_cast<int>(S)); }
    static QString StatusNazwa(TStatusZadania S) { return StatusNazwa(static_cast<int>(S)); }
};
