/*
 * Rates each task as ok, warning or critical from its last result, its due time and how long it
 * has gone without a good copy, then folds the ratings into one status line, an exit code and a
 * JSON form. Sprawdz reads its lookup tables once, takes the tasks through a chain of tests where
 * the first match wins, and keeps the worst code. Nieznany builds the same result type for a state
 * that could not be read, so both kinds of answer have one shape. Json works from the finished
 * result alone and needs no database.
 */
#include "app/core/Sprawdzenie.h"

#include "app/core/ZadaniaJson.h"

#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/OstatniWynik.h"
#include "tasks/record/Zegar.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimeZone>

#include <map>

namespace {

// Indexed by TKod, so the order must follow its values 0 to 3.
const char *const kNazwyKodow[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

// "zadanie", "zadania", "zadań" after a number, as Polish counts.
QString Zadan(qint64 n)
{
    if (n == 1)
        return QCoreApplication::translate("TSprawdzenie", "zadanie");
    // Numbers ending in 2, 3 or 4 take "zadania", except those ending in 12 to 14: 22 and 104 do,
    // 12 and 112 (d = 12) do not, and neither does 21 (j = 1).
    const qint64 j = n % 10;
    const qint64 d = n % 100;
    if (j >= 2 && j <= 4 && (d < 12 || d > 14))
        return QCoreApplication::translate("TSprawdzenie", "zadania", "po liczbie 2-4");
    return QCoreApplication::translate("TSprawdzenie", "zadań");
}

} // namespace

QString TSprawdzenie::CzasIso(const QString &Tekst)
{
    return TZadaniaJson::CzasIso(Tekst);
}

TSprawdzenie::TWynik TSprawdzenie::Nieznany(const QString &Powod)
{
    TWynik w;
    w.Kod = kNieznany;
    // A reason may run over several lines, but the answer is one line, so only the first is kept.
    w.Linia = QStringLiteral("UNKNOWN: %1").arg(Powod.section(QLatin1Char('\n'), 0, 0).trimmed());
    return w;
}

TSprawdzenie::TWynik TSprawdzenie::Sprawdz(TBinDatabase &DB, const TParametryZadania &P,
                                           const QDateTime &Teraz)
{
    TWynik w;
    TBazaZadan baza(DB, P.IDSYSTEMU);
    // The silent tasks, the last successes and the alarm settings are read once and keyed by task
    // id, so the loop below looks them up instead of querying for each task.
    std::map<qint64, TCisza> cisza;
    for (TCisza &c : TAlarmCiszy::Ciche(DB, P.IDSYSTEMU, P.Powiadomienia.DniCiszy, Teraz))
        cisza.emplace(c.Id, std::move(c));
    const std::map<qint64, TBazaZadan::TCzasyWykonan> czasy = baza.CzasyWykonan();
    const std::map<qint64, QString> alarmy =
        TOpcjeZadan(DB, P.IDSYSTEMU).WartosciKlucza(TAlarmCiszy::KluczDni);
    const QDateTime teraz = TZegar::Naiwny(Teraz);
    int krytyczne = 0, ciche = 0, ostrzezenia = 0, zalegle = 0;
    QStringList opisy;
    QStringList opisyOstrzezen;
    for (const TRekordZadania &r : baza.Wszystkie()) {
        TStanZadania z;
        z.Id = r.id;
        z.Nazwa = r.nazwa;
        z.OstatnieWykonanie = r.dtk.trimmed();
        if (const auto c = czasy.find(r.id); c != czasy.end())
            z.OstatniSukces = c->second.OstatniSukces;
        const auto a = alarmy.find(r.id);
        z.DniAlarmu =
            TAlarmCiszy::Prog(a == alarmy.end() ? QString() : a->second, P.Powiadomienia.DniCiszy, r.cykl);
        const std::optional<TRodzajWyniku> wynik = TOstatniWynik::Rodzaj(r.serror, r.dtk);
        const std::optional<QDateTime> planowany = TDataTekst::Odczytaj(r.dt);
        const bool czeka = TKody::StatusOczekuje(r.status);
        // The first test that matches names the state, so the order is a ranking: a silent task
        // whose last run also failed is reported as silent, and one that failed and is overdue as
        // failed.
        if (const auto c = cisza.find(r.id); c != cisza.end()) {
            z.Stan = QStringLiteral("silent");
            z.Opis = c->second.Dni == 1
                         ? QCoreApplication::translate("TSprawdzenie", "brak udanej kopii od 1 dnia")
                         : QCoreApplication::translate("TSprawdzenie", "brak udanej kopii od %1 dni")
                               .arg(c->second.Dni);
            z.Kod = kKrytyczny;
        } else if (wynik == TRodzajWyniku::Blad || wynik == TRodzajWyniku::Przerwano
                   || r.Status() == TStatusZadania::Niezakonczono) {
            z.Stan = QStringLiteral("failed");
            z.Opis = r.serror.isEmpty()
                         ? QCoreApplication::translate("TSprawdzenie", "wykonanie nie zostało zakończone")
                         : TOstatniWynik::Tekst(r.serror, r.dtk);
            z.Kod = kKrytyczny;
        } else if (czeka && !planowany) {
            // A waiting task without a readable time has to be caught before the next test, which
            // dereferences planowany.
            z.Stan = QStringLiteral("missed");
            z.Opis = QCoreApplication::translate("TSprawdzenie", "nieczytelny termin „%1”").arg(r.dt);
            z.Kod = kKrytyczny;
        } else if (czeka && teraz >= TZegar::Naiwny(*planowany)) {
            // The time has come, and TerminPrzebiegu decides whether a pass would still take the
            // task: no result makes it critical, a result means it is only late, which is a
            // warning.
            if (!::TZadanie::TerminPrzebiegu(*planowany, r.cykl, r.typ, P, teraz)) {
                z.Stan = QStringLiteral("missed");
                z.Opis =
                    QCoreApplication::translate(
                        "TSprawdzenie", "termin %1 minął poza tolerancją; harmonogram nie wykona zadania")
                        .arg(TDataTekst::Tekst(*planowany));
                z.Kod = kKrytyczny;
            } else {
                z.Stan = QStringLiteral("overdue");
                z.Opis = QCoreApplication::translate("TSprawdzenie", "zaległe od %1")
                             .arg(TDataTekst::Tekst(*planowany));
                z.Kod = kOstrzezenie;
            }
        } else if (wynik == TRodzajWyniku::Pominieto) {
            z.Stan = QStringLiteral("skipped");
            z.Opis = r.serror.section(QLatin1Char('\n'), 0, 0).trimmed();
            z.Kod = kOstrzezenie;
        } else if (wynik == TRodzajWyniku::Ostrzezenia) {
            z.Stan = QStringLiteral("warnings");
            z.Opis = TOstatniWynik::JednaLinia(r.serror, 2);
            z.Kod = kOstrzezenie;
        } else {
            z.Stan = QStringLiteral("ok");
        }
        // Both texts go in through one arg call, so a "%2" inside a task name is not taken for a
        // placeholder.
        const QString opis = QStringLiteral("\"%1\" — %2").arg(r.nazwa, z.Opis);
        if (z.Kod == kKrytyczny) {
            ++krytyczne;
            if (z.Stan == QLatin1String("silent"))
                ++ciche;
            opisy << opis;
        } else if (z.Kod == kOstrzezenie) {
            ++ostrzezenia;
            if (z.Stan == QLatin1String("overdue"))
                ++zalegle;
            opisyOstrzezen << opis;
        }
        // TKod rises with severity, so the largest code is the worst: codes 0, 1 and 0 give 1. The
        // next line moves z away, so nothing may read it after that.
        w.Kod = std::max(w.Kod, z.Kod);
        w.Zadania.push_back(std::move(z));
    }
    const qint64 razem = qint64(w.Zadania.size());
    const qint64 dobre = razem - krytyczne - ostrzezenia;
    // failed counts all critical tasks, the silent ones included, and warnings leaves out the
    // overdue ones. Six tasks with one failed, one silent, one overdue and one skipped give
    // failed=2 silent=1 ok=2 overdue=1 warnings=1.
    QString dane = QStringLiteral("failed=%1 silent=%2 ok=%3").arg(krytyczne).arg(ciche).arg(dobre);
    if (zalegle > 0)
        dane += QStringLiteral(" overdue=%1").arg(zalegle);
    if (ostrzezenia > zalegle)
        dane += QStringLiteral(" warnings=%1").arg(ostrzezenia - zalegle);
    const QString kod = QString::fromLatin1(kNazwyKodow[w.Kod]);
    if (w.Kod == kOk) {
        w.Linia = razem == 0 ? QCoreApplication::translate("TSprawdzenie", "OK: brak zadań | %1").arg(dane)
                             : QCoreApplication::translate("TSprawdzenie", "OK: %1 %2 w porządku | %3")
                                   .arg(razem)
                                   .arg(Zadan(razem), dane);
    } else {
        const qint64 zle = krytyczne + ostrzezenia;
        // Critical descriptions come before warnings, whatever the order of the tasks. One failed
        // and one overdue out of three give "CRITICAL: 2 z 3 zadań: ...".
        w.Linia =
            QCoreApplication::translate("TSprawdzenie", "%1: %2 z %3 %4: %5 | %6")
                .arg(kod)
                .arg(zle)
                .arg(razem)
                .arg(razem == 1 ? QCoreApplication::translate("TSprawdzenie", "zadania", "po „z”: jednego")
                                : QCoreApplication::translate("TSprawdzenie", "zadań"),
                     (opisy + opisyOstrzezen).join(QStringLiteral("; ")), dane);
    }
    return w;
}

QJsonObject TSprawdzenie::TWynik::Json() const
{
    QJsonArray zadania;
    for (const TStanZadania &z : Zadania) {
        // An empty text here means no readable time, and it is written as null below.
        const QString sukces = CzasIso(z.OstatniSukces);
        const QString wykonanie = CzasIso(z.OstatnieWykonanie);
        zadania.append(QJsonObject{
            {QStringLiteral("id"), z.Id},
            {QStringLiteral("name"), z.Nazwa},
            {QStringLiteral("state"), z.Stan},
            {QStringLiteral("status"), QString::fromLatin1(kNazwyKodow[z.Kod])},
            {QStringLiteral("message"), z.Opis},
            {QStringLiteral("last_success"), sukces.isEmpty() ? QJsonValue() : QJsonValue(sukces)},
            {QStringLiteral("last_run"), wykonanie.isEmpty() ? QJsonValue() : QJsonValue(wykonanie)},
            {QStringLiteral("alarm_days"), z.DniAlarmu},
        });
    }
    return QJsonObject{{QStringLiteral("status"), QString::fromLatin1(kNazwyKodow[Kod])},
                       {QStringLiteral("exit_code"), Kod},
                       {QStringLiteral("summary"), Linia},
                       {QStringLiteral("tasks"), zadania}};
}
