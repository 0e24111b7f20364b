#include "app/fGlowny.h"

#include "WersjaProgramu.h"
#include "app/Zasobnik.h"
#include "app/core/Aplikacja.h"
#include "app/fAbout.h"
#include "app/fPomoc.h"
#include "platform/Autostart.h"
#include "platform/JednaInstancja.h"
#include "reports/Raporty.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"
#include "tasks/Zadanie.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/Zegar.h"
#include "ui/common/Czekac.h"
#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/common/Wyglad.h"
#include "ui/list/Drzewo.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"
#include "ui/restore/Przywracanie.h"
#include "ui/update/Aktualizacje.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

// The pictures live in this static library; their registration must be asked for.
static void WczytajZasoby()
{
    Q_INIT_RESOURCE(tormelin);
    Q_INIT_RESOURCE(pomoc);
}

const QString TfGlowny::Tytul = QStringLiteral(TORMELIN_TYTUL);
const QString TfGlowny::Wersja = QStringLiteral(TORMELIN_WERSJA);

namespace {
const char *const kBrakBazy = QT_TRANSLATE_NOOP("TfGlowny", "Nie można odnaleźć bazy danych!");
const QColor kZielony(173, 216, 95);

void KomunikatProsty(const QString &tekst)
{
    AMessageBox(tekst, TfGlowny::Tytul, MB_OK);
}

// The general timer's count after which the update check has nothing more to do.
const int kKoniecAktualizacji = 20;
// The list hidden this long is reloaded when shown again.
const qint64 kListaAktualnaMs = 60000;
} // namespace

// The pass lock lies beside the database, as the headless mode has it, so a window pass and a
// --run exclude each other whatever their environment.
TfGlowny::TfGlowny(const QString &exePath, QWidget *parent)
    : QMainWindow(parent), fAplikacja(std::make_unique<TAplikacja>(exePath)),
      fBlokadaPrzebiegu(
          std::make_unique<TJednaInstancja>(fAplikacja->SciezkaBlokadyPrzebiegu(), TJednaInstancja::Plik))
{
    WczytajZasoby();
    setObjectName(QStringLiteral("fGlowny"));
    Argumenty = QCoreApplication::arguments();
    Weryfikacja = [this] { return fLista ? fLista->Weryfikacja() : fAplikacja->OpcHasloUstawione.isEmpty(); };
    UstawOknoGlowne(this);

    TimerOgolne = new QTimer(this);
    TimerOgolne->setObjectName(QStringLiteral("TimerOgolne"));
    TimerOgolne->setInterval(1000);
    connect(TimerOgolne, &QTimer::timeout, this, &TfGlowny::TimerOgolneTimer);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TfGlowny::TimerTimer);

    setMinimumSize(900, 400);
    auto *sb = new QStatusBar(this);
    fPanel0 = new QLabel(sb);
    fPanel0->setObjectName(QStringLiteral("Panel0"));
    sb->addWidget(fPanel0);
    fPanelPostepu = new QLabel(sb);
    fPanelPostepu->setObjectName(QStringLiteral("PanelPostepu"));
    fPanelPostepu->setContentsMargins(16, 0, 0, 0);
    sb->addWidget(fPanelPostepu, 1);
    setStatusBar(sb);
    fZegarPostepu.start();
    fUkrycie.start();
}

TfGlowny::~TfGlowny()
{
    fZamykanie = true;
    TimerOgolne->stop();
    Timer->stop();
    if (fZasobnik)
        fZasobnik->StopAnimacji();
    ZatrzymajZadanie();
    if (fUtworzony)
        ZapiszUstawienia();
    fDaneKontroli.clear();
    if (fZasobnik)
        fZasobnik->Ukryj();
    // The window libraries hold the application core by reference: they go before it does.
    delete fAktualizacje;
    fAktualizacje = nullptr;
    delete takeCentralWidget();
    delete fLista;
    fLista = nullptr;
    fDrzewo = nullptr;
    fAplikacja->ZamknijBaze();
}

