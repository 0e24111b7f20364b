/*
 * Serves the history list to a table view from a vector of run ids, turning ids into text rows
 * only when they are asked for. data() goes through Wiersz() to Strona(), which reads a whole page
 * with the callback set by UstawCzytnik and keeps it in a small cache. The cache is mutable
 * because const methods fill it. It is keyed by page number, so it is valid only for the current
 * id list, and UstawIdentyfikatory replaces ids and cache together in one model reset.
 */
#include "reports/HistoriaModel.h"

#include "reports/ZapytanieHistorii.h"
#include "tasks/record/OstatniWynik.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>

#include <algorithm>

namespace {

THistoriaModel::TWiersz Wiersz(const TRekordHistorii &h)
{
    THistoriaModel::TWiersz w;
    w.id = QString::number(h.id);
    w.nazwa = h.nazwa;
    w.dt = h.dt;
    w.serror = h.serror;
    w.idb = h.idb;
    w.status = h.status;
    return w;
}

bool CiemneTlo(const QPalette &p)
{
    // Lightness runs from 0 to 255, so 128 parts dark themes from light ones; data() takes
    // brighter warning and error colours on a dark base.
    return p.color(QPalette::Base).lightness() < 128;
}

// A shade of the base colour moved a few steps towards the text colour.
QColor Odcien(const QPalette &p, int promile)
{
    const QColor b = p.color(QPalette::Base);
    const QColor t = p.color(QPalette::Text);
    // Whole-number steps in thousandths: base 255, text 0 and promile 40 give 255 - 10 = 245. With
    // a dark base and light text the same formula brightens.
    auto mix = [promile](int x, int y) { return x + (y - x) * promile / 1000; };
    return QColor(mix(b.red(), t.red()), mix(b.green(), t.green()), mix(b.blue(), t.blue()));
}

} // namespace

TRodzajWyniku THistoriaModel::TWiersz::Rodzaj() const
{
    return TOstatniWynik::RodzajHistorii(status, serror);
}

QString THistoriaModel::TWiersz::Wynik() const
{
    if (!serror.isEmpty())
        return serror;
    // TWiersz is not a QObject and has no tr(), so the model's translation context is named
    // explicitly.
    return Sukces() ? QCoreApplication::translate("THistoriaModel", "Pozytywny")
                    : QCoreApplication::translate("THistoriaModel", "Negatywny");
}

THistoriaModel::THistoriaModel(QObject *parent) : QAbstractTableModel(parent) {}

int THistoriaModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks with a valid parent for the children of a cell; a flat table must answer 0.
    return parent.isValid() ? 0 : int(fId.size());
}

int THistoriaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TZapytanieHistorii::kLiczbaKolumn;
}

// Returns a page from the cache or reads it. The reference points into fStrony and holds only
// until a later call changes the cache, so callers copy what they need. The page must lie inside
// the list; Wiersz() checks that first.
const QVector<THistoriaModel::TWiersz> &THistoriaModel::Strona(int strona) const
{
    auto it = fStrony.constFind(strona);
    if (it != fStrony.constEnd())
        return *it;
    const std::size_t od = std::size_t(strona) * RozmiarStrony;
    // The last page may be short: with 450 ids, page 2 covers positions 400 to 449.
    const std::size_t doo = std::min(fId.size(), od + RozmiarStrony);
    std::vector<qint64> id(fId.begin() + std::ptrdiff_t(od), fId.begin() + std::ptrdiff_t(doo));
    std::vector<TRekordHistorii> rekordy;
    if (fCzytnik) {
        try {
            rekordy = fCzytnik(id);
        } catch (const std::exception &) {
            // A page that cannot be read shows its ids only; the next reload tells the user.
        }
    }
    // A failed read counts too, and its id-only page is cached like the others, so repainting does
    // not ask the reader again while the page is kept.
    ++fOdczytaneStrony;
    QVector<TWiersz> wiersze;
    wiersze.reserve(int(id.size()));
    // r advances only on a match, which relies on the reader keeping the order of the ids: ids 7,
    // 8, 9 with records 7 and 9 give a full row, an id-only row and a full row.
    std::size_t r = 0;
    for (qint64 i : id) {
        // A run removed since the list was made keeps its place with its id only.
        if (r < rekordy.size() && rekordy[r].id == i)
            wiersze.push_back(::Wiersz(rekordy[r++]));
        else {
            TWiersz w;
            w.id = QString::number(i);
            wiersze.push_back(w);
        }
    }
    // The page read longest ago leaves first; a cache hit does not renew a page's place. The
    // removal comes before the insert, so it cannot disturb the reference returned below.
    if (int(fKolejnosc.size()) >= LiczbaStron) {
        fStrony.remove(fKolejnosc.front());
        fKolejnosc.pop_front();
    }
    fKolejnosc.push_back(strona);
    return *fStrony.insert(strona, std::move(wiersze));
}

