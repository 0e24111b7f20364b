/*
 * Checks how a row object turns the columns given to Add into an INSERT or UPDATE, and what then
 * stands in the database. Add collects name, column type, meaning type and value; Execute picks
 * the statement from its id argument, and Query returns the text that ran. The tests compare both
 * that text and the stored values, because blobs are written outside the UPDATE text and show up
 * only in the table. Ids are predictable since each test starts with empty tables.
 */
#include "DbFixture.h"
#include "Schemas.h"

#include "db/BinInsertUpdateRow.h"
#include "db/BinUtils.h"

namespace {

// Adds the two program tables to the fixture, along with helpers to save a full task and to read
// single values back.
class TRow : public TDbFixture
{
protected:
    // The base SetUp must run first, since it creates fDB.
    void SetUp() override
    {
        TDbFixture::SetUp();
        fDB->AlterTable(QStringLiteral("dkt_backups"), kBackups);
        fDB->AlterTable(QStringLiteral("dkt_backups_history"), kHistory);
    }

    QString Value(const QString &Column, qint64 Id, const QString &Table = QStringLiteral("dkt_backups"))
    {
        return fDB->GetValue(QStringLiteral("select %1 from %2 where id=%3").arg(Column, Table).arg(Id),
                             QStringLiteral("<none>"));
    }

    // The editor's save: every column of a task, in the editor's order.
    qint64 SaveTask(const QString &Id, const QString &Nazwa)
    {
        // Nothing is written while columns are being added; the values wait in the row object
        // until Execute.
        auto row = fDB->InsertUpdateRow(QStringLiteral("dkt_backups"));
        row->Add(QStringLiteral("nazwa"), QStringLiteral("varchar"), QStringLiteral("varchar"), Nazwa);
        row->Add(QStringLiteral("dt"), QStringLiteral("datetime"), QStringLiteral("datetime"),
                 QStringLiteral("2021-03-04 05:06:07"));
        row->Add(QStringLiteral("cykl"), QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("-1"));
        row->Add(QStringLiteral("typ"), QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("12"));
        row->Add(QStringLiteral("status"), QStringLiteral("int"), QStringLiteral("int"), QStringLiteral("0"));
        row->Add(QStringLiteral("zrodlo"), QStringLiteral("varchar"), QStringLiteral("varchar"),
                 QStringLiteral("/src"));
        row->Add(QStringLiteral("cel"), QStringLiteral("varchar"), QStringLiteral("varchar"),
                 QStringLiteral("/dst"));
        // A blob column can stand between ordinary ones. It is missing from the UPDATE text that
        // WorkedShapes expects, yet its value must be stored.
        row->Add(QStringLiteral("zrodlo_lista"), QStringLiteral("blob"), QStringLiteral("blob"),
                 QStringLiteral("a\r\nb"));
        row->Add(QStringLiteral("ids"), QStringLiteral("varchar"), QStringLiteral("varchar"),
                 QStringLiteral("1A2B-3C4D"));
        row->Add(QStringLiteral("pomin"), QStringLiteral("varchar"), QStringLiteral("varchar"),
                 QStringLiteral("tmp,bak"));
        row->Add(QStringLiteral("kodbat"), QStringLiteral("blob"), QStringLiteral("blob"),
                 QStringLiteral("echo 'x'"));
        row->Add(QStringLiteral("statusurl"), QStringLiteral("varchar"), QStringLiteral("varchar"),
                 QString());
        row->Add(QStringLiteral("czas_waznosci"), QStringLiteral("varchar"), QStringLiteral("varchar"),
                 QStringLiteral("-60"));
        // An empty Id or "0" inserts and returns the new id; another whole number updates that row
        // and returns the same number.
        const qint64 id = row->Execute(Id);
        // Copied out because the row object is gone once this method returns.
        fLastQuery = row->Query();
        return id;
    }

    // Statement text of the latest SaveTask call, overwritten by each save.
    QString fLastQuery;
};

} // namespace

