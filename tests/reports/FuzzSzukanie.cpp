// Fuzz target for the history search: whatever is typed, the condition is made of the fixed
// pieces only, with one bound parameter per "?", and every parameter is the word itself.
// Built with clang's libFuzzer by tests/update/fuzz.sh; in the normal build FuzzDriver.cpp
// drives it with mutated input.
#include "reports/SzukanieHistorii.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    const QString Tekst = QString::fromUtf8(reinterpret_cast<const char *>(Dane), static_cast<qsizetype>(Rozmiar));
    const TWarunekHistorii W = WarunekSzukania(Tekst);
    if (W.Sql.count(QLatin1Char('?')) != W.Parametry.size() || W.Parametry.size() % 4 != 0)
        std::abort();
    const QString Grupa = WarunekSzukania(QStringLiteral("x")).Sql;
    if (W.Sql != Grupa.repeated(W.Parametry.size() / 4))
        std::abort();
    QString Bez = Tekst;
    Bez.remove(QChar(0));
    QStringList Slowa;
    for (const QString &S : Bez.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!S.trimmed().isEmpty())
            Slowa << S.trimmed().toLower();
    if (Slowa.size() * 4 != W.Parametry.size())
        std::abort();
    for (int I = 0; I < W.Parametry.size(); ++I) {
        QString P = W.Parametry.at(I);
        if (P.size() < 2 || !P.startsWith(QLatin1Char('%')) || !P.endsWith(QLatin1Char('%')) || P.contains(QChar(0)))
            std::abort();
        // Undo the escapes: what is left is the word, every "%" and "_" in it escaped.
        QString Slowo;
        for (int J = 1; J < P.size() - 1; ++J) {
            QChar C = P.at(J);
            if (C == QLatin1Char('\\')) {
                if (++J >= P.size() - 1)
                    std::abort();
                C = P.at(J);
            } else if (C == QLatin1Char('%') || C == QLatin1Char('_')) {
                std::abort();
            }
            Slowo += C;
        }
        if (Slowo != Slowa.at(I / 4))
            std::abort();
    }
    return 0;
}
