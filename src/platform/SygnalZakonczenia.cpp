/*
 * Turns termination signals into a Qt signal by way of a socket pair: the handler writes to one
 * end, and a notifier on the other calls Odczytaj() from the event loop. The pair and the first
 * received number are process-wide, since a signal handler has no object to work on. A valid
 * gPara[0] means that an object already owns the handlers.
 */
#include "platform/SygnalZakonczenia.h"

#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int gPara[2] = {-1, -1};
volatile std::sig_atomic_t gOtrzymany = 0;
constexpr int kSygnaly[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void ObsluzSygnal(int numer)
{
    if (gOtrzymany == 0)
        gOtrzymany = numer;
    const char b = static_cast<char>(numer);
    const int zapisane = errno;
    // The write may change errno, which the interrupted code could be about to read, so it is
    // saved and restored around the call. The socket is non-blocking, so a full buffer cannot hang
    // the handler.
    [[maybe_unused]] const ssize_t n = ::write(gPara[0], &b, 1);
    errno = zapisane;
}
} // namespace

TSygnalZakonczenia::TSygnalZakonczenia(QObject *parent) : QObject(parent)
{
    // A second object stays inactive, and with no notifier its destructor leaves the first one's
    // handlers alone.
    if (gPara[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPara) != 0) {
        gPara[0] = gPara[1] = -1;
        return;
    }
    fNotifier = new QSocketNotifier(gPara[1], QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &TSygnalZakonczenia::Odczytaj);

    struct sigaction sa = {};
    sa.sa_handler = ObsluzSygnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSygnaly)
        ::sigaction(s, &sa, nullptr);
}

TSygnalZakonczenia::~TSygnalZakonczenia()
{
    if (!fNotifier)
        return;
    // The default actions come back before the descriptors are closed; otherwise a late signal
    // would write to a closed or reused descriptor.
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : kSygnaly)
        ::sigaction(s, &sa, nullptr);
    delete fNotifier;
    fNotifier = nullptr;
    ::close(gPara[0]);
    ::close(gPara[1]);
    gPara[0] = gPara[1] = -1;
}

int TSygnalZakonczenia::Otrzymany()
{
    return gOtrzymany;
}

QString TSygnalZakonczenia::Nazwa(int numer)
{
    switch (numer) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("SIG%1").arg(numer);
    }
}

void TSygnalZakonczenia::Odczytaj()
{
    char bufor[16];
    int pierwszy = 0;
    ssize_t n;
    // Empties the socket, so signals that piled up give one emission with the first number: bytes
    // 15 and 2 emit 15.
    while ((n = ::read(gPara[1], bufor, sizeof bufor)) > 0)
        if (pierwszy == 0)
            pierwszy = static_cast<unsigned char>(bufor[0]);
    if (pierwszy != 0)
        emit Zakonczenie(pierwszy);
}
