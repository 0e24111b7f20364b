/*
 * Defines the settings as typed keys (section, name, default) and resolves a plain read in layers:
 * the user's file, then the system-wide file, then the key's default. The system file sits in one
 * shared pointer behind a mutex; until WczytajSystemowe has loaded it, the user's file and the
 * defaults work alone. Zapisz changes the TIniFile it is given and skips a value that the system
 * file already supplies and the user's file lacks.
 */
#include "storage/Ustawienia.h"

#include "storage/IniFile.h"

#include <QFileInfo>

#include <mutex>

// These must stay above the keys: objects in one source file are initialised in order, and each
// key copies its section name from here. A static object in another source file cannot count on
// either being ready.
const QString TUstawienia::SekcjaUstawienia = QStringLiteral("Ustawienia");
const QString TUstawienia::SekcjaProgram = QStringLiteral("Program");
const QString TUstawienia::SekcjaTree = QStringLiteral("Tree");
const QString TUstawienia::SekcjaTree2 = QStringLiteral("Tree2");
const QString TUstawienia::SekcjaKompresja = QStringLiteral("KompresjaWybranych");
const QString TUstawienia::SekcjaSekrety = QStringLiteral("Sekrety");

namespace {

TUstawienia::Tekst T(const QString &s, const char *n, const QString &d = QString())
{
    TUstawienia::Tekst k;
    k.Sekcja = s;
    k.Nazwa = QString::fromLatin1(n);
    k.Domyslna = d;
    return k;
}

TUstawienia::Liczba L(const QString &s, const QString &n, int d = 0)
{
    TUstawienia::Liczba k;
    k.Sekcja = s;
    k.Nazwa = n;
    k.Domyslna = d;
    return k;
}

TUstawienia::Flaga F(const QString &s, const QString &n, bool d = false)
{
    TUstawienia::Flaga k;
    k.Sekcja = s;
    k.Nazwa = n;
    k.Domyslna = d;
    return k;
}

} // namespace

// The quoted names are what the file holds, so renaming one makes existing files lose that setting
// and fall back to the system file or the default.
const TUstawienia::Liczba TUstawienia::RunCount = L(SekcjaUstawienia, QStringLiteral("RunCount"), 1);
const TUstawienia::Flaga TUstawienia::AutoHide = F(SekcjaUstawienia, QStringLiteral("AutoHide"), true);
const TUstawienia::Tekst TUstawienia::DefaultPath = T(SekcjaUstawienia, "DefaultPath");
const TUstawienia::Liczba TUstawienia::Tolerance = L(SekcjaUstawienia, QStringLiteral("Tolerance"), 3);
const TUstawienia::Liczba TUstawienia::Limit = L(SekcjaUstawienia, QStringLiteral("Limit"), 30);
const TUstawienia::Liczba TUstawienia::MissedRuns = L(SekcjaUstawienia, QStringLiteral("MissedRuns"), 2);
const TUstawienia::Tekst TUstawienia::Password = T(SekcjaUstawienia, "Password");
const TUstawienia::Liczba TUstawienia::BatchTimeout = L(SekcjaUstawienia, QStringLiteral("BatchTimeout"), 60);
const TUstawienia::Liczba TUstawienia::DbLockTimeout =
    L(SekcjaUstawienia, QStringLiteral("DbLockTimeout"), 10);
const TUstawienia::Flaga TUstawienia::ErrorNotices =
    F(SekcjaUstawienia, QStringLiteral("ErrorNotices"), true);
const TUstawienia::Flaga TUstawienia::ArchiveReuse =
    F(SekcjaUstawienia, QStringLiteral("ArchiveReuse"), true);
const TUstawienia::Liczba TUstawienia::Language = L(SekcjaUstawienia, QStringLiteral("Language"), 0);
const TUstawienia::Liczba TUstawienia::UploadLimit = L(SekcjaUstawienia, QStringLiteral("UploadLimit"), 0);
const TUstawienia::Liczba TUstawienia::ArchiveVerify =
    L(SekcjaUstawienia, QStringLiteral("ArchiveVerify"), 1);
