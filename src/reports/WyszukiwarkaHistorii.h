#pragma once

#include "reports/ZapytanieHistorii.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

// What one reading of the history list found: the ids in list order and the chart's runs
// per day. Blad holds the database's message when the reading failed.
struct TWynikHistorii
{
    std::vector<qint64> Id;
    QVector<int> Sukcesy;
    QVector<int> Bledy;
    QVector<int> Ostrzezenia;
    // Set when the counts are per month of the whole history (no month chosen): the first one.
    bool Miesiecznie = false;
    QDate PoczatekWykresu;
    QString Blad;
};

// Reads the ids and the chart of a history query on one connection: the part of a reload
// that may take long. Returns false when Przerwij stopped it.
bool CzytajHistorie(TOdczytHistorii &Odczyt, const TZapytanieHistorii &Z, const QDate &MiesiacWykresu,
                    TWynikHistorii &Wynik);

// Runs history queries on a thread of its own with a connection of its own, so the window
// stays responsive. A new query supersedes the one still running: the older one is stopped
// at its next progress check and its result is never delivered.
class TWyszukiwarkaHistorii : public QObject
{
    Q_OBJECT
public:
    TWyszukiwarkaHistorii(const QString &PlikBazy, const QString &Ids, QObject *parent = nullptr);
    ~TWyszukiwarkaHistorii() override;

    // Starts a query and returns its number; Gotowe brings the result of the newest one only.
    quint64 Szukaj(const TZapytanieHistorii &Z, const QDate &MiesiacWykresu);
    // Drops the query still running: its result is never delivered.
    void Anuluj();
    bool Zajeta() const { return fOdebrane != fPokolenie.load(); }

signals:
    void Gotowe(quint64 Numer, std::shared_ptr<TWynikHistorii> Wynik);

private:
    QString fPlik;
    QString fIds;
    QThread *fWatek = nullptr;
    QObject *fPracownik = nullptr; // lives on fWatek
    std::shared_ptr<std::atomic<quint64>> fNajnowsze;
    std::atomic<quint64> fPokolenie{0};
    quint64 fOdebrane = 0;
    // Used on fWatek only; made there on the first query.
    std::shared_ptr<std::unique_ptr<TOdczytHistorii>> fOdczyt;
};