bool TfGlowny::FormCreate()
{
    UseIconTitleFont(this);
    fDaneKontroli.clear();
    WymusZgode = false;
    Zadanie = nullptr;

    const QString bladFolderow = fAplikacja->UstalFoldery();
    if (!bladFolderow.isEmpty()) {
        KomunikatProsty(bladFolderow);
        fKodWyjscia = 1;
        return false;
    }

    const QString naglowek = Tytul + QLatin1Char(' ') + Wersja;
    fPanel0->setText(naglowek);
    setWindowTitle(naglowek);

    UtworzListe();
    UtworzTray();

    try {
        CzytajUstawienia();
    } catch (const std::exception &e) {
        // An unreadable settings file: the defaults stay for the window, but no task runs on
        // them (a default archive limit could prune archives the user's own limit keeps).
        fAplikacja->BladUstawien = QString::fromStdString(e.what());
        qWarning("config.ini: %s", e.what());
    }

    if (!fAplikacja->OtworzBaze().isEmpty() || !fAplikacja->BinDB) {
        KomunikatProsty(tr(kBrakBazy));
        fKodWyjscia = 0;
        return false;
    }

    // The start counter is written only now, so a start without a database does not count.
    try {
        TIniFile ini(fAplikacja->SciezkaUstawien());
        TUstawienia::Zapisz(ini, TUstawienia::RunCount, TUstawienia::Czytaj(ini, TUstawienia::RunCount) + 1);
        if (!ini.ZapiszPlik())
            qWarning("config.ini could not be written");
    } catch (const std::exception &e) {
        qWarning("config.ini: %s", e.what());
    }
    // A password left in clear by an older version: its hash replaces it now, not only
    // once the user has typed it.
    try {
        if (!fAplikacja->ZamienStareHaslo())
            qWarning("config.ini could not be written");
    } catch (const std::exception &e) {
        qWarning("config.ini: %s", e.what());
    }

    const QString bladTabel = fAplikacja->AktualizujTabele();
    if (!bladTabel.isEmpty()) {
        KomunikatProsty(bladTabel);
        fKodWyjscia = 1;
        return false;
    }

    if (!fAplikacja->BladUstawien.isEmpty())
        KomunikatProsty(tr("Nie można odczytać pliku ustawień:\r\n%1\r\n\r\n"
                           "Zadania nie będą wykonywane, dopóki plik nie zostanie "
                           "naprawiony, a program uruchomiony ponownie.")
                            .arg(fAplikacja->BladUstawien));

    fUtworzony = true;
    fAktualizacje = new TAktualizacje(this, fDaneKontroli, fAplikacja->SciezkaUstawien(),
                                      fAplikacja->FolderZapisu() + QStringLiteral("data/"), this);
    fLista->Odswiez();
    TimerOgolne->start();
    return true;
}

void TfGlowny::CzytajUstawienia()
{
    // Read-only: a start that cannot open the database must leave config.ini as it was.
    const TIniFile ini(fAplikacja->SciezkaUstawien(), QString(), TIniFile::TylkoOdczyt);
    fAplikacja->WczytajUstawienia(ini);

    if (TUstawienia::Czytaj(ini, TUstawienia::RunCount) == 1) {
        const QString program = fAplikacja->_PATH + QStringLiteral("RurozedeDudevo");
        const QStringList args{QStringLiteral("/min")};
        if (TAutostart::Odczytaj() != TAutostart::Polecenie(program, args)) {
            const QString blad = TAutostart::Zapisz(program, args);
            if (!blad.isEmpty())
                qWarning("autostart: %s", qPrintable(blad));
        }
    }

    const int left = TUstawienia::Czytaj(ini, TUstawienia::Left, pos().x());
    const int top = TUstawienia::Czytaj(ini, TUstawienia::Top, pos().y());
    const int width = TUstawienia::Czytaj(ini, TUstawienia::Width, this->width());
    const int height = TUstawienia::Czytaj(ini, TUstawienia::Height, this->height());
    move(left, top);
    resize(width, height);
    fMaksymalizowane = TUstawienia::Czytaj(ini, TUstawienia::Maximized, true);

    if (fLista && fDrzewo) {
        QHeaderView *h = fDrzewo->header();
        const QString s = TUstawienia::SekcjaTree;
        const int kol = TUstawienia::Czytaj(ini, TUstawienia::SortColumn(s), fLista->SortKolumna());
        const bool malejaco = TUstawienia::Czytaj(ini, TUstawienia::SortDirection(s), 0) != 0;
        fLista->UstawSortowanie(kol, malejaco);
        // Columns are moved into place from the leftmost position on: moved in index order,
        // a later move would shift a column already placed.
        std::vector<std::pair<int, int>> pozycje;
        for (int i = 0; i < h->count(); ++i) {
            const int poz = TUstawienia::Czytaj(ini, TUstawienia::Column(s, i), h->visualIndex(i));
            if (poz >= 0 && poz < h->count())
                pozycje.emplace_back(poz, i);
        }
        std::sort(pozycje.begin(), pozycje.end());
        for (const auto &[poz, i] : pozycje)
            h->moveSection(h->visualIndex(i), poz);
        for (int i = 0; i < h->count(); ++i) {
            const int szer = TUstawienia::Czytaj(ini, TUstawienia::WColumn(s, i), h->sectionSize(i));
            if (szer > 0)
                h->resizeSection(i, szer);
            h->setSectionHidden(
                i, !TUstawienia::Czytaj(ini, TUstawienia::VColumn(s, i), !h->isSectionHidden(i)));
        }
    }

    fHelpURL = TUstawienia::Czytaj(ini, TUstawienia::HelpURL);
    fHomeURL = TUstawienia::Czytaj(ini, TUstawienia::HomeURL);
}

