/*
 * Tells the outside world how the tasks of one runner pass went: by ping, journal entry, metrics
 * file and e-mail. Start queues a ping before a task, and Koniec records the outcome, stores its
 * duration and size as task options, pings again and refreshes the metrics. KoniecPrzebiegu closes
 * the pass: it sends mail built from the collected runs, or from the history in daily mode, and
 * then waits for the queued pings. A mail that cannot be sent becomes a file in the mail folder
 * and is tried again at a later pass. Pings leave from a thread of their own; the rest runs in the
 * caller's thread.
 */
#include "tasks/Powiadamianie.h"

#include "platform/Dziennik.h"
#include "platform/Foldery.h"
#include "platform/NazwySystemu.h"
#include "platform/Ping.h"
#include "tasks/ZadaniaFolderow.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/OstatniWynik.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Zegar.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimeZone>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

const QString TPowiadamianie::KluczPingu = QStringLiteral("ping_url");
// Koniec writes this and the size below after a run, and Metryki reads both back, so the metrics
// also cover tasks that did not run in the current pass.
const QString TPowiadamianie::KluczCzasu = QStringLiteral("last_duration_seconds");
const QString TPowiadamianie::KluczRozmiaru = QStringLiteral("last_size_bytes");

namespace {

const QString kNazwaZdarzenia = QStringLiteral("Powiadomienie e-mail");
const QString kAlarmWyslany = QStringLiteral("alarm_mailed");

// A task without a good backup for too long, as a line of the e-mail.
TPowiadamianie::TWykonanie ZCiszy(const TCisza &c)
{
    // Wynik and Blad get the same text on purpose: Tresc prints Blad separately only where it
    // differs from Wynik.
    TPowiadamianie::TWykonanie w;
    w.Id = c.Id;
    w.Nazwa = c.Nazwa;
    w.Wynik = c.Tekst();
    w.Blad = c.Tekst();
    w.Udane = false;
    w.Czas = c.OstatniSukces;
    return w;
}

QString Bledow(int n)
{
    if (n == 1)
        return QStringLiteral("1 błąd");
    // Polish plural forms: 2 and 22 take "błędy", while 5, 12 and 112 take "błędów". The test on d
    // excludes 12 to 14, whose last digit alone would pick the wrong form.
    const int j = n % 10;
    const int d = n % 100;
    if (j >= 2 && j <= 4 && (d < 12 || d > 14))
        return QStringLiteral("%1 błędy").arg(n);
    return QStringLiteral("%1 błędów").arg(n);
}

QString Trwanie(qint64 ms)
{
    // A negative time means unknown and gives an empty text, which leaves the table cell in the
    // mail blank.
    if (ms < 0)
        return QString();
    // Rounded to the nearest second before the unit is chosen, so 59600 ms becomes 60 s and prints
    // as "1 min 0 s", never as "60 s". 3725000 ms gives "1 h 2 min".
    const qint64 s = (ms + 500) / 1000;
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg(s % 3600 / 60);
}

QString Wielkosc(qint64 b)
{
    if (b < 0)
        return QString();
    if (b < 1024)
        return QStringLiteral("%1 B").arg(b);
    const char *const jednostki[] = {"KiB", "MiB", "GiB", "TiB"};
    double w = double(b);
    // Starts at -1 because the first division leads to index 0, KiB. Values below 1024 have
    // already returned, so the loop runs at least once and i is a valid index afterwards. 1536
    // bytes give "1.5 KiB"; beyond TiB the number just grows.
    int i = -1;
    while (w >= 1024 && i < 3) {
        w /= 1024;
        ++i;
    }
    return QStringLiteral("%1 %2").arg(w, 0, 'f', 1).arg(QString::fromLatin1(jednostki[i]));
}

QString Ostatnie(const QString &tekst, int linie)
{
    const QStringList l = tekst.split(QLatin1Char('\n'));
    // With 30 lines and linie = 20 the text starts at line index 10; a shorter text is kept whole
    // because the start is held at 0.
    return l.mid(qMax<qsizetype>(0, l.size() - linie)).join(QLatin1Char('\n'));
}

qint64 Epoka(const QString &tekst)
{
    const std::optional<QDateTime> d = TDataTekst::Odczytaj(tekst);
    if (!d)
        return -1;
    // The stored text carries no zone, so its date and time are read as local time of this system
    // before being turned into Unix seconds. An unreadable text gives -1, which Metryki takes as
    // no value.
    return QDateTime(d->date(), d->time(), QTimeZone::systemTimeZone()).toSecsSinceEpoch();
}

QString Etykieta(const QString &s)
{
    QString w = s;
    // Backslashes must be doubled first; done later, this would also double the ones that the
    // quote and newline replacements add. A name a"b becomes a\"b. Without the escapes a task name
    // could end the label or the line early.
    w.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    w.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    w.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return w;
}

} // namespace

