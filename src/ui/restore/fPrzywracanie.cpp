/*
 * Lets the user pick a task, one of its backups and files in it, and restores them on a worker
 * thread. Choosing a task fills fKopie and the backup list, choosing a backup loads its tree, and
 * a search over all backups fills a second list whose hits lead back into the tree. Slow work goes
 * through Watek, which runs one function on a thread and its follow-up on the window's thread.
 * Widgets and fKopie are touched only on the window's thread, so workers get copies, and
 * generation counters let a follow-up drop a result that is out of date.
 */
#include "ui/restore/fPrzywracanie.h"

#include "app/core/Aplikacja.h"
#include "db/BinError.h"
#include "platform/LicznikPostepu.h"
#include "storage/Sekrety.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Zegar.h"
#include "tasks/restore/DrzewoKopii.h"
#include "ui/common/Wyglad.h"
#include "ui/restore/ModelDrzewaKopii.h"
#include "ui/restore/fKonflikt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// Hits shown at most; the count says how many there were.
constexpr std::size_t NAJWIECEJ_TRAFIEN = 10000;

// Columns of ListaKopii, in the order of the header labels set in Zbuduj.
enum TKolumnaKopii {
    kData,
    kRodzaj,
    kRozmiar,
    kPliki,
    kSprawdzenie
};

// Columns of Wyniki, again in header order; a new column has to be added in both places.
enum TKolumnaWyniku {
    kSciezka,
    kKopia,
    kRozmiarWyniku,
    kCzasWyniku
};

// ROLA_KOPII holds a row's position in fKopie, ROLA_SCIEZKI the raw bytes of a hit's path. Both
// lists use the first role, each in its column 0.
constexpr int ROLA_KOPII = Qt::UserRole;
constexpr int ROLA_SCIEZKI = Qt::UserRole + 1;

// Paths are kept as bytes and decoded only for display. Lookups and restores use the bytes, since
// a name that does not decode cleanly could not be turned back from the text.
QString Tekst(const std::string &S)
{
    return QFile::decodeName(QByteArray::fromStdString(S));
}

} // namespace

TfPrzywracanie::TfPrzywracanie(TAplikacja &App, qint64 Id, const QString &Stempel, QWidget *parent)
    : QDialog(parent), fApp(App)
{
    // The order matters: Zbuduj creates the widgets the other two fill, and WczytajZadania sets
    // the fZadanie that WczytajKopie lists.
    Zbuduj();
    WczytajZadania(Id);
    WczytajKopie(Stempel);
}

// Stops the workers and waits for them, because their functions use this window. Both flags are
// set before the first wait, so a restore stops at its next check and a worker waiting in
// ZapytajZWatku returns.
TfPrzywracanie::~TfPrzywracanie()
{
    fPrzerwij = true;
    fZamykanie = true;
    fOdpowiedziano.notify_all();
    for (QThread *t : fWatki) {
        // Disconnecting first keeps the finished handler from running on a half-destroyed window
        // and from erasing entries of fWatki during this loop. That handler would also have
        // deleted the thread, so it is deleted here.
        t->disconnect(this);
        t->wait();
        delete t;
    }
}

