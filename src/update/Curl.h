#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <curl/curl.h>

// One libcurl easy handle with the settings every request of this area shares: no
// proxy, no signals, an explicit connect time-out, a stall limit instead of a total
// time-out (installers are large), cookies kept for the handle's life, and a stop flag
// checked while the transfer runs.
class TCurl
{
public:
    explicit TCurl(const std::atomic<bool> *Stop = nullptr);
    ~TCurl();
    TCurl(const TCurl &) = delete;
    TCurl &operator=(const TCurl &) = delete;

    CURL *h() const { return fH; }
    bool Ok() const { return fH != nullptr; }

    void Naglowek(const char *Linia);
    // Performs the request; true on success. A stop request counts as failure and is
    // reported by Przerwano().
    [[nodiscard]] bool Wykonaj();
    bool Przerwano() const { return fPrzerwano; }
    QString Blad() const { return fBlad; }
    long StatusHttp() const;

    // Keeps the body in memory, at most Limit bytes; a longer one fails the request.
    void DoPamieci(qsizetype Limit);
    const QByteArray &Tresc() const { return fTresc; }
    bool ZaDuzo() const { return fZaDuzo; }

    // Called with (bytes so far, announced total or 0) from the transfer.
    using TPostep = void (*)(void *Kontekst, qint64 Teraz, qint64 Calosc);
    void UstawPostep(TPostep F, void *Kontekst);

    static constexpr long PolaczenieMs = 30000;
    // A transfer slower than 1 byte/s for this long is given up.
    static constexpr long ZastojS = 120;

private:
    static size_t ZapiszDoPamieci(char *Dane, size_t Rozmiar, size_t Ile, void *P);
    static int Xferinfo(void *P, curl_off_t DlTotal, curl_off_t DlNow, curl_off_t, curl_off_t);

    CURL *fH = nullptr;
    curl_slist *fNaglowki = nullptr;
    const std::atomic<bool> *fStop = nullptr;
    TPostep fPostep = nullptr;
    void *fKontekst = nullptr;
    bool fPrzerwano = false;
    QByteArray fTresc;
    qsizetype fLimit = 0;
    bool fZaDuzo = false;
    QString fBlad;
    char fBufor[CURL_ERROR_SIZE] = {};
};
