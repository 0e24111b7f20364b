#pragma once

#include "tasks/restore/KopieZadania.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class TLicznikPostepu;

// Brings files of one backup back into a folder. Nothing is replaced silently: an existing
// file is kept, replaced or kept beside the restored copy as the caller decides. Every file is
// written under a temporary name in its folder and renamed when whole, its CRC-32 checked on
// the way; a name that would lead out of the folder (absolute, "..", through a link this
// restore made or one that points elsewhere) is refused. Times, modes, empty folders and links
// come back as stored; owners too when running as root.
class TPrzywracanie
{
public:
    enum class TDecyzja {
        ZachowajOba,
        Zastap,
        Pomin
    };
    struct TOdpowiedz
    {
        TDecyzja Decyzja = TDecyzja::ZachowajOba;
        bool DlaWszystkich = false;
    };

    struct TOpcje
    {
        TKopia Kopia;
        QString Cel;                               // made when missing
        std::vector<std::string> Sciezki;          // entries (folders with all below them); empty: all
        TDecyzja Konflikt = TDecyzja::ZachowajOba; // when Zapytaj is not given
        // Asked about each file that exists already (its path in the target folder).
        std::function<TOdpowiedz(const QString &Sciezka)> Zapytaj;
        std::function<bool()> Przerwij;
        TLicznikPostepu *Postep = nullptr;
        // The password of an archive encrypted with AES-256 (WinZip AE-1 or AE-2). A wrong one
        // restores nothing: NieprawidloweHaslo.
        QString Haslo;
    };

    struct TWynik
    {
        qint64 Pliki = 0; // files and links restored
        qint64 Bajty = 0;
        qint64 Pominiete = 0; // existing files kept
        qint64 Obok = 0;      // restored under a new name beside an existing file
        QStringList Bledy;    // one line per problem
        bool Przerwano = false;
        [[nodiscard]] bool Ok() const { return Bledy.isEmpty() && !Przerwano; }
    };

    [[nodiscard]] static TWynik Wykonaj(const TOpcje &Opcje);

    static const QString NieprawidloweHaslo; // "Nieprawidłowe hasło archiwum"
    // Whether the backup holds encrypted entries (a restore of it needs the password).
    [[nodiscard]] static bool Zaszyfrowana(const TKopia &Kopia);
    // Whether Haslo opens the backup (checked against its first encrypted file); true for one
    // with nothing encrypted.
    [[nodiscard]] static bool HasloPasuje(const TKopia &Kopia, const QString &Haslo);

    // "<name> (przywrócone RRRR-MM-DD GG-MM-SS)<.ext>" with the backup's run stamp.
    [[nodiscard]] static QString NazwaObok(const QString &Nazwa, const QString &Stempel);
    // The text of the task's history row about the restore.
    [[nodiscard]] static QString Opis(const TWynik &Wynik, const TKopia &Kopia, const QString &Cel);
};
