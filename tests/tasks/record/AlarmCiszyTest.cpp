/*
 * A new SQLite database is filled with one task, its options and its history, and
 * TAlarmCiszy::Ciche is asked which tasks have gone too long without a successful run. The answer
 * is compared with a table of cases. Times are counted back from one fixed moment that is also
 * passed to Ciche, so the results don't depend on the clock. A task and a success of another
 * installation are present in each case and must not change the answer.
 */
#include "tasks/record/AlarmCiszy.h"
#include "db/BinDatabase.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kMy = QStringLiteral("AB-12");
const QDateTime kTeraz(QDate(2027, 1, 10), QTime(12, 0), QTimeZone::utc());

// Goes back by whole days and then by hours: Dzien(3, 1) is 73 hours before kTeraz.
QString Dzien(int dniTemu, int godzin = 0)
{
    return kTeraz.addDays(-dniTemu).addSecs(-3600LL * godzin).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct TPrzypadek
{
    const char *Nazwa;
    int Cykl;      // 0 one-off, 3 daily
    QString Alarm; // the task's own "alarm_days"; empty: none
    int Domyslne;  // SilenceDays
    QString Utworzono;
    // history rows: (days ago, success)
    std::vector<std::pair<int, bool>> Historia;
    int Dni; // expected whole days of silence; -1: not silent
    // Expected NigdyUdane: true when the silence is counted from the creation or the first run, as
    // no run ever succeeded.
    bool Nigdy = false;
};

class TAlarmCiszyTest : public ::testing::TestWithParam<TPrzypadek>
{
};

TEST_P(TAlarmCiszyTest, CichoscLiczySieOdOstatniegoSukcesu)
{
    const TPrzypadek &p = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBinDatabase db(QStringLiteral("SQLite"), QString(), QString(), QString(),
                    dir.filePath(QStringLiteral("a.db")), 0);
    db.AlterTable(QString::fromLatin1(TRekordZadania::TABELA), QString::fromLatin1(TRekordZadania::SCHEMAT));
    db.AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                  QString::fromLatin1(TRekordHistorii::SCHEMAT));
    db.AlterTable(QString::fromLatin1(TOpcjeZadan::TABELA), QString::fromLatin1(TOpcjeZadan::SCHEMAT));
    db.ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status) VALUES "
                              "('%1','Dokumenty','2027-01-11 22:00:00',%2,0,0),"
                              "('obce','Obce','2027-01-11 22:00:00',3,0,0)")
                   .arg(kMy)
                   .arg(p.Cykl));
    TOpcjeZadan opcje(db, kMy);
    // An empty value leaves no option stored, so a case with an empty Alarm falls back to
    // Domyslne.
    opcje.Zapisz(1, TAlarmCiszy::KluczDni, p.Alarm);
    opcje.Zapisz(1, TAlarmCiszy::KluczUtworzenia, p.Utworzono);
    // Rows are one hour older than their number of days, which keeps them off the exact boundary:
    // 3 days and 1 hour still count as 3 whole days, and day 0 lies in the past.
    for (const auto &[dni, sukces] : p.Historia)
        db.ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) VALUES "
                                  "('%1',1,'Dokumenty','%2',%3,'%4')")
                       .arg(kMy, Dzien(dni, 1))
                       .arg(sukces ? 0 : 1)
                       .arg(sukces ? QString() : QStringLiteral("Brak dysku")));
    // Another installation's success must not count.
    db.ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) VALUES "
                              "('obce',1,'Dokumenty','%1',0,'')")
                   .arg(Dzien(0)));

    const std::vector<TCisza> ciche = TAlarmCiszy::Ciche(db, kMy, p.Domyslne, kTeraz);
    if (p.Dni < 0) {
        // The message is evaluated only if the expectation fails, that is when the list has an
        // element, so front() is not called on an empty list.
        EXPECT_TRUE(ciche.empty()) << ciche.front().Dni;
        return;
    }
    // A single result also shows that the other installation's repeating task is left out.
    ASSERT_EQ(ciche.size(), 1u);
    EXPECT_EQ(ciche[0].Id, 1);
    EXPECT_EQ(ciche[0].Nazwa, QStringLiteral("Dokumenty"));
    EXPECT_EQ(ciche[0].Dni, p.Dni);
    EXPECT_EQ(ciche[0].NigdyUdane, p.Nigdy);
}

// The task's own number of days goes before the default, and an own "0" switches the alarm off.
// The default applies only to repeating tasks. Failures don't restart the count: with a success 4
// days ago and failures 1 and 0 days ago, the silence is 4 days. Without any success it runs from
// the creation time or, if that is not stored, from the first run.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, TAlarmCiszyTest,
    ::testing::Values(
        TPrzypadek{"SukcesDawniejNizProg", 3, QStringLiteral("2"), 0, QString(), {{3, true}}, 3},
        TPrzypadek{"SukcesWProgu", 3, QStringLiteral("2"), 0, QString(), {{1, true}}, -1},
        TPrzypadek{"BledyPoSukcesieNieZeruja",
                   3,
                   QStringLiteral("2"),
                   0,
                   QString(),
                   {{4, true}, {1, false}, {0, false}},
                   4},
        TPrzypadek{"NigdyUdaneOdUtworzenia", 3, QStringLiteral("3"), 0, Dzien(5), {{2, false}}, 5, true},
        TPrzypadek{"NoweZadanieJeszczeNie", 3, QStringLiteral("3"), 0, Dzien(1), {}, -1},
        TPrzypadek{
            "BezUtworzeniaPierwszeWykonanie", 3, QStringLiteral("2"), 0, QString(), {{4, false}}, 4, true},
        TPrzypadek{"BezAlarmuIDomyslnej", 3, QString(), 0, QString(), {{30, true}}, -1},
        TPrzypadek{"DomyslnaDlaPowtarzanego", 3, QString(), 2, QString(), {{3, true}}, 3},
        TPrzypadek{"DomyslnaNieDlaJednorazowego", 0, QString(), 2, QString(), {{3, true}}, -1},
        TPrzypadek{"WlasneZeroWylacza", 3, QStringLiteral("0"), 2, QString(), {{30, true}}, -1},
        TPrzypadek{"WlasnyDlaJednorazowego", 0, QStringLiteral("1"), 0, QString(), {{2, true}}, 2}),
    [](const ::testing::TestParamInfo<TPrzypadek> &i) { return std::string(i.param.Nazwa); });

// Polish needs the singular "dnia" after 1, while 3 takes "dni".
TEST(TAlarmCiszyTekst, PolskaLiczba)
{
    EXPECT_EQ(TAlarmCiszy::Tekst(1), QStringLiteral("Brak udanej kopii od 1 dnia"));
    EXPECT_EQ(TAlarmCiszy::Tekst(3), QStringLiteral("Brak udanej kopii od 3 dni"));
}

} // namespace
