/*
 * Finds, tests and creates the folders and private files the program writes to. FolderProgramu
 * locates the executable, and FolderZapisu turns such a folder into the place for data, falling
 * back to the per-user store. The creating methods pass the narrow mode to the system call itself
 * and accept something already there. Part of the methods report failure by false, while
 * GetMyDocuments and FolderTymczasowy throw.
 */
#include "platform/Foldery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

static QString ZUkosnikiem(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString TFoldery::FolderProgramu()
{
    QString plik;
    // Qt knows the path only once the application object exists; before that the kernel's link to
    // the executable is resolved.
    if (QCoreApplication::instance())
        plik = QCoreApplication::applicationFilePath();
    if (plik.isEmpty())
        plik = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return ZUkosnikiem(QFileInfo(plik).absolutePath());
}

bool TFoldery::FolderZapisywalny(const QString &folder)
{
    // Creating an entry in a folder takes search permission as well as write permission. A missing
    // folder gives false here, unlike in PlikZapisywalny.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool TFoldery::PlikZapisywalny(const QString &plik)
{
    const QByteArray p = QFile::encodeName(plik);
    const QByteArray folder = QFile::encodeName(QFileInfo(plik).absolutePath());
    // The folder is asked first. ENOENT counts as writable in both tests, while EACCES or EROFS,
    // for example, gives false.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno == ENOENT;
    return ::faccessat(AT_FDCWD, p.constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// A copy installed into the system's folders never writes beside itself, even run by root.
static bool FolderSystemowy(const QString &folder)
{
    // The added slash makes "/usr" itself match while "/usrdata" does not, and cleanPath resolves
    // ".." before the comparison.
    const QString f = ZUkosnikiem(QDir::cleanPath(folder));
    return f.startsWith(QLatin1String("/usr/")) || f.startsWith(QLatin1String("/bin/"))
           || f.startsWith(QLatin1String("/sbin/"));
}

QString TFoldery::FolderZapisu(const QString &folderProgramu)
{
    if (FolderZapisywalny(folderProgramu) && !FolderSystemowy(folderProgramu))
        return ZUkosnikiem(folderProgramu);
    // A relative value is ignored, as it would make the store depend on the current folder.
    QString baza = qEnvironmentVariable("XDG_DATA_HOME");
    if (baza.isEmpty() || !QDir::isAbsolutePath(baza))
        baza = QDir::homePath() + QStringLiteral("/.local/share");
    return ZUkosnikiem(QDir::cleanPath(baza + QStringLiteral("/RurozedeDudevo")));
}

QString TFoldery::GetMyDocuments()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        throw std::runtime_error("Could not determine My Documents path");
    return folder;
}

QString TFoldery::FolderTymczasowy()
{
    // The user's number in the name keeps users of one shared temp path apart: with /tmp, user
    // 1000 gets /tmp/RurozedeDudevo-1000.
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("RurozedeDudevo-%1").arg(::geteuid()));
    const QByteArray p = QFile::encodeName(folder);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error(QStringLiteral("Nie można utworzyć folderu %1").arg(folder).toStdString());
    // The folder sits in a shared place: use it only when it is ours and closed to others.
    struct stat st;
    // lstat does not follow a link, so a link under this name is refused even when it leads to a
    // folder of the user's.
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw std::runtime_error(
            QStringLiteral("Folder tymczasowy %1 nie należy do użytkownika").arg(folder).toStdString());
    // The mask keeps the group and other bits: 0755 leaves 0055 and is narrowed, 0700 leaves 0 and
    // needs no chmod.
    if ((st.st_mode & 0077) != 0 && ::chmod(p.constData(), 0700) != 0)
        throw std::runtime_error(
            QStringLiteral("Nie można zabezpieczyć folderu %1").arg(folder).toStdString());
    return ZUkosnikiem(folder);
}

bool TFoldery::UtworzFolderPrywatny(const QString &folder)
{
    const QString czysty = QDir::cleanPath(folder);
    if (QFileInfo(czysty).isDir())
        return true;
    const QString wyzej = QFileInfo(czysty).absolutePath();
    if (wyzej != czysty && !QDir().mkpath(wyzej))
        return false;
    // mkdir with the mode: no moment in which the folder is open to others.
    if (::mkdir(QFile::encodeName(czysty).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST may have come from a plain file or from another process that made the folder
    // meanwhile; this test tells them apart.
    return QFileInfo(czysty).isDir();
}

bool TFoldery::UtworzPlikPrywatny(const QString &plik)
{
    int fd;
    do {
        // O_EXCL makes the existence test and the creation one step, so a file made by someone
        // else in between is neither opened nor changed. Only an interrupted call is repeated.
        fd = ::open(QFile::encodeName(plik).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}
