#pragma once

#include <QByteArray>
#include <QString>

// A push monitor's ping (Healthchecks, Uptime Kuma): a POST to the address with a short text
// body. Redirects are not followed; only http and https are used.
class TPing
{
public:
    // Empty when the monitor answered with a status below 400; else the failure.
    static QString Wyslij(const QByteArray &Url, const QByteArray &Tresc, long PolaczenieMs = 10000,
                          long CaloscMs = 30000);
};