TEST_F(TRow, WorkedShapes)
{
    auto history = fDB->InsertUpdateRow(QStringLiteral("dkt_backups_history"));
    history->Add(QStringLiteral("ids"), QStringLiteral("varchar"), QString(), QStringLiteral("1A2B-3C4D"));
    history->Add(QStringLiteral("idb"), QStringLiteral("int"), QString(), QStringLiteral("12"));
    history->Add(QStringLiteral("nazwa"), QStringLiteral("varchar"), QString(),
                 QStringLiteral("Kopia 'pełna'"));
    history->Add(QStringLiteral("dt"), QStringLiteral("datetime"), QString(),
                 QStringLiteral("2021-03-04 05:06:07"));
    history->Add(QStringLiteral("status"), QStringLiteral("int"), QString(), QStringLiteral("1"));
    history->Add(QStringLiteral("serror"), QStringLiteral("varchar"), QString(),
                 QStringLiteral("Brak dostępu"));
    EXPECT_EQ(history->Execute(), 1);
    // Integers are written bare, texts and dates in quotes, and an apostrophe inside a text is
    // doubled. The id goes in as null, which makes SQLite assign the next number.
    EXPECT_EQ(
        history->Query(),
        QStringLiteral("insert into dkt_backups_history (id,ids,idb,nazwa,dt,status,serror) values "
                       "(null,'1A2B-3C4D',12,'Kopia ''pełna''','2021-03-04 05:06:07',1,'Brak dostępu')"));
    // Read back, the doubled apostrophes are single again.
    EXPECT_EQ(Value(QStringLiteral("nazwa"), 1, QStringLiteral("dkt_backups_history")),
              QStringLiteral("Kopia 'pełna'"));

    EXPECT_EQ(SaveTask(QStringLiteral("0"), QStringLiteral("Zadanie")), 1);
    // ASSERT stops the test at the first wrong id, since the checks below depend on rows 11 and 12
    // existing.
    for (int i = 2; i <= 12; ++i)
        ASSERT_EQ(SaveTask(QString(), QStringLiteral("n%1").arg(i)), i);
    EXPECT_EQ(SaveTask(QStringLiteral("12"), QStringLiteral("Zmienione")), 12);
    // Thirteen columns were added but eleven appear here: zrodlo_lista and kodbat are blobs and
    // are left out. The order is that of the Add calls, not of the table definition, and the empty
    // statusurl is written as ''.
    EXPECT_EQ(
        fLastQuery,
        QStringLiteral("UPDATE dkt_backups SET nazwa='Zmienione',dt='2021-03-04 05:06:07',cykl=-1,typ=12,"
                       "status=0,zrodlo='/src',cel='/dst',ids='1A2B-3C4D',pomin='tmp,bak',statusurl='',"
                       "czas_waznosci='-60' where id=12"));
    // The blobs of row 12 are still readable after an UPDATE that did not name them, with the
    // quotes and the CR LF intact.
    EXPECT_EQ(Value(QStringLiteral("kodbat"), 12), QStringLiteral("echo 'x'"));
    EXPECT_EQ(Value(QStringLiteral("zrodlo_lista"), 12), QStringLiteral("a\r\nb"));
    // The neighbouring row keeps its name, so the update was confined to id 12.
    EXPECT_EQ(Value(QStringLiteral("nazwa"), 11), QStringLiteral("n11"));
}

// Runs each value through an insert and an update and compares what SQLite gives back with the
// expected text.
TEST_F(TRow, ValuesAreStoredAsTheRulesSay)
{
    const QString nul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    const QString longText(300, QLatin1Char('x'));
    struct Case
    {
        const char *type;
        QString value;
        QString stored;
    };
    // Texts are trimmed, a NUL becomes a space, and 300 characters are cut to 253, or to 50 when
    // the type says varchar(50). An int loses its blanks, so "1 000" gives 1000, and anything that
    // is not a whole number gives 0. A datetime made of digits counts seconds from 1970: 86461 is
    // one day plus 61 seconds, hence 1970-01-02 00:01:01. A double with a decimal comma gives 0,
    // while a numeric that is no number is kept as text.
    const Case cases[] = {
        {"varchar", QStringLiteral("  spaces  "), QStringLiteral("spaces")},
        {"varchar", QStringLiteral("it's 'quoted'"), QStringLiteral("it's 'quoted'")},
        {"varchar", nul, QStringLiteral("a b")},
        {"varchar", longText, QString(253, QLatin1Char('x'))},
        {"varchar(50)", longText, QString(50, QLatin1Char('x'))},
        {"string", QStringLiteral(" s "), QStringLiteral("s")},
        {"int", QStringLiteral("1 000"), QStringLiteral("1000")},
        {"int", QStringLiteral("abc"), QStringLiteral("0")},
        {"int", QString(), QStringLiteral("0")},
        {"int", QStringLiteral("5); drop table dkt_backups; --"), QStringLiteral("0")},
        {"datetime", QStringLiteral("2020-05-06"), QStringLiteral("2020-05-06 00:00:00")},
        {"datetime", QStringLiteral("86461"), QStringLiteral("1970-01-02 00:01:01")},
        {"datetime", QString(), QString()},
        {"double", QStringLiteral("2,5"), QStringLiteral("0")},
        {"double", QStringLiteral("2.5"), QStringLiteral("2.5")},
        {"numeric", QStringLiteral("x'); drop table dkt_backups; --"),
         QStringLiteral("x'); drop table dkt_backups; --")},
        {"numeric", QStringLiteral("42"), QStringLiteral("42")},
    };
    // Column c has no declared type, so SQLite applies no type conversion of its own and the check
    // sees the value as it was rendered.
    fDB->ExecSQL(QStringLiteral("create table v (id INTEGER PRIMARY KEY AUTOINCREMENT, c)"));
    for (const Case &c : cases) {
        auto row = fDB->InsertUpdateRow(QStringLiteral("v"));
        row->Add(QStringLiteral("c"), QString::fromLatin1(c.type), QString(), c.value);
        const qint64 id = row->Execute();
        // Without a valid id the read and the update below would have no row to work on.
        ASSERT_GT(id, 0) << c.type;
        EXPECT_EQ(Value(QStringLiteral("c"), id, QStringLiteral("v")), c.stored)
            << c.type << " " << c.value.toStdString();
        // The update renders the same way.
        row->Execute(QString::number(id));
        EXPECT_EQ(Value(QStringLiteral("c"), id, QStringLiteral("v")), c.stored) << "update " << c.type;
    }
    // Two of the cases contain a drop table command. The table is still there, so those texts were
    // handled as values and not run as SQL.
    EXPECT_TRUE(fDB->TableExists(QStringLiteral("dkt_backups")));
}

