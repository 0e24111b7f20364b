/*
 * Gathers what a run of the program stands on: its folders, the options from config.ini and the
 * database connection. Start runs the steps in the order they need: the folders first, since the
 * settings path is built from them, then the settings, then the database, whose lock waiting takes
 * its limit from an option, and last the tables. Most steps report failure as a text, with an
 * empty one meaning success. The options are then held in memory, written back by the saving
 * methods and copied for the task runner by ParametryZadania.
 */
#include "app/core/Aplikacja.h"

#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "platform/Foldery.h"
#include "platform/JezykSystemu.h"
#include "platform/VolumeSerial.h"
#include "storage/HasloHash.h"
#include "storage/IniFile.h"
#include "storage/Sekrety.h"
#include "storage/Ustawienia.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/SprawdzeniaArchiwow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <algorithm>
#include <stdexcept>

// Reading, saving and deleting the mail password share this key; a changed one would no longer
// find passwords already stored.
const QString TAplikacja::KluczHaslaSmtp = QStringLiteral("SmtpPassword");

namespace {
const char *const kBrakBazy = QT_TRANSLATE_NOOP("TAplikacja", "Nie można odnaleźć bazy danych!");
}

// Leaves _PATH ending in exactly one slash, as the other paths are made by plain appending:
// "/opt/x/prog" gives "/opt/x/". For a file in the root the folder is already "/", so nothing is
// added.
TAplikacja::TAplikacja(const QString &exePath)
{
    if (exePath.isEmpty()) {
        _PATH = TFoldery::FolderProgramu();
    } else {
        _PATH = QFileInfo(exePath).absolutePath();
        if (!_PATH.endsWith(QLatin1Char('/')))
            _PATH += QLatin1Char('/');
    }
}

TAplikacja::~TAplikacja()
{
    ZamknijBaze();
}

// Before UstalFoldery has run the folder is worked out anew at each call; afterwards the one it
// settled on is used.
QString TAplikacja::FolderZapisu() const
{
    return fFolderZapisu.isEmpty() ? TFoldery::FolderZapisu(_PATH) : fFolderZapisu;
}

QString TAplikacja::SciezkaBazy() const
{
    return FolderZapisu() + QStringLiteral("data/data.db");
}

QString TAplikacja::SciezkaBlokadyPrzebiegu() const
{
    return FolderZapisu() + QStringLiteral("data/przebieg.lock");
}

// Needs UstalFoldery first, which sets _PATH_DATA with its closing slash. The database path has no
// such need, as it goes through FolderZapisu.
QString TAplikacja::SciezkaUstawien() const
{
    return _PATH_DATA + QStringLiteral("config.ini");
}

// Settles the system identifier, the folder written to and the data folder, and returns an empty
// text or the reason the program cannot start. The data folder is tried in the place TFoldery
// names, then in the user's documents.
QString TAplikacja::UstalFoldery()
{
    // The identifier must stay the same from start to start on one volume.
    IDSYSTEMU = TVolumeSerial::Szesnastkowo(_PATH);
    // The identifier is never left empty, even where the volume gives none.
    if (IDSYSTEMU.isEmpty())
        IDSYSTEMU = QStringLiteral("0000-0000");

    fFolderZapisu = TFoldery::FolderZapisu(_PATH);
    const QString zapis = fFolderZapisu;
    // A database beside the executable whose folder cannot be written: starting an empty one
    // in the per-user store instead would leave the user's tasks unrun without a word.
    const QString wlasnaBaza = _PATH + QStringLiteral("data/data.db");
    if (zapis != _PATH && QFileInfo::exists(wlasnaBaza))
        return QCoreApplication::translate("TAplikacja",
                                           "Baza danych %1 leży w folderze programu, do którego nie można "
                                           "pisać. Nadaj prawo zapisu do folderu %2 (albo przenieś folder "
                                           "data do %3).")
            .arg(wlasnaBaza, _PATH, zapis);
    _PATH_DATA = zapis + QStringLiteral("data");
    // mkpath also succeeds for a folder that exists but cannot be written, so creating a file in
    // it is the real test.
    bool udane = QDir().mkpath(zapis);
    if (udane) {
        QFile proba(zapis + QStringLiteral("test.save"));
        udane = proba.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Only the probe's success is needed: the file itself would be litter in the folder.
        if (udane)
            proba.remove();
    }
    // The database and the settings may hold private paths and a password hash.
    if (udane)
        udane = TFoldery::UtworzFolderPrywatny(_PATH_DATA);
    // Second choice for the data folder. A documents folder that cannot be found comes as an
    // exception and is handed on as the returned text.
    if (!udane) {
        try {
            _PATH_DATA = TFoldery::GetMyDocuments() + QStringLiteral("/ZBackup");
        } catch (const std::exception &e) {
            return QString::fromLocal8Bit(e.what());
        }
        if (!TFoldery::UtworzFolderPrywatny(_PATH_DATA))
            return QCoreApplication::translate("TAplikacja", "Nie można utworzyć folderu danych %1")
                .arg(_PATH_DATA);
    }
    // Added only now, so that both choices above could be passed to UtworzFolderPrywatny without a
    // closing slash.
    _PATH_DATA += QLatin1Char('/');
    return QString();
}

