/*
 * Lets a second start ask the running instance to show itself, through a Unix socket whose path
 * both sides derive from the same name. Wyslij() is the sending side and needs no event loop.
 * Nasluchuj() opens the listening side, NowePolaczenie() filters and times each connection, and
 * Czytaj() compares the request before Przywolaj() is emitted.
 */
#include "platform/Przywolanie.h"

#include "platform/JednaInstancja.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

const QByteArray TPrzywolanie::Zadanie = QByteArrayLiteral("pokaz\n");

QString TPrzywolanie::SciezkaGniazda(const QString &nazwa)
{
    QString s = TJednaInstancja::SciezkaBlokady(nazwa);
    if (s.isEmpty())
        return s;
    // The lock path must end in these five characters: "abc.lock" becomes "abc", then "abc.sock".
    s.chop(5); // ".lock"
    return s + QStringLiteral(".sock");
}

bool TPrzywolanie::Wyslij(const QString &nazwa)
{
    // Plain sockets: this runs before the application object exists.
    const QByteArray sciezka = QFile::encodeName(SciezkaGniazda(nazwa));
    if (sciezka.isEmpty())
        return false;
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because the terminating zero needs one byte; the
    // zero-initialised structure supplies it.
    if (size_t(sciezka.size()) >= sizeof(adres.sun_path))
        return false;
    std::memcpy(adres.sun_path, sciezka.constData(), size_t(sciezka.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool wyslano = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&adres), sizeof(adres)) == 0) {
        ssize_t n;
        do {
            // Without MSG_NOSIGNAL a peer that has already hung up would end this process with
            // SIGPIPE instead of giving an error.
            n = ::send(fd, Zadanie.constData(), size_t(Zadanie.size()), MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        wyslano = n == Zadanie.size();
        if (wyslano) {
            // Wait (briefly) for the instance to close its end, so it has read the request.
            ::shutdown(fd, SHUT_WR);
            pollfd p{fd, POLLIN, 0};
            char c;
            // A timeout here does not change the result: the request counts as sent once all its
            // bytes were written.
            if (::poll(&p, 1, 2000) > 0)
                (void)::recv(fd, &c, 1, 0);
        }
    }
    ::close(fd);
    return wyslano;
}

TPrzywolanie::TPrzywolanie(const QString &nazwa, QObject *parent)
    : QObject(parent), fSciezka(SciezkaGniazda(nazwa))
{
}

bool TPrzywolanie::Nasluchuj()
{
    if (!fSerwer) {
        fSerwer = new QLocalServer(this);
        fSerwer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(fSerwer, &QLocalServer::newConnection, this, &TPrzywolanie::NowePolaczenie);
    }
    if (fSerwer->isListening())
        return true;
    if (fSciezka.isEmpty())
        return false;
    QLocalServer::removeServer(fSciezka);
    return fSerwer->listen(fSciezka);
}

static bool TenSamUzytkownik(qintptr fd)
{
    ucred c{};
    socklen_t n = sizeof(c);
    // The kernel supplies these credentials, so the peer cannot state another user id in its
    // request.
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &c, &n) != 0)
        return false;
    return c.uid == ::getuid();
}

void TPrzywolanie::NowePolaczenie()
{
    while (QLocalSocket *s = fSerwer->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (!TenSamUzytkownik(s->socketDescriptor())) {
            s->abort();
            s->deleteLater();
            continue;
        }
        // A peer that never finishes its request is dropped.
        QTimer::singleShot(3000, s, [s] { s->abort(); });
        connect(s, &QLocalSocket::readyRead, this, [this, s] { Czytaj(s); });
        // Bytes may have arrived before readyRead was connected, and no further signal would
        // announce them.
        if (s->bytesAvailable() > 0)
            Czytaj(s);
    }
}

void TPrzywolanie::Czytaj(QLocalSocket *s)
{
    // Waits for 6 bytes or a complete line. A short request such as "abc\n" is therefore read and
    // refused at once, while "pok" stays buffered until more comes or the timer fires.
    if (s->bytesAvailable() < Zadanie.size() && !s->canReadLine())
        return;
    const QByteArray odczyt = s->read(Zadanie.size());
    const bool poprawne = odczyt == Zadanie;
    // Hanging up before the signal is emitted releases the sender, which waits in Wyslij(),
    // without making it wait for the window.
    s->disconnectFromServer();
    if (poprawne)
        emit Przywolaj();
}