// The pings of one pass, in order, from one thread: /start of the next task may wait behind
// the success of the previous one, never the task itself.
class TPingi
{
public:
    // The thread starts at construction, so the object is created only when there is a first ping
    // to send.
    TPingi() : fWatek([this] { Petla(); }) {}
    // Blocks until the queue is empty: Petla returns only once fKoniec is set and nothing is left
    // to send. The notification also cuts short a pause between tries, so the remaining tries
    // follow one another without delay.
    ~TPingi()
    {
        {
            const std::lock_guard<std::mutex> l(fMuteks);
            fKoniec = true;
        }
        fZmiana.notify_all();
        fWatek.join();
    }
    void Dodaj(const QByteArray &url, const QByteArray &tresc)
    {
        {
            const std::lock_guard<std::mutex> l(fMuteks);
            fKolejka.emplace_back(url, tresc);
        }
        // Also wakes a thread pausing between tries, but its condition tests fKoniec alone, so a
        // new ping does not shorten that pause.
        fZmiana.notify_all();
    }

private:
    void Petla()
    {
        std::unique_lock<std::mutex> l(fMuteks);
        for (;;) {
            fZmiana.wait(l, [this] { return fKoniec || !fKolejka.empty(); });
            // The wait ends with an empty queue only when fKoniec is set, so pings queued before
            // the end are still sent.
            if (fKolejka.empty())
                return;
            // Copies rather than references: pop_front destroys the element on the next line.
            const auto [url, tresc] = fKolejka.front();
            fKolejka.pop_front();
            // Released while sending, so that Dodaj, and with it the runner, does not wait for the
            // network.
            l.unlock();
            // A monitor that is briefly away gets the ping a little later; three tries.
            for (int proba = 0; proba < 3; ++proba) {
                const QString blad = TPing::Wyslij(url, tresc);
                if (blad.isEmpty())
                    break;
                qWarning("Ping %s: %s", url.constData(), qUtf8Printable(blad));
                // The pause is 2 s after the first failure and 4 s after the second; after the
                // third the ping is dropped with the warning above.
                if (proba < 2) {
                    std::unique_lock<std::mutex> czekaj(fMuteks);
                    fZmiana.wait_for(czekaj, std::chrono::seconds(2 * (proba + 1)),
                                     [this] { return fKoniec; });
                }
            }
            // Both the wait condition and the queue are read under the lock, so it has to be held
            // again before the next turn.
            l.lock();
        }
    }

    std::mutex fMuteks;
    std::condition_variable fZmiana;
    std::deque<std::pair<QByteArray, QByteArray>> fKolejka;
    bool fKoniec = false;
    // Must stay the last member. Members are initialised in the order of declaration, and the
    // thread uses the mutex, the condition, the queue and fKoniec as soon as it starts.
    std::thread fWatek;
};

TPowiadamianie::TPowiadamianie(TBinDatabase &DB, const QString &Ids, const TOpcjePowiadomien &Opcje)
    : fDB(DB), fIds(Ids), fOpcje(Opcje)
{
}

// Defined here because destroying fPingi needs the full definition of TPingi. If KoniecPrzebiegu
// was not reached, this is where the remaining pings are waited for.
TPowiadamianie::~TPowiadamianie() = default;

QString TPowiadamianie::AdresPingu(const QString &Wlasny, const QString &Podstawa,
                                   const QString &NazwaBezpieczna)
{
    // The task's own address wins and is used without the name added. Otherwise the base loses its
    // trailing slashes and gets the lower-case name: base x// and name Dom give x/dom. An empty
    // result means that the task has no ping.
    if (!Wlasny.trimmed().isEmpty())
        return Wlasny.trimmed();
    if (Podstawa.trimmed().isEmpty())
        return QString();
    QString p = Podstawa.trimmed();
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p + QLatin1Char('/') + NazwaBezpieczna.toLower();
}

