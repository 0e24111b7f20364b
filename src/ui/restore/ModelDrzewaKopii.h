#pragma once

#include "tasks/restore/DrzewoKopii.h"

#include <QAbstractItemModel>

#include <memory>

// The contents of one backup for a tree view: rows come straight from the packed tree, so a
// folder of a hundred thousand files costs the view nothing until it is scrolled to.
class TModelDrzewaKopii : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum TKolumna {
        kNazwa,
        kRozmiar,
        kCzas,
        kLiczbaKolumn
    };

    explicit TModelDrzewaKopii(QObject *parent = nullptr);
    void Ustaw(std::shared_ptr<const TDrzewoKopii> Drzewo);
    [[nodiscard]] const TDrzewoKopii *Drzewo() const { return fDrzewo.get(); }
    // The node of an index (the root for an invalid one).
    [[nodiscard]] std::uint32_t Wezel(const QModelIndex &Indeks) const;
    // The index of a node (invalid for the root).
    [[nodiscard]] QModelIndex Indeks(std::uint32_t Wezel) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString Rozmiar(qint64 Bajty);
    static QString Czas(std::int64_t CzasNs);

private:
    std::shared_ptr<const TDrzewoKopii> fDrzewo;
};
