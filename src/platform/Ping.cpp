/*
 * Sends one HTTP POST through libcurl and turns the outcome into a text, empty on success. A
 * failed transfer is described by libcurl, a finished one by its status when that is 400 or more.
 * Each call makes and frees its own handle.
 */
#include "platform/Ping.h"

#include <curl/curl.h>

#include <mutex>

namespace {

size_t Pomin(char *, size_t rozmiar, size_t ile, void *)
{
    // Claiming every byte as handled keeps libcurl going; a smaller number would abort the
    // transfer as a write error.
    return rozmiar * ile;
}

} // namespace

QString TPing::Wyslij(const QByteArray &Url, const QByteArray &Tresc, long PolaczenieMs, long CaloscMs)
{
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL *h = curl_easy_init();
    if (!h)
        return QStringLiteral("Nie można utworzyć połączenia HTTP");
    char bledy[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, Url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Timeouts must work without signals, which would be unsafe in a program with threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, PolaczenieMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, CaloscMs);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, bledy);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer, so Tresc has to stay alive until the transfer ends.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, Tresc.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(Tresc.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Pomin);
    struct curl_slist *naglowki = curl_slist_append(nullptr, "Content-Type: text/plain; charset=utf-8");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, naglowki);
    const CURLcode kod = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    QString blad;
    if (kod != CURLE_OK)
        blad = QStringLiteral("Błąd HTTP: %1")
                   .arg(bledy[0] ? QString::fromUtf8(bledy) : QString::fromUtf8(curl_easy_strerror(kod)));
    else if (status >= 400)
        blad = QStringLiteral("HTTP %1").arg(status);
    curl_slist_free_all(naglowki);
    curl_easy_cleanup(h);
    return blad;
}
