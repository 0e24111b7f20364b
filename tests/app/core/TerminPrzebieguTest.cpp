#include "app/core/TerminPrzebiegu.h"
#include "db/BinDatabase.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Zegar.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <time.h>

inline void PrintTo(const QDateTime &D, std::ostream *Os)
{
    *Os << D.toString(Qt::ISODate).toStdString();
}

namespace {

// Wall-clock rules are checked in a zone with daylight saving.
const bool StrefaWarszawy = [] {
    qputenv("TZ", "Europe/Warsaw");
    tzset();
    return true;
}();

const QString kMy = QStringLiteral("AB12-CD34");

QDateTime Naiwny(const char *tekst)
{
    return *TDataTekst::Odczytaj(QString::fromLatin1(tekst));
}

// A real task database and a clock held still.
class TTerminPrzebieguTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fDB = std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(), QString(),
                                             fDir.filePath(QStringLiteral("data.db")), 0);
        fDB->AlterTable(QString::fromLatin1(TRekordZadania::TABELA),
                        QString::fromLatin1(TRekordZadania::SCHEMAT));
        fDB->AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                        QString::fromLatin1(TRekordHistorii::SCHEMAT));
        fDB->AlterTable(QString::fromLatin1(TOpcjeZadan::TABELA), QString::fromLatin1(TOpcjeZadan::SCHEMAT));
        fParametry.IDSYSTEMU = kMy;
    }
    void TearDown() override { TZegar::UstawDlaTestow(QDateTime()); }

    void Dodaj(const char *dt, int cykl = 1, int status = 0)
    {
        fDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status) "
                                    "VALUES ('%1','Zadanie','%2',%3,3,%4)")
                         .arg(kMy, QString::fromLatin1(dt))
                         .arg(cykl)
                         .arg(status));
    }

    QTemporaryDir fDir;
    std::unique_ptr<TBinDatabase> fDB;
    TParametryZadania fParametry;
    TTerminPrzebiegu fTermin;
};

// The interval is the time left to MinDate, held between a second and a minute; without a
// waiting task, or when no pass can start, the timer looks once a minute.
TEST_F(TTerminPrzebieguTest, IntervalToMinDateWithinASecondAndAMinute)
{
    struct TPrzypadek
    {
        const char *teraz;
        int msTeraz;
        const char *dt; // nullptr: no waiting task
        bool mozna;
        int odstep;
        bool nalezny;
    };
    const TPrzypadek przypadki[] = {
        {"2026-06-10 12:00:00", 0, "2026-06-10 12:00:30", true, 30000, false},
        {"2026-06-10 12:00:00", 0, "2026-06-10 12:00:59", true, 59000, false},
        {"2026-06-10 12:00:00", 0, "2026-06-10 12:00:00", true, 1000, true},
        {"2026-06-10 11:59:59", 600, "2026-06-10 12:00:00", true, 1000, false},
        {"2026-06-10 12:00:00", 0, "2026-06-10 11:59:00", true, 1000, true},
        {"2026-06-10 12:00:00", 0, "2026-06-10 14:00:00", true, 60000, false},
        {"2026-06-10 12:00:00", 0, "2026-06-10 11:59:00", false, 60000, false},
        {"2026-06-10 12:00:00", 0, nullptr, true, 60000, false},
    };
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.teraz) + " / " + (p.dt ? p.dt : "none") + (p.mozna ? "" : " / no pass"));
        fDB->ExecSQL(QStringLiteral("DELETE FROM dkt_backups"));
        if (p.dt)
            Dodaj(p.dt);
        TZegar::UstawDlaTestow(Naiwny(p.teraz).addMSecs(p.msTeraz));
        fTermin.Ustal(fDB.get(), fParametry);
        EXPECT_EQ(fTermin.MinDate().isValid(), p.dt != nullptr);
        EXPECT_EQ(fTermin.Odstep(p.mozna), p.odstep);
        EXPECT_EQ(fTermin.Nalezny(p.mozna), p.nalezny);
    }
}

