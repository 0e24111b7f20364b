// Fuzz target for the update server's answer grammar. Built with clang's libFuzzer by
// fuzz.sh; in the normal build FuzzDriver.cpp drives it with mutated answers.
#include "update/OdpowiedzSerwera.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Each input goes through both parsing steps, from text to lines and from lines to actions. The
// checks concern only the shape of the result, since the meaning of a random answer is not known
// in advance.
std::vector<std::string> FuzzZiarna()
{
    return {"",
            "%VER:1.0\r\n#N:1.0#https://x/y",
            "#NV:https://x/s#a$b#T",
            "#NW:https://x;800;600;;false",
            "%IP:1.2.3.4\n%LINK:l",
            "<html>\n</html>",
            "#nv:a#b#c"};
}

std::vector<std::string> FuzzSlowa()
{
    return {"%", "#",  "N:", "NV:",  "NW:", "IP:", "VER:",     "LINK:", "$",
            ";", "\r", "\n", "\r\n", "<",   ":",   "\xc5\xbc", "\xff",  std::string(1, '\0')};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const QString Tekst =
        QString::fromUtf8(reinterpret_cast<const char *>(Dane), static_cast<qsizetype>(Rozmiar));
    // The end marker is expected even for empty text, so an empty list is already a failure.
    const QStringList Linie = TOdpowiedzSerwera::DaneKontroli(Tekst);
    if (Linie.isEmpty() || Linie.last() != QLatin1String("endfile"))
        std::abort();
    const auto Akcje = TOdpowiedzSerwera::Interpretuj(Linie);
    // A line gives at most one action.
    if (static_cast<qsizetype>(Akcje.size()) > Linie.size())
        std::abort();
    for (const TAkcjaSerwera &A : Akcje) {
        switch (A.Typ) {
        case TAkcjaSerwera::NowaWersja:
            // The version ends at the first '#', so it cannot contain one; the address still may.
            if (A.Adres.size() > TOdpowiedzSerwera::MaksDlugoscLinku || A.Tekst.contains(QLatin1Char('#')))
                std::abort();
            break;
        case TAkcjaSerwera::AutoAktualizacja:
            // '#' separates the parts and '$' is replaced by a line break tag, so neither may be
            // left here.
            if (A.Tekst.contains(QLatin1Char('$')) || A.Adres.contains(QLatin1Char('#')))
                std::abort();
            break;
        case TAkcjaSerwera::Komunikat:
            // "#NW:" with nothing after it must give no action at all.
            if (A.Parametry.isEmpty())
                std::abort();
            break;
        default:
            break;
        }
    }
    return 0;
}