QByteArray TPowiadamianie::AdresZdarzenia(const QString &Adres, const QString &Rodzaj)
{
    QString a = Adres.trimmed();
    QString zapytanie;
    // The query is set aside so that the event ends up in the path and not behind the question
    // mark: a/b/?k=1 with "fail" becomes a/b/fail?k=1. An empty Rodzaj leaves the plain address,
    // a/b?k=1, which Koniec uses to report success.
    const qsizetype q = a.indexOf(QLatin1Char('?'));
    if (q >= 0) {
        zapytanie = a.mid(q);
        a.truncate(q);
    }
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    if (!Rodzaj.isEmpty())
        a += QLatin1Char('/') + Rodzaj;
    return (a + zapytanie).toUtf8();
}

void TPowiadamianie::Start(const TRekordZadania &R)
{
    // A notice that fails must not end the pass: the task itself is already stored.
    try {
        const QString adres = AdresPingu(TOpcjeZadan(fDB, fIds).Czytaj(R.id, KluczPingu),
                                         fOpcje.PodstawaPingow, R.NazwaBezpieczna());
        // The address may be any text someone typed in, so whatever is not http or https is
        // ignored without an error.
        if (adres.isEmpty()
            || !(adres.startsWith(QLatin1String("http://")) || adres.startsWith(QLatin1String("https://"))))
            return;
        // Created on demand, so a pass without pings starts no thread.
        if (!fPingi)
            fPingi = std::make_unique<TPingi>();
        fPingi->Dodaj(AdresZdarzenia(adres, QStringLiteral("start")), QByteArray());
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
}

// Measures what the run left at its destination. The archive or folder name is rebuilt from
// Stempel, so this must be the same stamp the run was given. Returns -1 when there is nothing to
// measure: another type of task, or a missing archive or folder. An existing folder without files
// gives 0.
qint64 TPowiadamianie::Rozmiar(const TRekordZadania &R, const QString &Stempel) const
{
    const QString cel =
        R.cel.trimmed().endsWith(QLatin1Char('/')) ? R.cel.trimmed() : R.cel.trimmed() + QLatin1Char('/');
    switch (R.Typ()) {
    case TTypZadania::Kompresuj:
    case TTypZadania::KompresujWgRozszerzenia: {
        const QFileInfo f(TKompresja::NazwaArchiwum(cel, R.NazwaBezpieczna(), Stempel));
        return f.isFile() ? f.size() : -1;
    }
    case TTypZadania::Kopiuj:
    case TTypZadania::Przenies:
    case TTypZadania::PrzeniesZawartosc: {
        const QString folder = TZadaniaFolderow::FolderDatowany(cel, R.NazwaBezpieczna(), Stempel);
        if (!QFileInfo(folder).isDir())
            return -1;
        qint64 razem = 0;
        // Hidden files count towards the size. Symbolic links are left out, so the size of what
        // they point to is not added.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            razem += it.fileInfo().size();
        }
        return razem;
    }
    default:
        return -1;
    }
}

QString TPowiadamianie::NazwaWyniku(TRodzajWyniku Rodzaj)
{
    // There is no default branch, so a compiler that checks switches over enums can point at a
    // result added later without a name.
    switch (Rodzaj) {
    case TRodzajWyniku::Sukces:
        return QStringLiteral("Pozytywny");
    case TRodzajWyniku::Ostrzezenia:
        return TWynikZadania::POCZATEK_OSTRZEZEN;
    case TRodzajWyniku::Blad:
        return QStringLiteral("Negatywny");
    case TRodzajWyniku::Przerwano:
        return QStringLiteral("Przerwano");
    case TRodzajWyniku::Pominieto:
        return QStringLiteral("Pominięto");
    }
    return QString();
}

