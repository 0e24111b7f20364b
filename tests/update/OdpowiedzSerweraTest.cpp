/*
 * Checks the two parsing steps for the update server's answer: DaneKontroli splits the text into
 * lines and Interpretuj turns the lines into actions. The table cases go through both steps, and
 * Opis flattens the actions to strings, so a missing, extra or reordered action fails the
 * comparison. The separate tests at the end check the line splitting and the link limit on their
 * own.
 */
#include "update/OdpowiedzSerwera.h"

#include <gtest/gtest.h>

namespace {

// One readable line per action, so a case reads as the answer and what it does.
QStringList Opis(const std::vector<TAkcjaSerwera> &Akcje)
{
    QStringList Wynik;
    for (const TAkcjaSerwera &A : Akcje) {
        switch (A.Typ) {
        case TAkcjaSerwera::UstawIP:
            Wynik << QStringLiteral("IP=") + A.Tekst;
            break;
        case TAkcjaSerwera::UstawWersje:
            Wynik << QStringLiteral("VER=") + A.Tekst;
            break;
        case TAkcjaSerwera::UstawLink:
            Wynik << QStringLiteral("LINK=") + A.Tekst;
            break;
        case TAkcjaSerwera::NowaWersja:
            Wynik << QStringLiteral("N=") + A.Tekst + QLatin1Char('|') + A.Adres;
            break;
        case TAkcjaSerwera::AutoAktualizacja:
            Wynik << QStringLiteral("NV=") + A.Adres + QLatin1Char('|') + A.Tekst + QLatin1Char('|')
                         + A.Tytul;
            break;
        case TAkcjaSerwera::Komunikat:
            Wynik << QStringLiteral("NW=") + A.Parametry.join(QLatin1Char('|'));
            break;
        }
    }
    return Wynik;
}

struct TPrzypadek
{
    // Also used as the GoogleTest case name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *Nazwa;
    const char *Odpowiedz;
    // Written in the form Opis gives; an empty list means that the answer must be ignored.
    QStringList Oczekiwane;
};

class Gramatyka : public ::testing::TestWithParam<TPrzypadek>
{
};

TEST_P(Gramatyka, Akcje)
{
    const TPrzypadek &P = GetParam();
    const QStringList Linie = TOdpowiedzSerwera::DaneKontroli(QString::fromUtf8(P.Odpowiedz));
    EXPECT_EQ(Opis(TOdpowiedzSerwera::Interpretuj(Linie)), P.Oczekiwane) << P.Nazwa;
}

// Codes are case-sensitive, and a malformed line gives no action rather than an error. In
// "#NV:a#b#c#d" the address is a, the text b and the title c, and the fourth part is dropped.
// "#N:" splits only at its first '#', so an address keeps its own "#frag".
const TPrzypadek Przypadki[] = {
    {"pusta", "", {}},
    {"wersja_i_nowa",
     "%VER:22.1.0.5\r\n#N:22.1#https://tormelin.example/pobierz",
     {"VER=22.1.0.5", "N=22.1|https://tormelin.example/pobierz"}},
    {"pola_procent",
     "%IP:10.1.2.3\n%VER:1.2\n%LINK:https://x/y?a=1",
     {"IP=10.1.2.3", "VER=1.2", "LINK=https://x/y?a=1"}},
    {"procent_pusty_i_nieznany", "%\n%FOO:bar\n%ip:1.2.3.4\n%Ver:2", {}},
    {"ip_bez_procentu", "IP:1.2.3.4\nVER:2.0", {}},
    {"nv_trzy_linie",
     "#NV:https://x/s.deb#Nowa wersja$Zmiany$Koniec#Aktualizacja",
     {"NV=https://x/s.deb|Nowa wersja<br>Zmiany<br>Koniec|Aktualizacja"}},
    {"nv_bez_tytulu", "#NV:https://x/s.deb#Tekst", {}},
    {"nv_puste_czesci", "#NV:##", {"NV=||"}},
    {"nv_wiecej_czesci", "#NV:a#b#c#d", {"NV=a|b|c"}},
    {"nw_pelny", "#NW:https://x/k.html;800;600;;false", {"NW=https://x/k.html|800|600||false"}},
    {"nw_sam_adres", "#NW:https://x/k.html", {"NW=https://x/k.html"}},
    {"nw_pusty", "#NW:", {}},
    {"male_litery", "#nv:a#b#c\n#n:1#x\n#nw:x", {}},
    {"n_bez_hash", "#N:2.0", {}},
    {"n_link_z_hash", "#N:2.0#https://x/#frag", {"N=2.0|https://x/#frag"}},
    {"kod_bez_dwukropka", "#NV\n#N\n#NWx;y", {}},
    {"nieznany_kod", "#X:1\n#NX:2", {}},
    {"sam_znak", "#\n%\n<\n", {}},
    {"strona_bledu_html",
     "<!DOCTYPE html>\n<html><head><title>500 Internal Server Error</title></head>\n<body>\n"
     "<h1>Internal Server Error</h1>\nThe server could not complete your request.\n#main: {color:red}\n"
     "</body></html>\n",
     {}},
    {"kolejnosc_i_zakonczenia", "#NW:a\r%VER:3\r\n#N:3#l\n\n%IP:x\r\n", {"NW=a", "VER=3", "N=3|l", "IP=x"}},
    {"endfile_w_odpowiedzi", "endfile\n%VER:1", {"VER=1"}},
    {"utf8", "#NV:https://x/a#Zażółć gęślą$jaźń#Ważne", {"NV=https://x/a|Zażółć gęślą<br>jaźń|Ważne"}},
};

// The lambda names the cases after Nazwa, as in Odpowiedzi/Gramatyka.Akcje/pusta, instead of by
// index.
INSTANTIATE_TEST_SUITE_P(Odpowiedzi, Gramatyka, ::testing::ValuesIn(Przypadki),
                         [](const auto &Info) { return std::string(Info.param.Nazwa); });

TEST(DaneKontroli, LinieKonczySieEndfile)
{
    using L = QStringList;
    // Empty text still counts as one empty line before the marker.
    EXPECT_EQ(TOdpowiedzSerwera::DaneKontroli(QString()), (L{"", "endfile"}));
    // "\r", "\n" and "\r\n" each end one line, and the text after the last ending, here empty, is
    // a line too.
    EXPECT_EQ(TOdpowiedzSerwera::DaneKontroli(QStringLiteral("a\rb\nc\r\n")),
              (L{"a", "b", "c", "", "endfile"}));
    // "\n\r" is two endings, not one, hence the empty line between a and b.
    EXPECT_EQ(TOdpowiedzSerwera::DaneKontroli(QStringLiteral("a\n\rb")), (L{"a", "", "b", "endfile"}));
}

TEST(Gramatyka, LinkNajwyzej999Znakow)
{
    const QString Link = QString(1500, QLatin1Char('a'));
    // The line goes straight to Interpretuj without the end marker. Its 1500-character link must
    // be cut to the limit, not refused.
    const auto Akcje = TOdpowiedzSerwera::Interpretuj({QStringLiteral("#N:1#") + Link});
    ASSERT_EQ(Akcje.size(), 1u);
    EXPECT_EQ(Akcje[0].Adres, Link.left(TOdpowiedzSerwera::MaksDlugoscLinku));
}

} // namespace
