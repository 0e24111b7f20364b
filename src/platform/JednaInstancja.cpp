/*
 * Guards against a second running instance with flock on a lock file. NazwaOkna derives a name
 * from the installation's data folder, SciezkaBlokady places it in a folder closed to other users,
 * and the constructor only stores the resulting path. Zajmij then opens and locks the file, and
 * the descriptor in fFd is the lock: it is at least 0 exactly while the object holds it.
 * ZajetaPrzezInny probes the same path without an object, so it must be given the same name and
 * place as the holder.
 */
#include "platform/JednaInstancja.h"

#include "platform/BladSystemu.h"
#include "platform/Foldery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder fit for lock files: itself a folder (a link is not followed), the user's, 0700.
bool FolderWlasny(const QString &folder)
{
    // A relative path would mean a different folder for each working directory, and processes
    // would miss each other's lock.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    struct stat st;
    const QByteArray p = QFile::encodeName(folder);
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & 0077) == 0;
}

QString ZUkosnikiem(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int OtworzPlikBlokady(const QString &sciezka, int &blad)
{
    const QByteArray p = QFile::encodeName(sciezka);
    int fd;
    do {
        // O_CLOEXEC matters for the lock itself: flock belongs to the open file, so a program
        // started from here would inherit it and keep the lock after this process has died.
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    blad = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat st;
        // A FIFO or a device can be opened too, but only a regular file is accepted. EINVAL stands
        // in for the missing errno, so the caller has a reason to show.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            blad = EINVAL;
            return -1;
        }
    }
    return fd;
}

// One spelling of a folder whether it exists yet or not: the per-user store is made only by
// the first start, and the window program names its lock before that, the headless mode after.
QString Kanoniczny(const QString &folder)
{
    QString istniejacy = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString reszta;
    // Walks up to the nearest existing folder and collects the missing tail. With only /home/u
    // present, /home/u/a/b leaves "/a/b" in reszta, which is put back after links in /home/u are
    // resolved.
    while (!QFileInfo::exists(istniejacy)) {
        const QString wyzej = QFileInfo(istniejacy).path();
        // The root is its own parent, so the walk would not end without this test.
        if (wyzej == istniejacy)
            return QDir::cleanPath(folder);
        reszta = QLatin1Char('/') + QFileInfo(istniejacy).fileName() + reszta;
        istniejacy = wyzej;
    }
    const QString kanoniczny = QFileInfo(istniejacy).canonicalFilePath();
    return QDir::cleanPath((kanoniczny.isEmpty() ? istniejacy : kanoniczny) + reszta);
}

} // namespace

QString TJednaInstancja::NazwaMuteksu(const QString &exePath)
{
    // The name is cut at its first dot and all but the first character is lowered:
    // "/opt/RurozedeDudevo.bin" gives "Rurozededudevo:wolmarek:".
    QString tytul = QFileInfo(exePath).fileName();
    const int kropka = tytul.indexOf(QLatin1Char('.'));
    if (kropka >= 0)
        tytul.truncate(kropka);
    if (tytul.size() > 1)
        tytul = tytul.left(1) + tytul.mid(1).toLower();
    return tytul + QStringLiteral(":wolmarek:");
}

QString TJednaInstancja::NazwaOkna(const QString &exePath)
{
    // The same installation whether reached through a link, a relative path or /proc/self/exe.
    QString plik = QFileInfo(exePath).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so the path is then only made
    // absolute and tidied.
    if (plik.isEmpty() && !exePath.isEmpty())
        plik = QDir::cleanPath(QFileInfo(exePath).absoluteFilePath());
    // The mark comes from the folder the data goes to, not from the executable's. Two copies in
    // read-only folders that share the per-user store therefore exclude each other if their file
    // names give the same title.
    const QString folder = Kanoniczny(TFoldery::FolderZapisu(
        plik.isEmpty() ? TFoldery::FolderProgramu() : ZUkosnikiem(QFileInfo(plik).absolutePath())));
    // 16 hexadecimal digits, 64 bits of the hash, keep the file name short and free of slashes.
    // Changing the length or the input changes the lock's name, and a running program with the old
    // name would no longer be noticed.
    const QByteArray znak =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex().left(16);
    return NazwaMuteksu(exePath) + QString::fromLatin1(znak);
}

