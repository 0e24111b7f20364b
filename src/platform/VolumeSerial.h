#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The serial number of the volume (file system) that holds a path: the statvfs f_fsid
// halves folded by XOR, or the folded st_dev when that gives 0. Stable across starts on
// the same volume.
class TVolumeSerial
{
public:
    // Empty when the path (or its nearest existing parent folder) cannot be examined.
    static std::optional<quint32> Numer(const QString &path);

    // "1A2B-3C4D": high 16 bits, "-", low 16 bits, upper-case hex. Empty when unknown.
    static QString Szesnastkowo(const QString &path);

    // Unsigned decimal digits ("1234"). Empty when unknown.
    static QString Dziesietnie(const QString &path);

    static QString Szesnastkowo(quint32 serial);
};
