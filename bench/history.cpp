// History window timings on a large history: opening the window, searches and a reordering
// by name, each until the list shows its result, and the peak memory of the process.
// Usage: bench_history DATABASE IDS [runs]
#include "db/BinDatabase.h"
#include "reports/HistoriaModel.h"
#include "reports/ZapytanieHistorii.h"
#include "reports/fRaporty.h"

#include "SzczytPamieci.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

void CzekajNaListe(const TfRaporty &okno)
{
    // Sleeps between looks (at most 10 ms late), so the waiting takes no processor time from
    // the search thread.
    if (!QTest::qWaitFor([&okno] { return !okno.Szuka(); }, 600000))
        std::fprintf(stderr, "the search did not end within 10 minutes\n");
    // The rows the view shows are read when it paints.
    QCoreApplication::processEvents();
}

// Processor time of the whole process (all threads), in ms: what a search costs on an idle
// machine, apart from the waiting that other load adds to the wall time.
double CzasProcesora()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3)
           + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_history DATABASE IDS [runs]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication app(argc, argv);
    const QString plik = QString::fromLocal8Bit(argv[1]);
    const QString ids = QString::fromLocal8Bit(argv[2]);
    const int przebiegi = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QTemporaryDir dane;
    const QString folder = dane.path() + QLatin1Char('/');

    TBinDatabase db(QStringLiteral("SQLite"), QString(), QString(), QString(), plik);
    std::vector<double> otwarcie;
    std::vector<std::vector<double>> szukanie(4);
    std::vector<std::vector<double>> procesor(4);
    std::vector<double> otwarcieCpu;
    const char *slowa[] = {"łódź", "BRAK MIEJSCA", "nie-ma-takiego", "zadanie 7"};
    std::vector<double> sortowanie;
    int wierszy = 0;
    for (int p = 0; p < przebiegi; ++p) {
        QElapsedTimer t;
        t.start();
        double cpu = CzasProcesora();
        auto okno = std::make_unique<TfRaporty>(db, ids, folder);
        okno->resize(900, 650);
        okno->show();
        if (!QTest::qWaitForWindowExposed(okno.get()))
            return 1;
        CzekajNaListe(*okno);
        otwarcie.push_back(double(t.nsecsElapsed()) / 1e6);
        otwarcieCpu.push_back(CzasProcesora() - cpu);
        wierszy = okno->Model->rowCount();
        if (p == 0)
            std::printf("peak_after_open_mib %.1f\n", SzczytMiB());

        for (int s = 0; s < 4; ++s) {
            t.restart();
            cpu = CzasProcesora();
            okno->ESzukaj->setText(QString::fromUtf8(slowa[s]));
            // The 300 ms pause after typing is the window's choice, not the search's cost.
            okno->Szukaj();
            CzekajNaListe(*okno);
            szukanie[std::size_t(s)].push_back(double(t.nsecsElapsed()) / 1e6);
            procesor[std::size_t(s)].push_back(CzasProcesora() - cpu);
            std::printf("search \"%s\": %d rows\n", slowa[s], okno->Model->rowCount());
        }
        okno->ESzukaj->clear();
        okno->Szukaj();
        CzekajNaListe(*okno);
        if (p == 0)
            std::printf("peak_after_search_mib %.1f\n", SzczytMiB());
        t.restart();
        okno->KliknijNaglowek(TZapytanieHistorii::kNazwa);
        CzekajNaListe(*okno);
        sortowanie.push_back(double(t.nsecsElapsed()) / 1e6);
        if (p == 0)
            std::printf("peak_after_sort_mib %.1f\n", SzczytMiB());
        okno->KliknijNaglowek(TZapytanieHistorii::kZnacznik);
        CzekajNaListe(*okno);
        okno->close();
    }
    std::printf("rows %d\n", wierszy);
    std::printf("open_ms %.0f cpu_ms %.0f\n", Mediana(otwarcie), Mediana(otwarcieCpu));
    for (int s = 0; s < 4; ++s)
        std::printf("search_ms \"%s\" %.0f cpu_ms %.0f\n", slowa[s], Mediana(szukanie[std::size_t(s)]),
                    Mediana(procesor[std::size_t(s)]));
    std::printf("sort_by_name_ms %.0f\n", Mediana(sortowanie));
    std::printf("peak_mib %.1f\n", SzczytMiB());
    return 0;
}
