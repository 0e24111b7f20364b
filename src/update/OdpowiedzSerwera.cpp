/*
 * Turns the text of a server answer into an ordered list of actions without carrying any of them
 * out. DaneKontroli splits the body into lines; Interpretuj then chooses a handler by the first
 * character of each line, "%" or "#", and the handler appends at most one action. Empty, unknown
 * and incomplete lines are dropped without a report, so the list can be shorter than the input.
 */
#include "update/OdpowiedzSerwera.h"

QStringList TOdpowiedzSerwera::DaneKontroli(const QString &Odpowiedz)
{
    // The marker gets a line of its own even if the body lacks a final line break; if it has one,
    // an empty line comes before the marker.
    const QString Tekst = Odpowiedz + QStringLiteral("\r\nendfile");
    QStringList Linie;
    qsizetype Poczatek = 0;
    const qsizetype N = Tekst.size();
    for (qsizetype I = 0; I < N; ++I) {
        const QChar C = Tekst.at(I);
        if (C != QLatin1Char('\r') && C != QLatin1Char('\n'))
            continue;
        Linie.append(Tekst.mid(Poczatek, I - Poczatek));
        // CR LF counts as one break: without this skip "a\r\nb" would give "a", "", "b".
        if (C == QLatin1Char('\r') && I + 1 < N && Tekst.at(I + 1) == QLatin1Char('\n'))
            ++I;
        Poczatek = I + 1;
    }
    // The loop appends only at a break, so the text after the last one is added here.
    Linie.append(Tekst.mid(Poczatek));
    return Linie;
}

namespace {

void LiniaProcent(const QString &Reszta, std::vector<TAkcjaSerwera> &Akcje)
{
    static const struct
    {
        QLatin1String Przedrostek;
        TAkcjaSerwera::Rodzaj Typ;
    } Pola[] = {
        {QLatin1String("IP:"), TAkcjaSerwera::UstawIP},
        {QLatin1String("VER:"), TAkcjaSerwera::UstawWersje},
        {QLatin1String("LINK:"), TAkcjaSerwera::UstawLink},
    };
    for (const auto &Pole : Pola) {
        // For the line "%VER:21" Reszta is "VER:21", which gives UstawWersje with the text "21".
        if (Reszta.startsWith(Pole.Przedrostek)) {
            TAkcjaSerwera A;
            A.Typ = Pole.Typ;
            A.Tekst = Reszta.mid(Pole.Przedrostek.size());
            Akcje.push_back(std::move(A));
            return;
        }
    }
}

void LiniaHash(const QString &Reszta, std::vector<TAkcjaSerwera> &Akcje)
{
    const qsizetype Dwukropek = Reszta.indexOf(QLatin1Char(':'));
    // The code keeps its colon, so "NV:a#b#c" gives "NV:" and "a#b#c". Without a colon the two
    // characters taken match none of the codes below.
    const QString Kod = Dwukropek >= 0 ? Reszta.left(Dwukropek + 1) : Reszta.left(2);
    const QString Wartosc = Reszta.mid(Kod.size());

    if (Kod == QLatin1String("N:")) {
        const qsizetype Hash = Wartosc.indexOf(QLatin1Char('#'));
        if (Hash < 0)
            return;
        TAkcjaSerwera A;
        A.Typ = TAkcjaSerwera::NowaWersja;
        A.Tekst = Wartosc.left(Hash);
        // A longer link is cut to the limit, not refused.
        A.Adres = Wartosc.mid(Hash + 1, TOdpowiedzSerwera::MaksDlugoscLinku);
        Akcje.push_back(std::move(A));
    } else if (Kod == QLatin1String("NV:")) {
        const QStringList Czesci = Wartosc.split(QLatin1Char('#'), Qt::KeepEmptyParts);
        // Three fields are required and later ones ignored: "a#b$c#d#e" gives the address "a", the
        // text "b<br>c" and the caption "d".
        if (Czesci.size() < 3)
            return;
        TAkcjaSerwera A;
        A.Typ = TAkcjaSerwera::AutoAktualizacja;
        A.Adres = Czesci.at(0);
        A.Tekst = QString(Czesci.at(1)).replace(QLatin1Char('$'), QLatin1String("<br>"));
        A.Tytul = Czesci.at(2);
        Akcje.push_back(std::move(A));
    } else if (Kod == QLatin1String("NW:")) {
        // An empty value is an empty list, as the server's own list type reads it.
        if (Wartosc.isEmpty())
            return;
        TAkcjaSerwera A;
        A.Typ = TAkcjaSerwera::Komunikat;
        A.Parametry = Wartosc.split(QLatin1Char(';'), Qt::KeepEmptyParts);
        Akcje.push_back(std::move(A));
    }
}

} // namespace

std::vector<TAkcjaSerwera> TOdpowiedzSerwera::Interpretuj(const QStringList &Linie)
{
    std::vector<TAkcjaSerwera> Akcje;
    for (const QString &Linia : Linie) {
        if (Linia.isEmpty())
            continue;
        const QChar Pierwszy = Linia.at(0);
        const QString Reszta = Linia.mid(1);
        if (Reszta.isEmpty())
            continue;
        if (Pierwszy == QLatin1Char('%'))
            LiniaProcent(Reszta, Akcje);
        else if (Pierwszy == QLatin1Char('#'))
            LiniaHash(Reszta, Akcje);
    }
    return Akcje;
}
