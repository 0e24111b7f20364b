#include "platform/Poczta.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace {

void InicjujCurl()
{
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only the address between angle brackets, if the setting holds "Name <address>".
QByteArray Adres(const QString &s)
{
    const qsizetype l = s.indexOf(QLatin1Char('<'));
    const qsizetype p = s.indexOf(QLatin1Char('>'), l + 1);
    const QString a = l >= 0 && p > l ? s.mid(l + 1, p - l - 1) : s;
    return a.trimmed().toUtf8();
}

bool AdresPoprawny(const QByteArray &a)
{
    // CR, LF and angle brackets would let a setting add SMTP commands or headers.
    return a.contains('@') && !a.contains('\r') && !a.contains('\n') && !a.contains('<') && !a.contains('>')
           && !a.contains(' ');
}

QString OpisBledu(CURLcode kod, const char *bufor, long odpowiedz)
{
    const QString szczegol =
        bufor[0] ? QString::fromUtf8(bufor).trimmed() : QString::fromUtf8(curl_easy_strerror(kod));
    switch (kod) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Nie można odnaleźć serwera poczty: %1").arg(szczegol);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Nie można połączyć się z serwerem poczty: %1").arg(szczegol);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Serwer poczty nie odpowiedział w czasie: %1").arg(szczegol);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Serwer poczty odrzucił użytkownika lub hasło: %1").arg(szczegol);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Serwer poczty nie obsługuje STARTTLS: %1").arg(szczegol);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Nie można sprawdzić certyfikatu serwera poczty: %1").arg(szczegol);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Nie można nawiązać połączenia TLS z serwerem poczty: %1").arg(szczegol);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("Połączenie z serwerem poczty zostało przerwane: %1").arg(szczegol);
    default:
        break;
    }
    if (odpowiedz >= 400)
        return QStringLiteral("Serwer poczty odrzucił wiadomość (%1): %2").arg(odpowiedz).arg(szczegol);
    return QStringLiteral("Nie można wysłać wiadomości: %1").arg(szczegol);
}

} // namespace

QByteArray TPoczta::Naglowek(const QString &Wartosc)
{
    bool ascii = true;
    for (const QChar c : Wartosc)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return Wartosc.toLatin1();
    // Encoded words are at most 75 characters: the text is cut on whole characters.
    QByteArray wynik;
    QString kawalek;
    const auto dodaj = [&] {
        if (kawalek.isEmpty())
            return;
        if (!wynik.isEmpty())
            wynik += "\r\n ";
        wynik += "=?UTF-8?B?" + kawalek.toUtf8().toBase64() + "?=";
        kawalek.clear();
    };
    for (qsizetype i = 0; i < Wartosc.size(); ++i) {
        QString znak(Wartosc.at(i));
        if (Wartosc.at(i).isHighSurrogate() && i + 1 < Wartosc.size())
            znak += Wartosc.at(++i);
        if ((kawalek + znak).toUtf8().size() > 45)
            dodaj();
        kawalek += znak;
    }
    dodaj();
    return wynik;
}

