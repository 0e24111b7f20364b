/*
 * Checks how the facade turns compact table definitions into tables, columns, indexes and
 * triggers. A definition is a list of entries joined by @, each holding name, type, length,
 * default and index flag separated by semicolons. The results are read partly through the sqlite3
 * shell, which works on the same file from outside the facade, and partly through the facade's own
 * lookups. Running these tests therefore needs the sqlite3 program to be available.
 */
#include "DbFixture.h"
#include "Schemas.h"

using TSchema = TDbFixture;

TEST_F(TSchema, AlterTableOnEmptyDatabaseCreatesExactStatements)
{
    EXPECT_TRUE(fDB->AlterTable(QStringLiteral("dkt_backups"), kBackups));
    EXPECT_TRUE(fDB->AlterTable(QStringLiteral("dkt_backups_history"), kHistory));
    // Lengths count for VARCHAR only; those given for INT, DATETIME and BLOB are dropped. SQLite
    // creates sqlite_sequence itself with the first AUTOINCREMENT table, which is why it stands
    // between the two.
    EXPECT_EQ(
        Shell(QStringLiteral(".schema")),
        QStringLiteral(
            "CREATE TABLE dkt_backups (id INTEGER PRIMARY KEY AUTOINCREMENT,ids VARCHAR(50),nazwa "
            "VARCHAR(200),"
            "dt DATETIME,cykl INT,zrodlo VARCHAR(250),cel VARCHAR(250),typ INT,status INT,dts DATETIME,dtk "
            "DATETIME,"
            "serror VARCHAR(250),statusurl VARCHAR(250),kodbat BLOB,pomin VARCHAR(250),zrodlo_lista BLOB,"
            "czas_waznosci VARCHAR(20));\n"
            "CREATE TABLE sqlite_sequence(name,seq);\n"
            "CREATE TABLE dkt_backups_history (id INTEGER PRIMARY KEY AUTOINCREMENT,ids VARCHAR(50),idb INT,"
            "nazwa VARCHAR(200),dt DATETIME,status INT,serror VARCHAR(250));"));

    QStringList names, types;
    fDB->GetTableInfo(QStringLiteral("dkt_backups_history"), names, types, true);
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("id,ids,idb,nazwa,dt,status,serror"));
    // The id column is declared INTEGER but reported as int.
    EXPECT_EQ(types.join(QLatin1Char(',')),
              QStringLiteral("int,varchar(50),int,varchar(200),datetime,int,varchar(250)"));
    EXPECT_TRUE(
        fDB->GetFields(QStringLiteral("dkt_backups")).startsWith(QStringLiteral("id;ids;nazwa;dt;cykl;")));
    // The definition built back from the table leaves out id, since creating a table adds that
    // column by itself.
    EXPECT_EQ(fDB->GetCreateStructure(QStringLiteral("dkt_backups_history")).section(QLatin1Char('@'), 0, 1),
              QStringLiteral("ids;varchar(50);250;;0;@idb;int;250;;0;"));
}

TEST_F(TSchema, AlterTableAddsMissingColumnsOnlyOnce)
{
    // An older table: the last two columns missing, one column of another length, one extra.
    fDB->ExecSQL(QStringLiteral(
        "create table dkt_backups_history (id INTEGER PRIMARY KEY AUTOINCREMENT,ids VARCHAR(10),"
        "idb INT,nazwa VARCHAR(200),dt DATETIME,stare INT)"));
    fDB->ExecSQL(
        QStringLiteral("insert into dkt_backups_history (ids, idb, nazwa, dt, stare) values ('0000-0001', 3, "
                       "'O''Brien', '2020-01-01 10:00:00', 9)"));
    // Joins the whole row into one text for comparison after the change. No column may be NULL
    // here, as || with NULL yields NULL.
    const QString rowBefore = Column(QStringLiteral(
        "select id||'|'||ids||'|'||idb||'|'||nazwa||'|'||dt||'|'||stare from dkt_backups_history"));
    fDB->ClearBuffers();
    // The name is given in mixed case and must still find the existing table.
    EXPECT_TRUE(fDB->AlterTable(QStringLiteral("DKT_Backups_History"), kHistory));
    const QString schema = Shell(QStringLiteral(".schema dkt_backups_history"));
    // An existing column keeps its length of 10 although the definition asks for 50.
    EXPECT_TRUE(schema.contains(QStringLiteral("ids VARCHAR(10)")));
    // Missing columns go to the end in definition order, and stare, which the definition lacks, is
    // kept.
    EXPECT_EQ(fDB->GetFields(QStringLiteral("dkt_backups_history")),
              QStringLiteral("id;ids;idb;nazwa;dt;stare;status;serror;"));
    EXPECT_EQ(Column(QStringLiteral(
                  "select id||'|'||ids||'|'||idb||'|'||nazwa||'|'||dt||'|'||stare from dkt_backups_history")),
              rowBefore);
    EXPECT_TRUE(fDB->AlterTable(QStringLiteral("dkt_backups_history"), kHistory));
    EXPECT_EQ(Shell(QStringLiteral(".schema dkt_backups_history")), schema);
    // SQLite appends the text of an added column to the stored statement, hence the space after
    // these commas.
    EXPECT_TRUE(schema.endsWith(QStringLiteral("stare INT, status INT, serror VARCHAR(250));")))
        << schema.toStdString();
}

