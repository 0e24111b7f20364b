/*
 * Pins the lookup tables, the planning of repeated tasks and the storing of their rows, mostly by
 * comparing results with literal text. Planned times travel as text: TDataTekst reads them in
 * either of two forms, THarmonogram steps them by a cycle code, and the row tests pass them
 * through a temporary SQLite file. One rule joins these parts: a planned time is a clock reading,
 * so 02:30 stays 02:30 even on a night without that hour. The time zone and the clock in TZegar
 * are shared by the whole process, so the test that sets the clock also puts it back.
 */
#include "db/BinDatabase.h"
#include "db/BinInsertUpdateRow.h"
#include "db/BinTable.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Harmonogram.h"
#include "tasks/record/Kody.h"
#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Zegar.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <ostream>
#include <time.h>

namespace {
// A zone with daylight saving, set before anything reads the zone: 2026-03-29 skips 02:00-02:59,
// 2026-10-25 repeats it (2027-03-28 skips it again).
const bool StrefaWarszawy = [] {
    // Runs during static initialization, ahead of the test bodies. Changing the variable alone
    // touches only the environment; tzset makes the C library read it again.
    qputenv("TZ", "Europe/Warsaw");
    tzset();
    return true;
}();
} // namespace

// Gives googletest readable text for a QString in failure messages. It has to stay in the global
// namespace, where QString lives, because googletest finds it by argument-dependent lookup, which
// would miss it inside the unnamed namespace.
inline void PrintTo(const QString &S, std::ostream *Os)
{
    *Os << '"' << S.toStdString() << '"';
}

// What a new type's row must hold: its own code, a name, and for a power action the words of
// the question asked before such a task is saved.
TEST(Kody, EveryTypeRowIsComplete)
{
    // Collects the codes met so far, so a second row with the same code fails at the row that
    // repeats it.
    QSet<int> kody;
    for (const TKody::TTyp &t : TKody::Typy()) {
        SCOPED_TRACE(t.Kod());
        EXPECT_FALSE(kody.contains(t.Kod()));
        kody.insert(t.Kod());
        EXPECT_FALSE(t.NazwaEdytora.isEmpty());
        // Compares addresses, not contents: the lookup must return the very row of the table.
        // Typy() therefore has to hand out lasting storage rather than a fresh copy.
        EXPECT_EQ(TKody::Typ(t.Kod()), &t);
        // Comparing two conditions checks both directions: a power action without its words fails,
        // and so do such words on a type that is no power action. The next check ties the skip
        // title to its flag in the same way.
        EXPECT_EQ(t.Praca == TKody::TPraca::AkcjaSystemowa, t.Czynnosc != nullptr);
        EXPECT_EQ(t.Ma(TKody::POLE_POMIJAJ), t.TytulPomijania != nullptr);
    }
    // An unknown code gives a null pointer, so callers have to test the result before using it.
    EXPECT_EQ(TKody::Typ(13), nullptr);
}

