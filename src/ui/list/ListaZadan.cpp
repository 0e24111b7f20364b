/*
 * Runs the task list of the main window: its commands, menus, button strip and tree, and the
 * reloads that keep the rows in step with the database. The constructor makes the model and the
 * actions, and Zainstaluj then builds the widgets and puts them in the window. Commands take the
 * ids of the selected rows, act through the database, a dialog or the host object, and those that
 * change tasks finish with OdswiezDrzewo. Every reload goes through Odswiez, which carries the
 * selection over by task id because row numbers do not survive it. TikOgolny drives the periodic
 * part: repainting the remaining times, reloading, and following the runner's state.
 */
#include "ui/list/ListaZadan.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "app/core/ZadaniaJson.h"
#include "storage/Sekrety.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/Zegar.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"
#include "ui/list/Dostep.h"
#include "ui/list/Drzewo.h"
#include "ui/list/GospodarzListy.h"
#include "ui/list/ModelZadan.h"
#include "ui/list/fRekord.h"
#include "ui/list/fUstawienia.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegion>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// A clickable label whose colours are written into its rich text, so a palette change cannot
// recolour it by itself; changeEvent builds the text again for the new theme. The click goes to
// the function given at construction, which may be empty.
class TLogo : public QLabel
{
public:
    TLogo(QWidget *rodzic, std::function<void()> klik) : QLabel(rodzic), fKlik(std::move(klik))
    {
        setObjectName(QStringLiteral("Logo"));
        UstawTekst();
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void changeEvent(QEvent *e) override
    {
        QLabel::changeEvent(e);
        // Setting the text does not change the palette, so this cannot call itself in a loop.
        if (e->type() == QEvent::PaletteChange)
            UstawTekst();
    }

    void UstawTekst()
    {
        // Colours of a pair chosen for a light and for a dark theme.
        const bool ciemny = CiemnyMotyw(palette());
        setText(QStringLiteral("<span style='font-size:18px;font-weight:bold;color:%1'>"
                               "Tormelin</span> <span style='font-size:18px;color:%2'>Backup</span>")
                    .arg(ciemny ? QStringLiteral("#9fd45f") : QStringLiteral("#4f7f1f"),
                         ciemny ? QStringLiteral("#c8c8c8") : QStringLiteral("#555")));
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && fKlik)
            fKlik();
    }

private:
    std::function<void()> fKlik;
};

} // namespace

// Only the model and the actions exist after this. The tree and the buttons come with
// UtworzObszar, which is why the other methods test Drzewo and BtnDodaj for null before using
// them.
TListaZadan::TListaZadan(QMainWindow *okno, TAplikacja &app, TGospodarzListy *gospodarz, QObject *parent)
    : QObject(parent), fOkno(okno), fApp(app), fGospodarz(gospodarz),
      fMinDate(TModelZadan::PoczatkowaMinDate())
{
    Model = new TModelZadan(this);
    UtworzAkcje();
}

TListaZadan::~TListaZadan()
{
    // The popup is created without a parent, so Qt does not delete it with this object. The
    // actions in it belong to this object and outlive the menu.
    delete PopupDrzewa;
}

