/*
 * Folds a wildcard pattern once in the constructor, then tests the names of backup entries against
 * it. Plain ASCII names and patterns are compared as bytes, the rest as case-folded UTF-32, so
 * that `?` stands for one code point even outside the basic plane. Szukaj passes matches on while
 * a backup is still being read, and a failed backup adds an error without ending the search.
 */
#include "tasks/restore/SzukanieKopii.h"

#include <QList>

#include <algorithm>

namespace {

template <typename C>
C Male(C c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<C>(c - 'A' + 'a') : c;
}

// Wildcard match with one point to go back to after the last `*`: linear for every pattern.
template <typename C>
bool Dopasuj(const C *W, std::size_t Nw, const C *T, std::size_t Nt)
{
    std::size_t i = 0, j = 0, Gwiazdka = std::string::npos, Powrot = 0;
    while (j < Nt) {
        if (i < Nw && (W[i] == '?' || W[i] == T[j])) {
            ++i;
            ++j;
        } else if (i < Nw && W[i] == '*') {
            // The star first takes no characters; each later mismatch makes it take one more.
            // Pattern "a*bc" on "abbc": the star is kept with Powrot 1, "b" matches, "c" fails at
            // position 2, so matching resumes at "b" with j = 2 and succeeds.
            Gwiazdka = i++;
            Powrot = j;
        } else if (Gwiazdka != std::string::npos) {
            i = Gwiazdka + 1;
            j = ++Powrot;
        } else {
            return false;
        }
    }
    while (i < Nw && W[i] == '*')
        ++i;
    return i == Nw;
}

std::u32string Zlozone(const QString &T)
{
    std::u32string S;
    for (const uint c : T.toCaseFolded().toUcs4())
        S.push_back(static_cast<char32_t>(c));
    return S;
}

} // namespace

TSzukanieKopii::TSzukanieKopii(const QString &Wzorzec)
    : fWzorzec(Zlozone(Wzorzec)), fCalaSciezka(Wzorzec.contains(QLatin1Char('/')))
{
    for (const QChar c : Wzorzec) {
        if (c.unicode() >= 0x80)
            fAscii = false;
        // The cast cuts characters above 0xFF, which does no harm: Pasuje reads these bytes only
        // while fAscii is true.
        fWzorzecAscii.push_back(Male(static_cast<char>(c.unicode())));
    }
}

bool TSzukanieKopii::Pasuje(const std::string &Sciezka) const
{
    std::size_t Od = 0;
    if (!fCalaSciezka) {
        const std::size_t Ukosnik = Sciezka.rfind('/');
        // "docs/a.txt" gives 5, a name without a slash 0.
        Od = Ukosnik == std::string::npos ? 0 : Ukosnik + 1;
    }
    const char *T = Sciezka.data() + Od;
    const std::size_t N = Sciezka.size() - Od;
    const bool Ascii = std::none_of(T, T + N, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (Ascii && fAscii) {
        // Names are short: a copy on the stack is cheaper than folding case at every step.
        char Bufor[256];
        std::string Dluga;
        char *M = Bufor;
        // A name of exactly 256 bytes still fits: the length is passed along, so no terminator is
        // needed.
        if (N > sizeof Bufor) {
            Dluga.resize(N);
            M = Dluga.data();
        }
        for (std::size_t k = 0; k < N; ++k)
            M[k] = Male(T[k]);
        return Dopasuj(fWzorzecAscii.data(), fWzorzecAscii.size(), M, N);
    }
    const std::u32string Z = Zlozone(QString::fromUtf8(T, static_cast<qsizetype>(N)));
    return Dopasuj(fWzorzec.data(), fWzorzec.size(), Z.data(), Z.size());
}

QStringList TSzukanieKopii::Szukaj(const std::vector<TKopia> &Kopie,
                                   const std::function<bool(const TTrafienie &)> &Trafienie,
                                   const std::function<bool()> &Przerwij) const
{
    QStringList Bledy;
    bool Dalej = true;
    for (std::size_t k = 0; k < Kopie.size() && Dalej; ++k) {
        if (Przerwij && Przerwij())
            break;
        TTrafienie T;
        T.Kopia = k;
        const QString Blad = TKopieZadania::Czytaj(Kopie[k], [&](const TWpisKopii &W) {
            if (!Pasuje(W.Nazwa))
                return true;
            T.Wpis = W;
            // One false ends both loops: returned, it stops this archive's reading; kept in Dalej,
            // it stops the next backup from being opened.
            Dalej = Trafienie(T);
            return Dalej;
        });
        if (!Blad.isEmpty())
            Bledy << Blad;
    }
    return Bledy;
}