TEST(Kody, Tables)
{
    // Adding a type means raising this count on purpose. The codes are not consecutive, so the
    // count says nothing about the highest code; the gaps are checked further down.
    EXPECT_EQ(TKody::Typy().size(), 15u);
    EXPECT_EQ(TKody::Typy().front().Typ, TTypZadania::Nic);
    EXPECT_EQ(TKody::TypNazwaEdytora(16), QStringLiteral("Kompresuj pliki wg rozszerzenia"));
    // The list and the editor may use different names for one type, as here for 16 and below for
    // 9.
    EXPECT_EQ(TKody::TypNazwaListy(16), QStringLiteral("Kompresja wg rozszerzenia"));
    EXPECT_EQ(TKody::TypNazwaListy(11), QStringLiteral("Przenoszenie"));
    EXPECT_EQ(TKody::TypNazwaListy(9), QStringLiteral("Uruchom ponownie"));
    EXPECT_EQ(TKody::TypNazwaEdytora(9), QStringLiteral("Uruchom ponownie komputer"));
    for (int missing : {13, 14, 17, -1})
        EXPECT_FALSE(TKody::TypZnany(missing)) << missing;

    // Flattens the table into one string, so a single comparison covers codes, labels and their
    // order. The order follows the length of the interval and not the code: -16, -17 and -18 stand
    // between -13 and -14, because 2, 3 and 4 hours come before 8.
    QStringList cykle;
    for (const auto &c : TKody::Cykle())
        cykle << QStringLiteral("%1=%2").arg(c.Kod).arg(c.Nazwa);
    EXPECT_EQ(cykle.join(QLatin1Char(',')),
              QStringLiteral(
                  "0=Bez powtarzania,1=Codziennie,2=Co dwa dni,3=Co trzy dni,7=Co tydzień,14=Co dwa tygodnie,"
                  "-1=Co miesiąc,-2=Co rok,-10=Co 5 minut,-11=Co 15 minut,-12=Co 30 minut,-13=Co godzinę,"
                  "-16=Co 2 godziny,-17=Co 3 godziny,-18=Co 4 godziny,-14=Co 8 godzin,-15=Co 12 godzin"));
    EXPECT_EQ(TKody::StatusNazwa(3), QStringLiteral("Nie zakończono"));
    EXPECT_EQ(TKody::StatusNazwa(4), QStringLiteral("Pominięto"));
    // A skipped task (4) still counts as waiting, while status 2 does not.
    EXPECT_TRUE(TKody::StatusOczekuje(4));
    EXPECT_FALSE(TKody::StatusOczekuje(2));
    EXPECT_EQ(TKody::CzasyWaznosci().size(), 19u);
    // The sign selects the unit: -60 is sixty minutes, shown as one hour, while 30 is thirty days.
    EXPECT_EQ(TKody::CzasWaznosciEtykieta(QStringLiteral("-60")), QStringLiteral("1 godzinę"));
    EXPECT_EQ(TKody::CzasWaznosciEtykieta(QStringLiteral("30")), QStringLiteral("30 dni"));
}

