/*
 * Lists, uploads, downloads and deletes files in one SFTP folder through libcurl, judging the
 * server's host key on the way. Ustaw registers SprawdzKlucz as the key callback; it hands the key
 * to OcenKlucz, which leaves the reason for a refusal in fBladKlucza. Lista, Pobierz and Wynik
 * look there before they use libcurl's own error. Requests of one object share that field and
 * Ustaw clears it, so a result has to be taken before the next request is set up. An upload goes
 * to a temporary name and is renamed by a command that runs after the transfer.
 */
#include "tasks/remote/KlientSftp.h"

#include "tasks/remote/ZadanieCurl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <curl/curl.h>

namespace {

// A path in a quote command, in double quotes with " and \ escaped.
QByteArray Cytat(const QString &Sciezka)
{
    // Backslashes are doubled first. In the other order the backslash put before a quote would
    // itself be doubled, and the quote would end the argument early.
    QByteArray B = Sciezka.toUtf8();
    B.replace('\\', "\\\\");
    B.replace('"', "\\\"");
    return '"' + B + '"';
}

} // namespace

// The first private key found, in the order ed25519, ecdsa, rsa, is the only one offered to the
// server. With no key file both key fields stay empty and Ustaw leaves their options unset, so the
// password remains.
TKlientSftp::TKlientSftp(const TCelZdalny &Cel) : TKlientZdalny(Cel)
{
    const QString Domowy = fCel.Domowy.isEmpty() ? QDir::homePath() : fCel.Domowy;
    fKnownHosts = QFile::encodeName(Domowy + QStringLiteral("/.ssh/known_hosts"));
    for (const char *Nazwa : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const QString Klucz = Domowy + QStringLiteral("/.ssh/") + QLatin1String(Nazwa);
        if (QFile::exists(Klucz)) {
            fKluczPrywatny = QFile::encodeName(Klucz);
            if (QFile::exists(Klucz + QStringLiteral(".pub")))
                fKluczPubliczny = QFile::encodeName(Klucz + QStringLiteral(".pub"));
            break;
        }
    }
}

// Folder "/" counts as empty, giving "/a.zip" and not "//a.zip"; "/kopie" gives "/kopie/a.zip". An
// empty name leaves a trailing slash, which is how libcurl knows to list a folder.
QString TKlientSftp::Sciezka(const QString &Nazwa) const
{
    const QString F = fCel.Folder == QLatin1String("/") ? QString() : fCel.Folder;
    return F + QLatin1Char('/') + Nazwa;
}

// The path is set unencoded and encoded once by toEncoded, so blanks, "#" or "?" in a name stay
// part of the path. A port of 0 or less leaves the scheme's default.
QByteArray TKlientSftp::Url(const QString &Nazwa) const
{
    QUrl U;
    U.setScheme(QStringLiteral("sftp"));
    U.setHost(fCel.Host);
    if (fCel.Port > 0)
        U.setPort(fCel.Port);
    U.setPath(Sciezka(Nazwa));
    return U.toEncoded();
}

namespace {

int SprawdzKlucz(CURL *, const curl_khkey *, const curl_khkey *F, curl_khmatch Zgodnosc, void *Ja)
{
    // libcurl gives the key as raw bytes with a length, or as base64 text with length 0. Both are
    // brought to raw bytes, so the fingerprint comes out the same.
    const QByteArray Surowy = F->len > 0 ? QByteArray(F->key, static_cast<qsizetype>(F->len))
                                         : QByteArray::fromBase64(QByteArray(F->key));
    return static_cast<TKlientSftp *>(Ja)->OcenKlucz(Surowy, Zgodnosc);
}

} // namespace

