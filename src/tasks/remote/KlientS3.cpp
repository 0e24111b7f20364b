/*
 * Lists, uploads, verifies, downloads and deletes the objects of one S3 bucket that lie under one
 * folder prefix. An operation builds its address with Url, opens a TZadanieCurl on the handle from
 * Uchwyt, lets Ustaw add credentials and signing, and turns the answer into a TWynik; Blad reads
 * the server's XML when a request is refused. Wyslij chooses between a single PUT and
 * WyslijWCzesciach by file size. Ustaw has to run before Wykonaj, and the payload hash given to it
 * must be that of the body sent, or the marker for an unsigned body.
 */
#include "tasks/remote/KlientS3.h"

#include "tasks/remote/ZadanieCurl.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

#include <curl/curl.h>

namespace {

// SHA-256 of an empty body, in hex.
const QByteArray kPustySha256 =
    QByteArrayLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

// Letters, digits and "-._~" stay, as do the characters in Zostaw; the rest becomes %XX of its
// UTF-8 bytes. With nothing to keep, "a b/c" gives "a%20b%2Fc".
QByteArray Koduj(const QString &T, const QByteArray &Zostaw = QByteArray())
{
    return QUrl::toPercentEncoding(T, Zostaw);
}

// Paths keep "/" and the sub-delimiters as they are, as a URL does; the signature covers the
// path in the form sent.
QByteArray KodujSciezke(const QString &T)
{
    // "x y/a+b.zip" becomes "x%20y/a+b.zip": the separators survive, so a key with folders stays a
    // path.
    return Koduj(T, "/!$&'()*+,;=:@");
}

// Query values keep "/": libcurl signs the query as given, and stores differ on how an encoded
// "/" there is taken back.
QByteArray KodujWartosc(const QString &T)
{
    // A "+" or "=" inside a continuation token becomes %2B or %3D, so the server cannot take it
    // for a blank or a separator.
    return Koduj(T, "/");
}

// The text of the first element named Nazwa anywhere in the document.
QString Element(const QByteArray &Xml, QLatin1String Nazwa)
{
    // An empty body or one that is not XML gives an empty string, which the callers treat as "no
    // such element".
    QXmlStreamReader R(Xml);
    // atEnd() is also true after a parse error, so a malformed document ends the loop too.
    while (!R.atEnd()) {
        R.readNext();
        // name() leaves out the namespace prefix, so the XML namespace a store declares makes no
        // difference.
        if (R.isStartElement() && R.name() == Nazwa)
            return R.readElementText();
    }
    return QString();
}

} // namespace

// Builds the string for CURLOPT_AWS_SIGV4, for example "aws:amz:eu-west-1:s3". Region and service
// are named outright, so libcurl need not work them out from the host name, which a custom
// endpoint would not reveal.
TKlientS3::TKlientS3(const TCelZdalny &Cel) : TKlientZdalny(Cel)
{
    fSigV4 = "aws:amz:" + fCel.Region.toUtf8() + ":s3";
}

// Folder "kopie" and name "a.zip" give "kopie/a.zip". Without a folder no slash is put in front,
// because S3 takes "/a.zip" and "a.zip" for two different keys. Lista strips the same prefix, so
// the two must agree.
QString TKlientS3::Klucz(const QString &Nazwa) const
{
    return fCel.Folder.isEmpty() ? Nazwa : fCel.Folder + QLatin1Char('/') + Nazwa;
}

// For bucket "b" and key "k/a.zip" the path style gives "/b/k/a.zip" on the endpoint's host; the
// other style gives "/k/a.zip" on that host with "b." in front. An empty key addresses the bucket
// itself, as Lista needs. Path and query are joined as bytes already encoded, so that QUrl does
// not encode them a second time and change what is signed.
QByteArray TKlientS3::Url(const QString &Klucz, const QByteArray &Zapytanie) const
{
    QUrl E(fCel.Endpoint.trimmed().isEmpty() ? QStringLiteral("https://s3.%1.amazonaws.com").arg(fCel.Region)
                                             : fCel.Endpoint.trimmed());
    QByteArray Poczatek;
    QByteArray Sciezka;
    if (fCel.StylSciezki) {
        Poczatek = E.toEncoded(QUrl::RemovePath | QUrl::StripTrailingSlash);
        Sciezka = '/' + Koduj(fCel.Kubel) + '/' + KodujSciezke(Klucz);
    } else {
        // Only the host changes; the scheme and port of the endpoint stay.
        E.setHost(fCel.Kubel + QLatin1Char('.') + E.host());
        Poczatek = E.toEncoded(QUrl::RemovePath | QUrl::StripTrailingSlash);
        Sciezka = '/' + KodujSciezke(Klucz);
    }
    return Poczatek + Sciezka + (Zapytanie.isEmpty() ? QByteArray() : '?' + Zapytanie);
}

