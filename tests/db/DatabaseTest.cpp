/*
 * Drives the database layer over real SQLite files, from opening and plain statements to table
 * rebuilds, lock waits and the registry that numbers open connections and results. The fixture
 * tests work through fDB on the file at fPath, while the Registry tests open their own databases
 * because they fill the shared slots up to the limit. Failures are checked as text: ErrorOf runs a
 * call and returns its error message, or "(no error)" if nothing was raised. Many tests end with
 * one more query, to show that the connection still works after the failure.
 */
#include "DbFixture.h"

#include "db/BinRegistry.h"
#include "db/BinUtils.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

using TDatabase = TDbFixture;

TEST_F(TDatabase, OpenCreatesFileAndFillsNames)
{
    EXPECT_TRUE(QFileInfo::exists(fPath));
    EXPECT_TRUE(fDB->Connected());
    EXPECT_EQ(fDB->LongBaseName(), QStringLiteral("data.db"));
    EXPECT_EQ(fDB->ShortBaseName(), QStringLiteral("data"));
    EXPECT_EQ(fDB->Protocol(), QStringLiteral("sqlite"));
    EXPECT_TRUE(fDB->Version().endsWith(QStringLiteral(" / DorUdidozavu 5.0")));
}

TEST_F(TDatabase, OpenFailuresNameTheirCause)
{
    // SQLite creates a missing file but not missing folders, so this open must fail.
    const QString badPath = fDir.filePath(QStringLiteral("missing/folder/x.db"));
    EXPECT_TRUE(
        ErrorOf([&] {
            TBinDatabase db(QStringLiteral("SQLite"), {}, {}, {}, badPath);
        }).startsWith(QStringLiteral("Failed to open database \"") + badPath + QStringLiteral("\" : ")));
    // Other protocols are refused even with a usable path, and the message must name the one asked
    // for.
    for (const char *protocol : {"MySQL", "PostgreSQL", "sqlite-uni", "Firebird"})
        EXPECT_TRUE(ErrorOf([&] {
                        TBinDatabase db(QString::fromLatin1(protocol), {}, {}, {}, fPath);
                    }).contains(QString::fromLatin1(protocol)))
            << protocol;
}

TEST_F(TDatabase, StatementsAndQueries)
{
    fDB->ExecSQL(QStringLiteral(
        "create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, a INT, b VARCHAR(20), c DOUBLE, d BLOB)"));
    EXPECT_EQ(fDB->ExecSQL(QStringLiteral("INSERT INTO t (a,b) VALUES (1,'x')")), 1);
    // An insert returns the new row id. Leading spaces and mixed case must not hide that this is
    // an insert; the update below returns 0.
    EXPECT_EQ(fDB->ExecSQL(QStringLiteral("  Insert Into t (a,b) VALUES (NULL,NULL)")), 2);
    EXPECT_EQ(fDB->ExecSQL(QStringLiteral("update t set c=2.5 where id=1")), 0);
    EXPECT_EQ(fDB->LastQuery(), QStringLiteral("update t set c=2.5 where id=1"));

    auto t = fDB->GetTable(QStringLiteral("select * from t order by id"));
    EXPECT_EQ(t->RowCount(), 2u);
    EXPECT_EQ(t->ColCount(), 5u);
    // Column names come back in capitals, and the lookup by name ignores case: "c" and "ID" both
    // find their column.
    EXPECT_EQ(t->GetColumns(1), QStringLiteral("A"));
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("c")), QStringLiteral("2.5"));
    EXPECT_EQ(t->FieldAsDouble(3), 2.5);
    // Typed reads check the class of the column and raise an error on a mismatch instead of
    // converting the text "x".
    EXPECT_EQ(ErrorOf([&] { t->FieldAsInteger(2); }), QStringLiteral("Not an integer or numeric field"));
    EXPECT_EQ(ErrorOf([&] { t->FieldAsBlob(1); }), QStringLiteral("Not a Blob field"));
    ASSERT_TRUE(t->Next());
    // NULL: an INT column is of the text class, id of the integer class, DOUBLE of the float class.
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("a")), QString());
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("ID")), QStringLiteral("2"));
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("c")), QStringLiteral("0"));
    // A NULL blob reads as an empty array, without an error.
    EXPECT_EQ(t->FieldAsBlob(4), QByteArray());
    EXPECT_EQ(t->FieldAsInteger(2), 0); // NULL reads as 0 whatever the class
    EXPECT_EQ(ErrorOf([&] { t->GetFieldByName(QStringLiteral("zz")); }),
              QStringLiteral("Field not found in dataset: zz"));
    // On a live result the step from the last row onto the end still returns true; the next call,
    // already at the end, returns false.
    EXPECT_TRUE(t->Next());
    EXPECT_TRUE(t->Eof());
    EXPECT_FALSE(t->Next());
    EXPECT_EQ(ErrorOf([&] { t->GetFields(0); }), QStringLiteral("Table is at End of File"));
    // From the end, Previous goes back to the last row. From the first row it returns false, as
    // checked below.
    EXPECT_TRUE(t->Previous());
    EXPECT_TRUE(t->MoveFirst());
    EXPECT_FALSE(t->Previous());

    auto empty = fDB->GetTable(QStringLiteral("select * from t where id=99"));
    EXPECT_TRUE(empty->Eof());
    // A result without rows reports no columns either, so a lookup by name fails with a message of
    // its own.
    EXPECT_EQ(empty->ColCount(), 0u);
    EXPECT_FALSE(empty->MoveFirst());
    EXPECT_EQ(ErrorOf([&] { empty->GetFieldByName(QStringLiteral("a")); }),
              QStringLiteral("Field a Not found. Empty dataset"));
}

