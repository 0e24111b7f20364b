/*
 * Derives a 32-bit number for the file system that holds a path and formats it as hex or decimal
 * text. Numer() first climbs to an existing path, then asks statvfs, and falls back to the device
 * number; the text methods that take a path return an empty string when it finds nothing.
 */
#include "platform/VolumeSerial.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

quint32 Zloz(quint64 v)
{
    // For example, 0x0000000100000003 folds to 1 ^ 3 = 2.
    return quint32(v >> 32) ^ quint32(v & 0xFFFFFFFFu);
}

// The path itself, or its nearest existing parent: a settings file that does not exist yet
// still lies on the volume of its folder.
QByteArray IstniejacaSciezka(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString p = QFileInfo(path).absoluteFilePath();
    for (;;) {
        const QByteArray native = QFile::encodeName(p);
        struct stat st;
        if (::stat(native.constData(), &st) == 0)
            return native;
        const QString parent = QFileInfo(p).path();
        // The root is its own parent, so this ends the climb when nothing on the way could be
        // examined.
        if (parent == p || parent.isEmpty())
            return {};
        p = parent;
    }
}

} // namespace

std::optional<quint32> TVolumeSerial::Numer(const QString &path)
{
    const QByteArray native = IstniejacaSciezka(path);
    if (native.isEmpty())
        return std::nullopt;
    struct statvfs vfs;
    if (::statvfs(native.constData(), &vfs) == 0) {
        const quint32 s = Zloz(quint64(vfs.f_fsid));
        // Equal halves also fold to 0, as 0x0000000500000005 does, and then the device number is
        // used.
        if (s != 0)
            return s;
    }
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return std::nullopt;
    return Zloz(quint64(st.st_dev));
}

QString TVolumeSerial::Szesnastkowo(quint32 serial)
{
    // Both halves are padded to four digits: 0x000A00FF gives "000A-00FF".
    return QStringLiteral("%1-%2")
        .arg(serial >> 16, 4, 16, QLatin1Char('0'))
        .arg(serial & 0xFFFFu, 4, 16, QLatin1Char('0'))
        .toUpper();
}

QString TVolumeSerial::Szesnastkowo(const QString &path)
{
    const auto s = Numer(path);
    return s ? Szesnastkowo(*s) : QString();
}

QString TVolumeSerial::Dziesietnie(const QString &path)
{
    const auto s = Numer(path);
    return s ? QString::number(*s) : QString();
}
