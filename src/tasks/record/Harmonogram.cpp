#include "tasks/record/Harmonogram.h"

#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/Zegar.h"

#include <QTimeZone>

namespace {

// Seconds a cycle adds, or 0 for the month cycles and for no repetition.
qint64 Sekundy(int Cykl)
{
    switch (Cykl) {
    case TKody::CYKL_CODZIENNIE:
    case TKody::CYKL_CO_DWA_DNI:
    case TKody::CYKL_CO_TRZY_DNI:
    case TKody::CYKL_CO_TYDZIEN:
    case TKody::CYKL_CO_DWA_TYGODNIE:
        return qint64(Cykl) * 24 * 3600;
    case TKody::CYKL_CO_5_MINUT:
        return 300;
    case TKody::CYKL_CO_15_MINUT:
        return 900;
    case TKody::CYKL_CO_30_MINUT:
        return 1800;
    case TKody::CYKL_CO_GODZINE:
        return 60 * 60;
    case TKody::CYKL_CO_2_GODZINY:
        return 120 * 60;
    case TKody::CYKL_CO_3_GODZINY:
        return 180 * 60;
    case TKody::CYKL_CO_4_GODZINY:
        return 240 * 60;
    case TKody::CYKL_CO_8_GODZIN:
        return 480 * 60;
    case TKody::CYKL_CO_12_GODZIN:
        return 720 * 60;
    default:
        return 0;
    }
}

} // namespace

bool THarmonogram::Powtarzany(int Cykl)
{
    return Cykl != TKody::CYKL_BEZ_POWTARZANIA && TKody::CyklZnany(Cykl);
}

// Wall-clock arithmetic on a value whose fields are read as they stand: a daily task keeps its
// clock time across a daylight-saving change.
static std::optional<QDateTime> NastepnyNaiwny(const QDate &Data, const QTime &Czas, int Cykl)
{
    if (!THarmonogram::Powtarzany(Cykl) || !Data.isValid() || !Czas.isValid())
        return std::nullopt;
    const QDateTime naive(Data, Czas, QTimeZone::utc());
    if (Cykl == TKody::CYKL_CO_MIESIAC)
        return naive.addMonths(1);
    if (Cykl == TKody::CYKL_CO_ROK)
        return naive.addMonths(12);
    return naive.addSecs(Sekundy(Cykl));
}

std::optional<QDateTime> THarmonogram::NastepnyTermin(const QDateTime &Dt, int Cykl)
{
    return NastepnyNaiwny(Dt.date(), Dt.time(), Cykl);
}

std::optional<QDateTime> THarmonogram::PierwszyNieminiony(const QDateTime &Dt, int Cykl,
                                                          const QDateTime &Teraz)
{
    const QDateTime teraz = TZegar::Naiwny(Teraz);
    QDateTime dt = TZegar::Naiwny(Dt);
    if (!Powtarzany(Cykl) || !dt.isValid() || !teraz.isValid())
        return std::nullopt;
    if (dt >= teraz)
        return dt;
    // Fixed steps jump straight to the last step before now: a 5-minute task years behind would
    // otherwise take a million steps.
    if (const qint64 krok = Sekundy(Cykl); krok > 0) {
        const qint64 kroki = dt.secsTo(teraz) / krok;
        dt = dt.addSecs(kroki * krok);
    }
    // Month steps clamp the day and start again from the clamped one, so they are taken one by one.
    while (dt < teraz)
        dt = *NastepnyNaiwny(dt.date(), dt.time(), Cykl);
    return dt;
}

std::optional<QString> THarmonogram::NastepnyTermin(const QString &Dt, int Cykl)
{
    const std::optional<QDateTime> dt = TDataTekst::Odczytaj(Dt);
    if (!dt)
        return std::nullopt;
    const std::optional<QDateTime> next = NastepnyNaiwny(dt->date(), dt->time(), Cykl);
    if (!next)
        return std::nullopt;
    return next->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