// Call it once for a finished task, with the stamp the run used. A skipped task gets no duration,
// size or ping, but still enters the list for the mail and the journal.
void TPowiadamianie::Koniec(const TRekordZadania &R, const TWynikZadania &W, const QDateTime &Start,
                            const QDateTime &Koniec, const QString &Stempel)
{
    try {
        const TRodzajWyniku rodzaj = W.Rodzaj();
        const bool pominiety = rodzaj == TRodzajWyniku::Pominieto;
        TWykonanie w;
        w.Id = R.id;
        w.Nazwa = R.nazwa;
        w.Blad = W.Tekst();
        w.Udane = W.Ok();
        w.Wynik = NazwaWyniku(rodzaj);
        w.Czas = Stempel;
        if (!pominiety) {
            w.CzasMs = TZegar::Naiwny(Start).msecsTo(TZegar::Naiwny(Koniec));
            // Measuring may walk a whole directory tree, so it is done only after a success and
            // only when a mail or the metrics file can use the number.
            if (w.Udane && (fOpcje.PocztaUstawiona() || !fOpcje.FolderMetryk.isEmpty()))
                w.Rozmiar = Rozmiar(R, Stempel);
            TOpcjeZadan opcje(fDB, fIds);
            // A clock set back during the run can make the difference negative; it is then stored
            // as 0. 1500 ms is stored as "1.500", with a dot whatever the locale, because Metryki
            // copies this text unchanged into its output.
            opcje.Zapisz(R.id, KluczCzasu, QString::number(qMax<qint64>(0, w.CzasMs) / 1000.0, 'f', 3));
            opcje.Zapisz(R.id, KluczRozmiaru, w.Rozmiar >= 0 ? QString::number(w.Rozmiar) : QString());

            const QString adres =
                AdresPingu(opcje.Czytaj(R.id, KluczPingu), fOpcje.PodstawaPingow, R.NazwaBezpieczna());
            if (adres.startsWith(QLatin1String("http://")) || adres.startsWith(QLatin1String("https://"))) {
                if (!fPingi)
                    fPingi = std::make_unique<TPingi>();
                // The body holds the last 20 lines of the message, or the result's name when there
                // is no message, so a long error does not make a large request.
                fPingi->Dodaj(AdresZdarzenia(adres, w.Udane ? QString() : QStringLiteral("fail")),
                              (w.Blad.isEmpty() ? w.Wynik : Ostatnie(w.Blad, 20)).toUtf8());
            }
        }
        // Added before the journal and metrics steps, so an exception from either does not cost
        // the mail this run.
        fWykonania.append(w);
        // A skipped task is logged as a warning, never as an error, even if it does not count as
        // successful. Only a plain success is information; a success with warnings is a warning
        // too.
        if (fOpcje.Dziennik)
            TDziennik::Zapisz(
                !w.Udane && !pominiety            ? TDziennik::pBlad
                : rodzaj == TRodzajWyniku::Sukces ? TDziennik::pInformacja
                                                  : TDziennik::pOstrzezenie,
                QStringLiteral("%1 %2: %3").arg(R.id).arg(R.nazwa, w.Blad.isEmpty() ? w.Wynik : w.Blad), R.id,
                R.nazwa,
                rodzaj == TRodzajWyniku::Blad ? QStringLiteral("failed") : TOstatniWynik::Nazwa(rodzaj));
        // Written after each task as well as at the end of the pass, so the file keeps up during a
        // long pass.
        if (!fOpcje.FolderMetryk.isEmpty()) {
            const QString blad = ZapiszMetryki(fDB, fIds, fOpcje.FolderMetryk);
            if (!blad.isEmpty())
                qWarning("%s", qUtf8Printable(blad));
        }
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
}

// Returns the silences not yet mailed and marks them as mailed in the same step, so a second call
// returns nothing for them. The caller must therefore use the list.
QList<TPowiadamianie::TWykonanie> TPowiadamianie::NoweCisze()
{
    QList<TWykonanie> wynik;
    TOpcjeZadan opcje(fDB, fIds);
    const std::map<qint64, QString> wyslane = opcje.WartosciKlucza(kAlarmWyslany);
    for (const TCisza &c : TAlarmCiszy::Ciche(fDB, fIds, fOpcje.DniCiszy, TZegar::Teraz())) {
        // One mail per silence: a new success starts the count again.
        const QString znak = c.OstatniSukces.isEmpty() ? QStringLiteral("-") : c.OstatniSukces;
        const auto it = wyslane.find(c.Id);
        if (it != wyslane.end() && it->second == znak)
            continue;
        opcje.Zapisz(c.Id, kAlarmWyslany, znak);
        wynik.append(ZCiszy(c));
    }
    return wynik;
}

QString TPowiadamianie::FolderPoczty() const
{
    // There is no separator in between, so FolderDanych has to end with a slash.
    return fOpcje.FolderDanych + QStringLiteral("poczta/");
}

// Returns true at most once per calendar day, in the first pass at or after the set hour, and then
// fills Lista from the history. With GodzinaPodsumowania = 8 a pass at 7:59 returns false and one
// at 8:00 goes on.
bool TPowiadamianie::PodsumowanieDzienne(QList<TWykonanie> &Lista)
{
    const QDateTime teraz = TZegar::Teraz();
    if (teraz.time().hour() < fOpcje.GodzinaPodsumowania)
        return false;
    const QString znacznik = FolderPoczty() + QStringLiteral("podsumowanie");
    QFile f(znacznik);
    const QString dzis = teraz.date().toString(Qt::ISODate);
    // The marker file holds the date of the last summary. If it is missing or unreadable, the
    // summary counts as not yet made.
    if (f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()).trimmed() == dzis)
        return false;
    f.close();
    if (!TFoldery::UtworzFolderPrywatny(FolderPoczty()))
        return false;
    QSaveFile z(znacznik);
    // The marker is committed before the rows are collected. If it cannot be stored there is no
    // summary at all, since otherwise every later pass of the day would send another one.
    if (!z.open(QIODevice::WriteOnly) || z.write(dzis.toLatin1()) < 0 || !z.commit())
        return false;
    // The period is the 24 hours before this moment, not the calendar day: a summary made at 8:10
    // starts at 8:10 the day before. Rows with idb 0 stay out of it.
    const QString od = TDataTekst::Tekst(teraz.addDays(-1));
    for (const TRekordHistorii &h : TBazaZadan(fDB, fIds).Historia(
             QStringLiteral(" AND dt>='") + od + QStringLiteral("' AND idb<>0"), QStringLiteral("dt, id"))) {
        TWykonanie w;
        w.Id = h.idb;
        w.Nazwa = h.nazwa;
        const TRodzajWyniku rodzaj = TOstatniWynik::RodzajHistorii(h.status, h.serror);
        // Success with warnings counts as a success here, as it does in Metryki.
        w.Udane = rodzaj == TRodzajWyniku::Sukces || rodzaj == TRodzajWyniku::Ostrzezenia;
        w.Wynik = NazwaWyniku(rodzaj);
        w.Blad = h.serror;
        w.Czas = h.dt;
        Lista.append(w);
    }
    return true;
}

