#pragma once

#include <QByteArray>
#include <QString>

// The address of a task's status report.
class TRaportStatusu
{
public:
    struct TDane
    {
        QString StatusUrl; // `statusurl`
        QString Nazwa;     // `nazwa`, already escaped with AddSlashes
        QString Blad;      // the error text, already escaped with AddSlashes
        QString Uzytkownik;
        QString Komputer;
        QString Id;
        QString CzasStart;  // "yyyy-mm-dd hh:nn:ss"
        QString CzasKoniec; // the run stamp
    };
    // `statusurl` ("?" appended when it has none) followed by "&nazwa=", "&errorstr=",
    // "&uname=", "&cname=", "&id=", "&czasstart=", "&czaskoniec=" with their values
    // percent-encoded (times with ":" turned into "-").
    static QByteArray Adres(const TDane &d);
    // A user-typed address made fit for the request line (blanks and non-ASCII encoded).
    static QByteArray AdresZTekstu(const QString &adres);
};
