/*
 * Draws the task list and shares the window's width among its columns. TDelegatDrzewa paints each
 * cell in layers: row tint, text, progress bar and grid line. TDrzewo keeps two sets of widths:
 * fWlasne holds the wanted ones, while the header holds what DopasujKolumny could fit, always
 * worked out afresh from fWlasne. Since the header reports each width change by a signal,
 * fDopasowanie marks the view's own changes so that they are not stored as the user's. The model
 * must be set before the columns can be sized.
 */
#include "ui/list/Drzewo.h"

#include "ui/common/Wyglad.h"
#include "ui/list/ModelZadan.h"

#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Fixed colours come in pairs: for a light palette and for a dark one.
const QColor KolorParzysty(245, 245, 245), KolorParzystyCiemny(52, 52, 52);
const QColor KolorKolumnySortu(247, 247, 247), KolorKolumnySortuCiemny(60, 60, 60);
const QColor KolorSiatki(225, 225, 225), KolorSiatkiCiemny(75, 75, 75);
const QColor KolorPaska(106, 168, 40);
const QColor KolorTlaPaska(218, 218, 218), KolorTlaPaskaCiemny(90, 90, 90);
const QColor KolorBleduCiemny(255, 120, 120);
constexpr int OdstepWiersza = 12;

class TDelegatDrzewa : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style's own row height with some air: a fixed 50 pixels left most of each
        // row empty.
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A style height of 20 with a 21 pixel font gives a row of 33.
        s.setHeight(std::max(s.height(), option.fontMetrics.height()) + OdstepWiersza);
        return s;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call puts the model's foreground colour into the option's palette, so the dark
        // replacement has to come after it.
        QStyledItemDelegate::initStyleOption(option, index);
        // The error red of the model is chosen for a light base.
        if (CiemnyMotyw(option->palette)
            && index.data(Qt::ForegroundRole).value<QBrush>().color() == TModelZadan::KolorBledu())
            option->palette.setColor(QPalette::Text, KolorBleduCiemny);
    }

public:
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Null when the index belongs to another model class; the marked column is then simply not
        // tinted.
        const auto *model = qobject_cast<const TModelZadan *>(index.model());
        const QPalette &pal = option.palette;
        if (index.column() != TModelZadan::kPusta && !(option.state & QStyle::State_Selected)) {
            QColor tlo;
            if (model && index.column() == model->KolumnaWyrozniona())
                tlo = KolorMotywu(pal, KolorKolumnySortu, KolorKolumnySortuCiemny);
            // The row tint replaces the column tint on odd rows, so the marked column stands out
            // on even rows only.
            if (index.row() % 2 == 1)
                tlo = KolorMotywu(pal, KolorParzysty, KolorParzystyCiemny);
            if (tlo.isValid())
                p->fillRect(option.rect.adjusted(1, 1, 0, 0), tlo);
        }
        const QVariant postep = index.data(TModelZadan::RolaPostepu);
        if (!postep.isValid()) {
            QStyledItemDelegate::paint(p, option, index);
        } else {
            // The text keeps the upper part of the cell; a thin bar runs below it, never over it.
            constexpr int kPasek = 3, kPodPaskiem = 2;
            // The base paint below gets a shortened cell and would leave the strip around the bar
            // without the selection colour, so the whole cell is filled first.
            if (option.state & QStyle::State_Selected)
                p->fillRect(option.rect, pal.brush(option.state & QStyle::State_Active ? QPalette::Active
                                                                                       : QPalette::Inactive,
                                                   QPalette::Highlight));
            QStyleOptionViewItem tekst = option;
            // With a cell bottom at 32 the text ends at 26, the bar takes 27 to 29, and 30 and 31
            // stay free above the grid line at 32.
            tekst.rect.setBottom(option.rect.bottom() - kPasek - kPodPaskiem - 1);
            QStyledItemDelegate::paint(p, tekst, index);
            const QRect pasek(option.rect.left() + 6, tekst.rect.bottom() + 1, option.rect.width() - 12,
                              kPasek);
            p->fillRect(pasek, KolorMotywu(pal, KolorTlaPaska, KolorTlaPaskaCiemny));
            QRect zrobione = pasek;
            // Progress counts in thousandths: 250 on a bar of 180 pixels fills 45. The clamp keeps
            // a value out of range from drawing outside the track.
            zrobione.setWidth(pasek.width() * std::clamp(postep.toInt(), 0, 1000) / 1000);
            p->fillRect(zrobione, KolorPaska);
        }
        p->save();
        p->setPen(KolorMotywu(pal, KolorSiatki, KolorSiatkiCiemny));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
};

} // namespace