// Creates the widgets first and connects the signals near the end, so the initial values set here
// trigger no handler.
void TfPrzywracanie::Zbuduj()
{
    setObjectName(QStringLiteral("fPrzywracanie"));
    setWindowTitle(tr("Przywracanie plików z kopii"));
    resize(1100, 680);
    auto *u = new QVBoxLayout(this);

    auto *gora = new QHBoxLayout;
    gora->addWidget(new QLabel(tr("Zadanie:"), this));
    EZadanie = new QComboBox(this);
    EZadanie->setObjectName(QStringLiteral("EZadanie"));
    gora->addWidget(EZadanie, 1);
    u->addLayout(gora);

    auto *podzial = new QSplitter(Qt::Horizontal, this);
    ListaKopii = new QTreeWidget(podzial);
    ListaKopii->setObjectName(QStringLiteral("ListaKopii"));
    ListaKopii->setRootIsDecorated(false);
    ListaKopii->setHeaderLabels({tr("Kopia z"), tr("Rodzaj"), tr("Rozmiar"), tr("Pliki"), tr("Sprawdzenie")});
    ListaKopii->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *prawa = new QWidget(podzial);
    auto *up = new QVBoxLayout(prawa);
    up->setContentsMargins(0, 0, 0, 0);
    ESzukaj = new QLineEdit(prawa);
    ESzukaj->setObjectName(QStringLiteral("ESzukaj"));
    ESzukaj->setPlaceholderText(tr("Szukaj we wszystkich kopiach"));
    ESzukaj->setClearButtonEnabled(true);
    up->addWidget(ESzukaj);
    auto *pion = new QSplitter(Qt::Vertical, prawa);
    Drzewo = new QTreeView(pion);
    Drzewo->setObjectName(QStringLiteral("DrzewoKopii"));
    Drzewo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Equal row heights spare the view from measuring each row, which matters in very large
    // folders.
    Drzewo->setUniformRowHeights(true);
    Model = new TModelDrzewaKopii(this);
    Drzewo->setModel(Model);
    Drzewo->header()->resizeSection(TModelDrzewaKopii::kNazwa, 280);
    Wyniki = new QTreeWidget(pion);
    Wyniki->setObjectName(QStringLiteral("Wyniki"));
    Wyniki->setRootIsDecorated(false);
    Wyniki->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Wyniki->setHeaderLabels({tr("Ścieżka"), tr("Kopia z"), tr("Rozmiar"), tr("Zmodyfikowano")});
    Wyniki->header()->resizeSection(kSciezka, 240);
    Wyniki->header()->resizeSection(kKopia, 140);
    Wyniki->setUniformRowHeights(true);
    // Hidden until a search has results. Its visibility also carries meaning: Przywroc and
    // UstawPrzyciski take hits into account only while the list is shown.
    Wyniki->hide();
    up->addWidget(pion, 1);
    podzial->addWidget(ListaKopii);
    podzial->addWidget(prawa);
    podzial->setStretchFactor(1, 1);
    podzial->setSizes({540, 560});
    u->addWidget(podzial, 1);

    auto *cel = new QGridLayout;
    RMiejsce = new QRadioButton(this);
    RMiejsce->setObjectName(QStringLiteral("RMiejsce"));
    RMiejsce->setChecked(true);
    RFolder = new QRadioButton(tr("Do folderu:"), this);
    RFolder->setObjectName(QStringLiteral("RFolder"));
    EFolder = new QLineEdit(this);
    EFolder->setObjectName(QStringLiteral("EFolder"));
    BWybierz = new QPushButton(tr("Wybierz…"), this);
    BWybierz->setObjectName(QStringLiteral("BWybierz"));
    cel->addWidget(RMiejsce, 0, 0, 1, 3);
    cel->addWidget(RFolder, 1, 0);
    cel->addWidget(EFolder, 1, 1);
    cel->addWidget(BWybierz, 1, 2);
    cel->setColumnStretch(1, 1);
    u->addLayout(cel);

    Postep = new QProgressBar(this);
    Postep->setObjectName(QStringLiteral("Postep"));
    // The bar counts in thousandths, so its range does not depend on the size of the backup.
    Postep->setRange(0, 1000);
    Postep->setValue(0);
    Postep->setTextVisible(false);
    u->addWidget(Postep);
    LStan = new QLabel(this);
    LStan->setObjectName(QStringLiteral("LStan"));
    LStan->setTextInteractionFlags(Qt::TextSelectableByMouse);
    u->addWidget(LStan);
    Bledy = new QPlainTextEdit(this);
    Bledy->setObjectName(QStringLiteral("Bledy"));
    Bledy->setReadOnly(true);
    Bledy->setMaximumHeight(90);
    Bledy->hide();
    u->addWidget(Bledy);

    auto *dol = new QHBoxLayout;
    dol->addStretch(1);
    BPrzywroc = new QPushButton(tr("Przywróć"), this);
    BPrzywroc->setObjectName(QStringLiteral("BPrzywroc"));
    BPrzerwij = new QPushButton(tr("Przerwij"), this);
    BPrzerwij->setObjectName(QStringLiteral("BPrzerwij"));
    BZamknij = new QPushButton(tr("Zamknij"), this);
    BZamknij->setObjectName(QStringLiteral("BZamknij"));
    dol->addWidget(BPrzywroc);
    dol->addWidget(BPrzerwij);
    dol->addWidget(BZamknij);
    u->addLayout(dol);

    fTimer = new QTimer(this);
    fTimer->setInterval(200);
    // The worker writes its progress to fLicznik and this timer polls it five times a second,
    // which keeps the worker from posting an event per file.
    connect(fTimer, &QTimer::timeout, this, [this] {
        if (!fLicznik)
            return;
        const TLicznikPostepu::TStan s = fLicznik->Stan();
        // The check avoids dividing by zero before the total is known. With 512 of 2048 bytes done
        // the bar shows 250, and the cap holds it at 1000 if more bytes are done than were
        // announced.
        if (s.BajtyRazem > 0)
            Postep->setValue(static_cast<int>(std::min<qint64>(1000, s.BajtyZrobione * 1000 / s.BajtyRazem)));
        LStan->setText((s.PlikiRazem == 1 ? tr("Przywracanie: %1 z %2 pliku, %3")
                                          : tr("Przywracanie: %1 z %2 plików, %3"))
                           .arg(s.PlikiZrobione)
                           .arg(s.PlikiRazem)
                           .arg(Tekst(s.Plik)));
    });
    // The activated signal comes only from a choice by the user, so the index set in
    // WczytajZadania does not load the list again.
    connect(EZadanie, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { WybierzZadanie(EZadanie->itemData(i).toLongLong()); });
    // Selections made in code arrive here too: WczytajKopie and PokazTrafienie open a backup just
    // by making its row current. Clearing the list can report no current row, which is ignored.
    connect(ListaKopii, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *biezacy) {
        if (biezacy)
            Otworz(biezacy->data(kData, ROLA_KOPII).toInt());
    });
    connect(ESzukaj, &QLineEdit::returnPressed, this, &TfPrzywracanie::Szukaj);
    connect(Wyniki, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *w) {
        PokazTrafienie(w->data(kSciezka, ROLA_KOPII).toInt(),
                       w->data(kSciezka, ROLA_SCIEZKI).toByteArray().toStdString());
    });
    connect(ESzukaj, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty()) {
            // The new generation makes a search still running drop its hits, which would otherwise
            // reappear after the field was cleared.
            ++fPokolenieSzukania;
            Wyniki->clear();
            Wyniki->hide();
        }
    });
    connect(RFolder, &QRadioButton::toggled, this, [this] { UstawPrzyciski(); });
    // Typing a folder also chooses it as the target. The explicit update is needed because RFolder
    // sends no toggled signal when it is checked already.
    connect(EFolder, &QLineEdit::textChanged, this, [this] {
        RFolder->setChecked(true);
        UstawPrzyciski();
    });
    connect(BWybierz, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getExistingDirectory(this, tr("Folder, do którego przywrócić pliki"),
                                                            EFolder->text());
        // A cancelled choice is empty and keeps the old folder; a new one goes through the
        // textChanged handler above, which also checks RFolder.
        if (!f.isEmpty())
            EFolder->setText(f);
    });
    connect(BPrzywroc, &QPushButton::clicked, this, &TfPrzywracanie::Przywroc);
    connect(BPrzerwij, &QPushButton::clicked, this, [this] { fPrzerwij = true; });
    connect(BZamknij, &QPushButton::clicked, this, &QDialog::close);
    // Enter in the search field searches; no button takes it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    WczytajParametryOkna(this);
    UstawPrzyciski();
}