// Wrong values are treated in two ways: those that would make passes go wrong unnoticed throw,
// while the others are clamped or take their default. After a throw the options further down keep
// the values they had.
void TAplikacja::WczytajUstawienia(const TIniFile &ini)
{
    // A file that gave no text would leave every option at its default without a word.
    const QString blad = ini.BladOdczytu();
    if (!blad.isEmpty())
        throw std::runtime_error(blad.toStdString());
    // The administrator's file holds the limit and tolerance of every user: unreadable, it
    // stops the passes as the user's own file would.
    const QString systemowe = TUstawienia::WczytajSystemowe();
    if (!systemowe.isEmpty())
        throw std::runtime_error(systemowe.toStdString());
    OpcAutoMinimize = TUstawienia::Czytaj(ini, TUstawienia::AutoHide);
    OpcPowiadomienia = TUstawienia::Czytaj(ini, TUstawienia::ErrorNotices);
    OpcKatalog = TUstawienia::Czytaj(ini, TUstawienia::DefaultPath);
    // Held in a local until checked, so a refused value never reaches OpcTolerancja.
    const int tolerancja = TUstawienia::Czytaj(ini, TUstawienia::Tolerance);
    // A tolerance below 0 would pass over every task on every pass; the settings dialog cannot
    // give one, so the file was edited by hand.
    if (tolerancja < 0)
        throw std::runtime_error(
            QCoreApplication::translate("TAplikacja", "Ustawienie Tolerance=%1 w pliku %2 jest ujemne; "
                                                      "dozwolone są liczby godzin od 0 do 24")
                .arg(tolerancja)
                .arg(ini.FileName())
                .toStdString());
    OpcTolerancja = tolerancja;
    OpcLimit = TUstawienia::Czytaj(ini, TUstawienia::Limit);
    OpcPonowneUzycie = TUstawienia::Czytaj(ini, TUstawienia::ArchiveReuse);
    // An unknown value takes the default rather than leaving missed tasks unnoticed.
    const int zalegle = TUstawienia::Czytaj(ini, TUstawienia::MissedRuns);
    OpcZalegle = zalegle >= TKody::ZALEGLE_NIE_ZMIENIAJ && zalegle <= TKody::ZALEGLE_WYKONAJ_RAZ
                     ? zalegle
                     : TUstawienia::MissedRuns.Domyslna;
    // Minutes, turned into milliseconds in ParametryZadania; a negative number counts as 0.
    OpcBatchTimeout = std::max(0, TUstawienia::Czytaj(ini, TUstawienia::BatchTimeout));
    OpcSprawdzanieArchiwow = TUstawienia::Czytaj(ini, TUstawienia::ArchiveVerify) != 0;
    const int kopie = TUstawienia::Czytaj(ini, TUstawienia::CopyVerify);
    // Only 0, 1 and 2 are known; a 3, for example, gives the default and not the nearest known
    // value.
    OpcSprawdzanieKopii = kopie >= 0 && kopie <= 2 ? kopie : TUstawienia::CopyVerify.Domyslna;
    OpcStareArchiwaDni = std::max(0, TUstawienia::Czytaj(ini, TUstawienia::VerifyOldDays));
    OpcDbLockTimeout = std::max(0, TUstawienia::Czytaj(ini, TUstawienia::DbLockTimeout));
    const int jezyk = TUstawienia::Czytaj(ini, TUstawienia::Language);
    OpcJezyk = jezyk >= 0 && jezyk <= 2 ? jezyk : TUstawienia::Language.Domyslna;
    OpcLimitWysylania = std::max(0, TUstawienia::Czytaj(ini, TUstawienia::UploadLimit));
    // Either a hash or, from an older file, the password as typed; ZamienStareHaslo turns the
    // second into the first.
    OpcHasloUstawione = TUstawienia::Czytaj(ini, TUstawienia::Password);
    OpcFromFolder = TUstawienia::Czytaj(ini, TUstawienia::FolderSrc);
    OpcToFolder = TUstawienia::Czytaj(ini, TUstawienia::FolderDst);
    WczytajPowiadomienia(ini);
}