void TPowiadamianie::KoniecPrzebiegu(const QString &Stempel)
{
    // Repeated here although Koniec writes it too, so a pass in which no task ran also refreshes
    // the file.
    if (!fOpcje.FolderMetryk.isEmpty()) {
        const QString blad = ZapiszMetryki(fDB, fIds, fOpcje.FolderMetryk);
        if (!blad.isEmpty())
            qWarning("%s", qUtf8Printable(blad));
    }
    if (fOpcje.PocztaUstawiona() && fOpcje.Kiedy != TOpcjePowiadomien::kNigdy) {
        // Waiting mails go first. In the opposite order a mail that had just failed would already
        // lie in the folder and be tried again at once.
        WyslijZaleglePoczty(Stempel);
        QList<TWykonanie> lista;
        const QString komputer = TNazwySystemu::NazwaKomputera();
        if (fOpcje.Kiedy == TOpcjePowiadomien::kDzienne) {
            // The daily mail ignores fWykonania, because the day's runs may come from several
            // passes; the history has them all. It goes out even when the list is empty, and it
            // names the silent tasks each day, without the marks that NoweCisze keeps.
            if (PodsumowanieDzienne(lista)) {
                for (const TCisza &c : TAlarmCiszy::Ciche(fDB, fIds, fOpcje.DniCiszy, TZegar::Teraz()))
                    lista.append(ZCiszy(c));
                Wyslij(Tresc(lista, komputer, QStringLiteral("Podsumowanie dnia")), Stempel);
            }
        } else {
            lista = fWykonania + NoweCisze();
            const bool blad =
                std::any_of(lista.cbegin(), lista.cend(), [](const TWykonanie &w) { return !w.Ok(); });
            // An empty list sends nothing in either mode. Otherwise one result that is not Ok is
            // enough, and kKazde sends even without one.
            if (!lista.isEmpty() && (blad || fOpcje.Kiedy == TOpcjePowiadomien::kKazde))
                Wyslij(Tresc(lista, komputer), Stempel);
        }
    }
    // The pings still queued go out before the pass is over.
    fPingi.reset();
}