TEST_F(TDatabase, FailuresCarryStatementAndMessageAndLeaveConnectionUsable)
{
    EXPECT_EQ(ErrorOf([&] { fDB->ExecSQL(QStringLiteral("selec nonsense")); }),
              QStringLiteral("Error executing SQL \"selec nonsense\" : near \"selec\": syntax error"));
    EXPECT_EQ(fDB->LastError(),
              QStringLiteral("Error executing SQL \"selec nonsense\" : near \"selec\": syntax error"));
    fDB->ExecSQL(QStringLiteral("create table u (id INTEGER PRIMARY KEY, v INT UNIQUE)"));
    fDB->ExecSQL(QStringLiteral("insert into u (v) values (1)"));
    // This statement compiles and fails while running, which gives the longer prefix "Error
    // executing SQL statement". The misspelt one above already fails to compile and gets "Error
    // executing SQL".
    EXPECT_TRUE(ErrorOf([&] { fDB->ExecSQL(QStringLiteral("insert into u (v) values (1)")); })
                    .startsWith(QStringLiteral(
                        "Error executing SQL statement \"insert into u (v) values (1)\" : UNIQUE")));
    EXPECT_TRUE(ErrorOf([&] {
                    fDB->GetTable(QStringLiteral("select * from nothere"));
                }).startsWith(QStringLiteral("Error executing SQL \"select * from nothere\"")));
    // SQLite compiles blank text to no statement at all, without an error code, so this case needs
    // its own message.
    EXPECT_TRUE(ErrorOf([&] {
                    fDB->ExecSQL(QStringLiteral("  "));
                }).startsWith(QStringLiteral("Could not prepare SQL statement")));
    // A query that fails must give back its registry slot, or repeated errors would use up the
    // limit on open results.
    EXPECT_EQ(TBinRegistry::OpenResults(), 0);
    EXPECT_EQ(fDB->GetValue(QStringLiteral("select count(*) from u")), QStringLiteral("1"));
    // The successful GetValue just above has cleared the error kept from the earlier failures.
    EXPECT_EQ(fDB->LastError(), QString());
}

