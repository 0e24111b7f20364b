#pragma once

#include <QString>

// The last run of a task as its row keeps it (serror and dtk): the one rule for the list's
// "Ostatni wynik" column and the headless list.
class TOstatniWynik
{
public:
    // A run recorded as skipped starts its text so.
    static const QString PoczatekPominiecia;

    enum class TRodzaj {
        Brak,
        Sukces,
        Blad,
        Pominiety
    };
    static TRodzaj Rodzaj(const QString &Serror, const QString &Dtk);
    // "Pozytywny", "Pominięto", the first line of the error, or empty for a task never run.
    static QString Tekst(const QString &Serror, const QString &Dtk);
};
