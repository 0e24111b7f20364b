#include "platform/SygnalZakonczenia.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int gPara[2] = {-1, -1};

extern "C" void ObsluzSygnal(int)
{
    const char b = 1;
    const int zapisane = errno;
    [[maybe_unused]] const ssize_t n = ::write(gPara[0], &b, 1);
    errno = zapisane;
}
} // namespace

TSygnalZakonczenia::TSygnalZakonczenia(QObject *parent)
    : QObject(parent)
{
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
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

TSygnalZakonczenia::~TSygnalZakonczenia()
{
    if (!fNotifier)
        return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    delete fNotifier;
    fNotifier = nullptr;
    ::close(gPara[0]);
    ::close(gPara[1]);
    gPara[0] = gPara[1] = -1;
}

void TSygnalZakonczenia::Odczytaj()
{
    char bufor[16];
    while (::read(gPara[1], bufor, sizeof bufor) > 0) {
    }
    emit Zakonczenie();
}
