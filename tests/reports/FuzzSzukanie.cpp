// Fuzz target for the history search: whatever is typed, the condition is made of the fixed
// pieces only, with one bound parameter per "?", and every parameter is the word itself.
// Built with clang's libFuzzer by tests/update/fuzz.sh; in the normal build FuzzDriver.cpp
// drives it with mutated input.
#include "reports/SzukanieHistorii.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

std::vector<std::string> FuzzZiarna()
{
    return {"",
            "DU\xc5\xbb"
            "E",
            "zadanie 7",
            "50%_a\\b",
            "'\"",
            "2026-12-01 10:00",
            "\xc5\x81\xc3\xb3"
            "d\xc5\xba"};
}

std::vector<std::string> FuzzSlowa()
{
    return {"%", "_", "\\", "'", "\"", " ", "-", ":", "\xc5\xbc", "\xc4\x98", "\xff", std::string(1, '\0')};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const QString Tekst =
        QString::fromUtf8(reinterpret_cast<const char *>(Dane), static_cast<qsizetype>(Rozmiar));
    const TWarunekHistorii W = WarunekSzukania(Tekst);
    if (W.Sql.count(QLatin1Char('?')) != W.Parametry.size())
        std::abort();
    QString Bez = Tekst;
    Bez.remove(QChar(0));
    QStringList Slowa;
    for (const QString &S : Bez.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!S.trimmed().isEmpty())
            Slowa << S.trimmed().toLower();
    Slowa.removeDuplicates();
    // Every distinct word once, as a parameter with no NUL left in it; nothing of the text in the
    // statement itself.
    if (W.Parametry != Slowa)
        std::abort();
    for (const QString &P : W.Parametry)
        if (P.contains(QChar(0)))
            std::abort();
    QString Reszta = W.Sql;
    Reszta.remove(QStringLiteral(", ?"));
    Reszta.remove(QStringLiteral(") AND zawiera_slowa(nazwa, serror, dt, id"));
    if (!(Slowa.isEmpty() ? Reszta.isEmpty()
                          : Reszta == QStringLiteral(" AND zawiera_slowa(nazwa, serror, dt, id)")))
        std::abort();
    return 0;
}
