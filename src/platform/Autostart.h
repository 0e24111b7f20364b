#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Start with the desktop session: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/RurozedeDudevo.desktop (default ~/.config/autostart/).
// The entry exists = the program starts with the session; its command is its Exec= line.
class TAutostart
{
public:
    static QString SciezkaWpisu();

    // The entry's command as program and arguments joined by single blanks, without the
    // quoting of the file ("/opt/Tormelin Backup/RurozedeDudevo /min"); empty when there is
    // no entry or it has no Exec= line.
    static std::optional<QString> Odczytaj();
    static bool Istnieje();

    // The text Odczytaj gives back for an entry written with these words.
    static QString Polecenie(const QString &program, const QStringList &argumenty);

    // Writes the entry atomically (quoting the words as the entry format needs).
    // Empty text on success, else the reason.
    [[nodiscard]] static QString Zapisz(const QString &program, const QStringList &argumenty);
    // Removes the entry; no entry is success.
    [[nodiscard]] static QString Usun();

    // The Exec= value for these words, and its words back (for tests and the .desktop file).
    static QString WartoscExec(const QStringList &slowa);
    static QStringList SlowaExec(const QString &wartosc);
};
