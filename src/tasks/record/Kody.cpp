#include "tasks/record/Kody.h"

const std::vector<TKody::TTyp>& TKody::Typy()
{
  static const std::vector<TTyp> typy = {
    {TYP_NIC, QStringLiteral("Nic nie rób"), QStringLiteral("Zadanie puste")},
    {TYP_KOPIUJ, QStringLiteral("Kopiuj katalog"), QStringLiteral("Kopiowanie")},
    {TYP_KOMPRESUJ, QStringLiteral("Kompresuj katalog"), QStringLiteral("Kompresja")},
    {TYP_PRZENIES, QStringLiteral("Przenieś katalog"), QStringLiteral("Przenoszenie")},
    {TYP_PRZENIES_ZAWARTOSC, QStringLiteral("Przenieś zawartość katalogu"), QStringLiteral("Przenoszenie")},
    {TYP_KOD_WSADOWY, QStringLiteral("Wykonaj kod wsadowy"), QStringLiteral("Wykonaj kod")},
    {TYP_ADRES_URL, QStringLiteral("Wywołaj adres URL (w tle)"), QStringLiteral("Wywołaj adres URL (w tle)")},
    {TYP_KOMPRESUJ_WG_ROZSZERZENIA, QStringLiteral("Kompresuj pliki wg rozszerzenia"), QStringLiteral("Kompresja wg rozszerzenia")},
    {TYP_KOMUNIKAT, QStringLiteral("Wyświetl komunikat"), QStringLiteral("Komunikat")},
    {TYP_URUCHOM, QStringLiteral("Uruchom"), QStringLiteral("Uruchom")},
    {TYP_ZAMKNIJ, QStringLiteral("Zamknij system"), QStringLiteral("Zamknij system")},
    {TYP_USPIJ, QStringLiteral("Uśpij system"), QStringLiteral("Uśpij system")},
    {TYP_HIBERNUJ, QStringLiteral("Zahibernuj system"), QStringLiteral("Zahibernuj system")},
    {TYP_WYLOGUJ, QStringLiteral("Wyloguj użytkownika"), QStringLiteral("Wyloguj użytkownika")},
    {TYP_URUCHOM_PONOWNIE, QStringLiteral("Uruchom ponownie komputer"), QStringLiteral("Uruchom ponownie")},
  };
  return typy;
}

const std::vector<TKody::TKod>& TKody::Cykle()
{
  static const std::vector<TKod> cykle = {
    {CYKL_BEZ_POWTARZANIA, QStringLiteral("Bez powtarzania")},
    {CYKL_CODZIENNIE, QStringLiteral("Codziennie")},
    {CYKL_CO_DWA_DNI, QStringLiteral("Co dwa dni")},
    {CYKL_CO_TRZY_DNI, QStringLiteral("Co trzy dni")},
    {CYKL_CO_TYDZIEN, QStringLiteral("Co tydzień")},
    {CYKL_CO_DWA_TYGODNIE, QStringLiteral("Co dwa tygodnie")},
    {CYKL_CO_MIESIAC, QStringLiteral("Co miesiąc")},
    {CYKL_CO_ROK, QStringLiteral("Co rok")},
    {CYKL_CO_5_MINUT, QStringLiteral("Co 5 minut")},
    {CYKL_CO_15_MINUT, QStringLiteral("Co 15 minut")},
    {CYKL_CO_30_MINUT, QStringLiteral("Co 30 minut")},
    {CYKL_CO_GODZINE, QStringLiteral("Co godzinę")},
    {CYKL_CO_2_GODZINY, QStringLiteral("Co 2 godziny")},
    {CYKL_CO_3_GODZINY, QStringLiteral("Co 3 godziny")},
    {CYKL_CO_4_GODZINY, QStringLiteral("Co 4 godziny")},
    {CYKL_CO_8_GODZIN, QStringLiteral("Co 8 godzin")},
    {CYKL_CO_12_GODZIN, QStringLiteral("Co 12 godzin")},
  };
  return cykle;
}