void TListaZadan::UtworzAkcje()
{
    // Makes an action owned by this object. A null metoda leaves it unconnected, for actions whose
    // target is connected separately below because it is a lambda or is wired by hand.
    auto akcja = [this](const QString &nazwa, const QString &tekst, const QKeySequence &skrot,
                        void (TListaZadan::*metoda)()) {
        auto *a = new QAction(tekst, this);
        a->setObjectName(nazwa);
        if (!skrot.isEmpty())
            a->setShortcut(skrot);
        // With this context a shortcut works only while a widget holding the action is in the
        // active window, so the action must also be added to a menu or to the window, as
        // Zainstaluj does.
        a->setShortcutContext(Qt::WindowShortcut);
        if (metoda)
            connect(a, &QAction::triggered, this, metoda);
        return a;
    };
    AcWykonajNatychmiast = akcja(QStringLiteral("acWykonajNatychmiast"), tr("&Wykonaj natychmiast"), {},
                                 &TListaZadan::AcWykonajNatychmiastExecute);
    AcPrzerwijZadanie = akcja(QStringLiteral("acPrzerwijZadanie"), tr("&Przerwij zadanie"), {}, nullptr);
    AcSprawdzArchiwa = akcja(QStringLiteral("acSprawdzArchiwa"), tr("&Sprawdź archiwa"), {},
                             &TListaZadan::AcSprawdzArchiwaExecute);
    connect(AcPrzerwijZadanie, &QAction::triggered, this, &TListaZadan::PrzerwijZadanie);
    AcDodajRekord =
        akcja(QStringLiteral("acDodajRekord"), tr("&Dodaj zadanie"), QKeySequence(Qt::Key_Insert), nullptr);
    // The lambda drops the bool that triggered carries. Connected directly, that checked state
    // would arrive as edycja.
    connect(AcDodajRekord, &QAction::triggered, this, [this] { AcDodajRekordExecute(false); });
    AcEdytujRekord = akcja(QStringLiteral("acEdytujRekord"), tr("&Edytuj zadanie"),
                           QKeySequence(Qt::CTRL | Qt::Key_Return), nullptr);
    connect(AcEdytujRekord, &QAction::triggered, this, [this] { AcDodajRekordExecute(true); });
    AcUsunRekord = akcja(QStringLiteral("acUsunRekord"), tr("&Usuń zadanie"),
                         QKeySequence(Qt::CTRL | Qt::Key_Delete), &TListaZadan::AcUsunRekordExecute);
    AcZaznaczWszystko = akcja(QStringLiteral("acZaznaczWszystko"), tr("&Zaznacz wszystko"),
                              QKeySequence(Qt::CTRL | Qt::Key_A), &TListaZadan::AcZaznaczWszystkoExecute);
    MnFolderDocelowy = akcja(QStringLiteral("mnFolderDocelowy"), tr("&Otwórz folder docelowy"), {},
                             &TListaZadan::MnFolderDocelowyClick);
    MnDuplikuj = akcja(QStringLiteral("mnDuplikuj"), tr("Dup&likuj"), {}, &TListaZadan::MnDuplikujClick);
    AcPrzywroc = akcja(QStringLiteral("acPrzywroc"), tr("P&rzywróć…"), {}, nullptr);
    connect(AcPrzywroc, &QAction::triggered, this, [this] {
        // Emits the sID of the topmost selected row, or 0 when nothing is selected; further
        // selected rows are ignored.
        const QList<int> w = ZaznaczoneWiersze();
        emit Przywroc(w.isEmpty() ? 0 : Model->Slot(w.first(), TModelZadan::sID).toLongLong());
    });
    MnZakonczProgram = akcja(QStringLiteral("mnZakonczProgram"), tr("Za&kończ program"),
                             QKeySequence(Qt::ALT | Qt::Key_F4), nullptr);
    // The first one is shown beside the item.
    MnZakonczProgram->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)});
    connect(MnZakonczProgram, &QAction::triggered, this, &TListaZadan::ZakonczProgram);
    AcEksportuj =
        akcja(QStringLiteral("acEksportuj"), tr("Eksp&ortuj zadania…"), {}, &TListaZadan::AcEksportujExecute);
    AcImportuj =
        akcja(QStringLiteral("acImportuj"), tr("&Importuj zadania…"), {}, &TListaZadan::AcImportujExecute);
    MnUstawienia =
        akcja(QStringLiteral("mnUstawienia"), tr("&Ustawienia"), {}, &TListaZadan::MnUstawieniaClick);
    MnHistoria = akcja(QStringLiteral("mnHistoria"), tr("&Historia operacji"), {}, nullptr);
    connect(MnHistoria, &QAction::triggered, this, &TListaZadan::PokazHistorie);
    MnPomoc = akcja(QStringLiteral("mnIndeksPomocy"), tr("&Pomoc"), QKeySequence(Qt::Key_F1), nullptr);
    connect(MnPomoc, &QAction::triggered, this, &TListaZadan::PokazPomoc);
    MnOprogramie = akcja(QStringLiteral("mnOprogramie"), tr("&O programie"), {}, nullptr);
    connect(MnOprogramie, &QAction::triggered, this, &TListaZadan::PokazOProgramie);

    PopupDrzewa = new QMenu();
    PopupDrzewa->setObjectName(QStringLiteral("popupDrzewo"));
    PopupDrzewa->addAction(AcWykonajNatychmiast);
    PopupDrzewa->addAction(AcPrzerwijZadanie);
    PopupDrzewa->addAction(AcSprawdzArchiwa);
    PopupDrzewa->addAction(MnFolderDocelowy);
    PopupDrzewa->addAction(MnDuplikuj);
    PopupDrzewa->addAction(AcPrzywroc);
    PopupDrzewa->addSeparator();
    PopupDrzewa->addAction(AcDodajRekord);
    PopupDrzewa->addAction(AcEdytujRekord);
    PopupDrzewa->addAction(AcUsunRekord);
    PopupDrzewa->addSeparator();
    PopupDrzewa->addAction(AcZaznaczWszystko);
    // The enabled states depend on the selection and on the runner, so they are worked out again
    // just before the menu is seen.
    connect(PopupDrzewa, &QMenu::aboutToShow, this, &TListaZadan::AcDodajRekordUpdate);
}

