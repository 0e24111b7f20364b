/*
 * Checks the autostart entry first as text, then as a file: command words must survive quoting
 * into an Exec value and parsing back, and a written entry must be found, read back and removed.
 * The fixture points XDG_CONFIG_HOME at a temporary folder before each test body runs, so the
 * user's own autostart entries are not touched.
 */
#include "platform/Autostart.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class AutostartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        qputenv("XDG_CONFIG_HOME", fDir.path().toUtf8());
    }
    QTemporaryDir fDir;
};

TEST_F(AutostartTest, ExecWordsSurviveQuoting)
{
    const QList<QStringList> przypadki = {
        {QStringLiteral("/opt/tormelin/RurozedeDudevo"), QStringLiteral("/min")},
        {QStringLiteral("/home/ala/Moje programy/RurozedeDudevo"), QStringLiteral("/min")},
        {QStringLiteral("/a\"b$c`d\\e/Rurozede Dudevo"), QStringLiteral("/min")},
        {QStringLiteral("/x/100%/RurozedeDudevo"), QStringLiteral("/min")},
    };
    for (const QStringList &slowa : przypadki) {
        const QString exec = TAutostart::WartoscExec(slowa);
        EXPECT_EQ(TAutostart::SlowaExec(exec), slowa) << exec.toStdString();
    }
    // Pins the exact text too, since a round trip alone would accept any quoting that its own
    // parser undoes.
    EXPECT_EQ(TAutostart::WartoscExec({QStringLiteral("/opt/a b/P"), QStringLiteral("/min")}),
              QStringLiteral("\"/opt/a b/P\" /min"));
}

TEST_F(AutostartTest, WriteReadRemove)
{
    EXPECT_FALSE(TAutostart::Istnieje());
    EXPECT_FALSE(TAutostart::Odczytaj().has_value());
    EXPECT_EQ(TAutostart::SciezkaWpisu(), fDir.path() + QStringLiteral("/autostart/RurozedeDudevo.desktop"));

    const QString program = QStringLiteral("/home/ala/Moje programy/RurozedeDudevo");
    ASSERT_EQ(TAutostart::Zapisz(program, {QStringLiteral("/min")}), QString());
    EXPECT_TRUE(TAutostart::Istnieje());
    EXPECT_EQ(TAutostart::Odczytaj(), TAutostart::Polecenie(program, {QStringLiteral("/min")}));
    EXPECT_EQ(*TAutostart::Odczytaj(), QStringLiteral("/home/ala/Moje programy/RurozedeDudevo /min"));

    QFile f(TAutostart::SciezkaWpisu());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tresc = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(tresc.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(tresc.contains(QStringLiteral("Exec=\"/home/ala/Moje programy/RurozedeDudevo\" /min\n")));
    // TryExec holds the bare path: no quotes in spite of the space, and no arguments.
    EXPECT_TRUE(tresc.contains(QStringLiteral("\nTryExec=/home/ala/Moje programy/RurozedeDudevo\n")));

    ASSERT_EQ(TAutostart::Usun(), QString());
    EXPECT_FALSE(TAutostart::Istnieje());
    // Removing an entry that is already gone counts as success.
    EXPECT_EQ(TAutostart::Usun(), QString());
}
