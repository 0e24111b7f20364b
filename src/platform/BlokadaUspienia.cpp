/*
 * Asks logind over the system bus to block sleep and keeps the file descriptor that stands for the
 * lock. Every failure in the constructor just leaves fFd at -1.
 */
#include "platform/BlokadaUspienia.h"

#include "WersjaProgramu.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

TBlokadaUspienia::TBlokadaUspienia(const QString &powod)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    m.setArguments({QStringLiteral("sleep"), QStringLiteral(TORMELIN_TYTUL), powod, QStringLiteral("block")});
    // Blocks the calling thread for up to 5000 ms.
    const QDBusMessage odp = bus.call(m, QDBus::Block, 5000);
    if (odp.type() != QDBusMessage::ReplyMessage)
        return;
    // A reply without arguments gives an invalid descriptor, which the check below rejects.
    const auto fd = odp.arguments().value(0).value<QDBusUnixFileDescriptor>();
    // The reply's descriptor closes with the reply; the lock lives as long as our copy.
    if (fd.isValid())
        fFd = ::fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

TBlokadaUspienia::~TBlokadaUspienia()
{
    // Closing the last copy makes logind release the lock.
    if (fFd >= 0)
        ::close(fFd);
}
