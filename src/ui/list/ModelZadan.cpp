/*
 * Table model behind the task list: one read from the database fills a vector of rows, and the
 * view then asks for texts, colours and progress cell by cell. Values that age, such as the time
 * left and the overdue mark, are worked out on request from the stored date and the clock. Alarm
 * texts and progress arrive separately and are keyed by task id, not by row, so they survive a
 * reload or a new sort order. Loading runs inside a model reset, which is closed even when the
 * read throws.
 */
#include "ui/list/ModelZadan.h"

#include "db/BinUtils.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/CzasPozostaly.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OstatniWynik.h"
#include "ui/common/Wyglad.h"

#include <QBrush>
#include <QCollator>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QTimeZone>

#include <algorithm>

namespace {
// Warnings in orange, lighter on a dark base; never the error red.
const QColor KolorOstrzezenia(190, 110, 0), KolorOstrzezeniaCiemny(255, 160, 50);
// Only marked for translation here; tr() translates them at the point of use, so they follow the
// language loaded by then. The context string has to equal the class name, or tr() would not find
// the entries.
const char *const kZalegle = QT_TRANSLATE_NOOP("TModelZadan", "Zaległe");
const char *const kWykonanoZBledem = QT_TRANSLATE_NOOP("TModelZadan", "Wykonano z błędem");
const char *const kWykonywane = QT_TRANSLATE_NOOP("TModelZadan", "trwa");
} // namespace

QColor TModelZadan::KolorBledu()
{
    return QColor(200, 0, 0);
}

QStringList TModelZadan::MozliweTeksty(int kolumna)
{
    QStringList teksty;
    const auto nazwy = [&teksty](QString (*nazwa)(int)) {
        // The code tables are probed, not listed: codes 0 to 63 are tried and those with a
        // non-empty name kept. A code of 64 or more would be missed.
        for (int kod = 0; kod < 64; ++kod)
            if (!nazwa(kod).isEmpty())
                teksty << TKody::Wyswietlana(nazwa(kod));
    };
    switch (kolumna) {
    case kPozostalo:
        // Two samples of the time left: a day count of three digits, and 23*3600 + 59*60 + 59 =
        // 86399 seconds, one second short of a full day. The two words that can stand in place of
        // a time follow.
        teksty << TCzasPozostaly::Wyswietlany(QStringLiteral("999 dni 23 h"))
               << DurationText(23 * 3600 + 59 * 60 + 59) << tr(kZalegle) << tr(kWykonywane);
        break;
    case kData:
        teksty << QStringLiteral("2000-00-00 00:00:00");
        break;
    case kCykl:
        nazwy(&TKody::CyklNazwa);
        break;
    case kTyp:
        nazwy(&TKody::TypNazwaListy);
        nazwy(&TKody::TypNazwaEdytora);
        break;
    case kStatus:
        nazwy(&TKody::StatusNazwa);
        teksty << tr(kWykonanoZBledem) << tr(kZalegle)
               << TKody::Wyswietlana(TKody::StatusNazwa(TStatusZadania::WTrakcie)) + QStringLiteral(" 100%");
        break;
    default:
        break;
    }
    return teksty;
}

bool TModelZadan::WynikBledny(const QString &serror, const QString &dtk)
{
    // Rodzaj may return no value; an empty optional compares unequal to Blad, so such a task does
    // not count as failed.
    return TOstatniWynik::Rodzaj(serror, dtk) == TRodzajWyniku::Blad;
}

bool TModelZadan::WynikZOstrzezeniami(const QString &serror, const QString &dtk)
{
    return TOstatniWynik::Rodzaj(serror, dtk) == TRodzajWyniku::Ostrzezenia;
}

