/*
 * Runs backup work on a thread of its own: a pass over the due tasks, one task on demand, or a
 * check of stored archives. The starting methods leave their request in a field and start the
 * thread; run() picks the pass or the check and turns exceptions into the run's error text. The
 * pass judges a task's date, claims the row, does the work, sends the status report and records
 * the outcome, in that order. Stopping is cooperative: the work polls the thread's interruption
 * flag, and the reason is kept under a mutex. The result lists are filled without a lock, for
 * reading after the thread ends.
 */
#include "tasks/Zadanie.h"

#include "db/BinDatabase.h"
#include "db/BinError.h"
#include "platform/BlokadaUspienia.h"
#include "platform/HttpGet.h"
#include "platform/LicznikPostepu.h"
#include "platform/NazwySystemu.h"
#include "storage/Sekrety.h"
#include "tasks/GospodarzZadania.h"
#include "tasks/KontrolaArchiwow.h"
#include "tasks/KontrolaPol.h"
#include "tasks/Powiadamianie.h"
#include "tasks/RaportStatusu.h"
#include "tasks/ZadaniaAkcji.h"
#include "tasks/ZadaniaFolderow.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Harmonogram.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Zegar.h"
#include "tasks/remote/KopiaZdalna.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The password of a task whose archives are to be encrypted (empty for one whose are not), or
// why there is none: such a task is never run unencrypted.
QString HasloArchiwum(TBinDatabase &db, const TParametryZadania &p, qint64 id, QString &haslo)
{
    // Cleared first, so a failure cannot leave an earlier password behind. The caller reads two
    // results: returned text means the task must not run, while no text and an empty haslo means
    // the archive is not to be encrypted.
    haslo.clear();
    if (TOpcjeZadan(db, p.IDSYSTEMU).Czytaj(id, TKompresja::KluczSzyfrowania) != QLatin1String("1"))
        return QString();
    TSekrety sekrety(p.PlikUstawien);
    // A missing entry and a stored empty password are treated alike: both end in the error below,
    // since encryption was asked for.
    const std::optional<QString> h = sekrety.Czytaj(TKompresja::KluczHasla(p.IDSYSTEMU, id));
    if (h && !h->isEmpty()) {
        haslo = *h;
        return QString();
    }
    QString blad = QStringLiteral("Brak hasła szyfrowania archiwum: wpisz je ponownie w edycji zadania");
    // When the secret store itself failed, its message is added in brackets, which tells a store
    // that cannot be read from a password that was never saved.
    if (!sekrety.Blad().isEmpty())
        blad += QStringLiteral(" (") + sekrety.Blad() + QLatin1Char(')');
    return blad;
}

// Hands the counter of a long task to the host four times a second from a thread of its
// own, so the work itself never waits for the host; the last word (IdZadania 0) says the
// work has ended.
class TSprawozdawca
{
public:
    TSprawozdawca(TGospodarzZadania &host, const TRekordZadania &r, TLicznikPostepu &licznik)
        : fHost(host), fLicznik(licznik), fId(r.id), fNazwa(r.nazwa)
    {
        // Started in the body, when every member is already built, because Petla uses the mutex,
        // the condition and the flag at once.
        fWatek = std::thread([this] { Petla(); });
    }
    // Stops the thread and waits for it before the closing empty TPostep is sent, so no progress
    // message can follow the one that says the work has ended. The host and the counter are held
    // by reference and must outlive this object.
    ~TSprawozdawca()
    {
        {
            // The flag changes under the mutex, so the change cannot fall between the loop's test
            // of it and its wait, where the wake-up would be lost and the end delayed by up to 250
            // ms.
            const std::lock_guard<std::mutex> l(fMuteks);
            fKoniec = true;
        }
        fZmiana.notify_all();
        fWatek.join();
        fHost.Postep(TPostep{});
    }
    TSprawozdawca(const TSprawozdawca &) = delete;
    TSprawozdawca &operator=(const TSprawozdawca &) = delete;

private:
    void Petla()
    {
        std::unique_lock<std::mutex> l(fMuteks);
        // wait_for gives false when 250 ms pass without the flag and true as soon as the flag is
        // set. Work that ends within the first 250 ms therefore sends no figures, only the closing
        // message.
        while (!fZmiana.wait_for(l, std::chrono::milliseconds(250), [this] { return fKoniec; })) {
            // The host is called without the mutex, so a slow host does not block the destructor
            // from setting the flag; the destructor still waits in join() for that call to return.
            l.unlock();
            const TLicznikPostepu::TStan s = fLicznik.Stan();
            TPostep p;
            p.IdZadania = fId;
            p.NazwaZadania = fNazwa;
            p.BajtyZrobione = s.BajtyZrobione;
            p.BajtyRazem = s.BajtyRazem;
            p.PlikiZrobione = s.PlikiZrobione;
            p.PlikiRazem = s.PlikiRazem;
            // The counter keeps the file name as a byte string in the system's file name encoding;
            // the check of archives fills it with QFile::encodeName, and this turns it back.
            p.Plik = QFile::decodeName(QByteArray::fromStdString(s.Plik));
            fHost.Postep(p);
            l.lock();
        }
    }

