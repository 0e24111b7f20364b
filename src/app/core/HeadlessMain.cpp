/*
 * Carries out one command given on the command line without any window and turns its outcome into
 * the exit code of the process. RunHeadless parses the arguments, answers help and version at
 * once, takes the pass lock for the commands that run tasks, opens the database and hands over to
 * one function for each command. Those functions write results to standard output, as
 * tab-separated lines or JSON, and their refusals and errors to standard error. A stop signal is
 * not handled on the spot: it is recorded by TSygnalZakonczenia, which the long-running commands
 * ask between steps and which decides the exit code at the end.
 */
#include "app/EntryPoints.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "app/core/GospodarzKonsoli.h"
#include "app/core/LiniaPolecen.h"
#include "app/core/Sprawdzenie.h"
#include "app/core/ZadaniaJson.h"
#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "platform/Dziennik.h"
#include "platform/Foldery.h"
#include "platform/JednaInstancja.h"
#include "platform/SygnalZakonczenia.h"
#include "platform/Wersja.h"
#include "storage/IniFile.h"
#include "storage/Sekrety.h"
#include "storage/Ustawienia.h"
#include "tasks/KontrolaArchiwow.h"
#include "tasks/Zadanie.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/CzasPozostaly.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OdczytHistorii.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/OstatniWynik.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Transakcja.h"
#include "tasks/record/Zegar.h"
#include "tasks/remote/CelZdalny.h"
#include "tasks/restore/KopieZadania.h"
#include "tasks/restore/Przywracanie.h"
#include "tasks/restore/SzukanieKopii.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Tormelin {

