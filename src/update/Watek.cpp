/*
 * Sends one update query from a background thread and delivers the answer as a signal. The
 * constructor prepares the address, run passes it to Wyslij with fStop as the stop flag, and
 * Odpowiedz is emitted only if a body arrived and no stop was asked for. Zatrzymaj sets the flag
 * before it waits, and has to be called from another thread.
 */
#include "update/Watek.h"

#include "update/Curl.h"

#include <QUrl>

TWatek::TWatek(const QString &AdresSerwera, const QString &Wersja, QObject *parent)
    : QThread(parent), fAdres(AdresZapytania(AdresSerwera, Wersja))
{
    // The object belongs to the thread that created it, so that thread's event loop carries out
    // the deletion.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QString TWatek::AdresZapytania(const QString &AdresSerwera, const QString &Wersja, const QString &ModId)
{
    // Encoding keeps a "&" or a space in a value from breaking up the query.
    const auto Zakoduj = [](const QString &W) { return QString::fromLatin1(QUrl::toPercentEncoding(W)); };
    QString Adres = AdresSerwera;
    // An address that already has a query, such as "u?x=1", is continued with "&".
    Adres += AdresSerwera.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    Adres += QStringLiteral("exeversion=") + Zakoduj(Wersja) + QStringLiteral("&modid=") + Zakoduj(ModId)
             + QStringLiteral("&seria=2014");
    return Adres;
}

std::optional<QString> TWatek::Wyslij(const QString &Adres, const std::atomic<bool> *Stop)
{
    TCurl C(Stop);
    if (!C.Ok())
        return std::nullopt;
    const QByteArray Url = Adres.toUtf8();
    curl_easy_setopt(C.h(), CURLOPT_URL, Url.constData());
    curl_easy_setopt(C.h(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(C.h(), CURLOPT_TIMEOUT_MS, 120000L);
    curl_easy_setopt(C.h(), CURLOPT_USERAGENT, UserAgent);
    curl_easy_setopt(C.h(), CURLOPT_FAILONERROR, 1L);
    C.DoPamieci(MaksOdpowiedz);
    C.Naglowek("Accept: text/html, */*");
    // An empty value makes libcurl leave this header out, so the POST does not wait for a "100
    // Continue".
    C.Naglowek("Expect:");
    // An empty multipart form: libcurl writes the content type with its boundary and
    // the closing delimiter as the whole body.
    curl_mime *Formularz = curl_mime_init(C.h());
    curl_easy_setopt(C.h(), CURLOPT_MIMEPOST, Formularz);
    const bool Ok = C.Wykonaj();
    // The form has to live until the transfer is over; freeing it before the test of Ok covers
    // both outcomes.
    curl_mime_free(Formularz);
    if (!Ok)
        return std::nullopt;
    return QString::fromUtf8(C.Tresc());
}

void TWatek::Zatrzymaj()
{
    fStop = true;
    requestInterruption();
    wait();
}

void TWatek::run()
{
    if (isInterruptionRequested() || fStop)
        return;
    const std::optional<QString> S = Wyslij(fAdres, &fStop);
    if (S && !fStop)
        emit Odpowiedz(*S);
}
