/*
 * Checks how the settings described in TUstawienia pass to and from ini files: built-in defaults,
 * the exact bytes written, the table of keys, the state of the lists and the system-wide layer.
 * Each test that touches files keeps them in its own temporary directory. Writing is done in an
 * inner scope, so the TIniFile is gone before the result is read back, either as raw bytes or
 * through a second object. The system-wide layer belongs to the process, so the test that loads it
 * also clears it.
 */
#include "storage/Ustawienia.h"
#include "storage/IniFile.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Ustawienia, DefaultsOfAMissingFile)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    // The file is never created, so each value below is a built-in default or the fallback passed
    // in the call.
    const TIniFile ini(katalog.filePath(QStringLiteral("config.ini")));
    using U = TUstawienia;
    EXPECT_EQ(U::Czytaj(ini, U::RunCount), 1);
    EXPECT_TRUE(U::Czytaj(ini, U::AutoHide));
    EXPECT_EQ(U::Czytaj(ini, U::DefaultPath), QString());
    EXPECT_EQ(U::Czytaj(ini, U::Tolerance), 3);
    EXPECT_EQ(U::Czytaj(ini, U::Limit), 30);
    EXPECT_TRUE(U::Czytaj(ini, U::ArchiveReuse));
    EXPECT_EQ(U::Czytaj(ini, U::MissedRuns), 2);
    EXPECT_EQ(U::Czytaj(ini, U::Language), 0);
    EXPECT_EQ(U::Czytaj(ini, U::Password), QString());
    EXPECT_TRUE(U::Czytaj(ini, U::Maximized));
    // Here the caller supplies the fallback; an arbitrary 1234 shows that it is the one returned.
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
    // Compared byte for byte, CRLF line ends included. Tolerance was saved first yet AutoHide
    // stands before it, so keys do not follow the order of the calls, while the sections here do.
    // False is written as 0.
    EXPECT_EQ(f.readAll(), QByteArray("[Ustawienia]\r\nAutoHide=0\r\nTolerance=5\r\n"
                                      "[KompresjaWybranych]\r\nFolder_src=/dane\r\n[Tree]\r\nColumn7=2\r\n"));
}

TEST(Ustawienia, TableNamesEveryKeyOnce)
{
    QSet<QString> widziane;
    for (const TUstawienia::TWpis &w : TUstawienia::Tabela()) {
        // Lower case makes two entries that differ only in case count as duplicates.
        const QString k = w.Sekcja.toLower() + QLatin1Char('/') + w.Nazwa.toLower();
        EXPECT_FALSE(widziane.contains(k)) << k.toStdString();
        widziane.insert(k);
    }
    // A numbered family of keys has one entry, with <i> in place of the index, as in wcolumn<i>.
    for (const char *k : {"ustawienia/runcount", "program/maximized", "program/updateurl",
                          "program/updatepublickey", "program/helpurl", "program/homeurl", "tree/wcolumn<i>",
                          "tree2/sortcolumn", "kompresjawybranych/folder_dst"})
        EXPECT_TRUE(widziane.contains(QLatin1String(k))) << k;
}