TEST(Harmonogram, NextPlannedTime)
{
    struct Case
    {
        const char *dt;
        int cykl;
        const char *next;
    };
    // Months and years clamp to the last day that exists: January 31 gives February 28, or 29 in
    // 2024, and February 29 plus a year gives February 28. Minute steps carry over midnight, so
    // 23:58 plus five minutes is 00:03 the next day. The last row goes in with the day first and
    // comes out with the year first.
    const Case cases[] = {
        {"2021-01-31 10:00:00", -1, "2021-02-28 10:00:00"},
        {"2021-02-28 10:00:00", -1, "2021-03-28 10:00:00"},
        {"2024-01-31 10:00:00", -1, "2024-02-29 10:00:00"},
        {"2024-02-29 23:59:59", -2, "2025-02-28 23:59:59"},
        {"2021-12-15 08:00:00", -1, "2022-01-15 08:00:00"},
        {"2021-03-27 02:30:00", 1, "2021-03-28 02:30:00"}, // a daylight-saving night keeps the clock time
        {"2021-12-31 23:00:00", 2, "2022-01-02 23:00:00"},
        {"2021-01-01 00:00:00", 3, "2021-01-04 00:00:00"},
        {"2021-01-01 00:00:00", 7, "2021-01-08 00:00:00"},
        {"2021-01-01 00:00:00", 14, "2021-01-15 00:00:00"},
        {"2021-01-01 23:58:00", -10, "2021-01-02 00:03:00"},
        {"2021-01-01 00:00:00", -11, "2021-01-01 00:15:00"},
        {"2021-01-01 00:00:00", -12, "2021-01-01 00:30:00"},
        {"2021-01-01 00:00:00", -13, "2021-01-01 01:00:00"},
        {"2021-01-01 00:00:00", -16, "2021-01-01 02:00:00"},
        {"2021-01-01 00:00:00", -17, "2021-01-01 03:00:00"},
        {"2021-01-01 00:00:00", -18, "2021-01-01 04:00:00"},
        {"2021-01-01 00:00:00", -14, "2021-01-01 08:00:00"},
        {"2021-01-01 00:00:00", -15, "2021-01-01 12:00:00"},
        {"05-01-2016 08:00:00", 1, "2016-01-06 08:00:00"},
    };
    for (const Case &c : cases) {
        const auto next = THarmonogram::NastepnyTermin(QString::fromLatin1(c.dt), c.cykl);
        // Stops the test before the dereference below, which an empty optional would make
        // undefined.
        ASSERT_TRUE(next.has_value()) << c.dt << " " << c.cykl;
        EXPECT_EQ(*next, QString::fromLatin1(c.next)) << c.dt << " " << c.cykl;
    }
    // No repetition, and cycle codes outside the table, which count as no repetition.
    for (int cykl : {0, 4, 5, -3, -19, 100})
        EXPECT_FALSE(THarmonogram::NastepnyTermin(QStringLiteral("2021-01-01 00:00:00"), cykl).has_value())
            << cykl;
    // Unreadable text gives no value even with a valid cycle, so an empty result alone does not
    // tell a bad date from a task without repetition.
    EXPECT_FALSE(THarmonogram::NastepnyTermin(QStringLiteral("not a date"), 1).has_value());
    // Later steps start from the clamped day.
    QString dt = QStringLiteral("2021-01-31 10:00:00");
    // Goes 01-31, 02-28, 03-28, 04-28. Only the previous result is known to each step, so the
    // original 31 is lost after February; counting three months from the start would give 04-30.
    for (int i = 0; i < 3; ++i)
        dt = *THarmonogram::NastepnyTermin(dt, -1);
    EXPECT_EQ(dt, QStringLiteral("2021-04-28 10:00:00"));
    // The overload for QDateTime has to clamp just as the text one does.
    const QDateTime d(QDate(2021, 1, 31), QTime(10, 0));
    EXPECT_EQ(THarmonogram::NastepnyTermin(d, -1)->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QStringLiteral("2021-02-28 10:00:00"));
}

