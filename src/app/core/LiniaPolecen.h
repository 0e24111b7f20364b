#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The headless commands as the command line gives them. Exactly one command; the options
// that go with it; anything else is refused with a message (exit code 2).
struct TPolecenie
{
    enum class TRodzaj {
        Brak,
        Pomoc,
        Wersja,
        UruchomNalezne,
        Uruchom,
        Lista,
        Historia,
        Informacje,
        Eksport,
        Import,
        Sprawdz,  // --verify: the archives
        Kontrola, // --check: the tasks, for monitoring
        Kopie,
        Zawartosc,
        Szukaj,
        Przywroc,
        Usun
    };

    TRodzaj Rodzaj = TRodzaj::Brak;
    qint64 Id = 0;       // --run
    QList<qint64> Ids;   // --delete
    QString Plik;        // --export, --import
    bool Postep = false; // --postep
    bool Cichy = false;  // --quiet
    bool Json = false;   // --json
    // --history: rows from this day on, of this task, at most this many (0: all).
    QDate Od;
    qint64 Zadanie = 0;
    qint64 Limit = 0;
    QList<qint64> Zadania; // --verify: the tasks named, none for all

    // --backups, --ls, --find, --restore: the task, the backup (--at), the target folder (--to),
    // the pattern or the paths, and what a restore does with existing files.
    QString Kiedy;
    QString Do;
    QStringList Sciezki;
    enum class TKonflikt {
        ZachowajOba,
        Zastap,
        Pomin
    } Konflikt = TKonflikt::ZachowajOba;

    QString Blad; // why the arguments were refused; empty when they were not

    bool Wykonanie() const { return Rodzaj == TRodzaj::Uruchom || Rodzaj == TRodzaj::UruchomNalezne; }
};

class TLiniaPolecen
{
public:
    // Whether the arguments are for the headless mode: any argument beginning with "-"
    // ("/min" and no argument start the window program).
    static bool BezOkien(const QStringList &Argumenty);
    // Argumenty without the program's own name.
    static TPolecenie Rozbierz(const QStringList &Argumenty);
    static QString Pomoc();
};
