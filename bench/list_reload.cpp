// Reload time of the task list with many tasks: the query, the rows of the model and the
// first paint of the view. Run through bench/list_reload.sh.
#include "app/core/Aplikacja.h"
#include "db/BinDatabase.h"
#include "ui/list/Drzewo.h"
#include "ui/list/GospodarzListy.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Stands in for the window that hosts the list: it reports no active runner and ignores requests
// to run a task, so the timings cover the list alone.
struct TBezRunnera : TGospodarzListy
{
    bool RunnerAktywny() const override { return false; }
    void WykonajNatychmiast(const QString &) override {}
    void PoZapisieZadania() override {}
};

// Takes a copy, so sorting leaves the caller's samples in order. The vector must not be empty;
// main() runs at least one pass. With an even count the upper middle value is returned: 1, 2, 3, 4
// gives 3.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    const int liczba = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int powtorzenia = argc > 2 ? std::max(1, atoi(argv[2])) : 15;

    QTemporaryDir dir;
    // Set before TAplikacja starts, so whatever follows the XDG variables stays in the temporary
    // directory.
    qputenv("XDG_DATA_HOME", (dir.path() + "/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    // No such file has to exist: the constructor takes only its folder.
    TAplikacja app(dir.path() + "/RurozedeDudevo");
    const QString blad = app.Start();
    if (!blad.isEmpty()) {
        std::fprintf(stderr, "start: %s\n", qPrintable(blad));
        return 1;
    }
    TBinDatabase &db = *app.BinDB;
    // One transaction for all rows; otherwise SQLite would commit after each INSERT and the
    // preparation would take far longer.
    db.BeginTransaction();
    // Every date is valid, as days and hours run from 10 to 19 and months from 01 to 09. For i =
    // 12 it is 2027-04-12 12:00:00, with cykl -13, typ 12 and status 2.
    for (int i = 0; i < liczba; ++i)
        db.ExecSQL(
            QStringLiteral(
                "INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo,cel,"
                "kodbat,zrodlo_lista) VALUES ('%1','Zadanie numer %2','20%3-0%4-1%5 1%6:00:00',%7,%8,%9,"
                "'/home/uzytkownik/dane/%2','/media/kopie/%2','echo %2','/a/\r\n/b/')")
                .arg(app.IDSYSTEMU)
                .arg(i)
                .arg(25 + i % 10)
                .arg(1 + i % 9)
                .arg(i % 10)
                .arg(i % 10)
                .arg(i % 2 ? 1 : -13)
                .arg(i % 17)
                .arg(i % 5));
    db.Commit();

    TBezRunnera host;
    QMainWindow okno;
    TListaZadan lista(&okno, app, &host);
    lista.Zainstaluj();
    okno.resize(1280, 800);
    okno.show();
    (void)QTest::qWaitForWindowExposed(&okno);

    std::vector<double> przeladowanie, zPozycja, sortowane, malowanie;
    QElapsedTimer t;
    for (int r = 0; r < powtorzenia; ++r) {
        // The previous pass ended sorted by column 2, so database order is restored before the
        // clock starts.
        lista.UstawSortowanie(-1, false);
        t.start();
        lista.Odswiez();
        przeladowanie.push_back(t.nsecsElapsed() / 1e6);

        // With the list scrolled to its middle, the next reload has a real top row to keep.
        lista.Drzewo->PrzewinDoGory(liczba / 2);
        t.start();
        lista.OdswiezDrzewo(true);
        zPozycja.push_back(t.nsecsElapsed() / 1e6);

        lista.UstawSortowanie(2, true);
        t.start();
        lista.Odswiez();
        sortowane.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        // repaint() paints before it returns, while update() would only queue the work and leave
        // it outside the measurement.
        lista.Drzewo->viewport()->repaint();
        malowanie.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("tasks: %d, runs: %d (median ms)\n", lista.Model->rowCount(), powtorzenia);
    std::printf("reload (Odswiez), database order: %8.1f\n", Mediana(przeladowanie));
    std::printf("reload keeping the top row:       %8.1f\n", Mediana(zPozycja));
    std::printf("reload sorted by name, DESC:      %8.1f\n", Mediana(sortowane));
    std::printf("repaint of the visible rows:      %8.1f\n", Mediana(malowanie));
    return 0;
}