// The menu bar holds the same QAction objects as the tree's popup, so one setEnabled in
// AcDodajRekordUpdate shows in both places.
QMenuBar *TListaZadan::UtworzMenu(QWidget *rodzic)
{
    auto *pasek = new QMenuBar(rodzic);
    QMenu *edycja = pasek->addMenu(tr("&Edycja"));
    edycja->setObjectName(QStringLiteral("mnEdycja"));
    edycja->addAction(AcWykonajNatychmiast);
    edycja->addAction(AcPrzerwijZadanie);
    edycja->addAction(AcSprawdzArchiwa);
    edycja->addAction(AcPrzywroc);
    edycja->addSeparator();
    edycja->addAction(AcDodajRekord);
    edycja->addAction(AcEdytujRekord);
    edycja->addAction(AcUsunRekord);
    edycja->addSeparator();
    edycja->addAction(AcZaznaczWszystko);
    edycja->addSeparator();
    edycja->addAction(AcEksportuj);
    edycja->addAction(AcImportuj);
    edycja->addSeparator();
    edycja->addAction(MnZakonczProgram);
    connect(edycja, &QMenu::aboutToShow, this, &TListaZadan::AcDodajRekordUpdate);
    QMenu *opcje = pasek->addMenu(tr("&Opcje"));
    opcje->setObjectName(QStringLiteral("mnOpcje"));
    opcje->addAction(MnUstawienia);
    opcje->addSeparator();
    opcje->addAction(MnHistoria);
    QMenu *pomoc = pasek->addMenu(tr("&Pomoc"));
    pomoc->setObjectName(QStringLiteral("mnPomoc"));
    pomoc->addAction(MnPomoc);
    pomoc->addSeparator();
    pomoc->addAction(MnOprogramie);
    return pasek;
}

// Builds the button strip above the tree and connects both to the commands. The initial states are
// set by hand at the end, since no selection signal comes for a list that starts with nothing
// selected.
QWidget *TListaZadan::UtworzObszar(QWidget *rodzic)
{
    auto *obszar = new QWidget(rodzic);
    obszar->setObjectName(QStringLiteral("ObszarListy"));
    auto *u = new QVBoxLayout(obszar);
    u->setContentsMargins(0, 0, 0, 0);
    u->setSpacing(0);

    PasekPrzyciskow = new QWidget(obszar);
    PasekPrzyciskow->setObjectName(QStringLiteral("PasekPrzyciskow"));
    auto *up = new QHBoxLayout(PasekPrzyciskow);
    // First button 6 pixels from the left, each next 5 pixels after the previous one.
    up->setContentsMargins(6, 4, 6, 4);
    up->setSpacing(5);
    auto przycisk = [this](const QString &nazwa, const QString &tekst, const QString &podpowiedz,
                           QStyle::StandardPixmap ikona) {
        auto *b = new QToolButton(PasekPrzyciskow);
        b->setObjectName(nazwa);
        b->setText(tekst);
        b->setToolTip(podpowiedz);
        b->setIcon(PasekPrzyciskow->style()->standardIcon(ikona));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumSize(96, 36);
        // UstawPrzyciski shows a button only while its Tag is above 0; a button made without this
        // property would be hidden there.
        b->setProperty("Tag", 1);
        return b;
    };
    BtnDodaj = przycisk(QStringLiteral("BtnDodaj"), tr("Dodaj"), QStringLiteral("[INS]"),
                        QStyle::SP_FileDialogNewFolder);
    BtnEdytuj = przycisk(QStringLiteral("BtnEdytuj"), tr("Edytuj"), QStringLiteral("[ENTER]"),
                         QStyle::SP_FileDialogDetailedView);
    BtnUsun = przycisk(QStringLiteral("BtnUsun"), tr("Usuń"), QStringLiteral("[DEL]"), QStyle::SP_TrashIcon);
    BtnRaporty =
        przycisk(QStringLiteral("BtnRaporty"), tr("Raporty"), QString(), QStyle::SP_FileDialogContentsView);
    connect(BtnDodaj, &QToolButton::clicked, this, [this] { AcDodajRekordExecute(false); });
    connect(BtnEdytuj, &QToolButton::clicked, this, [this] { AcDodajRekordExecute(true); });
    connect(BtnUsun, &QToolButton::clicked, this, &TListaZadan::AcUsunRekordExecute);
    connect(BtnRaporty, &QToolButton::clicked, this, &TListaZadan::PokazHistorie);
    up->addWidget(BtnDodaj);
    up->addWidget(BtnEdytuj);
    up->addWidget(BtnUsun);
    up->addWidget(BtnRaporty);
    up->addStretch(1);
    Logo = new TLogo(PasekPrzyciskow, [this] { emit OtworzStroneProducenta(); });
    up->addWidget(Logo);
    u->addWidget(PasekPrzyciskow);

    Drzewo = new TDrzewo(obszar);
    // The model must be set before selectionModel() is connected below: setModel gives the view a
    // new selection model, and a connection to the earlier one would never fire for this list.
    Drzewo->setModel(Model);
    u->addWidget(Drzewo, 1);
    connect(Drzewo, &TDrzewo::KliknietoNaglowek, this, &TListaZadan::KliknietoNaglowek);
    connect(Drzewo, &TDrzewo::Edytuj, this, [this] { AcDodajRekordExecute(true); });
    connect(Drzewo->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UstawPrzyciski();
        AcDodajRekordUpdate();
    });
    connect(Drzewo, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        AcDodajRekordUpdate();
        PopupDrzewa->popup(Drzewo->viewport()->mapToGlobal(p));
    });
    UstawPrzyciski();
    AcDodajRekordUpdate();
    return obszar;
}

