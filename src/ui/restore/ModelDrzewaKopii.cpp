/*
 * Serves a backup's tree to Qt views without building any items of its own. Ustaw installs the
 * tree, and from then on an index carries its node number in internalId, so Wezel and Indeks
 * translate between the two while index, parent and rowCount ask the tree directly. The root node
 * has no index of its own: an invalid index stands for it in both directions. With no tree set the
 * model has no rows and data gives nothing.
 */
#include "ui/restore/ModelDrzewaKopii.h"

#include "tasks/record/RozmiarTekst.h"
#include "ui/common/Jezyk.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QStyle>

TModelDrzewaKopii::TModelDrzewaKopii(QObject *parent) : QAbstractItemModel(parent) {}

// Swaps the whole tree inside a model reset, because views hold indexes with node numbers of the
// old tree that mean nothing in the new one. Null empties the model.
void TModelDrzewaKopii::Ustaw(std::shared_ptr<const TDrzewoKopii> Drzewo)
{
    beginResetModel();
    fDrzewo = std::move(Drzewo);
    endResetModel();
}

std::uint32_t TModelDrzewaKopii::Wezel(const QModelIndex &Indeks) const
{
    return Indeks.isValid() ? static_cast<std::uint32_t>(Indeks.internalId()) : TDrzewoKopii::KORZEN;
}

QModelIndex TModelDrzewaKopii::Indeks(std::uint32_t W) const
{
    if (!fDrzewo || W == TDrzewoKopii::KORZEN || W >= fDrzewo->Liczba())
        return QModelIndex();
    return createIndex(static_cast<int>(fDrzewo->Pozycja(W)), 0, static_cast<quintptr>(W));
}

QModelIndex TModelDrzewaKopii::index(int row, int column, const QModelIndex &parent) const
{
    if (!fDrzewo || row < 0 || column < 0 || column >= kLiczbaKolumn)
        return QModelIndex();
    const std::uint32_t R = Wezel(parent);
    if (static_cast<std::uint32_t>(row) >= fDrzewo->LiczbaDzieci(R))
        return QModelIndex();
    return createIndex(row, column,
                       static_cast<quintptr>(fDrzewo->Dziecko(R, static_cast<std::uint32_t>(row))));
}

QModelIndex TModelDrzewaKopii::parent(const QModelIndex &child) const
{
    if (!fDrzewo || !child.isValid())
        return QModelIndex();
    const std::uint32_t R = fDrzewo->Rodzic(Wezel(child));
    // Children of the root are top-level rows, and Qt expects the parent of those to be an invalid
    // index.
    if (R == TDrzewoKopii::KORZEN)
        return QModelIndex();
    return createIndex(static_cast<int>(fDrzewo->Pozycja(R)), 0, static_cast<quintptr>(R));
}

int TModelDrzewaKopii::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children; by Qt's convention the other cells of a row report none.
    if (!fDrzewo || (parent.isValid() && parent.column() != 0))
        return 0;
    return static_cast<int>(fDrzewo->LiczbaDzieci(Wezel(parent)));
}

int TModelDrzewaKopii::columnCount(const QModelIndex &) const
{
    return kLiczbaKolumn;
}

bool TModelDrzewaKopii::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QString TModelDrzewaKopii::Rozmiar(qint64 Bajty)
{
    // A negative size gives an empty text rather than a number.
    return Bajty < 0 ? QString() : TekstRozmiaru(Bajty, TJezyk::Lokalizacja());
}

QString TModelDrzewaKopii::Czas(std::int64_t CzasNs)
{
    // Whole milliseconds are kept: 1500000000 ns becomes 1500 ms, one second and a half after the
    // epoch, shown in local time without the fraction.
    return QDateTime::fromMSecsSinceEpoch(CzasNs / 1000000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant TModelDrzewaKopii::data(const QModelIndex &index, int role) const
{
    if (!fDrzewo || !index.isValid())
        return QVariant();
    const std::uint32_t W = Wezel(index);
    const bool Folder = fDrzewo->Rodzaj(W) == TWpisKopii::TRodzaj::Folder;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case kNazwa:
            return fDrzewo->Nazwa(W);
        case kRozmiar:
            return Folder ? QString() : Rozmiar(static_cast<qint64>(fDrzewo->Rozmiar(W)));
        case kCzas:
            // A time of 0 leaves the cell blank instead of showing a 1970 date.
            return fDrzewo->CzasNs(W) ? Czas(fDrzewo->CzasNs(W)) : QString();
        default:
            return QVariant();
        }
    }
    if (role == Qt::DecorationRole && index.column() == kNazwa) {
        const QStyle *S = QApplication::style();
        return S->standardIcon(Folder                                            ? QStyle::SP_DirIcon
                               : fDrzewo->Rodzaj(W) == TWpisKopii::TRodzaj::Link ? QStyle::SP_FileLinkIcon
                                                                                 : QStyle::SP_FileIcon);
    }
    if (role == Qt::TextAlignmentRole && index.column() == kRozmiar)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant TModelDrzewaKopii::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case kNazwa:
        return tr("Nazwa");
    case kRozmiar:
        return tr("Rozmiar");
    case kCzas:
        return tr("Zmodyfikowano");
    default:
        return QVariant();
    }
}