// Every cycle across the night that skips an hour and the night that repeats one: the clock time
// is kept, a time inside the skipped hour is a value like any other.
TEST(Harmonogram, DaylightSavingNightsKeepTheWallClock)
{
    ASSERT_TRUE(StrefaWarszawy);
    // Proves that the zone is in force: 02:30 does not exist locally on this night. Without the
    // gap, the cases below would pass without crossing any clock change.
    ASSERT_FALSE(QDateTime(QDate(2026, 3, 29), QTime(2, 30)).isValid()) << "the zone has no spring gap";
    struct Case
    {
        const char *dt;
        int cykl;
        const char *next;
    };
    // The spring night comes first, then the autumn one. In spring 01:00 plus an hour gives 02:00,
    // which no local clock shows that day. In autumn 01:30 plus two hours gives 03:30, although
    // three real hours pass between them.
    const Case cases[] = {
        {"2026-03-28 02:30:00", 1, "2026-03-29 02:30:00"},
        {"2026-03-27 02:30:00", 2, "2026-03-29 02:30:00"},
        {"2026-03-26 02:30:00", 3, "2026-03-29 02:30:00"},
        {"2026-03-22 02:30:00", 7, "2026-03-29 02:30:00"},
        {"2026-03-15 02:30:00", 14, "2026-03-29 02:30:00"},
        {"2026-03-29 02:30:00", 1, "2026-03-30 02:30:00"},
        {"2027-02-28 02:30:00", -1, "2027-03-28 02:30:00"},
        {"2026-03-28 02:30:00", -2, "2027-03-28 02:30:00"},
        {"2026-03-29 01:55:00", -10, "2026-03-29 02:00:00"},
        {"2026-03-29 02:55:00", -10, "2026-03-29 03:00:00"},
        {"2026-03-29 01:45:00", -11, "2026-03-29 02:00:00"},
        {"2026-03-29 02:30:00", -12, "2026-03-29 03:00:00"},
        {"2026-03-29 01:00:00", -13, "2026-03-29 02:00:00"},
        {"2026-03-29 00:30:00", -16, "2026-03-29 02:30:00"},
        {"2026-03-28 23:30:00", -17, "2026-03-29 02:30:00"},
        {"2026-03-28 22:15:00", -18, "2026-03-29 02:15:00"},
        {"2026-03-28 18:45:00", -14, "2026-03-29 02:45:00"},
        {"2026-03-28 14:30:00", -15, "2026-03-29 02:30:00"},
        {"2026-10-24 02:30:00", 1, "2026-10-25 02:30:00"},
        {"2026-10-23 02:30:00", 2, "2026-10-25 02:30:00"},
        {"2026-10-22 02:30:00", 3, "2026-10-25 02:30:00"},
        {"2026-10-18 02:30:00", 7, "2026-10-25 02:30:00"},
        {"2026-10-11 02:30:00", 14, "2026-10-25 02:30:00"},
        {"2026-09-25 02:30:00", -1, "2026-10-25 02:30:00"},
        {"2025-10-25 02:30:00", -2, "2026-10-25 02:30:00"},
        {"2026-10-25 02:55:00", -10, "2026-10-25 03:00:00"},
        {"2026-10-25 02:45:00", -11, "2026-10-25 03:00:00"},
        {"2026-10-25 02:30:00", -12, "2026-10-25 03:00:00"},
        {"2026-10-25 02:00:00", -13, "2026-10-25 03:00:00"},
        {"2026-10-25 01:30:00", -16, "2026-10-25 03:30:00"},
        {"2026-10-24 23:30:00", -17, "2026-10-25 02:30:00"},
        {"2026-10-24 22:15:00", -18, "2026-10-25 02:15:00"},
        {"2026-10-24 18:45:00", -14, "2026-10-25 02:45:00"},
        {"2026-10-24 14:30:00", -15, "2026-10-25 02:30:00"},
    };
    for (const Case &c : cases) {
        const QString dt = QString::fromLatin1(c.dt);
        const QString next = QString::fromLatin1(c.next);
        // An empty optional becomes an empty string here, so a missing result is reported as a
        // plain mismatch and the loop goes on.
        EXPECT_EQ(THarmonogram::NastepnyTermin(dt, c.cykl).value_or(QString()), next)
            << c.dt << " " << c.cykl;
        // Takes the same step through the other overload: read, advance, write back. It must agree
        // with the text version, which also requires that reading does not move a time lying in
        // the skipped hour.
        const std::optional<QDateTime> odczytany = TDataTekst::Odczytaj(dt);
        ASSERT_TRUE(odczytany.has_value()) << c.dt;
        const std::optional<QDateTime> nastepny = THarmonogram::NastepnyTermin(*odczytany, c.cykl);
        ASSERT_TRUE(nastepny.has_value()) << c.dt << " " << c.cykl;
        EXPECT_EQ(TDataTekst::Tekst(*nastepny), next) << c.dt << " " << c.cykl;
    }
}

