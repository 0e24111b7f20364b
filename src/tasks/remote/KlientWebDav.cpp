/*
 * Lists, uploads, downloads and deletes files in one WebDAV folder over HTTP. Url and Ustaw
 * prepare a request, and Status turns its answer into a TWynik, except where a code has a meaning
 * of its own, such as 404 for a folder not there yet. Wyslij sends to a temporary name, calls
 * UtworzFoldery if the server refuses for want of a folder, and moves the finished file to its
 * final name.
 */
#include "tasks/remote/KlientWebDav.h"

#include "tasks/remote/ZadanieCurl.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

#include <curl/curl.h>

TKlientWebDav::TKlientWebDav(const TCelZdalny &Cel) : TKlientZdalny(Cel) {}

// Folder "/dav/kopie" and name "a b.zip" give the path "/dav/kopie/a%20b.zip"; folder "/" adds
// nothing, which avoids a double slash. An empty name gives the folder itself with a trailing
// slash.
QByteArray TKlientWebDav::Url(const QString &Nazwa) const
{
    QUrl U;
    U.setScheme(fCel.Tls ? QStringLiteral("https") : QStringLiteral("http"));
    U.setHost(fCel.Host);
    if (fCel.Port > 0)
        U.setPort(fCel.Port);
    const QString F = fCel.Folder == QLatin1String("/") ? QString() : fCel.Folder;
    U.setPath(F + QLatin1Char('/') + Nazwa);
    return U.toEncoded();
}

