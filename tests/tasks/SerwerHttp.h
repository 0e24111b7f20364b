#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The test HTTP server (serwer_http.py) in a child process on 127.0.0.1.
class TSerwerHttp
{
public:
    ~TSerwerHttp();
    bool Uruchom();
    QByteArray Adres(const QByteArray &sciezka) const;
    // Raw request paths received so far, in order.
    QStringList Zadania() const;

private:
    QTemporaryDir fFolder;
    QProcess fProces;
    int fPort = 0;
};
