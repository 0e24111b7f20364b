#pragma once

#include <QString>
#include <vector>

// The code tables shared by the runner, the list, the editor and the history:
// task type (typ), repetition cycle (cykl), status and the age codes of type 16 tasks.
class TKody
{
public:
  enum : int {
    TYP_KOPIUJ = 0,
    TYP_KOMPRESUJ = 1,
    TYP_KOMUNIKAT = 2,
    TYP_NIC = 3,
    TYP_URUCHOM = 4,
    TYP_ZAMKNIJ = 5,
    TYP_USPIJ = 6,
    TYP_HIBERNUJ = 7,
    TYP_WYLOGUJ = 8,
    TYP_URUCHOM_PONOWNIE = 9,
    TYP_PRZENIES = 10,
    TYP_PRZENIES_ZAWARTOSC = 11,
    TYP_KOD_WSADOWY = 12,
    TYP_ADRES_URL = 15,
    TYP_KOMPRESUJ_WG_ROZSZERZENIA = 16,
  };
  enum : int {
    STATUS_OCZEKUJE = 0,
    STATUS_W_TRAKCIE = 1,
    STATUS_WYKONANO = 2,
    STATUS_NIEZAKONCZONO = 3,
    STATUS_POMINIETO = 4,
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
  static const std::vector<TTyp>& Typy();
  // In the order the editor offers them.
  static const std::vector<TKod>& Cykle();
  static const std::vector<TKod>& Statusy();
  // The values of the "Zaległe zadania" setting, in the order the settings dialog offers them.
  static const std::vector<TKod>& Zalegle();
  // In the order the editor offers them under "Nie starsze niż:".
  static const std::vector<TCzasWaznosci>& CzasyWaznosci();

  static bool TypZnany(int Kod);
  static QString TypNazwaEdytora(int Kod); // empty for a code outside the table
  static QString TypNazwaListy(int Kod);   // empty for a code outside the table and for 16
  static bool CyklZnany(int Kod);
  static QString CyklNazwa(int Kod);       // empty for a code outside the table
  static QString StatusNazwa(int Kod);     // empty for a code outside the table
  static QString CzasWaznosciEtykieta(const QString& Kod);
  // Status 0 and 4 are picked up by the runner's periodic pass.
  static bool StatusOczekuje(int Kod) { return Kod == STATUS_OCZEKUJE || Kod == STATUS_POMINIETO; }
};
