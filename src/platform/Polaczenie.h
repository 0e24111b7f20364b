#pragma once

#include <QString>

// True when the system reports an internet connection of any kind: the network
// information backend's reachability where one loads, else a default route.
bool IsConnect();

// The default-route test alone, on the given /proc/net/route and /proc/net/ipv6_route
// texts (for tests).
bool MaTraseDomyslna(const QString &Ipv4, const QString &Ipv6);