void TfGlowny::ZapiszUstawienia()
{
    try {
        TIniFile ini(fAplikacja->SciezkaUstawien());
        TUstawienia::Zapisz(ini, TUstawienia::Maximized, fMaksymalizowane);
        if (!fMaksymalizowane) {
            // Position of the frame and size of the window, as the start applies them.
            TUstawienia::Zapisz(ini, TUstawienia::Width, width());
            TUstawienia::Zapisz(ini, TUstawienia::Height, height());
            TUstawienia::Zapisz(ini, TUstawienia::Top, pos().y());
            TUstawienia::Zapisz(ini, TUstawienia::Left, pos().x());
        }
        if (fLista && fDrzewo) {
            const QHeaderView *h = fDrzewo->header();
            const auto *drzewo = qobject_cast<const TDrzewo *>(fDrzewo);
            std::vector<TUstawienia::TKolumna> kolumny;
            for (int i = 0; i < h->count(); ++i)
                kolumny.push_back({h->visualIndex(i), drzewo ? drzewo->SzerokoscWlasna(i) : h->sectionSize(i),
                                   !h->isSectionHidden(i)});
            TUstawienia::ZapiszStanListy(ini, TUstawienia::SekcjaTree, fLista->SortKolumna(),
                                         fLista->SortMalejaco(), kolumny);
        }
        TUstawienia::Zapisz(ini, TUstawienia::FolderSrc, fAplikacja->OpcFromFolder);
        TUstawienia::Zapisz(ini, TUstawienia::FolderDst, fAplikacja->OpcToFolder);
        if (!ini.ZapiszPlik())
            qWarning("config.ini could not be written");
    } catch (const std::exception &e) {
        qWarning("config.ini: %s", e.what());
    }
}

void TfGlowny::UtworzListe()
{
    // Central area, menu bar and commands come from the task list; its columns must exist
    // before the settings are read, its rows are loaded once the database is open.
    fLista = new TListaZadan(this, *fAplikacja, this, this);
    fLista->Zainstaluj();
    fDrzewo = fLista->Drzewo;
    connect(fLista, &TListaZadan::PokazHistorie, this, &TfGlowny::PokazHistorie);
    connect(fLista, &TListaZadan::PokazPomoc, this, &TfGlowny::MnIndeksPomocyClick);
    connect(fLista, &TListaZadan::PokazOProgramie, this, &TfGlowny::MnOprogramieClick);
    connect(fLista, &TListaZadan::OtworzStroneProducenta, this, &TfGlowny::Image1Click);
    connect(fLista, &TListaZadan::ZakonczProgram, this, &TfGlowny::ZakonczProgram);
    connect(fLista, &TListaZadan::PrzerwijZadanie, this, &TfGlowny::PrzerwijZadanie);
    connect(fLista, &TListaZadan::Przywroc, this,
            [this](qint64 id) { PokazPrzywracanie(*fAplikacja, this, id); });
    // During a pass its end works MinDate out.
    connect(fLista, &TListaZadan::ListaOdswiezona, this, [this] {
        if (!Zadanie)
            UstalMinDate();
    });
}