// Rereads the tasks and makes the one with Id current in fZadanie. A database error leaves the box
// empty and shows its message.
void TfPrzywracanie::WczytajZadania(qint64 Id)
{
    EZadanie->clear();
    std::vector<TRekordZadania> zadania;
    try {
        if (fApp.BinDB)
            zadania = TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU).Wszystkie();
    } catch (const TBinError &e) {
        LStan->setText(e.Message());
    }
    for (const TRekordZadania &r : zadania) {
        if (!TKopieZadania::MaKopie(r.typ))
            continue;
        EZadanie->addItem(QStringLiteral("%1 (%2)").arg(r.nazwa, r.cel), r.id);
        // With Id 0 the first task that has backups is taken: its id then fills fZadanie.id, so
        // later rows no longer match.
        if (r.id == Id || (Id == 0 && fZadanie.id == 0))
            fZadanie = r;
    }
    EZadanie->setCurrentIndex(std::max(0, EZadanie->findData(fZadanie.id)));
    RMiejsce->setText(tr("Do pierwotnego miejsca: %1").arg(TKopieZadania::Miejsce(fZadanie)));
}

void TfPrzywracanie::WybierzZadanie(qint64 Id)
{
    // Only a restore blocks the change. Threads that count, read or search may go on.
    if (Pracuje() && fPrzywraca)
        return;
    WczytajZadania(Id);
    WczytajKopie(QString());
}