// Fills the notification options from the file, except the mail password, which comes from the
// secrets store kept for the same settings path.
void TAplikacja::WczytajPowiadomienia(const TIniFile &ini)
{
    TOpcjePowiadomien &o = OpcPowiadomien;
    o.DniCiszy = std::max(0, TUstawienia::Czytaj(ini, TUstawienia::SilenceDays));
    o.SerwerSmtp = TUstawienia::Czytaj(ini, TUstawienia::SmtpServer).trimmed();
    o.PortSmtp = TUstawienia::Czytaj(ini, TUstawienia::SmtpPort);
    // A port of 0 or 70000 gives the default port.
    if (o.PortSmtp <= 0 || o.PortSmtp > 65535)
        o.PortSmtp = TUstawienia::SmtpPort.Domyslna;
    const int bezpieczenstwo = TUstawienia::Czytaj(ini, TUstawienia::SmtpSecurity);
    // An unknown value does not fall back to sending the password in the clear.
    o.Bezpieczenstwo = bezpieczenstwo >= TOpcjePowiadomien::bBrak && bezpieczenstwo <= TOpcjePowiadomien::bTls
                           ? bezpieczenstwo
                           : TOpcjePowiadomien::bStartTls;
    o.Uzytkownik = TUstawienia::Czytaj(ini, TUstawienia::SmtpUser).trimmed();
    o.Nadawca = TUstawienia::Czytaj(ini, TUstawienia::MailFrom).trimmed();
    // Emptied first, as the loop only appends and a second reading would double the list. Blank
    // pieces are dropped: "a; ;b" gives the two entries a and b.
    o.Odbiorcy.clear();
    for (const QString &a : TUstawienia::Czytaj(ini, TUstawienia::MailTo).split(QLatin1Char(';')))
        if (!a.trimmed().isEmpty())
            o.Odbiorcy << a.trimmed();
    const int kiedy = TUstawienia::Czytaj(ini, TUstawienia::MailWhen);
    o.Kiedy = kiedy >= TOpcjePowiadomien::kNigdy && kiedy <= TOpcjePowiadomien::kDzienne
                  ? kiedy
                  : TUstawienia::MailWhen.Domyslna;
    // Brought to the nearest hour of the day: 25 becomes 23 and -1 becomes 0.
    o.GodzinaPodsumowania = std::clamp(TUstawienia::Czytaj(ini, TUstawienia::MailHour), 0, 23);
    o.FolderMetryk = TUstawienia::Czytaj(ini, TUstawienia::MetricsDir).trimmed();
    o.PodstawaPingow = TUstawienia::Czytaj(ini, TUstawienia::PingBase).trimmed();
    // Cleared even when the store is not opened below, so a password from an earlier reading does
    // not outlive its user or server.
    o.Haslo.clear();
    if (!o.Uzytkownik.isEmpty() && !o.SerwerSmtp.isEmpty() && !SciezkaUstawien().isEmpty()) {
        TSekrety sekrety(SciezkaUstawien());
        // No stored password gives an empty one. A fault of the store is only logged and does not
        // stop the reading of the settings.
        o.Haslo = sekrety.Czytaj(KluczHaslaSmtp).value_or(QString());
        if (!sekrety.Blad().isEmpty())
            qWarning("%s", qUtf8Printable(sekrety.Blad()));
    }
}