void TfGlowny::UtworzTray()
{
    setWindowIcon(QIcon(QStringLiteral(":/ikony/RurozedeDudevo.svg")));
    fZasobnik = new TZasobnik(fOpisPostepu, this);
    connect(fZasobnik, &TZasobnik::PrzywrocenieWybrane, this, &TfGlowny::PokazZZasobnika);
    connect(fZasobnik, &TZasobnik::PrzerwanieWybrane, this, &TfGlowny::PrzerwijZadanie);
    connect(fZasobnik, &TZasobnik::SprawdzenieWybrane, this, [this] { SprawdzArchiwa(QStringLiteral("*")); });
    connect(fZasobnik, &TZasobnik::ZakonczenieWybrane, this, &TfGlowny::ZakonczProgram);
    connect(fZasobnik, &TZasobnik::HistoriaWybrana, this, &TfGlowny::PokazHistorie);
    connect(fZasobnik, &TZasobnik::PrzywracanieWybrane, this, [this] {
        PokazZZasobnika();
        fLista->AcPrzywroc->trigger();
    });
    connect(fZasobnik, &TZasobnik::MenuOtwierane, this, &TfGlowny::UstawAkcjePrzerwania);
    UstawAkcjePrzerwania();
    fZasobnik->Pokaz();
}

void TfGlowny::Pokaz()
{
    if (StartUkryty(Argumenty)) {
        UkryjDoZasobnika();
    } else if (fMaksymalizowane) {
        showMaximized();
    } else {
        show();
    }
    FormActivate();
}

bool TfGlowny::StartUkryty(const QStringList &argumenty)
{
    return argumenty.size() > 1 && argumenty.at(1).toLower() == QLatin1String("/min");
}

void TfGlowny::FormActivate()
{
    if (Tag != 0)
        return;
    if (StartUkryty(Argumenty))
        UkryjDoZasobnika();
    Tag = 1;

    if (!fAplikacja->BinDB)
        return;
    PytajONiezakonczonych();
}

// A task still marked as running while no process holds the pass lock was cut off by a
// program that died: its run is recorded as failed and its unfinished files go before asking.
// The lock is held until the answer is stored, so no pass starts on those tasks meanwhile.
void TfGlowny::PytajONiezakonczonych()
{
    TBazaZadan baza(*fAplikacja->BinDB, fAplikacja->IDSYSTEMU);
    try {
        if (!baza.SaUruchomione() || Zadanie || !fBlokadaPrzebiegu->Zajmij())
            return;
        const std::vector<TRekordZadania> przerwane = TZadanie::OdnotujPrzerwane(baza);
        if (!przerwane.empty()) {
            // The list shows the recorded failures while the question is open.
            OdswiezDrzewo();
            constexpr int kWidoczne = 10;
            QString lista;
            for (int i = 0; i < int(przerwane.size()) && i < kWidoczne; ++i)
                lista += QStringLiteral("<br>• ") + przerwane[size_t(i)].nazwa.toHtmlEscaped();
            if (int(przerwane.size()) > kWidoczne)
                lista += QStringLiteral("<br>")
                         + TZasobnik::IInne(int(przerwane.size()) - kWidoczne).toHtmlEscaped();
            const int odp = BinMessageBox(
                tr("Odnaleziono zadania, które ostatnio nie zostały zakończone. Czy wykonać je ponownie?")
                    + QStringLiteral("<br>") + lista,
                tr("Uwaga"), 52, tr("Niezakończone zadania"), true, false);
            baza.Odzyskaj(odp == OdpTak);
        }
        fBlokadaPrzebiegu->Zwolnij();
        OdswiezDrzewo();
    } catch (const std::exception &e) {
        fBlokadaPrzebiegu->Zwolnij();
        AMessageBox(QString::fromUtf8(e.what()), Tytul, MB_OK | MB_ICONERROR);
    }
}

bool TfGlowny::LastNoShowKom() const
{
    return BinLastNoShowKom();
}