// Rebuilds the backup list for fZadanie and selects the backup with Stempel, or the first row when
// none matches. Selecting the row is what opens the backup.
void TfPrzywracanie::WczytajKopie(const QString &Stempel)
{
    // Rows and hits refer to backups by position in fKopie, so counts and searches begun for the
    // old list must not reach the new one.
    ++fPokolenieKopii;
    ++fPokolenieSzukania;
    ListaKopii->clear();
    Wyniki->clear();
    Wyniki->hide();
    // Otworz ignores the number that is open already; without -1, row 0 of the new list would not
    // load after row 0 of the old one.
    fOtwarta = -1;
    Model->Ustaw(nullptr);
    fKopie = fZadanie.id ? TKopieZadania::Lista(fZadanie, false) : std::vector<TKopia>();
    // The results of earlier checks are an addition: if reading them fails, the backups are still
    // listed and can be opened.
    try {
        if (fApp.BinDB && !fKopie.empty())
            TKopieZadania::Sprawdzenia(fKopie, *fApp.BinDB, fApp.IDSYSTEMU, fZadanie.id);
    } catch (const TBinError &e) {
        LStan->setText(e.Message());
    }
    QTreeWidgetItem *wybrany = nullptr;
    for (std::size_t i = 0; i < fKopie.size(); ++i) {
        const TKopia &k = fKopie[i];
        auto *w = new QTreeWidgetItem(ListaKopii);
        w->setText(kData, k.Stempel);
        // Row i shows fKopie[i]. The list is not sorted, and the follow-up below relies on that
        // when it fills rows by position.
        w->setData(kData, ROLA_KOPII, static_cast<int>(i));
        w->setText(kRodzaj, k.Rodzaj == TKopia::TRodzaj::Archiwum ? tr("archiwum ZIP") : tr("folder"));
        w->setToolTip(kData, k.Sciezka);
        switch (k.Sprawdzenie) {
        case TKopia::TSprawdzenie::Dobre:
            w->setText(kSprawdzenie, tr("sprawne (%1)").arg(k.Sprawdzono));
            break;
        case TKopia::TSprawdzenie::Uszkodzone:
            w->setText(kSprawdzenie, tr("uszkodzone (%1)").arg(k.Sprawdzono));
            w->setToolTip(kSprawdzenie, k.OpisSprawdzenia);
            break;
        case TKopia::TSprawdzenie::Zmienione:
            w->setText(kSprawdzenie, tr("zmienione po sprawdzeniu"));
            break;
        case TKopia::TSprawdzenie::Brak:
            w->setText(kSprawdzenie,
                       k.Rodzaj == TKopia::TRodzaj::Archiwum ? tr("nie sprawdzono") : QString());
            break;
        }
        w->setTextAlignment(kRozmiar, Qt::AlignRight | Qt::AlignVCenter);
        w->setTextAlignment(kPliki, Qt::AlignRight | Qt::AlignVCenter);
        if (!Stempel.isEmpty() && k.Stempel == Stempel)
            wybrany = w;
    }
    if (fKopie.empty())
        LStan->setText(fZadanie.id ? tr("Zadanie nie ma jeszcze kopii w folderze %1").arg(fZadanie.cel)
                                   : tr("Żadne zadanie nie tworzy kopii"));
    // Counted on a thread: a backup of many files takes a moment to count.
    auto kopie = std::make_shared<std::vector<TKopia>>(fKopie);
    const quint64 pokolenie = fPokolenieKopii;
    Watek(
        [kopie, this] {
            for (TKopia &k : *kopie) {
                // Checked between backups, so a closing window waits for the one being counted at
                // most.
                if (fZamykanie)
                    break;
                TKopieZadania::Policz(k);
            }
        },
        [this, kopie, pokolenie] {
            if (pokolenie != fPokolenieKopii)
                return;
            for (int i = 0; i < ListaKopii->topLevelItemCount() && i < static_cast<int>(kopie->size()); ++i) {
                const TKopia &k = (*kopie)[std::size_t(i)];
                // Keeps the counted values in fKopie as well, so it agrees with the rows.
                fKopie[std::size_t(i)] = k;
                QTreeWidgetItem *w = ListaKopii->topLevelItem(i);
                w->setText(kRozmiar, TModelDrzewaKopii::Rozmiar(k.Rozmiar));
                w->setText(kPliki, k.Pliki < 0 ? QString() : QString::number(k.Pliki));
                // A read error replaces the text of an earlier check, since the backup cannot be
                // read now whatever that check found.
                if (!k.Blad.isEmpty()) {
                    w->setText(kSprawdzenie, tr("nie można odczytać"));
                    w->setToolTip(kSprawdzenie, k.Blad);
                }
            }
        });
    if (wybrany || ListaKopii->topLevelItemCount() > 0)
        ListaKopii->setCurrentItem(wybrany ? wybrany : ListaKopii->topLevelItem(0));
    UstawPrzyciski();
}

