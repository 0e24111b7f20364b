#include "app/core/LiniaPolecen.h"

#include "WersjaProgramu.h"
#include "platform/Wersja.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

using TRodzaj = TPolecenie::TRodzaj;

struct TOpisPolecenia
{
    const char *Nazwa;
    TRodzaj Rodzaj;
};

const TOpisPolecenia kPolecenia[] = {
    {"run-due", TRodzaj::UruchomNalezne}, {"run", TRodzaj::Uruchom},     {"list", TRodzaj::Lista},
    {"history", TRodzaj::Historia},       {"info", TRodzaj::Informacje}, {"export", TRodzaj::Eksport},
    {"import", TRodzaj::Import},          {"help", TRodzaj::Pomoc},      {"version", TRodzaj::Wersja},
};

bool LiczbaDodatnia(const QString &tekst, qint64 &wynik)
{
    bool ok = false;
    wynik = tekst.toLongLong(&ok);
    return ok && wynik > 0 && !tekst.startsWith(QLatin1Char('+'));
}

} // namespace

bool TLiniaPolecen::BezOkien(const QStringList &Argumenty)
{
    for (const QString &a : Argumenty)
        if (a.startsWith(QLatin1Char('-')))
            return true;
    return false;
}

QString TLiniaPolecen::Pomoc()
{
    return QCoreApplication::translate(
               "TLiniaPolecen",
               "%1 %2: tryb bez okien\n"
               "Użycie: RurozedeDudevo POLECENIE [OPCJE]\n"
               "Polecenia:\n"
               "  --run-due           wykonuje zadania, których termin nadszedł (jak harmonogram programu)\n"
               "  --run ID            wykonuje natychmiast zadanie o numerze ID\n"
               "  --list              wypisuje zadania tej instalacji\n"
               "  --history           wypisuje historię wykonań, od najnowszych\n"
               "  --info              wypisuje wersję, foldery, bazę danych, plik ustawień i IDSYSTEMU\n"
               "  --export PLIK       zapisuje zadania tej instalacji do pliku JSON\n"
               "  --import PLIK       dodaje zadania z pliku JSON (wszystkie albo żadne)\n"
               "  -h, --help          wypisuje ten opis\n"
               "  --version           wypisuje wersję programu\n"
               "Opcje:\n"
               "  --postep            (z --run, --run-due) wypisuje postęp kopiowania i kompresji\n"
               "  --quiet             (z --run, --run-due) wypisuje tylko błędy, na standardowe wyjście "
               "błędów\n"
               "  --json              (z --list, --history, --info) jeden dokument JSON\n"
               "  --since DATA        (z --history) wykonania od dnia DATA (RRRR-MM-DD)\n"
               "  --task ID           (z --history) wykonania zadania ID\n"
               "  --limit N           (z --history) najwyżej N najnowszych wykonań\n"
               "Kody wyjścia: 0 wykonano, 1 błąd, 2 złe argumenty, 3 program okienkowy jest uruchomiony,\n"
               "  4 wykonano z ostrzeżeniami (bez błędów),\n"
               "  143/130/129 przerwano sygnałem SIGTERM/SIGINT/SIGHUP.")
        .arg(QStringLiteral(TORMELIN_TYTUL), __Wersja(false));
}

