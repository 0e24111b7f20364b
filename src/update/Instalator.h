#pragma once

#include <QString>

// Where an automatic update puts its installer and what has to be true before it runs.
class TInstalator
{
public:
    // GetCommonData() + "Tormelin2014/update/". Throws what GetCommonData throws.
    static QString FolderAktualizacji();
    // Folder + "SetupTormelin" + module id + the ending: ".exe" on Windows; elsewhere the
    // file-name ending of the address's last part (".deb", ".run", ...), or none.
    static QString Sciezka(const QString &Folder, const QString &URL);
    // The detached signature's address.
    static QString AdresPodpisu(const QString &URL) { return URL + QStringLiteral(".sig"); }
    // Gives the owner the run bit, only after the signature check.
    [[nodiscard]] static bool UstawUruchamialny(const QString &Plik);

    // The longest file-name ending taken from an address.
    static constexpr int MaksRozszerzenie = 12;
};