const TUstawienia::Liczba TUstawienia::CopyVerify = L(SekcjaUstawienia, QStringLiteral("CopyVerify"), 1);
const TUstawienia::Liczba TUstawienia::VerifyOldDays =
    L(SekcjaUstawienia, QStringLiteral("VerifyOldDays"), 30);
const TUstawienia::Liczba TUstawienia::SilenceDays = L(SekcjaUstawienia, QStringLiteral("SilenceDays"), 0);
const TUstawienia::Tekst TUstawienia::SmtpServer = T(SekcjaUstawienia, "SmtpServer");
const TUstawienia::Liczba TUstawienia::SmtpPort = L(SekcjaUstawienia, QStringLiteral("SmtpPort"), 587);
const TUstawienia::Liczba TUstawienia::SmtpSecurity = L(SekcjaUstawienia, QStringLiteral("SmtpSecurity"), 1);
const TUstawienia::Tekst TUstawienia::SmtpUser = T(SekcjaUstawienia, "SmtpUser");
const TUstawienia::Tekst TUstawienia::MailFrom = T(SekcjaUstawienia, "MailFrom");
const TUstawienia::Tekst TUstawienia::MailTo = T(SekcjaUstawienia, "MailTo");
const TUstawienia::Liczba TUstawienia::MailWhen = L(SekcjaUstawienia, QStringLiteral("MailWhen"), 1);
const TUstawienia::Liczba TUstawienia::MailHour = L(SekcjaUstawienia, QStringLiteral("MailHour"), 8);
const TUstawienia::Tekst TUstawienia::MetricsDir = T(SekcjaUstawienia, "MetricsDir");
const TUstawienia::Tekst TUstawienia::PingBase = T(SekcjaUstawienia, "PingBase");

const TUstawienia::Liczba TUstawienia::Left = L(SekcjaProgram, QStringLiteral("Left"));
const TUstawienia::Liczba TUstawienia::Top = L(SekcjaProgram, QStringLiteral("Top"));
const TUstawienia::Liczba TUstawienia::Width = L(SekcjaProgram, QStringLiteral("Width"));
const TUstawienia::Liczba TUstawienia::Height = L(SekcjaProgram, QStringLiteral("Height"));
const TUstawienia::Flaga TUstawienia::Maximized = F(SekcjaProgram, QStringLiteral("Maximized"), true);
const TUstawienia::Tekst TUstawienia::UpdateURL =
    T(SekcjaProgram, "UpdateURL", QStringLiteral("https://aktualizacje.tormelin.example/check"));
const TUstawienia::Tekst TUstawienia::UpdatePublicKey = T(SekcjaProgram, "UpdatePublicKey");
const TUstawienia::Tekst TUstawienia::HelpURL =
    T(SekcjaProgram, "HelpURL", QStringLiteral("https://www.tormelin.example/tormelin_backup/"));
const TUstawienia::Tekst TUstawienia::HomeURL =
    T(SekcjaProgram, "HomeURL", QStringLiteral("https://www.tormelin.example/"));

const TUstawienia::Tekst TUstawienia::FolderSrc = T(SekcjaKompresja, "Folder_src");
const TUstawienia::Tekst TUstawienia::FolderDst = T(SekcjaKompresja, "Folder_dst");

TUstawienia::Liczba TUstawienia::SortColumn(const QString &sekcja)
{
    return L(sekcja, QStringLiteral("SortColumn"));
}

TUstawienia::Liczba TUstawienia::SortDirection(const QString &sekcja)
{
    return L(sekcja, QStringLiteral("SortDirection"), 0);
}