// An empty password deletes the stored one. The copy in memory changes only after the store has
// succeeded, so the two stay alike; Blad takes the store's message in either case.
bool TAplikacja::ZapiszHasloSmtp(const QString &Haslo, QString &Blad)
{
    TSekrety sekrety(SciezkaUstawien());
    const bool udane = Haslo.isEmpty() ? sekrety.Usun(KluczHaslaSmtp) : sekrety.Zapisz(KluczHaslaSmtp, Haslo);
    Blad = sekrety.Blad();
    if (udane)
        OpcPowiadomien.Haslo = Haslo;
    return udane;
}

// The counterpart of WczytajPowiadomienia: a new option has to be added to both. The password is
// left out, as ZapiszHasloSmtp puts it in the secrets store.
void TAplikacja::ZapiszPowiadomienia(TIniFile &ini) const
{
    const TOpcjePowiadomien &o = OpcPowiadomien;
    TUstawienia::Zapisz(ini, TUstawienia::SilenceDays, o.DniCiszy);
    TUstawienia::Zapisz(ini, TUstawienia::SmtpServer, o.SerwerSmtp);
    TUstawienia::Zapisz(ini, TUstawienia::SmtpPort, o.PortSmtp);
    TUstawienia::Zapisz(ini, TUstawienia::SmtpSecurity, o.Bezpieczenstwo);
    TUstawienia::Zapisz(ini, TUstawienia::SmtpUser, o.Uzytkownik);
    TUstawienia::Zapisz(ini, TUstawienia::MailFrom, o.Nadawca);
    // Joined with the same separator the reading splits at, so an entry cannot itself contain a
    // semicolon.
    TUstawienia::Zapisz(ini, TUstawienia::MailTo, o.Odbiorcy.join(QLatin1Char(';')));
    TUstawienia::Zapisz(ini, TUstawienia::MailWhen, o.Kiedy);
    TUstawienia::Zapisz(ini, TUstawienia::MailHour, o.GodzinaPodsumowania);
    TUstawienia::Zapisz(ini, TUstawienia::MetricsDir, o.FolderMetryk);
    TUstawienia::Zapisz(ini, TUstawienia::PingBase, o.PodstawaPingow);
}

void TAplikacja::WczytajUstawienia()
{
    // Read-only: config.ini stays exactly as it was. An unreadable file gives the defaults,
    // and the reason is kept for the callers that must not act on defaults.
    BladUstawien.clear();
    try {
        const TIniFile ini(SciezkaUstawien(), QString(), TIniFile::TylkoOdczyt);
        WczytajUstawienia(ini);
    } catch (const std::exception &e) {
        // Takes in the exceptions of the overload as well, so a refused tolerance or an unreadable
        // system file ends up in BladUstawien and not with the caller.
        BladUstawien = QString::fromStdString(e.what());
    }
}

// Finds the language without UstalFoldery or loaded settings, so that even an early start error
// can be told in it. Only a local reading is made; OpcJezyk stays as it is.
int TAplikacja::JezykUstawien() const
{
    try {
        const TIniFile ini(FolderZapisu() + QStringLiteral("data/config.ini"), QString(),
                           TIniFile::TylkoOdczyt);
        const int jezyk = TUstawienia::Czytaj(ini, TUstawienia::Language);
        if (ini.BladOdczytu().isEmpty() && jezyk >= 0 && jezyk <= 2)
            return jezyk;
    } catch (const std::exception &) {
        // An unreadable file: the start reports it; the texts take the system's language.
    }
    return TUstawienia::Language.Domyslna;
}

