/*
 * Checks how a history search becomes SQL, first as exact text and then by the rows it finds. The
 * text tests compare what GenerujQuery and Sql() return, blanks included, so a change in spacing
 * alone can make them fail. The fixture tests each fill a fresh SQLite file and pass Warunek() and
 * PorzadekOdczytu() to TOdczytHistorii. Rows are read in two steps: Lista yields the matching ids
 * in order, and Wiersze loads the records for them. The expected names depend on the order in
 * which SetUp inserts its rows, because the search looks at ids too.
 */
#include "reports/ZapytanieHistorii.h"

#include "db/BinDatabase.h"
#include "tasks/record/OdczytHistorii.h"

#include <QTemporaryDir>

#include <numeric>

#include <gtest/gtest.h>

namespace {

// One row of the table further down; the last string is the exact text expected for the inputs
// before it. With true the search text is split at blanks, so "kopia  dysk" gives two conditions.
// With false it is split at line ends, so "pełna kopia" stays one phrase and empty lines give
// nothing.
struct TPrzypadek
{
    // Becomes the last part of the test's name, so googletest needs it unique in the table and
    // free of blanks and punctuation.
    const char *nazwa;
    const char *K;
    const char *S;
    const char *O;
    bool W;
    const char *wynik;
};

// Empty but needed: TEST_P takes its parameter from a fixture derived from TestWithParam.
class GenerujQueryTest : public ::testing::TestWithParam<TPrzypadek>
{
};

TEST_P(GenerujQueryTest, BuildsConditionText)
{
    // The table holds UTF-8 bytes; read as Latin-1, the ł in "pełna" would turn into two wrong
    // characters.
    const TPrzypadek &p = GetParam();
    EXPECT_EQ(GenerujQuery(QString::fromUtf8(p.K), QString::fromUtf8(p.S), QString::fromUtf8(p.O), p.W),
              QString::fromUtf8(p.wynik));
}

} // namespace

// The expected texts spelt out in full: the pieces' own blanks join the parts.
INSTANTIATE_TEST_SUITE_P(
    Tabela, GenerujQueryTest,
    ::testing::Values(
        TPrzypadek{"OneWordTwoColumns", "id;nazwa;", "kopia", "AND", true,
                   "( id LIKE '%kopia%' OR  nazwa LIKE '%kopia%' )"},
        TPrzypadek{
            "TwoBlanksBetweenWords", "id;nazwa", "kopia  dysk", "AND", true,
            "( id LIKE '%kopia%' OR  nazwa LIKE '%kopia%' ) AND( id LIKE '%dysk%' OR  nazwa LIKE '%dysk%' )"},
        TPrzypadek{"EmptyColumnEntriesIgnored", ";;nazwa;;", " a ", "OR", true, "( nazwa LIKE '%a%' )"},
        TPrzypadek{"NoWords", "id;nazwa;", "   ", "AND", true, ""},
        TPrzypadek{"LinesAsWords", "nazwa;", "pełna kopia\r\n\r\n dysk C \n", "OR", false,
                   "( nazwa LIKE '%pełna kopia%' ) OR( nazwa LIKE '%dysk C%' )"},
        TPrzypadek{"ApostropheDoubled", "nazwa;", "O'Brien", "AND", true, "( nazwa LIKE '%O''Brien%' )"},
        TPrzypadek{"InjectionStaysInsideLiteral", "nazwa;", "x'OR'1'='1", "AND", true,
                   "( nazwa LIKE '%x''OR''1''=''1%' )"},
        TPrzypadek{"PercentAndUnderscoreLiteral", "nazwa;", "50%_a\\b", "AND", true,
                   "( nazwa LIKE '%50\\%\\_a\\\\b%' ESCAPE '\\' )"}),
    [](const ::testing::TestParamInfo<TPrzypadek> &i) { return std::string(i.param.nazwa); });

