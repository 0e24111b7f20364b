#include "tasks/archive/Kompresja.h"

TKompresja::TWynik TKompresja::Wykonaj(const TDane &Dane)
{
    TWynik Wynik;
    if (Dane.Typ == 1 || Dane.Typ == 16)
        Wynik.Blad = QStringLiteral("Kompresja jeszcze niedostępna");
    return Wynik;
}

QString TKompresja::NazwaArchiwum(const QString &Cel, const QString &NazwaBezpieczna,
                                  const QString &Stempel)
{
    QString Nazwa = Cel + NazwaBezpieczna + QLatin1Char('-') + Stempel + QStringLiteral(".zip");
    for (int i = 2; i < Nazwa.size(); ++i)
        if (Nazwa[i] == QLatin1Char(':'))
            Nazwa[i] = QLatin1Char('-');
    return Nazwa;
}

QString TKompresja::Przytnij(const QString &Prefiks, int Limit)
{
    (void)Prefiks;
    (void)Limit;
    return QString();
}
