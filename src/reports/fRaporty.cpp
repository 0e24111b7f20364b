/*
 * Shows one installation's run history as a bar chart above a sortable, searchable table, and
 * prints that table. The search text, month and sort column are gathered by Zapytanie; Szukaj
 * sends that query to the search thread, while Odswiez runs it at once on the window's own
 * connection, and both end in Pokaz, which fills the model and the chart. The model holds ids and
 * gets its rows through a reader bound to fOdczyt. The column layout and sorting are restored
 * before the first reading and saved once on closing.
 */
#include "reports/fRaporty.h"

#include "reports/HistoriaModel.h"
#include "reports/RaportHtml.h"
#include "reports/Raporty.h"
#include "reports/WykresHistorii.h"
#include "reports/WyszukiwarkaHistorii.h"
#include "reports/ZapytanieHistorii.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"
#include "tasks/record/OdczytHistorii.h"
#include "tasks/record/OstatniWynik.h"
#include "ui/common/Jezyk.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

constexpr int LiczbaKolumn = TZapytanieHistorii::kLiczbaKolumn;
constexpr int SzerokoscZnacznika = 5;
const int DomyslneSzerokosci[LiczbaKolumn] = {SzerokoscZnacznika, 60, 240, 140, 300};

// An older list had eight columns and ordered by the error text on index 6.
int KolumnaZPliku(int k)
{
    // A saved 4 stays 4 and 6 becomes 4, while 0, 5 or a negative number gives -1, which means no
    // ordering.
    if (k == 6)
        return TZapytanieHistorii::kWynik;
    if (k <= 0 || k >= LiczbaKolumn)
        return -1;
    return k;
}

} // namespace

