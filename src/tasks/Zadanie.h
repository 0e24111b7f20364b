#pragma once

#include "storage/Ustawienia.h"
#include "tasks/OpcjePowiadomien.h"
#include "tasks/ZadaniaAkcji.h"
#include "tasks/archive/Kompresja.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

class TBinDatabase;
class TBazaZadan;
struct TRekordZadania;
class TGospodarzZadania;
class TLicznikPostepu;
class TPowiadamianie;

// What a pass reads from the application core, copied when the runner is created. The
// settings start at config.ini's defaults.
struct TParametryZadania
{
    QString IDSYSTEMU;
    int OpcTolerancja = TUstawienia::Tolerance.Domyslna; // hours
    int OpcLimit = TUstawienia::Limit.Domyslna;          // archives kept per compression task
    // Unchanged files copied from the task's last archive.
    bool OpcPonowneUzycie = TUstawienia::ArchiveReuse.Domyslna;
    int OpcZalegle = TUstawienia::MissedRuns.Domyslna; // TKody::ZALEGLE_*: tasks beyond the tolerance
    long HttpPolaczenieMs = 30000;
    long HttpCaloscMs = 300000;
    // A batch script still running then is left so; 0: no bound.
    qint64 LimitKoduWsadowegoMs = 60000LL * TUstawienia::BatchTimeout.Domyslna;
    bool OpcSprawdzanieArchiwow = TUstawienia::ArchiveVerify.Domyslna != 0; // read back before the name
    int OpcSprawdzanieKopii = TUstawienia::CopyVerify.Domyslna;             // 0 off, 1 sizes, 2 contents
    // Days between checks of a task's older archives; 0 never.
    int OpcStareArchiwaDni = TUstawienia::VerifyOldDays.Domyslna;
    qint64 LimitStarychMs = 60000; // work on older archives after one run
    // Look for waiting tasks whose planned time cannot be read (Zalegle()). The window, which
    // runs a pass every second and shows no such list, leaves this query out.
    bool SzukajNieczytelnych = true;
    QString PlikUstawien;      // config.ini: the secret store's fallback file beside it
    qint64 LimitWysylania = 0; // "Limit wysyłania" of copies off the machine, KiB/s; 0 none
    TOpcjePowiadomien Powiadomienia;
    // Told on the runner thread after each run is stored (the headless --json lines).
    std::function<void(const TRekordZadania &, const TWynikZadania &, const QDateTime &Start,
                       const QDateTime &Koniec)>
        PoZadaniu;
};

// A task of the pass that failed, whose planned time was missed (Pominiety), or that finished
// with warnings (Uwagi; Blad is then the stored text that names them).
struct TNiepowodzenie
{
    qint64 Id = 0;
    QString Nazwa;
    QString Blad;
    bool Pominiety = false;
    QStringList Uwagi;
};

// The task runner: one pass over dkt_backups on a thread of its own. Create it, set
// WykonajZadanie for an on-demand pass (or leave it empty for a periodic one), start().
// Przerwij() stops the pass between tasks, between the files of a copy, within an archive
// and in a batch script (whose process group it ends); the task it cuts off is completed as
// failed with the reason, without its partial copy or archive. The owner deletes the object after finished().
// The destructor of a runner still running requests the stop and waits for it, so a host
// whose calls block on the window thread must not destroy it there while it runs.
class TZadanie : public QThread
{
    Q_OBJECT
public:
    TZadanie(TBinDatabase *B, TGospodarzZadania *host, const TParametryZadania &p, QObject *parent = nullptr);
    ~TZadanie() override;

    // id of the single task to execute on demand; empty for a periodic pass.
    QString WykonajZadanie;
    // ids (separated by ",", or "*" for every one) of compression tasks whose archives are
    // checked instead of a pass: the result is a history row of each task, which otherwise stays
    // as it is.
    QString SprawdzArchiwa;

    // Convenience starters.
    void UruchomOkresowy();
    void UruchomNaZadanie(const QString &id);
    void UruchomSprawdzenie(const QString &id);

