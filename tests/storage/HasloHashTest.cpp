/*
 * Checks how THasloHash stores and compares passwords: Utworz makes a salted text record, CzyHash
 * tells whether a text is such a record, and Sprawdz compares a password with it. A value that is
 * not a record is compared as plain text, so old entries still work.
 */
#include "storage/HasloHash.h"

#include <QByteArray>

#include <gtest/gtest.h>

TEST(HasloHash, CreatesASaltedHashThatOpensOnlyWithTheExactText)
{
    const QString haslo = QStringLiteral("Tajne Hasło 1");
    const QString zapis = THasloHash::Utworz(haslo);
    EXPECT_TRUE(zapis.startsWith(QStringLiteral("pbkdf2-sha256$120000$")));
    EXPECT_FALSE(zapis.contains(QStringLiteral("Tajne")));
    EXPECT_TRUE(THasloHash::CzyHash(zapis));
    EXPECT_TRUE(THasloHash::Sprawdz(zapis, haslo));
    // Exact comparison: case and blanks matter.
    EXPECT_FALSE(THasloHash::Sprawdz(zapis, QStringLiteral("tajne Hasło 1")));
    EXPECT_FALSE(THasloHash::Sprawdz(zapis, QStringLiteral("Tajne Hasło 1 ")));
    EXPECT_FALSE(THasloHash::Sprawdz(zapis, QString()));
    // A random salt: the same password never gives the same text twice.
    EXPECT_NE(THasloHash::Utworz(haslo), zapis);
    // An empty password is stored as an empty record, which in turn matches an empty password.
    EXPECT_TRUE(THasloHash::Utworz(QString()).isEmpty());
    EXPECT_TRUE(THasloHash::Sprawdz(QString(), QString()));
}

TEST(HasloHash, OldPlainAndDamagedValues)
{
    const struct
    {
        const char *nazwa;
        QString zapis, haslo;
        // pasuje is the result expected from Sprawdz, hash the one from CzyHash. The cut record
        // has three parts instead of four, so it counts as plain text and matches itself.
        bool pasuje, hash;
    } przypadki[] = {
        {"stare jawne", "stare", "stare", true, false},
        {"stare jawne zle", "stare", "Stare", false, false},
        {"ucieta postac", "pbkdf2-sha256$1000$abc", "pbkdf2-sha256$1000$abc", true, false},
        {"ogromna liczba iteracji",
         "pbkdf2-sha256$999999999$c2Fs$" + QString::fromLatin1(QByteArray(32, 'a').toBase64()), "x", false,
         false},
        {"zly base64", "pbkdf2-sha256$1000$!!$??", "x", false, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(THasloHash::CzyHash(p.zapis), p.hash);
        EXPECT_EQ(THasloHash::Sprawdz(p.zapis, p.haslo), p.pasuje);
    }
}
