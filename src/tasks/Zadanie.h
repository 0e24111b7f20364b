#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class TBinDatabase;
class TGospodarzZadania;

// What a pass reads from the application core, copied when the runner is created.
struct TParametryZadania {
    QString IDSYSTEMU;
    int OpcTolerancja = 3;  // hours
    int OpcLimit = 30;      // archives kept per compression task
    long HttpPolaczenieMs = 30000;
    long HttpCaloscMs = 300000;
};

// The task runner: one pass over dkt_backups on a thread of its own. Create it, set
// WykonajZadanie for an on-demand pass (or leave it empty for a periodic one), start().
// requestInterruption() stops the pass between tasks and between the files of a copy;
// an abandoned task stays in status 1. The owner deletes the object after finished().
class TZadanie : public QThread
{
    Q_OBJECT
public:
    TZadanie(TBinDatabase *B, TGospodarzZadania *host, const TParametryZadania &p,
             QObject *parent = nullptr);
    ~TZadanie() override;

    // id of the single task to execute on demand; empty for a periodic pass.
    QString WykonajZadanie;

    // Convenience starters.
    void UruchomOkresowy();
    void UruchomNaZadanie(const QString &id);

    // After the pass: the failure that ended it early (a database failure), else empty.
    QString BladPrzebiegu() const;
    // After the pass: how many tasks it executed.
    int WykonaneZadania() const { return fWykonane.load(); }

protected:
    void run() override;

private:
    TBinDatabase *BinDB;
    TGospodarzZadania *fHost;
    TParametryZadania fParametry;
    QString fBladPrzebiegu;
    std::atomic<int> fWykonane{0};
};
