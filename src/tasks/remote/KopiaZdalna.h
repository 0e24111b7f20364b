#pragma once

#include "tasks/record/WynikZadania.h"
#include "tasks/remote/CelZdalny.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBinDatabase;
class TLicznikPostepu;

// The copy of a compression task's archives off the machine, after the archive has its final
// name: every archive of the task the server is missing goes up (newest first, the new one
// among them), each is checked there, and only then the server's oldest archives of the task
// beyond "Zachowaj na serwerze" are deleted. A network failure is retried with growing pauses.
class TKopiaZdalna
{
public:
    struct TDane
    {
        TCelZdalny Cel;
        QString Prefiks; // the local archives' prefix: target folder + folder-safe name + "-"
        std::function<bool()> Przerwij;
        TLicznikPostepu *Postep = nullptr;
    };

    // Uwagi: warnings (a transfer that needed another attempt); what went up and what was
    // deleted on the server is told apart from them.
    struct TWynik : TWynikZadania
    {
        QStringList Wyslane;  // file names, in the order sent (newest first)
        QStringList Usuniete; // file names deleted on the server
    };
    [[nodiscard]] static TWynik Wykonaj(const TDane &Dane);

    // The task's remote copy as its settings give it (empty Adres when it has none). The
    // password comes from the secret store kept beside PlikUstawien.
    struct TUstawieniaZadania
    {
        QString Ids;
        qint64 Id = 0;
        QString PlikUstawien;
        int LimitZadania = 30; // the task's own archive limit, the default of "Zachowaj na serwerze"
        qint64 LimitKiBs = 0;
    };
    static TCelZdalny CelZadania(TBinDatabase &DB, const TUstawieniaZadania &U, QString &Blad);

    // "Sprawdź połączenie": connects, writes a small test file, reads it back and deletes it.
    struct TProba
    {
        QString Blad; // empty when every step worked
        QStringList Kroki;
        QString Odcisk;             // SSH: the host key seen
        bool NieznanyKlucz = false; // SSH: refused only because nobody confirmed the key yet
    };
    [[nodiscard]] static TProba SprawdzPolaczenie(const TCelZdalny &Cel);
};
