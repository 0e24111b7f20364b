#include "tasks/RaportStatusu.h"

#include <QUrl>

QByteArray TRaportStatusu::AdresZTekstu(const QString &adres)
{
    const QUrl url(adres.trimmed(), QUrl::TolerantMode);
    return url.isValid() ? url.toEncoded() : adres.trimmed().toUtf8();
}

QByteArray TRaportStatusu::Adres(const TDane &d)
{
    auto wartosc = [](const QString &s) { return QUrl::toPercentEncoding(s); };
    auto czas = [&](QString s) { return wartosc(s.replace(QLatin1Char(':'), QLatin1Char('-'))); };
    QByteArray a = AdresZTekstu(d.StatusUrl);
    // The pieces belong to the query: a fragment ("#...") would swallow them, so it follows them.
    QByteArray fragment;
    if (const qsizetype krzyzyk = a.indexOf('#'); krzyzyk >= 0) {
        fragment = a.mid(krzyzyk);
        a.truncate(krzyzyk);
    }
    // QUrl drops a bare trailing "?"; the pieces below must follow it.
    if (!a.contains('?'))
        a += '?';
    a += "&nazwa=" + wartosc(d.Nazwa);
    a += "&errorstr=" + wartosc(d.Blad);
    a += "&uname=" + wartosc(d.Uzytkownik);
    a += "&cname=" + wartosc(d.Komputer);
    a += "&id=" + wartosc(d.Id);
    a += "&czasstart=" + czas(d.CzasStart);
    a += "&czaskoniec=" + czas(d.CzasKoniec);
    return a + fragment;
}
