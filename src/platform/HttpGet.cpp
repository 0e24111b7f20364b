/*
 * Runs one blocking GET on the calling thread and gathers the outcome in a TWynik. Pobierz hands
 * libcurl raw pointers to its locals and to the caller's options; during curl_easy_perform the
 * callbacks fill the body and the status line through them and ask whether to stop. Afterwards a
 * transfer error or a status of 400 and above becomes the error text.
 */
#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace {

size_t Zapisz(char *dane, size_t rozmiar, size_t ile, void *cel)
{
    static_cast<QByteArray *>(cel)->append(dane, static_cast<qsizetype>(rozmiar * ile));
    // Called once per piece of the body, hence the append. Returning a count other than the one
    // received makes libcurl fail the transfer.
    return rozmiar * ile;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"): after redirects it is the final one.
size_t Naglowek(char *dane, size_t rozmiar, size_t ile, void *cel)
{
    // The header data has no terminating zero, so the length must be given.
    const QByteArray linia(dane, static_cast<qsizetype>(rozmiar * ile));
    if (linia.startsWith("HTTP/"))
        *static_cast<QString *>(cel) = QString::fromLatin1(linia.trimmed());
    return rozmiar * ile;
}

int Postep(void *przerwij, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *f = static_cast<const std::function<bool()> *>(przerwij);
    // A non-zero answer ends the transfer with CURLE_ABORTED_BY_CALLBACK, which Pobierz reports as
    // an interruption.
    return (*f)() ? 1 : 0;
}

void InicjujCurl()
{
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

THttpGet::TWynik THttpGet::Pobierz(const QByteArray &url, const TOpcje &opcje)
{
    TWynik wynik;
    InicjujCurl();
    CURL *h = curl_easy_init();
    if (!h) {
        wynik.Blad = QStringLiteral("Nie można utworzyć połączenia HTTP");
        return wynik;
    }
    char bledy[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Time-outs must not rely on signals, which are unsuitable in a program with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, opcje.PolaczenieMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, opcje.CaloscMs);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, bledy);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Zapisz);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &wynik.Tresc);
    QString liniaStatusu;
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Naglowek);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &liniaStatusu);
    if (opcje.Przerwij) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Postep);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::function<bool()> *>(&opcje.Przerwij));
        // libcurl leaves the progress callback uncalled unless this option is switched off.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
    struct curl_slist *naglowki = curl_slist_append(nullptr, "Accept: text/html,*/*");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, naglowki);

    const CURLcode kod = curl_easy_perform(h);
    // Read even after a failure, so a transfer cut off in its body can carry both Status 200 and
    // an error text.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &wynik.Status);
    if (kod != CURLE_OK) {
        const QString opis = bledy[0] ? QString::fromUtf8(bledy) : QString::fromUtf8(curl_easy_strerror(kod));
        wynik.Blad = kod == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("Przerwano żądanie HTTP")
                                                      : QStringLiteral("Błąd HTTP: %1").arg(opis);
    } else if (wynik.Status >= 400) {
        // With 404 and "HTTP/1.1 404 Not Found" the whole line is the text; if the line lacks the
        // number, it is "HTTP 404".
        wynik.Blad = liniaStatusu.contains(QString::number(wynik.Status))
                         ? liniaStatusu
                         : QStringLiteral("HTTP %1").arg(wynik.Status);
    }
    // libcurl does not copy the list, so it may be freed only once the transfer is over.
    curl_slist_free_all(naglowki);
    curl_easy_cleanup(h);
    return wynik;
}
