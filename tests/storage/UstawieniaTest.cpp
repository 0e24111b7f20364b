#include "storage/IniFile.h"
#include "storage/Ustawienia.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Ustawienia, DefaultsOfAMissingFile)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const TIniFile ini(katalog.filePath(QStringLiteral("config.ini")));
    using U = TUstawienia;
    EXPECT_EQ(U::Czytaj(ini, U::RunCount), 1);
    EXPECT_TRUE(U::Czytaj(ini, U::AutoHide));
    EXPECT_EQ(U::Czytaj(ini, U::DefaultPath), QString());
    EXPECT_EQ(U::Czytaj(ini, U::Tolerance), 3);
    EXPECT_EQ(U::Czytaj(ini, U::Limit), 30);
    EXPECT_EQ(U::Czytaj(ini, U::MissedRuns), 1);
    EXPECT_EQ(U::Czytaj(ini, U::Password), QString());
    EXPECT_TRUE(U::Czytaj(ini, U::Maximized));
    EXPECT_EQ(U::Czytaj(ini, U::Width, 1234), 1234);
    EXPECT_EQ(U::Czytaj(ini, U::SortDirection(U::SekcjaTree)), 0);
    EXPECT_TRUE(U::Czytaj(ini, U::VColumn(U::SekcjaTree2, 3), true));
    EXPECT_TRUE(U::Czytaj(ini, U::UpdateURL).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(U::Czytaj(ini, U::HelpURL).endsWith(QStringLiteral("/tormelin_backup/")));
}

TEST(Ustawienia, HelpersWriteTheFilesKeys)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString plik = katalog.filePath(QStringLiteral("config.ini"));
    using U = TUstawienia;
    {
        TIniFile ini(plik);
        U::Zapisz(ini, U::Tolerance, 5);
        U::Zapisz(ini, U::AutoHide, false);
        U::Zapisz(ini, U::FolderSrc, QStringLiteral("/dane"));
        U::Zapisz(ini, U::Column(U::SekcjaTree, 7), 2);
    }
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Ustawienia]\r\nAutoHide=0\r\nTolerance=5\r\n"
                                      "[KompresjaWybranych]\r\nFolder_src=/dane\r\n[Tree]\r\nColumn7=2\r\n"));
}

TEST(Ustawienia, TableNamesEveryKeyOnce)
{
    QSet<QString> widziane;
    for (const TUstawienia::TWpis &w : TUstawienia::Tabela()) {
        const QString k = w.Sekcja.toLower() + QLatin1Char('/') + w.Nazwa.toLower();
        EXPECT_FALSE(widziane.contains(k)) << k.toStdString();
        widziane.insert(k);
    }
    for (const char *k : {"ustawienia/runcount", "program/maximized", "program/updateurl", "program/updatepublickey",
                          "program/helpurl", "program/homeurl", "tree/wcolumn<i>", "tree2/sortcolumn",
                          "kompresjawybranych/folder_dst"})
        EXPECT_TRUE(widziane.contains(QLatin1String(k))) << k;
}
