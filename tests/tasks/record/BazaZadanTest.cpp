/*
 * TBazaZadan is run against real SQLite files, and whole tables are read back as text and
 * compared. The fixture prepares five known tasks; table-driven cases pair a call with the rows
 * expected after it, so a change to a task that should be left alone shows as well. Calls that
 * have to fail must throw TBinError, leave no transaction open and keep the rows as they were. The
 * later tests cover task options and archive checks, which live in tables of their own but are
 * removed together with their task.
 */
#include "tasks/record/BazaZadan.h"
#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "db/BinTable.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/SprawdzeniaArchiwow.h"
#include "tasks/record/Transakcja.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// GoogleTest finds this overload through the namespace of QString, which is the global one, so it
// has to stay outside the unnamed namespace below. It makes failures show readable text.
inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}

namespace {

// The apostrophe in the installation id would break a statement that put it in unescaped, so the
// tests here also check escaping.
const QString kMy = QStringLiteral("AB'12");
// The "now" of these tests: tasks 1 and 3 are timed before it, task 5 after it.
const QString kStempel = QStringLiteral("2026-06-01 12:00:00");

// A database file with both task tables and five tasks: 1 waiting and due, 2 running,
// 3 skipped (type 16, due), 4 of another installation, 5 waiting but not due.
class TBazaZadanTest : public ::testing::Test
{
protected:
    // Besides GoogleTest, the loops in Writes and FailureRollsBack call this for each case, so it
    // has to work on a fixture that is already set up.
    void SetUp() override
    {
        // Table-driven cases start over on a new file each.
        ASSERT_TRUE(fDir.isValid());
        // fBaza was built on *fDB, so it is released before the assignment below destroys that
        // database.
        fBaza.reset();
        // The counter gives a new file name each time, so ids start again from 1 and nothing of
        // the previous case remains.
        fDB = std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(), QString(),
                                             fDir.filePath(QStringLiteral("zadania%1.db").arg(++fPliki)), 0);
        fDB->AlterTable(QString::fromLatin1(TRekordZadania::TABELA),
                        QString::fromLatin1(TRekordZadania::SCHEMAT));
        fDB->AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                        QString::fromLatin1(TRekordHistorii::SCHEMAT));
        fDB->AlterTable(QString::fromLatin1(TOpcjeZadan::TABELA), QString::fromLatin1(TOpcjeZadan::SCHEMAT));
        fDB->AlterTable(QString::fromLatin1(TSprawdzeniaArchiwow::TABELA),
                        QString::fromLatin1(TSprawdzeniaArchiwow::SCHEMAT));
        const QString my = fDB->AddSlashes(kMy);
        // The ids 1 to 5 used throughout follow from the order of these rows. All occurrences of
        // %1 are replaced by the one escaped id.
        fDB->ExecSQL(
            QStringLiteral(
                "INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status,zrodlo_lista,czas_waznosci) VALUES "
                "('%1','Dane','2026-05-01 10:00:00',1,0,0,'',''),"
                "('%1','Biegnie','2026-05-01 09:00:00',0,1,1,'',''),"
                "('%1','Zdjecia','2026-04-01 08:00:00',0,16,4,'-jpg;png','7'),"
                "('obca','Obce','2026-05-01 10:00:00',0,0,0,'',''),"
                "('%1','Pozniej','2027-01-01 00:00:00',0,0,0,'','')")
                .arg(my));
        fBaza = std::make_unique<TBazaZadan>(*fDB, kMy);
    }

    // Joins fields with ":" and rows with ",", and gives an empty string when there are no rows.
    // The separators are not escaped, so the text is good for comparing as a whole but not for
    // splitting.
    QString Kolumna(const QString &Sql)
    {
        QStringList out;
        for (auto t = fDB->GetTable(Sql); !t->Eof(); t->Next()) {
            QStringList pola;
            for (quint32 i = 0; i < t->ColCount(); ++i)
                pola << t->GetFields(int(i));
            out << pola.join(QLatin1Char(':'));
        }
        return out.join(QLatin1Char(','));
    }
    // Not limited to one installation, so task 4 is part of the text and a change that spills over
    // to it is seen. The ORDER BY makes the text the same each time.
    QString Zadania()
    {
        return Kolumna(QStringLiteral("SELECT id,status,dt,serror FROM dkt_backups ORDER BY id"));
    }
    QString Historia()
    {
        return Kolumna(
            QStringLiteral("SELECT ids,idb,nazwa,dt,status,serror FROM dkt_backups_history ORDER BY id"));
    }

    // Members are destroyed in reverse order: first fBaza, then the database it was built on, and
    // the directory with the files last.
    QTemporaryDir fDir;
    int fPliki = 0;
    std::unique_ptr<TBinDatabase> fDB;
    std::unique_ptr<TBazaZadan> fBaza;
};