QString TJednaInstancja::FolderBlokad()
{
    // The order of the candidates is part of the agreement between processes: two that settle on
    // different folders do not see each other's lock.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (FolderWlasny(runtime))
        return ZUkosnikiem(runtime);
    const QString systemowy = QStringLiteral("/run/user/%1").arg(::geteuid());
    if (FolderWlasny(systemowy))
        return ZUkosnikiem(systemowy);
    const QString dom = QDir::homePath();
    if (dom.isEmpty() || !QDir::isAbsolutePath(dom))
        return QString();
    const QString cache = dom + QStringLiteral("/.cache");
    const QString folder = cache + QStringLiteral("/RurozedeDudevo");
    QDir().mkpath(cache);
    const QByteArray p = QFile::encodeName(folder);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st;
    // chmod follows links, so the mode is narrowed only after lstat has shown a real folder of
    // this user. Whether that worked is decided by the full test in the return.
    if (::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 0077) != 0)
        ::chmod(p.constData(), 0700);
    return FolderWlasny(folder) ? ZUkosnikiem(folder) : QString();
}

QString TJednaInstancja::SciezkaBlokady(const QString &nazwa)
{
    const QString folder = FolderBlokad();
    if (folder.isEmpty())
        return QString();
    QString plik = nazwa;
    // A slash would turn part of the name into a subfolder.
    plik.replace(QLatin1Char('/'), QLatin1Char('_'));
    return folder + plik + QStringLiteral(".lock");
}

TJednaInstancja::TJednaInstancja(const QString &nazwaLubPlik, TMiejsce miejsce)
    : fSciezka(miejsce == Plik ? nazwaLubPlik : SciezkaBlokady(nazwaLubPlik))
{
}

TJednaInstancja::~TJednaInstancja()
{
    Zwolnij();
}

bool TJednaInstancja::Zajmij()
{
    // Opening the file a second time would not do: flock treats each open separately, so the
    // object would be refused by its own lock.
    if (fFd >= 0)
        return true;
    // Cleared first because the text tells two failures apart: after false, an empty one means
    // that the lock could not be taken, a filled one that there was no file to lock.
    fBlad.clear();
    if (fSciezka.isEmpty()) {
        // Says where the lock was looked for, so the user can mend the folder that is in the way.
        fBlad =
            QStringLiteral("Brak własnego folderu na plik blokady: ani $XDG_RUNTIME_DIR, ani /run/user/%1, "
                           "ani %2 nie jest folderem tego użytkownika zamkniętym dla innych")
                .arg(::geteuid())
                .arg(QDir::homePath() + QStringLiteral("/.cache/RurozedeDudevo"));
        return false;
    }
    int blad = 0;
    int fd = OtworzPlikBlokady(fSciezka, blad);
    // In the user's own folder whatever holds the name and cannot be opened (left by an
    // older version, a link, a folder) is nobody's lock: it is replaced.
    if (fd < 0 && blad != ENOENT && FolderWlasny(QFileInfo(fSciezka).absolutePath())) {
        const QByteArray p = QFile::encodeName(fSciezka);
        // unlink removes a file or a link but not a folder, and rmdir removes a folder only when
        // it is empty. If both fail, the first error stays in blad for the message.
        if (::unlink(p.constData()) == 0 || ::rmdir(p.constData()) == 0)
            fd = OtworzPlikBlokady(fSciezka, blad);
    }
    if (fd < 0) {
        fBlad =
            QStringLiteral("Nie można otworzyć pliku blokady %1: %2").arg(fSciezka, TBladSystemu::Opis(blad));
        return false;
    }
    // LOCK_NB makes a held lock an immediate false instead of a wait for the other instance to
    // end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fFd = fd;
    return true;
}

// The file stays on the disk. If it were deleted here, one process could lock the old file it had
// already opened while another locked a new one of the same name. Calling this without the lock
// does nothing.
void TJednaInstancja::Zwolnij()
{
    if (fFd < 0)
        return;
    ::flock(fFd, LOCK_UN);
    ::close(fFd);
    fFd = -1;
}

bool TJednaInstancja::ZajetaPrzezInny(const QString &nazwaLubPlik, TMiejsce miejsce)
{
    // Must pick the path the way the constructor does, or the probe looks at another file.
    const QString sciezka = miejsce == Plik ? nazwaLubPlik : SciezkaBlokady(nazwaLubPlik);
    if (sciezka.isEmpty())
        return false;
    const QByteArray p = QFile::encodeName(sciezka);
    int fd;
    do {
        // Without O_CREAT the probe leaves no file behind. A lock file that is missing or cannot
        // be opened counts as not held.
        fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // A shared probe fails only while someone holds the exclusive lock.
    const bool zajeta = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return zajeta;
}
