/*
 * Checks the helper routines for splitting, number, colour, hash, duration and date texts, and the
 * name and value list TMLista. No database is involved, so these tests use plain TEST without the
 * fixture. Most are tables of input and expected output, with the input printed on failure.
 */
#include "db/BinUtils.h"
#include "db/MLista.h"

#include <gtest/gtest.h>

namespace {

// The list starts with a stale entry, which SplitToList must remove. The count in the result tells
// an empty list from a list holding one empty text.
QString Split(const QString &Text, const QString &Sep, bool KeepEmpty)
{
    QStringList l{QStringLiteral("stale")};
    SplitToList(l, Text, Sep, KeepEmpty);
    return l.join(QLatin1Char('|')) + QStringLiteral(" (%1)").arg(l.size());
}

} // namespace

TEST(SplitToList, Cases)
{
    struct Case
    {
        const char *text;
        const char *sep;
        bool keep;
        const char *expected;
    };
    // KeepEmpty keeps empty parts at the start and in the middle, but a closing separator adds
    // none: "a;b;;c;" gives 4 parts, not 5. A separator may be longer than one character, and
    // blanks around a part are kept.
    const Case cases[] = {
        {"a;b;;c;", ";", false, "a|b|c (3)"},
        {"a;b;;c;", ";", true, "a|b||c (4)"},
        {"", ";", true, " (0)"},
        {",a", ",", false, "a (1)"},
        {",a", ",", true, "|a (2)"},
        {"a", ",", false, "a (1)"},
        {"a,,b", ",,", false, "a|b (2)"},
        {" a ; b ", ";", false, " a | b  (2)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Split(QString::fromUtf8(c.text), QString::fromUtf8(c.sep), c.keep),
                  QString::fromUtf8(c.expected))
            << c.text << " at " << c.sep;
}

TEST(Numbers, IntText)
{
    // Blanks are removed even between digits. The largest 64-bit value passes and the next one
    // gives 0, as does any text that is not a whole number.
    const std::pair<const char *, const char *> cases[] = {
        {" 1 2 ", "12"},
        {"NULL", "0"},
        {"", "0"},
        {"1.5", "0"},
        {"abc", "0"},
        {"-42", "-42"},
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", "0"},
        {"1; drop table x", "0"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(IntText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(Numbers, FloatText)
{
    // The number of decimals tells two cases apart: an empty text or NULL counts as zero and gives
    // 0.00000, while an unreadable one gives 0.00.
    const std::pair<const char *, const char *> cases[] = {
        {"1,5", "0.00"},      {"2", "2.00000"}, {"NULL", "0.00000"}, {"", "0.00000"}, {" 1 .25", "1.25000"},
        {"-3.5", "-3.50000"}, {"x", "0.00"},    {"nan", "0.00"},     {"inf", "0.00"}, {"1e3", "1000.00000"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(FloatText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(Text, SmallRoutines)
{
    // Only CR LF pairs become a break; a lone LF stays.
    EXPECT_EQ(NewLinesToBr(QStringLiteral("a\r\nb\nc\r\n")), QStringLiteral("a<br />b\nc<br />"));
    // The shift applies to each colour byte separately and stops at 0 and 255: FF less 10 is F5,
    // and in 0x00FF0A plus 10 the middle byte stays FF while the others become 0A and 14.
    EXPECT_EQ(ShiftColor(0xFFFFFF, -10), 0xF5F5F5);
    EXPECT_EQ(ShiftColor(0, -10), 0);
    EXPECT_EQ(ShiftColor(0x00FF0A, 10), 0x0AFF14);
    // A negative colour comes back unchanged.
    EXPECT_EQ(ShiftColor(-16777201, -10), -16777201);
    // Empty input gives an empty result, not the MD5 of no data.
    EXPECT_EQ(Md5Hex(QByteArray()), QByteArray());
    EXPECT_EQ(Md5Hex("abc"), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(BinaryText(QByteArray("\x00\xab<", 3)), QStringLiteral("%binary%00AB3C"));
}

TEST(Text, DurationText)
{
    // Two units at most are shown and the rest is dropped: 90061 seconds are 1 day, 1 hour and 61
    // seconds, shown as "1 dni 1 h". The flag true leaves days alone, so 200000 gives "2 dni".
    const std::tuple<qint64, bool, const char *> cases[] = {
        {59, false, "59 s"},        {60, false, "1 m 0 s"},      {3599, false, "59 m 59 s"},
        {3600, false, "1 h 0 min"}, {86400, false, "1 dni 0 h"}, {90061, false, "1 dni 1 h"},
        {200000, true, "2 dni"},    {0, false, "0 s"},
    };
    for (const auto &[secs, days, out] : cases)
        EXPECT_EQ(DurationText(secs, days), QString::fromUtf8(out)) << secs;
}

TEST(DateText, ReadAndWrite)
{
    const auto d = ReadDateTime(QStringLiteral("2016-01-05 08:00:00"));
    // ASSERT, because the next line dereferences d.
    ASSERT_TRUE(d);
    EXPECT_EQ(DateTimeText(*d), QStringLiteral("2016-01-05 08:00:00"));
    EXPECT_EQ(DateTimeText(*ReadDateTime(QStringLiteral("2016-1-5"))), QStringLiteral("2016-01-05 00:00:00"));
    // The pattern fits, but February has no 30th, so no value is returned.
    EXPECT_FALSE(ReadDateTime(QStringLiteral("2016-02-30 10:00:00")));
    EXPECT_FALSE(ReadDateTime(QStringLiteral("yesterday")));
    // Exactly 86400 on any machine: the wall-clock time is counted as it stands, without a time
    // zone shift.
    EXPECT_EQ(LocalUnixSeconds(*ReadDateTime(QStringLiteral("1970-01-02 00:00:00"))), 86400);
    EXPECT_EQ(DateTimeText(FromLocalUnixSeconds(86400 + 61)), QStringLiteral("1970-01-02 00:01:01"));
}

TEST(MLista, LookupsAndIndexes)
{
    TMLista l;
    EXPECT_EQ(l.Add(QStringLiteral("Nazwa"), QStringLiteral("Wartość"), QStringLiteral("ext")), 0);
    // Names may repeat in different case; the lookups below return the first match.
    EXPECT_EQ(l.Add(QStringLiteral("nazwa"), QStringLiteral("druga")), 1);
    EXPECT_EQ(l.FindValue(QStringLiteral("NAZWA")), QStringLiteral("Wartość"));
    EXPECT_EQ(l.FindValueExt(QStringLiteral("nazwa")), QStringLiteral("ext"));
    EXPECT_EQ(l.FindValue(QStringLiteral("brak"), QStringLiteral("def")), QStringLiteral("def"));
    // A replacement returns -1 and changes the first match, while a new name returns its index.
    EXPECT_EQ(l.AddOrReplace(QStringLiteral("NAZWA"), QStringLiteral("nowa")), -1);
    EXPECT_EQ(l.GetIndexValue(0), QStringLiteral("nowa"));
    EXPECT_EQ(l.AddOrReplace(QStringLiteral("inna"), QStringLiteral("x")), 2);
    // The reverse lookup lower-cases the key only, so a stored capital never matches.
    l.Add(QStringLiteral("k"), QStringLiteral("Abc"));
    l.Add(QStringLiteral("m"), QStringLiteral("abc"));
    // Searches by value and returns the name; k, holding "Abc", is passed over.
    EXPECT_EQ(l.FindValueD(QStringLiteral("ABC")), QStringLiteral("m"));
    // An index outside the list gives an empty text, both below 0 and at Count.
    EXPECT_EQ(l.GetIndexName(-1), QString());
    EXPECT_EQ(l.GetIndexValue(l.Count()), QString());
    l.AnsiAddOrReplace(QStringLiteral("bin"), QByteArray("zz"));
    EXPECT_EQ(l.AnsiFindValue(QStringLiteral("BIN")), QStringLiteral("zz"));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}