namespace {

// The exit codes a calling script sees. ZOstrzezeniami means that the tasks were done but left
// entries out, ProgramDziala that another runner has the tasks. A pass that meets several of these
// keeps the gravest: a failure replaces warnings, and a signal, with its code above 128, replaces
// both.
enum KodWyjscia {
    Sukces = 0,
    Porazka = 1,
    ZleArgumenty = 2,
    ProgramDziala = 3,
    ZOstrzezeniami = 4
};

// The shell's convention for a process ended by a signal.
int KodSygnalu(int sygnal)
{
    // SIGINT (2) gives 130 and SIGTERM (15) gives 143, well clear of the values of KodWyjscia.
    return 128 + sygnal;
}

// Runs the pass to its end while the signals that ask the program to end are received: the
// first one stops the pass, which completes its running task as failed with the reason.
// Returns the signal's number, 0 when none came.
int CzekajNaPrzebieg(TZadanie &zadanie, TSygnalZakonczenia &sygnaly)
{
    // The connections are made before isFinished() is asked. A pass that ends in between leaves a
    // queued quit for the loop, and one that ended earlier is caught by the test; in the other
    // order the loop could wait for a signal that has already gone by.
    QEventLoop petla;
    QObject::connect(&zadanie, &QThread::finished, &petla, &QEventLoop::quit);
    // The handler does not leave the loop. It only asks the pass to stop, and the loop goes on
    // until the thread reports its end, which gives the pass time to complete its record.
    QObject::connect(&sygnaly, &TSygnalZakonczenia::Zakonczenie, &petla, [&zadanie](int numer) {
        zadanie.Przerwij(QStringLiteral("Przerwano: sygnał %1").arg(TSygnalZakonczenia::Nazwa(numer)));
    });
    if (!zadanie.isFinished())
        petla.exec();
    // The finished signal is sent while the thread is still winding up, so it is joined here
    // before the caller reads the lists of results from the object.
    zadanie.wait();
    return TSygnalZakonczenia::Otrzymany();
}

// Each line is flushed at once, which keeps standard output and standard error in their true order
// when both go to the same journal. Listings with very many rows use Linia or write directly
// instead.
void Wypisz(std::FILE *f, const QString &tekst)
{
    // fputs would end the text at its first NUL.
    std::fputs(QString(tekst).replace(QChar(u'\0'), QStringLiteral("\\0")).toUtf8().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

// The name used in the task list wins; a type that has none there falls back to its name in the
// editor.
QString NazwaTypu(int typ)
{
    const QString lista = TKody::TypNazwaListy(typ);
    return TKody::Wyswietlana(lista.isEmpty() ? TKody::TypNazwaEdytora(typ) : lista);
}

// One line per row and one field per column, whatever a name holds.
QString Pole(const QString &s)
{
    // The backslash is escaped along with the separators so that the text can be turned back
    // without doubt: a real tab becomes \t, while a backslash followed by the letter t becomes
    // \\t.
    const auto znak = [](QChar c) {
        return c == QLatin1Char('\\') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
               || c == QLatin1Char('\r') || c == QChar(u'\0');
    };
    // Most fields hold none of them: a million history lines are printed as they are.
    if (std::none_of(s.cbegin(), s.cend(), znak))
        return s;
    QString wynik;
    // Eight escapes fit in the spare room before the string has to grow.
    wynik.reserve(s.size() + 8);
    for (const QChar c : s) {
        if (!znak(c)) {
            wynik += c;
            continue;
        }
        wynik += QLatin1Char('\\');
        wynik += c == QLatin1Char('\t')   ? QLatin1Char('t')
                 : c == QLatin1Char('\n') ? QLatin1Char('n')
                 : c == QLatin1Char('\r') ? QLatin1Char('r')
                 : c == QChar(u'\0')      ? QLatin1Char('0')
                                          : QLatin1Char('\\');
    }
    return wynik;
}

// Fields are escaped before they are joined, so a tab in the output is always a column border and
// a reader may split the line on it.
QString Wiersz(const QStringList &pola)
{
    QStringList wynik;
    for (const QString &p : pola)
        wynik << Pole(p);
    return wynik.join(QLatin1Char('\t'));
}

// Takes an array or an object; a value of another kind would be printed as an empty object. The
// document is built whole in memory, which suits short lists, while history and backup contents
// are written element by element.
void WypiszJson(const QJsonValue &v)
{
    const QByteArray tekst = v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented)
                                         : QJsonDocument(v.toObject()).toJson(QJsonDocument::Indented);
    std::fwrite(tekst.constData(), 1, size_t(tekst.size()), stdout);
    std::fflush(stdout);
}

int Lista(TAplikacja &a, bool json)
{
    if (json) {
        QJsonArray lista;
        // One moment serves all the rows, so two tasks due at the same time cannot show different
        // times left.
        const QDateTime teraz = TZegar::Teraz();
        for (const TRekordZadania &r : TBazaZadan(*a.BinDB, a.IDSYSTEMU).Wszystkie())
            lista.append(TZadaniaJson::Zadanie(r, teraz));
        WypiszJson(lista);
        return Sukces;
    }
    const QDateTime teraz = TZegar::Teraz();
    for (const TRekordZadania &r : TBazaZadan(*a.BinDB, a.IDSYSTEMU).Wszystkie()) {
        // The window's words for a waiting task beyond the tolerance.
        const bool zalegle = TCzasPozostaly::Zalegle(r.Status(), r.dt, teraz, a.OpcTolerancja);
        const QString zalegleTekst = QCoreApplication::translate("TrybKonsolowy", "Zaległe");
        const QString pozostalo =
            TCzasPozostaly::Kolumna(r.Status(), r.dt, teraz, zalegle,
                                    QCoreApplication::translate("TrybKonsolowy", "trwa"), zalegleTekst);
        // The columns are id, name, time of the task, time left, cycle, type and state. For an
        // overdue task the overdue word replaces the stored state, which would only say that it
        // waits.
        Wypisz(stdout, Wiersz({QString::number(r.id), r.nazwa, r.dt, pozostalo,
                               TKody::Wyswietlana(TKody::CyklNazwa(r.cykl)), NazwaTypu(r.typ),
                               zalegle ? zalegleTekst : TKody::Wyswietlana(TKody::StatusNazwa(r.status))}));
    }
    return Sukces;
}

int Historia(TAplikacja &a, const TPolecenie &p)
{
    // Streamed row by row: the history may hold millions of runs. One flush at the end.
    TWarunekHistorii w;
    // Every term begins with AND and appends its one parameter right away, because the question
    // marks are matched to the parameters by position. A new filter has to keep the two in step.
    if (p.Zadanie != 0) {
        w.Sql += QStringLiteral(" AND idb=?");
        w.Parametry << QString::number(p.Zadanie);
    }
    if (p.Od.isValid()) {
        w.Sql += QStringLiteral(" AND dt>=?");
        w.Parametry << p.Od.toString(Qt::ISODate);
    }
    qint64 wypisane = 0;
    // The JSON array is written one run per line too, not built whole in memory.
    if (p.Json)
        std::fputc('[', stdout);
    TOdczytHistorii(a.BinDB->FileName(), a.IDSYSTEMU)
        .Kazdy(w, QStringLiteral("dt DESC, id DESC"), [&](const TRekordHistorii &h) {
            // The limit is tested before a row is written, and returning false ends the reading:
            // with a limit of 2 the third row is fetched but not printed. A limit of 0 means no
            // limit.
            if (p.Limit != 0 && wypisane >= p.Limit)
                return false;
            if (p.Json) {
                const QByteArray obiekt = TZadaniaJson::HistoriaLinia(h);
                // The comma goes before an object, not after it, since the last row is not known
                // while streaming. Two runs give "[", a line break and the first object, then a
                // comma, a line break and the second.
                std::fputs(wypisane ? ",\n" : "\n", stdout);
                std::fwrite(obiekt.constData(), 1, std::size_t(obiekt.size()), stdout);
                ++wypisane;
                return true;
            }
            ++wypisane;
            // A stored text takes the column whatever the outcome, so a successful run that left
            // remarks shows them. The words for success and failure are used only when there is no
            // text.
            const QString wynik = !h.serror.isEmpty() ? TOstatniWynik::JednaLinia(h.serror)
                                  : h.Sukces() ? QCoreApplication::translate("TrybKonsolowy", "Pozytywny")
                                               : QCoreApplication::translate("TrybKonsolowy", "Negatywny");
            const QByteArray linia = Wiersz({QString::number(h.id), h.nazwa, h.dt, wynik}).toUtf8();
            std::fwrite(linia.constData(), 1, std::size_t(linia.size()), stdout);
            std::fputc('\n', stdout);
            return true;
        });
    // With no rows this follows the opening bracket directly and still makes a valid empty array.
    if (p.Json)
        std::fputs("\n]\n", stdout);
    std::fflush(stdout);
    return Sukces;
}

// Every archive of the compression tasks named (all of them when none is), read from the disk:
// one line or JSON object per archive; exit code 1 when any is damaged or a task cannot be checked.
int SprawdzArchiwa(TAplikacja &a, const TPolecenie &p)
{
    TBazaZadan baza(*a.BinDB, a.IDSYSTEMU);
    std::vector<TRekordZadania> zadania;
    int kod = Sukces;
    // With no ids given, tasks of other types are passed over in silence. An id named on the
    // command line that is not a compression task is an error below, as the user asked for that
    // very task.
    if (p.Zadania.isEmpty()) {
        for (const TRekordZadania &r : baza.Wszystkie())
            if (TKontrolaArchiwow::Kompresja(r))
                zadania.push_back(r);
    }
    for (const qint64 id : p.Zadania) {
        const std::optional<TRekordZadania> r = baza.Zadanie(id);
        // The lookup by id can return a task of another system identifier kept in the same
        // database. Such a task is treated as not found, as in the other commands that take an id.
        if (!r || r->ids != a.IDSYSTEMU) {
            Wypisz(stderr,
                   QCoreApplication::translate("TrybKonsolowy", "Nie odnaleziono zadania %1").arg(id));
            // A wrong id does not end the command: the remaining tasks are still checked, and the
            // failure is kept for the exit code.
            kod = Porazka;
        } else if (!TKontrolaArchiwow::Kompresja(*r)) {
            Wypisz(stderr,
                   QCoreApplication::translate("TrybKonsolowy", "%1 %2: to nie jest zadanie kompresji")
                       .arg(id)
                       .arg(r->nazwa));
            kod = Porazka;
        } else {
            zadania.push_back(*r);
        }
    }
    TKontrolaArchiwow kontrola(*a.BinDB, a.IDSYSTEMU);
    QJsonArray json;
    // The same test is used between archives and handed to the check itself, so a stop request is
    // also noticed during the reading of a long archive.
    const auto przerwij = [] { return TSygnalZakonczenia::Otrzymany() != 0; };
    for (const TRekordZadania &r : zadania) {
        for (const QString &archiwum : TKontrolaArchiwow::Archiwa(r)) {
            if (przerwij())
                break;
            const TKontrolaArchiwow::TWynikArchiwum w = kontrola.Sprawdz(r.id, archiwum, przerwij);
            // An archive whose reading was cut off is neither good nor damaged, so nothing is
            // printed for it. This break leaves only the inner loop; for the tasks that follow,
            // the test at the top of that loop ends them before their first archive.
            if (w.Przerwano)
                break;
            if (!w.Dobre)
                kod = Porazka;
            if (p.Json) {
                QJsonObject o{{QStringLiteral("task"), r.id},
                              {QStringLiteral("name"), r.nazwa},
                              {QStringLiteral("archive"), archiwum},
                              {QStringLiteral("ok"), w.Dobre},
                              {QStringLiteral("entries"), static_cast<qint64>(w.Wpisy)},
                              {QStringLiteral("bytes"), static_cast<qint64>(w.Bajty)}};
                if (!w.Dobre)
                    o.insert(QStringLiteral("error"), w.Opis);
                json.append(o);
            } else {
                Wypisz(stdout,
                       Wiersz({QString::number(r.id), archiwum, w.Dobre ? QStringLiteral("OK") : w.Opis}));
            }
        }
    }
    // The array is written after an interruption too, so that the results gathered so far form a
    // complete document. The signal then decides the exit code, even when a damaged archive had
    // already set it to 1.
    if (p.Json)
        WypiszJson(json);
    if (TSygnalZakonczenia::Otrzymany() != 0) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy", "Przerwano: sygnał %1")
                           .arg(TSygnalZakonczenia::Nazwa(TSygnalZakonczenia::Otrzymany())));
        return KodSygnalu(TSygnalZakonczenia::Otrzymany());
    }
    return kod;
}