void TfGlowny::closeEvent(QCloseEvent *event)
{
    if (fZasobnik)
        fZasobnik->Ukryj();
    QCoreApplication::processEvents();
    bool wolno;
    if (WymusZgode)
        wolno = true;
    else if (fAplikacja->OpcAutoMinimize && Tag < 5)
        wolno = false;
    else
        wolno = Weryfikacja ? Weryfikacja() : true;
    if (!wolno) {
        event->ignore();
        // "Zakończ program" answered with a wrong or cancelled password: the close button
        // goes back to following "AutoHide".
        if (Tag >= 5)
            Tag = 1;
        UkryjDoZasobnika();
        return;
    }
    PrzerwijPrzyZamknieciu();
    event->accept();
    emit Zamknieto();
}

void TfGlowny::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        if (!fUkrycie.isValid())
            fUkrycie.start();
        // Minimising hides the program to the tray, where there is one.
        if (QSystemTrayIcon::isSystemTrayAvailable() && !fUkryty)
            QTimer::singleShot(0, this, &TfGlowny::UkryjDoZasobnika);
    } else if (isVisible()) {
        fMaksymalizowane = isMaximized();
        PoPokazaniu();
    }
}

void TfGlowny::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    PoPokazaniu();
}

bool TfGlowny::ListaWidoczna() const
{
    return isVisible() && !isMinimized();
}

bool TfGlowny::ListaNieaktualna() const
{
    return fListaNieaktualna || (fUkrycie.isValid() && fUkrycie.elapsed() >= kListaAktualnaMs);
}

// Out of sight the list is neither repainted nor reloaded; it catches up once when shown.
void TfGlowny::PoPokazaniu()
{
    if (!ListaWidoczna())
        return;
    if (fUtworzony && !fZamykanie && !TimerOgolne->isActive())
        TimerOgolne->start();
    if (!fLista)
        return;
    const bool nieaktualna = ListaNieaktualna();
    fUkrycie.invalidate();
    if (nieaktualna) {
        fListaNieaktualna = false;
        fLista->OdswiezDrzewo(true);
    } else if (fDrzewo) {
        fDrzewo->viewport()->update();
    }
}

void TfGlowny::UkryjDoZasobnika()
{
    if (!fUkrycie.isValid())
        fUkrycie.start();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        fUkryty = true;
        if (fZasobnik)
            fZasobnik->Pokaz();
        hide();
    } else {
        // Without a notification area a hidden window could not be reached again.
        fUkryty = false;
        showMinimized();
    }
}

void TfGlowny::PokazZZasobnika()
{
    fUkryty = false;
    if (fMaksymalizowane)
        showMaximized();
    else
        showNormal();
    raise();
    activateWindow();
}

void TfGlowny::ZakonczProgram()
{
    // Quitting stops the running task and throws its work away: asked like "Przerwij zadanie".
    if (Zadanie) {
        const QString nazwa = fOpisPostepu.Aktywny() ? fOpisPostepu.Stan().NazwaZadania : QString();
        const QString tekst =
            nazwa.isEmpty()
                ? tr("Zadanie jest właśnie wykonywane. Czy na pewno chcesz je przerwać i zakończyć program?")
                : tr("Zadanie <b>%1</b> jest właśnie wykonywane. Czy na pewno chcesz je przerwać i zakończyć "
                     "program?")
                      .arg(nazwa.toHtmlEscaped());
        if (BinMessageBox(tekst, tr("Uwaga"), 52 | MB_DEFBUTTON2, tr("Zakończ program"), true, false)
            != OdpTak)
            return;
    }
    Tag = 5;
    close();
}

void TfGlowny::WymusZamkniecie()
{
    WymusZgode = true;
    close();
}

void TfGlowny::TimerOgolneTimer()
{
    ++fLicznik;
    if (fLicznik >= 10 && !Timer->isActive())
        Timer->start(OdstepTimera());
    if (fLista && ListaWidoczna())
        fLista->TikOgolny(fLicznik);
    SprawdzZmianyZadan();
    if (fAktualizacje)
        fLicznik = fAktualizacje->Tik(fLicznik);
    emit TikOgolny(fLicznik);
    // Out of sight, once the update check is over, this timer has nothing left to do: the
    // runner's timer looks at the database itself. Every wake-up of a program that rests in
    // the tray for days costs; showing the window starts the timer again.
    if (fLicznik >= kKoniecAktualizacji && !ListaWidoczna())
        TimerOgolne->stop();
}