// The window takes ownership of both the central widget and the menu bar. The actions are also
// added to the window itself, so that their shortcuts do not depend on the menus they sit in.
void TListaZadan::Zainstaluj()
{
    fOkno->setCentralWidget(UtworzObszar(fOkno));
    fOkno->setMenuBar(UtworzMenu(fOkno));
    for (QAction *a : {AcWykonajNatychmiast, AcDodajRekord, AcEdytujRekord, AcUsunRekord, AcZaznaczWszystko,
                       MnZakonczProgram, MnPomoc})
        fOkno->addAction(a);
}

void TListaZadan::PokazBlad(const QString &tekst)
{
    // A failing database would otherwise raise the same box every minute on top of itself.
    if (fPokazujeBlad)
        return;
    // Stays set until the box is closed. Errors that arrive meanwhile are dropped, not queued.
    fPokazujeBlad = true;
    AMessageBox(tekst, QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONERROR);
    fPokazujeBlad = false;
}

// Reloads the rows, the sorting and the silence warnings, then puts the selection back. Without a
// database it empties the model and returns before ListaOdswiezona is emitted. When a load throws,
// the error is shown and the steps after the catch still run.
void TListaZadan::Odswiez()
{
    // Set before the load, so that a missing database or a throw leaves the starting value here
    // rather than the date of an earlier load.
    fMinDate = TModelZadan::PoczatkowaMinDate();
    if (!fApp.BinDB) {
        Model->Wyczysc();
        return;
    }
    Model->UstawTolerancje(fApp.OpcTolerancja.load());
    // The rows come back as new rows: the selection and the current row follow their ids,
    // so a reload never takes a row away from under the mouse.
    QStringList zaznaczone;
    QString biezacy;
    if (Drzewo) {
        for (int w : ZaznaczoneWiersze())
            zaznaczone << Model->Id(w);
        biezacy = Model->Id(Drzewo->currentIndex().row());
    }
    try {
        TBazaZadan baza(*fApp.BinDB, fApp.IDSYSTEMU);
        fMinDate = Model->Odswiez(baza, fSortKolumna, fMalejaco);
        // Collects the warning texts by task id, with the singular form for one day: Dni 1 gives
        // "od 1 dnia", Dni 5 gives "od 5 dni". The map goes to the model only when complete, so a
        // throw on the way leaves the model's warnings untouched by this step.
        QHash<QString, QString> cisza;
        for (const TCisza &c :
             TAlarmCiszy::Ciche(*fApp.BinDB, fApp.IDSYSTEMU, fApp.OpcPowiadomien.DniCiszy, TZegar::Teraz()))
            cisza.insert(QString::number(c.Id), c.Dni == 1 ? tr("Brak udanej kopii od 1 dnia")
                                                           : tr("Brak udanej kopii od %1 dni").arg(c.Dni));
        Model->UstawCisze(std::move(cisza));
    } catch (const std::exception &e) {
        PokazBlad(QString::fromUtf8(e.what()));
    }
    if (Drzewo)
        PrzywrocZaznaczenie(zaznaczone, biezacy);
    // PrzywrocZaznaczenie blocks the signals that normally lead here, so the buttons and actions
    // must be updated explicitly. This matters when a selected task has disappeared.
    UstawPrzyciski();
    AcDodajRekordUpdate();
    emit ListaOdswiezona();
}