// Every fixed key of the settings with its value and the file it comes from, so that an
// administrator sees what the machine-wide file gives and what a user's file overrides.
struct TWartoscUstawienia
{
    // Klucz is the section and the name joined by a dot. Zrodlo is the path of the file that gives
    // the value, or "default" when neither file has the key.
    QString Klucz, Wartosc, Zrodlo;
};

std::vector<TWartoscUstawienia> WartosciUstawien(TAplikacja &a)
{
    std::vector<TWartoscUstawienia> wynik;
    std::unique_ptr<TIniFile> ini;
    try {
        ini = std::make_unique<TIniFile>(a.SciezkaUstawien(), QString(), TIniFile::TylkoOdczyt);
    } catch (const std::exception &) {
        // A settings file that cannot be read gives an empty list instead of an error, so the
        // caller still prints the folders and paths needed to find the trouble.
        return wynik;
    }
    for (const TUstawienia::TWpis &w : TUstawienia::Tabela()) {
        // Only the two sections with program settings are listed, and a name holding "<" is passed
        // over because it is not one fixed key that could be looked up.
        if ((w.Sekcja != TUstawienia::SekcjaUstawienia && w.Sekcja != TUstawienia::SekcjaProgram)
            || w.Nazwa.contains(QLatin1Char('<')))
            continue;
        TUstawienia::TKlucz k{w.Sekcja, w.Nazwa};
        const QString zrodlo = TUstawienia::Zrodlo(*ini, k);
        // The value is read from the very file that Zrodlo names, so the two cannot disagree: no
        // source gives the built-in default, the path of the user's file gives its value, and
        // another path means the machine-wide file.
        QString wartosc = zrodlo.isEmpty() ? w.Domyslna
                          : zrodlo == ini->FileName()
                              ? ini->ReadString(w.Sekcja, w.Nazwa, QString())
                              : TUstawienia::Systemowe()->ReadString(w.Sekcja, w.Nazwa, QString());
        // The access password's hash is not shown.
        if (w.Nazwa == TUstawienia::Password.Nazwa && !wartosc.isEmpty())
            wartosc = QStringLiteral("***");
        wynik.push_back({w.Sekcja + QLatin1Char('.') + w.Nazwa, wartosc,
                         zrodlo.isEmpty() ? QStringLiteral("default") : zrodlo});
    }
    return wynik;
}

int Informacje(TAplikacja &a, bool json)
{
    const std::vector<TWartoscUstawienia> wartosci = WartosciUstawien(a);
    if (json) {
        QJsonObject ustawienia;
        for (const TWartoscUstawienia &w : wartosci)
            ustawienia.insert(w.Klucz, QJsonObject{{QStringLiteral("value"), w.Wartosc},
                                                   {QStringLiteral("source"), w.Zrodlo}});
        WypiszJson(QJsonObject{{QStringLiteral("version"), __Wersja(false)},
                               {QStringLiteral("program"), a._PATH},
                               {QStringLiteral("data"), a._PATH_DATA},
                               {QStringLiteral("database"), a.SciezkaBazy()},
                               {QStringLiteral("settings"), a.SciezkaUstawien()},
                               {QStringLiteral("system_settings"), TUstawienia::SciezkaSystemowa()},
                               {QStringLiteral("IDSYSTEMU"), a.IDSYSTEMU},
                               {QStringLiteral("values"), ustawienia}});
        return Sukces;
    }
    Wypisz(stdout, QStringLiteral("version: %1").arg(__Wersja(false)));
    Wypisz(stdout, QStringLiteral("program: %1").arg(a._PATH));
    Wypisz(stdout, QStringLiteral("data: %1").arg(a._PATH_DATA));
    Wypisz(stdout, QStringLiteral("database: %1").arg(a.SciezkaBazy()));
    Wypisz(stdout, QStringLiteral("settings: %1").arg(a.SciezkaUstawien()));
    // The path is printed even when no file lies there, marked "(brak)", so that an administrator
    // can see where the machine-wide file is looked for.
    Wypisz(stdout, QStringLiteral("system settings: %1%2")
                       .arg(TUstawienia::SciezkaSystemowa(),
                            QFileInfo::exists(TUstawienia::SciezkaSystemowa()) ? QString()
                                                                               : QStringLiteral(" (brak)")));
    Wypisz(stdout, QStringLiteral("IDSYSTEMU: %1").arg(a.IDSYSTEMU));
    for (const TWartoscUstawienia &w : wartosci)
        Wypisz(stdout, QStringLiteral("%1=%2\t(%3)").arg(w.Klucz, w.Wartosc, w.Zrodlo));
    return Sukces;
}

// The exit code comes from the result of the check and not from KodWyjscia, since a monitoring
// agent gives the numbers a meaning of its own.
int Sprawdz(const TSprawdzenie::TWynik &w, bool json)
{
    if (json)
        WypiszJson(w.Json());
    else
        Wypisz(stdout, w.Linia);
    return w.Kod;
}