void TPowiadamianie::Wyslij(const TPoczta::TWiadomosc &W, const QString &Stempel)
{
    const QString blad = TPoczta::Wyslij(Serwer(fOpcje), W);
    if (blad.isEmpty())
        return;
    // Kept for the next pass; the history tells of it once.
    if (TFoldery::UtworzFolderPrywatny(FolderPoczty())) {
        // The characters ':' and ' ' are replaced to keep the file name simple, and the UUID keeps
        // two mails of the same second apart.
        QSaveFile f(FolderPoczty()
                    + TDataTekst::Tekst(TZegar::Teraz())
                          .replace(QLatin1Char(':'), QLatin1Char('-'))
                          .replace(QLatin1Char(' '), QLatin1Char('_'))
                    + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128)
                    + QStringLiteral(".json"));
        // Just the subject and the two bodies are stored. Server, password and recipients come
        // from the options in force when the mail is tried again, so corrected settings also help
        // the mails already waiting.
        const QByteArray dane = QJsonDocument(QJsonObject{{QStringLiteral("subject"), W.Temat},
                                                          {QStringLiteral("text"), W.Tekst},
                                                          {QStringLiteral("html"), W.Html}})
                                    .toJson(QJsonDocument::Compact);
        // With QSaveFile the file gets its final name only at commit, so WyslijZaleglePoczty
        // cannot pick up a half-written one.
        if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size() || !f.commit())
            qWarning("Nie można zapisać wiadomości do ponownego wysłania: %s",
                     qUtf8Printable(f.errorString()));
    }
    TBazaZadan(fDB, fIds).ZapiszZdarzenie(
        kNazwaZdarzenia,
        QStringLiteral("Nie wysłano wiadomości „%1”: %2. Ponowna próba przy następnym przebiegu.")
            .arg(W.Temat, blad),
        Stempel);
}

void TPowiadamianie::WyslijZaleglePoczty(const QString &Stempel)
{
    Q_UNUSED(Stempel);
    const QDir folder(FolderPoczty());
    // The pattern keeps the marker of the daily summary, which lies in the same folder, out of the
    // list.
    for (const QString &nazwa : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(folder.filePath(nazwa));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(f.read(16 * 1024 * 1024)).object();
        f.close();
        TPoczta::TWiadomosc w;
        w.Temat = o.value(QStringLiteral("subject")).toString();
        w.Tekst = o.value(QStringLiteral("text")).toString();
        w.Html = o.value(QStringLiteral("html")).toString();
        // Damaged JSON yields an empty object and so ends up here. The file is deleted, as it
        // would otherwise be read again in each pass with nothing to send.
        if (w.Temat.isEmpty() && w.Tekst.isEmpty()) {
            QFile::remove(folder.filePath(nazwa));
            continue;
        }
        // Still not reachable: the rest waits too, and the history already tells of it.
        if (!TPoczta::Wyslij(Serwer(fOpcje), w).isEmpty())
            return;
        // Deleted only after a successful sending: if the program stops in between, the mail goes
        // out twice rather than being lost.
        QFile::remove(folder.filePath(nazwa));
    }
}

TPoczta::TSerwer TPowiadamianie::Serwer(const TOpcjePowiadomien &O)
{
    TPoczta::TSerwer s;
    s.Adres = O.SerwerSmtp;
    s.Port = O.PortSmtp;
    s.Bezpieczenstwo = O.Bezpieczenstwo;
    s.Uzytkownik = O.Uzytkownik;
    s.Haslo = O.Haslo;
    s.Nadawca = O.Nadawca;
    s.Odbiorcy = O.Odbiorcy;
    return s;
}