// False means there is nothing to install: either the texts stay Polish or the translation could
// not be loaded.
bool TAplikacja::WczytajTlumaczenie(QTranslator &Tlumaczenie) const
{
    return TJezykSystemu::Angielski(JezykUstawien())
           && Tlumaczenie.load(QStringLiteral(":/i18n/tormelin_en.qm"));
}

// Writes the options held in memory, but not all that are read: BatchTimeout, DbLockTimeout and
// the two folders are left out, and the password has ZapiszHaslo. False covers a file that cannot
// be read as well as one that cannot be written.
bool TAplikacja::ZapiszUstawienia() const
{
    try {
        TIniFile ini(SciezkaUstawien(), QString());
        TUstawienia::Zapisz(ini, TUstawienia::AutoHide, OpcAutoMinimize);
        TUstawienia::Zapisz(ini, TUstawienia::ErrorNotices, OpcPowiadomienia);
        TUstawienia::Zapisz(ini, TUstawienia::DefaultPath, OpcKatalog);
        TUstawienia::Zapisz(ini, TUstawienia::Tolerance, OpcTolerancja.load());
        TUstawienia::Zapisz(ini, TUstawienia::Limit, OpcLimit.load());
        TUstawienia::Zapisz(ini, TUstawienia::ArchiveReuse, OpcPonowneUzycie.load());
        TUstawienia::Zapisz(ini, TUstawienia::MissedRuns, OpcZalegle.load());
        TUstawienia::Zapisz(ini, TUstawienia::Language, OpcJezyk);
        TUstawienia::Zapisz(ini, TUstawienia::UploadLimit, OpcLimitWysylania.load());
        TUstawienia::Zapisz(ini, TUstawienia::ArchiveVerify, OpcSprawdzanieArchiwow.load() ? 1 : 0);
        TUstawienia::Zapisz(ini, TUstawienia::CopyVerify, OpcSprawdzanieKopii.load());
        TUstawienia::Zapisz(ini, TUstawienia::VerifyOldDays, OpcStareArchiwaDni.load());
        ZapiszPowiadomienia(ini);
        return ini.ZapiszPlik();
    } catch (const std::exception &) {
        // An unreadable config.ini is reported to the caller as not written.
        return false;
    }
}

// Sets the password alone, so changing it does not also store other options altered in memory.
bool TAplikacja::ZapiszHaslo() const
{
    try {
        TIniFile ini(SciezkaUstawien(), QString());
        TUstawienia::Zapisz(ini, TUstawienia::Password, OpcHasloUstawione);
        return ini.ZapiszPlik();
    } catch (const std::exception &) {
        return false;
    }
}

// Replaces a password kept as plain text by its hash. With no password, or one already hashed,
// there is nothing to do and the answer is true; otherwise it tells whether the file was written.
bool TAplikacja::ZamienStareHaslo()
{
    const QString zapis = OpcHasloUstawione;
    if (zapis.isEmpty() || THasloHash::CzyHash(zapis))
        return true;
    // Compared before the hash takes the old value's place. An unlocked program has both fields
    // equal, so both must get the same hash or it would become locked.
    const bool byloOdblokowane = OpcHasloUstawione == OpcHasloWprowadzone;
    OpcHasloUstawione = THasloHash::Utworz(zapis);
    if (byloOdblokowane)
        OpcHasloWprowadzone = OpcHasloUstawione;
    return ZapiszHaslo();
}