// Deletes all the named tasks or none. Every id is checked before the first deletion, so for 3, 4
// and 99, where 99 does not exist, tasks 3 and 4 stay as well.
int Usun(TAplikacja &a, const QList<qint64> &ids)
{
    TBazaZadan baza(*a.BinDB, a.IDSYSTEMU);
    std::vector<qint64> usuwane;
    for (const qint64 id : ids) {
        const std::optional<TRekordZadania> r = baza.Zadanie(id);
        if (!r || r->ids != a.IDSYSTEMU) {
            Wypisz(stderr,
                   QCoreApplication::translate("TrybKonsolowy", "Nie odnaleziono zadania %1").arg(id));
            return Porazka;
        }
        // The stored state is what counts here, as this command does not take the pass lock: a
        // task may be running in another process at this moment.
        if (r->Status() == TStatusZadania::WTrakcie) {
            Wypisz(stderr, QCoreApplication::translate(
                               "TrybKonsolowy",
                               "Zadanie %1 jest w trakcie wykonywania; nie usunięto żadnego zadania.")
                               .arg(id));
            return Porazka;
        }
        usuwane.push_back(id);
    }
    baza.Usun(usuwane);
    Wypisz(stdout,
           QCoreApplication::translate("TrybKonsolowy", "Usunięte zadania: %1 (historia wykonań zostaje)")
               .arg(usuwane.size()));
    return Sukces;
}

int Eksport(TAplikacja &a, const QString &plik)
{
    const QString blad = TZadaniaJson::ZapiszPlik(*a.BinDB, a.IDSYSTEMU, plik);
    if (!blad.isEmpty()) {
        Wypisz(stderr, blad);
        return Porazka;
    }
    return Sukces;
}

// The quiet option hides the notes on entries left out and the count, but not an error. Entries
// left out do not change the exit code, as the import as a whole succeeded.
int Import(TAplikacja &a, const QString &plik, bool cichy)
{
    int dodane = 0;
    QStringList pominiete;
    const QString blad =
        TZadaniaJson::WczytajPlik(*a.BinDB, a.IDSYSTEMU, plik, a.SciezkaUstawien(), dodane, &pominiete);
    if (!blad.isEmpty()) {
        Wypisz(stderr, blad);
        return Porazka;
    }
    if (!cichy) {
        for (const QString &p : pominiete)
            Wypisz(stdout, p);
        Wypisz(stdout, QCoreApplication::translate("TrybKonsolowy", "Dodane zadania: %1").arg(dodane));
    }
    return Sukces;
}

// The compact form keeps an object on one line, and the flush hands it over at once, so a program
// reading the pipe can handle each task as soon as it ends.
void WypiszLinieJson(const QJsonObject &o)
{
    const QByteArray linia = QJsonDocument(o).toJson(QJsonDocument::Compact);
    std::fwrite(linia.constData(), 1, size_t(linia.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs the one task named by id, or everything due when id is empty, and reports on it. The caller
// must already hold the pass lock, because the tasks still marked as running are settled here as
// leftovers. The pass works in its own thread while this one waits for its end or a signal; the
// results are read only after that.
int Wykonaj(TAplikacja &a, const QString &id, TSygnalZakonczenia &sygnaly, bool postep, bool cichy,
            bool json = false)
{
    // --json: the text lines of standard output give way to one object per task and a summary.
    if (json)
        cichy = true;
    // With the defaults in place of the user's settings a pass could prune archives the
    // user's limit keeps, or run tasks outside the user's tolerance.
    if (!a.BladUstawien.isEmpty()) {
        Wypisz(stderr, QCoreApplication::translate(
                           "TrybKonsolowy", "%1\nZadania nie zostały wykonane: nie można odczytać ustawień.")
                           .arg(a.BladUstawien));
        return Porazka;
    }
    TBazaZadan baza(*a.BinDB, a.IDSYSTEMU);
    // The id is checked before the interrupted runs are settled, so a mistyped number changes
    // nothing in the database.
    if (!id.isEmpty() && !baza.Zadanie(id.toLongLong())) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy", "Nie odnaleziono zadania %1").arg(id));
        return Porazka;
    }
    // A task still marked as running was cut off by a pass that died (power loss, a killed
    // process): this pass holds the pass lock, so no other runner holds the tasks now. Each
    // such run gets its failed history row and loses its unfinished files here. The window
    // program asks about them at its start; a scheduled headless pass cannot ask, so it names
    // them every time as a failure instead of passing them over in silence.
    QStringList niezakonczone;
    const std::vector<TRekordZadania> przerwane = TZadanie::OdnotujPrzerwane(baza);
    // When one task is asked for, interrupted runs are recorded all the same but not reported as
    // failures. That lets the repeat suggested in the message end with code 0.
    if (id.isEmpty()) {
        for (const TRekordZadania &r : przerwane) {
            niezakonczone << QCoreApplication::translate(
                                 "TrybKonsolowy", "%1 %2: zadanie nie zostało zakończone przy poprzednim "
                                                  "wykonaniu; aby je powtórzyć, użyj --run %1")
                                 .arg(r.id)
                                 .arg(r.nazwa);
        }
    }
    // Progress goes to standard error, which leaves standard output to the results, and a null
    // stream switches the message texts off in quiet mode. The host is declared before the pass
    // that is given its address, so it is destroyed after it.
    TGospodarzKonsoli host(cichy ? nullptr : stdout, postep ? stderr : nullptr);
    TParametryZadania parametry = a.ParametryZadania();
    parametry.Powiadomienia.Dziennik = TDziennik::Dostepny();
    // The callback writes each object as its task is completed, not at the end of the pass, so a
    // reader can follow a long pass. The outcome name and the keys are not translated, and an
    // empty message becomes null. Dividing by 1000.0 keeps the fraction of a second: 2500 ms gives
    // 2.5.
    if (json)
        parametry.PoZadaniu = [](const TRekordZadania &r, const TWynikZadania &w, const QDateTime &start,
                                 const QDateTime &koniec) {
            const QString tekst = w.Tekst();
            WypiszLinieJson(QJsonObject{
                {QStringLiteral("id"), r.id},
                {QStringLiteral("name"), r.nazwa},
                {QStringLiteral("outcome"), TOstatniWynik::Nazwa(w.Rodzaj())},
                {QStringLiteral("message"), tekst.isEmpty() ? QJsonValue() : QJsonValue(tekst)},
                {QStringLiteral("start"), TZadaniaJson::CzasIso(TDataTekst::Tekst(start))},
                {QStringLiteral("end"), TZadaniaJson::CzasIso(TDataTekst::Tekst(koniec))},
                {QStringLiteral("duration_seconds"),
                 TZegar::Naiwny(start).msecsTo(TZegar::Naiwny(koniec)) / 1000.0},
            });
        };
    TZadanie zadanie(a.BinDB, &host, parametry);
    if (id.isEmpty())
        zadanie.UruchomOkresowy();
    else
        zadanie.UruchomNaZadanie(id);
    const int sygnal = CzekajNaPrzebieg(zadanie, sygnaly);
    // Silent when nothing ran, so that cron mails only what matters.
    // One line per task with its outcome, so that the journal of a timer reads as a log.
    if (!cichy)
        for (const QString &p : zadanie.Pozytywne())
            Wypisz(stdout, QCoreApplication::translate("TrybKonsolowy", "%1: Pozytywny").arg(p));
    // A run with warnings is done: its line goes with the others, and every entry it left out
    // is named on standard error.
    for (const TNiepowodzenie &n : zadanie.Ostrzezenia()) {
        if (!cichy)
            Wypisz(stdout,
                   QCoreApplication::translate("TrybKonsolowy", "%1 %2: Wykonano z ostrzeżeniami (%3)")
                       .arg(n.Id)
                       .arg(n.Nazwa)
                       .arg(n.Uwagi.size()));
        for (const QString &u : n.Uwagi)
            Wypisz(stderr, QStringLiteral("%1 %2: %3").arg(n.Id).arg(n.Nazwa, u));
    }
    if (zadanie.WykonaneZadania() > 0 && !cichy)
        Wypisz(stdout, QCoreApplication::translate("TrybKonsolowy", "Wykonane zadania: %1")
                           .arg(zadanie.WykonaneZadania()));
    // Tasks the schedule passed over (a skipped run, a time beyond the tolerance left as it is,
    // an unreadable time) are named too: otherwise a cron job sees success while they wait.
    QStringList pominiete;
    // Niepowodzenia() holds real failures and skipped runs together. Only the skipped ones are
    // picked here, as the failures come with BledyZadan() below.
    for (const TNiepowodzenie &n : zadanie.Niepowodzenia())
        if (n.Pominiety)
            pominiete << QStringLiteral("%1 %2: %3").arg(n.Id).arg(n.Nazwa, n.Blad);
    for (const TNiepowodzenie &n : zadanie.Zalegle())
        pominiete << QStringLiteral("%1 %2: %3").arg(n.Id).arg(n.Nazwa, n.Blad);
    // The code can only get graver from here on. Warnings in one task start it at 4, a failed,
    // skipped or unfinished task makes it 1, and a signal finally replaces it: a pass with
    // warnings that is ended by SIGTERM returns 143.
    int kod = zadanie.Ostrzezenia().isEmpty() ? Sukces : ZOstrzezeniami;
    for (const QString &blad : niezakonczone + zadanie.BledyZadan() + pominiete) {
        Wypisz(stderr, blad);
        kod = Porazka;
    }
    // An error of the pass as a whole belongs to no task, so it is in none of the lists above and
    // has to be asked for separately.
    if (!zadanie.BladPrzebiegu().isEmpty()) {
        Wypisz(stderr, zadanie.BladPrzebiegu());
        kod = Porazka;
    }
    if (sygnal != 0) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy", "Przerwano: sygnał %1")
                           .arg(TSygnalZakonczenia::Nazwa(sygnal)));
        kod = KodSygnalu(sygnal);
    }
    // The summary is written last, when the code is final, so "exit_code" equals what the process
    // returns. "skipped" adds the skipped runs and the overdue tasks: 1 and 2 give 3. This local
    // count hides the list of texts with the same name.
    if (json) {
        int pominiete = 0;
        for (const TNiepowodzenie &n : zadanie.Niepowodzenia())
            pominiete += n.Pominiety ? 1 : 0;
        WypiszLinieJson(
            QJsonObject{{QStringLiteral("summary"),
                         QJsonObject{{QStringLiteral("executed"), zadanie.WykonaneZadania()},
                                     {QStringLiteral("failed"), int(zadanie.BledyZadan().size())},
                                     {QStringLiteral("warnings"), int(zadanie.Ostrzezenia().size())},
                                     {QStringLiteral("skipped"), pominiete + int(zadanie.Zalegle().size())},
                                     {QStringLiteral("unfinished"), int(niezakonczone.size())},
                                     {QStringLiteral("exit_code"), kod}}}});
    }
    return kod;
}