THistoriaModel::TWiersz THistoriaModel::Wiersz(int wiersz) const
{
    // A row outside the list, -1 included, gives an empty row.
    if (wiersz < 0 || std::size_t(wiersz) >= fId.size())
        return TWiersz();
    // Row 405 is entry 5 of page 2.
    return Strona(wiersz / RozmiarStrony).at(wiersz % RozmiarStrony);
}

QVector<THistoriaModel::TWiersz> THistoriaModel::Wiersze() const
{
    QVector<TWiersz> wynik;
    wynik.reserve(int(fId.size()));
    for (std::size_t od = 0; od < fId.size(); od += RozmiarStrony) {
        const int strona = int(od / RozmiarStrony);
        if (fStrony.contains(strona)) {
            wynik += fStrony.value(strona);
            continue;
        }
        // Read straight through, so a long list does not churn the kept pages.
        std::vector<qint64> id(fId.begin() + std::ptrdiff_t(od),
                               fId.begin() + std::ptrdiff_t(std::min(fId.size(), od + RozmiarStrony)));
        // An exception from the reader passes to the caller here, whereas Strona() catches it.
        const std::vector<TRekordHistorii> rekordy = fCzytnik ? fCzytnik(id) : std::vector<TRekordHistorii>();
        for (const TRekordHistorii &h : rekordy)
            wynik.push_back(::Wiersz(h));
    }
    return wynik;
}

QVariant THistoriaModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= fId.size())
        return QVariant();
    const int k = index.column();
    const QPalette paleta = QApplication::palette();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (k == TZapytanieHistorii::kZnacznik)
            return QVariant();
        // Fetched only after the marker column is ruled out, so that column never causes a page to
        // be read.
        const TWiersz w = Wiersz(index.row());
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
    }
    case Qt::BackgroundRole:
        if (k == TZapytanieHistorii::kZnacznik)
            return index.row() == fBiezacy ? QVariant(paleta.brush(QPalette::Highlight)) : QVariant();
        // The stripe is tested first, so the sort column's own tint shows on even rows only.
        if (index.row() % 2 == 1)
            return QBrush(Odcien(paleta, 40));
        if (k == fKolumnaSortowania)
            return QBrush(Odcien(paleta, 30));
        return QVariant();
    case Qt::ForegroundRole:
        if (k != TZapytanieHistorii::kWynik)
            return QVariant();
        // Warnings in the warning colour; a stop the user chose in the plain one.
        switch (Wiersz(index.row()).Rodzaj()) {
        case TRodzajWyniku::Sukces:
        case TRodzajWyniku::Przerwano:
            return QVariant();
        case TRodzajWyniku::Ostrzezenia:
            return QBrush(CiemneTlo(paleta) ? QColor(255, 190, 90) : QColor(190, 110, 0));
        case TRodzajWyniku::Blad:
        case TRodzajWyniku::Pominieto:
            break;
        }
        return QBrush(CiemneTlo(paleta) ? QColor(255, 120, 110) : QColor(176, 0, 0));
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
        return tr("Nazwa");
    case TZapytanieHistorii::kData:
        return tr("Data operacji");
    case TZapytanieHistorii::kWynik:
        return tr("Wynik");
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

void THistoriaModel::UstawIdentyfikatory(std::vector<qint64> id)
{
    // Ids and cache change between begin and end, so a view never pairs new ids with old pages.
    // The focused row is forgotten, while the reader and the sort column stay.
    beginResetModel();
    fBiezacy = -1;
    fId = std::move(id);
    fStrony.clear();
    fKolejnosc.clear();
    fOdczytaneStrony = 0;
    endResetModel();
}

void THistoriaModel::Wyczysc()
{
    UstawIdentyfikatory({});
}

int THistoriaModel::WierszId(const QString &id) const
{
    // Text that is not a whole number and an id that is not listed both give -1. The list is in
    // display order, which need not be id order, hence the linear search.
    bool ok = false;
    const qint64 szukany = id.toLongLong(&ok);
    if (!ok)
        return -1;
    const auto it = std::find(fId.begin(), fId.end(), szukany);
    return it == fId.end() ? -1 : int(it - fId.begin());
}

void THistoriaModel::UstawBiezacy(int wiersz)
{
    // Both the row that loses the marker and the one that gains it are announced, after fBiezacy
    // has changed, so that data() already answers with the new state. -1 and rows past the end are
    // skipped.
    const int stary = fBiezacy;
    fBiezacy = wiersz;
    for (int w : {stary, wiersz})
        if (w >= 0 && std::size_t(w) < fId.size())
            emit dataChanged(index(w, 0), index(w, 0), {Qt::BackgroundRole});
}

void THistoriaModel::UstawKolumneSortowania(int kolumna)
{
    fKolumnaSortowania = kolumna;
    // The tint moves from one whole column to another, so the full table is announced; an empty
    // list has no last cell to name.
    if (!fId.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}
