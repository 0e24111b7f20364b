/*
 * Checks the history record that TZadaniaJson writes as a JSON line against the object it builds
 * from the same record, and the zone offset it adds to times. One test fills a record, parses its
 * line back and compares the two forms. The other sets the process time zone first, because its
 * expected offsets hold only for Warsaw.
 */
#include "app/core/ZadaniaJson.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <ctime>

#include <gtest/gtest.h>

// --history --json writes each run by hand: it must read back as the object the other commands
// build, whatever the texts hold.
TEST(ZadaniaJsonTest, HistoryLineReadsAsTheObject)
{
    const QString teksty[] = {QString(),
                              QStringLiteral("Zadanie 7 Łódź Żółć"),
                              QStringLiteral("cudzysłów \" i ukośnik \\ / koniec"),
                              QStringLiteral("tab\tnowa\nlinia\rpowrót"),
                              QStringLiteral("sterujące \x01\x1f\x7f") + QChar(0x08) + QChar(0x0c),
                              QStringLiteral("emoji 😀, znak U+2028 \u2028")};
    for (const QString &t : teksty) {
        for (const int status : {0, 1}) {
            TRekordHistorii h;
            // Larger than 32 bits can hold, so an id narrowed to int on the way would show up.
            h.id = 1234567890123;
            h.ids = QStringLiteral("A18D-6A8C");
            h.idb = -3;
            h.nazwa = t;
            h.dt = QStringLiteral("2026-12-14 23:59:59");
            h.status = status;
            // With status 0 the text stays null, so both forms must also agree on a null serror.
            h.serror = status ? t : QString();
            const QByteArray linia = TZadaniaJson::HistoriaLinia(h);
            // One record must stay on one line, so the line break inside the fourth text has to
            // come out escaped.
            EXPECT_FALSE(linia.contains('\n')) << linia.toStdString();
            QJsonParseError blad{};
            const QJsonDocument d = QJsonDocument::fromJson(linia, &blad);
            ASSERT_EQ(blad.error, QJsonParseError::NoError) << linia.toStdString();
            EXPECT_EQ(d.object(), TZadaniaJson::Historia(h)) << linia.toStdString();
            const QByteArray qt = QJsonDocument(TZadaniaJson::Historia(h)).toJson(QJsonDocument::Compact);
            // Stricter than comparing objects, which ignores key order, spacing and the choice of
            // escapes.
            EXPECT_EQ(linia.toStdString(), qt.toStdString());
        }
    }
}

// Times in the JSON output carry the offset the local zone has at that time, winter and summer.
TEST(ZadaniaJsonTest, TimesCarryTheirUtcOffset)
{
    qputenv("TZ", "Europe/Warsaw");
    // The C library may keep the old zone until tzset reads TZ again.
    tzset();
    EXPECT_EQ(TZadaniaJson::CzasIso(QStringLiteral("2027-01-04 22:00:00")),
              QStringLiteral("2027-01-04T22:00:00+01:00"));
    EXPECT_EQ(TZadaniaJson::CzasIso(QStringLiteral("2027-07-04 22:00:00")),
              QStringLiteral("2027-07-04T22:00:00+02:00"));
    // In the spring gap (02:00 to 03:00 on 2027-03-28) the offset before it, never none.
    EXPECT_EQ(TZadaniaJson::CzasIso(QStringLiteral("2027-03-28 02:30:00")),
              QStringLiteral("2027-03-28T02:30:00+01:00"));
    EXPECT_EQ(TZadaniaJson::CzasIso(QStringLiteral("2027-03-28 03:30:00")),
              QStringLiteral("2027-03-28T03:30:00+02:00"));
    // Day first: this is 4 July, not 7 April.
    EXPECT_EQ(TZadaniaJson::CzasIso(QStringLiteral("04-07-2027 22:00:00")),
              QStringLiteral("2027-07-04T22:00:00+02:00"));
    EXPECT_EQ(TZadaniaJson::CzasIso(QString()), QString());
    TRekordHistorii h;
    h.dt = QStringLiteral("2027-01-04 22:00:00");
    EXPECT_EQ(TZadaniaJson::Historia(h).value(QStringLiteral("dt_iso")).toString(),
              QStringLiteral("2027-01-04T22:00:00+01:00"));
}