TfRaporty::TfRaporty(TBinDatabase &db, const QString &ids, const QString &pathData, QWidget *parent)
    : QDialog(parent), fDB(db), fIds(ids), fPathData(pathData)
{
    setWindowTitle(tr("Raporty"));
    UseIconTitleFont(this);
    WczytajParametryOkna(this);
    resize(860, 600);

    ESzukaj = new QLineEdit(this);
    ESzukaj->setClearButtonEnabled(true);
    ESzukaj->setPlaceholderText(tr("słowa z nazwy, daty lub błędu"));
    auto *lSzukaj = new QLabel(tr("Szukaj:"), this);
    lSzukaj->setBuddy(ESzukaj);

    // The month and its calendar in the windows' language whatever the process locale is.
    const QLocale polski = TJezyk::Lokalizacja();
    EData = new QDateEdit(QDate::currentDate(), this);
    EData->setLocale(polski);
    EData->setCalendarPopup(true);
    EData->calendarWidget()->setLocale(polski);
    EData->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    EData->setDisplayFormat(QStringLiteral("MM.yyyy"));
    EData->setToolTip(tr("Miesiąc i rok, z których pokazać wykonania"));
    CWszystkie = new QCheckBox(tr("Wszystkie"), this);
    // Ticked before toggled is connected below, so this starts no search.
    CWszystkie->setChecked(true);
    CWszystkie->setToolTip(tr("Pokaż wykonania ze wszystkich miesięcy"));
    BDrukuj = new QPushButton(tr("Drukuj"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in another
    // widget could then trigger one.
    BDrukuj->setAutoDefault(false);
    BZamknij = new QPushButton(tr("Zamknij"), this);
    BZamknij->setAutoDefault(false);
    auto *lData = new QLabel(tr("Miesiąc:"), this);
    lData->setBuddy(EData);

    Wykres = new TWykresHistorii(this);

    Model = new THistoriaModel(this);
    try {
        // A failure is only remembered here. Odswiez throws it again as its own error, so the
        // first reading reports it and the window still opens with an empty list.
        fOdczyt = std::make_unique<TOdczytHistorii>(TOdczytHistorii::PlikBazy(fDB), fIds);
        Model->UstawCzytnik([this](const std::vector<qint64> &id) { return fOdczyt->Wiersze(id); });
    } catch (const std::exception &e) {
        fBladOdczytu = QString::fromUtf8(e.what());
    }
    // The search thread opens a connection of its own from the same file and ids, so fOdczyt stays
    // with the window's thread.
    fWyszukiwarka = new TWyszukiwarkaHistorii(TOdczytHistorii::PlikBazy(fDB), fIds, this);
    // The number is not needed, since only the newest query's result arrives. The contents are
    // moved out of the shared result, so a second receiver of this signal would find it emptied.
    connect(fWyszukiwarka, &TWyszukiwarkaHistorii::Gotowe, this,
            [this](quint64, std::shared_ptr<TWynikHistorii> wynik) { Pokaz(std::move(*wynik), true); });
    fZwloka = new QTimer(this);
    fZwloka->setSingleShot(true);
    // Every change of the text restarts the 300 ms, so a query starts only after a pause in
    // typing.
    fZwloka->setInterval(300);
    connect(fZwloka, &QTimer::timeout, this, &TfRaporty::Szukaj);
    // A table rather than a tree: a tree lays out every row on each reload, which a history
    // of a million runs cannot afford.
    Drzewo = new QTableView(this);
    Drzewo->setModel(Model);
    Drzewo->setShowGrid(false);
    Drzewo->setWordWrap(false);
    Drzewo->setCornerButtonEnabled(false);
    Drzewo->verticalHeader()->hide();
    Drzewo->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for all rows spares the view from measuring their contents.
    Drzewo->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    Drzewo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Drzewo->setSelectionBehavior(QAbstractItemView::SelectRows);
    Drzewo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Drzewo->setContextMenuPolicy(Qt::CustomContextMenu);

    QHeaderView *naglowek = Drzewo->horizontalHeader();
    naglowek->setSectionsClickable(true);
    naglowek->setSectionsMovable(true);
    naglowek->setStretchLastSection(true);
    naglowek->setSortIndicatorShown(false);
    naglowek->setHighlightSections(false);
    naglowek->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Lowered to the marker's width, because the style's usual minimum would be wider than 5
    // pixels and stretch that column.
    naglowek->setMinimumSectionSize(SzerokoscZnacznika);
    naglowek->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int k = 0; k < LiczbaKolumn; ++k)
        naglowek->resizeSection(k, DomyslneSzerokosci[k]);
    naglowek->setSectionResizeMode(TZapytanieHistorii::kZnacznik, QHeaderView::Fixed);

    PopupDrzewo = new QMenu(this);
    MnDrukujTabele = PopupDrzewo->addAction(tr("Drukuj tabelę"));
    connect(MnDrukujTabele, &QAction::triggered, this, &TfRaporty::MnDrukujTabeleClick);
    MnPrzywroc = PopupDrzewo->addAction(tr("Przywróć z tej kopii"));
    MnPrzywroc->setObjectName(QStringLiteral("mnPrzywrocZKopii"));
    MnPrzywroc->setVisible(false);
    connect(MnPrzywroc, &QAction::triggered, this, [this] {
        const QModelIndex i = Drzewo->currentIndex();
        if (i.isValid())
            emit PrzywrocZKopii(Model->Wiersz(i.row()).idb, Model->Wiersz(i.row()).dt);
    });
    // The state is worked out each time the menu opens, because the current row and its result may
    // have changed since the last time.
    connect(PopupDrzewo, &QMenu::aboutToShow, this, [this] {
        const QModelIndex i = Drzewo->currentIndex();
        // Only a run that made its backup (with or without warnings) has one to restore from.
        const THistoriaModel::TWiersz w = Model->Wiersz(i.isValid() ? i.row() : -1);
        const TRodzajWyniku r = w.Rodzaj();
        // Besides a finished backup, the row needs a nonzero idb, which is passed on by the
        // signal. Rows whose text begins with PoczatekPrzywrocenia are ruled out even when they
        // succeeded.
        MnPrzywroc->setEnabled(i.isValid() && w.idb != 0
                               && (r == TRodzajWyniku::Sukces || r == TRodzajWyniku::Ostrzezenia)
                               && !w.serror.startsWith(TOstatniWynik::PoczatekPrzywrocenia));
    });
    connect(Drzewo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupDrzewo->popup(Drzewo->viewport()->mapToGlobal(p)); });
    connect(naglowek, &QWidget::customContextMenuRequested, this, &TfRaporty::PokazMenuKolumn);
    connect(naglowek, &QHeaderView::sectionClicked, this, &TfRaporty::KliknijNaglowek);
    // The selection model exists only after setModel, and another setModel would replace it and
    // lose this connection.
    connect(Drzewo->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &biezacy) {
                Model->UstawBiezacy(biezacy.isValid() ? biezacy.row() : -1);
                if (biezacy.isValid() && biezacy.column() == TZapytanieHistorii::kZnacznik)
                    PrzesunFokusZZnacznika();
            });

    auto *gora = new QHBoxLayout;
    gora->addWidget(lSzukaj);
    gora->addWidget(ESzukaj, 1);
    gora->addSpacing(12);
    gora->addWidget(lData);
    gora->addWidget(EData);
    gora->addWidget(CWszystkie);
    gora->addSpacing(12);
    gora->addWidget(BDrukuj);
    auto *dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(BZamknij);
    auto *uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);
    uklad->addWidget(Wykres);
    uklad->addWidget(Drzewo, 1);
    uklad->addLayout(dol);

    // These three send their key presses through eventFilter, which turns Enter into a step to the
    // next widget.
    for (QObject *o :
         {static_cast<QObject *>(ESzukaj), static_cast<QObject *>(EData), static_cast<QObject *>(Drzewo)})
        o->installEventFilter(this);

    // Must come before the first reading, because Zapytanie takes the sort column and direction
    // from what is restored here.
    WczytajStan();

    connect(ESzukaj, &QLineEdit::textChanged, fZwloka, qOverload<>(&QTimer::start));
    // Picking a month switches the month filter on by itself. The blocker keeps the unticked box
    // from sending toggled, which would start a second, identical search.
    connect(EData, &QDateEdit::dateChanged, this, [this] {
        fEDataTag = 1;
        const QSignalBlocker b(CWszystkie);
        CWszystkie->setChecked(false);
        Szukaj();
    });
    // Unticking the box filters by the month already standing in EData.
    connect(CWszystkie, &QCheckBox::toggled, this, [this](bool wszystkie) {
        fEDataTag = wszystkie ? 0 : 1;
        Szukaj();
    });
    connect(BDrukuj, &QPushButton::clicked, this, &TfRaporty::MnDrukujTabeleClick);
    connect(BZamknij, &QPushButton::clicked, this, &QDialog::reject);

    // The first reading runs in this thread, so the list is filled before the constructor returns.
    OdswiezDrzewo(false);
}