const std::vector<TKody::TKod>& TKody::Statusy()
{
  static const std::vector<TKod> statusy = {
    {STATUS_OCZEKUJE, QStringLiteral("Oczekuje")},
    {STATUS_W_TRAKCIE, QStringLiteral("W trakcie")},
    {STATUS_WYKONANO, QStringLiteral("Wykonano")},
    {STATUS_NIEZAKONCZONO, QStringLiteral("Nie zakończono")},
    {STATUS_POMINIETO, QStringLiteral("Pominięto")},
  };
  return statusy;
}

const std::vector<TKody::TKod>& TKody::Zalegle()
{
  static const std::vector<TKod> zalegle = {
    {ZALEGLE_PRZESUN, QStringLiteral("Przesuń termin")},
    {ZALEGLE_WYKONAJ_RAZ, QStringLiteral("Wykonaj raz")},
    {ZALEGLE_NIE_ZMIENIAJ, QStringLiteral("Nie zmieniaj")},
  };
  return zalegle;
}

const std::vector<TKody::TCzasWaznosci>& TKody::CzasyWaznosci()
{
  static const std::vector<TCzasWaznosci> czasy = {
    {QStringLiteral("0"), QStringLiteral("nieważne")},     {QStringLiteral("-5"), QStringLiteral("5 min")},
    {QStringLiteral("-10"), QStringLiteral("10 min")},     {QStringLiteral("-15"), QStringLiteral("15 min")},
    {QStringLiteral("-30"), QStringLiteral("30 min")},     {QStringLiteral("-60"), QStringLiteral("1 godzinę")},
    {QStringLiteral("-120"), QStringLiteral("2 godziny")}, {QStringLiteral("-180"), QStringLiteral("3 godziny")},
    {QStringLiteral("-300"), QStringLiteral("5 godzin")},  {QStringLiteral("-360"), QStringLiteral("6 godzin")},
    {QStringLiteral("-720"), QStringLiteral("12 godzin")}, {QStringLiteral("-1440"), QStringLiteral("24 godziny")},
    {QStringLiteral("-2880"), QStringLiteral("48 godzin")}, {QStringLiteral("4"), QStringLiteral("4 dni")},
    {QStringLiteral("7"), QStringLiteral("7 dni")},        {QStringLiteral("14"), QStringLiteral("14 dni")},
    {QStringLiteral("21"), QStringLiteral("21 dni")},      {QStringLiteral("28"), QStringLiteral("28 dni")},
    {QStringLiteral("30"), QStringLiteral("30 dni")},
  };
  return czasy;
}

namespace {

template <class T> const T* Znajdz(const std::vector<T>& Lista, int Kod)
{
  for (const T& k : Lista)
    if (k.Kod == Kod)
      return &k;
  return nullptr;
}

} // namespace

bool TKody::TypZnany(int Kod)
{
  return Znajdz(Typy(), Kod) != nullptr;
}

QString TKody::TypNazwaEdytora(int Kod)
{
  const TTyp* t = Znajdz(Typy(), Kod);
  return t ? t->NazwaEdytora : QString();
}

QString TKody::TypNazwaListy(int Kod)
{
  const TTyp* t = Znajdz(Typy(), Kod);
  return t ? t->NazwaListy : QString();
}

bool TKody::CyklZnany(int Kod)
{
  return Znajdz(Cykle(), Kod) != nullptr;
}

QString TKody::CyklNazwa(int Kod)
{
  const TKod* k = Znajdz(Cykle(), Kod);
  return k ? k->Nazwa : QString();
}

QString TKody::StatusNazwa(int Kod)
{
  const TKod* k = Znajdz(Statusy(), Kod);
  return k ? k->Nazwa : QString();
}

QString TKody::CzasWaznosciEtykieta(const QString& Kod)
{
  for (const TCzasWaznosci& c : CzasyWaznosci())
    if (c.Kod == Kod)
      return c.Etykieta;
  return QString();
}