TEST(Harmonogram, FirstPlannedTimeNotInThePast)
{
    struct Case
    {
        const char *dt;
        int cykl;
        const char *teraz;
        const char *wynik;
    };
    // The expected value is the first step that is not earlier than teraz. The yearly row goes
    // 2024-02-29, 2025-02-28, 2026-02-28, 2027-02-28 and stops there, since the one before is
    // already past June 2026's clock by months. The row starting in 2016 has over a million
    // five-minute steps between its start and its answer.
    const Case cases[] = {
        {"2026-06-08 10:00:00", 1, "2026-06-10 12:00:00", "2026-06-11 10:00:00"},
        {"2026-06-08 10:00:00", 1, "2026-06-10 10:00:00", "2026-06-10 10:00:00"}, // now itself is not past
        {"2026-06-12 10:00:00", 1, "2026-06-10 12:00:00", "2026-06-12 10:00:00"}, // already ahead
        {"2026-06-08 10:00:00", 7, "2026-06-10 12:00:00", "2026-06-15 10:00:00"},
        {"2026-06-08 10:02:00", -10, "2026-06-10 12:00:00", "2026-06-10 12:02:00"},
        {"2016-06-08 10:02:00", -10, "2026-06-10 12:00:01", "2026-06-10 12:02:00"}, // ten years of steps
        {"2026-03-29 00:15:00", -13, "2026-03-29 04:00:00",
         "2026-03-29 04:15:00"}, // clock hours, not real ones
        {"2026-01-31 10:00:00", -1, "2026-04-01 00:00:00",
         "2026-04-28 10:00:00"}, // the clamped day carries on
        {"2024-02-29 10:00:00", -2, "2026-06-10 12:00:00", "2027-02-28 10:00:00"},
    };
    for (const Case &c : cases) {
        // Both dereferences rely on each date in the table being readable; a new row has to keep
        // to one of the two accepted forms.
        const auto wynik =
            THarmonogram::PierwszyNieminiony(*TDataTekst::Odczytaj(QString::fromLatin1(c.dt)), c.cykl,
                                             *TDataTekst::Odczytaj(QString::fromLatin1(c.teraz)));
        ASSERT_TRUE(wynik.has_value()) << c.dt << " " << c.cykl;
        EXPECT_EQ(TDataTekst::Tekst(*wynik), QString::fromLatin1(c.wynik)) << c.dt << " " << c.cykl;
    }
    // Without a known repetition there is no value at all, not even the start itself, so a caller
    // has to deal with one-time tasks separately.
    for (int cykl : {0, 4})
        EXPECT_FALSE(
            THarmonogram::PierwszyNieminiony(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), cykl, TZegar::Teraz())
                .has_value())
            << cykl;
}

TEST(Zegar, TestReadingAndTheRealClock)
{
    // The value is given in UTC, where 02:30 exists on this date too; as local time it would fall
    // into the gap.
    TZegar::UstawDlaTestow(QDateTime(QDate(2026, 3, 29), QTime(2, 30), QTimeZone::utc()));
    EXPECT_EQ(TDataTekst::Tekst(TZegar::Teraz()), QStringLiteral("2026-03-29 02:30:00"));
    // An invalid date switches back to the real clock. The setting is static, so leaving it in
    // place would freeze the time for tests that run later in this process.
    TZegar::UstawDlaTestow(QDateTime());
    const QDateTime lokalny = QDateTime::currentDateTime();
    // The clock is read twice, a moment apart, so up to two seconds of difference are accepted.
    EXPECT_LE(qAbs(TZegar::Teraz().secsTo(TZegar::Naiwny(lokalny))), 2);
    // An offset of zero means the value is free of local clock changes, which lets times from the
    // skipped hour be compared and stepped like others.
    EXPECT_EQ(TZegar::Teraz().offsetFromUtc(), 0);
}