// Nanoseconds since the epoch are cut to milliseconds, which is all QDateTime needs here, and
// shown in local time without the fraction.
QString CzasTekst(std::int64_t CzasNs)
{
    return QDateTime::fromMSecsSinceEpoch(CzasNs / 1000000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// These words are part of the output that scripts compare, so they are not translated.
QString RodzajWpisu(TWpisKopii::TRodzaj r)
{
    switch (r) {
    case TWpisKopii::TRodzaj::Folder:
        return QStringLiteral("folder");
    case TWpisKopii::TRodzaj::Link:
        return QStringLiteral("link");
    case TWpisKopii::TRodzaj::Plik:
        return QStringLiteral("file");
    default:
        return QStringLiteral("other");
    }
}

// One element of a JSON array that is written as its elements come.
void ElementJson(bool &pierwszy, const QJsonObject &o)
{
    // The brackets around the elements are the caller's, as is the flag, which must start as true;
    // it puts a comma before all elements but the first. Nothing is flushed here, because a
    // listing can have very many entries.
    const QByteArray b = QJsonDocument(o).toJson(QJsonDocument::Compact);
    std::fputs(pierwszy ? "\n" : ",\n", stdout);
    std::fwrite(b.constData(), 1, std::size_t(b.size()), stdout);
    pierwszy = false;
}

// Works like Wypisz but without a flush for each line; the caller flushes once at the end of the
// listing.
void Linia(const QStringList &pola)
{
    const QByteArray linia = Wiersz(pola).toUtf8();
    std::fwrite(linia.constData(), 1, std::size_t(linia.size()), stdout);
    std::fputc('\n', stdout);
}

// Names in a backup are kept as bytes, and QFile::decodeName turns them into text by the same rule
// that encodeName uses for the paths given on the command line.
QJsonObject WpisJson(const TWpisKopii &w)
{
    return QJsonObject{{QStringLiteral("path"), QFile::decodeName(QByteArray::fromStdString(w.Nazwa))},
                       {QStringLiteral("kind"), RodzajWpisu(w.Rodzaj)},
                       {QStringLiteral("size"), static_cast<qint64>(w.Rozmiar)},
                       {QStringLiteral("time"), CzasTekst(w.CzasNs)}};
}

// The task of a restore command and its backups; false (with the message written) when the
// task is not one of this installation's or makes no backups.
bool KopieZadania(TAplikacja &a, qint64 id, TRekordZadania &r, std::vector<TKopia> &kopie, bool policz)
{
    const std::optional<TRekordZadania> z = TBazaZadan(*a.BinDB, a.IDSYSTEMU).Zadanie(id);
    if (!z || z->ids != a.IDSYSTEMU) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy", "Nie odnaleziono zadania %1").arg(id));
        return false;
    }
    r = *z;
    if (!TKopieZadania::MaKopie(r.typ)) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy", "Zadanie %1 nie tworzy kopii (typ: %2)")
                           .arg(id)
                           .arg(NazwaTypu(r.typ)));
        return false;
    }
    // policz asks for the sizes and file counts. The command that prints them passes true; the
    // ones that only need to find a backup pass false and are spared the work.
    kopie = TKopieZadania::Lista(r, policz);
    // Adds to each backup what the database knows of its last check, which the list of backups
    // then shows.
    TKopieZadania::Sprawdzenia(kopie, *a.BinDB, a.IDSYSTEMU, r.id);
    return true;
}