// Covers which id arguments Execute accepts, what it returns for each, and how Add treats repeated
// and skipped columns.
TEST_F(TRow, ExecuteRules)
{
    auto row = fDB->InsertUpdateRow(QStringLiteral("dkt_backups"));
    // With no columns added, both the insert and the update form return -1 and leave the table
    // empty.
    EXPECT_EQ(row->Execute(), -1);
    EXPECT_EQ(row->Execute(QStringLiteral("5")), -1);
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from dkt_backups")), 0);

    // The same column twice keeps its first position and the second value.
    row->Add(QStringLiteral("nazwa"), QStringLiteral("varchar"), QString(), QStringLiteral("first"));
    row->Add(QStringLiteral("typ"), QStringLiteral("int"), QString(), QStringLiteral("1"));
    row->Add(QStringLiteral("nazwa"), QStringLiteral("varchar"), QString(), QStringLiteral("second"));
    // The last argument true keeps the column out of the row: four Add calls leave two items, and
    // brak is not even a column of this table.
    row->Add(QStringLiteral("brak"), QStringLiteral("int"), QString(), QStringLiteral("1"), true);
    EXPECT_EQ(row->Items().size(), 2u);
    EXPECT_EQ(row->Execute(QString()), 1);
    EXPECT_TRUE(row->Query().startsWith(
        QStringLiteral("insert into dkt_backups (id,nazwa,typ) values (null,'second',1)")));
    // The same row object can be executed again; "0" inserts a second row with the same values.
    EXPECT_EQ(row->Execute(QStringLiteral("0")), 2);

    // Ids that are neither a whole number nor a where-clause are refused before any SQL runs.
    EXPECT_TRUE(ErrorOf([&] {
                    // The text begins with a digit, so reading just the leading number would
                    // wrongly accept it as id 1.
                    row->Execute(QStringLiteral("1 or 1=1"));
                }).startsWith(QStringLiteral("Niewłaściwy identyfikator wiersza")));
    EXPECT_TRUE(ErrorOf([&] {
                    row->Execute(QStringLiteral("x"));
                }).startsWith(QStringLiteral("Niewłaściwy identyfikator wiersza")));

    // A where-clause updates every matching row, returns 0 and writes no blobs.
    auto where = fDB->InsertUpdateRow(QStringLiteral("dkt_backups"));
    where->Add(QStringLiteral("status"), QStringLiteral("int"), QString(), QStringLiteral("3"));
    where->Add(QStringLiteral("kodbat"), QStringLiteral("blob"), QString(), QStringLiteral("never"));
    EXPECT_EQ(where->Execute(QStringLiteral("WHERE typ=1")), 0);
    // Both rows carry typ=1 from the two inserts above, so both receive the new status.
    EXPECT_EQ(Column(QStringLiteral("select status from dkt_backups")), QStringLiteral("3|3"));
    // ifnull makes an untouched blob visible as 'null', which an empty one would not be.
    EXPECT_EQ(Column(QStringLiteral("select ifnull(kodbat,'null') from dkt_backups")),
              QStringLiteral("null|null"));

    // An update of blobs only runs no UPDATE statement but still writes the blobs.
    auto blobs = fDB->InsertUpdateRow(QStringLiteral("dkt_backups"));
    // The length 2 is needed because the data starts with a NUL, where a plain C string would end
    // at once.
    blobs->Add(QStringLiteral("kodbat"), QStringLiteral("blob"), QString(), QString(), false,
               QByteArray("\x00\x01", 2));
    blobs->Add(QStringLiteral("zrodlo_lista"), QStringLiteral("blob"), QString(), QString());
    // The given id is returned even though no UPDATE ran, so Query stays empty.
    EXPECT_EQ(blobs->Execute(QStringLiteral("2")), 2);
    EXPECT_EQ(blobs->Query(), QString());
    EXPECT_EQ(fDB->GetAnsiValue(QStringLiteral("select kodbat from dkt_backups where id=2")),
              QByteArray("\x00\x01", 2));
    // An empty blob value is stored as empty text, not as NULL.
    EXPECT_EQ(Value(QStringLiteral("typeof(zrodlo_lista)"), 2), QStringLiteral("text"));
    EXPECT_EQ(Value(QStringLiteral("zrodlo_lista"), 2), QString());
}

