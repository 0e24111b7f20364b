/*
 * Checks a remote address and splits it into host, port, login, folder and bucket. Rozbierz takes
 * rclone addresses by their prefix, passes the others through QUrl and then branches by scheme.
 * Adres, Uzytkownik, Endpoint and Region must be set before the call. Rodzaj leaves Brak only at
 * the end of a branch that accepted the address, so after an error the other parsed fields may be
 * partly filled.
 */
#include "tasks/remote/CelZdalny.h"

#include <QUrl>

const QString TCelZdalny::KluczAdres = QStringLiteral("remote_url");
const QString TCelZdalny::KluczUzytkownik = QStringLiteral("remote_user");
const QString TCelZdalny::KluczZachowaj = QStringLiteral("remote_keep");
const QString TCelZdalny::KluczEndpoint = QStringLiteral("remote_endpoint");
const QString TCelZdalny::KluczRegion = QStringLiteral("remote_region");
const QString TCelZdalny::KluczStylSciezki = QStringLiteral("remote_path_style");
const QString TCelZdalny::KluczPlikCA = QStringLiteral("remote_ca");
const QString TCelZdalny::KluczOdcisk = QStringLiteral("remote_hostkey");

QString TCelZdalny::KluczSekretu(const QString &Ids, qint64 Id)
{
    return QStringLiteral("remote_password/%1/%2").arg(Ids).arg(Id);
}

namespace {

QString BezKoncowego(QString T)
{
    // The size test keeps a lone "/", the server's root: "/a//" becomes "/a", and "//" becomes
    // "/".
    while (T.size() > 1 && T.endsWith(QLatin1Char('/')))
        T.chop(1);
    return T;
}

bool ZnakiSterujace(const QString &T)
{
    for (const QChar c : T)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

QString TCelZdalny::Rozbierz()
{
    // Reset first, so that an error does not leave the kind from an earlier call. An empty address
    // is no error: it returns no text and stays Brak.
    Rodzaj = Brak;
    const QString A = Adres.trimmed();
    if (A.isEmpty())
        return QString();
    if (ZnakiSterujace(A))
        return QStringLiteral("Adres serwera zawiera niedozwolone znaki sterujące.");
    // Handled before QUrl, because what follows the prefix is a remote name and a path, not a URL.
    if (A.startsWith(QLatin1String("rclone:"))) {
        Folder = A.mid(7);
        const int Dwukropek = Folder.indexOf(QLatin1Char(':'));
        // Refuses a missing colon, an empty remote name and a leading "-", which a command line
        // could take for an option. "rclone:onedrive:Kopie/" passes and gives the folder
        // "onedrive:Kopie".
        if (Dwukropek <= 0 || Folder.startsWith(QLatin1Char('-')))
            return QStringLiteral(
                "Adres rclone ma postać rclone:zdalny:ścieżka (np. rclone:onedrive:Kopie).");
        Folder = BezKoncowego(Folder);
        Rodzaj = Rclone;
        return QString();
    }
    const QUrl U(A, QUrl::StrictMode);
    if (!U.isValid())
        return QStringLiteral("Nieprawidłowy adres serwera: %1").arg(U.errorString());
    const QString Schemat = U.scheme().toLower();
    Host = U.host();
    // 0 stands for an address that names no port.
    Port = U.port(0);
    Login = U.userName().isEmpty() ? Uzytkownik : U.userName();
    if (!U.password().isEmpty())
        return QStringLiteral("Hasło nie może być częścią adresu: wpisz je w polu hasła.");
    if (!U.query().isEmpty() || !U.fragment().isEmpty())
        return QStringLiteral("Adres serwera nie może zawierać znaków ? ani #.");
    if (Schemat == QLatin1String("s3")) {
        Kubel = Host;
        Folder = U.path();
        while (Folder.startsWith(QLatin1Char('/')))
            Folder.remove(0, 1);
        while (Folder.endsWith(QLatin1Char('/')))
            Folder.chop(1);
        if (Kubel.isEmpty())
            return QStringLiteral("Adres S3 ma postać s3://kubeł/prefiks.");
        // Tests Uzytkownik and not Login, so a user name written in the address does not count as
        // the access key.
        if (Uzytkownik.isEmpty())
            return QStringLiteral("Podaj klucz dostępu S3 (identyfikator klucza) w polu użytkownika.");
        if (Region.trimmed().isEmpty())
            Region = QStringLiteral("us-east-1");
        if (!Endpoint.trimmed().isEmpty()) {
            const QUrl E(Endpoint.trimmed(), QUrl::StrictMode);
            if (!E.isValid() || (E.scheme() != QLatin1String("https") && E.scheme() != QLatin1String("http"))
                || E.host().isEmpty())
                return QStringLiteral("Adres usługi S3 musi zaczynać się od https:// (lub http://).");
            // With an own endpoint, its scheme decides about TLS, as "s3" says nothing about it;
            // without one, Tls keeps its value.
            Tls = E.scheme() == QLatin1String("https");
        }
        Rodzaj = S3;
        return QString();
    }
    if (Host.isEmpty())
        return QStringLiteral("W adresie brakuje nazwy serwera.");
    // An address without a path means the server's root.
    Folder = BezKoncowego(U.path().isEmpty() ? QStringLiteral("/") : U.path());
    if (Schemat == QLatin1String("sftp")) {
        if (Login.isEmpty())
            return QStringLiteral("Adres SFTP ma postać sftp://użytkownik@serwer/ścieżka.");
        Rodzaj = Sftp;
        return QString();
    }
    if (Schemat == QLatin1String("webdav") || Schemat == QLatin1String("webdavs")) {
        Tls = Schemat == QLatin1String("webdavs");
        Rodzaj = WebDav;
        return QString();
    }
    return QStringLiteral(
               "Nieznany rodzaj adresu „%1”: użyj sftp://, webdav://, webdavs://, s3:// lub rclone:.")
        .arg(Schemat);
}

QString TCelZdalny::Opis() const
{
    return Adres.trimmed();
}
