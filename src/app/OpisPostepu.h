#pragma once

#include "tasks/GospodarzZadania.h"

#include <QString>

// Turns the runner's progress reports into the texts of the window: the share done, the
// transfer rate since the task's first report and the time left.
class TOpisPostepu
{
public:
    // A report with IdZadania 0 ends the display. `msOdStartu` is a monotonic clock.
    void Dodaj(const TPostep &p, qint64 msOdStartu);
    bool Aktywny() const { return fStan.IdZadania != 0; }
    const TPostep &Stan() const { return fStan; }

    // Per mille done, -1 while the total is unknown.
    int Promile() const;
    // Bytes a second, 0 until half a second has passed.
    double Szybkosc() const;
    // Seconds left, -1 while unknown.
    qint64 Pozostalo() const;

    // "Nazwa 45%  |  plik.txt  |  52.3 MB/s  |  pozostało ok. 2 min"
    QString TekstPaska() const;
    // "Nazwa 45%, pozostało ok. 2 min"
    QString TekstKrotki() const;

    static QString TekstSzybkosci(double bajtyNaSekunde);
    static QString TekstPozostalo(qint64 sekundy);

private:
    QString NazwaIProcent() const;

    TPostep fStan;
    qint64 fMsPoczatek = 0;
    qint64 fBajtyPoczatek = 0;
    qint64 fMsOstatni = 0;
};