    TGospodarzZadania &fHost;
    TLicznikPostepu &fLicznik;
    const qint64 fId;
    const QString fNazwa;
    std::mutex fMuteks;
    std::condition_variable fZmiana;
    bool fKoniec = false;
    std::thread fWatek;
};

} // namespace

TZadanie::TZadanie(TBinDatabase *B, TGospodarzZadania *host, const TParametryZadania &p, QObject *parent)
    : QThread(parent), BinDB(B), fHost(host), fParametry(p)
{
}

// A QThread must not be destroyed while it runs, so the work is asked to stop and waited for. This
// can block for as long as the current step takes to notice the request.
TZadanie::~TZadanie()
{
    requestInterruption();
    wait();
}

void TZadanie::UruchomOkresowy()
{
    // An empty id is what makes Przebieg read the list of due tasks instead of one task.
    // QThread::start() does nothing while the thread runs, so one run has to end before the next
    // is asked for.
    WykonajZadanie.clear();
    start();
}

void TZadanie::UruchomNaZadanie(const QString &id)
{
    WykonajZadanie = id;
    start();
}

void TZadanie::UruchomSprawdzenie(const QString &id)
{
    WykonajZadanie.clear();
    // Either "*" for all tasks or ids separated by commas, such as "3,7". Any text here makes
    // run() choose the check instead of the pass.
    SprawdzArchiwa = id;
    start();
}

void TZadanie::Przerwij(const QString &powod)
{
    {
        // The reason is stored before the interruption is requested, so a thread that sees the
        // request also finds its reason. The lock is released first, as the request needs none.
        QMutexLocker l(&fMutexPrzerwania);
        fPowodPrzerwania = powod;
    }
    requestInterruption();
}

QString TZadanie::PowodPrzerwania() const
{
    QMutexLocker l(&fMutexPrzerwania);
    // An interruption requested without a reason, as the destructor does, is reported as a stop by
    // the user.
    return fPowodPrzerwania.isEmpty() ? TWynikZadania::POWOD_UZYTKOWNIKA : fPowodPrzerwania;
}

QString TZadanie::BladPrzebiegu() const
{
    // The run writes this text without a lock, so it is to be read once the thread has finished.
    return fBladPrzebiegu;
}

QString TZadanie::ZapytanieOkresowe(const QString &IDSYSTEMU, const QString &stempel)
{
    return TBazaZadan::ZapytanieNalezne(IDSYSTEMU, stempel);
}

bool TZadanie::Nalezne(const QDateTime &planowany, int tolerancjaGodzin)
{
    const QDateTime teraz = TZegar::Teraz();
    const QDateTime termin = TZegar::Naiwny(planowany);
    // Due means within the closed range from now minus the tolerance up to now. With a tolerance
    // of 2 hours at 12:00, a date of 10:00 or 12:00 is due, while 09:59 and 12:01 are not. The
    // factor is 64-bit so that a large tolerance does not overflow an int.
    return teraz >= termin && termin >= teraz.addSecs(-3600LL * tolerancjaGodzin);
}

QString TZadanie::OpisDatyWstecznej(const QDateTime &termin, int cykl, int tolerancjaGodzin, int zalegle)
{
    // Shown by the editor only, so in the windows' language; the texts a pass stores stay Polish.
    const QDateTime teraz = TZegar::Teraz();
    const QDateTime planowany = TZegar::Naiwny(termin);
    // A date that is now or later needs no warning, so the text is empty. The cases after this one
    // follow the order of the pass: within the tolerance first, then the rule for overdue tasks.
    if (planowany >= teraz)
        return QString();
    if (Nalezne(planowany, tolerancjaGodzin))
        return tr("Zaplanowana data już była. Zadanie zostanie wykonane natychmiast.");
    const QString poza = tr("Zaplanowana data minęła dawniej niż tolerancja (%1 h). ").arg(tolerancjaGodzin);
    const std::optional<QDateTime> nastepny = THarmonogram::PierwszyNieminiony(planowany, cykl, teraz);
    if (zalegle == TKody::ZALEGLE_WYKONAJ_RAZ)
        return poza
               + (nastepny ? tr("Zadanie zostanie wykonane raz natychmiast, a następny termin to %1.")
                                 .arg(TDataTekst::Tekst(*nastepny))
                           : tr("Zadanie zostanie wykonane natychmiast."));
    // Moving on needs a next date to move to. Without one the task falls through to the last text,
    // which says it waits for a new date or a manual run.
    if (zalegle == TKody::ZALEGLE_PRZESUN && nastepny)
        return poza
               + tr("Zadanie nie zostanie teraz wykonane: termin przejdzie na %1, a pominięcie zostanie "
                    "zapisane w historii.")
                     .arg(TDataTekst::Tekst(*nastepny));
    return poza
           + tr("Zadanie nie zostanie wykonane, dopóki nie zmienisz terminu albo nie wykonasz go "
                "poleceniem „Wykonaj natychmiast”.");
}