// Another process (--run-due, --import, a second editor) may have changed the tasks: its
// commits move SQLite's data version, one cheap pragma; MinDate is worked out again only when
// it moved.
void TfGlowny::SprawdzZmianyZadan()
{
    if (Zadanie || !fAplikacja->BinDB)
        return;
    if (fTermin.Nieaktualny(*fAplikacja->BinDB, fAplikacja->ParametryZadania()))
        UstalMinDate();
}

void TfGlowny::TimerTimer()
{
    // Silence fails nothing, so no pass reports it: it is looked for once an hour.
    if (!fOstatniaCisza.isValid() || fOstatniaCisza.secsTo(TZegar::Teraz()) >= 3600
        || TZegar::Teraz() < fOstatniaCisza) {
        SprawdzCisze();
        // The e-mail of a silent task and the daily summary go out at the end of a pass; one
        // is started when none would come otherwise.
        if (fAplikacja->OpcPowiadomien.PocztaUstawiona() && !Zadanie && fAplikacja->BinDB
            && fAplikacja->BladUstawien.isEmpty() && !fZamykanie && fLicznik >= 10)
            UruchomPrzebieg(QString());
    }
    // While the general timer runs, it has just looked at the database.
    if (!TimerOgolne->isActive())
        SprawdzZmianyZadan();
    // Compared with the wall clock on every tick: a time passed while the machine slept (or
    // the clock was set on) is due at the first tick after it.
    if (!fTermin.Nalezny(fAplikacja->BinDB && fAplikacja->BladUstawien.isEmpty()) || Zadanie) {
        UzbrojTimer();
        return;
    }
    Timer->stop();
    if (!UruchomPrzebieg(QString()))
        UzbrojTimer();
}

int TfGlowny::OdstepTimera() const
{
    return fTermin.Odstep(fAplikacja->BinDB && fAplikacja->BladUstawien.isEmpty());
}

void TfGlowny::UzbrojTimer()
{
    if (Timer->isActive())
        Timer->start(OdstepTimera());
    else
        Timer->setInterval(OdstepTimera());
}

bool TfGlowny::UruchomZadanie(const QString &id)
{
    if (Zadanie || !fAplikacja->BinDB || fZamykanie || !fAplikacja->BladUstawien.isEmpty())
        return false;
    return UruchomPrzebieg(id);
}

void TfGlowny::SprawdzArchiwa(const QString &ids)
{
    if (Zadanie || !fAplikacja->BinDB || fZamykanie || ids.isEmpty())
        return;
    UruchomPrzebieg(ids, true);
}

bool TfGlowny::UruchomPrzebieg(const QString &id, bool sprawdzenie)
{
    if (!fBlokadaPrzebiegu->Zajmij())
        return false;
    TParametryZadania parametry = fAplikacja->ParametryZadania();
    parametry.SzukajNieczytelnych = false;
    auto *z = new TZadanie(fAplikacja->BinDB, this, parametry);
    Zadanie = z;
    connect(z, &QThread::finished, this, [this, p = QPointer<TZadanie>(z)] {
        if (!p)
            return;
        p->deleteLater();
        if (Zadanie == p)
            PrzebiegZakonczony();
    });
    fSprawdzenie = sprawdzenie;
    if (sprawdzenie)
        z->UruchomSprawdzenie(id);
    else if (id.isEmpty())
        z->UruchomOkresowy();
    else
        z->UruchomNaZadanie(id);
    UstawAkcjePrzerwania();
    return true;
}

void TfGlowny::UstalMinDate()
{
    fTermin.Ustal(fAplikacja->BinDB, fAplikacja->ParametryZadania());
    if (fAplikacja->BinDB)
        UzbrojTimer();
}