TEST(DataTekst, BothFormsParseAndOrderInTheDueQuery)
{
    EXPECT_EQ(TDataTekst::Tekst(*TDataTekst::Odczytaj(QStringLiteral("05-01-2016 08:00:00"))),
              QStringLiteral("2016-01-05 08:00:00"));
    EXPECT_EQ(TDataTekst::Tekst(*TDataTekst::Odczytaj(QStringLiteral("2016-01-05 08:00:00"))),
              QStringLiteral("2016-01-05 08:00:00"));
    EXPECT_FALSE(TDataTekst::Odczytaj(QStringLiteral("32-01-2016 08:00:00")).has_value());
    EXPECT_FALSE(TDataTekst::Odczytaj(QString()).has_value());

    // Declared before the database, so it is destroyed after it and the file is no longer in use
    // when the folder is removed.
    QTemporaryDir dir;
    TBinDatabase db(QStringLiteral("SQLite"), {}, {}, {}, dir.filePath(QStringLiteral("data.db")));
    // The database file is new, so this call is what creates the table for the inserts below.
    db.AlterTable(QString::fromLatin1(TRekordZadania::TABELA), QString::fromLatin1(TRekordZadania::SCHEMAT));
    for (const char *dt : {"05-01-2016 08:00:00", "2016-01-04 09:00:00", "2016-01-06 07:00:00"})
        db.ExecSQL(QStringLiteral("insert into dkt_backups (dt) values ('%1')").arg(QString::fromLatin1(dt)));
    // Both places take the same expression, so filtering and sorting use one form. As raw text the
    // row written day first would sort ahead of the others, because "05" is less than "20". The
    // limit is inclusive: January 5 at 08:00 stays and January 6 drops out.
    auto t = db.GetTable(
        QStringLiteral("select id, %1 as k from dkt_backups where %1 <= '2016-01-05 08:00:00' order by k")
            .arg(TDataTekst::WyrazenieDt()));
    QStringList rows;
    for (; !t->Eof(); t->Next())
        rows << t->GetFieldByName(QStringLiteral("k"));
    EXPECT_EQ(rows.join(QLatin1Char('|')), QStringLiteral("2016-01-04 09:00:00|2016-01-05 08:00:00"));
}

TEST(Rekord, FolderSafeName)
{
    // Characters other than plain letters, digits, hyphen and underscore each become one
    // underscore: colon, space and bracket after C give three. The Polish letter also gives just
    // one, so characters are replaced and not UTF-8 bytes.
    EXPECT_EQ(TRekordZadania::NazwaBezpieczna(QStringLiteral("Kopia dysku C: (pełna)")),
              QStringLiteral("Kopia_dysku_C___pe_na_"));
    // Dots and slashes are replaced too, so the result stays a single folder name and cannot lead
    // to a parent folder.
    EXPECT_EQ(TRekordZadania::NazwaBezpieczna(QStringLiteral("a-b_C9.zip/../x")),
              QStringLiteral("a-b_C9_zip____x"));
    // An empty name stays empty; no substitute is invented for it.
    EXPECT_EQ(TRekordZadania::NazwaBezpieczna(QString()), QString());
}

// The row builder keeps a planned time inside the skipped spring hour as written.
TEST(Rekord, RowBuilderKeepsWallClockDateTimes)
{
    QTemporaryDir dir;
    TBinDatabase db(QStringLiteral("SQLite"), {}, {}, {}, dir.filePath(QStringLiteral("data.db")));
    db.AlterTable(QString::fromLatin1(TRekordZadania::TABELA), QString::fromLatin1(TRekordZadania::SCHEMAT));
    // Two times from the skipped hour, one from the repeated hour, and the first one after the
    // gap, which a shifted 02:00 would turn into.
    for (const char *dt :
         {"2026-03-29 02:30:00", "2026-03-29 02:00:00", "2026-10-25 02:30:00", "2026-03-29 03:00:00"}) {
        auto row = db.InsertUpdateRow(QString::fromLatin1(TRekordZadania::TABELA));
        row->Add(QStringLiteral("dt"), QStringLiteral("datetime"), QStringLiteral("datetime"),
                 QString::fromLatin1(dt));
        // Execute without an argument inserts and returns the new id; with an id, as below, it
        // updates that row.
        const qint64 id = row->Execute();
        EXPECT_EQ(db.GetValue(QStringLiteral("select dt from dkt_backups where id=%1").arg(id)),
                  QString::fromLatin1(dt));
        // Writes to a second column, so the insert and the update are each checked on their own
        // value.
        auto update = db.InsertUpdateRow(QString::fromLatin1(TRekordZadania::TABELA));
        update->Add(QStringLiteral("dts"), QStringLiteral("datetime"), QStringLiteral("datetime"),
                    QString::fromLatin1(dt));
        update->Execute(QString::number(id));
        EXPECT_EQ(db.GetValue(QStringLiteral("select dts from dkt_backups where id=%1").arg(id)),
                  QString::fromLatin1(dt));
    }
}

