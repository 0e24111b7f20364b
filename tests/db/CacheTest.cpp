/*
 * Runs cached queries through the database facade and checks when a stored copy is served, when it
 * expires and which writes drop it. The tests change the table behind the cache: old values in the
 * answer mean the copy was used, new ones that the query ran again. The last test reads a cached
 * table directly and pins where it differs from a live one.
 */
#include "DbFixture.h"

#include "db/BinRegistry.h"

#include <QThread>

class TCache : public TDbFixture
{
protected:
    void SetUp() override
    {
        TDbFixture::SetUp();
        // AlterTable creates each missing table and adds an id column that the description does
        // not list; ReadsOfACachedResult selects it.
        for (const char *table : {"dk_users", "dkt_backups", "dk_users2"}) {
            fDB->AlterTable(QString::fromLatin1(table), QStringLiteral("v;varchar;10;;0"));
            fDB->ExecSQL(QStringLiteral("insert into %1 (v) values ('a')").arg(QString::fromLatin1(table)));
            fDB->ExecSQL(QStringLiteral("insert into %1 (v) values ('b')").arg(QString::fromLatin1(table)));
        }
    }

    // Runs a query through the cache and joins its first column with "|". A and B are the limits
    // passed to GetTable, Time the lifetime of the entry.
    QString Cached(const QString &SQL, qint64 A = 0, qint64 B = 0, int Time = 43200)
    {
        auto t = fDB->GetTable(SQL, A, B, true, Time);
        EXPECT_TRUE(t->IsCached());
        QStringList out;
        for (; !t->Eof(); t->Next())
            out << t->GetFields(0);
        return out.join(QLatin1Char('|'));
    }
};

TEST_F(TCache, HitsKeysAndExpiry)
{
    const QString q = QStringLiteral("select v from dk_users order by v");
    EXPECT_EQ(Cached(q), QStringLiteral("a|b"));
    EXPECT_EQ(TBinRegistry::OpenResults(), 0); // the copy holds no registry slot
    // Without the extra true argument a write leaves the cache alone, so the next read still gives
    // the old "a|b".
    fDB->ExecSQL(QStringLiteral("update dk_users set v='z' where v='a'"));
    EXPECT_EQ(Cached(q), QStringLiteral("a|b"));
    // The limits are part of the key: this reads the table afresh, where the rows are now b and z,
    // and keeps the first.
    EXPECT_EQ(Cached(q, 1, 0), QStringLiteral("b"));
    EXPECT_EQ(fDB->GetValue(q, QString(), 0, true), QStringLiteral("b"));
    // GetValue shared the entry made with limits 1 and 0, so there are two entries and not three.
    EXPECT_EQ(fDB->CacheSystem().Count(), 2);

    const QString e = QStringLiteral("select v from dkt_backups order by v");
    EXPECT_EQ(Cached(e, 0, 0, 0), QStringLiteral("a|b"));
    fDB->ExecSQL(QStringLiteral("update dkt_backups set v='c' where v='a'"));
    // With a lifetime of 0 the entry is stale once the clock has moved on; the pause makes sure it
    // has.
    QThread::msleep(20);
    EXPECT_EQ(Cached(e, 0, 0, 0), QStringLiteral("b|c"));
}

TEST_F(TCache, Invalidation)
{
    Cached(QStringLiteral("select v from dk_users"));
    Cached(QStringLiteral("select v from dk_users2"));
    Cached(QStringLiteral("select v from dkt_backups"));
    ASSERT_EQ(fDB->CacheSystem().Count(), 3);
    fDB->ExecSQL(QStringLiteral("update dkt_backups set v='q'"), true);
    // Even with the flag set, a write to dkt_backups leaves all three entries in place.
    EXPECT_EQ(fDB->CacheSystem().Count(), 3);
    // "dk_users" is a substring of "dk_users2", so both go.
    fDB->ExecSQL(QStringLiteral("update dk_users set v='q'"), true);
    EXPECT_EQ(fDB->CacheSystem().Count(), 1);
    // SetValue drops the entries whose query contains the table name, even inside a longer name.
    fDB->ExecSQL(QStringLiteral("create table backups (id INTEGER PRIMARY KEY, v VARCHAR(10))"));
    fDB->SetValue(QStringLiteral("backups"), QStringLiteral("v"), QStringLiteral("x"), QStringLiteral("v"),
                  QStringLiteral("y"), true);
    EXPECT_EQ(fDB->CacheSystem().Count(), 0);
}

TEST_F(TCache, ReadsOfACachedResult)
{
    auto t = fDB->GetTable(QStringLiteral("select id, v from dk_users order by id"), 0, 0, true);
    // The entry stays alive while the table reads it, even after the cache dropped it.
    fDB->ExecSQL(QStringLiteral("delete from dk_users"), true);
    EXPECT_EQ(fDB->CacheSystem().Count(), 0);
    EXPECT_EQ(t->RowCount(), 2u);
    EXPECT_EQ(t->ColCount(), 2u);
    EXPECT_EQ(t->GetColumns(1), QStringLiteral("V"));
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("v")), QStringLiteral("a"));
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("missing")), QString());
    EXPECT_EQ(t->FieldAsInteger(0), 1);
    // The text "a" reads as 0 here, while a live result raises an error for a text column.
    EXPECT_EQ(t->FieldAsInteger(1), 0);
    EXPECT_FALSE(t->GetAsImageStram(0).has_value());
    // A cached table gives an empty string instead of XML.
    EXPECT_EQ(t->ConvertToXML(QString(), true), QString());
    EXPECT_FALSE(t->Previous());
    EXPECT_TRUE(t->Next());
    EXPECT_FALSE(t->Next()); // onto the end: false, unlike a live result
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(ErrorOf([&] { t->GetFields(0); }), QStringLiteral("Table is at End of File"));
    // Moving works again from the end, although reading a field there raises an error.
    EXPECT_TRUE(t->MoveLast());
    EXPECT_EQ(t->GetFields(1), QStringLiteral("b"));
    EXPECT_TRUE(t->MoveFirst());
    EXPECT_EQ(t->GetFields(1), QStringLiteral("a"));
    // A cached table outlives its facade safely.
    fDB.reset();
    EXPECT_EQ(t->GetFields(1), QStringLiteral("a"));
}