TEST_F(TDatabase, LimitsAndDialect)
{
    fDB->ExecSQL(QStringLiteral("create table n (id INTEGER PRIMARY KEY AUTOINCREMENT, v INT)"));
    for (int i = 1; i <= 20; ++i)
        fDB->ExecSQL(QStringLiteral("insert into n (v) values (%1)").arg(i));
    // Nineteen separators mean twenty rows: with no limits given, the whole table is read.
    EXPECT_EQ(Column(QStringLiteral("select v from n")).count(QLatin1Char('|')), 19);
    // With the second limit 0, the first one is the number of rows.
    EXPECT_EQ(fDB->GetTable(QStringLiteral("select v from n"), 1, 0)->RowCount(), 1u);
    // With both limits given, the first is the number of rows to skip and the second the number to
    // read: 5 and 10 give rows 6 to 15.
    auto page = fDB->GetTable(QStringLiteral("select v from n order by id"), 5, 10);
    EXPECT_EQ(page->RowCount(), 10u);
    EXPECT_EQ(page->GetFields(0), QStringLiteral("6"));
    // A query with its own limit keeps it and the arguments are ignored. Skipping five of these
    // three rows would leave none.
    EXPECT_EQ(fDB->GetTable(QStringLiteral("select v from n limit 3"), 5, 10)->RowCount(), 3u);
    // "describe" and "show tables" are not SQLite statements, so the layer has to translate them.
    // One row comes back for each column or table.
    EXPECT_EQ(fDB->GetTable(QStringLiteral("describe n"))->RowCount(), 2u);
    EXPECT_EQ(Column(QStringLiteral("describe n"), 1), QStringLiteral("id|v"));
    // SQLite adds sqlite_sequence itself once a table uses AUTOINCREMENT, and the listing does not
    // filter it out.
    EXPECT_EQ(Column(QStringLiteral("show tables")), QStringLiteral("n|sqlite_sequence"));
    EXPECT_EQ(fDB->GetTableInline(QStringLiteral("select count(*) from n"))->GetFields(0),
              QStringLiteral("20"));
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from n where v>15")), 5);
    // This query returns no row at all, unlike a count(*), and the answer is still 0.
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select v from n where v>99")), 0);
}

TEST_F(TDatabase, SmallOperations)
{
    fDB->ExecSQL(QStringLiteral(
        "create table s (id INTEGER PRIMARY KEY AUTOINCREMENT, nazwa VARCHAR(20), wartosc VARCHAR(20))"));
    // An empty condition asks whether the table has any row.
    EXPECT_FALSE(fDB->RowExists(QStringLiteral("s"), QString()));
    EXPECT_EQ(fDB->GetValue(QStringLiteral("select nazwa from s"), QStringLiteral("def")),
              QStringLiteral("def"));
    // SetValue inserts a row when none matches and updates it otherwise, so two calls with the
    // same key leave one row holding "two". The apostrophes check that both the value and the key
    // are escaped.
    EXPECT_TRUE(fDB->SetValue(QStringLiteral("s"), QStringLiteral("wartosc"), QStringLiteral("it's"),
                              QStringLiteral("nazwa"), QStringLiteral("O'Brien")));
    EXPECT_TRUE(fDB->SetValue(QStringLiteral("s"), QStringLiteral("wartosc"), QStringLiteral("two"),
                              QStringLiteral("nazwa"), QStringLiteral("O'Brien")));
    EXPECT_EQ(Column(QStringLiteral("select nazwa || '=' || wartosc from s")), QStringLiteral("O'Brien=two"));
    EXPECT_TRUE(fDB->RowExists(QStringLiteral("s"), QString()));
    EXPECT_FALSE(fDB->RowExists(QStringLiteral("s"), QStringLiteral("nazwa='x'")));
    EXPECT_EQ(fDB->GetValue(QStringLiteral("select wartosc from s where nazwa='none'"), QStringLiteral("d")),
              QStringLiteral("d"));
    fDB->ExecSQL(QStringLiteral("insert into s (nazwa) values ('n')"));
    // The default stands in for a missing row, not for a NULL: this row exists, so the result is
    // empty instead of "d".
    EXPECT_EQ(fDB->GetValue(QStringLiteral("select wartosc from s where nazwa='n'"), QStringLiteral("d")),
              QString());
    // Quotes are doubled, a zero character becomes a space and the backslash stays, since SQLite
    // does not treat it as an escape.
    EXPECT_EQ(fDB->AddSlashes(QStringLiteral("a'b\\c") + QChar(u'\0') + QStringLiteral("d")),
              QStringLiteral("a''b\\c d"));
    // The value is rounded to four decimal places, so 2.123456 gives 2.1235. Text that is not a
    // number gives the default, 7 in the next check.
    EXPECT_EQ(fDB->GetValueFloat(QStringLiteral("select 2.123456"), 0), 2.1235);
    EXPECT_EQ(fDB->GetValueFloat(QStringLiteral("select 'x'"), 7), 7);
    EXPECT_TRUE(fDB->RenameTable(QStringLiteral("s"), QStringLiteral("s2")));
    // The table is already called s2, so renaming s again reports false instead of raising an
    // error.
    EXPECT_FALSE(fDB->RenameTable(QStringLiteral("s"), QStringLiteral("s3")));
    EXPECT_TRUE(fDB->EmptyTable(QStringLiteral("s2")));
    EXPECT_FALSE(fDB->RowExists(QStringLiteral("s2"), QString()));
    QStringList protocols;
    fDB->Protocols(protocols);
    // The list only names protocols. MySQL, PostgreSQL and Firebird are in it although opening
    // them raises an error.
    EXPECT_EQ(protocols.join(QLatin1Char(',')),
              QStringLiteral("SQLite,MySQL,PostgreSQL,Firebird,MSSQL,MSSQL-ADO"));
}

