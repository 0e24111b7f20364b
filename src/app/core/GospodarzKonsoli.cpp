/*
 * Prints task messages and progress as UTF-8 lines, flushing after each so that a pipe or log
 * shows them at once.
 */
#include "app/core/GospodarzKonsoli.h"

#include <QCoreApplication>

#include <algorithm>

void TGospodarzKonsoli::PokazKomunikat(const QString &tekst)
{
    if (!fWyjscie)
        return;
    const QString linia = QCoreApplication::translate("TGospodarzKonsoli", "Komunikat: %1").arg(tekst);
    std::fprintf(fWyjscie, "%s\n", linia.toUtf8().constData());
    std::fflush(fWyjscie);
}

void TGospodarzKonsoli::Postep(const TPostep &p)
{
    if (!fPostep || p.IdZadania == 0)
        return;
    // An unknown total shows 0%; 150 of 200 bytes gives 75.
    const qint64 procent =
        p.BajtyRazem > 0 ? std::clamp<qint64>(p.BajtyZrobione * 100 / p.BajtyRazem, 0, 100) : 0;
    // One arg() call fills all places together, so a "%1" inside a task or file name stays plain
    // text.
    const QString linia = QCoreApplication::translate("TGospodarzKonsoli", "%1: %2% (%3/%4 plików) %5")
                              .arg(p.NazwaZadania, QString::number(procent), QString::number(p.PlikiZrobione),
                                   QString::number(p.PlikiRazem), p.Plik);
    std::fprintf(fPostep, "%s\n", linia.toUtf8().constData());
    std::fflush(fPostep);
}
