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
    // Nothing but the fixed groups: words with letters, dates and numbers.
    QString Reszta = W.Sql;
    for (const char *Wzor : {"2026-05-01", "x", "7"}) {
        const QString Grupa = WarunekSzukania(QString::fromLatin1(Wzor)).Sql;
        Reszta.replace(Grupa, QString());
    }
    if (!Reszta.isEmpty())
        std::abort();
    QString Bez = Tekst;
    Bez.remove(QChar(0));
    QStringList Slowa;
    for (const QString &S : Bez.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!S.trimmed().isEmpty())
            Slowa << S.trimmed().toLower();
    // One group per word, its parameters all that word.
    const QStringList Grupy = W.Sql.split(QStringLiteral(" AND ("), Qt::SkipEmptyParts);
    if (Grupy.size() != Slowa.size())
        std::abort();
    int I = 0;
    for (int G = 0; G < Grupy.size(); ++G) {
        const int Ile = int(Grupy.at(G).count(QLatin1Char('?')));
        if (Ile < 2)
            std::abort();
        for (int K = 0; K < Ile; ++K, ++I) {
            // Every parameter is the word itself, with no NUL left in it.
            const QString &P = W.Parametry.at(I);
            if (P.contains(QChar(0)) || P != Slowa.at(G))
                std::abort();
        }
    }
    return 0;
}
