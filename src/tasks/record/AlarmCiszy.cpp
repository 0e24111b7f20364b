/*
 * Finds tasks that have gone too long without a successful backup. Ciche first keeps the tasks
 * whose threshold from Prog is above zero, and only then reads run times from the history. Each
 * task's age is counted from its last success, else its creation time, else its first run, and the
 * task is reported once that age exceeds the threshold.
 */
#include "tasks/record/AlarmCiszy.h"

#include "tasks/record/BazaZadan.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Harmonogram.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/Zegar.h"

const QString TAlarmCiszy::KluczDni = QStringLiteral("alarm_days");
const QString TAlarmCiszy::KluczUtworzenia = QStringLiteral("created");

QString TCisza::Tekst() const
{
    return TAlarmCiszy::Tekst(Dni);
}

int TAlarmCiszy::Prog(const QString &WartoscZadania, int Domyslne, int Cykl)
{
    bool ok = false;
    // An empty or non-numeric value leaves ok false and falls through to the default; a stored
    // "-3" counts as 0, which means no alarm.
    const int wlasny = WartoscZadania.trimmed().toInt(&ok);
    if (ok)
        return qMax(0, wlasny);
    return THarmonogram::Powtarzany(Cykl) ? qMax(0, Domyslne) : 0;
}

QString TAlarmCiszy::Tekst(int Dni)
{
    return Dni == 1 ? QStringLiteral("Brak udanej kopii od 1 dnia")
                    : QStringLiteral("Brak udanej kopii od %1 dni").arg(Dni);
}

std::vector<TCisza> TAlarmCiszy::Ciche(TBinDatabase &DB, const QString &Ids, int Domyslne,
                                       const QDateTime &Teraz)
{
    std::vector<TCisza> wynik;
    TBazaZadan baza(DB, Ids);
    TOpcjeZadan opcje(DB, Ids);
    const std::map<qint64, QString> wlasne = opcje.WartosciKlucza(KluczDni);
    std::vector<TRekordZadania> zadania;
    for (TRekordZadania &r : baza.Wszystkie()) {
        const auto it = wlasne.find(r.id);
        if (Prog(it == wlasne.end() ? QString() : it->second, Domyslne, r.cykl) > 0)
            zadania.push_back(std::move(r));
    }
    // Most installations set no alarm: the history is not read for them.
    if (zadania.empty())
        return wynik;
    const std::map<qint64, TBazaZadan::TCzasyWykonan> czasy = baza.CzasyWykonan();
    const std::map<qint64, QString> utworzone = opcje.WartosciKlucza(KluczUtworzenia);
    const QDateTime teraz = TZegar::Naiwny(Teraz);
    for (const TRekordZadania &r : zadania) {
        const auto w = wlasne.find(r.id);
        const int prog = Prog(w == wlasne.end() ? QString() : w->second, Domyslne, r.cykl);
        const auto c = czasy.find(r.id);
        QString odniesienie;
        TCisza s;
        if (c != czasy.end() && !c->second.OstatniSukces.isEmpty()) {
            odniesienie = c->second.OstatniSukces;
            s.OstatniSukces = odniesienie;
        } else {
            s.NigdyUdane = true;
            const auto u = utworzone.find(r.id);
            // Tasks added before the creation time was kept: their first run stands for it.
            odniesienie = u != utworzone.end() ? u->second
                          : c != czasy.end()   ? c->second.PierwszeWykonanie
                                               : QString();
        }
        const std::optional<QDateTime> od = TDataTekst::Odczytaj(odniesienie);
        // Without a readable starting date no age can be worked out, so the task is left out of
        // the result.
        if (!od)
            continue;
        const QDateTime poczatek = TZegar::Naiwny(*od);
        // The limit itself is still in time: with prog 7 and a start on 1 May 10:00, the task is
        // reported only after 8 May 10:00.
        if (poczatek.addDays(prog) >= teraz)
            continue;
        s.Id = r.id;
        s.Nazwa = r.nazwa;
        s.Prog = prog;
        // Integer division drops the started day: 820800 seconds are 9.5 days and give 9.
        s.Dni = int(poczatek.secsTo(teraz) / 86400);
        wynik.push_back(std::move(s));
    }
    return wynik;
}
