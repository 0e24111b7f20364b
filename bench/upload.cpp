// One copy off the machine of the archives in a folder, for bench/upload.sh: the target comes
// from the environment (BENCH_URL, BENCH_USER, BENCH_SECRET, BENCH_ENDPOINT, BENCH_CA,
// BENCH_HOME), the archives' prefix from the first argument.
#include "tasks/remote/KopiaZdalna.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_upload PREFIX\n");
        return 2;
    }
    TKopiaZdalna::TDane D;
    D.Cel.Adres = qEnvironmentVariable("BENCH_URL");
    D.Cel.Uzytkownik = qEnvironmentVariable("BENCH_USER");
    D.Cel.Haslo = qEnvironmentVariable("BENCH_SECRET");
    D.Cel.Endpoint = qEnvironmentVariable("BENCH_ENDPOINT");
    D.Cel.StylSciezki = true;
    D.Cel.PlikCA = qEnvironmentVariable("BENCH_CA");
    D.Cel.Domowy = qEnvironmentVariable("BENCH_HOME");
    D.Cel.Zachowaj = 0;
    D.Prefiks = QString::fromLocal8Bit(argv[1]);
    QElapsedTimer T;
    T.start();
    const TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(D);
    std::fprintf(stderr, "%s\n%s\n", qPrintable(W.Uwagi.join(QLatin1Char('\n'))), qPrintable(W.Blad));
    std::printf("%.3f\n", T.elapsed() / 1000.0);
    return W.Ok() ? 0 : 1;
}
