/*
 * Answers whether the system is online, asking Qt's network information backend first and falling
 * back to the kernel's routing tables. The fallback reads both tables as text and looks for a
 * default route that is up, IPv4 before IPv6. A table that cannot be opened counts as empty, so it
 * adds no route.
 */
#include "platform/Polaczenie.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkInformation>
#include <QStringList>

namespace {

QString CzytajPlik(const char *Sciezka)
{
    QFile F(QString::fromLatin1(Sciezka));
    if (!F.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(F.readAll());
}

} // namespace

bool MaTraseDomyslna(const QString &Ipv4, const QString &Ipv6)
{
    constexpr unsigned RtfUp = 0x1;
    const QStringList Linie4 = Ipv4.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 because the first line of the IPv4 table holds column titles.
    for (qsizetype I = 1; I < Linie4.size(); ++I) {
        // Iface Destination Gateway Flags ...
        const QStringList P = Linie4.at(I).simplified().split(QLatin1Char(' '));
        bool Ok = false;
        // Ok is tested last because toUInt sets it; flags "0003" have bit 0x1 set and pass.
        if (P.size() > 3 && P.at(1) == QLatin1String("00000000") && (P.at(3).toUInt(&Ok, 16) & RtfUp) && Ok)
            return true;
    }
    for (const QString &Linia : Ipv6.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // dest prefixlen src srcprefixlen nexthop metric refcnt use flags iface
        const QStringList P = Linia.simplified().split(QLatin1Char(' '));
        bool Ok = false;
        if (P.size() > 9 && P.at(0) == QString(32, QLatin1Char('0')) && P.at(1) == QLatin1String("00")
            && P.at(9) != QLatin1String("lo") && (P.at(8).toUInt(&Ok, 16) & RtfUp) && Ok)
            return true;
    }
    return false;
}

bool IsConnect()
{
    if (QCoreApplication::instance()
        && (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend())) {
        const auto Stan = QNetworkInformation::instance()->reachability();
        // Only Unknown falls through to the routes; Local or Site reachability gives false here.
        if (Stan != QNetworkInformation::Reachability::Unknown)
            return Stan == QNetworkInformation::Reachability::Online;
    }
    return MaTraseDomyslna(CzytajPlik("/proc/net/route"), CzytajPlik("/proc/net/ipv6_route"));
}
