/*
 * Hands out the version numbers fixed at build time, as dotted text or as four integers.
 */
#include "platform/Wersja.h"

#include "WersjaProgramu.h"

#include <QFileInfo>

QString __Wersja(bool SHORT)
{
    if (SHORT)
        return QStringLiteral("%1.%2").arg(TORMELIN_VERSION_MAJOR).arg(TORMELIN_VERSION_MINOR);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TORMELIN_VERSION_MAJOR)
        .arg(TORMELIN_VERSION_MINOR)
        .arg(TORMELIN_VERSION_PATCH)
        .arg(TORMELIN_VERSION_TWEAK);
}

void GetBuildInfo(const QString &S, std::uint16_t &V1, std::uint16_t &V2, std::uint16_t &V3,
                  std::uint16_t &V4)
{
    // Only the existence of S matters: its content is not read, and the numbers below come from
    // the build.
    if (S.isEmpty() || !QFileInfo::exists(S)) {
        V1 = V2 = V3 = V4 = 0;
        return;
    }
    V1 = TORMELIN_VERSION_MAJOR;
    V2 = TORMELIN_VERSION_MINOR;
    V3 = TORMELIN_VERSION_PATCH;
    V4 = TORMELIN_VERSION_TWEAK;
}