// ZapiszStanListy counts i from 0, so the third column of the task list, Column(SekcjaTree, 2), is
// the key Column2 in section Tree.
TUstawienia::Liczba TUstawienia::Column(const QString &sekcja, int i)
{
    return L(sekcja, QStringLiteral("Column") + QString::number(i));
}

TUstawienia::Liczba TUstawienia::WColumn(const QString &sekcja, int i)
{
    return L(sekcja, QStringLiteral("WColumn") + QString::number(i));
}

TUstawienia::Flaga TUstawienia::VColumn(const QString &sekcja, int i)
{
    return F(sekcja, QStringLiteral("VColumn") + QString::number(i));
}

// Built on the first call, when the keys it copies must already be initialised, and then shared.
// Nothing ties it to the definitions above: a new key appears here only once it has a line of its
// own below.
const std::vector<TUstawienia::TWpis> &TUstawienia::Tabela()
{
    static const std::vector<TWpis> tabela = [] {
        std::vector<TWpis> t;
        auto tekst = [&t](const Tekst &k) { t.push_back({k.Sekcja, k.Nazwa, rTekst, k.Domyslna}); };
        // With stala false the default is left empty, meaning there is no fixed one, although the
        // key itself holds 0; RunCount, with stala true, is listed with "1".
        auto liczba = [&t](const Liczba &k, bool stala = true) {
            t.push_back({k.Sekcja, k.Nazwa, rLiczba, stala ? QString::number(k.Domyslna) : QString()});
        };
        auto flaga = [&t](const Flaga &k, bool stala = true) {
            t.push_back({k.Sekcja, k.Nazwa, rFlaga,
                         stala ? QString::fromLatin1(k.Domyslna ? "-1" : "0") : QString()});
        };
        liczba(RunCount);
        flaga(AutoHide);
        tekst(DefaultPath);
        liczba(Tolerance);
        liczba(Limit);
        liczba(MissedRuns);
        tekst(Password);
        liczba(BatchTimeout);
        liczba(DbLockTimeout);
        flaga(ErrorNotices);
        flaga(ArchiveReuse);
        liczba(Language);
        liczba(UploadLimit);
        liczba(ArchiveVerify);
        liczba(CopyVerify);
        liczba(VerifyOldDays);
        liczba(SilenceDays);
        tekst(SmtpServer);
        liczba(SmtpPort);
        liczba(SmtpSecurity);
        tekst(SmtpUser);
        tekst(MailFrom);
        tekst(MailTo);
        liczba(MailWhen);
        liczba(MailHour);
        tekst(MetricsDir);
        tekst(PingBase);
        liczba(Left, false);
        liczba(Top, false);
        liczba(Width, false);
        liczba(Height, false);
        flaga(Maximized);
        tekst(UpdateURL);
        tekst(UpdatePublicKey);
        tekst(HelpURL);
        tekst(HomeURL);
        for (const QString &s : {SekcjaTree, SekcjaTree2}) {
            liczba(SortColumn(s), false);
            liczba(SortDirection(s));
            // <i> stands for the column number and is not a literal name, so looking up Column3 in
            // the table means matching it against this pattern.
            t.push_back({s, QStringLiteral("Column<i>"), rLiczba, QString()});
            t.push_back({s, QStringLiteral("WColumn<i>"), rLiczba, QString()});
            t.push_back({s, QStringLiteral("VColumn<i>"), rFlaga, QString()});
        }
        tekst(FolderSrc);
        tekst(FolderDst);
        t.push_back({SekcjaSekrety, QStringLiteral("<klucz>"), rTekst, QString()});
        return t;
    }();
    return tabela;
}

QString TUstawienia::Czytaj(const TIniFile &ini, const Tekst &k)
{
    // The local pointer keeps this system file alive through the read even if WczytajSystemowe
    // replaces it meanwhile.
    const std::shared_ptr<const TIniFile> s = Systemowe();
    return ini.ReadString(k.Sekcja, k.Nazwa, s ? s->ReadString(k.Sekcja, k.Nazwa, k.Domyslna) : k.Domyslna);
}