TDrzewo::TDrzewo(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("Drzewo"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view measures one row and uses its height for all of them, so a delegate change that
    // gives rows different heights needs this switched off.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new TDelegatDrzewa(this));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(17);
    setFont(f);
    QPalette pal = palette();
    // 10549396 is a blue-green-red colour value: red 148, green 248, blue 160.
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(148, 248, 160));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    setPalette(pal);

    QHeaderView *h = header();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(false);
    h->setFixedHeight(30);
    h->setStretchLastSection(false);
    h->setMinimumSectionSize(5);
    // The header's mouse events arrive at its viewport, and sectionClicked does not say which
    // button was used; eventFilter notes the button at the press, before the click is reported.
    h->viewport()->installEventFilter(this);
    connect(h, &QHeaderView::sectionClicked, this, [this](int k) {
        if (fPrzyciskNaglowka == Qt::LeftButton)
            emit KliknietoNaglowek(k);
    });
    connect(h, &QHeaderView::sectionResized, this, [this](int k, int stara, int nowa) {
        // Widths set by the view itself are not the user's choice, and a section beyond fWlasne
        // has no place to be stored.
        if (fDopasowanie || k < 0 || k >= int(fWlasne.size()))
            return;
        // A column hidden or shown again keeps the width it had.
        if (stara == 0 || nowa == 0) {
            // Hiding reports a new width of 0 and showing an old width of 0. Neither is stored;
            // the other columns only share the room anew.
            DopasujKolumny();
            return;
        }
        fWlasne[size_t(k)] = nowa;
        // The name fills what is left: refitted now it would undo the user's drag.
        if (k != TModelZadan::kNazwa)
            DopasujKolumny(k);
    });
    // The resize passes through sectionResized with fDopasowanie off, so the fitted width is
    // stored as the user's own.
    connect(h, &QHeaderView::sectionDoubleClicked, this, [this](int k) { resizeColumnToContents(k); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit Edytuj(); });
}

void TDrzewo::setModel(QAbstractItemModel *model)
{
    // The header has no sections until the base class has the model, so the default widths can
    // only follow.
    QTreeView::setModel(model);
    UstawDomyslneKolumny();
}

int TDrzewo::SzerokoscTekstow(int kolumna) const
{
    // Every text the column can show, so that no later row is cut short.
    const QStringList teksty = TModelZadan::MozliweTeksty(kolumna);
    // 0 tells UstawDomyslneKolumny that the need is unknown and the fixed width stands.
    if (teksty.isEmpty())
        return 0;
    const QFontMetrics fm(font());
    int szerokosc = header()->sectionSizeHint(kolumna);
    // The text's margins in a cell of this style, with some air.
    const int margines = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 12;
    for (const QString &t : teksty)
        szerokosc = std::max(szerokosc, fm.horizontalAdvance(t) + margines);
    return szerokosc;
}

void TDrzewo::UstawDomyslneKolumny()
{
    // One width per column in the model's column order; the assertion below ties the count to
    // fWlasne, whose initial values in the header are the same numbers.
    static const int szerokosci[TModelZadan::kLiczbaKolumn] = {5, 60, 192, 208, 199, 168, 149, 236, 260};
    static_assert(sizeof(szerokosci) / sizeof(szerokosci[0]) == std::tuple_size<decltype(fWlasne)>::value);
    QHeaderView *h = header();
    // Without a model, or with one of too few columns, there are no sections to size.
    if (h->count() < TModelZadan::kLiczbaKolumn)
        return;
    // Held over the whole loop: otherwise each resizeSection would start a fitting while later
    // columns still have their old widths.
    fDopasowanie = true;
    for (int i = 0; i < TModelZadan::kLiczbaKolumn; ++i) {
        h->setSectionResizeMode(i, QHeaderView::Interactive);
        // Never wider than its texts need: at the old fixed widths the last column, the one that
        // shows a failed run, began beyond the right edge of a 1280 pixel window.
        const int potrzebna = SzerokoscTekstow(i);
        // A default of 192 with texts needing 140 becomes 140; with texts needing 230 it stays
        // 192.
        fWlasne[size_t(i)] = potrzebna > 0 ? std::min(szerokosci[i], potrzebna) : szerokosci[i];
        h->resizeSection(i, fWlasne[size_t(i)]);
    }
    fDopasowanie = false;
    DopasujKolumny();
}

