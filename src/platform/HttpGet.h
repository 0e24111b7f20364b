#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A plain HTTP GET through libcurl: one easy handle per request, redirects followed,
// Accept "text/html,*/*". Connect time-out 30 s, whole request 5 minutes by default.
class THttpGet
{
public:
    struct TWynik
    {
        QString Blad;     // empty on success
        long Status = 0;  // HTTP status (0 when none arrived)
        QByteArray Tresc; // answer body
        bool Ok() const { return Blad.isEmpty(); }
    };
    struct TOpcje
    {
        long PolaczenieMs = 30000;
        long CaloscMs = 300000;
        std::function<bool()> Przerwij; // abandons the request when it answers true
    };
    // A status of 400 or above is a failure whose text names the status.
    static TWynik Pobierz(const QByteArray &url, const TOpcje &opcje);
    static TWynik Pobierz(const QByteArray &url) { return Pobierz(url, TOpcje{}); }
};
