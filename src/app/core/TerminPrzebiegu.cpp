#include "app/core/TerminPrzebiegu.h"

#include "tasks/record/BazaZadan.h"
#include "tasks/record/Zegar.h"

#include <algorithm>
#include <exception>

bool TTerminPrzebiegu::Nieaktualny(TBinDatabase &db, const TParametryZadania &p) const
{
    qint64 wersja = -1;
    try {
        wersja = TBazaZadan(db, p.IDSYSTEMU).WersjaDanych();
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
    return wersja < 0 || wersja != fWersjaDanych || p.OpcTolerancja != fTolerancja
           || p.OpcZalegle != fZalegle;
}

void TTerminPrzebiegu::Ustal(TBinDatabase *db, const TParametryZadania &p)
{
    fMinDate = QDateTime();
    fWersjaDanych = -1;
    if (!db)
        return;
    fTolerancja = p.OpcTolerancja;
    fZalegle = p.OpcZalegle;
    try {
        TBazaZadan baza(*db, p.IDSYSTEMU);
        // Taken first: a change made between the two reads is then seen at the next look.
        const qint64 wersja = baza.WersjaDanych();
        if (const std::optional<QDateTime> t = TZadanie::NajblizszyPrzebieg(baza, p))
            fMinDate = *t;
        fWersjaDanych = wersja;
    } catch (const std::exception &e) {
        // The next minute looks again.
        qWarning("%s", e.what());
        fWersjaDanych = -1;
        fMinDate = TZegar::Teraz();
    }
}

bool TTerminPrzebiegu::Nalezny(bool moznaUruchomic) const
{
    return fMinDate.isValid() && moznaUruchomic && TZegar::Teraz() >= TZegar::Naiwny(fMinDate);
}

// Never further than a minute: the monotonic clock of a timer stands still while the machine
// sleeps, and the wall clock can be set, so a due time is always looked at again within a
// minute; that look also reads the data version. At least a second: a pass that cannot start
// now (another runner holds the lock) is tried again a second later.
int TTerminPrzebiegu::Odstep(bool moznaUruchomic) const
{
    // No pass can start before the program restarts: a past MinDate must not wake it each second.
    if (!fMinDate.isValid() || !moznaUruchomic)
        return NajdluzszyOdstep;
    const qint64 ms = TZegar::Teraz().msecsTo(TZegar::Naiwny(fMinDate));
    return int(std::clamp<qint64>(ms, NajkrotszyOdstep, NajdluzszyOdstep));
}
