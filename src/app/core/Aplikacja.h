#pragma once

#include <QString>

#include <atomic>
#include <functional>

#include "storage/Ustawienia.h"
#include "tasks/OpcjePowiadomien.h"
#include "tasks/Zadanie.h"
#include "tasks/record/Kody.h"

class QTranslator;
class TBinDatabase;
class TIniFile;

// The program's state that exists before (and without) any window: folders, system
// identifier, the database and the settings of config.ini. The main window and the
// headless mode each own one.
class TAplikacja
{
public:
    // exePath: the running executable's file (empty: the platform's idea of it).
    explicit TAplikacja(const QString &exePath = QString());
    ~TAplikacja();
    TAplikacja(const TAplikacja &) = delete;
    TAplikacja &operator=(const TAplikacja &) = delete;

    QString _PATH;                 // program folder, with a trailing "/"
    QString _PATH_DATA;            // data folder (config.ini, report page), with a trailing "/"
    QString IDSYSTEMU;             // volume serial of the program folder, "XXXX-XXXX"
    TBinDatabase *BinDB = nullptr; // owned

    // The options of config.ini, at its defaults until read.
    bool OpcAutoMinimize = TUstawienia::AutoHide.Domyslna;
    bool OpcPowiadomienia = TUstawienia::ErrorNotices.Domyslna; // desktop notices of failed and missed runs
    QString OpcKatalog;
    std::atomic<int> OpcTolerancja{TUstawienia::Tolerance.Domyslna};
    std::atomic<int> OpcLimit{TUstawienia::Limit.Domyslna};
    std::atomic<int> OpcLimitWysylania{TUstawienia::UploadLimit.Domyslna}; // "Limit wysyłania", KiB/s
    // Archives copy unchanged files from the last one.
    std::atomic<bool> OpcPonowneUzycie{TUstawienia::ArchiveReuse.Domyslna};
    std::atomic<int> OpcZalegle{TUstawienia::MissedRuns.Domyslna};
    std::atomic<int> OpcBatchTimeout{TUstawienia::BatchTimeout.Domyslna}; // minutes; 0: no bound
    // An archive is read back before it counts.
    std::atomic<bool> OpcSprawdzanieArchiwow{TUstawienia::ArchiveVerify.Domyslna != 0};
    std::atomic<int> OpcSprawdzanieKopii{TUstawienia::CopyVerify.Domyslna}; // 0 off, 1 sizes, 2 contents
    // Days between checks of older archives; 0 never.
    std::atomic<int> OpcStareArchiwaDni{TUstawienia::VerifyOldDays.Domyslna};
    int OpcDbLockTimeout = TUstawienia::DbLockTimeout.Domyslna; // minutes; the headless mode
    int OpcJezyk = TUstawienia::Language.Domyslna; // windows' language: 0 the system's, 1 Polish, 2 English
    TOpcjePowiadomien OpcPowiadomien;              // e-mail, silence alarm, pings, metrics
    QString OpcHasloUstawione;
    QString OpcHasloWprowadzone;
    QString OpcFromFolder;
    QString OpcToFolder;

    // Where "beside the executable" writes go: _PATH, or the per-user store when the
    // program folder is not writable.
    QString FolderZapisu() const;
    QString SciezkaBazy() const;     // FolderZapisu() + "data/data.db"
    QString SciezkaUstawien() const; // _PATH_DATA + "config.ini"
    // The lock held by whoever runs tasks on this database: beside it, so that the window
    // program, a terminal and cron meet the same lock whatever their environment.
    QString SciezkaBlokadyPrzebiegu() const; // FolderZapisu() + "data/przebieg.lock"

    // Steps of the start, in this order. Each returns an empty text on success, else
    // the message to show ("Nie można odnaleźć bazy danych!" for the database).
    [[nodiscard]] QString UstalFoldery(); // _PATH, _PATH_DATA (probe, fallback), IDSYSTEMU
    void WczytajUstawienia();             // reads config.ini, never writes it
    // The "Language" setting of the installation, read before the folders are settled and
    // without creating anything (for texts printed before the program has started).
    int JezykUstawien() const;
    // Loads the English translation into Tlumaczenie when that setting or the system asks for
    // it (the headless mode and the texts before the windows start; the windows use TJezyk).
    bool WczytajTlumaczenie(QTranslator &Tlumaczenie) const;
    // Why config.ini could not be read by WczytajUstawienia() (the options then keep their
    // defaults); empty when it was read or is absent.
    QString BladUstawien;
    // The option fields from an open settings file (the window's start reads them while it
    // also handles the start counter and the window state in the same file). Throws
    // std::runtime_error, leaving the options as they were, when the file could not be decoded.
    void WczytajUstawienia(const TIniFile &ini);
    // The keys of OpcPowiadomien (all but the SMTP password, which is no key of the file).
    void WczytajPowiadomienia(const TIniFile &ini);
    void ZapiszPowiadomienia(TIniFile &ini) const;
    // The SMTP password goes to the secret store (never into config.ini in the clear); an
    // empty one is removed. False, with the reason in Blad, when it could not be kept.
    [[nodiscard]] bool ZapiszHasloSmtp(const QString &Haslo, QString &Blad);
    static const QString KluczHaslaSmtp; // "SmtpPassword"
    // Writes the options of the settings dialog (not the password) to config.ini; false
    // when the file could not be read or written.
    [[nodiscard]] bool ZapiszUstawienia() const;
    // Writes "Password" (OpcHasloUstawione); false when the file could not be written.
    [[nodiscard]] bool ZapiszHaslo() const;
    // A plain password left in config.ini by an older version is replaced by its hash.
    // False when the file could not be written (the hash is kept in memory).
    bool ZamienStareHaslo();
    [[nodiscard]] QString OtworzBaze();       // BinDB on data/data.db
    [[nodiscard]] QString AktualizujTabele(); // AlterTable of both tables
    // All four steps; stops at the first failure.
    [[nodiscard]] QString Start();

    void ZamknijBaze();

    // Set before Start() by the headless mode; the window program waits for a database held
    // locked by another process without end.
    struct TCzekanieNaBaze
    {
        bool Ograniczone = false;                        // give up after OpcDbLockTimeout minutes
        std::function<void(const QString &plik)> Czekam; // told once a wait passes 10 s
        std::function<bool()> Przerwij;
    };
    TCzekanieNaBaze CzekanieNaBaze;

    // What a runner pass needs from here.
    TParametryZadania ParametryZadania() const;

private:
    QString fFolderZapisu; // fixed by UstalFoldery
};
