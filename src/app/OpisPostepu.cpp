/*
 * Keeps the latest progress report and a starting point for the current task, and computes the
 * window's progress texts from them. Dodaj() must be fed in time order; the share, rate and
 * remaining time are derived on demand, each building on the one before. Values that cannot be
 * known yet come back as -1 or 0, and the text methods leave those parts out.
 */
#include "app/OpisPostepu.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

void TOpisPostepu::Dodaj(const TPostep &p, qint64 msOdStartu)
{
    if (p.IdZadania == 0) {
        fStan = TPostep{};
        return;
    }
    // The rate is measured from the first report of the task, which follows the quick walk.
    if (p.IdZadania != fStan.IdZadania || p.BajtyZrobione < fStan.BajtyZrobione) {
        // A new task, or a byte count that went backwards, starts a new measurement; otherwise the
        // rate could turn negative.
        fMsPoczatek = msOdStartu;
        fBajtyPoczatek = p.BajtyZrobione;
    }
    fStan = p;
    fMsOstatni = msOdStartu;
}

int TOpisPostepu::Promile() const
{
    if (!Aktywny() || fStan.BajtyRazem <= 0)
        return -1;
    // Multiplied before dividing, as integer division would otherwise give 0 until the end: 1 of 3
    // GB gives 333. The clamp covers a source that grew after it was counted.
    return int(std::clamp<qint64>(fStan.BajtyZrobione * 1000 / fStan.BajtyRazem, 0, 1000));
}

double TOpisPostepu::Szybkosc() const
{
    // Time runs to the last report, not to now, so the rate holds still between reports.
    const qint64 ms = fMsOstatni - fMsPoczatek;
    if (!Aktywny() || ms < 500)
        return 0;
    return double(fStan.BajtyZrobione - fBajtyPoczatek) * 1000.0 / double(ms);
}

qint64 TOpisPostepu::Pozostalo() const
{
    const double v = Szybkosc();
    if (v <= 0 || fStan.BajtyRazem <= 0)
        return -1;
    // Rounded up, and 0 once more bytes are done than were expected.
    return qint64(std::ceil(double(std::max<qint64>(0, fStan.BajtyRazem - fStan.BajtyZrobione)) / v));
}

QString TOpisPostepu::TekstSzybkosci(double v)
{
    if (v >= 1e6)
        return QStringLiteral("%1 MB/s").arg(v / 1e6, 0, 'f', 1);
    return QStringLiteral("%1 kB/s").arg(v / 1e3, 0, 'f', 0);
}

QString TOpisPostepu::TekstPozostalo(qint64 s)
{
    if (s < 60)
        return QCoreApplication::translate("TOpisPostepu", "pozostało ok. %1 s").arg(std::max<qint64>(s, 1));
    // Minutes round up: 61 s shows 2 min, and 3541 s already becomes 60 and so 1 h 0 min.
    const qint64 min = (s + 59) / 60;
    if (min < 60)
        return QCoreApplication::translate("TOpisPostepu", "pozostało ok. %1 min").arg(min);
    return QCoreApplication::translate("TOpisPostepu", "pozostało ok. %1 h %2 min")
        .arg(min / 60)
        .arg(min % 60);
}

QString TOpisPostepu::NazwaIProcent() const
{
    const int p = Promile();
    // Division drops the tenths, so 999 per mille still shows 99% and 100% appears only at the
    // full count.
    return p < 0 ? fStan.NazwaZadania : QStringLiteral("%1 %2%").arg(fStan.NazwaZadania).arg(p / 10);
}

QString TOpisPostepu::TekstPaska() const
{
    if (!Aktywny())
        return QString();
    QStringList czesci{NazwaIProcent()};
    if (!fStan.Plik.isEmpty())
        czesci << QFileInfo(fStan.Plik).fileName();
    if (const double v = Szybkosc(); v > 0)
        czesci << TekstSzybkosci(v);
    if (const qint64 s = Pozostalo(); s >= 0)
        czesci << TekstPozostalo(s);
    return czesci.join(QStringLiteral("  |  "));
}

QString TOpisPostepu::TekstKrotki() const
{
    if (!Aktywny())
        return QString();
    const qint64 s = Pozostalo();
    return s < 0 ? NazwaIProcent() : NazwaIProcent() + QStringLiteral(", ") + TekstPozostalo(s);
}
