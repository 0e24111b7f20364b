#pragma once

#include <QString>
#include <memory>
#include <vector>

class TIniFile;

// Every key of config.ini in one place: section, name and default. Callers read and write
// through the typed helpers so a key's spelling and default are written once. Keys whose
// default is "the window's current value" carry 0 / false here and are read with the
// overloads that take the caller's own default.
class TUstawienia
{
public:
    enum TRodzaj {
        rTekst,
        rLiczba,
        rFlaga
    };

    struct TKlucz
    {
        QString Sekcja;
        QString Nazwa;
    };
    struct Tekst : TKlucz
    {
        QString Domyslna;
    };
    struct Liczba : TKlucz
    {
        int Domyslna = 0;
    };
    struct Flaga : TKlucz
    {
        bool Domyslna = false;
    };

    // One row of the table, for listing every key.
    struct TWpis
    {
        QString Sekcja;
        QString Nazwa; // "Column<i>" stands for Column0 .. Column8 (Tree), .. Column4 (Tree2)
        TRodzaj Rodzaj;
        QString Domyslna; // as written in the file; empty for a caller-supplied default
    };

    static const QString SekcjaUstawienia; // "Ustawienia"
    static const QString SekcjaProgram;    // "Program"
    static const QString SekcjaTree;       // "Tree": task list
    static const QString SekcjaTree2;      // "Tree2": history list
    static const QString SekcjaKompresja;  // "KompresjaWybranych"
    static const QString SekcjaSekrety;    // "Sekrety": encrypted secrets when no desktop store answers

    static constexpr int LiczbaKolumnListy = 9;

    // "Ustawienia"
    static const Liczba RunCount;
    static const Flaga AutoHide;
    static const Tekst DefaultPath;
    static const Liczba Tolerance;
    static const Liczba Limit;
    static const Liczba MissedRuns; // "Zaległe zadania": 0 leave, 1 move on, 2 run once (the default)
    static const Tekst Password;
    static const Liczba BatchTimeout;  // minutes a batch task is waited for; 0: no bound
    static const Liczba DbLockTimeout; // minutes the headless mode waits for a locked database
    static const Flaga ErrorNotices;
    static const Flaga ArchiveReuse;   // compression copies unchanged files from the last archive
    static const Liczba Language;      // "Język": 0 the system's, 1 Polish, 2 English
    static const Liczba UploadLimit;   // "Limit wysyłania" of copies off the machine, KiB/s; 0 none
    static const Liczba ArchiveVerify; // "Sprawdzanie archiwów": 1 an archive is read back before it counts
    static const Liczba CopyVerify;    // "Sprawdzanie kopii": 0 off, 1 sizes, 2 contents
    static const Liczba VerifyOldDays; // days between checks of a task's older archives; 0: never
    static const Liczba SilenceDays;   // days without a successful run that make a task fail; 0 off
    static const Tekst SmtpServer;
    static const Liczba SmtpPort;
    static const Liczba SmtpSecurity; // 0 none, 1 STARTTLS, 2 TLS
    static const Tekst SmtpUser;
    static const Tekst MailFrom;
    static const Tekst MailTo;     // ";"-separated
    static const Liczba MailWhen;  // 0 never, 1 failures, 2 every run, 3 daily summary
    static const Liczba MailHour;  // hour of the daily summary
    static const Tekst MetricsDir; // folder of tormelin_backup.prom; empty: none
    static const Tekst PingBase;   // ping address of the tasks that have none of their own

    // "Program": window state (defaults are the window's current values) and addresses
    static const Liczba Left;
    static const Liczba Top;
    static const Liczba Width;
    static const Liczba Height;
    static const Flaga Maximized;
    static const Tekst UpdateURL;
    static const Tekst UpdatePublicKey;
    static const Tekst HelpURL;
    static const Tekst HomeURL;

    // "Tree" and "Tree2": list state
    static Liczba SortColumn(const QString &sekcja);
    static Liczba SortDirection(const QString &sekcja);
    static Liczba Column(const QString &sekcja, int i);
    static Liczba WColumn(const QString &sekcja, int i);
    static Flaga VColumn(const QString &sekcja, int i);
    // Writes a list's whole state to its section: sort column and direction, and per column
    // (in model order) its position, width and visibility.
    struct TKolumna
    {
        int Pozycja;
        int Szerokosc;
        bool Widoczna;
    };
    static void ZapiszStanListy(TIniFile &ini, const QString &sekcja, int sortKolumna, bool malejaco,
                                const std::vector<TKolumna> &kolumny);

    // "KompresjaWybranych"
    static const Tekst FolderSrc;
    static const Tekst FolderDst;

    // "Sekrety": one encrypted value per secret, named by its key (see TSekrety)
    static Tekst Sekret(const QString &nazwa);

    static const std::vector<TWpis> &Tabela();

    static QString Czytaj(const TIniFile &ini, const Tekst &k);
    static QString Czytaj(const TIniFile &ini, const Tekst &k, const QString &domyslna);
    static int Czytaj(const TIniFile &ini, const Liczba &k);
    static int Czytaj(const TIniFile &ini, const Liczba &k, int domyslna);
    static bool Czytaj(const TIniFile &ini, const Flaga &k);
    static bool Czytaj(const TIniFile &ini, const Flaga &k, bool domyslna);

    static void Zapisz(TIniFile &ini, const Tekst &k, const QString &w);
    static void Zapisz(TIniFile &ini, const Liczba &k, int w);
    static void Zapisz(TIniFile &ini, const Flaga &k, bool w);

private:
    static bool JakSystemowe(TIniFile &ini, const TKlucz &k, const QString &w);

public:
    static void Usun(TIniFile &ini, const TKlucz &k);

    // The administrator's defaults for every user of the machine: /etc/tormelin-backup/config.ini
    // (TORMELIN_SYSTEM_CONFIG names another file), with the same keys; a user's own value wins.
    static QString SciezkaSystemowa();
    // Reads it again; the reason when it exists but cannot be read (its values then do not count).
    static QString WczytajSystemowe();
    static std::shared_ptr<const TIniFile> Systemowe();
    static bool Jest(const TIniFile &ini, const TKlucz &k);
    // The file a value comes from: ini's, the administrator's, or empty for the built-in default.
    static QString Zrodlo(const TIniFile &ini, const TKlucz &k);
};