// SkrotTresci is the hex SHA-256 of the body. The default says that the signature does not cover
// the body, and the requests that stream from the archive use it; those with an empty or small
// body pass the real hash.
void TKlientS3::Ustaw(TZadanieCurl &Z, const QByteArray &SkrotTresci) const
{
    Z.PlikCA(fCel.PlikCA);
    Z.Logowanie(fCel.Uzytkownik, fCel.Haslo);
    // libcurl takes the payload hash for the signature from this header, so what is signed and
    // what is sent agree.
    Z.Naglowek("x-amz-content-sha256: " + SkrotTresci);
    if (!Z.Uchwyt())
        return;
    curl_easy_setopt(Z.Uchwyt(), CURLOPT_AWS_SIGV4, fSigV4.constData());
    // libcurl signs its own "Expect: 100-continue" of an HTTP/1.1 upload, even when told to
    // leave it out, and servers behind proxies that drop it then refuse the signature. HTTP/1.0
    // has no such header.
    curl_easy_setopt(Z.Uchwyt(), CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
}

// The error code in the body is looked at before the bare status: a wrong key also comes with 403
// and would otherwise be reported as missing permissions. With an empty Tresc, as Sprawdz passes,
// Kod is empty and Status alone decides.
TKlientZdalny::TWynik TKlientS3::Blad(const QString &Co, const QByteArray &Tresc, long Status) const
{
    const QString Kod = Element(Tresc, QLatin1String("Code"));
    const QString Opis = Element(Tresc, QLatin1String("Message"));
    QString Powod;
    if (Kod == QLatin1String("SignatureDoesNotMatch") || Kod == QLatin1String("InvalidAccessKeyId"))
        Powod = QStringLiteral("serwer nie przyjął klucza dostępu lub tajnego klucza");
    else if (Kod == QLatin1String("AccessDenied") || Status == 403)
        Powod = QStringLiteral("brak uprawnień");
    else if (Kod == QLatin1String("NoSuchBucket"))
        Powod = QStringLiteral("nie ma kubełka %1").arg(fCel.Kubel);
    else if (Kod == QLatin1String("BadDigest") || Kod == QLatin1String("InvalidDigest")
             || Kod.startsWith(QLatin1String("XAmzContent")))
        Powod = QStringLiteral("serwer otrzymał dane inne niż wysłane");
    else
        Powod = QStringLiteral("odpowiedź HTTP %1").arg(Status);
    QString Tekst = QStringLiteral("%1: %2").arg(Co, Powod);
    if (!Kod.isEmpty())
        Tekst += QStringLiteral(" (%1%2)").arg(Kod, Opis.isEmpty() ? QString() : QStringLiteral(": ") + Opis);
    // The second argument marks failures worth another attempt: 503, 429 or 408 qualify, 403 and
    // 404 do not.
    return TWynik::Porazka(Tekst + QLatin1Char('.'), Status >= 500 || Status == 429 || Status == 408);
}

// Reads the listing page by page, carrying the server's token from one request to the next in
// Dalej. Pages are added to Pliki as they come, so after a failure on a later page it still holds
// the earlier ones; use it only when the result is Ok.
TKlientZdalny::TWynik TKlientS3::Lista(std::vector<TPlik> &Pliki)
{
    Pliki.clear();
    const QString Prefiks = fCel.Folder.isEmpty() ? QString() : fCel.Folder + QLatin1Char('/');
    QString Dalej;
    for (;;) {
        QByteArray Zapytanie;
        // The token goes first because the signature needs the names in sorted order:
        // continuation-token, list-type, prefix.
        if (!Dalej.isEmpty())
            Zapytanie += "continuation-token=" + KodujWartosc(Dalej) + '&';
        // No delimiter: objects in deeper "folders" are passed over below.
        Zapytanie += "list-type=2&prefix=" + KodujWartosc(Prefiks);
        TZadanieCurl Z(Url(QString(), Zapytanie), Uchwyt());
        Ustaw(Z, kPustySha256);
        const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
        if (!O.Blad.isEmpty())
            return TWynik::Porazka(O.Blad, O.Ponow);
        if (O.Status != 200)
            return Blad(QStringLiteral("Nie można odczytać listy obiektów"), O.Tresc, O.Status);
        QXmlStreamReader R(O.Tresc);
        TPlik P;
        // Key and Size count only inside a Contents element; the flag keeps elements elsewhere in
        // the answer from being taken for an object's.
        bool WObiekcie = false;
        bool Obciete = false;
        QString Nastepny;
        while (!R.atEnd()) {
            R.readNext();
            if (R.isStartElement()) {
                if (R.name() == QLatin1String("Contents")) {
                    WObiekcie = true;
                    P = TPlik();
                } else if (WObiekcie && R.name() == QLatin1String("Key")) {
                    P.Nazwa = R.readElementText();
                } else if (WObiekcie && R.name() == QLatin1String("Size")) {
                    P.Rozmiar = R.readElementText().toLongLong();
                } else if (R.name() == QLatin1String("IsTruncated")) {
                    Obciete = R.readElementText() == QLatin1String("true");
                } else if (R.name() == QLatin1String("NextContinuationToken")) {
                    Nastepny = R.readElementText();
                }
            } else if (R.isEndElement() && R.name() == QLatin1String("Contents")) {
                WObiekcie = false;
                // With prefix "kopie/", "kopie/a.zip" is listed as "a.zip", while "kopie/x/b.zip"
                // still has a slash after the prefix and is left out.
                if (P.Nazwa.startsWith(Prefiks) && !P.Nazwa.mid(Prefiks.size()).contains(QLatin1Char('/'))) {
                    P.Nazwa = P.Nazwa.mid(Prefiks.size());
                    Pliki.push_back(P);
                }
            }
        }
        // An answer cut short ends the loop above just as a whole one does; only this test tells
        // them apart.
        if (R.hasError())
            return TWynik::Porazka(QStringLiteral("Nieczytelna lista obiektów z serwera S3."));
        // Without a token the next request would fetch the first page again, so the loop also ends
        // here.
        if (!Obciete || Nastepny.isEmpty())
            return TWynik();
        Dalej = Nastepny;
    }
}

// A file of exactly ProgCzesciS3 bytes still goes in one PUT; one byte more sends it in parts,
// where Skrot is not used.
TKlientZdalny::TWynik TKlientS3::Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &Skrot,
                                        const TWysylanie &W)
{
    QFile Plik(Lokalny);
    if (const TWynik O = Otworz(Plik); !O.Ok())
        return O;
    if (Plik.size() > fCel.ProgCzesciS3)
        return WyslijWCzesciach(Plik, Nazwa, W);
    TZadanieCurl Z(Url(Klucz(Nazwa)), Uchwyt());
    Ustaw(Z);
    Z.WyslijZ(&Plik, Plik.size());
    Z.Limit(fCel.LimitKiBs);
    Z.Przerwanie(W.Przerwij, W.Postep);
    Z.Naglowek("Content-Type: application/zip");
    // The digests are held as raw bytes and the headers want base64. The server compares them with
    // what it received, and a mismatch comes back as a code such as BadDigest, which Blad puts
    // into words.
    if (!Skrot.Sha256.isEmpty())
        Z.Naglowek("x-amz-checksum-sha256: " + Skrot.Sha256.toBase64());
    if (!Skrot.Md5.isEmpty())
        Z.Naglowek("Content-MD5: " + Skrot.Md5.toBase64());
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    if (O.Status != 200)
        return Blad(QStringLiteral("Serwer nie przyjął pliku %1").arg(Nazwa), O.Tresc, O.Status);
    return TWynik();
}