QString TPoczta::Wyslij(const TSerwer &S, const TWiadomosc &W)
{
    if (S.Adres.trimmed().isEmpty())
        return QStringLiteral("Nie podano serwera poczty (SMTP).");
    if (S.Odbiorcy.isEmpty())
        return QStringLiteral("Nie podano adresu odbiorcy.");
    const QByteArray nadawca = Adres(S.Nadawca.isEmpty() ? S.Uzytkownik : S.Nadawca);
    if (!AdresPoprawny(nadawca))
        return QStringLiteral("Niepoprawny adres nadawcy: %1").arg(S.Nadawca);
    for (const QString &o : S.Odbiorcy)
        if (!AdresPoprawny(Adres(o)))
            return QStringLiteral("Niepoprawny adres odbiorcy: %1").arg(o);
    const QString host = S.Adres.trimmed();
    if (host.contains(QLatin1Char('/')) || host.contains(QLatin1Char(' ')) || host.contains(QLatin1Char('@')))
        return QStringLiteral("Niepoprawna nazwa serwera poczty: %1").arg(host);

    InicjujCurl();
    CURL *h = curl_easy_init();
    if (!h)
        return QStringLiteral("Nie można utworzyć połączenia SMTP");
    const QByteArray url =
        QStringLiteral("%1://%2:%3")
            .arg(S.Bezpieczenstwo == bTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                 host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host)
            .arg(S.Port)
            .toUtf8();
    char bledy[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, S.PolaczenieMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, S.CaloscMs);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, bledy);
    curl_easy_setopt(h, CURLOPT_USE_SSL,
                     S.Bezpieczenstwo == bBrak ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    const QByteArray ca = qgetenv("SSL_CERT_FILE");
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    const QByteArray uzytkownik = S.Uzytkownik.toUtf8();
    const QByteArray haslo = S.Haslo.toUtf8();
    if (!uzytkownik.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, uzytkownik.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, haslo.constData());
    }
    const QByteArray od = "<" + nadawca + ">";
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, od.constData());
    struct curl_slist *odbiorcy = nullptr;
    QByteArrayList doNaglowka;
    for (const QString &o : S.Odbiorcy) {
        odbiorcy = curl_slist_append(odbiorcy, ("<" + Adres(o) + ">").constData());
        doNaglowka << Adres(o);
    }
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, odbiorcy);

    const QString nazwaNadawcy = S.Nadawca.contains(QLatin1Char('<'))
                                     ? S.Nadawca.left(S.Nadawca.indexOf(QLatin1Char('<'))).trimmed()
                                     : QString();
    struct curl_slist *naglowki = nullptr;
    const QByteArray liniaOd =
        "From: " + (nazwaNadawcy.isEmpty() ? QByteArray() : Naglowek(nazwaNadawcy) + " ") + od;
    naglowki = curl_slist_append(naglowki, liniaOd.constData());
    naglowki = curl_slist_append(naglowki, ("To: " + doNaglowka.join(", ")).constData());
    naglowki = curl_slist_append(naglowki, ("Subject: " + Naglowek(W.Temat)).constData());
    const QDateTime teraz = QDateTime::currentDateTime();
    const int przesuniecie = teraz.offsetFromUtc();
    const QByteArray data =
        QLocale::c().toString(teraz, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + QString::asprintf("%c%02d%02d", przesuniecie < 0 ? '-' : '+', std::abs(przesuniecie) / 3600,
                            std::abs(przesuniecie) % 3600 / 60)
              .toLatin1();
    naglowki = curl_slist_append(naglowki, ("Date: " + data).constData());
    const QByteArray domena = nadawca.mid(nadawca.indexOf('@') + 1);
    naglowki = curl_slist_append(
        naglowki,
        ("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domena + ">")
            .constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, naglowki);

    curl_mime *mime = curl_mime_init(h);
    curl_mime *alternatywa = curl_mime_init(h);
    const QByteArray tekst = W.Tekst.toUtf8();
    const QByteArray html = W.Html.toUtf8();
    curl_mimepart *czesc = curl_mime_addpart(alternatywa);
    curl_mime_data(czesc, tekst.constData(), size_t(tekst.size()));
    curl_mime_type(czesc, "text/plain; charset=UTF-8");
    curl_mime_encoder(czesc, "quoted-printable");
    if (!html.isEmpty()) {
        czesc = curl_mime_addpart(alternatywa);
        curl_mime_data(czesc, html.constData(), size_t(html.size()));
        curl_mime_type(czesc, "text/html; charset=UTF-8");
        curl_mime_encoder(czesc, "quoted-printable");
    }
    czesc = curl_mime_addpart(mime);
    curl_mime_subparts(czesc, alternatywa);
    curl_mime_type(czesc, "multipart/alternative");
    struct curl_slist *naglowkiCzesci = curl_slist_append(nullptr, "Content-Disposition: inline");
    curl_mime_headers(czesc, naglowkiCzesci, 1);
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);

    const CURLcode kod = curl_easy_perform(h);
    long odpowiedz = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &odpowiedz);
    QString blad;
    if (kod != CURLE_OK)
        blad = OpisBledu(kod, bledy, odpowiedz);
    curl_mime_free(mime);
    curl_slist_free_all(naglowki);
    curl_slist_free_all(odbiorcy);
    curl_easy_cleanup(h);
    return blad;
}