// Finds the backup of task p.Id that p.Kiedy names. False means that the message has been written
// and kopia left untouched, so the caller only has to return the failure code.
bool JednaKopia(TAplikacja &a, const TPolecenie &p, TRekordZadania &r, TKopia &kopia)
{
    std::vector<TKopia> kopie;
    if (!KopieZadania(a, p.Id, r, kopie, false))
        return false;
    const std::optional<TKopia> k = TKopieZadania::Znajdz(kopie, p.Kiedy);
    if (!k) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy",
                                                   "Zadanie %1 nie ma kopii z %2 (zob. --backups %1)")
                           .arg(p.Id)
                           .arg(p.Kiedy));
        return false;
    }
    kopia = *k;
    return true;
}

int Kopie(TAplikacja &a, const TPolecenie &p)
{
    TRekordZadania r;
    std::vector<TKopia> kopie;
    if (!KopieZadania(a, p.Id, r, kopie, true))
        return Porazka;
    QJsonArray lista;
    for (const TKopia &k : kopie) {
        const QString rodzaj =
            k.Rodzaj == TKopia::TRodzaj::Archiwum ? QStringLiteral("archive") : QStringLiteral("folder");
        if (p.Json) {
            QJsonObject o{{QStringLiteral("date"), k.Stempel},
                          {QStringLiteral("kind"), rodzaj},
                          {QStringLiteral("size"), k.Rozmiar},
                          {QStringLiteral("files"), k.Pliki},
                          {QStringLiteral("path"), k.Sciezka}};
            // A backup with an error stays in the list with whatever is known of it. The error is
            // a field of its object in JSON and a line on standard error otherwise; the command
            // still counts as done.
            if (!k.Blad.isEmpty())
                o.insert(QStringLiteral("error"), k.Blad);
            // The last check of the archive: "sound", "damaged" (with what), "changed" since.
            if (k.Sprawdzenie != TKopia::TSprawdzenie::Brak) {
                o.insert(QStringLiteral("checked"), k.Sprawdzono);
                o.insert(QStringLiteral("check"),
                         k.Sprawdzenie == TKopia::TSprawdzenie::Dobre        ? QStringLiteral("sound")
                         : k.Sprawdzenie == TKopia::TSprawdzenie::Uszkodzone ? QStringLiteral("damaged")
                                                                             : QStringLiteral("changed"));
                if (!k.OpisSprawdzenia.isEmpty())
                    o.insert(QStringLiteral("check_error"), k.OpisSprawdzenia);
            }
            lista.append(o);
        } else {
            Wypisz(stdout, Wiersz({k.Stempel, rodzaj, QString::number(k.Rozmiar), QString::number(k.Pliki),
                                   k.Sciezka}));
        }
        if (!k.Blad.isEmpty() && !p.Json)
            Wypisz(stderr, k.Blad);
    }
    if (p.Json)
        WypiszJson(lista);
    return Sukces;
}

int Zawartosc(TAplikacja &a, const TPolecenie &p)
{
    TRekordZadania r;
    TKopia kopia;
    if (!JednaKopia(a, p, r, kopia))
        return Porazka;
    // The path is compared as bytes, like the names in the backup. Trailing slashes are removed so
    // that "docs/" and "docs" mean the same; a path of slashes alone becomes empty and lists the
    // whole backup.
    QByteArray pod = p.Sciezki.isEmpty() ? QByteArray() : QFile::encodeName(p.Sciezki.constFirst());
    while (pod.endsWith('/'))
        pod.chop(1);
    const std::string podfolder = pod.toStdString();
    bool pierwszy = true;
    if (p.Json)
        std::fputc('[', stdout);
    const QString blad = TKopieZadania::Czytaj(kopia, [&](const TWpisKopii &w) {
        // Lets through the folder itself and what lies below it. For "docs" these are "docs" and
        // "docs/a.txt", but not "docs2/a.txt", whose fifth byte is no slash. The length is tested
        // first so that this byte exists. Returning true skips the entry and goes on reading.
        if (!podfolder.empty() && w.Nazwa != podfolder
            && (w.Nazwa.size() <= podfolder.size() || w.Nazwa.compare(0, podfolder.size(), podfolder) != 0
                || w.Nazwa[podfolder.size()] != '/'))
            return true;
        if (p.Json) {
            ElementJson(pierwszy, WpisJson(w));
        } else {
            const QString nazwa = QFile::decodeName(QByteArray::fromStdString(w.Nazwa));
            Linia({RodzajWpisu(w.Rodzaj), QString::number(w.Rozmiar), CzasTekst(w.CzasNs),
                   w.Rodzaj == TWpisKopii::TRodzaj::Folder ? nazwa + QLatin1Char('/') : nazwa});
        }
        return true;
    });
    // The array is closed even when the reading broke off, so what was printed remains valid JSON;
    // the error itself goes to standard error and makes the code 1.
    if (p.Json)
        std::fputs("\n]\n", stdout);
    std::fflush(stdout);
    if (!blad.isEmpty()) {
        Wypisz(stderr, blad);
        return Porazka;
    }
    return Sukces;
}

int Szukaj(TAplikacja &a, const TPolecenie &p)
{
    TRekordZadania r;
    std::vector<TKopia> kopie;
    if (!KopieZadania(a, p.Id, r, kopie, false))
        return Porazka;
    // constFirst() needs at least one element, so the search text must be present by the time this
    // command is carried out.
    const TSzukanieKopii szukanie(p.Sciezki.constFirst());
    bool pierwszy = true;
    if (p.Json)
        std::fputc('[', stdout);
    const QStringList bledy = szukanie.Szukaj(kopie, [&](const TSzukanieKopii::TTrafienie &t) {
        if (p.Json) {
            QJsonObject o = WpisJson(t.Wpis);
            // t.Kopia is an index into the vector handed to the search, so that vector must not be
            // sorted or changed while the search runs.
            o.insert(QStringLiteral("backup"), kopie[t.Kopia].Stempel);
            ElementJson(pierwszy, o);
        } else {
            Linia({kopie[t.Kopia].Stempel, QString::number(t.Wpis.Rozmiar), CzasTekst(t.Wpis.CzasNs),
                   QFile::decodeName(QByteArray::fromStdString(t.Wpis.Nazwa))});
        }
        return true;
    });
    if (p.Json)
        std::fputs("\n]\n", stdout);
    std::fflush(stdout);
    // An error does not take back the matches already printed. Code 1 tells that the search was
    // not complete; finding nothing without any error returns 0.
    for (const QString &b : bledy)
        Wypisz(stderr, b);
    return bledy.isEmpty() ? Sukces : Porazka;
}