TEST_F(TDatabase, RowIdsMustBeWholeNumbers)
{
    fDB->ExecSQL(QStringLiteral("create table r (id INTEGER PRIMARY KEY AUTOINCREMENT, v VARCHAR(10))"));
    fDB->ExecSQL(QStringLiteral("insert into r (v) values ('a')"));
    fDB->ExecSQL(QStringLiteral("insert into r (v) values ('b')"));
    // Each of these ids must be refused before any SQL runs. Placed in the condition of a delete,
    // "1 or 1=1" would match every row.
    for (const char *id : {"1 or 1=1", "", "abc", "1.0", "1;"})
        EXPECT_TRUE(ErrorOf([&] {
                        fDB->DeleteRow(QStringLiteral("r"), QString::fromLatin1(id));
                    }).startsWith(QStringLiteral("Niewłaściwy identyfikator wiersza")))
            << id;
    EXPECT_TRUE(ErrorOf([&] {
                    fDB->DuplicateRow(QStringLiteral("r"), QStringLiteral("0 or 1=1"));
                }).startsWith(QStringLiteral("Niewłaściwy identyfikator wiersza")));
    // Both rows are still there, so none of the refused calls deleted or copied anything.
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from r")), 2);
    // Spaces around the number are accepted, and row 2 is deleted.
    fDB->DeleteRow(QStringLiteral("r"), QStringLiteral(" 2 "));
    EXPECT_EQ(Column(QStringLiteral("select v from r")), QStringLiteral("a"));
}

TEST_F(TDatabase, DuplicateRowCopiesEveryColumn)
{
    // The description separates columns with "@" and the parts of a column with ";": name, type
    // and size come first.
    fDB->AlterTable(QStringLiteral("d"),
                    QStringLiteral("nazwa;varchar;5;;0@ile;int;1;;0@kiedy;datetime;1;;0@dane;blob;1;;0"));
    fDB->ExecSQL(
        QStringLiteral("insert into d (nazwa, ile, kiedy) values ('abcdefgh', 7, '2020-02-03 04:05:06')"));
    // With an empty file name the bytes come from the last argument. The explicit length 4 keeps
    // the leading zero byte, which would otherwise end the text at once.
    fDB->UpdateBlobSQL(QStringLiteral("d"), QStringLiteral("dane"), QStringLiteral("id=1"), QString(),
                       QByteArray("\x00\x01zz", 4));
    // A missing row or a missing table gives 0 instead of an error, and no row is added.
    EXPECT_EQ(fDB->DuplicateRow(QStringLiteral("d"), QStringLiteral("5")), 0);
    EXPECT_EQ(fDB->DuplicateRow(QStringLiteral("nothere"), QStringLiteral("1")), 0);
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from d")), 1);
    // The copy gets a new id, which is returned; the other columns are carried over.
    EXPECT_EQ(fDB->DuplicateRow(QStringLiteral("d"), QStringLiteral("1")), 2);
    auto t = fDB->GetTable(QStringLiteral("select * from d where id=2"));
    // SQLite does not enforce the declared size 5, so the cut from "abcdefgh" to "abcde" is made
    // by this layer.
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("nazwa")), QStringLiteral("abcde"));
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("ile")), QStringLiteral("7"));
    EXPECT_EQ(t->GetFieldByName(QStringLiteral("kiedy")), QStringLiteral("2020-02-03 04:05:06"));
    EXPECT_EQ(t->GetAnsiFieldByName(QStringLiteral("dane")), QByteArray("\x00\x01zz", 4));
}