TEST(Ustawienia, ListStateInEachSectionsFormat)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString plik = katalog.filePath(QStringLiteral("config.ini"));
    using U = TUstawienia;
    // The position in the vector is the index in the key: the second entry gives WColumn1=45 and
    // VColumn1=0, the first gives Column0=1.
    const std::vector<U::TKolumna> kolumny = {{1, 120, true}, {0, 45, false}};
    {
        TIniFile ini(plik);
        U::ZapiszStanListy(ini, U::SekcjaTree, 3, true, kolumny);
        U::ZapiszStanListy(ini, U::SekcjaTree2, -1, false, kolumny);
        ASSERT_TRUE(ini.ZapiszPlik());
    }
    const TIniFile ini(plik);
    // The task list keeps visibility as a flag, the history list as "1" and "0".
    const struct
    {
        const char *sekcja, *sort, *kierunek, *widoczna;
    } przypadki[] = {{"Tree", "3", "1", "-1"}, {"Tree2", "-1", "0", "1"}};
    for (const auto &p : przypadki) {
        const QString s = QLatin1String(p.sekcja);
        SCOPED_TRACE(p.sekcja);
        // Raw strings are compared because the stored form matters: the visible first column is
        // "-1" in Tree but "1" in Tree2, and a sort column of -1 is kept as "-1".
        EXPECT_EQ(ini.ReadString(s, QStringLiteral("SortColumn"), {}), QLatin1String(p.sort));
        EXPECT_EQ(ini.ReadString(s, QStringLiteral("SortDirection"), {}), QLatin1String(p.kierunek));
        EXPECT_EQ(ini.ReadString(s, QStringLiteral("Column0"), {}), QStringLiteral("1"));
        EXPECT_EQ(ini.ReadString(s, QStringLiteral("WColumn1"), {}), QStringLiteral("45"));
        EXPECT_EQ(ini.ReadString(s, QStringLiteral("VColumn0"), {}), QLatin1String(p.widoczna));
        EXPECT_EQ(ini.ReadString(s, QStringLiteral("VColumn1"), {}), QStringLiteral("0"));
    }
}

// The administrator's file gives the defaults; a user's value wins; a saved value equal to
// the administrator's stays out of the user's file, so that it follows the administrator.
TEST(Ustawienia, SystemWideDefaults)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString systemowy = katalog.filePath(QStringLiteral("system.ini"));
    {
        QFile f(systemowy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Ustawienia]\r\nSmtpServer=mail.firma.example\r\nLimit=7\r\nTolerance=5\r\nAutoHide=0\r\n");
    }
    // The variable names the administrator's file, and it must be set before the load, which
    // returns an empty string on success.
    qputenv("TORMELIN_SYSTEM_CONFIG", QFile::encodeName(systemowy));
    ASSERT_EQ(TUstawienia::WczytajSystemowe(), QString());
    const QString plik = katalog.filePath(QStringLiteral("config.ini"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Ustawienia]\r\nLimit=9\r\n");
    }
    using U = TUstawienia;
    {
        TIniFile ini(plik);
        EXPECT_EQ(U::Czytaj(ini, U::SmtpServer), QStringLiteral("mail.firma.example"));
        // The user's 9 beats the administrator's 7. Tolerance is only in the system file, so its 5
        // replaces the built-in 3, and Language is in neither file and stays at 0.
        EXPECT_EQ(U::Czytaj(ini, U::Limit), 9);
        EXPECT_EQ(U::Czytaj(ini, U::Tolerance), 5);
        EXPECT_FALSE(U::Czytaj(ini, U::AutoHide));
        EXPECT_EQ(U::Czytaj(ini, U::Language), 0);
        // The source is the path of the file that supplied the value, or an empty string for a
        // built-in default.
        EXPECT_EQ(U::Zrodlo(ini, U::Limit), plik);
        EXPECT_EQ(U::Zrodlo(ini, U::SmtpServer), systemowy);
        EXPECT_EQ(U::Zrodlo(ini, U::Language), QString());
        // SmtpServer and AutoHide repeat the administrator's values and must not be written, even
        // though AutoHide differs from its built-in true. Tolerance 6 differs from 5 and is
        // written.
        U::Zapisz(ini, U::SmtpServer, QStringLiteral("mail.firma.example"));
        U::Zapisz(ini, U::Tolerance, 6);
        U::Zapisz(ini, U::AutoHide, false);
    }
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray zapisany = f.readAll();
    EXPECT_TRUE(zapisany.contains("Limit=9\r\n") && zapisany.contains("Tolerance=6\r\n"))
        << zapisany.constData();
    EXPECT_FALSE(zapisany.contains("SmtpServer") || zapisany.contains("AutoHide")) << zapisany.constData();
    // Loading again without the variable drops the layer. If it stayed, a test run later in this
    // process would read Limit as 7 where it expects 30.
    qunsetenv("TORMELIN_SYSTEM_CONFIG");
    ASSERT_EQ(TUstawienia::WczytajSystemowe(), QString());
    EXPECT_EQ(TUstawienia::Systemowe(), nullptr);
}
