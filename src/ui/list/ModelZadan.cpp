#include "ui/list/ModelZadan.h"

#include "db/BinDatabase.h"
#include "db/BinUtils.h"
#include "db/BinTable.h"
#include "tasks/record/CzasPozostaly.h"
#include "tasks/record/Kody.h"

#include <QBrush>
#include <QColor>
#include <QTimeZone>

#include <algorithm>
#include <mutex>

const QString TModelZadan::PoczatekPominiecia = QStringLiteral("Pominięto: termin ");

namespace {
const QColor KolorBledu(200, 0, 0);
const QString kZalegle = QStringLiteral("Zaległe");
} // namespace

bool TModelZadan::WynikBledny(const QString &serror, const QString &dtk)
{
    return !dtk.trimmed().isEmpty() && !serror.isEmpty() && !serror.startsWith(PoczatekPominiecia);
}

QString TModelZadan::TekstWyniku(const QString &serror, const QString &dtk)
{
    if (dtk.trimmed().isEmpty())
        return QString();
    if (serror.startsWith(PoczatekPominiecia))
        return QStringLiteral("Pominięto");
    if (serror.isEmpty())
        return QStringLiteral("Pozytywny");
    return serror.section(QLatin1Char('\n'), 0, 0).trimmed();
}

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
    case sWynik: return TekstWyniku(w.serror, w.dtk);
    case sCel: return w.cel;
    default: return QString();
    }
}

QVariant TModelZadan::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(fWiersze.size()))
        return QVariant();
    const int k = index.column();
    const TWiersz &w = fWiersze[size_t(index.row())];
    if (role == Qt::DisplayRole) {
        if (k == kPusta)
            return QString();
        if (k == kPozostalo) {
            const QString t = TCzasPozostaly::Tekst(w.dt, Teraz());
            return t == QLatin1String("---") && Zalegle(index.row()) ? kZalegle : t;
        }
        if (k == kStatus) {
            const QString t = TekstStatusu(w, Zalegle(index.row()));
            const int p = Postep(index.row());
            return p >= 0 ? QStringLiteral("%1 %2%").arg(t).arg(p / 10) : t;
        }
        return Slot(index.row(), k - 1);
    }
    if (role == RolaPostepu && k == kStatus) {
        const int p = Postep(index.row());
        return p >= 0 ? QVariant(p) : QVariant();
    }
    const bool blad = WynikBledny(w.serror, w.dtk);
    if (role == Qt::ForegroundRole) {
        if ((k == kWynik && blad) || (k == kStatus && blad && w.kodStatusu == QLatin1String("2")))
            return QBrush(KolorBledu);
        return QVariant();
    }
    if (role == Qt::ToolTipRole && k == kWynik && !w.serror.isEmpty() && !w.dtk.trimmed().isEmpty())
        return w.serror;
    return QVariant();
}

QString TModelZadan::TekstStatusu(const TWiersz &w, bool zalegle) const
{
    if (w.kodStatusu == QLatin1String("2") && WynikBledny(w.serror, w.dtk))
        return QStringLiteral("Wykonano z błędem");
    if (zalegle && w.kodStatusu == QLatin1String("0"))
        return kZalegle;
    return w.status;
}

bool TModelZadan::Zalegle(int wiersz) const
{
    if (wiersz < 0 || wiersz >= int(fWiersze.size()))
        return false;
    const TWiersz &w = fWiersze[size_t(wiersz)];
    if (w.kodStatusu != QLatin1String("0") && w.kodStatusu != QLatin1String("4"))
        return false;
    const QDateTime d = TCzasPozostaly::ParsujDate(w.dt);
    if (!d.isValid())
        return false;
    // Clock hours: the wall-clock fields are compared, so a daylight-saving change in
    // between neither adds nor takes away an hour.
    return LocalUnixSeconds(d) + 3600LL * fTolerancja < LocalUnixSeconds(Teraz());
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
        "", "ID", "Nazwa", "Pozostało", "Data operacji", "Cykle", "Typ zadania", "Status",
        "Ostatni wynik"};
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
    case kWynik: pole = QStringLiteral("serror"); break;
    default: return QString();
    }
    if (malejaco)
        pole += QStringLiteral(" DESC");
    return QStringLiteral("ORDER BY ") + pole;
}

QDateTime TModelZadan::PoczatkowaMinDate()
{
    // A wall-clock value, as the planned times it is compared with.
    return QDateTime(QDate(2015, 12, 31), QTime(0, 0), QTimeZone::utc());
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
            constexpr int n = 9;
            int kol[n];
            static const char *const nazwy[n] = {"id", "nazwa", "dt", "cykl", "typ", "status", "cel",
                                                 "serror", "dtk"};
            for (int j = 0; j < n; ++j) {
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
                w.kodStatusu = status;
                w.serror = pole(7);
                w.dtk = pole(8);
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