// Loads the tree of one backup on a thread and shows it when it is ready. A number out of range or
// open already is ignored.
void TfPrzywracanie::Otworz(int Kopia)
{
    if (Kopia < 0 || Kopia >= static_cast<int>(fKopie.size()) || Kopia == fOtwarta)
        return;
    fOtwarta = Kopia;
    // If backup 2 and then 3 are chosen quickly, both threads run, say as generations 7 and 8.
    // When 7 finishes it finds the counter at 8 and leaves, so the slower thread cannot overwrite
    // the later choice.
    const quint64 pokolenie = ++fPokolenieDrzewa;
    // The old tree goes at once, so its files cannot be selected under the number of the new
    // backup.
    Model->Ustaw(nullptr);
    LStan->setText(tr("Wczytywanie kopii z %1…").arg(fKopie[std::size_t(Kopia)].Stempel));
    auto drzewo = std::make_shared<TDrzewoKopii>();
    auto blad = std::make_shared<QString>();
    // Copied for the thread, which must not read fKopie while the window may change it.
    const TKopia k = fKopie[std::size_t(Kopia)];
    Watek([drzewo, blad, k] { *blad = drzewo->Wczytaj(k); },
          [this, drzewo, blad, pokolenie] {
              if (pokolenie != fPokolenieDrzewa)
                  return;
              fDrzewo = drzewo;
              Model->Ustaw(drzewo);
              // Must follow Ustaw, as it looks up a waiting hit in the model's tree.
              PokazWDrzewie();
              LStan->setText(blad->isEmpty() ? tr("Kopia z %1: %2")
                                                   .arg(fKopie[std::size_t(fOtwarta)].Stempel,
                                                        fKopie[std::size_t(fOtwarta)].Sciezka)
                                             : *blad);
          });
    UstawPrzyciski();
}

// Shows a search hit in the tree of its backup. The path is stored first, because the tree may
// still have to be read: selecting another row starts that, and the follow-up in Otworz calls
// PokazWDrzewie when it ends.
void TfPrzywracanie::PokazTrafienie(int Kopia, const std::string &Sciezka)
{
    if (Kopia < 0 || Kopia >= ListaKopii->topLevelItemCount())
        return;
    fDoPokazania = Sciezka;
    if (Kopia != fOtwarta)
        ListaKopii->setCurrentItem(ListaKopii->topLevelItem(Kopia));
    else if (Model->Drzewo())
        PokazWDrzewie();
    // Otherwise the tree being read shows it when it is there.
}

// Selects the path left by PokazTrafienie, if there is one and a tree to look in.
void TfPrzywracanie::PokazWDrzewie()
{
    if (fDoPokazania.empty() || !Model->Drzewo())
        return;
    const QModelIndex i = Model->Indeks(Model->Drzewo()->Znajdz(fDoPokazania));
    // The request is used up even if the path is not found; otherwise a tree opened later would
    // jump to it.
    fDoPokazania.clear();
    if (!i.isValid())
        return;
    // Opens the folders from the hit upwards, for docs/2023/a.txt first 2023 and then docs, until
    // the invalid index of the root ends the loop.
    for (QModelIndex r = i.parent(); r.isValid(); r = r.parent())
        Drzewo->expand(r);
    Drzewo->setCurrentIndex(i);
    Drzewo->scrollTo(i);
}

// Searches all listed backups on a thread. "raport" becomes "*raport*", while "*.pdf" already has
// a wildcard and is used as typed.
void TfPrzywracanie::Szukaj()
{
    QString wzorzec = ESzukaj->text().trimmed();
    if (wzorzec.isEmpty())
        return;
    // A plain word is looked for anywhere in a name.
    if (!wzorzec.contains(QLatin1Char('*')) && !wzorzec.contains(QLatin1Char('?')))
        wzorzec = QLatin1Char('*') + wzorzec + QLatin1Char('*');
    const quint64 pokolenie = ++fPokolenieSzukania;
    LStan->setText(tr("Szukanie…"));
    struct TWynikSzukania
    {
        std::vector<TSzukanieKopii::TTrafienie> Trafienia;
        qint64 Razem = 0;
        QStringList Bledy;
    };
    auto wynik = std::make_shared<TWynikSzukania>();
    auto kopie = std::make_shared<std::vector<TKopia>>(fKopie);
    Watek(
        [this, wynik, kopie, wzorzec, pokolenie] {
            wynik->Bledy = TSzukanieKopii(wzorzec).Szukaj(
                *kopie,
                [&](const TSzukanieKopii::TTrafienie &t) {
                    // Limits memory and rows but not the count: of 25000 hits 10000 are kept, and
                    // the status line gives both numbers.
                    if (wynik->Trafienia.size() < NAJWIECEJ_TRAFIEN)
                        wynik->Trafienia.push_back(t);
                    ++wynik->Razem;
                    return true;
                },
                [this] { return fZamykanie.load(); });
            Q_UNUSED(pokolenie);
        },
        [this, wynik, pokolenie] {
            // A newer search, a cleared field or another backup list has raised the counter, and
            // then these hits are dropped.
            if (pokolenie == fPokolenieSzukania)
                PokazWyniki(std::move(wynik->Trafienia), wynik->Razem, wynik->Bledy);
        });
}