TEST(Rekord, ColumnLengthsFromTheSchema)
{
    struct Case
    {
        const char *kolumna;
        int dlugosc;
    };
    // The numbers come from the schema text. 0 covers two cases: a column declared without a
    // length, such as dt or kodbat, and a name the schema does not have, such as brak.
    const Case cases[] = {{"nazwa", 200},        {"zrodlo", 250},    {"cel", 250},
                          {"serror", 250},       {"statusurl", 250}, {"pomin", 250},
                          {"czas_waznosci", 20}, {"ids", 50},        {"dt", 0},
                          {"kodbat", 0},         {"brak", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(TRekordZadania::DlugoscPola(QString::fromLatin1(c.kolumna)), c.dlugosc) << c.kolumna;
}

TEST(Rekord, ReadsRowsWrittenByTheRowBuilder)
{
    QTemporaryDir dir;
    TBinDatabase db(QStringLiteral("SQLite"), {}, {}, {}, dir.filePath(QStringLiteral("data.db")));
    db.AlterTable(QString::fromLatin1(TRekordZadania::TABELA), QString::fromLatin1(TRekordZadania::SCHEMAT));
    db.AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                  QString::fromLatin1(TRekordHistorii::SCHEMAT));

    // Leaves status and czas_waznosci out on purpose, so the reader meets NULL in a number and in
    // a text column.
    auto row = db.InsertUpdateRow(QString::fromLatin1(TRekordZadania::TABELA));
    row->Add(QStringLiteral("nazwa"), QStringLiteral("varchar"), QString(), QStringLiteral("Zadanie"));
    row->Add(QStringLiteral("dt"), QStringLiteral("datetime"), QString(),
             QStringLiteral("2021-01-31 10:00:00"));
    row->Add(QStringLiteral("cykl"), QStringLiteral("int"), QString(), QStringLiteral("-1"));
    row->Add(QStringLiteral("typ"), QStringLiteral("int"), QString(), QStringLiteral("16"));
    // The line break is a carriage return plus a line feed, and both have to come back unchanged.
    row->Add(QStringLiteral("kodbat"), QStringLiteral("blob"), QString(), QStringLiteral("echo 1\r\necho 2"));
    const qint64 id = row->Execute();

    auto t = db.GetTable(QStringLiteral("select * from dkt_backups"));
    // Reads the row the table stands on; a fresh result already stands on its first row, so no
    // Next() is needed.
    const TRekordZadania r = TRekordZadania::Wczytaj(*t);
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.nazwa, QStringLiteral("Zadanie"));
    EXPECT_EQ(r.cykl, -1);
    EXPECT_EQ(r.typ, 16);
    EXPECT_EQ(r.status, 0); // NULL status reads as 0
    EXPECT_EQ(r.kodbat, QStringLiteral("echo 1\r\necho 2"));
    EXPECT_EQ(r.czas_waznosci, QString());

    // SQLite accepts text in a number column, so 'x' really is stored and has to read as 0. The
    // doubled quote is SQL's way of writing one quote.
    db.ExecSQL(
        QStringLiteral("insert into dkt_backups_history (idb, status, serror) values (%1, 'x', 'b''ad')")
            .arg(id));
    auto h = db.GetTable(QStringLiteral("select * from dkt_backups_history"));
    const TRekordHistorii hr = TRekordHistorii::Wczytaj(*h);
    EXPECT_EQ(hr.idb, id);
    EXPECT_EQ(hr.status, 0);
    EXPECT_EQ(hr.serror, QStringLiteral("b'ad"));
}
