/*
 * Reads a whole regular file into memory under a size limit, refusing other kinds of file. The
 * path is opened without blocking, the open descriptor is checked, and then a loop reads until the
 * end of the file or one byte past the limit. Dane is left empty on any failure, and Opis is
 * filled for Blad but not for Brak.
 */
#include "platform/PlikZwykly.h"

#include "platform/BladSystemu.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Systemowy(int numer)
{
    return TBladSystemu::Opis(numer);
}

} // namespace

TPlikZwykly::TWynik TPlikZwykly::Wczytaj(const QString &Sciezka, QByteArray &Dane, QString &Opis,
                                         qint64 LimitBajtow)
{
    Dane.clear();
    Opis.clear();
    const QByteArray p = QFile::encodeName(Sciezka);
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one for ever.
    int fd;
    do {
        fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT)
            return TWynik::Brak;
        Opis = QStringLiteral("Nie można odczytać pliku %1: %2").arg(Sciezka, Systemowy(errno));
        return TWynik::Blad;
    }
    struct stat st;
    // Asking the descriptor, not the path, means that the file checked is the very one read, even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        Opis = QStringLiteral("Nie można odczytać pliku %1: %2").arg(Sciezka, Systemowy(errno));
        ::close(fd);
        return TWynik::Blad;
    }
    if (!S_ISREG(st.st_mode)) {
        Opis = QStringLiteral("Plik %1 nie jest zwykłym plikiem (to folder, potok, urządzenie lub gniazdo); "
                              "nie został odczytany")
                   .arg(Sciezka);
        ::close(fd);
        return TWynik::Blad;
    }
    const auto zaDuzy = [&] {
        Opis = QStringLiteral("Plik %1 jest większy niż %2 KiB; nie został odczytany")
                   .arg(Sciezka)
                   .arg(LimitBajtow / 1024);
        ::close(fd);
        Dane.clear();
        return TWynik::Blad;
    };
    if (st.st_size > LimitBajtow)
        return zaDuzy();
    // A file that grows while it is read still stops at the limit.
    Dane.resize(qsizetype(st.st_size));
    qint64 przeczytane = 0;
    for (;;) {
        // The size from fstat is only a first guess. A 100-byte file fills its buffer, which grows
        // to 65636; the next read returns 0 and the final resize cuts it back to 100. Growth stops
        // at LimitBajtow + 1, where the buffer stays full and the loop ends; that extra byte tells
        // a file over the limit from one exactly at it.
        if (przeczytane == Dane.size())
            Dane.resize(qsizetype(std::min<qint64>(LimitBajtow + 1, przeczytane + 65536)));
        if (przeczytane == Dane.size())
            break;
        const ssize_t n = ::read(fd, Dane.data() + przeczytane, size_t(Dane.size() - przeczytane));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Opis = QStringLiteral("Nie można odczytać pliku %1: %2").arg(Sciezka, Systemowy(errno));
            ::close(fd);
            Dane.clear();
            return TWynik::Blad;
        }
        if (n == 0)
            break;
        przeczytane += n;
    }
    if (przeczytane > LimitBajtow)
        return zaDuzy();
    Dane.resize(qsizetype(przeczytane));
    ::close(fd);
    return TWynik::Wczytany;
}
