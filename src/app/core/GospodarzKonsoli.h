#pragma once

#include "tasks/GospodarzZadania.h"

#include <QElapsedTimer>

#include <cstdio>

// The runner's host in the headless mode: no list, no tray, no timer; a message task's
// text goes to standard output and nobody is waited for. With a progress stream, the
// progress of copies and archives is written there, one line each time it comes.
class TGospodarzKonsoli : public TGospodarzZadania
{
public:
    // On a terminal the progress is one line drawn over and over, with the rate and the time
    // left; elsewhere (a file, the journal) it is plain lines.
    explicit TGospodarzKonsoli(std::FILE *wyjscie = stdout, std::FILE *postep = nullptr);
    void OdswiezDrzewo() override {}
    void StartAnimacji() override {}
    void StopAnimacji() override {}
    void PokazKomunikat(const QString &tekst) override;
    void WlaczTimer() override {}
    bool ChcePostepu() const override { return fPostep != nullptr; }
    void Postep(const TPostep &p) override;

private:
    std::FILE *fWyjscie;
    std::FILE *fPostep;
    bool fTerminal = false;
    bool fLiniaOtwarta = false;
    qint64 fZadanie = 0;
    QElapsedTimer fCzas;
};
