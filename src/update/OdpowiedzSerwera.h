#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One thing the window has to do for a line of the update server's answer.
struct TAkcjaSerwera
{
    enum Rodzaj {
        UstawIP,          // "%IP:"   -> Tekst
        UstawWersje,      // "%VER:"  -> Tekst
        UstawLink,        // "%LINK:" -> Tekst
        NowaWersja,       // "#N:"    -> Tekst = version, Adres = link to open on Yes
        AutoAktualizacja, // "#NV:"   -> Adres = download address, Tekst = HTML text, Tytul = caption
        Komunikat // "#NW:"   -> Parametry = notice parameters (address; width; height; maximised; modal)
    };
    Rodzaj Typ = UstawIP;
    QString Tekst;
    QString Adres;
    QString Tytul;
    QStringList Parametry;
};

// The grammar of the update server's answer, kept apart from the windows so it can be
// tested and fuzzed on its own.
class TOdpowiedzSerwera
{
public:
    // The answer body as `DaneKontroli` holds it: the body, CR LF, "endfile", split into
    // lines at CR LF, CR or LF.
    [[nodiscard]] static QStringList DaneKontroli(const QString &Odpowiedz);

    // What to do for the lines, in order. An "AutoAktualizacja" the user accepts ends the
    // handling of the lines after it; that decision is the caller's.
    [[nodiscard]] static std::vector<TAkcjaSerwera> Interpretuj(const QStringList &Linie);

    // The longest link a "N:" line may carry.
    static constexpr int MaksDlugoscLinku = 999;
};
