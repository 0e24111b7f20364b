#include "reports/ZapytanieHistorii.h"

#include <gtest/gtest.h>

namespace {

struct TPrzypadek
{
    const char *nazwa;
    const char *K;
    const char *S;
    const char *O;
    bool W;
    const char *wynik;
};

class GenerujQueryTest : public ::testing::TestWithParam<TPrzypadek>
{
};

TEST_P(GenerujQueryTest, BuildsConditionText)
{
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
        TPrzypadek{"TwoBlanksBetweenWords", "id;nazwa", "kopia  dysk", "AND", true,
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
    EXPECT_EQ(z.Sql(), QStringLiteral("SELECT * FROM dkt_backups_history WHERE ids='1A2B-3C4D'  "));

    z.fSzukaj = QStringLiteral("kopia");
    z.fMiesiac = QDate(2024, 2, 17);
    z.fKolumnaSortowania = TZapytanieHistorii::kData;
    z.fMalejaco = true;
    EXPECT_EQ(z.Sql(),
              QStringLiteral("SELECT * FROM dkt_backups_history WHERE ids='1A2B-3C4D'  AND (( id LIKE '%kopia%' OR "
                             " nazwa LIKE '%kopia%' OR  dt LIKE '%kopia%' OR  serror LIKE '%kopia%' )) AND "
                             "(dt>='2024-02-01' AND substr(dt,1,10)<='2024-02-29') ORDER BY dt DESC"));
}

TEST(ZapytanieHistorii, OrderingPerColumn)
{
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
        EXPECT_TRUE(z.Sql().endsWith(QLatin1String(t.koniec))) << t.kolumna << " " << z.Sql().toStdString();
    }
}

TEST(ZapytanieHistorii, IdentifierIsQuoted)
{
    TZapytanieHistorii z;
    z.fIds = QStringLiteral("a'b");
    EXPECT_TRUE(z.Sql().contains(QLatin1String("ids='a''b'")));
}