// Here the caller's default takes the place of both the system file and k.Domyslna; neither is
// looked at.
QString TUstawienia::Czytaj(const TIniFile &ini, const Tekst &k, const QString &domyslna)
{
    return ini.ReadString(k.Sekcja, k.Nazwa, domyslna);
}

// With Limit (default 30), a system value of 50 and a user value of 10 read as 10; without the
// user's entry the result is 50, and with neither it is 30.
int TUstawienia::Czytaj(const TIniFile &ini, const Liczba &k)
{
    const std::shared_ptr<const TIniFile> s = Systemowe();
    return ini.ReadInteger(k.Sekcja, k.Nazwa, s ? s->ReadInteger(k.Sekcja, k.Nazwa, k.Domyslna) : k.Domyslna);
}

int TUstawienia::Czytaj(const TIniFile &ini, const Liczba &k, int domyslna)
{
    return ini.ReadInteger(k.Sekcja, k.Nazwa, domyslna);
}

bool TUstawienia::Czytaj(const TIniFile &ini, const Flaga &k)
{
    const std::shared_ptr<const TIniFile> s = Systemowe();
    return ini.ReadBool(k.Sekcja, k.Nazwa, s ? s->ReadBool(k.Sekcja, k.Nazwa, k.Domyslna) : k.Domyslna);
}

bool TUstawienia::Czytaj(const TIniFile &ini, const Flaga &k, bool domyslna)
{
    return ini.ReadBool(k.Sekcja, k.Nazwa, domyslna);
}

void TUstawienia::Zapisz(TIniFile &ini, const Tekst &k, const QString &w)
{
    if (JakSystemowe(ini, k, w))
        return;
    ini.WriteString(k.Sekcja, k.Nazwa, w);
}

void TUstawienia::Zapisz(TIniFile &ini, const Liczba &k, int w)
{
    // The number is compared as text, so a system value written as 05 does not match 5, and 5 then
    // goes into the user's file.
    if (JakSystemowe(ini, k, QString::number(w)))
        return;
    ini.WriteInteger(k.Sekcja, k.Nazwa, w);
}

void TUstawienia::Zapisz(TIniFile &ini, const Flaga &k, bool w)
{
    const std::shared_ptr<const TIniFile> s = Systemowe();
    // Compared as a flag and not as text, so any spelling ReadBool takes for the same value
    // matches. The default !w cannot pass for a match, so falling back to it leads to a write.
    if (s && Jest(*s, k) && s->ReadBool(k.Sekcja, k.Nazwa, !w) == w && !Jest(ini, k))
        return;
    ini.WriteBool(k.Sekcja, k.Nazwa, w);
}

namespace {
// Guards the pointer only. The object behind it is const and shared, so readers go on using it
// after letting the lock go.
std::mutex gMuteksSystemowych;
std::shared_ptr<const TIniFile> gSystemowe;
} // namespace

QString TUstawienia::SciezkaSystemowa()
{
    const QString zmienna = qEnvironmentVariable("TORMELIN_SYSTEM_CONFIG");
    return zmienna.isEmpty() ? QStringLiteral("/etc/tormelin-backup/config.ini") : zmienna;
}

// Returns the reason a present file gave nothing, or an empty string when it was read or is
// absent. A failed load, or a file that is gone, also drops the one loaded before.
QString TUstawienia::WczytajSystemowe()
{
    std::shared_ptr<const TIniFile> ini;
    QString blad;
    if (QFileInfo::exists(SciezkaSystemowa())) {
        try {
            // Read-only, since a TIniFile in its default mode would write the file back when the
            // last holder lets it go.
            auto plik = std::make_shared<TIniFile>(SciezkaSystemowa(), QString(), TIniFile::TylkoOdczyt);
            blad = plik->BladOdczytu();
            if (blad.isEmpty())
                ini = plik;
        } catch (const std::exception &e) {
            blad = QString::fromStdString(e.what());
        }
    }
    // Taken only after the file has been read, so threads asking for settings do not wait on the
    // disk.
    const std::lock_guard<std::mutex> l(gMuteksSystemowych);
    gSystemowe = ini;
    return blad;
}