TPolecenie TLiniaPolecen::Rozbierz(const QStringList &Argumenty)
{
    TPolecenie p;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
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
    const QCommandLineOption postep(QStringLiteral("postep"));
    const QCommandLineOption cichy(QStringLiteral("quiet"));
    const QCommandLineOption json(QStringLiteral("json"));
    for (const QCommandLineOption &o : {run, eksport, import, pomoc, since, task, limit, postep, cichy, json})
        parser.addOption(o);
    for (const char *nazwa : {"run-due", "list", "history", "info", "version"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(nazwa)));

    if (!Argumenty.isEmpty()) {
        const QString ostatni = Argumenty.constLast();
        for (const QCommandLineOption *o : {&run, &eksport, &import, &since, &task, &limit})
            if (ostatni == QStringLiteral("--") + o->names().constFirst()) {
                p.Blad = QCoreApplication::translate("TLiniaPolecen", "Opcja %1 wymaga wartości (%2).")
                             .arg(ostatni, o->valueName());
                return p;
            }
    }
    if (!parser.parse(QStringList{QStringLiteral("RurozedeDudevo")} + Argumenty)) {
        p.Blad = parser.unknownOptionNames().isEmpty()
                     ? parser.errorText()
                     : QCoreApplication::translate("TLiniaPolecen", "Nieznana opcja: %1")
                           .arg(parser.unknownOptionNames().join(QLatin1String(", ")));
        return p;
    }
    if (!parser.positionalArguments().isEmpty()) {
        p.Blad = QCoreApplication::translate("TLiniaPolecen", "Nieoczekiwany argument: %1")
                     .arg(parser.positionalArguments().join(QLatin1Char(' ')));
        return p;
    }
    QStringList polecenia;
    for (const TOpisPolecenia &o : kPolecenia) {
        const QString nazwa = QString::fromLatin1(o.Nazwa);
        if (parser.isSet(nazwa)) {
            polecenia << QStringLiteral("--") + nazwa;
            p.Rodzaj = o.Rodzaj;
        }
    }
    if (polecenia.size() != 1) {
        p.Rodzaj = TRodzaj::Brak;
        p.Blad = polecenia.isEmpty()
                     ? QCoreApplication::translate("TLiniaPolecen", "Brak polecenia.")
                     : QCoreApplication::translate("TLiniaPolecen", "Podaj jedno polecenie, a nie kilka: %1")
                           .arg(polecenia.join(QLatin1String(", ")));
        return p;
    }
    for (const QCommandLineOption *o : {&run, &eksport, &import, &since, &task, &limit}) {
        if (parser.values(*o).size() > 1) {
            p.Blad = QCoreApplication::translate("TLiniaPolecen", "Opcja --%1 podana więcej niż raz.")
                         .arg(o->names().constFirst());
            return p;
        }
    }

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
    tylkoZ(json, {TRodzaj::Lista, TRodzaj::Historia, TRodzaj::Informacje},
           QT_TRANSLATE_NOOP("TLiniaPolecen", "--list, --history i --info"));
    for (const QCommandLineOption *o : {&since, &task, &limit})
        tylkoZ(*o, {TRodzaj::Historia}, "--history");
    if (!p.Blad.isEmpty())
        return p;
    p.Postep = parser.isSet(postep);
    p.Cichy = parser.isSet(cichy);
    p.Json = parser.isSet(json);

    switch (p.Rodzaj) {
    case TRodzaj::Uruchom: {
        const QString id = parser.value(run);
        if (!LiczbaDodatnia(id, p.Id) || id.size() > 18)
            p.Blad = QCoreApplication::translate(
                "TLiniaPolecen", "--run wymaga numeru zadania (liczby całkowitej), np. --run 12");
        break;
    }
    case TRodzaj::Eksport:
    case TRodzaj::Import:
        p.Plik = parser.value(p.Rodzaj == TRodzaj::Eksport ? eksport : import);
        if (p.Plik.isEmpty() || p.Plik.contains(QChar(0)))
            p.Blad =
                QCoreApplication::translate("TLiniaPolecen", "Podaj nazwę pliku, np. --export zadania.json");
        break;
    case TRodzaj::Historia:
        if (parser.isSet(since)) {
            p.Od = QDate::fromString(parser.value(since), Qt::ISODate);
            if (!p.Od.isValid())
                p.Blad = QCoreApplication::translate(
                    "TLiniaPolecen", "--since wymaga daty RRRR-MM-DD, np. --since 2026-12-01");
        }
        if (parser.isSet(task) && !LiczbaDodatnia(parser.value(task), p.Zadanie))
            p.Blad = QCoreApplication::translate(
                "TLiniaPolecen", "--task wymaga numeru zadania (liczby całkowitej), np. --task 12");
        if (parser.isSet(limit) && !LiczbaDodatnia(parser.value(limit), p.Limit))
            p.Blad = QCoreApplication::translate("TLiniaPolecen",
                                                 "--limit wymaga liczby dodatniej, np. --limit 20");
        break;
    default:
        break;
    }
    return p;
}