void TfPrzywracanie::PokazWyniki(std::vector<TSzukanieKopii::TTrafienie> Trafienia, qint64 Razem,
                                 QStringList BledyOdczytu)
{
    Wyniki->clear();
    QList<QTreeWidgetItem *> wiersze;
    wiersze.reserve(static_cast<qsizetype>(Trafienia.size()));
    // The versions of one file side by side, newest first.
    std::stable_sort(Trafienia.begin(), Trafienia.end(),
                     [](const auto &a, const auto &b) { return a.Wpis.Nazwa < b.Wpis.Nazwa; });
    for (const TSzukanieKopii::TTrafienie &t : Trafienia) {
        auto *w = new QTreeWidgetItem;
        const bool folder = t.Wpis.Rodzaj == TWpisKopii::TRodzaj::Folder;
        w->setText(kSciezka, Tekst(t.Wpis.Nazwa) + (folder ? QStringLiteral("/") : QString()));
        w->setData(kSciezka, ROLA_KOPII, static_cast<int>(t.Kopia));
        // The raw path is kept apart from the shown text, which is decoded and ends in a slash for
        // folders. Przywroc and PokazTrafienie need the exact bytes.
        w->setData(kSciezka, ROLA_SCIEZKI, QByteArray::fromStdString(t.Wpis.Nazwa));
        // The position is valid here because WczytajKopie raises fPokolenieSzukania whenever it
        // replaces fKopie.
        w->setText(kKopia, fKopie[t.Kopia].Stempel);
        w->setText(kRozmiarWyniku,
                   folder ? QString() : TModelDrzewaKopii::Rozmiar(static_cast<qint64>(t.Wpis.Rozmiar)));
        w->setTextAlignment(kRozmiarWyniku, Qt::AlignRight | Qt::AlignVCenter);
        w->setText(kCzasWyniku, TModelDrzewaKopii::Czas(t.Wpis.CzasNs));
        wiersze << w;
    }
    Wyniki->addTopLevelItems(wiersze);
    Wyniki->show();
    QString stan = Razem > static_cast<qint64>(Trafienia.size())
                       ? tr("Znaleziono %1 (pokazano %2)").arg(Razem).arg(Trafienia.size())
                       : tr("Znaleziono %1").arg(Razem);
    if (!BledyOdczytu.isEmpty())
        stan += QStringLiteral("; ") + BledyOdczytu.join(QStringLiteral("; "));
    LStan->setText(stan);
    UstawPrzyciski();
}

