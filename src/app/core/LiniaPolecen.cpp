/*
 * Turns the arguments of the program into one checked TPolecenie and builds the help text that
 * describes them. Rozbierz first lets QCommandLineParser split the arguments, then finds the
 * single command through the table of names, then rejects options that don't belong to it, and
 * only at the end reads and checks the values of that command. Each stage relies on the ones
 * before it, so their order matters. Errors travel in the Blad text of the result: while it isn't
 * empty, the other fields may be half filled and must not be used. Nothing here runs a command or
 * prints.
 */
#include "app/core/LiniaPolecen.h"

#include "WersjaProgramu.h"
#include "platform/Wersja.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

using TRodzaj = TPolecenie::TRodzaj;

// Ties the name of a command, as the parser knows it, to the kind that Rozbierz returns. A command
// needs an entry in the table and also an option registered with the parser under the same name.
struct TOpisPolecenia
{
    // Written without the leading dashes and in plain ASCII, because it is read with fromLatin1
    // and the dashes are added only for messages.
    const char *Nazwa;
    TRodzaj Rodzaj;
};

// Names are compared whole, so "run" doesn't catch "run-due". The order of entries decides only
// the order in which commands are listed when several were given at once.
const TOpisPolecenia kPolecenia[] = {
    {"run-due", TRodzaj::UruchomNalezne},
    {"run", TRodzaj::Uruchom},
    {"list", TRodzaj::Lista},
    {"history", TRodzaj::Historia},
    {"info", TRodzaj::Informacje},
    {"export", TRodzaj::Eksport},
    {"import", TRodzaj::Import},
    {"help", TRodzaj::Pomoc},
    {"version", TRodzaj::Wersja},
    {"verify", TRodzaj::Sprawdz},
    {"backups", TRodzaj::Kopie},
    {"ls", TRodzaj::Zawartosc},
    {"find", TRodzaj::Szukaj},
    {"restore", TRodzaj::Przywroc},
    {"check", TRodzaj::Kontrola},
    {"delete", TRodzaj::Usun},
};

// Accepts whole numbers from 1 up to the limit of qint64. "0" and "-3" fail the test for a
// positive value, "12a", an empty text and an overflowing number clear ok, and "+5" would convert
// to 5, so the sign is refused separately. The result is written even when the answer is false:
// for "-3" it holds -3, so callers must look at the returned value first.
bool LiczbaDodatnia(const QString &tekst, qint64 &wynik)
{
    bool ok = false;
    wynik = tekst.toLongLong(&ok);
    return ok && wynik > 0 && !tekst.startsWith(QLatin1Char('+'));
}

} // namespace

// A single argument that begins with a dash is enough, wherever it stands and whether or not
// Rozbierz would know it, so a mistyped option also gives true. An empty list, or one with only
// plain words, gives false.
bool TLiniaPolecen::BezOkien(const QStringList &Argumenty)
{
    for (const QString &a : Argumenty)
        if (a.startsWith(QLatin1Char('-')))
            return true;
    return false;
}