TEST(ZapytanieHistorii, WholeStatement)
{
    TZapytanieHistorii z;
    z.fIds = QStringLiteral("1A2B-3C4D");
    // With neither a search text nor a month, the statement ends in two blanks after the id, and
    // they count in the comparison.
    EXPECT_EQ(z.Sql(), QStringLiteral("SELECT * FROM dkt_backups_history WHERE ids='1A2B-3C4D'  "));

    z.fSzukaj = QStringLiteral("kopia");
    // A day in the middle stands for its whole month: the 17th gives 2024-02-01 to 2024-02-29, the
    // last day in a leap year. The upper bound compares just the first ten characters of dt,
    // because the full text '2024-02-29 10:00:00' sorts after '2024-02-29' and would drop out.
    z.fMiesiac = QDate(2024, 2, 17);
    z.fKolumnaSortowania = TZapytanieHistorii::kData;
    z.fMalejaco = true;
    EXPECT_EQ(
        z.Sql(),
        QStringLiteral("SELECT * FROM dkt_backups_history WHERE ids='1A2B-3C4D'  AND (( id LIKE '%kopia%' OR "
                       " nazwa LIKE '%kopia%' OR  dt LIKE '%kopia%' OR  serror LIKE '%kopia%' )) AND "
                       "(dt>='2024-02-01' AND substr(dt,1,10)<='2024-02-29') ORDER BY dt DESC"));
}

TEST(ZapytanieHistorii, OrderingPerColumn)
{
    // Rows that expect a quote and two blanks are those without ORDER BY: the text stops right
    // after the id. The direction then has no effect, as the row with -1 and true shows.
    const struct
    {
        int kolumna;
        bool malejaco;
        const char *koniec;
    } tabela[] = {
        {TZapytanieHistorii::kZnacznik, false, "'  "},
        {-1, true, "'  "},
        {TZapytanieHistorii::kId, false, "ORDER BY id"},
        {TZapytanieHistorii::kNazwa, true, "ORDER BY nazwa DESC"},
        {TZapytanieHistorii::kData, false, "ORDER BY dt"},
        {TZapytanieHistorii::kWynik, true, "ORDER BY serror DESC"},
        {7, false, "'  "},
    };
    for (const auto &t : tabela) {
        TZapytanieHistorii z;
        z.fIds = QStringLiteral("X");
        z.fKolumnaSortowania = t.kolumna;
        z.fMalejaco = t.malejaco;
        // The rows have no names, so the column number and the full text tell which one failed.
        EXPECT_TRUE(z.Sql().endsWith(QLatin1String(t.koniec))) << t.kolumna << " " << z.Sql().toStdString();
    }
}

TEST(ZapytanieHistorii, IdentifierIsQuoted)
{
    TZapytanieHistorii z;
    z.fIds = QStringLiteral("a'b");
    // The quote inside the id is doubled, so the literal does not end after the a.
    EXPECT_TRUE(z.Sql().contains(QLatin1String("ids='a''b'")));
}

namespace {

// A history in a real SQLite file, read the way the window reads it.
class SzukanieHistoriiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp at once, and googletest then skips the test body.
        ASSERT_TRUE(fDir.isValid());
        fPlik = fDir.filePath(QStringLiteral("data.db"));
        TBinDatabase db(QStringLiteral("SQLite"), QString(), QString(), QString(), fPlik);
        db.AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                      QString::fromLatin1(TRekordHistorii::SCHEMAT));
        // Name, time and error text. Three times sit at the edges of May 2026: the last second of
        // April, the last of May and the first of June. The pair a_b and axb tells a literal
        // underscore from a wildcard.
        const char *wiersze[][3] = {
            {"DUŻE PLIKI", "2026-05-01 10:00:00", ""},
            {"duże pliki", "2026-05-02 10:00:00", ""},
            {"Łódź – zdjęcia", "2026-05-03 10:00:00", "Błąd: brak miejsca"},
            {"Kopia ść", "2026-05-04 10:00:00", ""},
            {"50% zrobione", "2026-06-01 00:00:00", ""},
            {"a_b", "2026-04-30 23:59:59", ""},
            {"axb", "2026-05-31 23:59:59", ""},
            {"O'Brien \"cytat\"", "2026-05-06 10:00:00", ""},
            {"Zwykła", "2026-05-07 10:00:00", "Brak połączenia"},
        };
        // A row with an error text gets status 1, the others 0. One arg() call fills the four
        // markers in a single pass, so nothing inside a name can be taken for a marker.
        for (const auto &w : wiersze)
            db.ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) "
                                      "VALUES ('A', 1, '%1', '%2', %3, '%4')")
                           .arg(db.AddSlashes(QString::fromUtf8(w[0])), QString::fromLatin1(w[1]),
                                QLatin1String(*w[2] ? "1" : "0"), db.AddSlashes(QString::fromUtf8(w[2]))));
        // Contains "duże" under another ids, so it would appear in the results for A if the filter
        // on ids were lost.
        db.ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) "
                                  "VALUES ('B', 1, 'duże obce', '2026-05-01 11:00:00', 0, '')"));
    }

    // EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function that returns a value.
    // The date chooses the month for the day counts, which are ignored here; it does not narrow
    // the list, since April and June rows still come back.
    QStringList Nazwy(const TZapytanieHistorii &z)
    {
        TOdczytHistorii odczyt(fPlik, QStringLiteral("A"));
        std::vector<qint64> id;
        QVector<int> sukcesy, bledy;
        EXPECT_TRUE(odczyt.Lista(z.Warunek(), z.PorzadekOdczytu(), QDate(2026, 5, 1), id, sukcesy, bledy));
        QStringList l;
        for (const TRekordHistorii &h : odczyt.Wiersze(id))
            l << h.nazwa;
        return l;
    }

    QTemporaryDir fDir;
    QString fPlik;
};

} // namespace

