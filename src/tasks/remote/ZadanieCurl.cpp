/*
 * Carries out one libcurl request, on its own handle or on one lent by the caller, and turns the
 * outcome into a status, headers, a body and an error in the user's words. The constructor and the
 * setters prepare the request, then Wykonaj() runs it, during which libcurl calls back into the
 * static functions with this object as their user pointer. libcurl also keeps pointers to the
 * error buffer and the posted data, so the object has to stay in place until the transfer ends.
 */
#include "tasks/remote/ZadanieCurl.h"

#include "platform/LicznikPostepu.h"

#include <QIODevice>

#include <curl/curl.h>

#include <mutex>

namespace {

void InicjujCurl()
{
    // Concurrent first requests wait here until the global setup is complete; later ones pass
    // straight through.
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QByteArray TZadanieCurl::TOdpowiedz::Naglowek(const QByteArray &Nazwa) const
{
    // Names are stored in lower case, so the argument must be too: etag is found, ETag is not. Of
    // repeated headers the first wins, and a missing one gives an empty array.
    for (const auto &N : Naglowki)
        if (N.first == Nazwa)
            return N.second;
    return QByteArray();
}

TZadanieCurl::TZadanieCurl(const QByteArray &Url, CURL *Uchwyt) : fUrl(Url)
{
    InicjujCurl();
    if (Uchwyt) {
        // Clears the options of the previous request but keeps the open connections, which is the
        // point of sharing the handle.
        curl_easy_reset(Uchwyt);
        fH = Uchwyt;
        fWlasny = false;
    } else {
        fH = curl_easy_init();
    }
    // The constructor cannot return an error, so a missing handle is reported by Wykonaj().
    if (!fH)
        return;
    curl_easy_setopt(fH, CURLOPT_URL, fUrl.constData());
    curl_easy_setopt(fH, CURLOPT_PROTOCOLS_STR, "http,https,sftp");
    // A redirect is not followed; its 3xx status reaches the caller like any other.
    curl_easy_setopt(fH, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this libcurl may use signals for timeouts, which does not work in a program with
    // several threads.
    curl_easy_setopt(fH, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(fH, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering mid-transfer is given up after a minute of silence.
    curl_easy_setopt(fH, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // There is no limit on the total time, so a long upload that keeps moving is not cut. The
    // silence ends as CURLE_OPERATION_TIMEDOUT, which Opis() marks for another attempt.
    curl_easy_setopt(fH, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(fH, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(fH, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(fH, CURLOPT_ERRORBUFFER, fBledy);
    curl_easy_setopt(fH, CURLOPT_WRITEFUNCTION, &TZadanieCurl::Pisz);
    curl_easy_setopt(fH, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(fH, CURLOPT_HEADERFUNCTION, &TZadanieCurl::Naglowki);
    curl_easy_setopt(fH, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(fH, CURLOPT_XFERINFOFUNCTION, &TZadanieCurl::Postep);
    curl_easy_setopt(fH, CURLOPT_XFERINFODATA, this);
    // Progress calls are off by default, and without them neither the counter nor a stop would
    // work.
    curl_easy_setopt(fH, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(fH, CURLOPT_UPLOAD_BUFFERSIZE, 2L * 1024 * 1024);
    // WebDAV and S3 servers speak HTTP/1.1 alike; an aborted HTTP/2 stream tells less.
    curl_easy_setopt(fH, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
}

TZadanieCurl::~TZadanieCurl()
{
    if (fH && fWlasny)
        curl_easy_cleanup(fH);
    // A shared handle keeps its connections; nothing of this object may stay set on it.
    else if (fH)
        curl_easy_reset(fH);
    // Freed only now that the handle no longer refers to the list.
    curl_slist_free_all(fNaglowki);
    fHaslo.fill('\0');
}

void TZadanieCurl::Naglowek(const QByteArray &Linia)
{
    // curl_slist_append copies the text, so Linia may be a temporary.
    fNaglowki = curl_slist_append(fNaglowki, Linia.constData());
}

void TZadanieCurl::Metoda(const QByteArray &Nazwa)
{
    fMetoda = Nazwa;
    // Changes only the verb: data given to WyslijDane() would go out as POST, and after
    // Metoda("PROPFIND") the same body goes out as PROPFIND.
    curl_easy_setopt(fH, CURLOPT_CUSTOMREQUEST, fMetoda.constData());
}

void TZadanieCurl::WyslijZ(QIODevice *Zrodlo, qint64 Rozmiar)
{
    fZrodlo = Zrodlo;
    fDoWyslania = Rozmiar;
    fRozmiar = Rozmiar;
    // The body starts at the device's current position, not necessarily at 0, and Przewin() counts
    // from here. The device is borrowed and must stay open until Wykonaj() returns.
    fStart = Zrodlo->pos();
    // An authentication round may need the body again from its start.
    curl_easy_setopt(fH, CURLOPT_SEEKFUNCTION, &TZadanieCurl::Przewin);
    curl_easy_setopt(fH, CURLOPT_SEEKDATA, this);
    curl_easy_setopt(fH, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(fH, CURLOPT_READFUNCTION, &TZadanieCurl::Czytaj);
    curl_easy_setopt(fH, CURLOPT_READDATA, this);
    curl_easy_setopt(fH, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(Rozmiar));
    // A server that never answers "100 Continue" costs this much per upload, not a second.
    curl_easy_setopt(fH, CURLOPT_EXPECT_100_TIMEOUT_MS, 300L);
}

void TZadanieCurl::WyslijDane(const QByteArray &Dane)
{
    // libcurl does not copy posted data, so the member keeps it alive for the transfer.
    fDane = Dane;
    fPozycjaDanych = 0;
    curl_easy_setopt(fH, CURLOPT_POSTFIELDS, fDane.constData());
    curl_easy_setopt(fH, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(fDane.size()));
}

void TZadanieCurl::BezTresci()
{
    // Gives a HEAD request unless Metoda() names another verb; either way no answer body is read.
    curl_easy_setopt(fH, CURLOPT_NOBODY, 1L);
}

void TZadanieCurl::PlikCA(const QString &Plik)
{
    // An empty path leaves libcurl's default certificate authorities in force.
    if (Plik.isEmpty())
        return;
    fCA = Plik.toLocal8Bit();
    curl_easy_setopt(fH, CURLOPT_CAINFO, fCA.constData());
}

void TZadanieCurl::Logowanie(const QString &Uzytkownik, const QString &Haslo)
{
    fUzytkownik = Uzytkownik.toUtf8();
    fHaslo = Haslo.toUtf8();
    if (!fUzytkownik.isEmpty())
        curl_easy_setopt(fH, CURLOPT_USERNAME, fUzytkownik.constData());
    if (!fHaslo.isEmpty())
        curl_easy_setopt(fH, CURLOPT_PASSWORD, fHaslo.constData());
}

void TZadanieCurl::Limit(qint64 KiBs)
{
    // 512 KiB/s becomes 524288 bytes per second; 0 or less means no limit. Only sending is slowed.
    if (KiBs > 0)
        curl_easy_setopt(fH, CURLOPT_MAX_SEND_SPEED_LARGE, static_cast<curl_off_t>(KiBs * 1024));
}

void TZadanieCurl::Przerwanie(std::function<bool()> Przerwij, TLicznikPostepu *Postep)
{
    fPrzerwij = std::move(Przerwij);
    fPostep = Postep;
}

size_t TZadanieCurl::Czytaj(char *Bufor, size_t Rozmiar, size_t Ile, void *Ja)
{
    auto *z = static_cast<TZadanieCurl *>(Ja);
    // Never hands over more than the announced size, even if the file has grown. With 100000 bytes
    // to send and room for 65536, the calls give 65536, 34464 and then 0, which ends the body.
    const qint64 Chce = std::min<qint64>(static_cast<qint64>(Rozmiar * Ile), z->fDoWyslania);
    if (Chce <= 0)
        return 0;
    const qint64 N = z->fZrodlo->read(Bufor, Chce);
    if (N <= 0) {
        // A file that shrank or cannot be read must not end as a short, complete-looking upload.
        z->fBladOdczytu = true;
        return CURL_READFUNC_ABORT;
    }
    z->fDoWyslania -= N;
    return static_cast<size_t>(N);
}

int TZadanieCurl::Przewin(void *Ja, long long Pozycja, int Skad)
{
    auto *z = static_cast<TZadanieCurl *>(Ja);
    // Only absolute positions within the body are accepted. If the body began at byte 10 of the
    // device, position 0 seeks to 10.
    if (Skad != SEEK_SET || Pozycja < 0 || Pozycja > z->fRozmiar || !z->fZrodlo->seek(z->fStart + Pozycja))
        return CURL_SEEKFUNC_CANTSEEK;
    // The remaining count has to move with the position, or Czytaj() would end the repeated body
    // too early.
    z->fDoWyslania = z->fRozmiar - Pozycja;
    return CURL_SEEKFUNC_OK;
}

size_t TZadanieCurl::Pisz(char *Dane, size_t Rozmiar, size_t Ile, void *Ja)
{
    auto *z = static_cast<TZadanieCurl *>(Ja);
    // Answers here are listings and error documents; a server sending more is not one of ours.
    if (z->fOdp.Tresc.size() > 64 * 1024 * 1024)
        return 0;
    // The size is tested before appending, so the body can exceed 64 MiB by one chunk. Returning 0
    // for a non-empty chunk makes libcurl fail with a write error.
    z->fOdp.Tresc.append(Dane, static_cast<qsizetype>(Rozmiar * Ile));
    return Rozmiar * Ile;
}

size_t TZadanieCurl::Naglowki(char *Dane, size_t Rozmiar, size_t Ile, void *Ja)
{
    auto *z = static_cast<TZadanieCurl *>(Ja);
    // HTTP gives one line per call; an SFTP quote command's answer comes as several at once.
    for (QByteArray Linia : QByteArray(Dane, static_cast<qsizetype>(Rozmiar * Ile)).split('\n')) {
        Linia = Linia.trimmed();
        // A status line opens a new answer, for example after 100 Continue or an authentication
        // round, so only the headers of the last one are kept.
        if (Linia.startsWith("HTTP/")) {
            z->fOdp.Naglowki.clear();
        } else {
            // Splits at the first colon, so a value may contain more of them; lines with no colon
            // or no name are skipped.
            const int D = Linia.indexOf(':');
            if (D > 0)
                z->fOdp.Naglowki.append({Linia.left(D).trimmed().toLower(), Linia.mid(D + 1).trimmed()});
        }
    }
    return Rozmiar * Ile;
}

int TZadanieCurl::Postep(void *Ja, long long, long long, long long, long long Wyslane)
{
    auto *z = static_cast<TZadanieCurl *>(Ja);
    // libcurl reports a running total while the counter takes increments: 300 and then 500 add 300
    // and 200. If the total falls back because the body is resent, nothing is added until it
    // passes the old maximum.
    if (z->fPostep && Wyslane > z->fWyslane) {
        z->fPostep->DodajBajty(Wyslane - z->fWyslane);
        z->fWyslane = Wyslane;
    }
    // A nonzero result makes libcurl end with CURLE_ABORTED_BY_CALLBACK.
    return z->fPrzerwij && z->fPrzerwij() ? 1 : 0;
}

TZadanieCurl::TOdpowiedz TZadanieCurl::Wykonaj()
{
    fOdp = TOdpowiedz();
    if (!fH) {
        fOdp.Blad = QStringLiteral("Nie można utworzyć połączenia.");
        return fOdp;
    }
    fBledy[0] = '\0';
    fBladOdczytu = false;
    // Set here because the list is complete only once all the Naglowek() calls have been made.
    if (fNaglowki)
        curl_easy_setopt(fH, CURLOPT_HTTPHEADER, fNaglowki);
    const CURLcode Kod = curl_easy_perform(fH);
    fOdp.Kod = Kod;
    // An answer such as 404 is still CURLE_OK and leaves Blad empty, so the caller has to judge
    // Status itself.
    curl_easy_getinfo(fH, CURLINFO_RESPONSE_CODE, &fOdp.Status);
    if (Kod != CURLE_OK) {
        // Tested first, since an abort from Czytaj() has the same code as a user's stop and Opis()
        // would call it one.
        if (fBladOdczytu) {
            fOdp.Blad = QStringLiteral("Nie można odczytać pliku archiwum podczas wysyłania.");
        } else {
            fOdp.Blad = Opis(Kod, QString::fromUtf8(fBledy), fOdp.Ponow);
        }
    }
    return fOdp;
}

QString TZadanieCurl::Opis(int Kod, const QString &Szczegoly, bool &Ponow)
{
    // Only codes that another attempt may cure set this to true; unknown ones do not.
    Ponow = false;
    const QString S = Szczegoly.isEmpty() ? QString::fromUtf8(curl_easy_strerror(CURLcode(Kod))) : Szczegoly;
    switch (Kod) {
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Przerwano");
    case CURLE_COULDNT_RESOLVE_HOST:
        Ponow = true;
        return QStringLiteral("Nie znaleziono serwera o tej nazwie (%1).").arg(S);
    case CURLE_COULDNT_CONNECT:
        Ponow = true;
        return QStringLiteral("Serwer nie przyjmuje połączeń (wyłączony, zły port lub zapora) (%1).").arg(S);
    case CURLE_OPERATION_TIMEDOUT:
        Ponow = true;
        return QStringLiteral("Serwer przestał odpowiadać (%1).").arg(S);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSH:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        Ponow = true;
        return QStringLiteral("Połączenie z serwerem zostało przerwane (%1).").arg(S);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral(
                   "Serwer nie przeszedł weryfikacji: jego certyfikat lub klucz nie jest zaufany (%1).")
            .arg(S);
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Nie można odczytać pliku certyfikatu CA (%1).").arg(S);
    case CURLE_SSL_CONNECT_ERROR:
        // A handshake can fail because the line was cut, whereas a certificate that failed
        // verification above would fail again.
        Ponow = true;
        return QStringLiteral("Nie udało się zestawić połączenia szyfrowanego (%1).").arg(S);
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("Serwer odrzucił logowanie lub odmówił dostępu: sprawdź użytkownika, hasło i "
                              "uprawnienia (%1).")
            .arg(S);
    case CURLE_REMOTE_DISK_FULL:
        return QStringLiteral("Brak miejsca na serwerze (%1).").arg(S);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("Na serwerze nie ma takiego pliku lub folderu (%1).").arg(S);
    case CURLE_UPLOAD_FAILED:
        // This code covers many causes, so only the message can tell a full disk, which is not
        // worth retrying.
        if (S.contains(QLatin1String("full"), Qt::CaseInsensitive)
            || S.contains(QLatin1String("space"), Qt::CaseInsensitive))
            return QStringLiteral("Brak miejsca na serwerze (%1).").arg(S);
        Ponow = true;
        return QStringLiteral("Serwer nie przyjął pliku (%1).").arg(S);
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("Serwer odrzucił polecenie (%1).").arg(S);
    default:
        return QStringLiteral("Błąd połączenia z serwerem: %1").arg(S);
    }
}