QString TAplikacja::OtworzBaze()
{
    // A second call starts clean: the former connection is closed, and BinDB stays null if the
    // method returns early.
    ZamknijBaze();
    const QString blad = QCoreApplication::translate("TAplikacja", kBrakBazy);
    // A new database is made readable by its owner only; SQLite gives its journal the same mode.
    if (TFoldery::UtworzFolderPrywatny(FolderZapisu() + QStringLiteral("data")))
        (void)TFoldery::UtworzPlikPrywatny(SciezkaBazy());
    // SQLite would open a file it cannot write read-only and fail only at the first change.
    if (!TFoldery::PlikZapisywalny(SciezkaBazy()))
        return QCoreApplication::translate("TAplikacja", "Nie można zapisywać w bazie danych %1: brak prawa "
                                                         "zapisu do pliku lub jego folderu.")
            .arg(SciezkaBazy());
    try {
        BinDB = new TBinDatabase(QStringLiteral("SQLite"), QString(), QString(), QString(), SciezkaBazy());
    } catch (const std::exception &) {
        return blad;
    }
    if (!BinDB->Connected()) {
        // An object without a connection is deleted too, so a BinDB that is not null means an open
        // database for AktualizujTabele.
        ZamknijBaze();
        return blad;
    }
    // With none of the three set, the database keeps its own way of waiting. The limit is in
    // minutes, so 5 gives 300000 ms, and -1 is passed when the wait is not limited.
    if (CzekanieNaBaze.Ograniczone || CzekanieNaBaze.Czekam || CzekanieNaBaze.Przerwij)
        BinDB->UstawCzekanieNaBlokade(CzekanieNaBaze.Ograniczone ? 60000LL * OpcDbLockTimeout : -1,
                                      CzekanieNaBaze.Czekam, CzekanieNaBaze.Przerwij);
    return QString();
}

// Brings the four tables in line with the schemas their classes declare. The first error ends the
// work and its message is returned, so the tables after it are not reached.
QString TAplikacja::AktualizujTabele()
{
    if (!BinDB)
        return QCoreApplication::translate("TAplikacja", kBrakBazy);
    try {
        BinDB->AlterTable(QString::fromLatin1(TRekordZadania::TABELA),
                          QString::fromLatin1(TRekordZadania::SCHEMAT));
        BinDB->AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                          QString::fromLatin1(TRekordHistorii::SCHEMAT));
        BinDB->AlterTable(QString::fromLatin1(TOpcjeZadan::TABELA),
                          QString::fromLatin1(TOpcjeZadan::SCHEMAT));
        BinDB->AlterTable(QString::fromLatin1(TSprawdzeniaArchiwow::TABELA),
                          QString::fromLatin1(TSprawdzeniaArchiwow::SCHEMAT));
    } catch (const TBinError &e) {
        return e.Message();
    }
    return QString();
}

// Stops at the first step that returns an error. Unreadable settings do not stop it: they are only
// noted in BladUstawien, which a caller has to look at before acting on the options.
QString TAplikacja::Start()
{
    QString blad = UstalFoldery();
    if (!blad.isEmpty())
        return blad;
    WczytajUstawienia();
    blad = OtworzBaze();
    if (blad.isEmpty())
        blad = AktualizujTabele();
    return blad;
}

void TAplikacja::ZamknijBaze()
{
    delete BinDB;
    // Cleared so that closing again, as the destructor does after an earlier close, deletes
    // nothing twice.
    BinDB = nullptr;
}

// Makes a copy of the options for the task runner, taken at the moment of the call. A new option
// that tasks depend on has to be added here too.
TParametryZadania TAplikacja::ParametryZadania() const
{
    TParametryZadania p;
    p.IDSYSTEMU = IDSYSTEMU;
    p.OpcTolerancja = OpcTolerancja.load();
    p.OpcLimit = OpcLimit.load();
    p.OpcPonowneUzycie = OpcPonowneUzycie.load();
    p.OpcZalegle = OpcZalegle.load();
    // Minutes to milliseconds, 30 giving 1800000. The LL makes it a 64-bit product; in 32 bits it
    // would overflow above 35791 minutes.
    p.LimitKoduWsadowegoMs = 60000LL * OpcBatchTimeout.load();
    p.PlikUstawien = SciezkaUstawien();
    p.LimitWysylania = OpcLimitWysylania.load();
    p.OpcSprawdzanieArchiwow = OpcSprawdzanieArchiwow.load();
    p.OpcSprawdzanieKopii = OpcSprawdzanieKopii.load();
    p.OpcStareArchiwaDni = OpcStareArchiwaDni.load();
    p.Powiadomienia = OpcPowiadomien;
    // Not an option from the file, so it is filled in on the copy only; OpcPowiadomien stays as it
    // was read.
    p.Powiadomienia.FolderDanych = _PATH_DATA;
    return p;
}