// Selects the rows that now carry the given ids. Ids no longer in the model are skipped: with "3"
// and "7" selected and 7 deleted, only the row of 3 is selected again, and with none found the
// selection ends up empty.
void TListaZadan::PrzywrocZaznaczenie(const QStringList &ids, const QString &biezacy)
{
    QItemSelectionModel *sm = Drzewo->selectionModel();
    // Keeps the selectionChanged handler quiet while the selection is only half restored; the
    // caller does its work once afterwards.
    const QSignalBlocker blokada(sm);
    QItemSelection wybor;
    for (const QString &id : ids) {
        const int w = Model->WierszId(id);
        // The range covers every column because selectedRows(), which ZaznaczoneWiersze relies on,
        // reports only rows selected across their full width.
        if (w >= 0)
            wybor.select(Model->index(w, 0), Model->index(w, TModelZadan::kLiczbaKolumn - 1));
    }
    const int wb = Model->WierszId(biezacy);
    // NoUpdate moves the current row without touching the selection, since the current row need
    // not be a selected one.
    if (wb >= 0)
        sm->setCurrentIndex(Model->index(wb, TModelZadan::kID), QItemSelectionModel::NoUpdate);
    sm->select(wybor, QItemSelectionModel::ClearAndSelect);
}

// Reloads the list. With Pozycja set, the task in the top visible row is remembered by id and
// scrolled back to the top, so rows added or removed above it do not shift the view. If that task
// is gone, the scrolling is left out. Without Pozycja, or with an empty list, the method ends
// after the reload and does not move the focus.
void TListaZadan::OdswiezDrzewo(bool Pozycja)
{
    QString id;
    if (Pozycja && Drzewo) {
        const int gora = Drzewo->GornyWiersz();
        if (gora >= 0)
            id = Model->Id(gora);
    }
    Odswiez();
    if (!Drzewo || id.isEmpty())
        return;
    const int wiersz = Model->WierszId(id);
    if (wiersz >= 0)
        Drzewo->PrzewinDoGory(wiersz);
    Drzewo->setFocus();
}

// Called with a running counter. Each call repaints the remaining times that have changed; a
// reload follows only at positive multiples of 60, so 60 and 120 reload while 0 and 61 do not.
void TListaZadan::TikOgolny(int licznik)
{
    if (Drzewo && !ObszarPozostalo().isEmpty()) {
        const QRect widok = Drzewo->viewport()->rect();
        const int gora = Drzewo->indexAt(widok.topLeft()).row();
        const QModelIndex d = Drzewo->indexAt(QPoint(0, widok.bottom()));
        // No row lies at the bottom edge when the list is shorter than the viewport. With 3 rows
        // in a view that has room for 20, the last row, 2, ends the loop.
        const int dol = d.isValid() ? d.row() : Model->rowCount() - 1;
        QRegion zmienione;
        for (int w = std::max(0, gora); w <= dol; ++w) {
            const QModelIndex i = Model->index(w, TModelZadan::kPozostalo);
            const QString tekst = i.data().toString();
            // Holds the text seen at the last tick under the task's id, so a row keeps its history
            // when sorting moves it. A new id starts with an empty text and therefore counts as
            // changed as soon as it has something to show.
            QString &byl = fPozostalo[Model->Id(w)];
            if (byl != tekst) {
                byl = tekst;
                // Gathers only the changed cells, so a tick in which one text changes repaints one
                // cell and not the whole column.
                zmienione += Drzewo->visualRect(i);
            }
        }
        if (!zmienione.isEmpty())
            Drzewo->viewport()->update(zmienione);
    }
    if (licznik > 0 && licznik % 60 == 0)
        OdswiezDrzewo(true);
    // The runner is polled here: when it starts or stops, the run, abort and check actions follow
    // at the next tick even if the selection has not changed.
    AcDodajRekordUpdate();
}

// The visible part of the remaining-time column, from the first to the last visible row. It is
// empty when the column is hidden, the list has no rows, or the column is scrolled sideways out of
// view; TikOgolny then skips the comparison of texts altogether.
QRect TListaZadan::ObszarPozostalo() const
{
    if (!Drzewo || Drzewo->header()->isSectionHidden(TModelZadan::kPozostalo) || Model->rowCount() == 0)
        return QRect();
    const QRect widok = Drzewo->viewport()->rect();
    const QModelIndex gora = Drzewo->indexAt(widok.topLeft());
    QModelIndex dol = Drzewo->indexAt(QPoint(0, widok.bottom()));
    if (!gora.isValid())
        return QRect();
    if (!dol.isValid())
        dol = Model->index(Model->rowCount() - 1, 0);
    const QRect a = Drzewo->visualRect(Model->index(gora.row(), TModelZadan::kPozostalo));
    const QRect b = Drzewo->visualRect(Model->index(dol.row(), TModelZadan::kPozostalo));
    return a.united(b).intersected(widok);
}

// Adding, editing, deleting, duplicating, importing and opening the settings ask this first, and
// false ends the command. The list may reload during the prompt, so a command that works on the
// selection reads its ids beforehand.
bool TListaZadan::Weryfikacja()
{
    return TDostep::Weryfikacja(fApp, fOkno);
}

