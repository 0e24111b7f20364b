#pragma once

#include <QString>
#include <QStringList>

// One e-mail through libcurl's SMTP: a plain-text body with an HTML alternative. The CA
// bundle is the system's, or the file named by SSL_CERT_FILE (a company's own authority).
class TPoczta
{
public:
    enum TBezpieczenstwo {
        bBrak = 0,
        bStartTls = 1,
        bTls = 2
    };
    struct TSerwer
    {
        QString Adres;
        int Port = 587;
        int Bezpieczenstwo = bStartTls;
        QString Uzytkownik;
        QString Haslo;
        QString Nadawca;
        QStringList Odbiorcy;
        long PolaczenieMs = 15000;
        long CaloscMs = 60000;
    };
    struct TWiadomosc
    {
        QString Temat;
        QString Tekst;
        QString Html;
    };

    // Empty when the server took the message; else what failed, in words a user can act on.
    static QString Wyslij(const TSerwer &Serwer, const TWiadomosc &Wiadomosc);
    // A header value with non-ASCII letters as RFC 2047 encoded words (UTF-8, base64).
    static QByteArray Naglowek(const QString &Wartosc);
};
