/*
 * Runs two threads against one facade, each inserting into its own table, counting its rows and
 * provoking two kinds of SQL error in every round. The threads only increment two atomic counters;
 * the main thread checks these after both joins, together with the final row counts and the number
 * of results still open.
 */
#include "DbFixture.h"

#include "db/BinInsertUpdateRow.h"
#include "db/BinRegistry.h"

#include <atomic>
#include <thread>

// The window thread and the runner share one facade: every operation must see its own
// error text, and the registry slots must stay consistent.
TEST_F(TDbFixture, TwoThreadsHammerOneFacade)
{
    fDB->ExecSQL(QStringLiteral("PRAGMA synchronous=OFF")); // the race is the point, not durability
    fDB->AlterTable(QStringLiteral("ta"), QStringLiteral("n;int;1;;0@s;varchar;40;;0"));
    fDB->AlterTable(QStringLiteral("tb"), QStringLiteral("n;int;1;;0@s;varchar;40;;0"));
    constexpr int kRounds = 500;
    std::atomic<int> wrongErrors{0};
    std::atomic<int> unexpected{0};

    // Captures the counters and the fixture by reference, so both threads must be joined before
    // the test body ends.
    auto worker = [&](const QString &Table) {
        for (int i = 0; i < kRounds; ++i) {
            try {
                auto row = fDB->InsertUpdateRow(Table);
                row->AddI(QStringLiteral("n"), QStringLiteral("int"), QString(), i);
                row->Add(QStringLiteral("s"), QStringLiteral("varchar"), QString(),
                         QStringLiteral("it's %1").arg(i));
                if (row->Execute() <= 0)
                    ++unexpected;
                auto t = fDB->GetTable(QStringLiteral("select count(*) from ") + Table);
                // No other thread writes to this table, so after round i the count is exactly i +
                // 1.
                if (t->GetFields(0).toInt() != i + 1)
                    ++unexpected;
            } catch (const TBinError &) {
                ++unexpected;
            }
            // Table and round are part of the bad column name, so a message left by the other
            // thread or an earlier round does not match.
            const QString bad = QStringLiteral("select nothing_%1_%2 from ").arg(Table).arg(i) + Table;
            try {
                fDB->GetValue(bad);
                // Reached only if the faulty statement raised nothing.
                ++unexpected;
            } catch (const TBinError &e) {
                if (!e.Message().contains(QStringLiteral("nothing_%1_%2").arg(Table).arg(i)))
                    ++wrongErrors;
            }
            try {
                fDB->ExecSQL(QStringLiteral("insert into %1 (nope_%2) values (1)").arg(Table).arg(i));
                ++unexpected;
            } catch (const TBinError &e) {
                if (!e.Message().contains(QStringLiteral("nope_%1").arg(i)) || !e.Message().contains(Table))
                    ++wrongErrors;
            }
        }
    };
    std::thread a(worker, QStringLiteral("ta"));
    std::thread b(worker, QStringLiteral("tb"));
    a.join();
    b.join();

    EXPECT_EQ(wrongErrors.load(), 0);
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from ta")), kRounds);
    // Counting distinct n shows that no round was stored twice in place of another.
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(distinct n) from tb")), kRounds);
    // Each result t went out of scope within its round, so none may still be registered.
    EXPECT_EQ(TBinRegistry::OpenResults(), 0);
}