void TDrzewo::DopasujKolumny(int trzymana)
{
    QHeaderView *h = header();
    if (h->count() < TModelZadan::kLiczbaKolumn)
        return;
    std::array<int, TModelZadan::kLiczbaKolumn> szerokosci{};
    // Starting from minus the visible width, the sum ends positive when columns overflow and
    // negative when room is left. Widths totalling 1477 in a 1280 pixel view give 197.
    int nadmiar = -viewport()->width();
    for (int i = 0; i < TModelZadan::kLiczbaKolumn; ++i) {
        szerokosci[size_t(i)] = h->isSectionHidden(i) ? 0 : fWlasne[size_t(i)];
        nadmiar += szerokosci[size_t(i)];
    }
    // Who gives way, in turn, and how far: the result's air, the name, the columns one can do
    // without, then the result and the status themselves. Only below that a scroll bar.
    static const struct
    {
        int Kolumna;
        int Najmniej;
    } kolejnosc[] = {{TModelZadan::kWynik, 200},     {TModelZadan::kNazwa, 120},  {TModelZadan::kCykl, 85},
                     {TModelZadan::kTyp, 80},        {TModelZadan::kID, 40},      {TModelZadan::kData, 130},
                     {TModelZadan::kPozostalo, 100}, {TModelZadan::kStatus, 140}, {TModelZadan::kWynik, 150},
                     {TModelZadan::kStatus, 110}};
    // With 197 too much and the result at 260, the result gives 60 down to its floor of 200, and
    // the remaining 137 passes to the name. The result and status appear twice because their
    // second, lower floor applies only after the others have given way.
    for (const auto &k : kolejnosc) {
        if (nadmiar <= 0)
            break;
        int &s = szerokosci[size_t(k.Kolumna)];
        if (k.Kolumna == trzymana || s == 0)
            continue;
        // The inner max keeps a column already below its floor from being widened here.
        const int ubytek = std::min(nadmiar, std::max(0, s - k.Najmniej));
        s -= ubytek;
        nadmiar -= ubytek;
    }
    // Subtracting the negative excess widens the name by the free room. With the name hidden, that
    // room stays empty.
    if (nadmiar < 0 && szerokosci[TModelZadan::kNazwa] > 0)
        szerokosci[TModelZadan::kNazwa] -= nadmiar;
    // fWlasne is not touched here, so columns squeezed by a narrow window come back once it is
    // wide again.
    fDopasowanie = true;
    for (int i = 0; i < TModelZadan::kLiczbaKolumn; ++i)
        if (szerokosci[size_t(i)] > 0 && szerokosci[size_t(i)] != h->sectionSize(i))
            h->resizeSection(i, szerokosci[size_t(i)]);
    fDopasowanie = false;
}

int TDrzewo::SzerokoscWlasna(int kolumna) const
{
    return kolumna >= 0 && kolumna < int(fWlasne.size()) ? fWlasne[size_t(kolumna)] : 0;
}

void TDrzewo::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // The base class has handled the new size by now, and the fitting reads the viewport's width.
    DopasujKolumny();
}

int TDrzewo::GornyWiersz() const
{
    // A point just inside the viewport's corner. When no row lies there, a list with rows still
    // answers 0, so -1 means an empty list or no model.
    const QModelIndex i = indexAt(QPoint(1, 1));
    if (i.isValid())
        return i.row();
    return model() && model()->rowCount() > 0 ? 0 : -1;
}

void TDrzewo::PrzewinDoGory(int wiersz)
{
    // A row remembered from before a refresh may be gone; the view then stays where it is.
    if (!model() || wiersz < 0 || wiersz >= model()->rowCount())
        return;
    scrollTo(model()->index(wiersz, 1), QAbstractItemView::PositionAtTop);
}

void TDrzewo::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        emit Edytuj();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool TDrzewo::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only noted, not consumed, so the header still sorts, drags and resizes with it.
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonPress)
        fPrzyciskNaglowka = static_cast<QMouseEvent *>(event)->button();
    return QTreeView::eventFilter(watched, event);
}
