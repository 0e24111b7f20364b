#pragma once

#include <QString>

// A logind "sleep" inhibitor lock (mode "block") held while the object lives. Where
// logind is not reachable the object holds nothing and Aktywna() is false.
class TBlokadaUspienia
{
public:
    explicit TBlokadaUspienia(const QString &powod);
    ~TBlokadaUspienia();
    TBlokadaUspienia(const TBlokadaUspienia &) = delete;
    TBlokadaUspienia &operator=(const TBlokadaUspienia &) = delete;
    bool Aktywna() const { return fFd >= 0; }

private:
    int fFd = -1;
};