QString Id(const std::vector<TRekordZadania> &R)
{
    QStringList out;
    for (const TRekordZadania &r : R)
        out << QString::number(r.id);
    return out.join(QLatin1Char(','));
}

// What Zadania() gives right after SetUp, as id:status:dt:serror. The colon at the end of each row
// stands before an empty error text. Expected values in Writes are mostly made from it by
// replacing the part that should change.
const QString kPrzed =
    QStringLiteral("1:0:2026-05-01 10:00:00:,2:1:2026-05-01 09:00:00:,3:4:2026-04-01 08:00:00:,"
                   "4:0:2026-05-01 10:00:00:,5:0:2027-01-01 00:00:00:");

// The stored text of 22 warnings: their count, the first 20, and how many more.
QString Ostrzezenia22()
{
    // The heading gives the full count, 22, while the lines stop at 20, which leaves the 2 named
    // in the last line.
    QString t = QStringLiteral("Wykonano z ostrzeżeniami (22):");
    for (int i = 1; i <= 20; ++i)
        t += QStringLiteral("\nPominięto /dane/plik-%1").arg(i);
    return t + QStringLiteral("\n… i 2 więcej");
}

} // namespace

TEST_F(TBazaZadanTest, Reads)
{
    // These calls only read, so they share one database. Except for the lookup by id, results
    // leave out task 4. Task 3 counts as waiting and as due in spite of its status 4, and comes
    // first among the due ones because its time is earlier than that of task 1.
    const struct
    {
        const char *Nazwa;
        std::function<QString(TBazaZadan &)> Czytaj;
        QString Oczekiwane;
    } przypadki[] = {
        {"list in database order",
         [](TBazaZadan &b) {
             QStringList out;
             for (const auto &w : b.Lista())
                 out << QStringLiteral("%1/%2/%3/%4")
                            .arg(w.id, w.nazwa)
                            .arg(w.typ)
                            .arg(static_cast<int>(w.status));
             return out.join(QLatin1Char(','));
         },
         QStringLiteral("1/Dane/0/0,2/Biegnie/1/1,3/Zdjecia/16/4,5/Pozniej/0/0")},
        {"list by name, descending",
         [](TBazaZadan &b) {
             QStringList out;
             // Descending by name the order is Zdjecia, Pozniej, Dane, Biegnie, which gives
             // 3,5,1,2.
             for (const auto &w : b.Lista(QStringLiteral("nazwa"), true))
                 out << w.id;
             return out.join(QLatin1Char(','));
         },
         QStringLiteral("3,5,1,2")},
        {"list ignores an unknown order column",
         [](TBazaZadan &b) {
             QStringList out;
             // The column name is not a value that could be quoted, so a name that is not
             // recognised must not reach the statement. The list then comes in the default order
             // and the table is still there for the cases that follow.
             for (const auto &w : b.Lista(QStringLiteral("id; DROP TABLE dkt_backups"), false))
                 out << w.id;
             return out.join(QLatin1Char(','));
         },
         QStringLiteral("1,2,3,5")},
        {"every task", [](TBazaZadan &b) { return Id(b.Wszystkie()); }, QStringLiteral("1,2,3,5")},
        {"due tasks by time", [](TBazaZadan &b) { return Id(b.Nalezne(kStempel)); }, QStringLiteral("3,1")},
        {"waiting tasks", [](TBazaZadan &b) { return Id(b.Oczekujace()); }, QStringLiteral("1,3,5")},
        {"running tasks", [](TBazaZadan &b) { return Id(b.Uruchomione()); }, QStringLiteral("2")},
        {"any running", [](TBazaZadan &b) { return QString::number(b.SaUruchomione()); },
         QStringLiteral("1")},
        {"a task by id, of any installation",
         [](TBazaZadan &b) {
             // Zadanie looks a task up by id alone, unlike the lists, so a task of another
             // installation is found too.
             const auto r = b.Zadanie(4);
             return r ? r->ids + QLatin1Char('/') + r->nazwa : QStringLiteral("none");
         },
         QStringLiteral("obca/Obce")},
        {"a missing task",
         [](TBazaZadan &b) { return b.Zadanie(99) ? QStringLiteral("found") : QStringLiteral("none"); },
         QStringLiteral("none")},
        {"the whole record of a task",
         [](TBazaZadan &b) {
             // The stored "-jpg;png" is split into the list "jpg;png" and the exclusion flag,
             // shown here as 1.
             const TRekordZadania r = *b.Zadanie(3);
             const auto e = r.Rozszerzenia();
             return QStringLiteral("%1/%2/%3/%4")
                 .arg(static_cast<int>(r.Typ()))
                 .arg(e.Lista)
                 .arg(e.Wykluczenie)
                 .arg(r.czas_waznosci);
         },
         QStringLiteral("16/jpg;png/1/7")},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(p.Czytaj(*fBaza), p.Oczekiwane) << p.Nazwa;
}

TEST_F(TBazaZadanTest, Writes)
{
    const auto nastepny = QDateTime(QDate(2026, 6, 2), QTime(10, 0), QTimeZone::utc());
    // In the expected text a task finished with a next time goes back to status 0 with that time,
    // while one without it gets status 2 and keeps its old time. The history has its own codes: 0
    // for success, 1 for an error and 2 for warnings. An empty Historia means that the call must
    // add no row.
    const struct
    {
        const char *Nazwa;
        std::function<void(TBazaZadan &)> Zapisz;
        QString Zadania;
        QString Historia;
    } przypadki[] = {
        {"marked running", [](TBazaZadan &b) { b.OznaczUruchomione(1, kStempel); },
         QString(kPrzed).replace(QStringLiteral("1:0:"), QStringLiteral("1:1:")), QString()},
        {"completed with a next time",
         [&](TBazaZadan &b) { b.Zakoncz(*b.Zadanie(1), TWynikZadania::Sukces(), nastepny, kStempel); },
         QString(kPrzed).replace(QStringLiteral("1:0:2026-05-01 10:00:00:"),
                                 QStringLiteral("1:0:2026-06-02 10:00:00:")),
         QStringLiteral("AB'12:1:Dane:2026-06-01 12:00:00:0:")},
        {"completed with an error, no next time",
         [](TBazaZadan &b) {
             // The quotes in the message must come back unchanged from both the task row and the
             // history row.
             b.Zakoncz(*b.Zadanie(1), TWynikZadania::ZBledu(QStringLiteral("Brak 'dysku'")), std::nullopt,
                       kStempel);
         },
         QString(kPrzed).replace(QStringLiteral("1:0:2026-05-01 10:00:00:"),
                                 QStringLiteral("1:2:2026-05-01 10:00:00:Brak 'dysku'")),
         QStringLiteral("AB'12:1:Dane:2026-06-01 12:00:00:1:Brak 'dysku'")},
        {"completed with warnings, the first 20 named",
         [](TBazaZadan &b) {
             TWynikZadania w;
             for (int i = 1; i <= 22; ++i)
                 w.Uwagi << QStringLiteral("Pominięto /dane/plik-%1").arg(i);
             b.Zakoncz(*b.Zadanie(1), w, std::nullopt, kStempel);
         },
         QString(kPrzed).replace(QStringLiteral("1:0:2026-05-01 10:00:00:"),
                                 QStringLiteral("1:2:2026-05-01 10:00:00:") + Ostrzezenia22()),
         QStringLiteral("AB'12:1:Dane:2026-06-01 12:00:00:2:") + Ostrzezenia22()},
        {"an error text with a NUL is kept whole",
         [](TBazaZadan &b) {
             // The NUL is built in as a QChar and is expected back as the two characters \0, with
             // the "b" after it kept. Both tables must hold the same text.
             b.Zakoncz(*b.Zadanie(1),
                       TWynikZadania::ZBledu(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")),
                       std::nullopt, kStempel);
         },
         QString(kPrzed).replace(QStringLiteral("1:0:2026-05-01 10:00:00:"),
                                 QStringLiteral("1:2:2026-05-01 10:00:00:a\\0b")),
         QStringLiteral("AB'12:1:Dane:2026-06-01 12:00:00:1:a\\0b")},
        {"recovery repeats", [](TBazaZadan &b) { b.Odzyskaj(true); },
         QString(kPrzed).replace(QStringLiteral("2:1:"), QStringLiteral("2:0:")), QString()},
        {"recovery gives up", [](TBazaZadan &b) { b.Odzyskaj(false); },
         QString(kPrzed).replace(QStringLiteral("2:1:"), QStringLiteral("2:3:")), QString()},
        {"delete",
         [](TBazaZadan &b) {
             b.Usun({1, 3});
         },
         QStringLiteral("2:1:2026-05-01 09:00:00:,4:0:2026-05-01 10:00:00:,5:0:2027-01-01 00:00:00:"),
         QString()},
        {"duplicate", [](TBazaZadan &b) { EXPECT_EQ(b.Duplikuj(5), 6); },
         kPrzed + QStringLiteral(",6:0:2027-01-01 00:00:00:"), QString()},
        {"duplicate of a missing task", [](TBazaZadan &b) { EXPECT_EQ(b.Duplikuj(99), 0); }, kPrzed,
         QString()},
    };
    for (const auto &p : przypadki) {
        // Starts again from the five original tasks, as the expected texts are made from that
        // state and not from what the previous case left.
        SetUp();
        p.Zapisz(*fBaza);
        EXPECT_EQ(Zadania(), p.Zadania) << p.Nazwa;
        EXPECT_EQ(Historia(), p.Historia) << p.Nazwa;
    }
}

TEST_F(TBazaZadanTest, EditorSave)
{
    TRekordZadania r;
    r.nazwa = QStringLiteral("Nowe 'zadanie'");
    r.dt = QStringLiteral("2026-07-01 06:00:00");
    r.cykl = 7;
    r.typ = static_cast<int>(TTypZadania::Kompresuj);
    // This status and the ids set below differ from what a new task should get. The row read back
    // must have status 0 and this installation's id, which shows that Zapisz does not take either
    // from the record.
    r.status = static_cast<int>(TStatusZadania::Wykonano);
    r.zrodlo = QStringLiteral("/dane");
    r.zrodlo_lista = QStringLiteral("/a/\r\n/b/");
    r.czas_waznosci = QStringLiteral("30");
    r.ids = QStringLiteral("ignored");
    const qint64 id = fBaza->Zapisz(r);
    // The record has no id yet, so it is inserted and follows the five tasks of the fixture.
    ASSERT_EQ(id, 6);
    const QString sql =
        QStringLiteral("SELECT ids,nazwa,dt,cykl,typ,status,zrodlo,zrodlo_lista,czas_waznosci "
                       "FROM dkt_backups WHERE id=6");
    // A new task waits, belongs to this installation and keeps czas_waznosci only for type 16.
    EXPECT_EQ(Kolumna(sql),
              QStringLiteral("AB'12:Nowe 'zadanie':2026-07-01 06:00:00:7:1:0:/dane:/a/\r\n/b/:"));

    // With the id set, the same call updates the row: it returns 6 again and the count at the end
    // stays at 6. The type now is 16, so this time the "30" is kept.
    r.id = id;
    r.typ = static_cast<int>(TTypZadania::KompresujWgRozszerzenia);
    // The space after "txt" is dropped and the exclusion becomes a leading "-", so the column
    // holds "-txt".
    r.zrodlo_lista = TRekordZadania::ZapisRozszerzen(QStringLiteral("txt "), true);
    EXPECT_EQ(fBaza->Zapisz(r), 6);
    EXPECT_EQ(Kolumna(sql), QStringLiteral("AB'12:Nowe 'zadanie':2026-07-01 06:00:00:7:16:0:/dane:-txt:30"));
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM dkt_backups")), QStringLiteral("6"));
}

// An editor left open while its task was deleted or started by a pass saves nothing.
TEST_F(TBazaZadanTest, EditorSaveOfADeletedOrRunningTask)
{
    // Task 2 is running and task 99 does not exist. The rest of the record is copied from task 1,
    // which can be saved, so the refusal can only come from the id.
    for (const qint64 id : {qint64(2), qint64(99)}) {
        TRekordZadania r = fBaza->Zadanie(1).value();
        r.id = id;
        // A time found in no row, so that a save which went through would show in Zadania().
        r.dt = QStringLiteral("2031-01-01 00:00:00");
        EXPECT_THROW(fBaza->Zapisz(r), TBinError) << id;
        EXPECT_EQ(Zadania(), kPrzed) << id;
        EXPECT_FALSE(fDB->InTransaction()) << id;
    }
}

// A statement that fails midway leaves nothing of the earlier ones behind.
TEST_F(TBazaZadanTest, FailureRollsBack)
{
    // Przygotuj is SQL that makes a later step of the operation fail. The trigger stops the
    // deletion of task 3; in SQLite, ABORT undoes just the failing statement and keeps the
    // transaction open, so task 1 comes back only if the whole transaction is rolled back.
    const struct
    {
        const char *Nazwa;
        const char *Przygotuj;
        std::function<void(TBazaZadan &)> Zapisz;
    } przypadki[] = {
        {"completion without its history row", "DROP TABLE dkt_backups_history",
         [](TBazaZadan &b) { b.Zakoncz(*b.Zadanie(1), TWynikZadania::Sukces(), std::nullopt, kStempel); }},
        {"deletion stopped at the second task",
         "CREATE TRIGGER stop BEFORE DELETE ON dkt_backups WHEN old.id=3 BEGIN SELECT RAISE(ABORT,'stop'); "
         "END",
         [](TBazaZadan &b) {
             b.Usun({1, 3});
         }},
    };
    for (const auto &p : przypadki) {
        SetUp();
        fDB->ExecSQL(QString::fromLatin1(p.Przygotuj));
        fDB->RefreshTables();
        EXPECT_THROW(p.Zapisz(*fBaza), TBinError) << p.Nazwa;
        // A transaction left open would take in the statements that follow, so it must have ended
        // by the time the exception arrives here.
        EXPECT_FALSE(fDB->InTransaction()) << p.Nazwa;
        EXPECT_EQ(Zadania(), kPrzed) << p.Nazwa;
        // The connection takes further statements.
        fBaza->OznaczUruchomione(5, kStempel);
        // Reads the new status back through the same connection, which shows that it still accepts
        // writes after the failure.
        EXPECT_EQ(Kolumna(QStringLiteral("SELECT status FROM dkt_backups WHERE id=5")), QStringLiteral("1"))
            << p.Nazwa;
    }
}

TEST_F(TBazaZadanTest, TransactionJoinsAnOpenOne)
{
    // The test itself owns this transaction. The TTransakcja below goes out of scope with no call
    // to confirm it, yet the deletion must survive, because only the owner's Commit decides. Had
    // the inner object rolled back, the final count would be 1 and not 0.
    fDB->BeginTransaction();
    {
        TTransakcja t(*fDB);
        fDB->ExecSQL(QStringLiteral("DELETE FROM dkt_backups WHERE id=1"));
    }
    // The inner one left the ending to the owner of the open transaction.
    EXPECT_TRUE(fDB->InTransaction());
    fDB->Commit();
    EXPECT_EQ(Kolumna(QStringLiteral("SELECT count(*) FROM dkt_backups WHERE id=1")), QStringLiteral("0"));
}

// Only the first line of the column is read, so "*.doc" in the first case is lost. A lone "-"
// gives an empty list with the exclusion still set.
TEST(Rozszerzenia, ColumnFormat)
{
    const struct
    {
        QString Zapisane;
        QString Lista;
        bool Wykluczenie;
    } przypadki[] = {
        {QStringLiteral("-*.tmp;*.txt\r\n*.doc"), QStringLiteral("*.tmp;*.txt"), true},
        {QStringLiteral("zip;rar"), QStringLiteral("zip;rar"), false},
        // Only a leading "-" excludes; one inside an extension is part of it.
        {QStringLiteral("tar-gz;zip"), QStringLiteral("tar-gz;zip"), false},
        {QStringLiteral("-"), QString(), true},
        {QString(), QString(), false},
    };
    for (const auto &p : przypadki) {
        const auto r = TRekordZadania::OdczytajRozszerzenia(p.Zapisane);
        EXPECT_EQ(r.Lista, p.Lista) << p.Zapisane.toStdString();
        EXPECT_EQ(r.Wykluczenie, p.Wykluczenie) << p.Zapisane.toStdString();
        // Text with a second line can't be rebuilt from what was read, so only single-line values
        // are checked for writing back unchanged.
        if (!p.Zapisane.contains(QLatin1Char('\n'))) {
            EXPECT_EQ(TRekordZadania::ZapisRozszerzen(r.Lista, r.Wykluczenie), p.Zapisane);
        }
    }
}

// A task's own settings beside its row: stored per installation, removed with the task and
// copied with it.
TEST_F(TBazaZadanTest, TaskOptions)
{
    TOpcjeZadan opcje(*fDB, kMy);
    opcje.Zapisz(1, QStringLiteral("adres"), QStringLiteral("sftp://ja@host/k'opie"));
    opcje.Zapisz(1, QStringLiteral("dni"), QStringLiteral("3"));
    // A second write under the same key replaces the value, so "4" is read back and not "3".
    opcje.Zapisz(1, QStringLiteral("dni"), QStringLiteral("4"));
    // The same task id and key under another installation. This value must neither be read through
    // opcje nor be removed when task 1 is deleted below.
    TOpcjeZadan(*fDB, QStringLiteral("obca")).Zapisz(1, QStringLiteral("dni"), QStringLiteral("9"));
    EXPECT_EQ(opcje.Czytaj(1, QStringLiteral("adres")), QStringLiteral("sftp://ja@host/k'opie"));
    EXPECT_EQ(opcje.Czytaj(1, QStringLiteral("dni")), QStringLiteral("4"));
    // Task 5 has no such option, so the fallback given as the third argument is returned.
    EXPECT_EQ(opcje.Czytaj(5, QStringLiteral("dni"), QStringLiteral("-")), QStringLiteral("-"));

    const qint64 kopia = fBaza->Duplikuj(1);
    ASSERT_NE(kopia, 0);
    // The copy is a new task: its silence alarm counts from now.
    std::map<QString, QString> skopiowane = opcje.Wszystkie(kopia);
    // The erase both checks that the copy got its own "created" and takes it out, so that the
    // remaining options can be compared with those of task 1.
    EXPECT_EQ(skopiowane.erase(QStringLiteral("created")), 1U);
    EXPECT_EQ(skopiowane, opcje.Wszystkie(1));

    // Saving an empty value removes the option. The copy had "adres", "dni" and "created", so
    // after these two calls only "dni" is left.
    opcje.Zapisz(kopia, QStringLiteral("adres"), QString());
    opcje.Zapisz(kopia, QStringLiteral("created"), QString());
    EXPECT_EQ(opcje.Wszystkie(kopia).size(), 1U);
    // Removes the options of task 1 in this installation alone; those of the other installation
    // and of the copy are read back afterwards.
    fBaza->Usun({1});
    EXPECT_TRUE(opcje.Wszystkie(1).empty());
    EXPECT_EQ(TOpcjeZadan(*fDB, QStringLiteral("obca")).Czytaj(1, QStringLiteral("dni")),
              QStringLiteral("9"));
    EXPECT_EQ(opcje.Czytaj(kopia, QStringLiteral("dni")), QStringLiteral("4"));
}

// The last check of an archive, as the restore window asks for it: kept per archive and
// installation, given only while the file is the one that was checked, gone with its task.
TEST_F(TBazaZadanTest, ArchiveChecks)
{
    const QString Plik = fDir.filePath(QStringLiteral("Dane-2026-06-01 12-00-00.zip"));
    {
        // The block closes the file before QFileInfo looks at it, so the size and time recorded
        // for the check are the final ones.
        QFile F(Plik);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("archiwum");
    }
    const QFileInfo Info(Plik);
    TSprawdzeniaArchiwow Tabela(*fDB, kMy);
    EXPECT_FALSE(Tabela.Ostatnie(Plik));
    TSprawdzeniaArchiwow::TSprawdzenie S;
    S.Archiwum = Plik;
    S.Kiedy = kStempel;
    // Size and modification time tie the check to this state of the file. Ostatnie gives the check
    // back only while both describe the file on disk.
    S.Rozmiar = Info.size();
    S.Czas = Info.lastModified().toSecsSinceEpoch();
    S.Dobre = false;
    S.Opis = QStringLiteral("a.txt: CRC-32 się nie zgadza");
    Tabela.Zapisz(1, S);
    S.Dobre = true; // a later check of the same archive replaces the earlier one
    S.Opis.clear();
    Tabela.Zapisz(1, S);
    const auto O = Tabela.Ostatnie(Plik);
    ASSERT_TRUE(O);
    EXPECT_TRUE(O->Dobre);
    EXPECT_EQ(O->Kiedy, kStempel);
    // Two checks were saved for the same archive, and one row remains.
    EXPECT_EQ(Tabela.Zadania(1).size(), 1u);
    EXPECT_FALSE(TSprawdzeniaArchiwow(*fDB, QStringLiteral("obca")).Ostatnie(Plik));

    // Rewritten since: the check no longer speaks for the file.
    {
        // The file grows from 8 to 12 bytes. The size therefore differs even if both writes fall
        // within one second, the precision of Czas.
        QFile F(Plik);
        ASSERT_TRUE(F.open(QIODevice::Append));
        F.write("inne");
    }
    EXPECT_FALSE(Tabela.Ostatnie(Plik));
    // The checks are removed with the task, although the archive itself is still on disk.
    fBaza->Usun({1});
    EXPECT_TRUE(Tabela.Zadania(1).empty());
}