// Builds the plain text and the HTML side by side from the same list, so a change to one row
// format usually needs the other. An empty Naglowek leaves its line out of both.
TPoczta::TWiadomosc TPowiadamianie::Tresc(const QList<TWykonanie> &Wykonania, const QString &Komputer,
                                          const QString &Naglowek)
{
    const int bledy =
        int(std::count_if(Wykonania.cbegin(), Wykonania.cend(), [](const TWykonanie &w) { return !w.Ok(); }));
    TPoczta::TWiadomosc m;
    m.Temat = QStringLiteral("Tormelin Backup: %1 — %2")
                  .arg(bledy == 0 ? QStringLiteral("wszystko w porządku") : Bledow(bledy), Komputer);
    QString tekst = QStringLiteral("Tormelin Backup — %1\n").arg(Komputer);
    if (!Naglowek.isEmpty())
        tekst += Naglowek + QLatin1Char('\n');
    tekst += QLatin1Char('\n');
    QString wiersze;
    for (const TWykonanie &w : Wykonania) {
        tekst += QStringLiteral("%1: %2\n").arg(w.Nazwa, w.Wynik);
        // A message equal to the result is not repeated. A run that is Ok can still carry a
        // message, its warnings, which is then labelled as remarks instead of an error. Further
        // lines of the message are indented to stay under the first.
        if (!w.Blad.isEmpty() && w.Blad != w.Wynik)
            tekst += (w.Ok() ? QStringLiteral("  Uwagi: %1\n") : QStringLiteral("  Błąd: %1\n"))
                         .arg(QString(w.Blad).replace(QLatin1Char('\n'), QStringLiteral("\n        ")));
        QStringList szczegoly;
        if (!w.Czas.isEmpty())
            szczegoly << QStringLiteral("czas %1").arg(w.Czas);
        // Negative means not known, so the detail is left out, while a real 0 is shown.
        if (w.CzasMs >= 0)
            szczegoly << QStringLiteral("trwało %1").arg(Trwanie(w.CzasMs));
        if (w.Rozmiar >= 0)
            szczegoly << QStringLiteral("rozmiar %1").arg(Wielkosc(w.Rozmiar));
        if (!szczegoly.isEmpty())
            tekst += QStringLiteral("  ") + szczegoly.join(QStringLiteral(", ")) + QLatin1Char('\n');
        // All values go in through one arg call, which replaces the markers in a single pass, so a
        // "%1" inside a task name stays plain text. Names and messages are escaped first and line
        // breaks replaced afterwards; the other way round, the break tags would be escaped as
        // well.
        wiersze +=
            QStringLiteral(
                "<tr class=\"%1\"><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td></tr>\n")
                .arg(w.Ok() ? QStringLiteral("ok") : QStringLiteral("blad"), w.Nazwa.toHtmlEscaped(),
                     w.Wynik.toHtmlEscaped(),
                     w.Blad.isEmpty() || w.Blad == w.Wynik
                         ? QString()
                         : w.Blad.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br />")),
                     w.Czas.toHtmlEscaped(), Trwanie(w.CzasMs), Wielkosc(w.Rozmiar));
    }
    m.Tekst = tekst;
    // The rows are inserted as they are because their cells were escaped above; subject, computer
    // name and heading are escaped here.
    m.Html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\"><title>%1</title>\n"
                       "<style>body{font-family:Segoe UI,Tahoma,sans-serif;font-size:10pt;color:#222}"
                       "h1{font-size:13pt;color:#2c4f7c}table{border-collapse:collapse}"
                       "th{background:#2c4f7c;color:#fff;text-align:left;padding:4px 8px}"
                       "td{border-bottom:1px solid #ddd;padding:4px 8px;vertical-align:top}"
                       "tr.blad td{color:#c80000}</style></head>\n<body><h1>%2</h1>%3\n"
                       "<table><tr><th>Zadanie</th><th>Wynik</th><th>Błąd</th><th>Czas</th><th>Trwanie</th>"
                       "<th>Rozmiar</th></tr>\n%4</table></body></html>\n")
            .arg(m.Temat.toHtmlEscaped(),
                 QStringLiteral("Tormelin Backup — %1").arg(Komputer).toHtmlEscaped(),
                 Naglowek.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(Naglowek.toHtmlEscaped()),
                 wiersze);
    return m;
}

// Sends with the options passed in and returns the error text, empty on success. Unlike Wyslij, a
// failure is neither kept for another try nor noted in the history; the caller is the one to show
// it.
QString TPowiadamianie::WyslijProbna(const TOpcjePowiadomien &O)
{
    const QString komputer = TNazwySystemu::NazwaKomputera();
    TPoczta::TWiadomosc m;
    m.Temat = QStringLiteral("Tormelin Backup: wiadomość próbna — %1").arg(komputer);
    m.Tekst =
        QStringLiteral("Tormelin Backup — %1\n\nTo jest wiadomość próbna. Jeśli ją widzisz, powiadomienia "
                       "e-mail działają.\n")
            .arg(komputer);
    m.Html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\"></head><body>"
                       "<h1 style=\"font-size:13pt;color:#2c4f7c\">Tormelin Backup — %1</h1>"
                       "<p>To jest wiadomość próbna. Jeśli ją widzisz, powiadomienia e-mail działają.</p>"
                       "</body></html>\n")
            .arg(komputer.toHtmlEscaped());
    return TPoczta::Wyslij(Serwer(O), m);
}

