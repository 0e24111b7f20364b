/*
 * Checks the 32-bit volume serial taken from a path, its decimal text and its XXXX-XXXX
 * hexadecimal form. The first test covers formatting with fixed numbers, then the agreement of the
 * three forms on one temporary folder and the answers for a missing file and an empty path. The
 * second test works the serial out independently from the output of the stat command, and is
 * skipped where that comparison cannot be made.
 */
#include "platform/VolumeSerial.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(VolumeSerial, FormsOfTheSerial)
{
    EXPECT_EQ(TVolumeSerial::Szesnastkowo(0x1A2B3C4Du), QStringLiteral("1A2B-3C4D"));
    // Leading zeros are kept: 0xFF still gives two groups of four digits.
    EXPECT_EQ(TVolumeSerial::Szesnastkowo(0x000000FFu), QStringLiteral("0000-00FF"));

    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const auto numer = TVolumeSerial::Numer(katalog.path());
    ASSERT_TRUE(numer.has_value());
    EXPECT_EQ(TVolumeSerial::Dziesietnie(katalog.path()), QString::number(*numer));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{4}-[0-9A-F]{4}$"))
                    .match(TVolumeSerial::Szesnastkowo(katalog.path()))
                    .hasMatch());
    // A file that does not exist yet lies on the volume of its folder.
    EXPECT_EQ(TVolumeSerial::Numer(katalog.filePath(QStringLiteral("brak/config.ini"))), numer);
    // An empty path gives no number at all, not zero, and its text form is empty.
    EXPECT_FALSE(TVolumeSerial::Numer(QString()).has_value());
    EXPECT_TRUE(TVolumeSerial::Szesnastkowo(QString()).isEmpty());
}

// The file-system id as coreutils reports it, folded the same way.
TEST(VolumeSerial, MatchesTheFileSystemId)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    QProcess p;
    p.start(QStringLiteral("stat"),
            {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("%i"), katalog.path()});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        GTEST_SKIP() << "stat -f is not available";
    bool ok = false;
    // The %i format prints the id in hexadecimal without a prefix, so base 16 is given explicitly.
    const quint64 fsid = QString::fromLatin1(p.readAll()).trimmed().toULongLong(&ok, 16);
    ASSERT_TRUE(ok);
    // The upper and lower halves are combined with XOR: 0x1234567800000001 gives 0x12345678 ^
    // 0x00000001 = 0x12345679.
    const quint32 zlozony = quint32(fsid >> 32) ^ quint32(fsid);
    if (zlozony == 0)
        GTEST_SKIP() << "this file system has no id; the device number is used instead";
    EXPECT_EQ(TVolumeSerial::Numer(katalog.path()), std::optional<quint32>(zlozony));
}
