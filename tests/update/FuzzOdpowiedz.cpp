// Fuzz target for the update server's answer grammar. Built with clang's libFuzzer by
// fuzz.sh; in the normal build FuzzDriver.cpp drives it with mutated answers.
#include "update/OdpowiedzSerwera.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const QString Tekst = QString::fromUtf8(reinterpret_cast<const char *>(Dane), static_cast<qsizetype>(Rozmiar));
    const QStringList Linie = TOdpowiedzSerwera::DaneKontroli(Tekst);
    if (Linie.isEmpty() || Linie.last() != QLatin1String("endfile"))
        std::abort();
    const auto Akcje = TOdpowiedzSerwera::Interpretuj(Linie);
    if (static_cast<qsizetype>(Akcje.size()) > Linie.size())
        std::abort();
    for (const TAkcjaSerwera &A : Akcje) {
        switch (A.Typ) {
        case TAkcjaSerwera::NowaWersja:
            if (A.Adres.size() > TOdpowiedzSerwera::MaksDlugoscLinku || A.Tekst.contains(QLatin1Char('#')))
                std::abort();
            break;
        case TAkcjaSerwera::AutoAktualizacja:
            if (A.Tekst.contains(QLatin1Char('$')) || A.Adres.contains(QLatin1Char('#')))
                std::abort();
            break;
        case TAkcjaSerwera::Komunikat:
            if (A.Parametry.isEmpty())
                std::abort();
            break;
        default:
            break;
        }
    }
    return 0;
}
