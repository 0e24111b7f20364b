/*
 * Wraps one libcurl transfer: the constructor sets the common options, the caller adds headers, a
 * body target or progress, and Wykonaj runs it and records the outcome. The static callbacks run
 * inside Wykonaj, on its thread, and find the object through the pointer registered with them.
 */
#include "update/Curl.h"

#include <mutex>

TCurl::TCurl(const std::atomic<bool> *Stop) : fStop(Stop)
{
    // Objects may be created on several threads, yet global setup must happen once.
    static std::once_flag Raz;
    std::call_once(Raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    fH = curl_easy_init();
    if (!fH)
        return;
    curl_easy_setopt(fH, CURLOPT_NOSIGNAL, 1L);
    // An empty proxy also overrides the environment's proxy variables; an empty cookie file turns
    // cookies on without reading one.
    curl_easy_setopt(fH, CURLOPT_PROXY, "");
    curl_easy_setopt(fH, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(fH, CURLOPT_CONNECTTIMEOUT_MS, PolaczenieMs);
    curl_easy_setopt(fH, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(fH, CURLOPT_LOW_SPEED_TIME, ZastojS);
    curl_easy_setopt(fH, CURLOPT_ERRORBUFFER, fBufor);
    curl_easy_setopt(fH, CURLOPT_XFERINFOFUNCTION, &TCurl::Xferinfo);
    curl_easy_setopt(fH, CURLOPT_XFERINFODATA, this);
    // Without this libcurl never calls Xferinfo, and the stop flag would go unnoticed.
    curl_easy_setopt(fH, CURLOPT_NOPROGRESS, 0L);
}

TCurl::~TCurl()
{
    if (fH)
        curl_easy_cleanup(fH);
    curl_slist_free_all(fNaglowki);
}

void TCurl::Naglowek(const char *Linia)
{
    fNaglowki = curl_slist_append(fNaglowki, Linia);
    curl_easy_setopt(fH, CURLOPT_HTTPHEADER, fNaglowki);
}

void TCurl::UstawPostep(TPostep F, void *Kontekst)
{
    fPostep = F;
    fKontekst = Kontekst;
}

void TCurl::DoPamieci(qsizetype Limit)
{
    fLimit = Limit;
    curl_easy_setopt(fH, CURLOPT_WRITEFUNCTION, &TCurl::ZapiszDoPamieci);
    curl_easy_setopt(fH, CURLOPT_WRITEDATA, this);
}

size_t TCurl::ZapiszDoPamieci(char *Dane, size_t Rozmiar, size_t Ile, void *P)
{
    auto *Ja = static_cast<TCurl *>(P);
    const qsizetype N = static_cast<qsizetype>(Rozmiar * Ile);
    // Returning 0 makes libcurl fail the transfer. With limit 1000 and 900 held, a piece of 200 is
    // dropped whole and the 900 stay.
    if (Ja->fTresc.size() + N > Ja->fLimit) {
        Ja->fZaDuzo = true;
        return 0;
    }
    Ja->fTresc.append(Dane, N);
    return static_cast<size_t>(N);
}

int TCurl::Xferinfo(void *P, curl_off_t DlTotal, curl_off_t DlNow, curl_off_t, curl_off_t)
{
    auto *Ja = static_cast<TCurl *>(P);
    if (Ja->fStop && Ja->fStop->load())
        return 1;
    if (Ja->fPostep)
        Ja->fPostep(Ja->fKontekst, DlNow, DlTotal);
    return 0;
}

bool TCurl::Wykonaj()
{
    if (!fH) {
        fBlad = QStringLiteral("Nie można utworzyć połączenia");
        return false;
    }
    fBufor[0] = '\0';
    const CURLcode Kod = curl_easy_perform(fH);
    if (Kod == CURLE_OK) {
        fBlad.clear();
        return true;
    }
    // Only a stop request counts as interrupted; an oversized body ends with a write error
    // instead.
    fPrzerwano = Kod == CURLE_ABORTED_BY_CALLBACK && fStop && fStop->load();
    fBlad = fBufor[0] ? QString::fromUtf8(fBufor) : QString::fromUtf8(curl_easy_strerror(Kod));
    return false;
}

long TCurl::StatusHttp() const
{
    long Status = 0;
    if (fH)
        curl_easy_getinfo(fH, CURLINFO_RESPONSE_CODE, &Status);
    return Status;
}
