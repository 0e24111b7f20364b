#pragma once

#include <QString>
#include <QStringList>

// The program's own INI reader and writer. The whole file is kept as a list of lines;
// reads and writes work on the list, and the destructor writes the file back (plain
// text, or an encrypted stream when a password is set). Header matching, key placement
// and the 999-character value limit follow the program's rules, not QSettings'.
class TIniFile
{
public:
    // ZapisPrzyZamknieciu writes the file back when the object is destroyed; TylkoOdczyt
    // never writes it (reads of a file that must stay exactly as it is).
    enum TTryb {
        ZapisPrzyZamknieciu,
        TylkoOdczyt
    };

    // Never fails for a missing file. Throws std::runtime_error when the file exists but
    // cannot be read, is not a regular file (after links) or is larger than 1 MiB.
    explicit TIniFile(const QString &lFileName, const QString &Pass = QString(),
                      TTryb Tryb = ZapisPrzyZamknieciu);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    bool IncorectPassoword() const { return fIncorectPassoword; }
    // Why a non-empty file gave no text (it looks encrypted and does not decrypt with the
    // password); empty when it was read or is absent.
    QString BladOdczytu() const;
    QString newPassword() const { return fPassword; }
    void setNewPassword(const QString &p) { fPassword = p; }
    QString FileName() const { return fFileName; }

    QString Szukaj(const QString &Sekcja, const QString &Nazwa, const QString &Default) const;
    void Zapisz(const QString &Sekcja, const QString &Nazwa, const QString &W);

    QString ReadString(const QString &Sekcja, const QString &Nazwa, const QString &Default) const;
    int ReadInteger(const QString &Sekcja, const QString &Nazwa, int Default) const;
    bool ReadBool(const QString &Sekcja, const QString &Nazwa, bool Default) const;
    double ReadFloat(const QString &Sekcja, const QString &Nazwa, double Default) const;

    void WriteString(const QString &Sekcja, const QString &Nazwa, const QString &W);
    void WriteInteger(const QString &Sekcja, const QString &Nazwa, int W);
    void WriteBool(const QString &Sekcja, const QString &Nazwa, bool W);
    void WriteFloat(const QString &Sekcja, const QString &Nazwa, double W);

    void EraseSection(const QString &Sekcja);
    void DeleteKey(const QString &Sekcja, const QString &Nazwa);
    void ReadSections(QStringList &L) const;
    void ReadFields(const QString &Sekcja, QStringList &L) const;

    // Writes the file now (the destructor does the same). The file is replaced atomically
    // with mode 0600; false when it could not be written, and the old file is then intact.
    // A read-only object never writes and answers false.
    [[nodiscard]] bool ZapiszPlik();

    // The volume serial of the path's file system in decimal, twice; empty when unknown.
    static QString VolumeKeyPrefix(const QString &path);
    static bool IsZeroFilledFile(const QString &path);
    static bool LooksEncrypted(const QString &path);

    static constexpr int MaxValueLength = 999;

private:
    QString fFileName;
    QStringList fText;
    bool fIncorectPassoword = false;
    QString fPassword;
    TTryb fTryb = ZapisPrzyZamknieciu;
};
