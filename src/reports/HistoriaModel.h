#pragma once

#include "tasks/record/RekordHistorii.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>

#include <deque>
#include <functional>
#include <vector>

// The rows of the history list: id, task name, run time and result text ("Pozytywny" for a
// run without error text, "Negatywny" for a failed run whose error text is empty). The model
// holds only the ids of the listed runs; their texts are read a page at a time as the view
// asks for them, and only the pages seen last are kept. Colours come from the palette.
class THistoriaModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct TWiersz
    {
        QString id;
        QString nazwa;
        QString dt;
        QString serror;
        qint64 idb = 0;
        // The row's status column: a run recorded as failed is never shown as a success,
        // even when its error text came out empty.
        int status = 0;
        QString Wynik() const;
        bool Sukces() const { return TRekordHistorii::Sukces(status, serror); }
        TRodzajWyniku Rodzaj() const;
    };
    // Reads the runs with these ids, in this order (an id no longer stored is left out).
    using TCzytnik = std::function<std::vector<TRekordHistorii>(const std::vector<qint64> &)>;

    static constexpr int RozmiarStrony = 200;
    static constexpr int LiczbaStron = 16;

    explicit THistoriaModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void UstawCzytnik(TCzytnik czytnik) { fCzytnik = std::move(czytnik); }
    // The listed runs, in list order.
    void UstawIdentyfikatory(std::vector<qint64> id);
    void Wyczysc();
    // One row; read from the database unless its page is at hand.
    TWiersz Wiersz(int wiersz) const;
    // Every listed row (reads them all: for printing and small lists).
    QVector<TWiersz> Wiersze() const;
    qint64 Identyfikator(int wiersz) const { return fId.at(std::size_t(wiersz)); }
    int WierszId(const QString &id) const;
    // Pages read from the database since the list was set (for checks of the paging).
    int OdczytaneStrony() const { return fOdczytaneStrony; }

    // The focused row shows an accent marker in column 0.
    void UstawBiezacy(int wiersz);
    void UstawKolumneSortowania(int kolumna);
    int KolumnaSortowania() const { return fKolumnaSortowania; }

private:
    const QVector<TWiersz> &Strona(int strona) const;

    TCzytnik fCzytnik;
    std::vector<qint64> fId;
    mutable QHash<int, QVector<TWiersz>> fStrony;
    mutable std::deque<int> fKolejnosc; // pages kept, oldest first
    mutable int fOdczytaneStrony = 0;
    int fKolumnaSortowania = -1;
    int fBiezacy = -1;
};