// Works in three stages: a POST that yields the upload id, one PUT for each part, and a POST
// listing the parts, after which the object appears. Once the id is known, a failure goes through
// Porzuc before returning. CzescS3 must be above zero or the loop would not advance.
TKlientZdalny::TWynik TKlientS3::WyslijWCzesciach(QIODevice &Plik, const QString &Nazwa, const TWysylanie &W)
{
    const QString K = Klucz(Nazwa);
    QString Id;
    {
        // The "=" stays although there is no value, since the signed form of a query writes a bare
        // name that way.
        TZadanieCurl Z(Url(K, "uploads="), Uchwyt());
        Ustaw(Z, kPustySha256);
        Z.Metoda("POST");
        Z.WyslijDane(QByteArray());
        Z.Naglowek("Content-Type: application/zip");
        const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
        if (!O.Blad.isEmpty())
            return TWynik::Porazka(O.Blad, O.Ponow);
        Id = Element(O.Tresc, QLatin1String("UploadId"));
        // A 200 without an id is a failure too: no later request could name the upload.
        if (O.Status != 200 || Id.isEmpty())
            return Blad(QStringLiteral("Serwer nie rozpoczął wysyłania w częściach"), O.Tresc, O.Status);
    }
    const QByteArray IdUrl = KodujWartosc(Id);
    // Tells the server to drop the parts received, which would otherwise go on taking up space.
    // Its own outcome is ignored, so the caller hears of the first failure.
    auto Porzuc = [&] {
        TZadanieCurl Z(Url(K, "uploadId=" + IdUrl), Uchwyt());
        Ustaw(Z, kPustySha256);
        Z.Metoda("DELETE");
        (void)Z.Wykonaj();
    };
    QByteArray Zakonczenie = "<CompleteMultipartUpload>";
    const qint64 Rozmiar = Plik.size();
    int Numer = 1;
    // With a part size of 5 and a file of 12 bytes the parts start at 0, 5 and 10 and hold 5, 5
    // and 2 bytes. Part numbers start at 1, as S3 requires.
    for (qint64 Od = 0; Od < Rozmiar; Od += fCel.CzescS3, ++Numer) {
        const qint64 Ile = std::min(fCel.CzescS3, Rozmiar - Od);
        // The position is set from Od instead of relying on where the previous request stopped
        // reading.
        if (!Plik.seek(Od)) {
            Porzuc();
            return TWynik::Porazka(QStringLiteral("Nie można odczytać archiwum."));
        }
        TZadanieCurl Z(Url(K, "partNumber=" + QByteArray::number(Numer) + "&uploadId=" + IdUrl), Uchwyt());
        Ustaw(Z);
        Z.WyslijZ(&Plik, Ile);
        Z.Limit(fCel.LimitKiBs);
        Z.Przerwanie(W.Przerwij, W.Postep);
        const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
        if (!O.Blad.isEmpty() || O.Status != 200) {
            Porzuc();
            return O.Blad.isEmpty()
                       ? Blad(QStringLiteral("Serwer nie przyjął części %1").arg(Numer), O.Tresc, O.Status)
                       : TWynik::Porazka(O.Blad, O.Ponow);
        }
        // The server wants each ETag back as it gave it, quotes included; escaping turns "abc" in
        // quotes into &quot;abc&quot;, which is valid in XML. The loop adds the parts in ascending
        // order, which S3 demands.
        Zakonczenie += "<Part><PartNumber>" + QByteArray::number(Numer) + "</PartNumber><ETag>"
                       + QString::fromLatin1(O.Naglowek("etag")).toHtmlEscaped().toLatin1()
                       + "</ETag></Part>";
    }
    Zakonczenie += "</CompleteMultipartUpload>";
    TZadanieCurl Z(Url(K, "uploadId=" + IdUrl), Uchwyt());
    // The hash covers exactly the bytes handed to WyslijDane below; Zakonczenie must not change
    // between the two.
    Ustaw(Z, QCryptographicHash::hash(Zakonczenie, QCryptographicHash::Sha256).toHex());
    Z.Metoda("POST");
    Z.WyslijDane(Zakonczenie);
    Z.Naglowek("Content-Type: application/xml");
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    // An error may come with status 200, in the body.
    if (!O.Blad.isEmpty() || O.Status != 200 || O.Tresc.contains("<Error>")) {
        Porzuc();
        // An error that came with status 200 is passed on as 500, so that Blad marks it for
        // another attempt and does not report "HTTP 200" as the reason.
        return O.Blad.isEmpty() ? Blad(QStringLiteral("Serwer nie złożył części pliku %1").arg(Nazwa),
                                       O.Tresc, O.Status == 200 ? 500 : O.Status)
                                : TWynik::Porazka(O.Blad, O.Ponow);
    }
    return TWynik();
}