int Przywroc(TAplikacja &a, const TPolecenie &p)
{
    TRekordZadania r;
    TKopia kopia;
    if (!JednaKopia(a, p, r, kopia))
        return Porazka;
    TPrzywracanie::TOpcje o;
    o.Kopia = kopia;
    // A relative target is taken from the current folder of the caller and fixed as an absolute
    // path, which the description stored in the history then names as well.
    o.Cel = QFileInfo(p.Do).absoluteFilePath();
    for (const QString &s : p.Sciezki)
        o.Sciezki.push_back(QFile::encodeName(s).toStdString());
    // When neither replacing nor skipping was asked for, both files are kept, so by default a
    // restore does not overwrite what is already there.
    o.Konflikt = p.Konflikt == TPolecenie::TKonflikt::Zastap  ? TPrzywracanie::TDecyzja::Zastap
                 : p.Konflikt == TPolecenie::TKonflikt::Pomin ? TPrzywracanie::TDecyzja::Pomin
                                                              : TPrzywracanie::TDecyzja::ZachowajOba;
    o.Przerwij = [] { return TSygnalZakonczenia::Otrzymany() != 0; };
    // An encrypted backup: the password given for this run, else the task's own.
    if (TPrzywracanie::Zaszyfrowana(kopia)) {
        o.Haslo = qEnvironmentVariable("TORMELIN_ARCHIVE_PASSWORD");
        // The variable wins over the stored password, which helps when the task's password was
        // changed after the backup was made. With neither at hand Haslo stays empty.
        if (o.Haslo.isEmpty())
            o.Haslo = TSekrety(a.SciezkaUstawien())
                          .Czytaj(TKompresja::KluczHasla(a.IDSYSTEMU, r.id))
                          .value_or(QString());
    }
    const TPrzywracanie::TWynik w = TPrzywracanie::Wykonaj(o);
    for (const QString &b : w.Bledy)
        Wypisz(stderr, b);
    const QString opis = TPrzywracanie::Opis(w, kopia, o.Cel);
    // The history row is written before the outcome is looked at, so failed and interrupted
    // restores leave their trace too.
    TBazaZadan(*a.BinDB, a.IDSYSTEMU).DopiszHistorie(r, TDataTekst::Tekst(TZegar::Teraz()), w.Ok(), opis);
    Wypisz(stdout, opis);
    // The interruption is tested before Ok(). The only thing that can ask for it is a received
    // signal, so Otrzymany() has a number to name here.
    if (w.Przerwano) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy", "Przerwano: sygnał %1")
                           .arg(TSygnalZakonczenia::Nazwa(TSygnalZakonczenia::Otrzymany())));
        return KodSygnalu(TSygnalZakonczenia::Otrzymany());
    }
    return w.Ok() ? Sukces : Porazka;
}

// Gives the path of the program that shows the windows, from which the name of its lock is made.
// Null means this same executable; otherwise it is the file of that name in the same folder, so
// "gui" beside /opt/app/bin/cli gives /opt/app/bin/gui.
QString ProgramOkienkowy(const char *Nazwa)
{
    const QString ten = QCoreApplication::applicationFilePath();
    if (!Nazwa)
        return ten;
    return QFileInfo(ten).absoluteDir().filePath(QString::fromLocal8Bit(Nazwa));
}

} // namespace

// Reads argv itself because no QCoreApplication is needed for it: the answer can be had before the
// kind of application object is chosen. The program's own name in argv[0] is left out.
bool IsHeadlessCommand(int argc, char **argv)
{
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    return TLiniaPolecen::BezOkien(argumenty);
}

