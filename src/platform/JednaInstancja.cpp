#include "platform/JednaInstancja.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString TJednaInstancja::NazwaMuteksu(const QString &exePath)
{
    QString tytul = QFileInfo(exePath).fileName();
    const int kropka = tytul.indexOf(QLatin1Char('.'));
    if (kropka >= 0)
        tytul.truncate(kropka);
    if (tytul.size() > 1)
        tytul = tytul.left(1) + tytul.mid(1).toLower();
    return tytul + QStringLiteral(":wolmarek:");
}

QString TJednaInstancja::SciezkaBlokady(const QString &nazwa)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    QString plik = nazwa;
    plik.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(folder).filePath(plik + QStringLiteral(".lock"));
}

TJednaInstancja::TJednaInstancja(const QString &nazwa) : fSciezka(SciezkaBlokady(nazwa)) {}

TJednaInstancja::~TJednaInstancja()
{
    Zwolnij();
}

static int OtworzPlikBlokady(const QString &sciezka)
{
    const QByteArray p = QFile::encodeName(sciezka);
    int fd;
    do {
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool TJednaInstancja::Zajmij()
{
    if (fFd >= 0)
        return true;
    const int fd = OtworzPlikBlokady(fSciezka);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fFd = fd;
    return true;
}

void TJednaInstancja::Zwolnij()
{
    if (fFd < 0)
        return;
    ::flock(fFd, LOCK_UN);
    ::close(fFd);
    fFd = -1;
}

bool TJednaInstancja::ZajetaPrzezInny(const QString &nazwa)
{
    const int fd = OtworzPlikBlokady(SciezkaBlokady(nazwa));
    if (fd < 0)
        return false;
    // A shared probe fails only while someone holds the exclusive lock.
    const bool zajeta = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return zajeta;
}