TEST_F(TDatabase, BlobsAndTransactions)
{
    fDB->ExecSQL(QStringLiteral("create table b (id INTEGER PRIMARY KEY AUTOINCREMENT, v BLOB)"));
    fDB->ExecSQL(QStringLiteral("insert into b (v) values (NULL)"));
    QFile f(fDir.filePath(QStringLiteral("in.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(70000, '\x7f'));
    f.close();
    // With a file name given, the content is read from that file, so it has to be closed first for
    // all bytes to be on disk.
    fDB->UpdateBlobSQL(QStringLiteral("b"), QStringLiteral("v"), QStringLiteral("id=1"), f.fileName(),
                       QByteArray());
    EXPECT_EQ(fDB->GetAnsiValue(QStringLiteral("select v from b")).size(), 70000);
    // With neither a file nor data the column is set to empty text and not to NULL, as typeof
    // shows below.
    fDB->UpdateBlobSQL(QStringLiteral("b"), QStringLiteral("v"), QStringLiteral("id=1"), QString(),
                       QByteArray());
    EXPECT_EQ(fDB->GetValue(QStringLiteral("select v from b")), QString());
    EXPECT_EQ(fDB->GetValue(QStringLiteral("select typeof(v) from b")), QStringLiteral("text"));

    EXPECT_FALSE(fDB->InTransaction());
    fDB->Commit(); // nothing open: nothing happens
    fDB->BeginTransaction();
    // Transactions do not nest: the second call changes nothing, and a single Commit ends the
    // transaction.
    fDB->BeginTransaction();
    fDB->ExecSQL(QStringLiteral("insert into b (v) values ('x')"));
    fDB->Commit();
    EXPECT_FALSE(fDB->InTransaction());
    fDB->BeginTransaction();
    fDB->ExecSQL(QStringLiteral("insert into b (v) values ('y')"));
    fDB->Rollback();
    // The NULL row and "x" remain, while "y" went with the rollback.
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from b")), 2);
    // A transaction left open is rolled back when the connection closes.
    fDB->BeginTransaction();
    fDB->ExecSQL(QStringLiteral("insert into b (v) values ('z')"));
    fDB.reset();
    // Opening the same file again shows what was really stored: still two rows, without "z".
    fDB = std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(), QString(), fPath);
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from b")), 2);
}

TEST_F(TDatabase, AlterTableDropAndModifyRebuildTheTable)
{
    fDB->ExecSQL(QStringLiteral(
        "create table a (id INTEGER PRIMARY KEY AUTOINCREMENT, ba INT, a VARCHAR(10), c VARCHAR(10))"));
    fDB->ExecSQL(QStringLiteral("insert into a (ba, a, c) values (5, 'x', 'keep')"));
    fDB->ExecSQL(QStringLiteral("insert into a (ba, a, c) values (6, 'y', 'also')"));
    // Leaves only the row with id 2, so a rebuild that numbered rows afresh would show up as id 1.
    fDB->ExecSQL(QStringLiteral("delete from a where id=1"));
    // The dropped column shares its name with the table and is also a part of "ba". Only the
    // column with exactly that name may go.
    EXPECT_EQ(fDB->ExecSQL(QStringLiteral("alter table a drop a")), 0);
    EXPECT_EQ(fDB->GetFields(QStringLiteral("a")), QStringLiteral("id;ba;c;"));
    EXPECT_EQ(fDB->FieldType(QStringLiteral("ba"), QStringLiteral("a")), QStringLiteral("int"));
    EXPECT_EQ(Column(QStringLiteral("select id || ',' || ba || ',' || c from a")),
              QStringLiteral("2,6,also"));
    fDB->ExecSQL(QStringLiteral("alter table a modify c INT"));
    EXPECT_EQ(fDB->FieldType(QStringLiteral("c"), QStringLiteral("a")), QStringLiteral("int"));
    // The column is now INT, but SQLite keeps text that it cannot convert, so "also" survives the
    // copy.
    EXPECT_EQ(Column(QStringLiteral("select c from a")), QStringLiteral("also"));
    // Capital letters match no column: nothing is dropped.
    fDB->ExecSQL(QStringLiteral("alter table a drop BA"));
    EXPECT_EQ(fDB->GetFields(QStringLiteral("a")), QStringLiteral("id;ba;c;"));
    fDB->ExecSQL(QStringLiteral("alter table a add d INT"));
    EXPECT_EQ(fDB->GetFields(QStringLiteral("a")), QStringLiteral("id;ba;c;")); // descriptions are cached
    // Drops the stored descriptions, so the next GetFields reads the table again and finds d.
    fDB->ClearBuffers();
    EXPECT_EQ(fDB->GetFields(QStringLiteral("a")), QStringLiteral("id;ba;c;d;"));
    EXPECT_FALSE(fDB->InTransaction());
}

TEST_F(TDatabase, FailedRebuildLeavesTheTableAsItWas)
{
    fDB->ExecSQL(QStringLiteral("create table f (id INTEGER PRIMARY KEY AUTOINCREMENT, a INT, b INT)"));
    // The value b = 2 breaks the condition b > 5 in the new definition below.
    fDB->ExecSQL(QStringLiteral("insert into f (a, b) values (1, 2)"));
    // The new definition cannot take the copied rows, so the copy step fails.
    EXPECT_NE(
        ErrorOf([&] { fDB->ExecSQL(QStringLiteral("alter table f modify b INT NOT NULL CHECK (b > 5)")); }),
        QStringLiteral("(no error)"));
    // A failed rebuild must leave neither an open transaction nor its helper table tmp_f, and the
    // old row must still be readable.
    EXPECT_FALSE(fDB->InTransaction());
    EXPECT_EQ(Column(QStringLiteral("select a || ',' || b from f")), QStringLiteral("1,2"));
    EXPECT_FALSE(fDB->TableExists(QStringLiteral("tmp_f")));
}

TEST_F(TDatabase, LockedDatabaseIsRetried)
{
    fDB->ExecSQL(QStringLiteral("create table l (id INTEGER PRIMARY KEY AUTOINCREMENT, v INT)"));
    sqlite3 *other = nullptr;
    // A second connection made directly with SQLite, outside the registry, plays the part of
    // another program holding the lock.
    ASSERT_EQ(sqlite3_open(fPath.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO l (v) VALUES (1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Frees the lock after 900 ms while the main thread is waiting in ExecSQL. It must be joined
    // before the connection it uses is closed.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    });
    QElapsedTimer timer;
    timer.start();
    fDB->ExecSQL(QStringLiteral("insert into l (v) values (2)"));
    const qint64 waited = timer.elapsed();
    release.join();
    sqlite3_close(other);
    // The bound is below 900 because the timer starts slightly after the thread that counts the
    // pause.
    EXPECT_GE(waited, 800);
    // Both rows are present: the insert was repeated until it succeeded and was stored once.
    EXPECT_EQ(Column(QStringLiteral("select v from l order by v")), QStringLiteral("1|2"));
}

TEST_F(TDatabase, LockWaitEndsAtItsBoundOrWhenStopped)
{
    fDB->ExecSQL(QStringLiteral("create table l (id INTEGER PRIMARY KEY AUTOINCREMENT, v INT)"));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(fPath.toUtf8().constData(), &other), SQLITE_OK);
    // The write lock is held through both rounds, so the insert cannot succeed and the wait has to
    // end in another way.
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO l (v) VALUES (1);", nullptr, nullptr, nullptr),
        SQLITE_OK);

    // One way for the wait to end: at limitMs, or through the stop flag when zatrzymaj is set.
    // poczatek is the start of the expected message, which the database path must follow.
    struct TPrzypadek
    {
        const char *nazwa;
        qint64 limitMs;
        bool zatrzymaj;
        const char *poczatek;
    };
    for (const TPrzypadek &p : {TPrzypadek{"bound", 600, false, "Baza danych "},
                                TPrzypadek{"stop", -1, true, "Przerwano oczekiwanie na bazę danych "}}) {
        SCOPED_TRACE(p.nazwa);
        std::atomic<bool> stop{false};
        // The third argument is asked during the wait whether to give up; returning true ends it.
        fDB->UstawCzekanieNaBlokade(p.limitMs, nullptr, [&stop] { return stop.load(); });
        std::thread stopper;
        if (p.zatrzymaj)
            stopper = std::thread([&stop] {
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                stop = true;
            });
        QElapsedTimer timer;
        timer.start();
        const QString error = ErrorOf([&] { fDB->ExecSQL(QStringLiteral("insert into l (v) values (2)")); });
        const qint64 waited = timer.elapsed();
        // No thread is started in the "bound" round, hence the test. In the other round the thread
        // must finish before stop, which it writes to, goes out of scope.
        if (stopper.joinable())
            stopper.join();
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(p.poczatek) + fPath)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("database is locked"))) << error.toStdString();
        // Shows that the call really waited about 600 ms instead of failing at once. The upper
        // bound catches a wait that ignores its limit or the stop flag.
        EXPECT_GE(waited, 550);
        EXPECT_LT(waited, 5000);
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    fDB->ExecSQL(QStringLiteral("insert into l (v) values (2)"));
    // The value 2 appears once, so the two interrupted inserts stored nothing.
    EXPECT_EQ(Column(QStringLiteral("select v from l order by v")), QStringLiteral("1|2"));
}

// A statement that yields a row is a query, not something to execute.
TEST_F(TDatabase, StatementYieldingRowsFails)
{
    fDB->ExecSQL(QStringLiteral("create table r (id INTEGER PRIMARY KEY, v INT)"));
    fDB->ExecSQL(QStringLiteral("insert into r (v) values (1)"));
    for (const char *sql : {"select v from r", "PRAGMA table_info(r)"}) {
        SCOPED_TRACE(sql);
        const QString error = ErrorOf([&] { fDB->ExecSQL(QString::fromUtf8(sql)); });
        EXPECT_EQ(error, QStringLiteral("Error executing SQL statement \"") + QString::fromUtf8(sql)
                             + QStringLiteral("\" : another row available"));
        EXPECT_EQ(ErrorOf([&] { fDB->ExecSQLInline(QString::fromUtf8(sql)); }), error);
    }
    EXPECT_EQ(Column(QStringLiteral("select v from r")), QStringLiteral("1"));
}

TEST(Registry, ConnectionLimitAndReuse)
{
    // Declared first, so the connections are destroyed, and their files closed, before the folder
    // is removed.
    QTemporaryDir dir;
    std::vector<std::unique_ptr<TBinDatabase>> open;
    for (int i = 0; i < TBinRegistry::MAX_DB; ++i)
        open.push_back(std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(),
                                                      QString(),
                                                      dir.filePath(QStringLiteral("db%1.db").arg(i))));
    // The last of MAX_DB connections has the id MAX_DB, so ids start at 1. The test needs every
    // slot free when it begins.
    EXPECT_EQ(open.back()->idDB(), TBinRegistry::MAX_DB);
    EXPECT_EQ(ErrorOf([&] {
                  TBinDatabase extra(QStringLiteral("SQLite"), {}, {}, {},
                                     dir.filePath(QStringLiteral("x.db")));
              }),
              QStringLiteral("Przekroczono limit otwartych baz danych!"));
    // The id is noted before the connection is destroyed. Its slot is then the one free place, so
    // the next connection must get it.
    const qint64 freed = open[41]->idDB();
    open[41].reset();
    TBinDatabase again(QStringLiteral("SQLite"), {}, {}, {}, dir.filePath(QStringLiteral("y.db")));
    EXPECT_EQ(again.idDB(), freed);
}