// Collects what to restore, settles the target and the passwords, then hands it all to one thread.
// Selected hits take precedence over the tree's selection. Anything that needs the user beforehand
// happens here, so returning early leaves no state changed.
void TfPrzywracanie::Przywroc()
{
    if (Pracuje() && fPrzywraca)
        return;
    std::vector<TKopia> kopie;
    std::vector<std::vector<std::string>> sciezki;
    const QList<QTreeWidgetItem *> trafienia =
        Wyniki->isVisible() ? Wyniki->selectedItems() : QList<QTreeWidgetItem *>();
    if (!trafienia.isEmpty()) {
        // Groups the hits by backup: numery, kopie and sciezki share positions. Hits from backups
        // 2, 0, 2 give numery {2, 0}, with two paths in sciezki[0] and one in sciezki[1].
        std::vector<int> numery;
        for (const QTreeWidgetItem *w : trafienia) {
            const int k = w->data(kSciezka, ROLA_KOPII).toInt();
            auto it = std::find(numery.begin(), numery.end(), k);
            if (it == numery.end()) {
                numery.push_back(k);
                kopie.push_back(fKopie[std::size_t(k)]);
                sciezki.emplace_back();
                // push_back may have moved the elements, so the iterator is taken again before it
                // is used for the position.
                it = numery.end() - 1;
            }
            sciezki[std::size_t(it - numery.begin())].push_back(
                w->data(kSciezka, ROLA_SCIEZKI).toByteArray().toStdString());
        }
    } else if (fOtwarta >= 0) {
        kopie.push_back(fKopie[std::size_t(fOtwarta)]);
        sciezki.emplace_back();
        for (const QModelIndex &i : Drzewo->selectionModel()->selectedRows(TModelDrzewaKopii::kNazwa))
            sciezki.back().push_back(Model->Drzewo()->Sciezka(Model->Wezel(i)));
    }
    if (kopie.empty())
        return;
    const QString cel =
        RFolder->isChecked() ? QDir::cleanPath(EFolder->text().trimmed()) : TKopieZadania::Miejsce(fZadanie);
    // A relative path would depend on the program's working directory. An empty field ends here as
    // well.
    if (cel.isEmpty() || !QDir::isAbsolutePath(cel)) {
        LStan->setText(tr("Podaj folder, do którego przywrócić pliki (ścieżka bezwzględna)."));
        return;
    }
    // An encrypted backup needs its password: the task's own from the secret store, else asked.
    std::vector<QString> hasla(kopie.size());
    for (std::size_t i = 0; i < kopie.size(); ++i) {
        // An unencrypted backup keeps its empty entry, so hasla stays aligned with kopie.
        if (!TPrzywracanie::Zaszyfrowana(kopie[i]))
            continue;
        // Trying the password of the backup before this one saves asking again when several share
        // an old password.
        if (i > 0 && !hasla[i - 1].isEmpty() && TPrzywracanie::HasloPasuje(kopie[i], hasla[i - 1])) {
            hasla[i] = hasla[i - 1];
            continue;
        }
        hasla[i] = TSekrety(fApp.SciezkaUstawien())
                       .Czytaj(TKompresja::KluczHasla(fApp.IDSYSTEMU, fZadanie.id))
                       .value_or(QString());
        // A backup written before the task's password was changed needs the old one.
        if (hasla[i].isEmpty() || !TPrzywracanie::HasloPasuje(kopie[i], hasla[i])) {
            bool ok = false;
            hasla[i] =
                QInputDialog::getText(this, tr("Hasło archiwum"),
                                      tr("Kopia %1 jest zaszyfrowana. Hasło archiwum:").arg(kopie[i].Stempel),
                                      QLineEdit::Password, QString(), &ok);
            // Cancelling gives up the whole restore, including backups whose password is known.
            if (!ok)
                return;
        }
    }
    // An earlier restore may have left the stop flag set, and the new one would then end before
    // its first backup.
    fPrzerwij = false;
    fPrzywraca = true;
    fLicznik = std::make_shared<TLicznikPostepu>();
    Bledy->clear();
    Bledy->hide();
    Postep->setValue(0);
    fTimer->start();
    auto wyniki = std::make_shared<std::vector<TPrzywracanie::TWynik>>();
    // The worker holds its own reference, because the options carry only a raw pointer to the
    // counter.
    auto licznik = fLicznik;
    Watek(
        [this, wyniki, kopie, sciezki, cel, licznik, hasla] {
            // The stop flag is also tested between backups, so wyniki can be shorter than kopie;
            // its entries still match the first ones in order.
            for (std::size_t i = 0; i < kopie.size() && !fPrzerwij; ++i) {
                TPrzywracanie::TOpcje o;
                o.Kopia = kopie[i];
                o.Cel = cel;
                o.Sciezki = sciezki[i];
                o.Haslo = hasla[i];
                o.Postep = licznik.get();
                o.Przerwij = [this] { return fPrzerwij.load(); };
                o.Zapytaj = [this](const QString &s) { return ZapytajZWatku(s); };
                wyniki->push_back(TPrzywracanie::Wykonaj(o));
            }
        },
        [this, wyniki, cel, kopie] { Zakoncz(*wyniki, cel, kopie); });
    UstawPrzyciski();
}