TfRaporty::~TfRaporty()
{
    // A window closed without done() (never shown, or destroyed by its owner) keeps its state too.
    ZapiszStan();
    // The connection goes before the model: nothing may read through it any more.
    Model->UstawCzytnik({});
}

QString TfRaporty::PlikUstawien() const
{
    // Joined without a separator, so fPathData has to end with one.
    return fPathData + QLatin1String("config.ini");
}

int TfRaporty::KolumnaSortowania() const
{
    return Model->KolumnaSortowania();
}

// Takes a copy of the current settings, which the search thread can use without touching any
// widget. With fEDataTag at 0 the month stays null and rows of every month are read.
TZapytanieHistorii TfRaporty::Zapytanie() const
{
    TZapytanieHistorii z;
    z.fIds = fIds;
    z.fSzukaj = ESzukaj->text();
    if (fEDataTag > 0)
        z.fMiesiac = EData->date();
    z.fKolumnaSortowania = Model->KolumnaSortowania();
    z.fMalejaco = fMalejaco;
    return z;
}

// Reads in the calling thread and returns with the model and chart already updated; the window
// does not respond meanwhile. Use Szukaj where waiting is not acceptable.
void TfRaporty::Odswiez()
{
    // Whatever the search thread still brings is older than this.
    fZwloka->stop();
    fWyszukiwarka->Anuluj();
    TWynikHistorii wynik;
    try {
        if (!fOdczyt)
            throw std::runtime_error(fBladOdczytu.toStdString());
        CzytajHistorie(*fOdczyt, Zapytanie(), MiesiacWykresu(), wynik);
    } catch (const std::exception &e) {
        // Drops whatever was read before the failure, so an empty list and chart appear with the
        // message rather than half a result.
        wynik = TWynikHistorii();
        wynik.Blad = QString::fromUtf8(e.what());
    }
    Pokaz(std::move(wynik), false);
}

// Finds the row under the viewport's top left corner and returns its id, or an empty text when no
// row is there. An id still finds the row after a reload has changed the row numbers.
QString TfRaporty::IdGory() const
{
    const QModelIndex gora = Drzewo->indexAt(QPoint(1, 1));
    return gora.isValid() ? QString::number(Model->Identyfikator(gora.row())) : QString();
}

