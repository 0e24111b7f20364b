#include "app/core/GospodarzKonsoli.h"

#include <algorithm>

void TGospodarzKonsoli::PokazKomunikat(const QString &tekst)
{
    if (!fWyjscie)
        return;
    std::fprintf(fWyjscie, "Komunikat: %s\n", tekst.toUtf8().constData());
    std::fflush(fWyjscie);
}

void TGospodarzKonsoli::Postep(const TPostep &p)
{
    if (!fPostep || p.IdZadania == 0)
        return;
    const qint64 procent =
        p.BajtyRazem > 0 ? std::clamp<qint64>(p.BajtyZrobione * 100 / p.BajtyRazem, 0, 100) : 0;
    std::fprintf(fPostep, "%s: %lld%% (%lld/%lld plików) %s\n", p.NazwaZadania.toUtf8().constData(),
                 static_cast<long long>(procent), static_cast<long long>(p.PlikiZrobione),
                 static_cast<long long>(p.PlikiRazem), p.Plik.toUtf8().constData());
    std::fflush(fPostep);
}
