#include "tasks/Zadanie.h"

#include "tasks/GospodarzZadania.h"

TZadanie::TZadanie(TBinDatabase *B, TGospodarzZadania *host, const TParametryZadania &p,
                   QObject *parent)
    : QThread(parent), BinDB(B), fHost(host), fParametry(p)
{
}

TZadanie::~TZadanie()
{
    requestInterruption();
    wait();
}

void TZadanie::UruchomOkresowy()
{
    WykonajZadanie.clear();
    start();
}

void TZadanie::UruchomNaZadanie(const QString &id)
{
    WykonajZadanie = id;
    start();
}

QString TZadanie::BladPrzebiegu() const
{
    return fBladPrzebiegu;
}

void TZadanie::run()
{
    if (fHost) {
        fHost->StartAnimacji();
        fHost->WlaczTimer();
    }
}
