/*
 * Holds the fixed phrases of stored results and builds the text of a run from its kind, its
 * warnings and its error.
 */
#include "tasks/record/WynikZadania.h"

const QString TWynikZadania::POCZATEK_OSTRZEZEN = QStringLiteral("Wykonano z ostrzeżeniami");
const QString TWynikZadania::POWOD_UZYTKOWNIKA = QStringLiteral("Przerwano przez użytkownika");
const QString TWynikZadania::POCZATEK_SYGNALU = QStringLiteral("Przerwano: sygnał ");

QString TWynikZadania::Tekst() const
{
    QString t;
    if (Rodzaj() == TRodzajWyniku::Ostrzezenia) {
        t = QStringLiteral("%1 (%2):").arg(POCZATEK_OSTRZEZEN).arg(Uwagi.size());
        // With 23 warnings the heading says 23, twenty lines follow, and a last line counts the
        // other 3.
        for (qsizetype i = 0; i < Uwagi.size() && i < NAJWIECEJ_UWAG; ++i)
            t += QLatin1Char('\n') + Uwagi.at(i);
        if (Uwagi.size() > NAJWIECEJ_UWAG)
            t += QStringLiteral("\n… i %1 więcej").arg(Uwagi.size() - NAJWIECEJ_UWAG);
    } else {
        // Stops and skips come here too, as their reason is kept in Blad.
        t = Blad;
    }
    return t.replace(QChar(u'\0'), QStringLiteral("\\0"));
}
