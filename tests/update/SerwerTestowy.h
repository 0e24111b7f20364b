#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A python server of this folder (serwer_http.py or serwer_ftp.py) on 127.0.0.1, with
// its own root folder and request log, ended when the object goes.
class TSerwerTestowy
{
public:
    enum TRodzaj {
        Http,
        Ftp
    };
    explicit TSerwerTestowy(TRodzaj Rodzaj);
    ~TSerwerTestowy();

    bool Dziala() const { return fPort > 0; }
    int Port() const { return fPort; }
    QString Adres() const; // "http://127.0.0.1:port" or "ftp://127.0.0.1:port"
    QString Katalog() const { return fKatalog.path(); }

    // Writes a file under the root (folders made as needed).
    void Plik(const QString &Sciezka, const QByteArray &Dane) const;
    // HTTP: the requests seen so far; FTP: the log lines ("user password").
    QList<QJsonObject> Zapytania() const;
    QStringList LinieLogu() const;

private:
    TRodzaj fRodzaj;
    QTemporaryDir fKatalog;
    QString fLog;
    QProcess fProces;
    int fPort = 0;
};