// Puts a result on screen; both the search thread's answers and Odswiez end here. With Pozycja the
// row that was on top returns to the top: if id 812 was there and is now in row 40, the view
// scrolls to row 40. If the new list lacks it, no scrolling is done.
void TfRaporty::Pokaz(TWynikHistorii wynik, bool Pozycja)
{
    // Has to be read before UstawIdentyfikatory replaces the rows it refers to.
    const QString idGory = Pozycja ? IdGory() : QString();
    Model->UstawIdentyfikatory(std::move(wynik.Id));
    if (wynik.Miesiecznie)
        Wykres->UstawMiesiace(wynik.PoczatekWykresu, wynik.Sukcesy, wynik.Bledy, wynik.Ostrzezenia);
    else
        Wykres->UstawLiczby(EData->date(), wynik.Sukcesy, wynik.Bledy, wynik.Ostrzezenia);
    // Shown last, when the list and chart already match the result.
    if (!wynik.Blad.isEmpty())
        BinInfoBox(wynik.Blad, tr("Raporty"), QString(), false);
    if (!idGory.isEmpty()) {
        const int w = Model->WierszId(idGory);
        if (w >= 0)
            Drzewo->scrollTo(Model->index(w, TZapytanieHistorii::kId), QAbstractItemView::PositionAtTop);
    }
}

// Does the position keeping around Odswiez itself, which passes false to Pokaz; the id must be
// taken before the reading.
void TfRaporty::OdswiezDrzewo(bool Pozycja)
{
    const QString idGory = Pozycja ? IdGory() : QString();
    Odswiez();
    if (!idGory.isEmpty()) {
        const int w = Model->WierszId(idGory);
        if (w >= 0)
            Drzewo->scrollTo(Model->index(w, TZapytanieHistorii::kId), QAbstractItemView::PositionAtTop);
    }
}

void TfRaporty::Szukaj()
{
    // The query below already contains the typed text. Without this, a header clicked within 300
    // ms of typing would be followed by the same query again.
    fZwloka->stop();
    fWyszukiwarka->Szukaj(Zapytanie(), MiesiacWykresu());
}

// Counts the typing pause as well as a query under way, so it is true from the first keystroke
// until the result arrives.
bool TfRaporty::Szuka() const
{
    return fZwloka->isActive() || fWyszukiwarka->Zajeta();
}