QString TModelZadan::TekstWyniku(const QString &serror, const QString &dtk)
{
    const std::optional<TRodzajWyniku> r = TOstatniWynik::Rodzaj(serror, dtk);
    if (!r)
        return QString();
    switch (*r) {
    case TRodzajWyniku::Pominieto:
        return tr("Pominięto");
    case TRodzajWyniku::Sukces:
        return tr("Pozytywny");
    case TRodzajWyniku::Ostrzezenia:
        return tr("Wykonano z ostrzeżeniami");
    case TRodzajWyniku::Blad:
    case TRodzajWyniku::Przerwano:
        // Failures and stops have no fixed wording in this switch; their text is taken from
        // TOstatniWynik::Tekst after it.
        break;
    }
    return TOstatniWynik::Tekst(serror, dtk);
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

int TModelZadan::Typ(int wiersz) const
{
    if (wiersz < 0 || wiersz >= int(fWiersze.size()))
        return -1;
    return fWiersze[size_t(wiersz)].kodTypu;
}

QString TModelZadan::Slot(int wiersz, int slot) const
{
    // A row out of range gives an empty text, so the -1 that WierszId returns for an unknown id
    // may be passed on here.
    if (wiersz < 0 || wiersz >= int(fWiersze.size()))
        return QString();
    const TWiersz &w = fWiersze[size_t(wiersz)];
    switch (slot) {
    case sID:
        return w.id;
    case sNazwa:
        return w.nazwa;
    // Both slots give the stored date. The time left depends on the clock and is made in data(),
    // so this method is not the source of that column's text.
    case sPozostalo:
    case sData:
        return w.dt;
    case sCykl:
        return TKody::Wyswietlana(w.cykl);
    case sTyp:
        return TKody::Wyswietlana(w.typ);
    case sStatus:
        return TKody::Wyswietlana(w.status);
    case sWynik: {
        // An alarm text for the task hides its last result here, while serror and dtk stay
        // untouched in the row.
        const auto c = fCisza.constFind(w.id);
        return c != fCisza.constEnd() ? *c : TekstWyniku(w.serror, w.dtk);
    }
    case sCel:
        return w.cel;
    default:
        return QString();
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
        // Computed anew for each request from the stored date and Teraz(), so a repaint is enough
        // to bring the cell up to date, with no reload.
        if (k == kPozostalo)
            return TCzasPozostaly::Kolumna(w.kodStatusu, w.dt, Teraz(), Zalegle(index.row()), tr(kWykonywane),
                                           tr(kZalegle));
        if (k == kStatus) {
            const QString t = TekstStatusu(w, Zalegle(index.row()));
            const int p = Postep(index.row());
            // Per mille becomes whole per cent by integer division: 455 shows as 45%, 999 as 99%,
            // and only 1000 as 100%.
            return p >= 0 ? QStringLiteral("%1 %2%").arg(t).arg(p / 10) : t;
        }
        // Column 0 is blank and has no slot, hence the shift by one: kNazwa is column 2 and reads
        // slot 1.
        return Slot(index.row(), k - 1);
    }
    if (role == RolaPostepu && k == kStatus) {
        const int p = Postep(index.row());
        return p >= 0 ? QVariant(p) : QVariant();
    }
    // An alarm counts as a failure in the result column only; the status cell is coloured by the
    // last run alone.
    const bool blad = WynikBledny(w.serror, w.dtk) || (k == kWynik && fCisza.contains(w.id));
    if (role == Qt::ForegroundRole) {
        // Red is tested before the two milder colours, so an alarm on a task whose last run ended
        // with warnings is still red. The status cell turns red only under the condition in which
        // TekstStatusu reports a failed run.
        if ((k == kWynik && blad) || (k == kStatus && blad && w.kodStatusu == TStatusZadania::Wykonano))
            return QBrush(KolorBledu());
        if (k == kWynik && WynikZOstrzezeniami(w.serror, w.dtk))
            return QBrush(KolorMotywu(QGuiApplication::palette(), KolorOstrzezenia, KolorOstrzezeniaCiemny));
        // A skipped run is no failure, yet wants a look.
        if (k == kWynik && TOstatniWynik::Rodzaj(w.serror, w.dtk) == TRodzajWyniku::Pominieto)
            return QBrush(KolorMotywu(QGuiApplication::palette(), QColor(170, 95, 0), QColor(240, 175, 70)));
        return QVariant();
    }
    // The tooltip gives the stored text in full, also where the cell shows an alarm or a short
    // phrase in its place. Without an error text or a dtk value there is none.
    if (role == Qt::ToolTipRole && k == kWynik && !w.serror.isEmpty() && !w.dtk.trimmed().isEmpty())
        return w.serror;
    return QVariant();
}

QString TModelZadan::TekstStatusu(const TWiersz &w, bool zalegle) const
{
    // The two cases exclude each other by status: a failure is shown only for a finished task,
    // lateness only for a waiting one. Anything else keeps the plain status name.
    if (w.kodStatusu == TStatusZadania::Wykonano && WynikBledny(w.serror, w.dtk))
        return tr(kWykonanoZBledem);
    if (zalegle && w.kodStatusu == TStatusZadania::Oczekuje)
        return tr(kZalegle);
    return TKody::Wyswietlana(w.status);
}

bool TModelZadan::Zalegle(int wiersz) const
{
    if (wiersz < 0 || wiersz >= int(fWiersze.size()))
        return false;
    const TWiersz &w = fWiersze[size_t(wiersz)];
    return TCzasPozostaly::Zalegle(w.kodStatusu, w.dt, Teraz(), fTolerancja);
}

void TModelZadan::UstawCisze(QHash<QString, QString> Teksty)
{
    // Unchanged texts end here, so a caller may pass the same set repeatedly without causing a
    // repaint.
    if (Teksty == fCisza)
        return;
    fCisza = std::move(Teksty);
    // With no rows the last index would be row -1, so nothing is announced; the stored texts apply
    // once rows are loaded.
    if (!fWiersze.empty())
        emit dataChanged(index(0, kWynik), index(int(fWiersze.size()) - 1, kWynik));
}

QString TModelZadan::TekstCiszy(int wiersz) const
{
    if (wiersz < 0 || wiersz >= int(fWiersze.size()))
        return QString();
    return fCisza.value(fWiersze[size_t(wiersz)].id);
}

void TModelZadan::UstawPostep(qint64 id, int promile)
{
    // A non-positive id or a negative share both mean "no progress" and are stored as an empty id
    // with -1. Ids are kept as decimal text because the rows hold them so.
    const QString nowy = id > 0 && promile >= 0 ? QString::number(id) : QString();
    // The old row is looked up before the id is replaced. Both rows are then announced, so that
    // when progress moves from one task to another the first loses its percentage.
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
    // Row headers and the other roles, such as alignment, are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const naglowki[kLiczbaKolumn] = {"",
                                                        "ID",
                                                        QT_TR_NOOP("Nazwa"),
                                                        QT_TR_NOOP("Pozostało"),
                                                        QT_TR_NOOP("Data operacji"),
                                                        QT_TR_NOOP("Cykle"),
                                                        QT_TR_NOOP("Typ zadania"),
                                                        QT_TR_NOOP("Status"),
                                                        QT_TR_NOOP("Ostatni wynik")};
    if (section < 0 || section >= kLiczbaKolumn)
        return QVariant();
    return tr(naglowki[section]);
}