void TfGlowny::PrzebiegZakonczony()
{
    const QList<TNiepowodzenie> niepowodzenia = Zadanie ? Zadanie->Niepowodzenia() : QList<TNiepowodzenie>();
    const QList<TNiepowodzenie> ostrzezenia = Zadanie ? Zadanie->Ostrzezenia() : QList<TNiepowodzenie>();
    const int sprawdzone = Zadanie ? Zadanie->SprawdzoneArchiwa() : 0;
    Zadanie = nullptr;
    fBlokadaPrzebiegu->Zwolnij();
    if (fZasobnik)
        fZasobnik->StopAnimacji();
    PokazPostep(TPostep{});
    // Damaged archives get a notice; a clean check says so here, else nothing would.
    if (fSprawdzenie && niepowodzenia.isEmpty() && !fZamykanie)
        fPanelPostepu->setText(tr("Sprawdzono archiwa: %1; wszystkie są poprawne").arg(sprawdzone));
    fSprawdzenie = false;
    UstawAkcjePrzerwania();
    UstalMinDate();
    // Out of sight no general tick comes to start the runner's timer again.
    if (!fZamykanie && fLicznik >= 10)
        Timer->start(OdstepTimera());
    if (fZasobnik)
        fZasobnik->ZglosNiepowodzenia(niepowodzenia, ostrzezenia,
                                      fAplikacja->OpcPowiadomienia && !fZamykanie);
    SprawdzCisze();
}

void TfGlowny::SprawdzCisze()
{
    fOstatniaCisza = TZegar::Teraz();
    if (!fAplikacja->BinDB || Zadanie)
        return;
    QList<TNiepowodzenie> nowe;
    try {
        const QDate dzis = TZegar::Teraz().date();
        for (const TCisza &c : TAlarmCiszy::Ciche(*fAplikacja->BinDB, fAplikacja->IDSYSTEMU,
                                                  fAplikacja->OpcPowiadomien.DniCiszy, TZegar::Teraz())) {
            if (fCiszaZgloszona.value(c.Id) == dzis)
                continue;
            fCiszaZgloszona.insert(c.Id, dzis);
            nowe.append({c.Id,
                         c.Nazwa,
                         c.Dni == 1 ? tr("Brak udanej kopii od 1 dnia")
                                    : tr("Brak udanej kopii od %1 dni").arg(c.Dni),
                         false,
                         {}});
        }
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
    if (fZasobnik && !nowe.isEmpty())
        fZasobnik->ZglosNiepowodzenia(nowe, {}, fAplikacja->OpcPowiadomienia && !fZamykanie);
}

void TfGlowny::PokazHistorie()
{
    if (fZasobnik)
        fZasobnik->NiepowodzeniaObejrzane();
    PokazRaporty(*fAplikacja, this, [this](QWidget *okno, qint64 id, const QString &stempel) {
        PokazPrzywracanie(*fAplikacja, okno, id, stempel);
    });
}

void TfGlowny::UstawAkcjePrzerwania()
{
    if (fZasobnik)
        fZasobnik->UstawPrzerwanie(Zadanie != nullptr);
    if (fLista)
        fLista->AcDodajRekordUpdate();
}

void TfGlowny::PrzerwijZadanie()
{
    if (!Zadanie)
        return;
    const QString nazwa = fOpisPostepu.Aktywny() ? fOpisPostepu.Stan().NazwaZadania : QString();
    const QString tekst =
        nazwa.isEmpty() ? tr("Czy na pewno chcesz przerwać wykonywane zadanie?")
                        : tr("Czy na pewno chcesz przerwać zadanie <b>%1</b>?").arg(nazwa.toHtmlEscaped());
    const int odp =
        BinMessageBox(tekst, tr("Uwaga"), 52 | MB_DEFBUTTON2, tr("Przerywanie zadania"), true, false);
    // The pass may have ended while the question was open.
    if (odp == OdpTak && Zadanie)
        Zadanie->Przerwij();
}

void TfGlowny::PrzerwijPrzyZamknieciu()
{
    QPointer<TZadanie> z = Zadanie;
    if (!z)
        return;
    // From here the runner's hand-overs do nothing and no new pass starts.
    fZamykanie = true;
    TimerOgolne->stop();
    Timer->stop();
    hide();
    if (fZasobnik)
        fZasobnik->Ukryj();
    ::OknoCzekaj(true, tr("Przerywanie zadania …"));
    z->Przerwij();
    // Events keep the wait window moving; the user's input is held back meanwhile.
    while (z && !z->wait(50))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ZatrzymajZadanie();
    ::OknoCzekaj(false);
}

void TfGlowny::ZatrzymajZadanie()
{
    TZadanie *z = Zadanie;
    if (!z)
        return;
    z->Przerwij();
    // The runner may be waiting for a hand-over to this thread: serve those (they do
    // nothing while closing) until it ends, so the database is never closed under it.
    while (!z->wait(20))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    delete z;
    Zadanie = nullptr;
}

void TfGlowny::WlaczTimer()
{
    if (QThread::currentThread() == thread()) {
        // A task saved right after start is looked at without waiting for the tenth tick.
        if (fLicznik < 180)
            fLicznik = 181;
        Timer->start(OdstepTimera());
        return;
    }
    NaWatkuOkna([this] { Timer->start(OdstepTimera()); });
}

void TfGlowny::NaWatkuOkna(const std::function<void()> &f)
{
    if (fZamykanie)
        return;
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, f] {
            if (!fZamykanie)
                f();
        },
        Qt::BlockingQueuedConnection);
}