// Stores the sort order and shows it in the header, but does not reload; the caller does that.
// Columns from 1 to kLiczbaKolumn - 1 are accepted. Anything else, column 0 included, becomes -1,
// which means unsorted, and the direction is then reset to ascending.
void TListaZadan::UstawSortowanie(int kolumna, bool malejaco)
{
    fSortKolumna = (kolumna > 0 && kolumna < TModelZadan::kLiczbaKolumn) ? kolumna : -1;
    fMalejaco = fSortKolumna > 0 && malejaco;
    if (Drzewo) {
        QHeaderView *h = Drzewo->header();
        h->setSortIndicatorShown(fSortKolumna > 0);
        if (fSortKolumna > 0)
            h->setSortIndicator(fSortKolumna, fMalejaco ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

// The first click on a sortable column sorts it ascending, the second turns it to descending and
// highlights it, the third goes back to ascending, still highlighted. A click on another column
// starts again without a highlight, and kPusta removes the sorting.
void TListaZadan::KliknietoNaglowek(int kolumna)
{
    Model->UstawKolumneWyrozniona(-1);
    if (kolumna == TModelZadan::kPusta) {
        UstawSortowanie(-1, false);
    } else if (kolumna != fSortKolumna) {
        UstawSortowanie(kolumna, false);
    } else {
        UstawSortowanie(kolumna, !fMalejaco);
        Model->UstawKolumneWyrozniona(kolumna);
    }
    OdswiezDrzewo(true);
}

// Row numbers of the selection in ascending order, empty while there is no tree. The numbers hold
// only until the next reload, so anything kept longer should be an id.
QList<int> TListaZadan::ZaznaczoneWiersze() const
{
    QList<int> wiersze;
    if (!Drzewo)
        return wiersze;
    for (const QModelIndex &i : Drzewo->selectionModel()->selectedRows())
        wiersze << i.row();
    // selectedRows() does not promise the order on screen. Sorting makes first() the topmost row,
    // which the commands for a single task use.
    std::sort(wiersze.begin(), wiersze.end());
    return wiersze;
}

QString TListaZadan::PierwszyZaznaczonyId() const
{
    const QList<int> w = ZaznaczoneWiersze();
    return w.isEmpty() ? QString() : Model->Id(w.first());
}

void TListaZadan::UstawPrzyciski()
{
    // The buttons are created together with the tree, and Odswiez may run before that.
    if (!BtnDodaj)
        return;
    const int n = ZaznaczoneWiersze().size();
    // The strip stays as it is; a button that cannot act now is only greyed.
    auto pokaz = [](QToolButton *b, bool warunek) {
        b->setVisible(b->property("Tag").toInt() > 0);
        b->setEnabled(warunek);
    };
    pokaz(BtnDodaj, true);
    pokaz(BtnRaporty, true);
    // Editing takes exactly one task, deleting takes one or more.
    pokaz(BtnEdytuj, n == 1);
    pokaz(BtnUsun, n >= 1);
}

// A missing host object counts as an idle runner. While the runner is active only aborting is
// possible; otherwise a run needs exactly one selected task and a check at least one selected
// compression task.
void TListaZadan::AcDodajRekordUpdate()
{
    const bool runner = fGospodarz && fGospodarz->RunnerAktywny();
    AcWykonajNatychmiast->setEnabled(ZaznaczoneWiersze().size() == 1 && !runner);
    AcPrzerwijZadanie->setEnabled(runner);
    AcSprawdzArchiwa->setEnabled(!runner && !ZaznaczoneKompresje().isEmpty());
}

// The ids of the selected compression tasks, topmost first, joined with commas: tasks 4 and 9 of
// that kind with a different task 5 between them give "4,9". Rows whose type is not known to TKody
// are passed over. An empty result means there is nothing to check.
QString TListaZadan::ZaznaczoneKompresje() const
{
    QStringList ids;
    for (const int w : ZaznaczoneWiersze()) {
        const TKody::TTyp *typ = TKody::Typ(Model->Typ(w));
        if (typ && typ->Praca == TKody::TPraca::Kompresja)
            ids << Model->Id(w);
    }
    return ids.join(QLatin1Char(','));
}

void TListaZadan::AcSprawdzArchiwaExecute()
{
    const QString ids = ZaznaczoneKompresje();
    // Tested again here because the action's enabled state can lag behind the runner until the
    // next update.
    if (ids.isEmpty() || !fGospodarz || fGospodarz->RunnerAktywny())
        return;
    fGospodarz->SprawdzArchiwa(ids);
    AcDodajRekordUpdate();
}

// An empty id stands for a new task. For an existing one the record is read from the database
// again, because the row on screen may be older than the task: it may have been deleted or started
// since the last reload.
void TListaZadan::AcDodajRekordExecute(bool edycja)
{
    // The task is the one chosen when the command starts: the list may reload while the
    // password prompt is open.
    const QString id = edycja ? PierwszyZaznaczonyId() : QString();
    if (!Weryfikacja())
        return;
    try {
        if (!id.isEmpty() && fApp.BinDB) {
            const std::optional<TRekordZadania> r =
                TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU).Zadanie(id.toLongLong());
            if (!r) {
                AMessageBox(tr("Tego zadania już nie ma: zostało usunięte."), QStringLiteral(TORMELIN_TYTUL),
                            MB_OK | MB_ICONWARNING);
                OdswiezDrzewo(true);
                return;
            }
            // A running task is refused before the editor is even created.
            if (r->Status() == TStatusZadania::WTrakcie) {
                AMessageBox(tr("To zadanie jest w trakcie realizacji. Nie można go edytować!"),
                            QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONWARNING);
                return;
            }
        }
        // The parent only places the dialog over the window. The unique_ptr deletes it on each way
        // out, including the return below and an exception.
        auto edytor = std::make_unique<TfRekord>(fApp, fOkno);
        if (!id.isEmpty() && !edytor->Wprowadz(id))
            return;
        edytor->exec();
        if (fOkno) {
            fOkno->raise();
            fOkno->activateWindow();
        }
        // Only a Tag of 1 is treated as a saved task; any other value leaves the list as it is and
        // the host object uninformed.
        if (edytor->Tag() == 1) {
            OdswiezDrzewo(true);
            if (fGospodarz)
                fGospodarz->PoZapisieZadania();
        }
    } catch (const std::exception &e) {
        PokazBlad(QString::fromUtf8(e.what()));
    }
}

void TListaZadan::AcUsunRekordExecute()
{
    std::vector<qint64> ids;
    // Taken before the password prompt, so the tasks deleted are the ones selected when the
    // command started, even if the list reloads in between.
    for (int w : ZaznaczoneWiersze())
        ids.push_back(Model->Id(w).toLongLong());
    if (!Weryfikacja())
        return;
    if (ids.empty() || !fApp.BinDB)
        return;
    const int odp = BinMessageBox(tr("Czy na pewno chcesz usunąć wybrane zadania?"), tr("Uwaga"),
                                  52 | MB_DEFBUTTON2, tr("Usuwanie zadań"), true, false);
    if (odp == OdpNie)
        return;
    try {
        // The passwords of encrypted archives go with their tasks.
        std::vector<qint64> szyfrowane;
        TOpcjeZadan opcje(*fApp.BinDB, fApp.IDSYSTEMU);
        // The option is read while the tasks still exist; after Usun there would be no task left
        // to ask about.
        for (const qint64 id : ids)
            if (opcje.Czytaj(id, TKompresja::KluczSzyfrowania) == QLatin1String("1"))
                szyfrowane.push_back(id);
        // The passwords go only after the tasks. If this throws, the loop below is not reached and
        // no password has been removed.
        TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU).Usun(ids);
        TSekrety sekrety(fApp.SciezkaUstawien());
        for (const qint64 id : szyfrowane)
            (void)sekrety.Usun(TKompresja::KluczHasla(fApp.IDSYSTEMU, id));
    } catch (const std::exception &e) {
        PokazBlad(QString::fromUtf8(e.what()));
    }
    // Reloads after an error too, so the list shows what the database really holds.
    OdswiezDrzewo(true);
}

void TListaZadan::AcEksportujExecute()
{
    if (!fApp.BinDB)
        return;
    // When TestPlikEksportu is set it supplies the path in place of the dialog. An empty path
    // means cancelled and ends the command silently.
    const QString plik =
        TestPlikEksportu ? TestPlikEksportu()
                         : QFileDialog::getSaveFileName(fOkno, tr("Eksportuj zadania"),
                                                        QDir::home().filePath(QStringLiteral("zadania.json")),
                                                        tr("Zadania (*.json)"));
    if (plik.isEmpty())
        return;
    try {
        // Failure can come in two ways: as a returned text, empty on success, or as an exception
        // from below.
        const QString blad = TZadaniaJson::ZapiszPlik(*fApp.BinDB, fApp.IDSYSTEMU, plik);
        if (!blad.isEmpty())
            AMessageBox(blad, QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONERROR);
    } catch (const std::exception &e) {
        PokazBlad(QString::fromUtf8(e.what()));
    }
}

void TListaZadan::AcImportujExecute()
{
    if (!fApp.BinDB || !Weryfikacja())
        return;
    const QString plik = TestPlikImportu
                             ? TestPlikImportu()
                             : QFileDialog::getOpenFileName(fOkno, tr("Importuj zadania"), QDir::homePath(),
                                                            tr("Zadania (*.json)"));
    if (plik.isEmpty())
        return;
    // WczytajPlik fills in the number of tasks added and the notes on what was left out. An
    // exception is turned into the same error text as a returned failure, so one branch below
    // handles both.
    int dodane = 0;
    QStringList pominiete;
    QString blad;
    try {
        blad = TZadaniaJson::WczytajPlik(*fApp.BinDB, fApp.IDSYSTEMU, plik, fApp.SciezkaUstawien(), dodane,
                                         &pominiete);
    } catch (const std::exception &e) {
        blad = QString::fromUtf8(e.what());
    }
    if (!blad.isEmpty()) {
        AMessageBox(blad, QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONERROR);
        return;
    }
    OdswiezDrzewo(true);
    // The count becomes the last line under the notes. With one note and two tasks added, the box
    // shows the note and then "Dodane zadania: 2".
    pominiete << tr("Dodane zadania: %1").arg(dodane);
    AMessageBox(pominiete.join(QLatin1Char('\n')), QStringLiteral(TORMELIN_TYTUL),
                MB_OK | MB_ICONINFORMATION);
}

// Copies the topmost selected task, whose id is taken before the password prompt. An id of 0 from
// Duplikuj is treated as no copy made, and the password step is left out.
void TListaZadan::MnDuplikujClick()
{
    const QString id = PierwszyZaznaczonyId();
    if (!fApp.BinDB || !Weryfikacja())
        return;
    if (id.isEmpty())
        return;
    try {
        const qint64 nowe = TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU).Duplikuj(id.toLongLong());
        // The copy of a task with encrypted archives gets its password too.
        if (nowe != 0
            && TOpcjeZadan(*fApp.BinDB, fApp.IDSYSTEMU).Czytaj(nowe, TKompresja::KluczSzyfrowania)
                   == QLatin1String("1")) {
            TSekrety sekrety(fApp.SciezkaUstawien());
            // Passwords are stored under a key built from the system and task ids, so the copy
            // needs an entry of its own. If writing it fails, the copied task stays and the user
            // is told that only the password is missing.
            const auto haslo = sekrety.Czytaj(TKompresja::KluczHasla(fApp.IDSYSTEMU, id.toLongLong()));
            if (haslo && !sekrety.Zapisz(TKompresja::KluczHasla(fApp.IDSYSTEMU, nowe), *haslo))
                PokazBlad(tr("Zadanie powielono, ale nie hasło archiwum: %1").arg(sekrety.Blad()));
        }
    } catch (const std::exception &e) {
        PokazBlad(QString::fromUtf8(e.what()));
    }
    OdswiezDrzewo(false);
}