TEST_F(SzukanieHistoriiTest, WordsMatchWithoutRegardToCase)
{
    // Names come in insertion order, as no sort column is set. A NUL character is dropped: inside
    // "duże" it leaves the word matching, and alone it counts as an empty search. "9" finds a_b
    // and axb by their times and "Zwykła" by its id, being the ninth row inserted.
    const struct
    {
        QString szukaj;
        QStringList nazwy;
    } tabela[] = {
        {QString(),
         {"DUŻE PLIKI", "duże pliki", "Łódź – zdjęcia", "Kopia ść", "50% zrobione", "a_b", "axb",
          "O'Brien \"cytat\"", "Zwykła"}},
        {QStringLiteral("DUŻE"), {"DUŻE PLIKI", "duże pliki"}},
        {QStringLiteral("duże"), {"DUŻE PLIKI", "duże pliki"}},
        {QStringLiteral("łÓDŹ"), {"Łódź – zdjęcia"}},
        {QStringLiteral("ŚĆ"), {"Kopia ść"}},
        {QStringLiteral("kopia  ść"), {"Kopia ść"}},
        {QStringLiteral("BŁĄD"), {"Łódź – zdjęcia"}},
        {QStringLiteral("du") + QChar(0) + QStringLiteral("że"), {"DUŻE PLIKI", "duże pliki"}},
        {QString(QChar(0)),
         {"DUŻE PLIKI", "duże pliki", "Łódź – zdjęcia", "Kopia ść", "50% zrobione", "a_b", "axb",
          "O'Brien \"cytat\"", "Zwykła"}},
        {QStringLiteral("%"), {"50% zrobione"}},
        {QStringLiteral("_"), {"a_b"}},
        {QStringLiteral("\\"), {}},
        {QStringLiteral("'"), {"O'Brien \"cytat\""}},
        {QStringLiteral("\"cytat\""), {"O'Brien \"cytat\""}},
        {QStringLiteral("x' OR '1'='1"), {}},
        {QStringLiteral("2026-06"), {"50% zrobione"}},
        {QStringLiteral("Pozytywny"), {}},
        // Words found in different columns of one row; digits also in the id and the date.
        {QStringLiteral("ZDJĘCIA brak 2026-05-03"), {"Łódź – zdjęcia"}},
        {QStringLiteral("9"), {"a_b", "axb", "Zwykła"}},
        {QStringLiteral("zwykła 9"), {"Zwykła"}},
        {QStringLiteral("duże duże DUŻE"), {"DUŻE PLIKI", "duże pliki"}},
    };
    for (const auto &t : tabela) {
        TZapytanieHistorii z;
        z.fIds = QStringLiteral("A");
        z.fSzukaj = t.szukaj;
        EXPECT_EQ(Nazwy(z), t.nazwy) << t.szukaj.toStdString();
    }
}