// The verdict of known_hosts comes first, and the stored fingerprint counts only when that file
// gives neither a match nor a mismatch. A key that contradicts known_hosts is therefore refused
// even if the stored fingerprint fits it.
int TKlientSftp::OcenKlucz(const QByteArray &Surowy, int Zgodnosc)
{
    TKlientSftp *K = this;
    // Written as OpenSSH shows fingerprints, without padding: 32 bytes make 44 base64 characters,
    // of which the last "=" goes. Zapisany is compared as text, so it must have the same form,
    // "SHA256:" included.
    QByteArray Skrot = QCryptographicHash::hash(Surowy, QCryptographicHash::Sha256).toBase64();
    while (Skrot.endsWith('='))
        Skrot.chop(1);
    K->OdciskSerwera = QStringLiteral("SHA256:") + QString::fromLatin1(Skrot);
    const QString Zapisany = K->fCel.Odcisk.trimmed();
    switch (Zgodnosc) {
    case CURLKHMATCH_OK:
        return CURLKHSTAT_FINE;
    case CURLKHMATCH_MISMATCH:
        K->fBladKlucza =
            QStringLiteral("Klucz serwera %1 jest inny niż zapisany w ~/.ssh/known_hosts (teraz %2). "
                           "Może to oznaczać podszywanie się pod serwer; połączenie odrzucono. Jeśli "
                           "klucz zmieniono celowo, usuń stary wpis (ssh-keygen -R).")
                .arg(K->fCel.Host, K->OdciskSerwera);
        return CURLKHSTAT_REJECT;
    default:
        // FINE lets the connection go on without adding the key to known_hosts.
        if (!Zapisany.isEmpty() && Zapisany == K->OdciskSerwera)
            return CURLKHSTAT_FINE;
        if (!Zapisany.isEmpty()) {
            K->fBladKlucza = QStringLiteral("Klucz serwera %1 zmienił się: zapisano %2, serwer podaje %3. "
                                            "Połączenie odrzucono.")
                                 .arg(K->fCel.Host, Zapisany, K->OdciskSerwera);
            return CURLKHSTAT_REJECT;
        }
        // Nothing is known of this key, as opposed to one that has changed; the flag lets the
        // caller tell the two refusals apart.
        K->NieznanyKlucz = true;
        K->fBladKlucza = QStringLiteral("Nieznany klucz serwera %1 (%2). Potwierdź go w edytorze zadania "
                                        "(„Sprawdź połączenie”) albo dodaj do ~/.ssh/known_hosts.")
                             .arg(K->fCel.Host, K->OdciskSerwera);
        return CURLKHSTAT_REJECT;
    }
}

