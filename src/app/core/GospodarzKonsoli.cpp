#include "app/core/GospodarzKonsoli.h"

void TGospodarzKonsoli::PokazKomunikat(const QString &tekst)
{
    std::fprintf(fWyjscie, "Komunikat: %s\n", tekst.toUtf8().constData());
    std::fflush(fWyjscie);
}