TEST(Registry, ResultLimitClosingAndBadIds)
{
    QTemporaryDir dir;
    auto one = std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(), QString(),
                                              dir.filePath(QStringLiteral("1.db")));
    TBinDatabase two(QStringLiteral("SQLite"), {}, {}, {}, dir.filePath(QStringLiteral("2.db")));
    // The loop below counts on an empty registry; a result left open elsewhere would make it reach
    // the limit too soon.
    ASSERT_EQ(TBinRegistry::OpenResults(), 0);
    std::vector<std::unique_ptr<TBinTable>> results;
    for (int i = 0; i < TBinRegistry::MAX_TAB - 1; ++i)
        results.push_back(one->GetTable(QStringLiteral("select 1")));
    // The last free slot goes to the second connection, so the limit is shared by all connections
    // and not kept for each.
    results.push_back(two.GetTable(QStringLiteral("select 2")));
    EXPECT_EQ(ErrorOf([&] { one->GetTable(QStringLiteral("select 3")); }),
              QStringLiteral("Przekroczono limit otwartych tabel!"));
    const qint64 freed = results[7]->idTB();
    results[7].reset();
    auto reused = one->GetTable(QStringLiteral("select 4"));
    EXPECT_EQ(reused->idTB(), freed);
    // The report lists the slot with its current query, which shows that the old one was replaced.
    EXPECT_TRUE(one->GetRaport().contains(QStringLiteral("Tab_%1=NOT NULL >Query:select 4").arg(freed)));

    // Attaching a second facade to the connection, then closing the owner, closes its results
    // but not the other connection's; a stale table raises instead of reading a reused slot.
    reused.reset();
    // Given a number as text, the constructor attaches to the open connection with that id instead
    // of opening a file.
    TBinDatabase attached(QString::number(one->idDB()));
    EXPECT_EQ(attached.GetValue(QStringLiteral("select 5")), QStringLiteral("5"));
    one.reset();
    // Closing the first connection closed its results; the one belonging to the second is left.
    EXPECT_EQ(TBinRegistry::OpenResults(), 1);
    EXPECT_EQ(results.back()->GetFields(0), QStringLiteral("2"));
    // The attached facade shares the connection and does not keep it open, so its calls fail once
    // the owner is gone.
    EXPECT_EQ(ErrorOf([&] { attached.GetValue(QStringLiteral("select 1")); }),
              QStringLiteral("Niewłaściwy przedział!"));
    auto fresh = two.GetTable(QStringLiteral("select 6"));
    // The new result takes the first slot, whose number the stale front table still holds.
    EXPECT_EQ(fresh->idTB(), results.front()->idTB());
    // The number alone would lead to the new result and its value 6, so the stale table has to
    // notice that the slot has changed hands.
    EXPECT_EQ(ErrorOf([&] { results.front()->GetFields(0); }), QStringLiteral("Niewłaściwy przedział!"));
    results.clear();
    // Destroying the stale tables must not close the slot they once had, as it now belongs to
    // fresh.
    EXPECT_EQ(fresh->GetFields(0), QStringLiteral("6"));
}