void TfGlowny::OdswiezDrzewo()
{
    NaWatkuOkna([this] {
        if (!fLista)
            return;
        if (ListaWidoczna()) {
            fLista->OdswiezDrzewo(true);
        } else {
            fListaNieaktualna = true;
            if (!Zadanie)
                UstalMinDate();
        }
    });
}

void TfGlowny::StartAnimacji()
{
    NaWatkuOkna([this] {
        if (fZasobnik)
            fZasobnik->StartAnimacji();
    });
}

void TfGlowny::StopAnimacji()
{
    NaWatkuOkna([this] {
        if (fZasobnik)
            fZasobnik->StopAnimacji();
    });
}

void TfGlowny::PokazKomunikat(const QString &tekst)
{
    // Queued, not waited for: a reminder left open overnight must not hold the pass and push
    // every later task out of its tolerance.
    QMetaObject::invokeMethod(
        this,
        [this, tekst] {
            if (fZamykanie)
                return;
            if (TMessageBoxHook::Przechwyc({true, tekst, Tytul, Tytul, MB_OK, false, false}, 1, nullptr))
                return;
            auto *box = new QMessageBox(QMessageBox::NoIcon, Tytul, tekst, QMessageBox::Ok, this);
            box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
            box->setObjectName(QStringLiteral("Komunikat"));
            box->show();
        },
        Qt::QueuedConnection);
}

int TfGlowny::AMessageBox(const QString &Text, const QString &Caption, int Flags)
{
    return ::AMessageBox(Text, Caption, Flags);
}

void TfGlowny::OknoCzekaj(bool Pokaz, const QString &Kom)
{
    ::OknoCzekaj(Pokaz, Kom);
}

QString TfGlowny::TekstPanelu() const
{
    return fPanel0->text();
}

void TfGlowny::Postep(const TPostep &p)
{
    QMetaObject::invokeMethod(
        this, [this, p] { PokazPostep(p); }, Qt::QueuedConnection);
}

void TfGlowny::PokazPostep(const TPostep &p)
{
    if (fZamykanie)
        return;
    fOpisPostepu.Dodaj(p, fZegarPostepu.elapsed());
    if (fLista)
        fLista->Model->UstawPostep(p.IdZadania, fOpisPostepu.Promile());
    fPanelPostepu->setText(fOpisPostepu.TekstPaska());
    fPanelPostepu->setToolTip(fOpisPostepu.Aktywny() ? fOpisPostepu.Stan().Plik : QString());
    if (fZasobnik)
        fZasobnik->OdswiezPodpowiedz();
}

QString TfGlowny::TekstPostepu() const
{
    return fPanelPostepu->text();
}

void TfGlowny::OtworzAdres(const QString &adres)
{
    if (!QDesktopServices::openUrl(QUrl(adres)))
        ::AMessageBox(tr("Nie można otworzyć adresu %1").arg(adres), Tytul, MB_OK | MB_ICONWARNING);
}

void TfGlowny::MnIndeksPomocyClick()
{
    // The manual ships with the program: no network and no browser are needed to read it.
    if (!fPomoc)
        fPomoc = new TfPomoc(this);
    fPomoc->show();
    fPomoc->raise();
    fPomoc->activateWindow();
}

void TfGlowny::Image1Click()
{
    OtworzAdres(fHomeURL);
}

void TfGlowny::MnOprogramieClick()
{
    TfAbout okno(fHomeURL, this);
    connect(&okno, &TfAbout::KliknietoObraz, this, &TfGlowny::Image1Click);
    okno.exec();
}