// Sets the sorting state and the header's arrow but reads nothing; the caller has to start a
// reading afterwards. A column without a sort field becomes -1, and the direction then falls back
// to ascending.
void TfRaporty::UstawSortowanie(int kolumna, bool malejaco)
{
    if (TZapytanieHistorii::PoleSortowania(kolumna).isEmpty())
        kolumna = -1;
    fMalejaco = kolumna >= 0 && malejaco;
    Model->UstawKolumneSortowania(kolumna);
    QHeaderView *naglowek = Drzewo->horizontalHeader();
    naglowek->setSortIndicatorShown(kolumna >= 0);
    if (kolumna >= 0)
        naglowek->setSortIndicator(kolumna, fMalejaco ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// A first click on a column sorts ascending and the next one descending; moving to another column
// begins ascending again. A click on the marker column removes the ordering.
void TfRaporty::KliknijNaglowek(int kolumna)
{
    if (kolumna == TZapytanieHistorii::kZnacznik)
        UstawSortowanie(-1, false);
    else if (kolumna == Model->KolumnaSortowania())
        UstawSortowanie(kolumna, !fMalejaco);
    else
        UstawSortowanie(kolumna, false);
    Szukaj();
}

// Moves the current cell to the leftmost visible data column of the same row, going by the order
// on screen rather than by column number. The change calls the currentChanged handler again, which
// stops there because the new column is not the marker.
void TfRaporty::PrzesunFokusZZnacznika()
{
    const QModelIndex biezacy = Drzewo->currentIndex();
    QHeaderView *naglowek = Drzewo->horizontalHeader();
    for (int v = 0; v < LiczbaKolumn; ++v) {
        const int k = naglowek->logicalIndex(v);
        if (k != TZapytanieHistorii::kZnacznik && !naglowek->isSectionHidden(k)) {
            // NoUpdate moves only the current cell and leaves the selected rows as they are.
            Drzewo->selectionModel()->setCurrentIndex(biezacy.siblingAtColumn(k),
                                                      QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

void TfRaporty::PokazMenuKolumn(const QPoint &pozycja)
{
    QHeaderView *naglowek = Drzewo->horizontalHeader();
    QMenu menu(this);
    int widoczne = 0;
    // Counting starts at 1, as the marker column is neither offered in the menu nor counted as
    // data.
    for (int k = 1; k < LiczbaKolumn; ++k)
        widoczne += naglowek->isSectionHidden(k) ? 0 : 1;
    for (int k = 1; k < LiczbaKolumn; ++k) {
        QAction *a = menu.addAction(Model->headerData(k, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!naglowek->isSectionHidden(k));
        // The last visible data column stays: a list without columns could not be shown again.
        a->setEnabled(naglowek->isSectionHidden(k) || widoczne > 1);
        // Connected after setChecked, so building the menu does not itself show or hide columns.
        connect(a, &QAction::toggled, this, [naglowek, k](bool on) { naglowek->setSectionHidden(k, !on); });
    }
    menu.exec(naglowek->mapToGlobal(pozycja));
}

// Builds the table as the user sees it: visible columns in their order on screen, without the
// marker. Rows come from the model, so those scrolled out of view are included.
QString TfRaporty::TabelaDoWydruku() const
{
    QHeaderView *naglowek = Drzewo->horizontalHeader();
    QList<int> kolumny;
    for (int v = 0; v < LiczbaKolumn; ++v) {
        const int k = naglowek->logicalIndex(v);
        if (k != TZapytanieHistorii::kZnacznik && !naglowek->isSectionHidden(k))
            kolumny << k;
    }

    QList<int> wiersze;
    const QModelIndexList zaznaczone = Drzewo->selectionModel()->selectedRows();
    // A single selected row is usually just the one last clicked, so it prints the whole list;
    // only two or more selected rows limit the printout.
    if (zaznaczone.size() >= 2) {
        for (const QModelIndex &i : zaznaczone)
            wiersze << i.row();
        // The selection gives no promise of list order, so the row numbers are sorted.
        std::sort(wiersze.begin(), wiersze.end());
    } else {
        for (int w = 0; w < Model->rowCount(); ++w)
            wiersze << w;
    }
    return TRaportHtml::Tabela(*Model, kolumny, wiersze, [this](int w) {
        // True for failed and skipped runs; warnings are not counted among them.
        const TRodzajWyniku r = Model->Wiersz(w).Rodzaj();
        return r == TRodzajWyniku::Blad || r == TRodzajWyniku::Pominieto;
    });
}

// The invalid date is also the sign by which CzytajHistorie marks the result as monthly, and Pokaz
// then picks the matching chart call.
QDate TfRaporty::MiesiacWykresu() const
{
    // "Wszystkie": the chart covers every row, month by month.
    return fEDataTag > 0 ? EData->date() : QDate();
}

// Describes the printed rows in one line, its parts joined by a dot. The limit of two selected
// rows must stay equal to the one in TabelaDoWydruku, or the count would not fit the table: 3
// selected of 120 gives "Wybrane wiersze: 3 z 120", 1 selected gives "Wiersze: 120".
QString TfRaporty::OpisWyszukiwania() const
{
    QStringList czesci;
    const QString szukaj = ESzukaj->text().trimmed();
    if (!szukaj.isEmpty())
        czesci << tr("Szukane: „%1”").arg(szukaj);
    // The standalone month name is the form used without a day, which in Polish differs from the
    // one in a full date.
    czesci << (fEDataTag > 0 ? tr("Miesiąc: %1")
                                   .arg(TJezyk::Lokalizacja().standaloneMonthName(EData->date().month())
                                        + QLatin1Char(' ') + QString::number(EData->date().year()))
                             : tr("Wszystkie miesiące"));
    const int wszystkie = Model->rowCount();
    const int zaznaczone = int(Drzewo->selectionModel()->selectedRows().size());
    czesci << (zaznaczone >= 2 ? tr("Wybrane wiersze: %1 z %2").arg(zaznaczone).arg(wszystkie)
                               : tr("Wiersze: %1").arg(wszystkie));
    return czesci.join(QStringLiteral(" · "));
}

void TfRaporty::MnDrukujTabeleClick()
{
    QString tabela;
    // Building the table may read rows from the database; on failure the message is shown and
    // nothing goes to print.
    try {
        tabela = TabelaDoWydruku();
    } catch (const std::exception &e) {
        BinInfoBox(QString::fromUtf8(e.what()), tr("Raporty"), QString(), false);
        return;
    }
    const QString fragment = TRaportHtml::Fragment(tabela, QDateTime::currentDateTime(), OpisWyszukiwania());
    Wydruki(fPathData, fragment, false, this);
}

// Restores sorting, widths, visibility and order of the columns. Each missing key falls back to
// the header's present value, so a new settings file changes nothing.
void TfRaporty::WczytajStan()
{
    QHeaderView *naglowek = Drzewo->horizontalHeader();
    // Until the user sorts otherwise, the newest runs come first.
    int sortowanie = TZapytanieHistorii::kData;
    bool malejaco = true;
    try {
        const TIniFile ini(PlikUstawien(), QString(), TIniFile::TylkoOdczyt);
        const QString s = TUstawienia::SekcjaTree2;
        // Tells a missing key from a saved -1, which ZapiszStan writes when the user has removed
        // the ordering. Only a missing key keeps the newest-first default.
        constexpr int kNieWybrano = -2;
        const int zapisana = TUstawienia::Czytaj(ini, TUstawienia::SortColumn(s), kNieWybrano);
        if (zapisana != kNieWybrano) {
            sortowanie = KolumnaZPliku(zapisana);
            malejaco = TUstawienia::Czytaj(ini, TUstawienia::SortDirection(s), 0) == 1;
        }

        QVector<int> pozycje(LiczbaKolumn);
        QSet<int> zajete;
        for (int k = 0; k < LiczbaKolumn; ++k) {
            pozycje[k] = TUstawienia::Czytaj(ini, TUstawienia::Column(s, k), naglowek->visualIndex(k));
            zajete.insert(pozycje[k]);
            const int szer = TUstawienia::Czytaj(ini, TUstawienia::WColumn(s, k), naglowek->sectionSize(k));
            // The limits reject damaged widths. A hidden column reports size 0 and is saved so; 0
            // is below 5, and the column therefore returns with its designed width.
            if (k != TZapytanieHistorii::kZnacznik && szer >= SzerokoscZnacznika && szer <= 5000)
                naglowek->resizeSection(k, szer);
            const bool widoczna = TUstawienia::Czytaj(ini, TUstawienia::VColumn(s, k), true);
            if (k != TZapytanieHistorii::kZnacznik)
                naglowek->setSectionHidden(k, !widoczna);
        }
        // Positions are applied only when they describe a whole arrangement of these columns.
        bool dobre = zajete.size() == LiczbaKolumn;
        for (int p : pozycje)
            dobre = dobre && p >= 0 && p < LiczbaKolumn;
        // Fills the places from left to right, so a later move never disturbs a place already
        // settled. With 0, 2, 1, 3, 4 saved, place 1 belongs to column 2; moving it there pushes
        // column 1 to place 2, and the remaining steps move nothing.
        if (dobre)
            for (int p = 0; p < LiczbaKolumn; ++p)
                naglowek->moveSection(naglowek->visualIndex(int(pozycje.indexOf(p))), p);

        // The column menu keeps one data column visible, but the file may still hide them all;
        // then all are shown again.
        bool jakas = false;
        for (int k = 1; k < LiczbaKolumn; ++k)
            jakas = jakas || !naglowek->isSectionHidden(k);
        if (!jakas)
            for (int k = 1; k < LiczbaKolumn; ++k)
                naglowek->setSectionHidden(k, false);
    } catch (const std::exception &) {
        // An unreadable settings file leaves the list as designed.
    }
    // Outside the try block, so the default sorting is applied even when the file could not be
    // read.
    UstawSortowanie(sortowanie, malejaco);
}

void TfRaporty::ZapiszStan()
{
    if (fStanZapisany)
        return;
    // Set before writing, so a failed save is not tried again by the destructor after done().
    fStanZapisany = true;
    QHeaderView *naglowek = Drzewo->horizontalHeader();
    try {
        TIniFile ini(PlikUstawien());
        std::vector<TUstawienia::TKolumna> kolumny;
        // Goes by logical column number, the same index WczytajStan reads by; the place on screen
        // is stored as a value.
        for (int k = 0; k < LiczbaKolumn; ++k)
            kolumny.push_back(
                {naglowek->visualIndex(k), naglowek->sectionSize(k), !naglowek->isSectionHidden(k)});
        TUstawienia::ZapiszStanListy(ini, TUstawienia::SekcjaTree2, Model->KolumnaSortowania(), fMalejaco,
                                     kolumny);
    } catch (const std::exception &) {
        // The list state is a convenience; failing to keep it must not block closing.
    }
}

void TfRaporty::done(int r)
{
    // Accepting and rejecting the dialog both pass through here, which makes it the usual place of
    // saving.
    ZapiszStan();
    QDialog::done(r);
}

void TfRaporty::closeEvent(QCloseEvent *event)
{
    // The base handler, which rejects a visible dialog and so reaches done(), runs only with this
    // consent.
    if (ZamkniecieDozwolone(this, event))
        QDialog::closeEvent(event);
}

bool TfRaporty::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent *>(event)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
            // Returning true ends the event here, so neither the field nor the dialog's default
            // button handles Enter.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
