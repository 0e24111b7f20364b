/*
 * Turns a task's stored planned time into the remaining-time text and decides whether a waiting
 * task is overdue. Kolumna() chooses by status first and only then asks Tekst() for the duration,
 * which Wyswietlany() puts into the program's language. Tekst() keeps its wording fixed in Polish,
 * because Wyswietlany() recognises the day form by matching those words.
 */
#include "tasks/record/CzasPozostaly.h"

#include "db/BinUtils.h"
#include "tasks/record/DataTekst.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
// Exclusive upper limit, in seconds: from this value on Tekst() gives no duration.
constexpr qint64 GranicaPrzyszlosci = 2117341696;
}

QDateTime TCzasPozostaly::ParsujDate(const QString &tekst)
{
    return TDataTekst::Odczytaj(tekst.trimmed()).value_or(QDateTime());
}

QString TCzasPozostaly::Tekst(const QString &slot, const QDateTime &teraz)
{
    // Local wall-clock fields are compared as if they were UTC, as the stored texts are.
    std::optional<qint64> sekundy;
    // A colon means a clock time, so only text without one is tried as whole seconds; when that
    // yields nothing the date parser gets it.
    if (!slot.contains(QLatin1Char(':')))
        sekundy = ReadWholeNumber(slot);
    if (!sekundy) {
        const QDateTime d = ParsujDate(slot);
        if (d.isValid())
            sekundy = LocalUnixSeconds(d);
    }
    if (!sekundy || *sekundy >= GranicaPrzyszlosci)
        return QStringLiteral("---");
    const qint64 roznica = *sekundy - LocalUnixSeconds(teraz);
    if (roznica < 0)
        return QStringLiteral("---");
    QString t = DurationText(roznica);
    // One whole day is 86400 to 172799 seconds: 90000 / 86400 is 1, so a leading "1 dni" becomes
    // the singular "1 dzień".
    if (roznica / 86400 == 1 && t.startsWith(QLatin1String("1 dni")))
        t.replace(0, 5, QStringLiteral("1 dzień"));
    return t;
}

QString TCzasPozostaly::Wyswietlany(const QString &tekst)
{
    // Hour and minute forms don't match and are returned unchanged.
    static const QRegularExpression dni(QStringLiteral("^(\\d+) (dni|dzień) (\\d+) h$"));
    const QRegularExpressionMatch m = dni.match(tekst);
    if (!m.hasMatch())
        return tekst;
    const QString wzor = m.captured(2) == QLatin1String("dni")
                             ? QCoreApplication::translate("TCzasPozostaly", "%1 dni %2 h")
                             : QCoreApplication::translate("TCzasPozostaly", "%1 dzień %2 h");
    return wzor.arg(m.captured(1), m.captured(3));
}

bool TCzasPozostaly::PoTolerancji(const QDateTime &termin, const QDateTime &teraz, int godziny)
{
    // The comparison is strict: with a 2 hour tolerance a task planned for 10:00:00 is late from
    // 12:00:01, not at 12:00:00.
    return LocalUnixSeconds(termin) + 3600LL * godziny < LocalUnixSeconds(teraz);
}

bool TCzasPozostaly::Zalegle(TStatusZadania status, const QString &dt, const QDateTime &teraz, int godziny)
{
    if (!TKody::StatusOczekuje(status))
        return false;
    const QDateTime d = ParsujDate(dt);
    return d.isValid() && PoTolerancji(d, teraz, godziny);
}

QString TCzasPozostaly::Kolumna(TStatusZadania status, const QString &dt, const QDateTime &teraz,
                                bool zalegle, const QString &WTrakcie, const QString &ZalegleTekst)
{
    if (status == TStatusZadania::WTrakcie)
        return WTrakcie;
    if (status == TStatusZadania::Wykonano || status == TStatusZadania::Niezakonczono)
        return QStringLiteral("---");
    const QString t = Tekst(dt, teraz);
    // A time just past but within the tolerance stays "---", since the caller's zalegle is false
    // then.
    return t == QLatin1String("---") && zalegle ? ZalegleTekst : Wyswietlany(t);
}