TEST_F(SzukanieHistoriiTest, ManyWordsAllMustOccur)
{
    // More distinct words than one SQL function call takes: every piece of the name, the error
    // text and the date of one row.
    QStringList slowa;
    // Cuts each text into all its substrings: 10, 28, 28 and 55, together 121, of which 111 are
    // distinct.
    for (const QString &t : {QStringLiteral("łódź"), QStringLiteral("zdjęcia"), QStringLiteral("miejsca"),
                             QStringLiteral("2026-05-03")})
        for (int i = 0; i < t.size(); ++i)
            for (int n = 1; i + n <= t.size(); ++n)
                slowa << t.mid(i, n);
    slowa.removeDuplicates();
    // If the texts above get shorter, this stops the test instead of letting it pass with too few
    // words.
    ASSERT_GT(slowa.size(), 100);
    TZapytanieHistorii z;
    z.fIds = QStringLiteral("A");
    z.fSzukaj = slowa.join(QLatin1Char(' '));
    EXPECT_EQ(Nazwy(z), QStringList{"Łódź – zdjęcia"});
    // One word that the row lacks is enough to lose it.
    z.fSzukaj += QStringLiteral(" nie-ma");
    EXPECT_EQ(Nazwy(z), QStringList{});
}

// More distinct Polish names and error texts than the lowering keeps: a word found only in the
// error text comes before one found in the name, so the lowered name is used again after the
// error text was lowered (the sanitizer build sees a stale one).
TEST_F(SzukanieHistoriiTest, ManyDistinctPolishTexts)
{
    {
        TBinDatabase db(QStringLiteral("SQLite"), QString(), QString(), QString(), fPlik);
        // For x = 2999 this gives the name "Łódź 2999" and the error text "Błąd 2999x". The
        // trailing x keeps the last search word from matching the name.
        db.ExecSQL(QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<3000) "
            "INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) "
            "SELECT 'A', 1, 'Łódź ' || x, '2025-01-01 00:00:00', 1, 'Błąd ' || x || 'x' FROM c"));
    }
    TZapytanieHistorii z;
    z.fIds = QStringLiteral("A");
    z.fSzukaj = QStringLiteral("BŁĄD łódź 2999x");
    EXPECT_EQ(Nazwy(z), QStringList{"Łódź 2999"});
}

TEST_F(SzukanieHistoriiTest, NamesInPolishOrderAndWholeMonth)
{
    TZapytanieHistorii z;
    z.fIds = QStringLiteral("A");
    // Ł has to come after K and before O, not behind Z where its character code would put it.
    z.fKolumnaSortowania = TZapytanieHistorii::kNazwa;
    // Polish letters in their places, small letters before capitals of the same word.
    const QStringList rosnaco = {
        "50% zrobione",      "a_b",   "axb", "duże pliki", "DUŻE PLIKI", "Kopia ść", "Łódź – zdjęcia",
        "O'Brien \"cytat\"", "Zwykła"};
    EXPECT_EQ(Nazwy(z), rosnaco);
    z.fMalejaco = true;
    EXPECT_EQ(Nazwy(z), QStringList(rosnaco.rbegin(), rosnaco.rend()));

    // The whole month, to its last second, and none of the next.
    z.fMalejaco = false;
    z.fKolumnaSortowania = TZapytanieHistorii::kData;
    // May keeps axb at its last second and drops a_b, one second too early, and "50% zrobione", at
    // the first moment of June.
    z.fMiesiac = QDate(2026, 5, 17);
    EXPECT_EQ(Nazwy(z), (QStringList{"DUŻE PLIKI", "duże pliki", "Łódź – zdjęcia", "Kopia ść",
                                     "O'Brien \"cytat\"", "Zwykła", "axb"}));

    TOdczytHistorii odczyt(fPlik, QStringLiteral("A"));
    QVector<int> sukcesy, bledy;
    std::vector<qint64> id;
    ASSERT_TRUE(odczyt.Lista(z.Warunek(), QString(), z.fMiesiac, id, sukcesy, bledy));
    EXPECT_EQ(id.size(), 7u);
    ASSERT_EQ(sukcesy.size(), 31);
    // The index is the day less one. Index 0 is 1 May, where the row of B must not be counted; 2
    // is the error on 3 May; 30 is axb on 31 May.
    EXPECT_EQ(sukcesy.at(0), 1);
    EXPECT_EQ(bledy.at(2), 1);
    EXPECT_EQ(sukcesy.at(30), 1);
    // The inserted data has five successes and two failures in May, one for each id listed, so no
    // row is lost or counted twice.
    EXPECT_EQ(std::accumulate(sukcesy.begin(), sukcesy.end(), 0)
                  + std::accumulate(bledy.begin(), bledy.end(), 0),
              7);
}
