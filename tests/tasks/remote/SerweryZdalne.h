#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Real servers for the remote-copy tests, started on 127.0.0.1 and stopped by their destructor.
// Each Uruchom() answers an empty text on success, else why the server is not there (the test
// then skips and prints it).

// A free port on 127.0.0.1 at this moment.
int WolnyPort();
// Waits until something accepts connections on the port, or the process ends.
bool CzekajNaPort(int Port, QProcess &P, int Ms = 60000);
// Runs a program to its end; false when it cannot be started or fails.
bool Wykonaj(const QString &Program, const QStringList &Argumenty, QByteArray *Wyjscie = nullptr,
             const QString &Folder = QString());

// A private CA and a server certificate for 127.0.0.1 signed by it.
struct TTestoweCA
{
    QTemporaryDir Folder;
    QString CA, Certyfikat, Klucz;
    QString Uruchom();
};

struct TSshd
{
    QTemporaryDir Folder;
    QString Dane;   // the folder the tests write to, inside Folder
    QString Domowy; // the client's home: .ssh/id_ed25519 and .ssh/known_hosts
    QString Odcisk; // the host key's "SHA256:..."
    QString Uzytkownik;
    int Port = 0;
    QProcess Proces;

    QString Uruchom(bool ZnanyHost = true);
    // Ends every connection the server is serving (the per-connection processes).
    int ZerwijPolaczenia();
    void Zatrzymaj();
    ~TSshd() { Zatrzymaj(); }
};

// WebDAV over HTTPS: rclone's server with a login.
struct TWebDav
{
    QTemporaryDir Folder;
    QString Dane;
    int Port = 0;
    QProcess Proces;
    QString Uruchom(const TTestoweCA &CA);
    void Zatrzymaj();
    ~TWebDav() { Zatrzymaj(); }
};

// WebDAV over HTTPS: Apache's mod_dav with Basic login, as a NAS or a hosting account serves it.
// The server's children run as www-data, so the folders they write to are opened to them.
struct TApache
{
    QTemporaryDir Folder;
    QString Dane;
    int Port = 0;
    QProcess Proces;
    QString Uruchom(const TTestoweCA &CA);
    void Zatrzymaj();
    ~TApache() { Zatrzymaj(); }
};

// S3 (moto) over HTTPS with signatures checked: after the first requests (that make a user,
// its key and the bucket) every request must be signed with that key.
struct TMoto
{
    QTemporaryDir Folder;
    int Port = 0;
    QString Klucz, Tajny;
    QProcess Proces;
    QString Uruchom(const TTestoweCA &CA, const QString &Kubel);
    void Zatrzymaj();
    ~TMoto() { Zatrzymaj(); }
};
