// Runs one compression task outside the program, for the tests that end a process half way and
// for timing the archive writer.
//   tormelin_pomocnik_kompresji TYP ZRODLO CEL NAZWA STEMPEL [LIMIT] [LISTA] [POMIN] [WIEK] [WOLNO_MS]
//   tormelin_pomocnik_kompresji sprawdz ARCHIWUM     (the check --verify makes; exit 1 when damaged)
// TORMELIN_BEZ_SPRAWDZANIA=1 leaves out the read-back of the new archive.
#include "tasks/archive/Kompresja.h"
#include "tasks/archive/SprawdzenieZip.h"

#include <QFile>

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    const QStringList A = App.arguments();
    if (A.size() == 3 && A[1] == QLatin1String("sprawdz")) {
        // TORMELIN_ROZPAKUJ=1: every entry inflated, as the read-back of a first run does.
        const std::vector<bool> Wszystkie(qgetenv("TORMELIN_ROZPAKUJ") == "1" ? 10'000'000 : 0, true);
        TSprawdzenieZip::TOpcje O;
        O.Rozpakuj = &Wszystkie;
        const TSprawdzenieZip::TWynik W = TSprawdzenieZip::Sprawdz(QFile::encodeName(A[2]).toStdString(), O);
        std::printf("%s\n", W.Dobre ? "OK" : W.Opis().c_str());
        return W.Dobre ? 0 : 1;
    }
    if (A.size() < 6) {
        std::fprintf(stderr,
                     "użycie: %s TYP ZRODLO CEL NAZWA STEMPEL [LIMIT] [LISTA] [POMIN] [WIEK] [WOLNO_MS]\n",
                     argv[0]);
        return 2;
    }
    TKompresja::TDane D;
    D.Typ = A[1].toInt();
    D.Zrodlo = A[2];
    D.Cel = A[3];
    D.NazwaBezpieczna = A[4];
    D.Stempel = A[5];
    D.Limit = A.value(6, QStringLiteral("30")).toInt();
    D.ZrodloLista = A.value(7);
    D.Pomin = A.value(8);
    D.CzasWaznosci = A.value(9);
    D.Sprawdzaj = qgetenv("TORMELIN_BEZ_SPRAWDZANIA") != "1";
    const int Wolno = A.value(10, QStringLiteral("0")).toInt();
    if (Wolno > 0)
        D.Przerwij = [Wolno] {
            QThread::msleep(static_cast<unsigned long>(Wolno));
            return false;
        };
    const TKompresja::TWynik W = TKompresja::Wykonaj(D);
    std::printf("archiwum: %s\n", qPrintable(W.Archiwum));
    for (const QString &U : W.Uwagi)
        std::printf("uwaga: %s\n", qPrintable(U));
    if (!W.Blad.isEmpty()) {
        std::printf("błąd: %s\n", qPrintable(W.Blad));
        return 1;
    }
    return 0;
}