// Called on the restore thread: queues the question to the window's thread, where dialogs must
// run, and blocks until it is answered or the window is being destroyed.
TPrzywracanie::TOdpowiedz TfPrzywracanie::ZapytajZWatku(const QString &Sciezka)
{
    // Shared between both threads, because this call may return while the question is still open
    // and its lambda would then write to a dead variable.
    auto odpowiedz = std::make_shared<std::optional<TPrzywracanie::TOdpowiedz>>();
    QMetaObject::invokeMethod(
        this,
        [this, Sciezka, odpowiedz] {
            const TPrzywracanie::TOdpowiedz o = TfKonflikt::Zapytaj(Sciezka, this);
            {
                // Locked only for the write, not while the dialog is open, so the waiting thread
                // can wake and test fZamykanie.
                const std::lock_guard<std::mutex> l(fMuteks);
                *odpowiedz = o;
            }
            fOdpowiedziano.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> l(fMuteks);
    while (!*odpowiedz) {
        // A window that closes answers for the user: nothing existing is touched.
        if (fZamykanie)
            return {TPrzywracanie::TDecyzja::Pomin, true};
        // The destructor sets fZamykanie without the mutex, so its notification can be missed; the
        // timeout makes sure the flag is looked at again.
        fOdpowiedziano.wait_for(l, std::chrono::milliseconds(100));
    }
    return **odpowiedz;
}

// Ends a restore on the window's thread: resets its state, writes one history entry per result and
// shows the descriptions and errors.
void TfPrzywracanie::Zakoncz(const std::vector<TPrzywracanie::TWynik> &WynikiPrzywracania, const QString &Cel,
                             const std::vector<TKopia> &KopieZrodlowe)
{
    fTimer->stop();
    // Cleared before the handler in Watek goes on, which then enables the buttons and can close a
    // window that was asked to close.
    fPrzywraca = false;
    fLicznik.reset();
    QStringList opisy, bledy;
    bool ok = true;
    for (std::size_t i = 0; i < WynikiPrzywracania.size(); ++i) {
        const TPrzywracanie::TWynik &w = WynikiPrzywracania[i];
        const QString opis = TPrzywracanie::Opis(w, KopieZrodlowe[i], Cel);
        opisy << opis;
        bledy << w.Bledy;
        ok = ok && w.Ok();
        try {
            if (fApp.BinDB)
                TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU)
                    .DopiszHistorie(fZadanie, TDataTekst::Tekst(TZegar::Teraz()), w.Ok(), opis);
        } catch (const TBinError &e) {
            bledy << e.Message();
        }
    }
    // Success fills the bar even if the last poll came before the end; after an error it stays
    // where it was.
    Postep->setValue(ok ? 1000 : Postep->value());
    LStan->setText(opisy.join(QStringLiteral("\n")));
    if (!bledy.isEmpty()) {
        Bledy->setPlainText(bledy.join(QLatin1Char('\n')));
        Bledy->show();
    }
    emit Przywrocono(opisy.join(QStringLiteral("\n")));
}

// Derives the buttons from the current state, so it has to be called after a change of fPrzywraca,
// fOtwarta or the target. A restore needs an open backup or visible hits, and some text in EFolder
// if that is the target; whether the path is absolute is checked in Przywroc.
void TfPrzywracanie::UstawPrzyciski()
{
    BPrzywroc->setEnabled(!fPrzywraca && (fOtwarta >= 0 || Wyniki->isVisible())
                          && (!RFolder->isChecked() || !EFolder->text().trimmed().isEmpty()));
    BPrzerwij->setEnabled(fPrzywraca);
    EZadanie->setEnabled(!fPrzywraca);
}

// True for any thread, also one that only counts or reads, which is why callers test fPrzywraca
// too.
bool TfPrzywracanie::Pracuje() const
{
    return !fWatki.empty();
}

// Runs Praca on a new thread and Koniec on the window's thread afterwards. Praca must not touch
// widgets. Several threads may run at once, and fWatki lists those the destructor has to wait for.
void TfPrzywracanie::Watek(std::function<void()> Praca, std::function<void()> Koniec)
{
    QThread *t = QThread::create(std::move(Praca));
    fWatki.push_back(t);
    // With the window as context the handler is queued to its thread, so fWatki needs no lock.
    connect(t, &QThread::finished, this, [this, t, Koniec] {
        fWatki.erase(std::find(fWatki.begin(), fWatki.end(), t));
        t->deleteLater();
        if (Koniec)
            Koniec();
        UstawPrzyciski();
        // Tested after Koniec, because Zakoncz clears fPrzywraca there; before that closeEvent
        // would refuse again.
        if (fZamknijPoKoncu && !fPrzywraca)
            close();
    });
    t->start();
}

void TfPrzywracanie::closeEvent(QCloseEvent *event)
{
    // A restore is stopped first: the window goes when its thread has cleaned up.
    if (fPrzywraca) {
        // fPrzerwij stops the restore and fZamknijPoKoncu lets the handler in Watek call close
        // again once the thread has ended.
        fPrzerwij = true;
        fZamknijPoKoncu = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a QDialog here without a close event, so the same delay is needed as in
// closeEvent.
void TfPrzywracanie::reject()
{
    if (fPrzywraca) {
        fPrzerwij = true;
        fZamknijPoKoncu = true;
        return;
    }
    QDialog::reject();
}
