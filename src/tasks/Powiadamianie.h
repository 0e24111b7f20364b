#pragma once

#include "platform/Poczta.h"
#include "tasks/OpcjePowiadomien.h"
#include "tasks/record/WynikZadania.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class TBinDatabase;
struct TRekordZadania;
class TPingi;

// What reaches the people who are not at this computer after the tasks of a pass: pings of
// each task to its push monitor, the metrics file, the e-mail of the pass (and the silence
// alarm's), and the journal entry of a headless run. It lives for one pass on the runner
// thread; nothing here fails or delays a task: pings go out from a thread of their own, and
// an e-mail that cannot be sent waits in the data folder for the next pass.
class TPowiadamianie
{
public:
    // One run as the e-mail lists it.
    struct TWykonanie
    {
        qint64 Id = 0;
        QString Nazwa;
        QString Wynik;      // "Pozytywny", "Wykonano z ostrzeżeniami", "Negatywny", …, or the silence text
        QString Blad;       // the stored text of the run (the error, the warnings); empty for a success
        bool Udane = true;  // a success, with warnings or without
        QString Czas;       // the run stamp
        qint64 CzasMs = -1; // duration; -1 unknown
        qint64 Rozmiar = -1;
        bool Ok() const { return Udane; }
    };

    TPowiadamianie(TBinDatabase &DB, const QString &Ids, const TOpcjePowiadomien &Opcje);
    ~TPowiadamianie();
    TPowiadamianie(const TPowiadamianie &) = delete;
    TPowiadamianie &operator=(const TPowiadamianie &) = delete;

    void Start(const TRekordZadania &R);
    // After the run was stored.
    void Koniec(const TRekordZadania &R, const TWynikZadania &W, const QDateTime &Start,
                const QDateTime &Koniec, const QString &Stempel);
    static QString NazwaWyniku(TRodzajWyniku Rodzaj);
    // After the last task: the silence alarm, the e-mail and the pings still on their way.
    void KoniecPrzebiegu(const QString &Stempel);

    // The e-mail of a list of runs (the subject counts the failures).
    static TPoczta::TWiadomosc Tresc(const QList<TWykonanie> &Wykonania, const QString &Komputer,
                                     const QString &Naglowek = QString());
    static TPoczta::TSerwer Serwer(const TOpcjePowiadomien &O);
    // "Wyślij wiadomość próbną": empty when the server took it.
    static QString WyslijProbna(const TOpcjePowiadomien &O);
    // The address a task pings: its own "ping_url", else the common base with the task's name.
    static QString AdresPingu(const QString &Wlasny, const QString &Podstawa, const QString &NazwaBezpieczna);
    // Address + "/start" or "/fail" (before a query string); Rodzaj empty for success.
    static QByteArray AdresZdarzenia(const QString &Adres, const QString &Rodzaj);
    // The text of tormelin_backup.prom for the tasks of the installation.
    static QByteArray Metryki(TBinDatabase &DB, const QString &Ids);
    // Writes it into Folder through a temporary file and a rename; empty on success.
    static QString ZapiszMetryki(TBinDatabase &DB, const QString &Ids, const QString &Folder);

    static const QString KluczPingu;    // "ping_url"
    static const QString KluczCzasu;    // "last_duration_seconds"
    static const QString KluczRozmiaru; // "last_size_bytes"

private:
    void WyslijZaleglePoczty(const QString &Stempel);
    void Wyslij(const TPoczta::TWiadomosc &W, const QString &Stempel);
    QList<TWykonanie> NoweCisze();
    bool PodsumowanieDzienne(QList<TWykonanie> &Lista);
    QString FolderPoczty() const;
    qint64 Rozmiar(const TRekordZadania &R, const QString &Stempel) const;

    TBinDatabase &fDB;
    QString fIds;
    TOpcjePowiadomien fOpcje;
    QList<TWykonanie> fWykonania;
    std::unique_ptr<TPingi> fPingi;
};