// The earliest waiting task counts; a one-off task beyond the tolerance counts for nothing
// under "Nie zmieniaj", while "Wykonaj raz" acts on it at once.
TEST_F(TTerminPrzebieguTest, MinDateIsTheEarliestTaskAPassActsOn)
{
    TZegar::UstawDlaTestow(Naiwny("2026-06-10 12:00:00"));
    Dodaj("2026-06-10 13:00:00");
    Dodaj("2026-06-10 12:30:00");
    Dodaj("2026-06-10 12:10:00", 1, 2); // done: not waiting
    Dodaj("2026-06-09 12:00:00", 0);    // a one-off task a day late
    fParametry.OpcZalegle = TKody::ZALEGLE_NIE_ZMIENIAJ;
    fTermin.Ustal(fDB.get(), fParametry);
    EXPECT_EQ(fTermin.MinDate(), Naiwny("2026-06-10 12:30:00"));
    EXPECT_EQ(fTermin.Odstep(true), 60000);

    fParametry.OpcZalegle = TKody::ZALEGLE_WYKONAJ_RAZ;
    EXPECT_TRUE(fTermin.Nieaktualny(*fDB, fParametry));
    fTermin.Ustal(fDB.get(), fParametry);
    EXPECT_EQ(fTermin.MinDate(), Naiwny("2026-06-09 12:00:00"));
    EXPECT_TRUE(fTermin.Nalezny(true));
}

// Worked out again only when the tasks or the settings that choose them moved.
TEST_F(TTerminPrzebieguTest, StaleWhenTheDataOrTheSettingsMove)
{
    TZegar::UstawDlaTestow(Naiwny("2026-06-10 12:00:00"));
    Dodaj("2026-06-10 13:00:00");
    fTermin.Ustal(fDB.get(), fParametry);
    EXPECT_FALSE(fTermin.Nieaktualny(*fDB, fParametry));

    // Another process (a second connection) adds a task.
    {
        TBinDatabase inny(QStringLiteral("SQLite"), QString(), QString(), QString(),
                          fDir.filePath(QStringLiteral("data.db")), 0);
        inny.ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status) "
                                    "VALUES ('%1','Inne','2026-06-10 12:05:00',1,3,0)")
                         .arg(kMy));
    }
    EXPECT_TRUE(fTermin.Nieaktualny(*fDB, fParametry));
    fTermin.Ustal(fDB.get(), fParametry);
    EXPECT_EQ(fTermin.MinDate(), Naiwny("2026-06-10 12:05:00"));
    EXPECT_FALSE(fTermin.Nieaktualny(*fDB, fParametry));

    TParametryZadania inna = fParametry;
    inna.OpcTolerancja = 5;
    EXPECT_TRUE(fTermin.Nieaktualny(*fDB, inna));
}

// A database that cannot be read makes MinDate now, so the pass that records the fault starts;
// without a database nothing is due and the timer looks once a minute.
TEST_F(TTerminPrzebieguTest, DatabaseFaultIsDueNow)
{
    TZegar::UstawDlaTestow(Naiwny("2026-06-10 12:00:00"));
    fDB->ExecSQL(QStringLiteral("DROP TABLE dkt_backups"));
    fTermin.Ustal(fDB.get(), fParametry);
    EXPECT_EQ(fTermin.MinDate(), Naiwny("2026-06-10 12:00:00"));
    EXPECT_TRUE(fTermin.Nalezny(true));
    EXPECT_TRUE(fTermin.Nieaktualny(*fDB, fParametry));

    fTermin.Ustal(nullptr, fParametry);
    EXPECT_FALSE(fTermin.MinDate().isValid());
    EXPECT_FALSE(fTermin.Nalezny(true));
    EXPECT_EQ(fTermin.Odstep(true), 60000);
}

// Spring forward in Warsaw: the clock goes from 01:59:59 to 03:00:00 on 2026-03-29, so a task
// planned at 02:30 never sees its time on the clock. Half a minute before the gap the timer
// waits its longest minute, not the hour the wall-clock values lie apart; at the first look
// after the gap the task is due.
TEST_F(TTerminPrzebieguTest, TimeInsideTheSpringGapIsDueRightAfterIt)
{
    Dodaj("2026-03-29 02:30:00");
    TZegar::UstawDlaTestow(Naiwny("2026-03-29 01:59:30"));
    fTermin.Ustal(fDB.get(), fParametry);
    EXPECT_EQ(fTermin.MinDate(), Naiwny("2026-03-29 02:30:00"));
    EXPECT_FALSE(fTermin.Nalezny(true));
    EXPECT_EQ(fTermin.Odstep(true), 60000);

    // One real minute later.
    TZegar::UstawDlaTestow(Naiwny("2026-03-29 03:00:30"));
    EXPECT_FALSE(fTermin.Nieaktualny(*fDB, fParametry));
    EXPECT_TRUE(fTermin.Nalezny(true));
    EXPECT_EQ(fTermin.Odstep(true), 1000);
}

} // namespace