// Compares the stored object with the archive from its headers alone: first the size, then SHA-256
// if both sides have it, otherwise MD5 through the ETag. When no digest can be compared, as with
// an ETag ending in "-3", the matching size decides.
TKlientZdalny::TWynik TKlientS3::Sprawdz(const QString &Nazwa, qint64 Rozmiar, const TSkrot &Skrot)
{
    TZadanieCurl Z(Url(Klucz(Nazwa)), Uchwyt());
    Ustaw(Z, kPustySha256);
    Z.BezTresci();
    // Without this header the server leaves the stored checksum out of its answer.
    Z.Naglowek("x-amz-checksum-mode: ENABLED");
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    if (O.Status == 404)
        return TWynik::Porazka(QStringLiteral("Po wysłaniu nie ma na serwerze obiektu %1.").arg(Nazwa));
    if (O.Status != 200)
        return Blad(QStringLiteral("Nie można sprawdzić obiektu %1").arg(Nazwa), QByteArray(), O.Status);
    const qint64 Jest = O.Naglowek("content-length").toLongLong();
    if (Jest != Rozmiar)
        return TWynik::Porazka(QStringLiteral("Kopia %1 na serwerze ma %2 bajtów zamiast %3.")
                                   .arg(Nazwa)
                                   .arg(Jest)
                                   .arg(Rozmiar));
    const QByteArray Sha = O.Naglowek("x-amz-checksum-sha256");
    if (!Sha.isEmpty() && !Skrot.Sha256.isEmpty()) {
        if (QByteArray::fromBase64(Sha) != Skrot.Sha256)
            return TWynik::Porazka(
                QStringLiteral("Suma SHA-256 kopii %1 na serwerze różni się od archiwum.").arg(Nazwa));
        return TWynik();
    }
    QByteArray Etag = O.Naglowek("etag");
    Etag.replace('"', "");
    // The ETag of an object sent in one piece is its MD5; a multipart one ends in "-N".
    if (!Skrot.Md5.isEmpty() && !Etag.contains('-') && Etag.size() == 32
        && QByteArray::fromHex(Etag) != Skrot.Md5)
        return TWynik::Porazka(
            QStringLiteral("Suma MD5 kopii %1 na serwerze różni się od archiwum.").arg(Nazwa));
    return TWynik();
}

// The whole object is held in memory. Dane is set only after a 200, so a failure leaves it as it
// was.
TKlientZdalny::TWynik TKlientS3::Pobierz(const QString &Nazwa, QByteArray &Dane)
{
    TZadanieCurl Z(Url(Klucz(Nazwa)), Uchwyt());
    Ustaw(Z, kPustySha256);
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    if (O.Status != 200)
        return Blad(QStringLiteral("Nie można odczytać obiektu %1").arg(Nazwa), O.Tresc, O.Status);
    Dane = O.Tresc;
    return TWynik();
}

// 204 is the usual answer to a delete. 404 also counts as success, since the object is gone either
// way and a repeated delete does no harm.
TKlientZdalny::TWynik TKlientS3::Usun(const QString &Nazwa)
{
    TZadanieCurl Z(Url(Klucz(Nazwa)), Uchwyt());
    Ustaw(Z, kPustySha256);
    Z.Metoda("DELETE");
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    if (O.Status != 204 && O.Status != 200 && O.Status != 404)
        return Blad(QStringLiteral("Nie można usunąć obiektu %1").arg(Nazwa), O.Tresc, O.Status);
    return TWynik();
}