QString TZadanie::TekstPominiecia(const QDateTime &planowany, int tolerancjaGodzin)
{
    return QStringLiteral("Pominięto: termin %1 minął poza tolerancją (%2 h)")
        .arg(TDataTekst::Tekst(planowany))
        .arg(tolerancjaGodzin);
}

int TZadanie::RegulaZaleglych(int zalegle, int typ)
{
    // Messages and power actions are not caught up after the tolerance, as a late shutdown would
    // hit a user who no longer expects it. For them "run once" becomes "move on"; other settings
    // and other types pass through unchanged.
    const bool nigdyNadrabiany =
        typ == static_cast<int>(TTypZadania::Komunikat) || TZadaniaAkcji::AkcjaSystemowa(typ);
    return nigdyNadrabiany && zalegle == TKody::ZALEGLE_WYKONAJ_RAZ ? TKody::ZALEGLE_PRZESUN : zalegle;
}

std::optional<QDateTime> TZadanie::TerminPrzebiegu(const QDateTime &planowany, int cykl, int typ,
                                                   const TParametryZadania &p, const QDateTime &teraz)
{
    const QDateTime termin = TZegar::Naiwny(planowany);
    const QDateTime chwila = TZegar::Naiwny(teraz);
    // The stored date is returned even when it has already passed, which tells the caller that a
    // pass is needed at once. A future date meets this test too.
    if (termin >= chwila.addSecs(-3600LL * p.OpcTolerancja))
        return termin;
    // The same choice as the pass makes for a time beyond the tolerance.
    const int zalegle = RegulaZaleglych(p.OpcZalegle, typ);
    // Beyond the tolerance a pass still has something to do when it would catch up, or when it
    // would move a repeating task to its next date. Otherwise it would leave the row as it is, so
    // there is no time worth waking for.
    if (zalegle == TKody::ZALEGLE_WYKONAJ_RAZ
        || (zalegle == TKody::ZALEGLE_PRZESUN && THarmonogram::Powtarzany(cykl)))
        return termin;
    return std::nullopt;
}

std::optional<QDateTime> TZadanie::NajblizszyPrzebieg(TBazaZadan &baza, const TParametryZadania &p)
{
    // One reading of the clock serves all the rows, so they are judged against the same moment.
    const QDateTime teraz = TZegar::Teraz();
    std::optional<QDateTime> najblizszy;
    for (const TRekordZadania &r : baza.Oczekujace()) {
        const std::optional<QDateTime> planowany = TDataTekst::Odczytaj(r.dt);
        if (!planowany)
            continue;
        const std::optional<QDateTime> t = TerminPrzebiegu(*planowany, r.cykl, r.typ, p, teraz);
        if (t && (!najblizszy || *t < *najblizszy))
            najblizszy = t;
    }
    return najblizszy;
}

QString TZadanie::TekstPrzerwaniaProgramu()
{
    return QStringLiteral("Przerwano: program zakończył się w trakcie zadania");
}

// Settles tasks still marked as running after the program died: each gets an interruption entry
// and its partial files are removed. The clean-up of folders requires that no other run of this
// database is alive, so the same holds for calling this method. The returned records are as they
// were read, before the entries were written.
std::vector<TRekordZadania> TZadanie::OdnotujPrzerwane(TBazaZadan &baza)
{
    std::vector<TRekordZadania> przerwane = baza.Uruchomione();
    for (const TRekordZadania &r : przerwane) {
        (void)baza.ZapiszPrzerwanie(r, TekstPrzerwaniaProgramu());
        const QString nazwaBezpieczna = TRekordZadania::NazwaBezpieczna(r.nazwa);
        const TKody::TTyp *typ = TKody::Typ(r.typ);
        if (typ && typ->Praca == TKody::TPraca::Foldery) {
            TZadaniaFolderow::UprzatnijPrzerwane(r, nazwaBezpieczna);
        } else if (typ && typ->Praca == TKody::TPraca::Kompresja) {
            TKompresja::TDane d;
            d.Typ = r.typ;
            d.Cel = r.cel;
            d.NazwaBezpieczna = nazwaBezpieczna;
            // The stamp stored in the row is used, not a new one, because the partial files to
            // find belong to the run that was cut off.
            d.Stempel = r.dts;
            TKompresja::UsunCzesciowe(d);
        }
    }
    return przerwane;
}