    // After the pass: the failure that ended it early (a database failure), else empty.
    QString BladPrzebiegu() const;
    // After the pass: how many tasks it executed.
    int WykonaneZadania() const { return fWykonane.load(); }
    // After the pass: one line per executed task that failed or was stopped
    // ("id nazwa: error text").
    QStringList BledyZadan() const { return fBledyZadan; }
    // After the pass: "id nazwa" of every executed task that succeeded, in pass order.
    QStringList Pozytywne() const { return fPozytywne; }
    // After an archive check: how many archives were read to the end.
    int SprawdzoneArchiwa() const { return fSprawdzoneArchiwa.load(); }
    // After the pass: every task that failed or was missed, in pass order. A task stopped on
    // request is no failure and is not among them.
    QList<TNiepowodzenie> Niepowodzenia() const { return fNiepowodzenia; }
    // After the pass: every task that finished with warnings, in pass order.
    QList<TNiepowodzenie> Ostrzezenia() const { return fOstrzezenia; }
    // After a periodic pass: the waiting tasks it left untouched that no periodic pass will
    // execute (a planned time that cannot be read, or one beyond the tolerance that the
    // setting keeps as it is). They are found again on every pass.
    QList<TNiepowodzenie> Zalegle() const { return fZalegle; }

    // Asks the pass to stop; the running task ends with `powod` as its error text.
    void Przerwij(const QString &powod = TWynikZadania::POWOD_UZYTKOWNIKA);

    // The periodic pass's query text.
    static QString ZapytanieOkresowe(const QString &IDSYSTEMU, const QString &stempel);
    // The due test on wall-clock values (TZegar): planned time reached and not more than the
    // tolerance (in clock hours) in the past.
    static bool Nalezne(const QDateTime &planowany, int tolerancjaGodzin);
    // What the periodic pass will do with a task planned at `termin` when that time has already
    // passed (as the editor asks before saving it); empty when it has not.
    static QString OpisDatyWstecznej(const QDateTime &termin, int cykl, int tolerancjaGodzin, int zalegle);
    // The error text of a run skipped because its planned time lies beyond the tolerance.
    static QString TekstPominiecia(const QDateTime &planowany, int tolerancjaGodzin);
    // When a periodic pass acts on a waiting task planned at `planowany` (wall-clock values,
    // TZegar), seen at `teraz`: its planned time, or nothing when no periodic pass will (beyond
    // the tolerance with a setting that leaves it as it is).
    static std::optional<QDateTime> TerminPrzebiegu(const QDateTime &planowany, int cykl, int typ,
                                                    const TParametryZadania &p, const QDateTime &teraz);
    // The "Zaległe zadania" choice as it applies to a task of type `typ`: a message or a power
    // action at an hour long gone would be a fault, so those are moved on instead of caught up.
    static int RegulaZaleglych(int zalegle, int typ);
    // The earliest of those times among the waiting tasks; nothing when no task waits for a
    // periodic pass. A host starts a periodic pass only once this time has come.
    static std::optional<QDateTime> NajblizszyPrzebieg(TBazaZadan &baza, const TParametryZadania &p);
    // The error text of a run cut off because the program ended during it.
    static QString TekstPrzerwaniaProgramu();
    // Tasks a process that died left marked as running, by id: each such run gets its failed
    // history row (once) and its unfinished work in the target is removed. The status stays
    // for the caller to settle. Only a caller that holds the pass lock may call it.
    static std::vector<TRekordZadania> OdnotujPrzerwane(TBazaZadan &baza);

protected:
    void run() override;

private:
    void Przebieg();
    void Sprawdzenie();
    void SprawdzenieZadania(TBazaZadan &baza, const TRekordZadania &r);
    TWynikZadania Praca(const TRekordZadania &r, const QString &stempel, const QString &nazwaBezpieczna);
    QString WyslijRaport(const TRekordZadania &r, const QString &blad, const QDateTime &start,
                         const QString &stempel);
    TZadaniaAkcji::TOpcjeHttp OpcjeHttp() const;
    // After a compression task's archive got its final name: its copy off the machine, when the
    // task has one; the outcome joins the task's.
    void KopiaPozaKomputerem(const TRekordZadania &r, TKompresja::TWynik &w,
                             const std::function<bool()> &przerwij, TLicznikPostepu *postep);
    QString PowodPrzerwania() const;
    void SzukajNieczytelnych(TBazaZadan &baza);

    TBinDatabase *BinDB;
    TGospodarzZadania *fHost;
    TPowiadamianie *fPowiadamianie = nullptr; // for the length of a pass
    TParametryZadania fParametry;
    QString fBladPrzebiegu;
    QStringList fBledyZadan;
    QStringList fPozytywne;
    QList<TNiepowodzenie> fNiepowodzenia;
    QList<TNiepowodzenie> fOstrzezenia;
    QList<TNiepowodzenie> fZalegle;
    mutable QMutex fMutexPrzerwania;
    QString fPowodPrzerwania; // under fMutexPrzerwania: set from another thread
    std::atomic<int> fWykonane{0};
    std::atomic<int> fSprawdzoneArchiwa{0};
};