// Has to be called for each request before it is performed, since the key callback and the login
// options are set here.
void TKlientSftp::Ustaw(TZadanieCurl &Z)
{
    CURL *H = Z.Uchwyt();
    if (!H)
        return;
    // A refusal left over from an earlier request would otherwise be reported as the outcome of
    // this one.
    fBladKlucza.clear();
    Z.Logowanie(fCel.Login, fCel.Haslo);
    curl_easy_setopt(
        H, CURLOPT_SSH_AUTH_TYPES,
        static_cast<long>(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    curl_easy_setopt(H, CURLOPT_SSH_KNOWNHOSTS, fKnownHosts.constData());
    curl_easy_setopt(H, CURLOPT_SSH_KEYFUNCTION, &SprawdzKlucz);
    // SprawdzKlucz casts this pointer back to TKlientSftp, so the object must outlive the request.
    curl_easy_setopt(H, CURLOPT_SSH_KEYDATA, this);
    if (!fKluczPrywatny.isEmpty()) {
        curl_easy_setopt(H, CURLOPT_SSH_PRIVATE_KEYFILE, fKluczPrywatny.constData());
        if (!fKluczPubliczny.isEmpty())
            curl_easy_setopt(H, CURLOPT_SSH_PUBLIC_KEYFILE, fKluczPubliczny.constData());
    }
    // New files and folders on the server are open to their owner only.
    curl_easy_setopt(H, CURLOPT_NEW_FILE_PERMS, 0600L);
    curl_easy_setopt(H, CURLOPT_NEW_DIRECTORY_PERMS, 0700L);
}

// Performs the request and puts a key refusal ahead of libcurl's general error, which would not
// say why the key was turned down. Success takes the last line as well, with O.Blad empty.
TKlientZdalny::TWynik TKlientSftp::Wynik(TZadanieCurl &Z)
{
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!fBladKlucza.isEmpty())
        return TWynik::Porazka(fBladKlucza);
    return TWynik::Porazka(O.Blad, O.Ponow);
}

// Takes only regular files, whose lines start with "-"; folders ("d") and links ("l") are left
// out. In "-rw-r--r-- 1 u g 123 Jan 4 07:00 a b.zip" the fifth field gives size 123 and what
// follows the eighth is the name "a b.zip".
std::vector<TKlientZdalny::TPlik> TKlientSftp::RozbierzListe(const QByteArray &Tekst)
{
    std::vector<TPlik> Pliki;
    for (const QByteArray &Linia0 : Tekst.split('\n')) {
        const QString Linia = QString::fromUtf8(Linia0).trimmed();
        if (!Linia.startsWith(QLatin1Char('-')))
            continue;
        // Eight fields, then the name (which may hold blanks).
        int Poz = 0;
        QStringList Pola;
        for (int i = 0; i < 8 && Poz < Linia.size(); ++i) {
            while (Poz < Linia.size() && Linia[Poz].isSpace())
                ++Poz;
            const int Start = Poz;
            while (Poz < Linia.size() && !Linia[Poz].isSpace())
                ++Poz;
            Pola << Linia.mid(Start, Poz - Start);
        }
        if (Pola.size() < 8 || Poz >= Linia.size())
            continue;
        bool Ok = false;
        const qint64 Rozmiar = Pola[4].toLongLong(&Ok);
        if (!Ok)
            continue;
        // Poz stands on the blank after the eighth field; skipping just that one keeps blanks that
        // begin the name.
        Pliki.push_back({Linia.mid(Poz + 1), Rozmiar});
    }
    return Pliki;
}

TKlientZdalny::TWynik TKlientSftp::Lista(std::vector<TPlik> &Pliki)
{
    Pliki.clear();
    TZadanieCurl Z(Url(QString()), Uchwyt());
    Ustaw(Z);
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!fBladKlucza.isEmpty())
        return TWynik::Porazka(fBladKlucza);
    // The folder may not exist before the first upload, which creates it; that counts as an empty
    // list.
    if (O.Kod == CURLE_REMOTE_FILE_NOT_FOUND)
        return TWynik();
    if (!O.Blad.isEmpty())
        return TWynik::Porazka(O.Blad, O.Ponow);
    Pliki = RozbierzListe(O.Tresc);
    return TWynik();
}

