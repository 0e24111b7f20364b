/*
 * Derives the kind of a run from its stored text and, for history rows, from its status too, then
 * turns kind or text into what is shown or printed. ZTekstu holds the text rules; Rodzaj adds the
 * case of a task never run, and RodzajHistorii lets the status overrule the text. Tekst builds on
 * Rodzaj, while Uwagi and JednaLinia work on the lines of the text alone.
 */
#include "tasks/record/OstatniWynik.h"

#include "tasks/record/RekordHistorii.h"

const QString TOstatniWynik::PoczatekPominiecia = QStringLiteral("Pominięto: termin ");
// ZTekstu does not test for this prefix, so only the row's status makes a restore a success.
const QString TOstatniWynik::PoczatekPrzywrocenia = QStringLiteral("Przywrócono ");

TRodzajWyniku TOstatniWynik::ZTekstu(const QString &Serror)
{
    if (Serror.isEmpty())
        return TRodzajWyniku::Sukces;
    if (Serror.startsWith(PoczatekPominiecia))
        return TRodzajWyniku::Pominieto;
    // The " (" is part of the test, so a text that merely begins with the same words is not taken
    // for warnings.
    if (Serror.startsWith(TWynikZadania::POCZATEK_OSTRZEZEN + QStringLiteral(" (")))
        return TRodzajWyniku::Ostrzezenia;
    if (Serror == TWynikZadania::POWOD_UZYTKOWNIKA || Serror.startsWith(TWynikZadania::POCZATEK_SYGNALU))
        return TRodzajWyniku::Przerwano;
    return TRodzajWyniku::Blad;
}

std::optional<TRodzajWyniku> TOstatniWynik::Rodzaj(const QString &Serror, const QString &Dtk)
{
    // Must come before the text is judged: a task never run can have an empty Serror, which
    // ZTekstu would call a success.
    if (Dtk.trimmed().isEmpty())
        return std::nullopt;
    return ZTekstu(Serror);
}

TRodzajWyniku TOstatniWynik::RodzajHistorii(int Status, const QString &Serror)
{
    // A row stored as a success is one whatever it says: a restore names what it brought
    // back, a sound check what it checked.
    if (Status == TRekordHistorii::STATUS_SUKCES)
        return TRodzajWyniku::Sukces;
    if (Status == TRekordHistorii::STATUS_OSTRZEZENIA)
        return TRodzajWyniku::Ostrzezenia;
    // With status 1, an empty text becomes Blad, while a text starting with PoczatekPominiecia
    // stays Pominieto.
    const TRodzajWyniku r = ZTekstu(Serror);
    // A row stored as failed is a failure also without a text; only the status written with
    // the warnings makes their text mean warnings.
    if (r == TRodzajWyniku::Ostrzezenia || r == TRodzajWyniku::Sukces)
        return TRodzajWyniku::Blad;
    return r;
}

QString TOstatniWynik::Tekst(const QString &Serror, const QString &Dtk)
{
    const std::optional<TRodzajWyniku> r = Rodzaj(Serror, Dtk);
    if (!r)
        return QString();
    switch (*r) {
    case TRodzajWyniku::Pominieto:
        return QStringLiteral("Pominięto");
    case TRodzajWyniku::Sukces:
        return QStringLiteral("Pozytywny");
    case TRodzajWyniku::Ostrzezenia:
        return TWynikZadania::POCZATEK_OSTRZEZEN;
    case TRodzajWyniku::Blad:
    case TRodzajWyniku::Przerwano:
        break;
    }
    // Errors and stops show their own text, cut to the first line so that it fits a list cell.
    return Serror.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString TOstatniWynik::Nazwa(TRodzajWyniku Rodzaj)
{
    switch (Rodzaj) {
    case TRodzajWyniku::Sukces:
        return QStringLiteral("success");
    case TRodzajWyniku::Ostrzezenia:
        return QStringLiteral("warnings");
    case TRodzajWyniku::Przerwano:
        return QStringLiteral("stopped");
    case TRodzajWyniku::Pominieto:
        return QStringLiteral("skipped");
    case TRodzajWyniku::Blad:
        break;
    }
    return QStringLiteral("failure");
}

QStringList TOstatniWynik::Uwagi(const QString &Serror)
{
    QStringList linie = Serror.split(QLatin1Char('\n'));
    // The first line is the heading. split returns at least one element even for an empty text, so
    // there is always one to remove.
    linie.removeFirst();
    if (!linie.isEmpty() && linie.constLast().startsWith(QStringLiteral("… i ")))
        linie.removeLast();
    return linie;
}

QString TOstatniWynik::JednaLinia(const QString &Tekst, int Linii)
{
    QString wynik;
    int n = 0;
    for (const QString &l : Tekst.split(QLatin1Char('\n'))) {
        // Blank lines count towards Linii although they are not output, because the count is taken
        // before they are skipped.
        if (Linii >= 0 && n++ >= Linii)
            break;
        const QString linia = l.trimmed();
        if (linia.isEmpty())
            continue;
        // For example, the lines "Błąd:", "brak pliku", an empty one and "koniec" become "Błąd:
        // brak pliku; koniec".
        if (!wynik.isEmpty())
            wynik += wynik.endsWith(QLatin1Char(':')) ? QStringLiteral(" ") : QStringLiteral("; ");
        wynik += linia;
    }
    return wynik;
}
