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
class TKody
{
public:
    enum : int {
        TYP_KOPIUJ = static_cast<int>(TTypZadania::Kopiuj),
        TYP_KOMPRESUJ = static_cast<int>(TTypZadania::Kompresuj),
        TYP_KOMUNIKAT = static_cast<int>(TTypZadania::Komunikat),
        TYP_NIC = static_cast<int>(TTypZadania::Nic),
        TYP_URUCHOM = static_cast<int>(TTypZadania::Uruchom),
        TYP_ZAMKNIJ = static_cast<int>(TTypZadania::Zamknij),
        TYP_USPIJ = static_cast<int>(TTypZadania::Uspij),
        TYP_HIBERNUJ = static_cast<int>(TTypZadania::Hibernuj),
        TYP_WYLOGUJ = static_cast<int>(TTypZadania::Wyloguj),
        TYP_URUCHOM_PONOWNIE = static_cast<int>(TTypZadania::UruchomPonownie),
        TYP_PRZENIES = static_cast<int>(TTypZadania::Przenies),
        TYP_PRZENIES_ZAWARTOSC = static_cast<int>(TTypZadania::PrzeniesZawartosc),
        TYP_KOD_WSADOWY = static_cast<int>(TTypZadania::KodWsadowy),
        TYP_ADRES_URL = static_cast<int>(TTypZadania::AdresUrl),
        TYP_KOMPRESUJ_WG_ROZSZERZENIA = static_cast<int>(TTypZadania::KompresujWgRozszerzenia),
    };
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

    struct TTyp
    {
        int Kod;
        QString NazwaEdytora; // name in the editor's list
        QString NazwaListy;   // name in the task list (empty for 16)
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
