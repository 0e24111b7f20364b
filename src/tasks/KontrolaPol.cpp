/*
 * Looks for a NUL character in a task's text columns and returns a message for the first one
 * found.
 */
#include "tasks/KontrolaPol.h"

#include "tasks/record/RekordZadania.h"

#include <utility>

QString TKontrolaPol::ZnakNul(const QString &wartosc, const QString &pole)
{
    const QChar nul(u'\0');
    if (!wartosc.contains(nul))
        return QString();
    // Both values go into one arg call, so a "%1" inside the text is not substituted again.
    return QStringLiteral("Pole „%1” zawiera znak NUL; zadanie nie zostało wykonane: %2")
        .arg(pole, QString(wartosc).replace(nul, QStringLiteral("\\0")));
}

QString TKontrolaPol::ZnakNul(const TRekordZadania &r)
{
    // The array order decides which column is reported when several are bad.
    const std::pair<const QString *, const char *> pola[] = {
        {&r.nazwa, "nazwa"}, {&r.zrodlo, "zrodlo"},       {&r.cel, "cel"}, {&r.zrodlo_lista, "zrodlo_lista"},
        {&r.pomin, "pomin"}, {&r.statusurl, "statusurl"},
    };
    for (const auto &[wartosc, pole] : pola) {
        const QString blad = ZnakNul(*wartosc, QString::fromLatin1(pole));
        if (!blad.isEmpty())
            return blad;
    }
    return QString();
}