Qt::ItemFlags TModelZadan::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString TModelZadan::PoleSortowania(int kolumna)
{
    switch (kolumna) {
    case kID:
        return QStringLiteral("id");
    case kNazwa:
        return QStringLiteral("nazwa");
    // The time left is not a database field. It follows from dt, so both columns sort by that
    // field.
    case kPozostalo:
    case kData:
        return QStringLiteral("dt");
    case kCykl:
        return QStringLiteral("cykl");
    case kTyp:
        return QStringLiteral("typ");
    case kStatus:
        return QStringLiteral("status");
    case kWynik:
        return QStringLiteral("serror");
    default:
        return QString();
    }
}

QString TModelZadan::KlauzulaSortowania(int kolumna, bool malejaco)
{
    const QString pole = PoleSortowania(kolumna);
    // Without a field there is no clause at all; a bare "ORDER BY" would be a syntax error.
    if (pole.isEmpty())
        return QString();
    return QStringLiteral("ORDER BY ") + pole + (malejaco ? QStringLiteral(" DESC") : QString());
}

QDateTime TModelZadan::PoczatkowaMinDate()
{
    // A wall-clock value, as the planned times it is compared with.
    return QDateTime(QDate(2015, 12, 31), QTime(0, 0), QTimeZone::utc());
}

void TModelZadan::Wyczysc()
{
    // Only the rows go. Alarm texts, progress and the tolerance stay and apply again to rows
    // loaded later.
    beginResetModel();
    fWiersze.clear();
    endResetModel();
}

QDateTime TModelZadan::Odswiez(TBazaZadan &baza, int sortKolumna, bool malejaco)
{
    // The reset starts before the rows are touched, because the view must not ask for cells while
    // they are replaced. It also drops the view's selection, so a caller that wants to keep it has
    // to remember ids.
    beginResetModel();
    fWiersze.clear();
    QDateTime minDate = PoczatkowaMinDate();
    try {
        std::vector<TBazaZadan::TWierszListy> lista = baza.Lista(PoleSortowania(sortKolumna), malejaco);
        fWiersze.reserve(lista.size());
        for (TBazaZadan::TWierszListy &r : lista) {
            TWiersz w;
            w.id = std::move(r.id);
            w.nazwa = std::move(r.nazwa);
            w.dt = std::move(r.dt);
            w.cykl = TKody::CyklNazwa(r.cykl);
            w.typ = TKody::TypNazwaListy(r.typ);
            w.kodTypu = r.typ;
            w.status = TKody::StatusNazwa(r.status);
            w.cel = std::move(r.cel);
            w.kodStatusu = r.status;
            w.serror = std::move(r.serror);
            w.dtk = std::move(r.dtk);
            // Only waiting tasks with a readable date can lower the minimum. One planned for
            // 2015-06-01 moves it there; one planned for 2024 leaves it at the starting value.
            if (TKody::StatusOczekuje(r.status)) {
                const QDateTime d = TCzasPozostaly::ParsujDate(w.dt);
                if (d.isValid() && d < minDate)
                    minDate = d;
            }
            fWiersze.push_back(std::move(w));
        }
        if (sortKolumna == kNazwa) {
            // The database compares bytes: "Ł" and "Ż" would land after "z". Names sort as
            // Polish words.
            QCollator polski{QLocale(QLocale::Polish, QLocale::Poland)};
            // Digits inside names compare as numbers: "Kopia 2" comes before "Kopia 10".
            polski.setNumericMode(true);
            std::stable_sort(fWiersze.begin(), fWiersze.end(), [&](const TWiersz &a, const TWiersz &b) {
                // Descending order swaps the arguments instead of reversing the result, so the
                // comparison stays strict, as stable_sort requires, and equal names keep the order
                // the database gave them.
                return malejaco ? polski.compare(b.nazwa, a.nazwa) < 0 : polski.compare(a.nazwa, b.nazwa) < 0;
            });
        }
    } catch (...) {
        // Every beginResetModel needs its endResetModel, or attached views would stay in the
        // middle of a reset. The caller still gets the exception, and the list holds whatever rows
        // were added before it.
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