// Joins a title line, a usage line and the table of descriptions with newlines, leaving none after
// the last line. The table holds source texts that are only marked for translation; each is looked
// up when the method is called, so the result follows the translators installed at that moment.
QString TLiniaPolecen::Pomoc()
{
    // A message a command or option, so that a new one adds its own line and translation.
    static const char *const kLinie[] = {
        QT_TRANSLATE_NOOP("TLiniaPolecen", "Polecenia:"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --run-due           wykonuje zadania, których termin nadszedł (jak harmonogram programu)"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --run ID            wykonuje natychmiast zadanie o numerze ID"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --list              wypisuje zadania tej instalacji"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --history           wypisuje historię wykonań, od najnowszych"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --info              wypisuje wersję, foldery, bazę danych, plik ustawień i IDSYSTEMU"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --export PLIK       zapisuje zadania tej instalacji do pliku JSON"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --import PLIK       dodaje zadania z pliku JSON (wszystkie albo żadne)"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --verify [ID...]    sprawdza archiwa zadań kompresji o numerach ID (bez numerów: wszystkich)"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --backups ID        wypisuje kopie zadania ID: datę, rodzaj, rozmiar, liczbę plików"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --ls ID --at KIEDY [ŚCIEŻKA]  wypisuje zawartość kopii (KIEDY: data kopii albo latest)"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --find ID WZORZEC   szuka nazw (*, ?) we wszystkich kopiach zadania ID"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --restore ID --at KIEDY --to FOLDER [ŚCIEŻKA...]  przywraca pliki kopii "
                          "(wszystkie,\n                      gdy nie podano ścieżek) do folderu FOLDER"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --delete ID…        usuwa zadania o podanych numerach (ich historia zostaje)"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  -h, --help          wypisuje ten opis"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --version           wypisuje wersję programu"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "Opcje:"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --postep            (z --run, --run-due) wypisuje postęp kopiowania i kompresji"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --progress          to samo co --postep"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --quiet             (z --run, --run-due) wypisuje tylko błędy, na standardowe wyjście błędów"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --json              (z --list, --history, --info, --verify, --check, --backups, "
                          "--ls, --find)\n                      jeden dokument JSON"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --json              (z --run, --run-due) jeden obiekt JSON na wiersz po każdym "
                          "zadaniu,\n                      na końcu podsumowanie"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --since DATA        (z --history) wykonania od dnia DATA (RRRR-MM-DD)"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --task ID           (z --history) wykonania zadania ID"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --limit N           (z --history) najwyżej N najnowszych wykonań"),
        QT_TRANSLATE_NOOP(
            "TLiniaPolecen",
            "  --keep-both         (z --restore, domyślnie) istniejący plik zostaje, przywrócony dostaje\n   "
            "                   nazwę „nazwa (przywrócone RRRR-MM-DD GG-MM-SS)”"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --overwrite         (z --restore) zastępuje istniejące pliki"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "  --skip-existing     (z --restore) pomija istniejące pliki"),
        QT_TRANSLATE_NOOP("TLiniaPolecen", "Monitorowanie:"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "  --check             stan zadań dla systemu monitorowania: jeden wiersz i kod "
                          "wyjścia\n                      0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (z --json: "
                          "każde zadanie)"),
        QT_TRANSLATE_NOOP("TLiniaPolecen",
                          "Kody wyjścia: 0 wykonano, 1 błąd, 2 złe argumenty, 3 program okienkowy jest "
                          "uruchomiony,\n  4 wykonano z ostrzeżeniami (bez błędów),\n  143/130/129 przerwano "
                          "sygnałem SIGTERM/SIGINT/SIGHUP."),
    };
    // Both values go into one arg() call, which fills %1 and %2 together; with two chained calls,
    // a percent marker inside the first value could be replaced by the second.
    QString tekst = QCoreApplication::translate("TLiniaPolecen", "%1 %2: tryb bez okien")
                        .arg(QStringLiteral(TORMELIN_TYTUL), __Wersja(false));
    // The name it was started by: the window program and the headless package's one alike.
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The path is empty when no QCoreApplication object exists, and the usage line still needs a
    // program name.
    if (program.isEmpty())
        program = QStringLiteral("RurozedeDudevo");
    tekst += QLatin1Char('\n')
             + QCoreApplication::translate("TLiniaPolecen", "Użycie: %1 POLECENIE [OPCJE]").arg(program);
    for (const char *linia : kLinie)
        tekst += QLatin1Char('\n') + QCoreApplication::translate("TLiniaPolecen", linia);
    return tekst;
}

// Returns at the first stage that fails, with Blad set. A result with an empty Blad has exactly
// one command, no option foreign to it, and values that passed the checks of its case below.
TPolecenie TLiniaPolecen::Rozbierz(const QStringList &Argumenty)
{
    TPolecenie p;
    QCommandLineParser parser;
    // With this mode "-list" means the same as "--list"; by default Qt would read it as the
    // separate short options l, i, s and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The third argument, the name of the value, is what makes an option take a value; options
    // built without it are plain switches. The description stays empty because Pomoc writes the
    // help itself.
    const QCommandLineOption run(QStringLiteral("run"), QString(), QStringLiteral("ID"));
    const QCommandLineOption eksport(QStringLiteral("export"), QString(),
                                     QCoreApplication::translate("TLiniaPolecen", "PLIK"));
    const QCommandLineOption import(QStringLiteral("import"), QString(),
                                    QCoreApplication::translate("TLiniaPolecen", "PLIK"));
    const QCommandLineOption pomoc(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption since(QStringLiteral("since"), QString(),
                                   QCoreApplication::translate("TLiniaPolecen", "DATA"));
    const QCommandLineOption task(QStringLiteral("task"), QString(), QStringLiteral("ID"));
    const QCommandLineOption limit(QStringLiteral("limit"), QString(), QStringLiteral("N"));
    // --postep is the older name of --progress.
    const QCommandLineOption postep(QStringList{QStringLiteral("postep"), QStringLiteral("progress")});
    const QCommandLineOption cichy(QStringLiteral("quiet"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption kopie(QStringLiteral("backups"), QString(), QStringLiteral("ID"));
    const QCommandLineOption ls(QStringLiteral("ls"), QString(), QStringLiteral("ID"));
    const QCommandLineOption find(QStringLiteral("find"), QString(), QStringLiteral("ID"));
    const QCommandLineOption restore(QStringLiteral("restore"), QString(), QStringLiteral("ID"));
    const QCommandLineOption at(QStringLiteral("at"), QString(),
                                QCoreApplication::translate("TLiniaPolecen", "KIEDY"));
    const QCommandLineOption to(QStringLiteral("to"), QString(),
                                QCoreApplication::translate("TLiniaPolecen", "FOLDER"));
    const QCommandLineOption obie(QStringLiteral("keep-both"));
    const QCommandLineOption zastap(QStringLiteral("overwrite"));
    const QCommandLineOption pomin(QStringLiteral("skip-existing"));
    // The parser keeps its own copies and finds options by name, so the local objects remain
    // usable below as keys for isSet() and value().
    for (const QCommandLineOption &o : {run, eksport, import, pomoc, since, task, limit, postep, cichy, json,
                                        kopie, ls, find, restore, at, to, obie, zastap, pomin})
        parser.addOption(o);
    // These commands take no value of their own. For "--delete 12 14" the parser sets delete and
    // leaves 12 and 14 among the positional arguments, which is how verify and delete can accept
    // several numbers.
    for (const char *nazwa : {"run-due", "list", "history", "info", "version", "verify", "check", "delete"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(nazwa)));

    // An option that needs a value but stands last can't have one. Catching it before parsing
    // gives a translated message that names the expected value, for example ID for a closing
    // "--run". Only the exact form with two dashes matches here; a closing "-run" gets the message
    // of the parser.
    if (!Argumenty.isEmpty()) {
        const QString ostatni = Argumenty.constLast();
        // The options that take a value are listed here and again in the check for repeats below;
        // a new one has to join both lists to get both checks.
        for (const QCommandLineOption *o :
             {&run, &eksport, &import, &since, &task, &limit, &kopie, &ls, &find, &restore, &at, &to})
            if (ostatni == QStringLiteral("--") + o->names().constFirst()) {
                p.Blad = QCoreApplication::translate("TLiniaPolecen", "Opcja %1 wymaga wartości (%2).")
                             .arg(ostatni, o->valueName());
                return p;
            }
    }
    // The parser skips the first item as the program name, so one is put in front; without it the
    // first real argument would be lost. Unlike process(), parse() returns false instead of ending
    // the program, and it treats help and version as ordinary options.
    if (!parser.parse(QStringList{QStringLiteral("RurozedeDudevo")} + Argumenty)) {
        // Unknown options get a message of our own; other failures, such as a value given to a
        // plain switch, keep the text of the parser.
        p.Blad = parser.unknownOptionNames().isEmpty()
                     ? parser.errorText()
                     : QCoreApplication::translate("TLiniaPolecen", "Nieznana opcja: %1")
                           .arg(parser.unknownOptionNames().join(QLatin1String(", ")));
        return p;
    }
    // --verify, --ls, --find, --restore and --delete take arguments of their own.
    const bool zPozycyjnymi = parser.isSet(ls) || parser.isSet(find) || parser.isSet(restore)
                              || parser.isSet(QStringLiteral("verify"))
                              || parser.isSet(QStringLiteral("delete"));
    // For the remaining commands a stray word is an error and isn't ignored: "--run 12 14" stops
    // here, since 12 is the value of run and 14 belongs to nothing.
    if (!zPozycyjnymi && !parser.positionalArguments().isEmpty()) {
        p.Blad = QCoreApplication::translate("TLiniaPolecen", "Nieoczekiwany argument: %1")
                     .arg(parser.positionalArguments().join(QLatin1Char(' ')));
        return p;
    }
    QStringList polecenia;
    // The whole table is walked without stopping at the first hit, so that all the given commands
    // can be counted and named in the message. An option is found by any of its names, so "-h"
    // also sets "help".
    for (const TOpisPolecenia &o : kPolecenia) {
        const QString nazwa = QString::fromLatin1(o.Nazwa);
        if (parser.isSet(nazwa)) {
            polecenia << QStringLiteral("--") + nazwa;
            p.Rodzaj = o.Rodzaj;
        }
    }
    // Rodzaj holds the last command found, which means nothing when there were several, so it goes
    // back to Brak. "--json" alone gives an empty list, while "--list --info" gives two entries.
    if (polecenia.size() != 1) {
        p.Rodzaj = TRodzaj::Brak;
        p.Blad = polecenia.isEmpty()
                     ? QCoreApplication::translate("TLiniaPolecen", "Brak polecenia.")
                     : QCoreApplication::translate("TLiniaPolecen", "Podaj jedno polecenie, a nie kilka: %1")
                           .arg(polecenia.join(QLatin1String(", ")));
        return p;
    }
    // value() returns only the last of repeated values, so "--run 1 --run 2" would quietly run 2.
    // The count of commands doesn't notice this, as run is set just once there. Repeated switches
    // are harmless and pass.
    for (const QCommandLineOption *o :
         {&run, &eksport, &import, &since, &task, &limit, &kopie, &ls, &find, &restore, &at, &to}) {
        if (parser.values(*o).size() > 1) {
            p.Blad = QCoreApplication::translate("TLiniaPolecen", "Opcja --%1 podana więcej niż raz.")
                         .arg(o->names().constFirst());
            return p;
        }
    }

    // Sets an error when the option was given but the command isn't among the listed kinds. It
    // does nothing once Blad is set, so the first misplaced option is the one reported. The
    // message uses the last name of the option, so --postep is reported as --progress.
    const auto tylkoZ = [&](const QCommandLineOption &o, std::initializer_list<TRodzaj> rodzaje,
                            const char *opis) {
        if (p.Blad.isEmpty() && parser.isSet(o)
            && std::find(rodzaje.begin(), rodzaje.end(), p.Rodzaj) == rodzaje.end())
            p.Blad = QCoreApplication::translate("TLiniaPolecen", "Opcja --%1 działa tylko z %2.")
                         .arg(o.names().constLast(), QCoreApplication::translate("TLiniaPolecen", opis));
    };
    tylkoZ(postep, {TRodzaj::Uruchom, TRodzaj::UruchomNalezne},
           QT_TRANSLATE_NOOP("TLiniaPolecen", "--run i --run-due"));
    tylkoZ(cichy, {TRodzaj::Uruchom, TRodzaj::UruchomNalezne},
           QT_TRANSLATE_NOOP("TLiniaPolecen", "--run i --run-due"));
    // The commands left out are export, import, restore, delete, help and version.
    tylkoZ(json,
           {TRodzaj::Lista, TRodzaj::Historia, TRodzaj::Informacje, TRodzaj::Sprawdz, TRodzaj::Kontrola,
            TRodzaj::Kopie, TRodzaj::Zawartosc, TRodzaj::Szukaj, TRodzaj::Uruchom, TRodzaj::UruchomNalezne},
           QT_TRANSLATE_NOOP(
               "TLiniaPolecen",
               "--list, --history, --info, --verify, --check, --backups, --ls, --find, --run i --run-due"));
    // Because of this check Kiedy stays empty for --backups and --find, which share a case with
    // --ls and --restore below.
    tylkoZ(at, {TRodzaj::Zawartosc, TRodzaj::Przywroc},
           QT_TRANSLATE_NOOP("TLiniaPolecen", "--ls i --restore"));
    for (const QCommandLineOption *o : {&to, &obie, &zastap, &pomin})
        tylkoZ(*o, {TRodzaj::Przywroc}, "--restore");
    for (const QCommandLineOption *o : {&since, &task, &limit})
        tylkoZ(*o, {TRodzaj::Historia}, "--history");
    // The values are read only after this point, so a misplaced option is reported before a
    // malformed value.
    if (!p.Blad.isEmpty())
        return p;
    p.Postep = parser.isSet(postep);
    p.Cichy = parser.isSet(cichy);
    p.Json = parser.isSet(json);

    switch (p.Rodzaj) {
    case TRodzaj::Uruchom: {
        const QString id = parser.value(run);
        // An empty value, as in "--run=", fails as a number. The length limit counts characters,
        // leading zeros included; 18 digits always fit in qint64. The parser takes the next
        // argument as the value even if it begins with a dash, so "--run --list" ends here with
        // "--list" as the bad number.
        if (!LiczbaDodatnia(id, p.Id) || id.size() > 18)
            p.Blad = QCoreApplication::translate(
                "TLiniaPolecen", "--run wymaga numeru zadania (liczby całkowitej), np. --run 12");
        break;
    }
    case TRodzaj::Usun:
        for (const QString &a : parser.positionalArguments()) {
            qint64 id = 0;
            // The first bad number ends the loop. Numbers before it stay in Ids, so the list
            // counts only while Blad is empty.
            if (!LiczbaDodatnia(a, id) || a.size() > 18) {
                p.Blad = QCoreApplication::translate(
                             "TLiniaPolecen",
                             "--delete wymaga numerów zadań, np. --delete 12 14; „%1” nim nie jest")
                             .arg(a);
                break;
            }
            // Repeats are dropped and the order of first appearance is kept: "12 14 012" gives 12
            // and 14, because numbers are compared and not texts.
            if (!p.Ids.contains(id))
                p.Ids << id;
        }
        // Deleting needs at least one explicit number. The test of Blad keeps the more exact
        // message for "--delete x", where Ids is empty too.
        if (p.Blad.isEmpty() && p.Ids.isEmpty())
            p.Blad = QCoreApplication::translate("TLiniaPolecen",
                                                 "--delete wymaga numerów zadań, np. --delete 12 14");
        break;
    case TRodzaj::Eksport:
    case TRodzaj::Import:
        p.Plik = parser.value(p.Rodzaj == TRodzaj::Eksport ? eksport : import);
        // "--export=" gives an empty name, and a name with a null character can't denote a file.
        // Whether the file exists or can be written isn't examined here.
        if (p.Plik.isEmpty() || p.Plik.contains(QChar(0)))
            p.Blad =
                QCoreApplication::translate("TLiniaPolecen", "Podaj nazwę pliku, np. --export zadania.json");
        break;
    case TRodzaj::Historia:
        if (parser.isSet(since)) {
            // Impossible days such as 2026-02-30 give an invalid date and so an error. Without
            // --since the field keeps its initial value.
            p.Od = QDate::fromString(parser.value(since), Qt::ISODate);
            if (!p.Od.isValid())
                p.Blad = QCoreApplication::translate(
                    "TLiniaPolecen", "--since wymaga daty RRRR-MM-DD, np. --since 2026-12-01");
        }
        if (parser.isSet(task) && !LiczbaDodatnia(parser.value(task), p.Zadanie))
            p.Blad = QCoreApplication::translate(
                "TLiniaPolecen", "--task wymaga numeru zadania (liczby całkowitej), np. --task 12");
        // The three checks of this case are independent and each overwrites Blad, so with a bad
        // date and a bad limit the message about the limit remains.
        if (parser.isSet(limit) && !LiczbaDodatnia(parser.value(limit), p.Limit))
            p.Blad = QCoreApplication::translate("TLiniaPolecen",
                                                 "--limit wymaga liczby dodatniej, np. --limit 20");
        break;
    case TRodzaj::Sprawdz:
        // No numbers at all is valid here, unlike for --delete: Zadania stays empty, which the
        // help describes as all tasks. Repeats are kept, so "12 12" gives two entries.
        for (const QString &a : parser.positionalArguments()) {
            qint64 id = 0;
            if (!LiczbaDodatnia(a, id) || a.size() > 18) {
                p.Blad = QCoreApplication::translate(
                             "TLiniaPolecen", "--verify przyjmuje numery zadań (liczby całkowite), nie: %1")
                             .arg(a);
                break;
            }
            p.Zadania << id;
        }
        break;
    case TRodzaj::Kopie:
    case TRodzaj::Zawartosc:
    case TRodzaj::Szukaj:
    case TRodzaj::Przywroc: {
        // The four commands share the same shape, a task number as the value of the command
        // itself, so only the option to read differs. Its name then fills the messages, where
        // arg() replaces both occurrences of %1.
        const QCommandLineOption &o = p.Rodzaj == TRodzaj::Kopie       ? kopie
                                      : p.Rodzaj == TRodzaj::Zawartosc ? ls
                                      : p.Rodzaj == TRodzaj::Szukaj    ? find
                                                                       : restore;
        const QString id = parser.value(o);
        const QString nazwa = o.names().constFirst();
        if (!LiczbaDodatnia(id, p.Id) || id.size() > 18) {
            p.Blad = QCoreApplication::translate(
                         "TLiniaPolecen", "--%1 wymaga numeru zadania (liczby całkowitej), np. --%1 12")
                         .arg(nazwa);
            break;
        }
        // Holds what follows the options: paths for --ls and --restore, the pattern for --find.
        // For "--ls 12 --at latest docs" it is just "docs", since 12 and latest are values. For
        // --backups it is empty, because positional arguments were refused earlier.
        p.Sciezki = parser.positionalArguments();
        p.Kiedy = parser.value(at);
        p.Do = parser.value(to);
        // One chain, so only the first unmet rule is reported. Here --at is checked only for being
        // present; its text is passed on unread, and a wrong date isn't noticed at this point.
        if ((p.Rodzaj == TRodzaj::Zawartosc || p.Rodzaj == TRodzaj::Przywroc) && p.Kiedy.isEmpty())
            p.Blad = QCoreApplication::translate(
                         "TLiniaPolecen",
                         "--%1 wymaga --at KIEDY (data kopii, jak wypisuje --backups, albo latest)")
                         .arg(nazwa);
        else if (p.Rodzaj == TRodzaj::Zawartosc && p.Sciezki.size() > 1)
            p.Blad = QCoreApplication::translate("TLiniaPolecen", "--ls przyjmuje najwyżej jedną ścieżkę");
        else if (p.Rodzaj == TRodzaj::Szukaj && p.Sciezki.size() != 1)
            p.Blad = QCoreApplication::translate("TLiniaPolecen",
                                                 "--find wymaga jednego wzorca, np. --find 12 '*.doc'");
        else if (p.Rodzaj == TRodzaj::Przywroc && (p.Do.isEmpty() || p.Do.contains(QChar(0))))
            p.Blad = QCoreApplication::translate("TLiniaPolecen", "--restore wymaga --to FOLDER");
        else if (int(parser.isSet(obie)) + int(parser.isSet(zastap)) + int(parser.isSet(pomin)) > 1)
            p.Blad = QCoreApplication::translate(
                "TLiniaPolecen", "Podaj jedną z opcji --keep-both, --overwrite, --skip-existing");
        // Without any of the three switches, existing files are kept alongside restored ones, so
        // --keep-both only states the default and matters just for the conflict check above. Two
        // different switches already set Blad, so the order of these tests never decides a valid
        // command.
        p.Konflikt = parser.isSet(zastap)  ? TPolecenie::TKonflikt::Zastap
                     : parser.isSet(pomin) ? TPolecenie::TKonflikt::Pomin
                                           : TPolecenie::TKonflikt::ZachowajOba;
        break;
    }
    // The other commands, such as --list or --run-due, carry no values, so the switches read above
    // already complete them.
    default:
        break;
    }
    return p;
}
