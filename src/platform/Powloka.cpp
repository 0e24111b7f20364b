#include "platform/Powloka.h"

QString TPowloka::Otworz(const QString &)
{
    return QStringLiteral("Otwieranie nie jest jeszcze dostępne");
}

QString TPowloka::UruchomKodWsadowy(const QString &, const QString &)
{
    return QStringLiteral("Kod wsadowy nie jest jeszcze dostępny");
}

QString TPowloka::SciezkaSkryptu(const QString &idZadania)
{
    return QStringLiteral("asbac-%1.sh").arg(idZadania);
}