void TListaZadan::AcWykonajNatychmiastExecute()
{
    const QString id = PierwszyZaznaczonyId();
    // The runner is asked again at the moment of the click, so a second run is not started while
    // one is active.
    if (id.isEmpty() || !fGospodarz || fGospodarz->RunnerAktywny())
        return;
    fGospodarz->WykonajNatychmiast(id);
    // Updates the actions at once instead of waiting for the next tick.
    AcDodajRekordUpdate();
}

void TListaZadan::MnFolderDocelowyClick()
{
    const QList<int> w = ZaznaczoneWiersze();
    if (w.isEmpty())
        return;
    const QString cel = Model->Slot(w.first(), TModelZadan::sCel).trimmed();
    if (cel.isEmpty())
        return;
    // A target containing "://" is opened as an address without checking that it exists. Anything
    // else is a local path: it must be an existing folder, and it goes through fromLocalFile so
    // that characters such as # or % are not read as URL syntax.
    const bool adres = cel.contains(QStringLiteral("://"));
    if (!adres && !QFileInfo(cel).isDir()) {
        AMessageBox(tr("Folder docelowy nie istnieje:\n%1").arg(cel), QStringLiteral(TORMELIN_TYTUL),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    // openUrl reports only whether the request could be handed over, so false is explained as no
    // program being found to show folders.
    if (!QDesktopServices::openUrl(adres ? QUrl(cel) : QUrl::fromLocalFile(cel)))
        AMessageBox(tr("Nie można otworzyć folderu docelowego:\n%1\nNie znaleziono programu, który "
                       "pokazuje foldery.")
                        .arg(cel),
                    QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONWARNING);
}

void TListaZadan::AcZaznaczWszystkoExecute()
{
    if (Drzewo)
        Drzewo->selectAll();
}

void TListaZadan::MnUstawieniaClick()
{
    if (!Weryfikacja())
        return;
    // The dialog is modal and lives on the stack, so it is gone when the method returns. Nothing
    // is reloaded here: Odswiez reads the tolerance and the silence limit from fApp afresh on each
    // reload.
    TfUstawienia okno(fApp, fOkno);
    okno.exec();
}