// The locals are destroyed in reverse order, which several of them rely on: app comes first and
// outlives everything that uses Qt, and the translator must live as long as messages are printed,
// since installTranslator keeps only its address.
int RunHeadless(int argc, char **argv, const char *WindowProgram)
{
    QCoreApplication app(argc, argv);
    // The messages speak the windows' language (TJezyk's translation, carried by the same
    // executable); the exit codes, the --json output and the texts a pass stores never change.
    QTranslator tlumaczenie;
    // The translation is installed before the arguments are parsed, so that a complaint about them
    // is already in the right language. The temporary object serves only for reading the setting.
    if (TAplikacja(QCoreApplication::applicationFilePath()).WczytajTlumaczenie(tlumaczenie))
        QCoreApplication::installTranslator(&tlumaczenie);
    QStringList argumenty = QCoreApplication::arguments();
    argumenty.removeFirst();
    const TPolecenie polecenie = TLiniaPolecen::Rozbierz(argumenty);
    if (!polecenie.Blad.isEmpty()) {
        Wypisz(stderr,
               QCoreApplication::translate("TrybKonsolowy", "%1 (zobacz --help)").arg(polecenie.Blad));
        return ZleArgumenty;
    }
    // Help and version are answered before the lock and the database are touched, so they work
    // while a pass is running or the database cannot be opened.
    if (polecenie.Rodzaj == TPolecenie::TRodzaj::Pomoc) {
        Wypisz(stdout, TLiniaPolecen::Pomoc());
        return Sukces;
    }
    if (polecenie.Rodzaj == TPolecenie::TRodzaj::Wersja) {
        Wypisz(stdout, QStringLiteral(TORMELIN_TYTUL " %1").arg(__Wersja(false)));
        return Sukces;
    }
    // An empty id is how Wykonaj is told to run everything due; only the command for a single task
    // fills it.
    const QString id =
        polecenie.Rodzaj == TPolecenie::TRodzaj::Uruchom ? QString::number(polecenie.Id) : QString();
    const bool postep = polecenie.Postep;

    const bool wykonanie = polecenie.Wykonanie();
    // From here on a stop request ends a pass cleanly instead of killing it mid-copy.
    std::unique_ptr<TSygnalZakonczenia> sygnaly;
    // For the other commands the pointer stays null and a signal ends the process in the system's
    // usual way. The long checks and restores watch for signals as well, because they ask
    // TSygnalZakonczenia::Otrzymany() while they work.
    if (wykonanie || polecenie.Rodzaj == TPolecenie::TRodzaj::Sprawdz
        || polecenie.Rodzaj == TPolecenie::TRodzaj::Przywroc)
        sygnaly = std::make_unique<TSygnalZakonczenia>();
    // Two runners must never work on the same tasks. The lock lies beside the database, so the
    // window program, a terminal and cron meet it whatever their environment; the window
    // program is also named when it runs, as it runs the tasks itself. Made before the
    // application core, the lock is let go only after the database is closed.
    TJednaInstancja przebieg(TAplikacja(QCoreApplication::applicationFilePath()).SciezkaBlokadyPrzebiegu(),
                             TJednaInstancja::Plik);
    TAplikacja aplikacja(QCoreApplication::applicationFilePath());
    if (wykonanie) {
        if (TJednaInstancja::ZajetaPrzezInny(TJednaInstancja::NazwaOkna(ProgramOkienkowy(WindowProgram)))) {
            Wypisz(stderr, QCoreApplication::translate(
                               "TrybKonsolowy",
                               "Program %1 jest uruchomiony w trybie okienkowym i sam wykonuje zadania; "
                               "polecenie odrzucono.")
                               .arg(QStringLiteral(TORMELIN_TYTUL)));
            return ProgramDziala;
        }
        // The lock file lies in the folder of the database, so on a first run that folder has to
        // be made before the lock can be taken.
        const QString folderBazy = QFileInfo(aplikacja.SciezkaBazy()).absolutePath();
        if (!TFoldery::UtworzFolderPrywatny(folderBazy)) {
            Wypisz(stderr,
                   QCoreApplication::translate("TrybKonsolowy", "Nie można utworzyć folderu danych %1")
                       .arg(folderBazy));
            return Porazka;
        }
        if (!przebieg.Zajmij()) {
            // Zajmij() fails in two ways. A lock file that could not be opened is a fault and
            // gives 1; without such an error another runner holds the lock, which gives 3 so that
            // a script can simply try later.
            if (!przebieg.BladOtwarcia().isEmpty()) {
                Wypisz(stderr, przebieg.BladOtwarcia());
                return Porazka;
            }
            Wypisz(stderr, QCoreApplication::translate(
                               "TrybKonsolowy",
                               "Inny przebieg (program okienkowy albo polecenie --run lub --run-due) "
                               "właśnie wykonuje zadania; polecenie odrzucono."));
            return ProgramDziala;
        }
    }

    if (wykonanie) {
        // A scheduled run must not wait without end for a database another process keeps locked.
        aplikacja.CzekanieNaBaze.Ograniczone = true;
        aplikacja.CzekanieNaBaze.Czekam = [](const QString &plik) {
            Wypisz(stderr, QCoreApplication::translate(
                               "TrybKonsolowy", "czekam na bazę danych %1: zablokowana przez inny proces")
                               .arg(plik));
        };
        // Lets a stop request end the wait for the database, which could otherwise last for the
        // whole time allowed.
        aplikacja.CzekanieNaBaze.Przerwij = [] { return TSygnalZakonczenia::Otrzymany() != 0; };
    }
    // The error is not reported at once. The monitoring check has to turn it into its own answer,
    // and a signal received during the wait has to be recognised first.
    const QString blad = aplikacja.Start();
    if (polecenie.Rodzaj == TPolecenie::TRodzaj::Kontrola) {
        // A monitoring agent reads only the first line and the code: every fault is UNKNOWN.
        try {
            if (!blad.isEmpty())
                return Sprawdz(TSprawdzenie::Nieznany(blad), polecenie.Json);
            if (!aplikacja.BladUstawien.isEmpty())
                return Sprawdz(TSprawdzenie::Nieznany(aplikacja.BladUstawien), polecenie.Json);
            return Sprawdz(
                TSprawdzenie::Sprawdz(*aplikacja.BinDB, aplikacja.ParametryZadania(), TZegar::Teraz()),
                polecenie.Json);
        } catch (const std::exception &e) {
            return Sprawdz(TSprawdzenie::Nieznany(QString::fromUtf8(e.what())), polecenie.Json);
        }
    }
    // Comes before the general error because a wait broken off by a signal would otherwise be
    // reported as a database failure with code 1 instead of, say, 143 for SIGTERM.
    if (wykonanie && TSygnalZakonczenia::Otrzymany() != 0) {
        Wypisz(stderr, QCoreApplication::translate("TrybKonsolowy", "Przerwano: sygnał %1")
                           .arg(TSygnalZakonczenia::Nazwa(TSygnalZakonczenia::Otrzymany())));
        return KodSygnalu(TSygnalZakonczenia::Otrzymany());
    }
    if (!blad.isEmpty()) {
        Wypisz(stderr, blad);
        return Porazka;
    }
    try {
        switch (polecenie.Rodzaj) {
        case TPolecenie::TRodzaj::Informacje:
            return Informacje(aplikacja, polecenie.Json);
        case TPolecenie::TRodzaj::Lista:
            return Lista(aplikacja, polecenie.Json);
        case TPolecenie::TRodzaj::Historia:
            return Historia(aplikacja, polecenie);
        case TPolecenie::TRodzaj::Eksport:
            return Eksport(aplikacja, polecenie.Plik);
        case TPolecenie::TRodzaj::Import:
            return Import(aplikacja, polecenie.Plik, polecenie.Cichy);
        case TPolecenie::TRodzaj::Sprawdz:
            return SprawdzArchiwa(aplikacja, polecenie);
        case TPolecenie::TRodzaj::Kopie:
            return Kopie(aplikacja, polecenie);
        case TPolecenie::TRodzaj::Zawartosc:
            return Zawartosc(aplikacja, polecenie);
        case TPolecenie::TRodzaj::Szukaj:
            return Szukaj(aplikacja, polecenie);
        case TPolecenie::TRodzaj::Przywroc:
            return Przywroc(aplikacja, polecenie);
        case TPolecenie::TRodzaj::Usun:
            return Usun(aplikacja, polecenie.Ids);
        // Only the commands that run tasks may get here, as they are sure to have sygnaly set,
        // which is dereferenced. A new kind of command needs a case of its own, or it would start
        // a pass.
        default:
            return Wykonaj(aplikacja, id, *sygnaly, postep, polecenie.Cichy, polecenie.Json);
        }
    } catch (const TBinError &e) {
        Wypisz(stderr, e.Message());
    } catch (const std::exception &e) {
        Wypisz(stderr, QString::fromLocal8Bit(e.what()));
    }
    // Every case of the switch returns, so this line is reached only after an exception whose
    // message has been written.
    return Porazka;
}

} // namespace Tormelin