TEST_F(TDatabase, XmlOptionsAndDateLiterals)
{
    fDB->AlterTable(QStringLiteral("x"), QStringLiteral("a;varchar;10;;0@b;varchar;250;;0"));
    fDB->ExecSQL(QStringLiteral("insert into x (a, b) values ('1<2', 'plain')"));
    // A value with a markup character is written as the hex codes of its characters: "1<2" becomes
    // 31, 3C, 32. Plain text is written as it is.
    EXPECT_EQ(fDB->RowToXML(QStringLiteral("select a, b from x")),
              QStringLiteral("<row>\r\n <A><![CDATA[%binary%313C32]]></A>\r\n <B>plain</B>\r\n</row>\r\n"));
    // With false as the second argument the elements are left empty, and the extra text is placed
    // before the closing row tag.
    auto t = fDB->GetTable(QStringLiteral("select a from x"));
    EXPECT_EQ(t->ConvertToXML(QStringLiteral("<extra/>"), false),
              QStringLiteral("<row>\r\n <A></A>\r\n<extra/></row>\r\n"));

    fDB->AlterTable(QStringLiteral("dk_configs"),
                    QStringLiteral("nazwa;varchar;50;;0@wartosc;varchar;250;;0"));
    EXPECT_EQ(fDB->GetOptions(QStringLiteral("o'ne"), QStringLiteral("def")), QStringLiteral("def"));
    fDB->setOptions(QStringLiteral("o'ne"), QStringLiteral("v'1"));
    EXPECT_EQ(fDB->GetOptions(QStringLiteral("o'ne"), QStringLiteral("def")), QStringLiteral("v'1"));
    fDB->setOptions(QStringLiteral("flag"), true);
    EXPECT_TRUE(fDB->GetOptions(QStringLiteral("flag"), false));
    // Two settings make two rows: setOptions added a row for each name that did not exist yet.
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from dk_configs")), 2);

    const QDateTime d(QDate(2021, 2, 3), QTime(4, 5, 6));
    EXPECT_EQ(fDB->addDateTime(d), QStringLiteral("'2021-02-03 04:05:06'"));
    EXPECT_EQ(fDB->addDate(d), QStringLiteral("'2021-02-03'"));
    // Doubling the inner quotes keeps the whole text inside one SQL literal.
    EXPECT_EQ(fDB->addDateTime(QStringLiteral("x' or '1")), QStringLiteral("'x'' or ''1'"));
    // The result is a number of seconds in quotes, so the first and last characters are cut off
    // before converting it. The tolerance of 5 allows for time passing between the two clock
    // readings.
    const qint64 ago = fDB->CzasLast(60).mid(1).chopped(1).toLongLong();
    EXPECT_NEAR(double(ago), double(LocalUnixSeconds(QDateTime::currentDateTime()) - 60), 5.0);
    QStringList tables;
    fDB->Tables(tables);
    // The presence of sqlite_sequence shows that tables made by AlterTable have an AUTOINCREMENT
    // id.
    EXPECT_EQ(tables.join(QLatin1Char(',')), QStringLiteral("dk_configs,sqlite_sequence,x"));
}