std::shared_ptr<const TIniFile> TUstawienia::Systemowe()
{
    const std::lock_guard<std::mutex> l(gMuteksSystemowych);
    return gSystemowe;
}

bool TUstawienia::Jest(const TIniFile &ini, const TKlucz &k)
{
    // ReadString returns its default for a missing key, so getting this marker back means the key
    // is absent; the control characters keep it apart from ordinary values.
    static const QString brak = QStringLiteral("\x01brak\x01");
    return ini.ReadString(k.Sekcja, k.Nazwa, brak) != brak;
}

// Follows the same order as a plain Czytaj, so the path returned is the file whose value is in
// force; an empty string means the key's default is.
QString TUstawienia::Zrodlo(const TIniFile &ini, const TKlucz &k)
{
    if (Jest(ini, k))
        return ini.FileName();
    const std::shared_ptr<const TIniFile> s = Systemowe();
    if (s && Jest(*s, k))
        return s->FileName();
    return QString();
}

bool TUstawienia::JakSystemowe(TIniFile &ini, const TKlucz &k, const QString &w)
{
    // A value the administrator's file gives stays out of the user's file, so that it follows
    // the administrator's later changes.
    const std::shared_ptr<const TIniFile> s = Systemowe();
    // The last test matters when the user's file has its own entry: with 10 there, 50 in the
    // system file and 50 being saved, skipping the write would leave 10 in force.
    return s && Jest(*s, k) && s->ReadString(k.Sekcja, k.Nazwa, QString()) == w && !Jest(ini, k);
}

// Removing the user's entry uncovers the system file's value, or else the default.
void TUstawienia::Usun(TIniFile &ini, const TKlucz &k)
{
    ini.DeleteKey(k.Sekcja, k.Nazwa);
}

// The default stays empty, which is how TSekrety tells that nothing is stored. nazwa goes into the
// key as given, so the caller encodes it first.
TUstawienia::Tekst TUstawienia::Sekret(const QString &nazwa)
{
    TUstawienia::Tekst k;
    k.Sekcja = SekcjaSekrety;
    k.Nazwa = nazwa;
    return k;
}

// Entries are numbered by place in kolumny, while Pozycja is the value: a first column with
// Pozycja 2 sets Column0 to 2. Entries left from an earlier, longer list are not removed. Only
// ini's lines change here; writing the file is left to ini.
void TUstawienia::ZapiszStanListy(TIniFile &ini, const QString &sekcja, int sortKolumna, bool malejaco,
                                  const std::vector<TKolumna> &kolumny)
{
    Zapisz(ini, SortColumn(sekcja), sortKolumna);
    Zapisz(ini, SortDirection(sekcja), malejaco ? 1 : 0);
    for (int i = 0; i < int(kolumny.size()); ++i) {
        const TKolumna &k = kolumny[size_t(i)];
        Zapisz(ini, Column(sekcja, i), k.Pozycja);
        Zapisz(ini, WColumn(sekcja, i), k.Szerokosc);
        // The history list has always held visibility as "1" and "0", the task list as a flag.
        const Flaga v = VColumn(sekcja, i);
        // This branch goes round JakSystemowe, so the history list's visibility is stored even
        // when the system file says the same.
        if (sekcja == SekcjaTree2)
            ini.WriteString(v.Sekcja, v.Nazwa, k.Widoczna ? QStringLiteral("1") : QStringLiteral("0"));
        else
            Zapisz(ini, v, k.Widoczna);
    }
}