TEST_F(TSchema, ColumnTypesDefaultsAndIndexes)
{
    // A varchar without a length gets 50, float becomes DOUBLE, longblob becomes BLOB, and the
    // default date 1899-12-30 is written as 1900-12-30. The empty entries after the closing @@ are
    // skipped. Index names count the indexes, not the columns: d is the fourth entry but gets
    // itypy1.
    EXPECT_TRUE(fDB->CreateTable(QStringLiteral("Typy"),
                                 QStringLiteral("a;varchar(30);;;1@b;float;;1.5;0@c;longblob;;;0@d;int;;5;1"
                                                "@e;datetime;;1899-12-30;0@f;varchar;;it's;0@g;text;;;0@@")));
    const QString schema = Shell(QStringLiteral(".schema typy"));
    EXPECT_EQ(schema,
              QStringLiteral(
                  "CREATE TABLE typy (id INTEGER PRIMARY KEY AUTOINCREMENT,a VARCHAR(30),b DOUBLE default "
                  "1.5,c BLOB,"
                  "d INT default 5,e DATETIME default '1900-12-30',f VARCHAR(50) default 'it''s',g TEXT);\n"
                  "CREATE INDEX itypy0 ON typy (a);\n"
                  "CREATE INDEX itypy1 ON typy (d);"));
    EXPECT_TRUE(fDB->TableExists(QStringLiteral("TYPY")));
    EXPECT_TRUE(fDB->FieldExists(QStringLiteral("A"), QStringLiteral("typy")));
    EXPECT_FALSE(fDB->FieldExists(QStringLiteral("zz"), QStringLiteral("typy")));
    EXPECT_EQ(fDB->FieldType(QStringLiteral("B"), QStringLiteral("typy")), QStringLiteral("double"));
    EXPECT_EQ(fDB->FieldType(QStringLiteral("nope"), QStringLiteral("typy")), QString());
}

TEST_F(TSchema, ShortEntriesFailBeforeAnythingIsCreated)
{
    // Entry b has two fields, so reading its index flag at position 4 fails. The complete entry a
    // before it must not leave a table behind.
    EXPECT_EQ(ErrorOf([&] { fDB->CreateTable(QStringLiteral("k"), QStringLiteral("a;int;1;;0@b;int")); }),
              QStringLiteral("List index out of bounds (4)"));
    EXPECT_FALSE(fDB->TableExists(QStringLiteral("k")));
    fDB->AlterTable(QStringLiteral("k"), QStringLiteral("a;int;1;;0"));
    // AlterTable works entry by entry: a already exists and passes despite its missing fields, b
    // is added, then c fails at position 2. Column b stays.
    EXPECT_EQ(ErrorOf([&] { fDB->AlterTable(QStringLiteral("k"), QStringLiteral("a@b;int;;;0@c")); }),
              QStringLiteral("List index out of bounds (2)"));
    EXPECT_EQ(fDB->GetFields(QStringLiteral("k")), QStringLiteral("id;a;b;"));
}

TEST_F(TSchema, Triggers)
{
    fDB->AlterTable(QStringLiteral("p"), QStringLiteral("v;int;1;;0"));
    fDB->AlterTable(QStringLiteral("q"), QStringLiteral("pid;int;1;;0"));
    // :OldId: stands for the id of the row being deleted.
    EXPECT_TRUE(fDB->CreateTrigger(QStringLiteral("p"), QStringLiteral("p"),
                                   QStringLiteral("DELETE FROM q WHERE pid=:OldId:")));
    // A second trigger of the same name is refused. Had its body without a WHERE taken effect, the
    // delete below would have emptied q.
    EXPECT_FALSE(
        fDB->CreateTrigger(QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("DELETE FROM q")));
    fDB->ExecSQL(QStringLiteral("insert into p (v) values (1)"));
    fDB->ExecSQL(QStringLiteral("insert into q (pid) values (1)"));
    fDB->ExecSQL(QStringLiteral("insert into q (pid) values (2)"));
    fDB->DeleteRow(QStringLiteral("p"), QStringLiteral("1"));
    EXPECT_EQ(Column(QStringLiteral("select pid from q")), QStringLiteral("2"));
}
