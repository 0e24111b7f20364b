#pragma once

#include "tasks/record/RekordHistorii.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <vector>


// The rows of the history list: id, task name, run time and result text ("Pozytywny" for a
// run without error text, "Negatywny" for a failed run whose error text is empty). Odd rows
// and the ordering column get their own background.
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
        // The row's status column: a run recorded as failed is never shown as a success,
        // even when its error text came out empty.
        bool status = false;
        QString Wynik() const;
        bool Sukces() const { return TRekordHistorii::Sukces(status ? 1 : 0, serror); }
    };

    explicit THistoriaModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void Wczytaj(const std::vector<TRekordHistorii> &wiersze);
    void Wyczysc();
    const QVector<TWiersz> &Wiersze() const { return fWiersze; }
    int WierszId(const QString &id) const;

    // The focused row shows an accent marker in column 0.
    void UstawBiezacy(int wiersz);
    void UstawKolumneSortowania(int kolumna);
    int KolumnaSortowania() const { return fKolumnaSortowania; }

private:
    QVector<TWiersz> fWiersze;
    int fKolumnaSortowania = -1;
    int fBiezacy = -1;
};
