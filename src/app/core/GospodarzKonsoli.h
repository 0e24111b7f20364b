#pragma once

#include "tasks/GospodarzZadania.h"

#include <cstdio>

// The runner's host in the headless mode: no list, no tray, no timer; a message task's
// text goes to standard output and nobody is waited for.
class TGospodarzKonsoli : public TGospodarzZadania
{
public:
    explicit TGospodarzKonsoli(std::FILE *wyjscie = stdout) : fWyjscie(wyjscie) {}
    void OdswiezDrzewo() override {}
    void StartAnimacji() override {}
    void StopAnimacji() override {}
    void PokazKomunikat(const QString &tekst) override;
    void WlaczTimer() override {}

private:
    std::FILE *fWyjscie;
};