// Produces the Prometheus text format from the database alone, without the state of the current
// pass, which is why it can be static.
QByteArray TPowiadamianie::Metryki(TBinDatabase &DB, const QString &Ids)
{
    TBazaZadan baza(DB, Ids);
    TOpcjeZadan opcje(DB, Ids);
    const std::map<qint64, TBazaZadan::TCzasyWykonan> czasy = baza.CzasyWykonan();
    const std::map<qint64, QString> trwanie = opcje.WartosciKlucza(KluczCzasu);
    const std::map<qint64, QString> rozmiar = opcje.WartosciKlucza(KluczRozmiaru);
    struct TMetryka
    {
        const char *Nazwa;
        const char *Opis;
        QStringList Wiersze;
    };
    // The loop below fills these by position, m[0] to m[4], so a new metric belongs at the end or
    // the indexes have to change with it.
    TMetryka m[] = {
        {"tormelin_backup_last_success_timestamp_seconds",
         "Time of the last successful run of the task.",
         {}},
        {"tormelin_backup_last_run_timestamp_seconds", "Time the last run of the task ended.", {}},
        {"tormelin_backup_last_duration_seconds", "Duration of the last run of the task.", {}},
        {"tormelin_backup_last_size_bytes", "Size of the copy or archive the last successful run made.", {}},
        {"tormelin_backup_last_run_ok", "1 when the last run of the task succeeded, 0 when it failed.", {}},
    };
    for (const TRekordZadania &r : baza.Wszystkie()) {
        const QString typ = TKody::TypNazwaListy(r.typ).isEmpty() ? TKody::TypNazwaEdytora(r.typ)
                                                                  : TKody::TypNazwaListy(r.typ);
        const QString etykiety = QStringLiteral("{task=\"%1\",id=\"%2\",type=\"%3\"}")
                                     .arg(Etykieta(r.nazwa))
                                     .arg(r.id)
                                     .arg(Etykieta(typ));
        const auto c = czasy.find(r.id);
        // A task that never succeeded gets no line at all rather than a time of 0, which would
        // read as a success in 1970.
        if (c != czasy.end() && Epoka(c->second.OstatniSukces) >= 0)
            m[0].Wiersze << etykiety + QLatin1Char(' ') + QString::number(Epoka(c->second.OstatniSukces));
        const std::optional<TRodzajWyniku> wynik = TOstatniWynik::Rodzaj(r.serror, r.dtk);
        // The time of the last run and its outcome appear together or not at all, so one can be
        // read with the other.
        if (wynik && Epoka(r.dtk) >= 0) {
            m[1].Wiersze << etykiety + QLatin1Char(' ') + QString::number(Epoka(r.dtk));
            // Warnings count as 1. Whatever else Rodzaj returns, including an interrupted or
            // skipped run, counts as 0.
            m[4].Wiersze << etykiety
                                + (*wynik == TRodzajWyniku::Sukces || *wynik == TRodzajWyniku::Ostrzezenia
                                       ? QStringLiteral(" 1")
                                       : QStringLiteral(" 0"));
        }
        if (const auto t = trwanie.find(r.id); t != trwanie.end())
            m[2].Wiersze << etykiety + QLatin1Char(' ') + t->second;
        if (const auto s = rozmiar.find(r.id); s != rozmiar.end())
            m[3].Wiersze << etykiety + QLatin1Char(' ') + s->second;
    }
    QByteArray wynik;
    for (const TMetryka &k : m) {
        // The HELP and TYPE lines are written even for a metric that has no values yet.
        wynik += QByteArray("# HELP ") + k.Nazwa + ' ' + k.Opis + "\n# TYPE " + k.Nazwa + " gauge\n";
        for (const QString &w : k.Wiersze)
            wynik += QByteArray(k.Nazwa) + w.toUtf8() + '\n';
    }
    // The constant 1 means something because the database reads above have succeeded by now; if
    // one throws, ZapiszMetryki does not reach its write and the previous file stays.
    wynik += "# HELP tormelin_backup_up 1 when the program read its task database.\n"
             "# TYPE tormelin_backup_up gauge\ntormelin_backup_up 1\n";
    return wynik;
}

// Returns the error text, empty on success. Database errors are not turned into text but pass
// through as exceptions.
QString TPowiadamianie::ZapiszMetryki(TBinDatabase &DB, const QString &Ids, const QString &Folder)
{
    const QByteArray dane = Metryki(DB, Ids);
    const QString plik = QDir(Folder).filePath(QStringLiteral("tormelin_backup.prom"));
    // The collector must never read half a file: a temporary name it skips (not *.prom),
    // then a rename.
    QSaveFile f(plik);
    // The checks run in order and stop at the first failure, so commit is not reached after a
    // short write and the old file remains in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size() || !f.commit())
        return QStringLiteral("Nie można zapisać pliku metryk %1: %2").arg(plik, f.errorString());
    // Group and others get read access so that a collector running under another account can open
    // the file.
    QFile::setPermissions(plik, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    return QString();
}