void TKlientWebDav::Ustaw(TZadanieCurl &Z) const
{
    Z.PlikCA(fCel.PlikCA);
    Z.Logowanie(fCel.Login, fCel.Haslo);
    // With both methods allowed, libcurl first learns from the server which it offers and then
    // picks the stronger.
    if (Z.Uchwyt())
        curl_easy_setopt(Z.Uchwyt(), CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
}

// Any 2xx is a success. Server errors are marked for another attempt except 507, because a full
// disk does not clear by repeating the request.
TKlientZdalny::TWynik TKlientWebDav::Status(const QString &Co, long Status) const
{
    if (Status >= 200 && Status < 300)
        return TWynik();
    QString Powod;
    switch (Status) {
    case 401:
        Powod = QStringLiteral("serwer odrzucił użytkownika lub hasło");
        break;
    case 403:
        Powod = QStringLiteral("brak uprawnień");
        break;
    // A PUT or MKCOL whose parent folder is missing is answered with 409 by the standard, by some
    // servers with 404.
    case 404:
    case 409:
        Powod = QStringLiteral("nie ma takiego folderu");
        break;
    // Comes from the MOVE in Wyslij, whose "Overwrite: F" forbids replacing a file.
    case 412:
        Powod = QStringLiteral("plik o tej nazwie już istnieje");
        break;
    case 507:
        Powod = QStringLiteral("brak miejsca na serwerze");
        break;
    default:
        Powod = QStringLiteral("odpowiedź HTTP %1").arg(Status);
    }
    return TWynik::Porazka(QStringLiteral("%1: %2 (HTTP %3).").arg(Co, Powod).arg(Status),
                           Status >= 500 && Status != 507);
}

// Collects the files directly inside the folder. FolderUrlPath must be decoded, as the paths from
// the answer are decoded before the comparison. A file whose size is absent or unreadable gets -1.
std::vector<TKlientZdalny::TPlik> TKlientWebDav::RozbierzMultistatus(const QByteArray &Xml,
                                                                     const QString &FolderUrlPath)
{
    std::vector<TPlik> Pliki;
    QXmlStreamReader R(Xml);
    QString Href;
    qint64 Rozmiar = -1;
    bool Folder = false;
    bool WOdpowiedzi = false;
    QString Baza = FolderUrlPath;
    // The closing slash keeps "/dav/kopie" from matching "/dav/kopie2/a.zip".
    if (!Baza.endsWith(QLatin1Char('/')))
        Baza += QLatin1Char('/');
    while (!R.atEnd()) {
        R.readNext();
        // The name comes without its prefix, so "d:response" and "D:response" are treated alike.
        const QStringView N = R.name();
        if (R.isStartElement()) {
            if (N == QLatin1String("response")) {
                WOdpowiedzi = true;
                // Each response starts afresh; otherwise an entry without a length would inherit
                // the size of the one before it.
                Href.clear();
                Rozmiar = -1;
                Folder = false;
            } else if (WOdpowiedzi && N == QLatin1String("href")) {
                Href = R.readElementText();
            } else if (WOdpowiedzi && N == QLatin1String("getcontentlength")) {
                bool Ok = false;
                Rozmiar = R.readElementText().trimmed().toLongLong(&Ok);
                if (!Ok)
                    Rozmiar = -1;
            } else if (WOdpowiedzi && N == QLatin1String("collection")) {
                Folder = true;
            }
        } else if (R.isEndElement() && N == QLatin1String("response")) {
            WOdpowiedzi = false;
            // A server may answer with full addresses or with paths.
            QString Sciezka = QUrl(Href).path(QUrl::FullyDecoded);
            // With base "/dav/kopie/", "/dav/kopie/a.zip" yields "a.zip". The entry for the folder
            // itself, which a server also sends, drops out here, and "/dav/kopie/x/b.zip" is
            // dropped below for its inner slash.
            if (Folder || Sciezka.endsWith(QLatin1Char('/')) || !Sciezka.startsWith(Baza))
                continue;
            const QString Nazwa = Sciezka.mid(Baza.size());
            if (!Nazwa.isEmpty() && !Nazwa.contains(QLatin1Char('/')))
                Pliki.push_back({Nazwa, Rozmiar});
        }
    }
    return Pliki;
}

TKlientZdalny::TWynik TKlientWebDav::Lista(std::vector<TPlik> &Pliki)
{
    Pliki.clear();
    TZadanieCurl Z(Url(QString()), Uchwyt());
    Ustaw(Z);
    Z.Metoda("PROPFIND");
    // Depth 1 asks for the folder and its direct children, not for the whole tree.
    Z.Naglowek("Depth: 1");
    Z.Naglowek("Content-Type: application/xml; charset=utf-8");
    Z.WyslijDane("<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\"><d:prop>"
                 "<d:resourcetype/><d:getcontentlength/></d:prop></d:propfind>");
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    // A folder not created yet holds no copies, so the result is an empty list and not an error.
    if (O.Status == 404)
        return TWynik();
    if (O.Status != 207)
        return Status(QStringLiteral("Nie można odczytać zawartości folderu na serwerze"), O.Status);
    // The base path is taken from the same Url that was requested and decoded the same way as the
    // entries, so the two compare equal.
    Pliki = RozbierzMultistatus(O.Tresc, QUrl::fromEncoded(Url(QString())).path(QUrl::FullyDecoded));
    return TWynik();
}

// MKCOL makes one level at a time and needs the parent to exist, so "/a/b" is sent as "/a/" and
// then "/a/b/".
TKlientZdalny::TWynik TKlientWebDav::UtworzFoldery()
{
    const QStringList Czesci = fCel.Folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString Sciezka;
    for (const QString &C : Czesci) {
        Sciezka += QLatin1Char('/') + C;
        // Url supplies scheme, host and port; only the path is replaced.
        QUrl U = QUrl::fromEncoded(Url(QString()));
        U.setPath(Sciezka + QLatin1Char('/'));
        TZadanieCurl Z(U.toEncoded(), Uchwyt());
        Ustaw(Z);
        Z.Metoda("MKCOL");
        const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
        if (!O.Blad.isEmpty())
            return TWynik::Porazka(O.Blad, O.Ponow);
        // 405: it exists already. Folders above the share (Nextcloud's /remote.php/dav/…) answer
        // 403 or 409 and are passed over; the upload itself tells whether the last one exists.
        if (O.Status == 401 || O.Status == 507)
            return Status(QStringLiteral("Nie można utworzyć folderu %1 na serwerze").arg(Sciezka), O.Status);
    }
    return TWynik();
}

// The PUT is tried at most twice: the first 404 or 409 leads to UtworzFoldery and a second try,
// and a repeated one is reported through Status. This way the folders cost no requests when they
// already exist.
TKlientZdalny::TWynik TKlientWebDav::Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &,
                                            const TWysylanie &W)
{
    QFile Plik(Lokalny);
    if (const TWynik O = Otworz(Plik); !O.Ok())
        return O;
    const QString Tymczasowa = NazwaTymczasowa(Nazwa);
    for (int Proba = 0;; ++Proba) {
        TZadanieCurl Z(Url(Tymczasowa), Uchwyt());
        Ustaw(Z);
        Z.WyslijZ(&Plik, Plik.size());
        Z.Limit(fCel.LimitKiBs);
        Z.Przerwanie(W.Przerwij, W.Postep);
        Z.Naglowek("Content-Type: application/zip");
        const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
        if (!O.Blad.isEmpty()) {
            (void)Usun(Tymczasowa);
            return TWynik::Porazka(O.Blad, O.Ponow);
        }
        if ((O.Status == 409 || O.Status == 404) && Proba == 0) {
            const TWynik F = UtworzFoldery();
            if (!F.Ok())
                return F;
            // The refused attempt may have read part of the file; without going back to the start
            // the second would send only the rest.
            if (!Plik.seek(0))
                return TWynik::Porazka(QStringLiteral("Nie można odczytać archiwum %1.").arg(Lokalny));
            continue;
        }
        const TWynik S = Status(QStringLiteral("Serwer nie przyjął pliku"), O.Status);
        if (!S.Ok()) {
            (void)Usun(Tymczasowa);
            return S;
        }
        break;
    }
    // Reached only after the whole file was accepted. The destination is a full encoded address,
    // and if the name is taken the server answers 412 and leaves the existing file alone. A failed
    // move removes the temporary file.
    TZadanieCurl M(Url(Tymczasowa), Uchwyt());
    Ustaw(M);
    M.Metoda("MOVE");
    M.Naglowek("Destination: " + Url(Nazwa));
    M.Naglowek("Overwrite: F");
    const TZadanieCurl::TOdpowiedz O = M.Wykonaj();
    TWynik R = O.Blad.isEmpty()
                   ? Status(QStringLiteral("Nie można nadać kopii na serwerze nazwy %1").arg(Nazwa), O.Status)
                   : TWynik::Porazka(O.Blad, O.Ponow);
    if (!R.Ok())
        (void)Usun(Tymczasowa);
    return R;
}

// Dane is filled before the status is judged, so after an HTTP error it holds the body of the
// error page; use it only when the result is Ok.
TKlientZdalny::TWynik TKlientWebDav::Pobierz(const QString &Nazwa, QByteArray &Dane)
{
    TZadanieCurl Z(Url(Nazwa), Uchwyt());
    Ustaw(Z);
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    Dane = O.Tresc;
    return Status(QStringLiteral("Nie można odczytać pliku %1 z serwera").arg(Nazwa), O.Status);
}

TKlientZdalny::TWynik TKlientWebDav::Usun(const QString &Nazwa)
{
    TZadanieCurl Z(Url(Nazwa), Uchwyt());
    Ustaw(Z);
    Z.Metoda("DELETE");
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    // A file that is not there counts as deleted, which also suits Wyslij when it clears away a
    // temporary file the server never stored.
    if (O.Status == 404)
        return TWynik();
    return Status(QStringLiteral("Nie można usunąć pliku %1 z serwera").arg(Nazwa), O.Status);
}