void TZadanie::run()
{
    // The same object can be started again, so the results of the last run are dropped before
    // anything else, even when this run ends at once.
    fBladPrzebiegu.clear();
    fBledyZadan.clear();
    fPozytywne.clear();
    fNiepowodzenia.clear();
    fOstrzezenia.clear();
    fZalegle.clear();
    fWykonane = 0;
    fSprawdzoneArchiwa = 0;
    if (isInterruptionRequested() || !BinDB) {
        if (fHost)
            fHost->StopAnimacji();
        return;
    }
    if (fHost)
        fHost->StartAnimacji();
    TPowiadamianie powiadamianie(*BinDB, fParametry.IDSYSTEMU, fParametry.Powiadomienia);
    // The notifier lives on this stack frame; the pointer lets Przebieg reach it and is set back
    // to null before run() returns.
    fPowiadamianie = &powiadamianie;
    try {
        if (SprawdzArchiwa.isEmpty())
            Przebieg();
        else
            Sprawdzenie();
    } catch (const TBinError &e) {
        // No exception may leave run(), as that would end the whole program. The database error is
        // caught first because its text comes from Message().
        fBladPrzebiegu = e.Message();
    } catch (const std::exception &e) {
        fBladPrzebiegu = QString::fromLocal8Bit(e.what());
    }
    // Told after the tasks, so that no mail or ping ever holds one up.
    try {
        powiadamianie.KoniecPrzebiegu(TDataTekst::Tekst(TZegar::Teraz()));
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
    fPowiadamianie = nullptr;
    if (fHost) {
        fHost->WlaczTimer();
        fHost->StopAnimacji();
    }
}

void TZadanie::Przebieg()
{
    // Taken once, so all tasks of one pass share the stamp used for the query, the claims and the
    // names of what they create.
    const QString stempel = TDataTekst::Tekst(TZegar::Teraz());
    const bool naZadanie = !WykonajZadanie.isEmpty();
    TBazaZadan baza(*BinDB, fParametry.IDSYSTEMU);
    std::vector<TRekordZadania> zadania;
    if (naZadanie) {
        // Checked before the conversion because toLongLong() turns text that is no number into 0,
        // which would then be looked up as an id.
        static const QRegularExpression liczba(QStringLiteral("^[0-9]+$"));
        if (!liczba.match(WykonajZadanie).hasMatch()) {
            fBladPrzebiegu = QStringLiteral("Niepoprawny identyfikator zadania: %1").arg(WykonajZadanie);
            return;
        }
        if (std::optional<TRekordZadania> r = baza.Zadanie(WykonajZadanie.toLongLong()))
            zadania.push_back(std::move(*r));
    } else {
        zadania = baza.Nalezne(stempel);
        if (fParametry.SzukajNieczytelnych)
            SzukajNieczytelnych(baza);
    }

    // Held while tasks execute, so the machine does not suspend in the middle of a backup.
    std::optional<TBlokadaUspienia> blokada;
    for (const TRekordZadania &odczytany : zadania) {
        if (isInterruptionRequested())
            break;
        // The list was read when the pass began; a task before this one may have run for
        // hours while the user deleted or edited this one. What runs is the row as it is now.
        std::optional<TRekordZadania> biezacy =
            naZadanie ? std::optional<TRekordZadania>(odczytany) : baza.Zadanie(odczytany.id);
        // A task on demand was read just now and runs whatever its status. A task from the list
        // must still be there, belong to the same system id and be waiting or skipped.
        if (!biezacy || biezacy->ids != odczytany.ids
            || (!naZadanie && biezacy->Status() != TStatusZadania::Oczekuje
                && biezacy->Status() != TStatusZadania::Pominieto))
            continue;
        const TRekordZadania &r = *biezacy;
        const QDateTime start = TZegar::Teraz();
        const std::optional<QDateTime> planowany = TDataTekst::Odczytaj(r.dt);
        // A dt that cannot be read is passed over untouched: it must not starve the tasks after it.
        if (!planowany) {
            if (naZadanie)
                fBladPrzebiegu = QStringLiteral("Niepoprawny termin zadania %1: %2").arg(r.id).arg(r.dt);
            continue;
        }
        // Beyond the tolerance a backup does not start at an hour the user did not allow; the
        // setting decides whether the schedule moves on, catches up once, or stays as it is.
        bool nadrobic = false;
        // A task run on demand is not held to the tolerance: the user chose the moment.
        if (!naZadanie && !Nalezne(*planowany, fParametry.OpcTolerancja)) {
            // The date can lie ahead although the list held the task, when it was edited after the
            // list was read. It is then left for a later pass.
            if (TZegar::Teraz() < TZegar::Naiwny(*planowany))
                continue;
            const QString pominiecie = TekstPominiecia(*planowany, fParametry.OpcTolerancja);
            const bool powtarzany = THarmonogram::Powtarzany(r.cykl);
            const int zalegle = RegulaZaleglych(fParametry.OpcZalegle, r.typ);
            if (zalegle == TKody::ZALEGLE_WYKONAJ_RAZ) {
                nadrobic = true;
            } else if (zalegle == TKody::ZALEGLE_PRZESUN && powtarzany) {
                // The row is claimed even though nothing will run, so that only the pass that gets
                // it moves the date and records the skip.
                if (!baza.Zajmij(r, QString(), false))
                    continue;
                // The new date is the first one not yet past, not merely the next in the cycle.
                // For a daily task planned for Monday 02:00 and found on Thursday at 09:00 that is
                // Friday 02:00, so one skip is recorded rather than one for each missed day.
                baza.Zakoncz(r, TWynikZadania::Pominiecie(pominiecie),
                             THarmonogram::PierwszyNieminiony(*planowany, r.cykl, TZegar::Teraz()), stempel);
                fNiepowodzenia.append({r.id, r.nazwa, pominiecie, true, {}});
                fPowiadamianie->Koniec(r, TWynikZadania::Pominiecie(pominiecie), TZegar::Teraz(),
                                       TZegar::Teraz(), stempel);
                if (fHost)
                    fHost->OdswiezDrzewo();
                continue;
            } else {
                // Only reported: the row keeps its date and status, so a later pass that still
                // finds it overdue names it again.
                fZalegle.append({r.id,
                                 r.nazwa,
                                 QStringLiteral("termin %1 minął poza tolerancją (%2 h); harmonogram "
                                                "nie wykona zadania")
                                     .arg(TDataTekst::Tekst(*planowany))
                                     .arg(fParametry.OpcTolerancja),
                                 true,
                                 {}});
                continue;
            }
        }

        const QString id = QString::number(r.id);
        // From here on the task is this pass's own. When the claim fails, the task is passed over
        // without a trace in the results.
        if (!baza.Zajmij(r, stempel, naZadanie))
            continue;
        const QString nazwaBezpieczna = TRekordZadania::NazwaBezpieczna(r.nazwa);
        if (fHost)
            fHost->OdswiezDrzewo();
        // A task on time steps from its planned date, not from the clock, so a late start does not
        // shift the schedule. A caught-up task goes to the first date not yet past; a plain step
        // could land on another missed date and run it again. Both are worked out before the work,
        // which may take hours.
        const std::optional<QDateTime> nastepny =
            nadrobic ? THarmonogram::PierwszyNieminiony(*planowany, r.cykl, TZegar::Teraz())
                     : THarmonogram::NastepnyTermin(*planowany, r.cykl);
        if (!blokada)
            blokada.emplace(QStringLiteral("Wykonywanie zadań kopii zapasowej"));

        fPowiadamianie->Start(r);
        TWynikZadania wynik = Praca(r, stempel, nazwaBezpieczna);
        // A power action is tried before its run is recorded: a request the system refuses
        // (or no system bus at all) is the task's failure, not a success written beforehand.
        bool akcjaWykonana = false;
        // The action is tried only when the work gave no error and no stop was asked for. The
        // sleep lock goes first, as the pass's own lock could otherwise stand in the way of the
        // suspend or shutdown it requests.
        if (TZadaniaAkcji::AkcjaSystemowa(r.typ) && wynik.Ok() && !isInterruptionRequested()) {
            blokada.reset();
            const QString powod = TZadaniaAkcji::WykonajAkcjeSystemowa(r.typ);
            if (powod.isEmpty())
                akcjaWykonana = true;
            else
                wynik = TWynikZadania::ZBledu(QStringLiteral("Nie wykonano akcji systemowej: ") + powod);
        }
        // A stopped task is recorded with the reason, and its partial work is gone; the status
        // report is not sent, as its request would be cut off by the same stop. An action the
        // system has already taken on stays what it was.
        const auto przerwano = [&] { return isInterruptionRequested() && !akcjaWykonana; };
        if (przerwano())
            wynik = TWynikZadania::Przerwanie(PowodPrzerwania());
        else if (!r.statusurl.trimmed().isEmpty()) {
            const QString bladRaportu = WyslijRaport(r, wynik.Tekst(), start, stempel);
            // A report that fails makes the run a failure, but what the work itself came to is
            // kept beside it: a failed work comes first, a report's failure hides nothing.
            if (!bladRaportu.isEmpty()) {
                const QString praca = wynik.Tekst();
                // With a work error "A" and a report error "B" the text is "A", then "B" on the
                // next line. With mere warnings "W" it is "B", then "W", so the first line names
                // what made the run fail.
                wynik = TWynikZadania::ZBledu(praca.isEmpty() ? bladRaportu
                                              : wynik.Rodzaj() == TRodzajWyniku::Blad
                                                  ? praca + QLatin1Char('\n') + bladRaportu
                                                  : bladRaportu + QLatin1Char('\n') + praca);
            }
            if (przerwano())
                wynik = TWynikZadania::Przerwanie(PowodPrzerwania());
        }
        // The result and the next date are stored before anyone is notified, so trouble while
        // notifying cannot lose them.
        baza.Zakoncz(r, wynik, nastepny, stempel);
        fPowiadamianie->Koniec(r, wynik, start, TZegar::Teraz(), stempel);
        if (fParametry.PoZadaniu)
            fParametry.PoZadaniu(r, wynik, start, TZegar::Teraz());
        ++fWykonane;
        switch (wynik.Rodzaj()) {
        case TRodzajWyniku::Sukces:
            fPozytywne << QStringLiteral("%1 %2").arg(id, r.nazwa);
            break;
        case TRodzajWyniku::Ostrzezenia:
            fOstrzezenia.append({r.id, r.nazwa, wynik.Tekst(), false, wynik.Uwagi});
            break;
        case TRodzajWyniku::Przerwano:
            // A stop was asked for: named, but no failure to report.
            fBledyZadan << QStringLiteral("%1 %2: %3").arg(id, r.nazwa, wynik.Tekst());
            break;
        case TRodzajWyniku::Blad:
        case TRodzajWyniku::Pominieto:
            fBledyZadan << QStringLiteral("%1 %2: %3").arg(id, r.nazwa, wynik.Tekst());
            fNiepowodzenia.append({r.id, r.nazwa, wynik.Tekst(), false, {}});
            break;
        }
        if (fHost)
            fHost->OdswiezDrzewo();
        // A power action ends the pass even when it was refused. Tasks after it were not claimed,
        // so they stay as they were for a later pass.
        if (isInterruptionRequested() || TZadaniaAkcji::AkcjaSystemowa(r.typ))
            break;
    }
}

// A waiting task whose dt cannot be read is never due: the pass names it instead of passing
// it over in silence.
void TZadanie::SzukajNieczytelnych(TBazaZadan &baza)
{
    for (const TRekordZadania &r : baza.Oczekujace()) {
        // The row itself is not changed, so it is named again until its date is corrected.
        if (!TDataTekst::Odczytaj(r.dt))
            fZalegle.append(
                {r.id,
                 r.nazwa,
                 QStringLiteral("nieczytelny termin „%1”; harmonogram nie wykona zadania").arg(r.dt),
                 false,
                 {}});
    }
}

void TZadanie::Sprawdzenie()
{
    TBazaZadan baza(*BinDB, fParametry.IDSYSTEMU);
    std::vector<TRekordZadania> zadania;
    if (SprawdzArchiwa == QLatin1String("*")) {
        zadania = baza.Wszystkie();
    } else {
        static const QRegularExpression liczba(QStringLiteral("^[0-9]+$"));
        // Each part must be digits only, and the list is read in full before any archive is
        // opened. "3,,7" has an empty part and is refused as a whole, with nothing checked; an id
        // that has no row is passed over.
        for (const QString &id : SprawdzArchiwa.split(QLatin1Char(','))) {
            if (!liczba.match(id).hasMatch()) {
                fBladPrzebiegu = QStringLiteral("Niepoprawny identyfikator zadania: %1").arg(id);
                return;
            }
            if (std::optional<TRekordZadania> r = baza.Zadanie(id.toLongLong()))
                zadania.push_back(std::move(*r));
        }
    }
    for (const TRekordZadania &r : zadania) {
        if (isInterruptionRequested())
            break;
        // Tasks of another system id and tasks that make no archives are dropped here, even when
        // they were named.
        if (r.ids == fParametry.IDSYSTEMU && TKontrolaArchiwow::Kompresja(r))
            SprawdzenieZadania(baza, r);
    }
}

void TZadanie::SprawdzenieZadania(TBazaZadan &baza, const TRekordZadania &r)
{
    const QString stempel = TDataTekst::Tekst(TZegar::Teraz());
    const QStringList archiwa = TKontrolaArchiwow::Archiwa(r);
    std::optional<TLicznikPostepu> licznik;
    // Declared after the counter, so it is destroyed first even when an exception passes through:
    // its thread must not read a counter that is gone.
    std::optional<TSprawozdawca> sprawozdawca;
    if (fHost && fHost->ChcePostepu()) {
        licznik.emplace();
        // The total size is known before the first read, so the host can show a share of the whole
        // rather than a bare count.
        qint64 razem = 0;
        for (const QString &a : archiwa)
            razem += QFileInfo(a).size();
        licznik->UstawRazem(razem, archiwa.size());
        sprawozdawca.emplace(*fHost, r, *licznik);
    }
    TKontrolaArchiwow kontrola(*BinDB, fParametry.IDSYSTEMU);
    std::vector<TKontrolaArchiwow::TWynikArchiwum> wyniki;
    for (const QString &a : archiwa) {
        if (isInterruptionRequested())
            break;
        if (licznik)
            licznik->Plik(QFile::encodeName(a).toStdString());
        // Null when no progress is wanted; the callback below tests it for each block of bytes it
        // is told about.
        TLicznikPostepu *l = licznik ? &*licznik : nullptr;
        wyniki.push_back(kontrola.Sprawdz(
            r.id, a, [this] { return isInterruptionRequested(); },
            [l](std::uint64_t n) {
                if (l)
                    l->DodajBajty(static_cast<std::int64_t>(n));
            }));
        if (licznik)
            licznik->PlikGotowy();
        // An archive whose check was cut short has no verdict and is not counted.
        if (!wyniki.back().Przerwano)
            ++fSprawdzoneArchiwa;
    }
    // Ends the reporting thread before the results are written, so the host hears that the work
    // has ended before it is told to refresh the tree.
    sprawozdawca.reset();
    // Stays true when there is no archive to check: that is noted in the history but is no
    // failure.
    bool dobrze = true;
    QString tekst = archiwa.isEmpty() ? QStringLiteral("Brak archiwów do sprawdzenia")
                                      : TKontrolaArchiwow::Podsumowanie(wyniki, dobrze);
    if (isInterruptionRequested()) {
        dobrze = false;
        tekst = PowodPrzerwania();
    }
    baza.DopiszHistorie(r, stempel, dobrze, tekst);
    // A damaged archive fails the task until a later run or a sound check; a stop says nothing.
    if (!isInterruptionRequested() && !archiwa.isEmpty()) {
        // A sound check clears only an error that a check had set. An error left by something
        // else, such as a failed run, stays, since intact archives do not disprove it.
        if (!dobrze)
            baza.UstawBladZadania(r.id, tekst, stempel);
        else if (TKontrolaArchiwow::BladKontroli(r.serror))
            baza.UsunBladZadania(r.id, r.serror);
    }
    ++fWykonane;
    if (dobrze) {
        fPozytywne << QStringLiteral("%1 %2").arg(r.id).arg(r.nazwa);
    } else {
        fBledyZadan << QStringLiteral("%1 %2: %3").arg(r.id).arg(r.nazwa, tekst);
        fNiepowodzenia.append({r.id, r.nazwa, tekst, false, {}});
    }
    if (fHost)
        fHost->OdswiezDrzewo();
}

TWynikZadania TZadanie::Praca(const TRekordZadania &r, const QString &stempel, const QString &nazwaBezpieczna)
{
    const std::function<bool()> przerwij = [this] { return isInterruptionRequested(); };
    const TKody::TTyp *typ = TKody::Typ(r.typ);
    // A type missing from the table is handed to the action branch, which therefore also has to
    // answer for unknown types.
    const TKody::TPraca praca = typ ? typ->Praca : TKody::TPraca::Akcja;
    const bool dlugaPraca = praca == TKody::TPraca::Foldery || praca == TKody::TPraca::Kompresja;
    std::optional<TLicznikPostepu> licznik;
    // Declared after the counter so that each return below stops the reporting thread while the
    // counter still exists.
    std::optional<TSprawozdawca> sprawozdawca;
    if (dlugaPraca && fHost && fHost->ChcePostepu()) {
        licznik.emplace();
        sprawozdawca.emplace(*fHost, r, *licznik);
    }
    TLicznikPostepu *postep = licznik ? &*licznik : nullptr;
    if (const QString nul = TKontrolaPol::ZnakNul(r); !nul.isEmpty())
        return TWynikZadania::ZBledu(nul);
    try {
        switch (praca) {
        case TKody::TPraca::Foldery:
            return TZadaniaFolderow::Wykonaj(r, stempel, nazwaBezpieczna, przerwij, postep,
                                             fParametry.OpcSprawdzanieKopii);
        case TKody::TPraca::Kompresja: {
            TKompresja::TDane d;
            d.Typ = r.typ;
            // As stored: the compression work trims (type 1) and adds the final "/" itself,
            // a "/" added here would keep the blanks of a value such as " /dane ".
            d.Zrodlo = r.zrodlo;
            d.Cel = r.cel;
            d.ZrodloLista = r.zrodlo_lista;
            d.Pomin = r.pomin;
            d.CzasWaznosci = r.czas_waznosci;
            d.NazwaBezpieczna = nazwaBezpieczna;
            d.Stempel = stempel;
            d.Limit = fParametry.OpcLimit;
            d.PonowneUzycie = fParametry.OpcPonowneUzycie;
            d.Sprawdzaj = fParametry.OpcSprawdzanieArchiwow;
            d.Przerwij = przerwij;
            d.Postep = postep;
            // Settled before the compression starts, so a missing password fails the task without
            // any archive being written.
            if (const QString blad = HasloArchiwum(*BinDB, fParametry, r.id, d.Haslo); !blad.isEmpty())
                return TWynikZadania::ZBledu(blad);
            TKontrolaArchiwow kontrola(*BinDB, fParametry.IDSYSTEMU);
            // Lets the compression ask whether an older archive is known to be damaged. The lambda
            // refers to kontrola, which lives until the end of this case and so outlasts the call.
            d.Uszkodzone = [&kontrola](const QString &a) { return kontrola.Uszkodzone(a); };
            TKompresja::TWynik w = TKompresja::Wykonaj(d);
            // Recorded only when the new archive was really checked; with checking turned off
            // nothing is claimed about it.
            if (w.Sprawdzone)
                kontrola.ZapiszDobre(r.id, w.Archiwum);
            if (!w.UszkodzonePoprzednie.isEmpty())
                kontrola.ZapiszUszkodzone(r.id, w.UszkodzonePoprzednie, w.OpisUszkodzenia);
            // The new archive has its final name and passed its check: it goes off the machine.
            if (!w.Archiwum.isEmpty() && !w.Przerwano && !isInterruptionRequested())
                KopiaPozaKomputerem(r, w, przerwij, postep);
            if (w.Ok() && !isInterruptionRequested()) {
                // Old archives are checked last, after the new one has been copied away, and only
                // if all went well so far. Damage found there fails the run, although the new
                // archive is in place.
                const QString stare = kontrola.SprawdzStare(r, fParametry.OpcStareArchiwaDni,
                                                            fParametry.LimitStarychMs, przerwij);
                if (!stare.isEmpty())
                    w.Blad = stare;
            }
            return std::move(w);
        }
        default:
            return TZadaniaAkcji::Wykonaj(r, fHost, OpcjeHttp(), fParametry.LimitKoduWsadowegoMs);
        }
    } catch (const TBinError &) {
        // A database error goes on to run() and ends the pass, as the task's outcome would have to
        // be recorded through that same database. Other exceptions become the error of this one
        // task, and the pass continues.
        throw;
    } catch (const std::exception &e) {
        return TWynikZadania::ZBledu(QString::fromLocal8Bit(e.what()));
    }
}

// Sends the finished archive to the task's remote target and merges the outcome into w, so that
// one result covers both. A task without a remote address is left untouched.
void TZadanie::KopiaPozaKomputerem(const TRekordZadania &r, TKompresja::TWynik &w,
                                   const std::function<bool()> &przerwij, TLicznikPostepu *postep)
{
    TKopiaZdalna::TUstawieniaZadania u;
    u.Ids = fParametry.IDSYSTEMU;
    u.Id = r.id;
    u.PlikUstawien = fParametry.PlikUstawien;
    u.LimitZadania = fParametry.OpcLimit;
    u.LimitKiBs = fParametry.LimitWysylania;
    QString blad;
    TKopiaZdalna::TDane d;
    d.Cel = TKopiaZdalna::CelZadania(*BinDB, u, blad);
    if (d.Cel.Adres.isEmpty())
        return;
    // Not fatal by itself: the failure is noted as a warning and the copy is still tried.
    if (!blad.isEmpty())
        w.Uwagi << QStringLiteral("Hasła serwera nie odczytano: ") + blad;
    // Cuts the 23 characters of stamp and extension to leave what the task's archives have in
    // common: "/kopie/dane-yyyy-mm-dd hh-nn-ss.zip" gives "/kopie/dane-". The archive name must
    // therefore end in exactly this form.
    d.Prefiks = w.Archiwum.chopped(QStringLiteral("yyyy-mm-dd hh-nn-ss.zip").size());
    d.Przerwij = przerwij;
    d.Postep = postep;
    const TKopiaZdalna::TWynik z = TKopiaZdalna::Wykonaj(d);
    w.Uwagi << z.Uwagi;
    // Merged, not overwritten: an interruption or error already in w survives a good upload, and
    // an upload error is put after the earlier one.
    w.Przerwano = w.Przerwano || z.Przerwano;
    if (!z.Ok())
        w.Blad = w.Blad.isEmpty() ? z.Blad : w.Blad + QStringLiteral("  ") + z.Blad;
}

TZadaniaAkcji::TOpcjeHttp TZadanie::OpcjeHttp() const
{
    TZadaniaAkcji::TOpcjeHttp o;
    o.PolaczenieMs = fParametry.HttpPolaczenieMs;
    o.CaloscMs = fParametry.HttpCaloscMs;
    // Lets a stop cut a request short instead of waiting for the time limits. The lambda holds
    // this object's pointer, so the options must not outlive it.
    o.Przerwij = [this] { return isInterruptionRequested(); };
    return o;
}

QString TZadanie::WyslijRaport(const TRekordZadania &r, const QString &blad, const QDateTime &start,
                               const QString &stempel)
{
    // Checked here again because a NUL found by Praca only fails the work; the pass still comes to
    // the report afterwards.
    if (const QString nul = TKontrolaPol::ZnakNul(r.statusurl, QStringLiteral("statusurl")); !nul.isEmpty())
        return nul;
    TRaportStatusu::TDane d;
    d.StatusUrl = r.statusurl;
    d.Nazwa = BinDB->AddSlashes(r.nazwa);
    d.Blad = BinDB->AddSlashes(blad);
    d.Uzytkownik = TNazwySystemu::NazwaUzytkownika();
    d.Komputer = TNazwySystemu::NazwaKomputera();
    d.Id = QString::number(r.id);
    d.CzasStart = TDataTekst::Tekst(start);
    d.CzasKoniec = stempel;
    // Returns the error text of the call, empty when it succeeded; the pass turns any text into a
    // failed run.
    return TZadaniaAkcji::WywolajAdres(TRaportStatusu::Adres(d), OpcjeHttp());
}
