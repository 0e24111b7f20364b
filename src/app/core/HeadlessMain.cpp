#include "app/EntryPoints.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "app/core/GospodarzKonsoli.h"
#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "platform/JednaInstancja.h"
#include "platform/SygnalZakonczenia.h"
#include "platform/Wersja.h"
#include "tasks/Zadanie.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/CzasPozostaly.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OdczytHistorii.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Zegar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>

namespace Tormelin {

namespace {

enum KodWyjscia { Sukces = 0, Porazka = 1, ZleArgumenty = 2, ProgramDziala = 3 };

// The shell's convention for a process ended by a signal.
int KodSygnalu(int sygnal)
{
    return 128 + sygnal;
}

// Runs the pass to its end while the signals that ask the program to end are received: the
// first one stops the pass, which completes its running task as failed with the reason.
// Returns the signal's number, 0 when none came.
int CzekajNaPrzebieg(TZadanie &zadanie, TSygnalZakonczenia &sygnaly)
{
    QEventLoop petla;
    QObject::connect(&zadanie, &QThread::finished, &petla, &QEventLoop::quit);
    QObject::connect(&sygnaly, &TSygnalZakonczenia::Zakonczenie, &petla, [&zadanie](int numer) {
        zadanie.Przerwij(QStringLiteral("Przerwano: sygnał %1").arg(TSygnalZakonczenia::Nazwa(numer)));
    });
    if (!zadanie.isFinished())
        petla.exec();
    zadanie.wait();
    return TSygnalZakonczenia::Otrzymany();
}

void Wypisz(std::FILE *f, const QString &tekst)
{
    std::fputs(tekst.toUtf8().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

QString Pomoc()
{
    return QStringLiteral(
        TORMELIN_TYTUL " %1: tryb bez okien\n"
        "Użycie: RurozedeDudevo POLECENIE\n"
        "  --run-due   wykonuje zadania, których termin nadszedł (jak harmonogram programu)\n"
        "  --run ID    wykonuje natychmiast zadanie o numerze ID\n"
        "  --postep    (po --run lub --run-due) wypisuje postęp kopiowania i kompresji\n"
        "  --list      wypisuje zadania tej instalacji\n"
        "  --history   wypisuje historię wykonań, od najnowszych\n"
        "  --info      wypisuje wersję, foldery, bazę danych, plik ustawień i IDSYSTEMU\n"
        "  --help      wypisuje ten opis\n"
        "Kody wyjścia: 0 wykonano, 1 błąd, 2 złe argumenty, 3 program okienkowy jest uruchomiony,\n"
        "  143/130/129 przerwano sygnałem SIGTERM/SIGINT/SIGHUP.")
        .arg(__Wersja(false));
}

QString NazwaTypu(int typ)
{
    const QString lista = TKody::TypNazwaListy(typ);
    return lista.isEmpty() ? TKody::TypNazwaEdytora(typ) : lista;
}

int Lista(TAplikacja &a)
{
    for (const TRekordZadania &r : TBazaZadan(*a.BinDB, a.IDSYSTEMU).Wszystkie()) {
        Wypisz(stdout, QStringList{QString::number(r.id), r.nazwa, r.dt,
                                   TCzasPozostaly::Tekst(r.dt, TZegar::Teraz()),
                                   TKody::CyklNazwa(r.cykl), NazwaTypu(r.typ), TKody::StatusNazwa(r.status)}
                           .join(QLatin1Char('\t')));
    }
    return Sukces;
}

int Historia(TAplikacja &a)
{
    // Streamed row by row: the history may hold millions of runs. One flush at the end.
    TOdczytHistorii(a.BinDB->FileName(), a.IDSYSTEMU)
        .Kazdy(QStringLiteral("dt DESC, id DESC"), [](const TRekordHistorii &h) {
            const QString wynik = !h.serror.isEmpty() ? h.serror
                                  : h.Sukces()        ? QStringLiteral("Pozytywny")
                                                      : QStringLiteral("Negatywny");
            const QByteArray linia =
                QStringList{QString::number(h.id), h.nazwa, h.dt, wynik}.join(QLatin1Char('\t')).toUtf8();
            std::fwrite(linia.constData(), 1, std::size_t(linia.size()), stdout);
            std::fputc('\n', stdout);
        });
    std::fflush(stdout);
    return Sukces;
}

int Informacje(TAplikacja &a)
{
    Wypisz(stdout, QStringLiteral("version: %1").arg(__Wersja(false)));
    Wypisz(stdout, QStringLiteral("program: %1").arg(a._PATH));
    Wypisz(stdout, QStringLiteral("data: %1").arg(a._PATH_DATA));
    Wypisz(stdout, QStringLiteral("database: %1").arg(a.SciezkaBazy()));
    Wypisz(stdout, QStringLiteral("settings: %1").arg(a.SciezkaUstawien()));
    Wypisz(stdout, QStringLiteral("IDSYSTEMU: %1").arg(a.IDSYSTEMU));
    return Sukces;
}

int Wykonaj(TAplikacja &a, const QString &id, TSygnalZakonczenia &sygnaly, bool postep)
{
    // With the defaults in place of the user's settings a pass could prune archives the
    // user's limit keeps, or run tasks outside the user's tolerance.
    if (!a.BladUstawien.isEmpty()) {
        Wypisz(stderr, QStringLiteral("%1\nZadania nie zostały wykonane: nie można odczytać ustawień.")
                           .arg(a.BladUstawien));
        return Porazka;
    }
    TBazaZadan baza(*a.BinDB, a.IDSYSTEMU);
    if (!id.isEmpty() && !baza.Zadanie(id.toLongLong())) {
        Wypisz(stderr, QStringLiteral("Nie odnaleziono zadania %1").arg(id));
        return Porazka;
    }
    // A task still marked as running was cut off by a pass that died (power loss, a killed
    // process): no other runner holds the tasks now. The window program asks about them at
    // its start; a scheduled headless pass cannot ask, so it names them every time as a
    // failure instead of passing them over in silence.
    QStringList niezakonczone;
    if (id.isEmpty()) {
        for (const TRekordZadania &r : baza.Uruchomione()) {
            niezakonczone << QStringLiteral("%1 %2: zadanie nie zostało zakończone przy poprzednim "
                                            "wykonaniu; aby je powtórzyć, użyj --run %1")
                                 .arg(r.id)
                                 .arg(r.nazwa);
        }
    }
    TGospodarzKonsoli host(stdout, postep ? stderr : nullptr);
    TZadanie zadanie(a.BinDB, &host, a.ParametryZadania());
    if (id.isEmpty())
        zadanie.UruchomOkresowy();
    else
        zadanie.UruchomNaZadanie(id);
    const int sygnal = CzekajNaPrzebieg(zadanie, sygnaly);
    // Silent when nothing ran, so that cron mails only what matters.
    if (zadanie.WykonaneZadania() > 0)
        Wypisz(stdout, QStringLiteral("Wykonane zadania: %1").arg(zadanie.WykonaneZadania()));
    // Tasks the schedule passed over (a skipped run, a time beyond the tolerance left as it is,
    // an unreadable time) are named too: otherwise a cron job sees success while they wait.
    QStringList pominiete;
    for (const TNiepowodzenie &n : zadanie.Niepowodzenia())
        if (n.Pominiety)
            pominiete << QStringLiteral("%1 %2: %3").arg(n.Id).arg(n.Nazwa, n.Blad);
    for (const TNiepowodzenie &n : zadanie.Zalegle())
        pominiete << QStringLiteral("%1 %2: %3").arg(n.Id).arg(n.Nazwa, n.Blad);
    int kod = Sukces;
    for (const QString &blad : niezakonczone + zadanie.BledyZadan() + pominiete) {
        Wypisz(stderr, blad);
        kod = Porazka;
    }
    if (!zadanie.BladPrzebiegu().isEmpty()) {
        Wypisz(stderr, zadanie.BladPrzebiegu());
        kod = Porazka;
    }
    if (sygnal != 0) {
        Wypisz(stderr, QStringLiteral("Przerwano: sygnał %1").arg(TSygnalZakonczenia::Nazwa(sygnal)));
        kod = KodSygnalu(sygnal);
    }
    return kod;
}

} // namespace

bool IsHeadlessCommand(int argc, char **argv)
{
    return argc > 1 && std::strncmp(argv[1], "--", 2) == 0;
}

int RunHeadless(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    const QString polecenie = argumenty.value(0);
    const bool postep = (polecenie == QLatin1String("--run") || polecenie == QLatin1String("--run-due"))
                        && argumenty.size() > 1 && argumenty.last() == QLatin1String("--postep");
    if (postep)
        argumenty.removeLast();
    static const QStringList bezArgumentu = {QStringLiteral("--run-due"), QStringLiteral("--list"),
                                            QStringLiteral("--history"), QStringLiteral("--info"),
                                            QStringLiteral("--help")};
    QString id;
    if (polecenie == QLatin1String("--run")) {
        static const QRegularExpression liczba(QStringLiteral("^[0-9]{1,18}$"));
        if (argumenty.size() != 2 || !liczba.match(argumenty[1]).hasMatch()) {
            Wypisz(stderr, QStringLiteral("--run wymaga numeru zadania (liczby całkowitej), np. --run 12"));
            return ZleArgumenty;
        }
        id = QString::number(argumenty[1].toLongLong());
    } else if (!bezArgumentu.contains(polecenie) || argumenty.size() != 1) {
        Wypisz(stderr, QStringLiteral("Nieznane polecenie: %1\n").arg(argumenty.join(QLatin1Char(' '))) + Pomoc());
        return ZleArgumenty;
    }
    if (polecenie == QLatin1String("--help")) {
        Wypisz(stdout, Pomoc());
        return Sukces;
    }

    const bool wykonanie = polecenie == QLatin1String("--run") || polecenie == QLatin1String("--run-due");
    // From here on a stop request ends a pass cleanly instead of killing it mid-copy.
    std::unique_ptr<TSygnalZakonczenia> sygnaly;
    if (wykonanie)
        sygnaly = std::make_unique<TSygnalZakonczenia>();
    const QString muteks = TJednaInstancja::NazwaMuteksu(QCoreApplication::applicationFilePath());
    // Two runners must never work on the same tasks: the window program holds its lock for
    // its whole life, and one headless pass at a time holds a lock of its own.
    TJednaInstancja przebieg(muteks + QStringLiteral("run"));
    if (wykonanie) {
        if (TJednaInstancja::ZajetaPrzezInny(muteks)) {
            Wypisz(stderr, QStringLiteral("Program " TORMELIN_TYTUL " jest uruchomiony w trybie okienkowym "
                                          "i sam wykonuje zadania; polecenie odrzucono."));
            return ProgramDziala;
        }
        if (!przebieg.Zajmij()) {
            Wypisz(stderr, QStringLiteral("Inne polecenie --run lub --run-due właśnie wykonuje zadania; "
                                          "polecenie odrzucono."));
            return ProgramDziala;
        }
    }

    TAplikacja aplikacja(QCoreApplication::applicationFilePath());
    if (wykonanie) {
        // A scheduled run must not wait without end for a database another process keeps locked.
        aplikacja.CzekanieNaBaze.Ograniczone = true;
        aplikacja.CzekanieNaBaze.Czekam = [](const QString &plik) {
            Wypisz(stderr, QStringLiteral("czekam na bazę danych %1: zablokowana przez inny proces").arg(plik));
        };
        aplikacja.CzekanieNaBaze.Przerwij = [] { return TSygnalZakonczenia::Otrzymany() != 0; };
    }
    const QString blad = aplikacja.Start();
    if (wykonanie && TSygnalZakonczenia::Otrzymany() != 0) {
        Wypisz(stderr, QStringLiteral("Przerwano: sygnał %1").arg(TSygnalZakonczenia::Nazwa(TSygnalZakonczenia::Otrzymany())));
        return KodSygnalu(TSygnalZakonczenia::Otrzymany());
    }
    if (!blad.isEmpty()) {
        Wypisz(stderr, blad);
        return Porazka;
    }
    try {
        if (polecenie == QLatin1String("--info"))
            return Informacje(aplikacja);
        if (polecenie == QLatin1String("--list"))
            return Lista(aplikacja);
        if (polecenie == QLatin1String("--history"))
            return Historia(aplikacja);
        return Wykonaj(aplikacja, id, *sygnaly, postep);
    } catch (const TBinError &e) {
        Wypisz(stderr, e.Message());
    } catch (const std::exception &e) {
        Wypisz(stderr, QString::fromLocal8Bit(e.what()));
    }
    return Porazka;
}

} // namespace Tormelin