// The data travels under a temporary name, and the final name is given by a rename on the same
// connection once the transfer is done. A reader of the folder therefore does not meet half a file
// under the final name.
TKlientZdalny::TWynik TKlientSftp::Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &,
                                          const TWysylanie &W)
{
    QFile Plik(Lokalny);
    if (const TWynik O = Otworz(Plik); !O.Ok())
        return O;
    const QString Tymczasowa = NazwaTymczasowa(Nazwa);
    TWynik R;
    {
        TZadanieCurl Z(Url(Tymczasowa), Uchwyt());
        Ustaw(Z);
        Z.WyslijZ(&Plik, Plik.size());
        Z.Limit(fCel.LimitKiBs);
        Z.Przerwanie(W.Przerwij, W.Postep);
        curl_easy_setopt(Z.Uchwyt(), CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR));
        // The rename fails when Nazwa exists: an SFTP rename never replaces a file.
        const QByteArray Zmiana = "rename " + Cytat(Sciezka(Tymczasowa)) + ' ' + Cytat(Sciezka(Nazwa));
        // libcurl does not copy this list, so it may be freed only after Wynik has performed the
        // request.
        curl_slist *Po = curl_slist_append(nullptr, Zmiana.constData());
        curl_easy_setopt(Z.Uchwyt(), CURLOPT_POSTQUOTE, Po);
        R = Wynik(Z);
        curl_slist_free_all(Po);
    }
    if (!R.Ok()) {
        // Whatever part came through stays under the temporary name only; take it away.
        (void)Usun(Tymczasowa);
        // SFTP reports a full disk as a plain failure: the free space tells it from a cut line.
        const qint64 Wolne = WolneMiejsce();
        // Free space is considered only for a failure marked for retry and only when the server
        // reported it. With 100 bytes free and an archive of 500, the result becomes "no space",
        // without the retry mark being passed on.
        if (R.Ponow && Wolne >= 0 && Wolne < Plik.size())
            return TWynik::Porazka(
                QStringLiteral("Brak miejsca na serwerze: wolne %1 B, archiwum ma %2 B (%3).")
                    .arg(Wolne)
                    .arg(Plik.size())
                    .arg(R.Blad));
        // This goes by the wording of the error, so a change to those texts has to be carried over
        // here.
        if (R.Blad.contains(QLatin1String("rename"), Qt::CaseInsensitive)
            || R.Blad.startsWith(QLatin1String("Serwer odrzucił polecenie")))
            R.Blad =
                QStringLiteral("Nie można nadać kopii na serwerze nazwy %1 (czy plik o tej nazwie już tam "
                               "jest?): %2")
                    .arg(Nazwa, R.Blad);
    }
    return R;
}

// Runs a statvfs command without fetching the listing. libcurl delivers its reply as header lines,
// hence Naglowek below. 1000 available blocks of 4096 bytes give 4096000; if either number is
// missing the answer is -1.
qint64 TKlientSftp::WolneMiejsce()
{
    TZadanieCurl Z(Url(QString()), Uchwyt());
    Ustaw(Z);
    Z.BezTresci();
    const QByteArray Polecenie = "statvfs " + Cytat(fCel.Folder);
    curl_slist *Lista = curl_slist_append(nullptr, Polecenie.constData());
    curl_easy_setopt(Z.Uchwyt(), CURLOPT_QUOTE, Lista);
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    curl_slist_free_all(Lista);
    if (!O.Blad.isEmpty())
        return -1;
    bool A = false;
    bool B = false;
    const qint64 Bloki = O.Naglowek("f_bavail").toLongLong(&A);
    const qint64 Rozmiar = O.Naglowek("f_frsize").toLongLong(&B);
    return A && B ? Bloki * Rozmiar : -1;
}

// A refused key leaves Dane alone, but a transfer that fails later still stores what had arrived;
// use it only when the result is Ok.
TKlientZdalny::TWynik TKlientSftp::Pobierz(const QString &Nazwa, QByteArray &Dane)
{
    TZadanieCurl Z(Url(Nazwa), Uchwyt());
    Ustaw(Z);
    const TZadanieCurl::TOdpowiedz O = Z.Wykonaj();
    if (!fBladKlucza.isEmpty())
        return TWynik::Porazka(fBladKlucza);
    Dane = O.Tresc;
    return TWynik::Porazka(O.Blad, O.Ponow);
}

// The file is removed by a command, so the address is that of the folder and no content is asked
// for. The command list has to live until Wynik returns.
TKlientZdalny::TWynik TKlientSftp::Usun(const QString &Nazwa)
{
    TZadanieCurl Z(Url(QString()), Uchwyt());
    Ustaw(Z);
    Z.BezTresci();
    const QByteArray Polecenie = "rm " + Cytat(Sciezka(Nazwa));
    curl_slist *Lista = curl_slist_append(nullptr, Polecenie.constData());
    curl_easy_setopt(Z.Uchwyt(), CURLOPT_QUOTE, Lista);
    TWynik R = Wynik(Z);
    curl_slist_free_all(Lista);
    return R;
}
