#include "ui/list/ModelZadan.h"

#include "db/BinDatabase.h"
#include "db/BinTable.h"
#include "tasks/record/CzasPozostaly.h"
#include "tasks/record/Kody.h"

#include <algorithm>
#include <mutex>

TModelZadan::TModelZadan(QObject *parent) : QAbstractTableModel(parent) {}

int TModelZadan::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fWiersze.size());
}

int TModelZadan::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kLiczbaKolumn;
}

QString TModelZadan::Slot(int wiersz, int slot) const
{
    if (wiersz < 0 || wiersz >= int(fWiersze.size()))
        return QString();
    const TWiersz &w = fWiersze[size_t(wiersz)];
    switch (slot) {
    case sID: return w.id;
    case sNazwa: return w.nazwa;
    case sPozostalo:
    case sData: return w.dt;
    case sCykl: return w.cykl;
    case sTyp: return w.typ;
    case sStatus: return w.status;
    case sCel: return w.cel;
    default: return QString();
    }
}

QVariant TModelZadan::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(fWiersze.size()))
        return QVariant();
    const int k = index.column();
    if (role == Qt::DisplayRole) {
        if (k == kPusta)
            return QString();
        if (k == kPozostalo)
            return TCzasPozostaly::Tekst(Slot(index.row(), sPozostalo), Teraz());
        if (k == kStatus) {
            const int p = Postep(index.row());
            if (p >= 0)
                return QStringLiteral("%1 %2%").arg(Slot(index.row(), sStatus)).arg(p / 10);
        }
        return Slot(index.row(), k - 1);
    }
    if (role == RolaPostepu && k == kStatus) {
        const int p = Postep(index.row());
        return p >= 0 ? QVariant(p) : QVariant();
    }
    return QVariant();
}

void TModelZadan::UstawPostep(qint64 id, int promile)
{
    const QString nowy = id > 0 && promile >= 0 ? QString::number(id) : QString();
    const int stary = WierszId(fPostepId);
    fPostepId = nowy;
    fPostepPromile = nowy.isEmpty() ? -1 : std::clamp(promile, 0, 1000);
    for (const int w : {stary, WierszId(fPostepId)})
        if (w >= 0)
            emit dataChanged(index(w, kStatus), index(w, kStatus));
}

int TModelZadan::Postep(int wiersz) const
{
    if (fPostepId.isEmpty() || wiersz < 0 || wiersz >= int(fWiersze.size()))
        return -1;
    const TWiersz &w = fWiersze[std::size_t(wiersz)];
    // Only while the list itself shows the task running: a stale report never decorates
    // a finished task.
    if (w.id != fPostepId || w.status != TKody::StatusNazwa(TKody::STATUS_W_TRAKCIE))
        return -1;
    return fPostepPromile;
}

QVariant TModelZadan::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const naglowki[kLiczbaKolumn] = {
        "", "ID", "Nazwa", "Pozostało", "Data operacji", "Cykle", "Typ zadania", "Status"};
    if (section < 0 || section >= kLiczbaKolumn)
        return QVariant();
    return QString::fromUtf8(naglowki[section]);
}

Qt::ItemFlags TModelZadan::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TModelZadan::KlauzulaSortowania(int kolumna, bool malejaco)
{
    QString pole;
    switch (kolumna) {
    case kID: pole = QStringLiteral("id"); break;
    case kNazwa: pole = QStringLiteral("nazwa"); break;
    case kPozostalo:
    case kData: pole = QStringLiteral("dt"); break;
    case kCykl: pole = QStringLiteral("cykl"); break;
    case kTyp: pole = QStringLiteral("typ"); break;
    case kStatus: pole = QStringLiteral("status"); break;
    default: return QString();
    }
    if (malejaco)
        pole += QStringLiteral(" DESC");
    return QStringLiteral("ORDER BY ") + pole;
}

QDateTime TModelZadan::PoczatkowaMinDate()
{
    return QDateTime(QDate(2015, 12, 31), QTime(0, 0));
}

void TModelZadan::Wyczysc()
{
    beginResetModel();
    fWiersze.clear();
    endResetModel();
}

QDateTime TModelZadan::Odswiez(TBinDatabase &db, const QString &ids, int sortKolumna,
                               bool malejaco)
{
    beginResetModel();
    fWiersze.clear();
    QDateTime minDate = PoczatkowaMinDate();
    struct TZatwierdz
    {
        TBinDatabase &db;
        ~TZatwierdz() { db.Commit(); }
    };
    try {
        // The runner shares this connection: its statements must not land inside (or be
        // committed with) the list's transaction.
        std::lock_guard<std::recursive_mutex> blokada(db.Lock());
        db.BeginTransaction();
        TZatwierdz zatwierdz{db};
        const QString sql = QStringLiteral("SELECT * FROM dkt_backups WHERE ids='")
            + db.AddSlashes(ids) + QStringLiteral("' ")
            + KlauzulaSortowania(sortKolumna, malejaco);
        auto t = db.GetTable(sql, 0, 0, false);
        if (t) {
            int kol[7];
            static const char *const nazwy[7] = {"id", "nazwa", "dt", "cykl", "typ", "status", "cel"};
            for (int j = 0; j < 7; ++j) {
                kol[j] = -1;
                for (quint32 c = 0; c < t->ColCount(); ++c)
                    if (t->GetColumns(int(c)).compare(QLatin1String(nazwy[j]), Qt::CaseInsensitive) == 0) {
                        kol[j] = int(c);
                        break;
                    }
            }
            auto pole = [&](int j) { return kol[j] < 0 ? QString() : t->GetFields(kol[j]); };
            fWiersze.reserve(t->RowCount());
            for (t->MoveFirst(); !t->Eof(); t->Next()) {
                TWiersz w;
                w.id = pole(0);
                w.nazwa = pole(1);
                w.dt = pole(2);
                w.cykl = TKody::CyklNazwa(pole(3).toInt());
                w.typ = TKody::TypNazwaListy(pole(4).toInt());
                const QString status = pole(5);
                w.status = TKody::StatusNazwa(status.toInt());
                w.cel = pole(6);
                if (status == QLatin1String("0") || status == QLatin1String("4")) {
                    const QDateTime d = TCzasPozostaly::ParsujDate(w.dt);
                    if (d.isValid() && d < minDate)
                        minDate = d;
                }
                fWiersze.push_back(std::move(w));
            }
        }
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
    return minDate;
}

int TModelZadan::WierszId(const QString &id) const
{
    for (size_t i = 0; i < fWiersze.size(); ++i)
        if (fWiersze[i].id == id)
            return int(i);
    return -1;
}
