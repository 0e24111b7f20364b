#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The way back to a running instance: it listens on a local socket in the user's runtime
// folder, beside its single-instance lock; a second start sends one fixed request, which
// asks the instance to show its window. Only a peer of the same user is heard, and any
// other request is ignored.
class TPrzywolanie : public QObject
{
    Q_OBJECT
public:
    // The socket of the instance named `nazwa` (the single-instance name).
    static QString SciezkaGniazda(const QString &nazwa);
    // From the second start: true when the running instance took the request.
    static bool Wyslij(const QString &nazwa);
    static const QByteArray Zadanie; // "pokaz\n"

    explicit TPrzywolanie(const QString &nazwa, QObject *parent = nullptr);
    // Start listening; call only while holding the single-instance lock (a socket file left
    // by a crashed instance is removed first).
    bool Nasluchuj();

signals:
    void Przywolaj();

private:
    void NowePolaczenie();
    void Czytaj(QLocalSocket *s);

    QString fSciezka;
    QLocalServer *fSerwer = nullptr;
};
