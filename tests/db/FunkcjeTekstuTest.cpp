/*
 * Exercises the SQL function male_litery and the collation POLSKI, first through the fixture's
 * facade and then through a separate TPolaczenieOdczytu opened on the same file. The later tests
 * turn to that connection itself: binding parameters, raising errors and stopping a running
 * statement. Rows reach the tests through a callback whose return value says whether to go on.
 */
#include "DbFixture.h"

#include "db/PolaczenieOdczytu.h"

#include <QStringList>

namespace {

class FunkcjeTekstuTest : public TDbFixture
{
protected:
    // Collects column 0 of each row. The callback keeps answering true, so Zapytanie must report a
    // complete run.
    QStringList Nazwy(TPolaczenieOdczytu &P, const QString &Sql, const QStringList &Parametry = {})
    {
        QStringList l;
        EXPECT_TRUE(P.Zapytanie(Sql, Parametry, [&](const TPolaczenieOdczytu::TWiersz &w) {
            l << w.Tekst(0);
            return true;
        }));
        return l;
    }
};

} // namespace

TEST_F(FunkcjeTekstuTest, LowerCaseFollowsUnicode)
{
    // The inputs are SQL expressions, so texts carry their own quotes while 42 and NULL go in
    // bare. NULL stays NULL inside male_litery, and IFNULL then turns it into 'brak'.
    const struct
    {
        const char *wejscie;
        const char *wynik;
    } tabela[] = {
        {"'DUŻE'", "duże"},         {"'ŁÓDŹ'", "łódź"},
        {"'ŚĆ Ń Ę Ą'", "ść ń ę ą"}, {"'Mixed ASCII'", "mixed ascii"},
        {"'już małe'", "już małe"}, {"42", "42"},
        {"NULL", "brak"},
    };
    for (const auto &t : tabela)
        EXPECT_EQ(
            fDB->GetValue(
                QStringLiteral("SELECT IFNULL(male_litery(%1), 'brak')").arg(QString::fromUtf8(t.wejscie))),
            QString::fromUtf8(t.wynik))
            << t.wejscie;
}

TEST_F(FunkcjeTekstuTest, PolishOrderOnEveryConnection)
{
    fDB->ExecSQL(QStringLiteral("CREATE TABLE t (n varchar(50))"));
    const QStringList polski = {"Ab",   "ąb",    "Cyfra", "Ćma", "Dom",    "Lublin",
                                "Łódź", "Mława", "Zenek", "Zz",  "Źdźbło", "Żaba"};
    // Inserted backwards, so plain insertion order cannot pass for sorted order.
    for (int i = polski.size() - 1; i >= 0; --i)
        fDB->ExecSQL(QStringLiteral("INSERT INTO t VALUES ('%1')").arg(polski.at(i)));

    EXPECT_EQ(Column(QStringLiteral("SELECT n FROM t ORDER BY n COLLATE POLSKI")),
              polski.join(QLatin1Char('|')));

    // A connection of its own, read-only, gets the same functions.
    TPolaczenieOdczytu p(fPath);
    EXPECT_EQ(Nazwy(p, QStringLiteral("SELECT n FROM t ORDER BY n COLLATE POLSKI DESC")),
              QStringList(polski.rbegin(), polski.rend()));
    // The pattern is lower-cased to %łó% because SQLite's own LIKE folds case for ASCII letters
    // only.
    EXPECT_EQ(Nazwy(p, QStringLiteral("SELECT n FROM t WHERE male_litery(n) LIKE ?"),
                    {QStringLiteral("%ŁÓ%").toLower()}),
              QStringList{"Łódź"});
    EXPECT_THROW(
        p.Zapytanie(QStringLiteral("INSERT INTO t VALUES ('x')"), {}, [](const auto &) { return true; }),
        TBinError);
    // One placeholder with an empty parameter list must raise, not match against NULL.
    EXPECT_THROW(
        p.Zapytanie(QStringLiteral("SELECT n FROM t WHERE n=?"), {}, [](const auto &) { return true; }),
        TBinError);
}

TEST_F(FunkcjeTekstuTest, ParametersKeepNulAndStopOnRequest)
{
    TPolaczenieOdczytu p(fPath);
    const QString zNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // The cast makes length() count bytes, 3 here; on text it would stop at the NUL.
    EXPECT_EQ(Nazwy(p, QStringLiteral("SELECT length(CAST(? AS BLOB))"), {zNul}), QStringList{"3"});

    // A long statement ends at the next progress check once the callback says so.
    int pytania = 0;
    // The third check asks to stop. count(*) has no row to deliver before the recursion ends, so
    // the callback must not have run.
    p.UstawPrzerwij([&pytania] { return ++pytania > 2; });
    qint64 wierszy = 0;
    const bool pelny = p.Zapytanie(
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<100000000) "
                       "SELECT count(*) FROM c"),
        {}, [&](const TPolaczenieOdczytu::TWiersz &) {
            ++wierszy;
            return true;
        });
    EXPECT_FALSE(pelny);
    EXPECT_EQ(wierszy, 0);

    // The connection serves the next statement.
    p.UstawPrzerwij({});
    EXPECT_EQ(Nazwy(p, QStringLiteral("SELECT 'dalej'")), QStringList{"dalej"});
}
