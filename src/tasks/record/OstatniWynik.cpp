/*
 * Classifies a task's last run from its error text and run time, and derives the shown text from
 * that class.
 */
#include "tasks/record/OstatniWynik.h"

const QString TOstatniWynik::PoczatekPominiecia = QStringLiteral("Pominięto: termin ");

TOstatniWynik::TRodzaj TOstatniWynik::Rodzaj(const QString &Serror, const QString &Dtk)
{
    // Checked first: without a run time the result is Brak, whatever serror holds. The skip prefix
    // must come before the last test, which would take it for an error.
    if (Dtk.trimmed().isEmpty())
        return TRodzaj::Brak;
    if (Serror.startsWith(PoczatekPominiecia))
        return TRodzaj::Pominiety;
    return Serror.isEmpty() ? TRodzaj::Sukces : TRodzaj::Blad;
}

QString TOstatniWynik::Tekst(const QString &Serror, const QString &Dtk)
{
    switch (Rodzaj(Serror, Dtk)) {
    case TRodzaj::Brak:
        return QString();
    case TRodzaj::Pominiety:
        return QStringLiteral("Pominięto");
    case TRodzaj::Sukces:
        return QStringLiteral("Pozytywny");
    case TRodzaj::Blad:
        break;
    }
    // Only errors get here; "A\nB" gives "A".
    return Serror.section(QLatin1Char('\n'), 0, 0).trimmed();
}
