#include "reports/HistoriaModel.h"

#include "reports/ZapytanieHistorii.h"

#include <QBrush>
#include <QColor>

QString THistoriaModel::TWiersz::Wynik() const
{
    if (!serror.isEmpty())
        return serror;
    return Sukces() ? QStringLiteral("Pozytywny") : QStringLiteral("Negatywny");
}

THistoriaModel::THistoriaModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int THistoriaModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fWiersze.size();
}

int THistoriaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TZapytanieHistorii::kLiczbaKolumn;
}

QVariant THistoriaModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= fWiersze.size())
        return QVariant();
    const TWiersz &w = fWiersze.at(index.row());
    const int k = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (k) {
        case TZapytanieHistorii::kId:
            return w.id;
        case TZapytanieHistorii::kNazwa:
            return w.nazwa;
        case TZapytanieHistorii::kData:
            return w.dt;
        case TZapytanieHistorii::kWynik:
            return w.Wynik();
        default:
            return QVariant();
        }
    case Qt::BackgroundRole:
        if (k == TZapytanieHistorii::kZnacznik)
            return index.row() == fBiezacy ? QVariant(QBrush(QColor(173, 216, 95))) : QVariant();
        if (index.row() % 2 == 1)
            return QBrush(QColor(245, 245, 245));
        if (k == fKolumnaSortowania)
            return QBrush(QColor(247, 247, 247));
        return QVariant();
    case Qt::ForegroundRole:
        if (k == TZapytanieHistorii::kWynik && !w.Sukces())
            return QBrush(QColor(176, 0, 0));
        return QVariant();
    case Qt::TextAlignmentRole:
        if (k == TZapytanieHistorii::kId)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant THistoriaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TZapytanieHistorii::kId:
        return QStringLiteral("ID");
    case TZapytanieHistorii::kNazwa:
        return QStringLiteral("Nazwa");
    case TZapytanieHistorii::kData:
        return QStringLiteral("Data operacji");
    case TZapytanieHistorii::kWynik:
        return QStringLiteral("Wynik");
    default:
        return QString();
    }
}

Qt::ItemFlags THistoriaModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void THistoriaModel::Wczytaj(const std::vector<TRekordHistorii> &wiersze)
{
    beginResetModel();
    fBiezacy = -1;
    fWiersze.clear();
    fWiersze.reserve(int(wiersze.size()));
    for (const TRekordHistorii &h : wiersze) {
        TWiersz w;
        w.id = QString::number(h.id);
        w.nazwa = h.nazwa;
        w.dt = h.dt;
        w.serror = h.serror;
        w.status = h.status != 0;
        fWiersze.push_back(std::move(w));
    }
    endResetModel();
}

void THistoriaModel::Wyczysc()
{
    beginResetModel();
    fBiezacy = -1;
    fWiersze.clear();
    endResetModel();
}

int THistoriaModel::WierszId(const QString &id) const
{
    for (int i = 0; i < fWiersze.size(); ++i)
        if (fWiersze.at(i).id == id)
            return i;
    return -1;
}

void THistoriaModel::UstawBiezacy(int wiersz)
{
    const int stary = fBiezacy;
    fBiezacy = wiersz;
    for (int w : {stary, wiersz})
        if (w >= 0 && w < fWiersze.size())
            emit dataChanged(index(w, 0), index(w, 0), {Qt::BackgroundRole});
}

void THistoriaModel::UstawKolumneSortowania(int kolumna)
{
    fKolumnaSortowania = kolumna;
    if (!fWiersze.isEmpty())
        emit dataChanged(index(0, 0), index(fWiersze.size() - 1, columnCount() - 1), {Qt::BackgroundRole});
}
