#pragma once

#include "tasks/remote/KlientZdalny.h"

class TZadanieCurl;

// SFTP through libcurl (libssh2): the host key checked against ~/.ssh/known_hosts or the
// fingerprint stored with the task, a key from ~/.ssh or the password.
class TKlientSftp : public TKlientZdalny
{
public:
    explicit TKlientSftp(const TCelZdalny &Cel);

    TWynik Lista(std::vector<TPlik> &Pliki) override;
    TWynik Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &Skrot,
                  const TWysylanie &W) override;
    TWynik Pobierz(const QString &Nazwa, QByteArray &Dane) override;
    TWynik Usun(const QString &Nazwa) override;

    // The lines of a long listing, as servers send them ("-rw-r--r-- 1 u g 123 Jan 4 07:00 name").
    static std::vector<TPlik> RozbierzListe(const QByteArray &Tekst);

    // The host key the server showed (raw blob) against what is known of it (a curl_khmatch):
    // a curl_khstat answer.
    int OcenKlucz(const QByteArray &Surowy, int Zgodnosc);

private:
    QByteArray Url(const QString &Nazwa) const;
    QString Sciezka(const QString &Nazwa) const;
    void Ustaw(TZadanieCurl &Z);
    TWynik Wynik(TZadanieCurl &Z);
    // Bytes free in the remote folder's file system; -1 when the server does not say.
    qint64 WolneMiejsce();

    QByteArray fKnownHosts;
    QByteArray fKluczPrywatny;
    QByteArray fKluczPubliczny;
    QString fBladKlucza;
};
