/*
 * Writes message texts and the progress of a pass to two C streams that the caller hands in and
 * that are not closed here; a null stream turns its output off. The reports of one task share a
 * clock started at its first report, from which the rate and the time left are worked out. A
 * report with task id 0 ends the series: it closes the line still open on a terminal and forgets
 * the task, so that the next report starts the clock anew.
 */
#include "app/core/GospodarzKonsoli.h"

#include <QCoreApplication>

#include <algorithm>

#include <unistd.h>

void TGospodarzKonsoli::PokazKomunikat(const QString &tekst)
{
    if (!fWyjscie)
        return;
    const QString linia = QCoreApplication::translate("TGospodarzKonsoli", "Komunikat: %1").arg(tekst);
    std::fprintf(fWyjscie, "%s\n", linia.toUtf8().constData());
    std::fflush(fWyjscie);
}

TGospodarzKonsoli::TGospodarzKonsoli(std::FILE *wyjscie, std::FILE *postep)
    : fWyjscie(wyjscie), fPostep(postep), fTerminal(postep && isatty(fileno(postep)) == 1)
{
}

namespace {

// Divides by 1024 up to TiB, where the bound on i keeps the index inside the table: 500 gives "500
// B", 1536 gives "1.5 KiB".
QString Wielkosc(double b)
{
    const char *const jednostki[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int i = 0;
    while (b >= 1024 && i < 4) {
        b /= 1024;
        ++i;
    }
    return QStringLiteral("%1 %2").arg(b, 0, 'f', i == 0 ? 0 : 1).arg(QString::fromLatin1(jednostki[i]));
}

} // namespace

void TGospodarzKonsoli::Postep(const TPostep &p)
{
    if (!fPostep)
        return;
    if (p.IdZadania == 0) {
        if (fLiniaOtwarta)
            std::fputc('\n', fPostep);
        fLiniaOtwarta = false;
        fZadanie = 0;
        std::fflush(fPostep);
        return;
    }
    if (p.IdZadania != fZadanie) {
        fZadanie = p.IdZadania;
        fCzas.start();
    }
    // No total gives 0 instead of a division by zero, and a count that outgrows its total (300 of
    // 200 bytes) stays at 100.
    const qint64 procent =
        p.BajtyRazem > 0 ? std::clamp<qint64>(p.BajtyZrobione * 100 / p.BajtyRazem, 0, 100) : 0;
    QString linia = QCoreApplication::translate("TGospodarzKonsoli", "%1: %2% (%3/%4 plików) %5")
                        .arg(p.NazwaZadania, QString::number(procent), QString::number(p.PlikiZrobione),
                             QString::number(p.PlikiRazem), p.Plik);
    const double sekundy = fCzas.elapsed() / 1000.0;
    // The rate is the average since the task's first report, left out during the first second.
    // With 50 of 200 MiB done in 10 s it is 5 MiB/s, and the 150 MiB left take 30 s, shown as
    // "0:30".
    if (sekundy >= 1 && p.BajtyZrobione > 0) {
        const double tempo = p.BajtyZrobione / sekundy;
        const qint64 zostalo =
            p.BajtyRazem > p.BajtyZrobione ? qint64((p.BajtyRazem - p.BajtyZrobione) / tempo) : 0;
        linia += QCoreApplication::translate("TGospodarzKonsoli", ", %1/s, zostało %2:%3")
                     .arg(Wielkosc(tempo))
                     .arg(zostalo / 60)
                     .arg(zostalo % 60, 2, 10, QLatin1Char('0'));
    }
    if (fTerminal) {
        // One line, drawn again in place; the rest of the old one is cleared.
        std::fprintf(fPostep, "\r%s\x1b[K", linia.toUtf8().constData());
        fLiniaOtwarta = true;
    } else {
        std::fprintf(fPostep, "%s\n", linia.toUtf8().constData());
    }
    std::fflush(fPostep);
}