// The third argument of Add can change how a value is made: some meanings fill it in, hash it or
// convert it, and some act on insert but not on update.
TEST_F(TRow, AutomaticValuesAndMeaningTypes)
{
    fDB->AlterTable(QStringLiteral("m"),
                    QStringLiteral("kto;int;1;;0@kiedy;datetime;1;;0@zmiana;varchar;30;;0@haslo;varchar;40;;0"
                                   "@stamp;int;1;;0"));
    auto row = fDB->InsertUpdateRow(QStringLiteral("m"));
    // The 77 passed in is ignored; the row ends up with 0.
    row->Add(QStringLiteral("kto"), QStringLiteral("int"), QStringLiteral("add_idusers"),
             QStringLiteral("77"));
    row->Add(QStringLiteral("kiedy"), QStringLiteral("datetime"), QStringLiteral("add_time"), QString());
    row->Add(QStringLiteral("zmiana"), QStringLiteral("varchar"), QStringLiteral("modyf_time"), QString());
    row->Add(QStringLiteral("haslo"), QStringLiteral("varchar"), QStringLiteral("md5"),
             QStringLiteral("abc"));
    // A datetime meaning on an int column stores seconds from 1970, so one minute and 40 seconds
    // past midnight becomes 100.
    row->Add(QStringLiteral("stamp"), QStringLiteral("int"), QStringLiteral("datetime"),
             QStringLiteral("1970-01-01 00:01:40"));
    const qint64 id = row->Execute();
    EXPECT_EQ(Value(QStringLiteral("kto"), id, QStringLiteral("m")), QStringLiteral("0"));
    // The time filled in depends on the clock, so the test asks only that it can be read as a
    // date.
    EXPECT_TRUE(ReadDateTime(Value(QStringLiteral("kiedy"), id, QStringLiteral("m"))).has_value());
    EXPECT_EQ(Value(QStringLiteral("haslo"), id, QStringLiteral("m")),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(Value(QStringLiteral("stamp"), id, QStringLiteral("m")), QStringLiteral("100"));

    // Sets values that differ from those of the insert, so an update that wrongly rewrites them
    // would be noticed.
    fDB->ExecSQL(QStringLiteral("update m set kiedy='2000-01-01 00:00:00', kto=5"));
    auto update = fDB->InsertUpdateRow(QStringLiteral("m"));
    // Neither the add_idusers value 9 nor a new add_time may reach the row: kto stays 5 and kiedy
    // stays in 2000.
    update->Add(QStringLiteral("kto"), QStringLiteral("int"), QStringLiteral("add_idusers"),
                QStringLiteral("9"));
    update->Add(QStringLiteral("kiedy"), QStringLiteral("datetime"), QStringLiteral("add_time"), QString());
    // The text @md5@ stands for "leave the password as it is": the stored hash of abc must
    // survive, not be replaced by a hash of this marker.
    update->Add(QStringLiteral("haslo"), QStringLiteral("varchar"), QStringLiteral("md5"),
                QStringLiteral("@md5@"));
    update->Add(QStringLiteral("zmiana"), QStringLiteral("varchar"), QStringLiteral("modyf_time"), QString());
    update->Execute(QString::number(id));
    EXPECT_EQ(Value(QStringLiteral("kto"), id, QStringLiteral("m")), QStringLiteral("5"));
    EXPECT_EQ(Value(QStringLiteral("kiedy"), id, QStringLiteral("m")), QStringLiteral("2000-01-01 00:00:00"));
    EXPECT_EQ(Value(QStringLiteral("haslo"), id, QStringLiteral("m")),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_FALSE(update->Query().contains(QStringLiteral("kto=")));

    auto bad = fDB->InsertUpdateRow(QStringLiteral("m"));
    bad->Add(QStringLiteral("kiedy"), QStringLiteral("datetime"), QString(), QStringLiteral("jutro"));
    // An unreadable date raises an error instead of becoming empty or 0, and the count below shows
    // that no row was added.
    EXPECT_EQ(ErrorOf([&] { bad->Execute(); }), QStringLiteral("'jutro' is not a valid date and time"));
    EXPECT_EQ(fDB->CountSQL(QStringLiteral("select count(*) from m")), 1);
}
