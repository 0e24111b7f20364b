/*
 * Keeps the notification area icon, its tooltip, its menu and the desktop notices in step with the
 * running pass. Clicks leave as signals, and the owner answers by calling back to start or stop
 * the turning, report failures or mark them seen. The icon and tooltip come from three pieces of
 * state: the animation timer, the frame index and the list of unseen failures. Whatever changes
 * one of them calls Odswiez, which works both out afresh, while progress steps refresh the tooltip
 * alone.
 */
#include "app/Zasobnik.h"

#include "WersjaProgramu.h"
#include "app/OpisPostepu.h"
#include "platform/Powiadomienia.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace {
const QString kTytul = QStringLiteral(TORMELIN_TYTUL);
// Only marked for translation here: these constants are set before a translator can be installed,
// so ZglosNiepowodzenia passes them through tr() when a notice is made.
const char *const kTytulPowiadomienia = QT_TRANSLATE_NOOP("TZasobnik", "%1: błąd zadania");
const char *const kTytulOstrzezenia = QT_TRANSLATE_NOOP("TZasobnik", "%1: zadanie wykonane z ostrzeżeniami");
const QString kAkcjaRaporty = QStringLiteral("raporty");
const int kNazwWPodpowiedzi = 5;

// Paints a red disc with a white "!" into the lower right corner of each size by itself, so that
// the mark stays legible when small. For r = 16 the disc is 8.8 wide, its outline 1 and the font
// is held at 8 pixels (0.8 of the disc would give 7); for r = 64 these are 35.2, 4 and 28.
QIcon ZOstrzezeniem(const QIcon &ikona)
{
    QIcon wynik;
    for (const int r : {16, 22, 24, 32, 48, 64}) {
        QPixmap p = ikona.pixmap(r, r);
        // A size the icon cannot give is left out; a painter could not be opened on a null pixmap.
        if (p.isNull())
            continue;
        QPainter m(&p);
        m.setRenderHint(QPainter::Antialiasing);
        const qreal d = r * 0.55;
        const QRectF kolo(r - d, r - d, d, d);
        m.setPen(QPen(Qt::white, qMax(1.0, r / 16.0)));
        m.setBrush(QColor(220, 0, 0));
        m.drawEllipse(kolo.adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f = m.font();
        f.setBold(true);
        f.setPixelSize(qMax(8, int(d * 0.8)));
        m.setFont(f);
        m.setPen(Qt::white);
        m.drawText(kolo, Qt::AlignCenter, QStringLiteral("!"));
        // Painting ends before the pixmap is copied into the icon.
        m.end();
        wynik.addPixmap(p);
    }
    return wynik;
}

// "… i 4 inne", "… i 5 innych".
QString LiniaNiepowodzenia(const TNiepowodzenie &n)
{
    return n.Nazwa + QStringLiteral(": ") + n.Blad;
}
} // namespace

QString TZasobnik::IInne(int n)
{
    // The form for numbers ending in 2 to 4 except 12 to 14, and for 1 itself: 1, 4 and 22 take
    // "inne"; 5, 12, 21 and 112 take "innych".
    const bool inne = n == 1 || (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14));
    return (inne ? QCoreApplication::translate("TZasobnik", "… i %1 inne")
                 : QCoreApplication::translate("TZasobnik", "… i %1 innych"))
        .arg(n);
}

TZasobnik::TZasobnik(const TOpisPostepu &postep, QWidget *okno) : QObject(okno), fPostep(postep)
{
    fAnimacja = new QTimer(this);
    // Four frames at 100 ms each: one turn takes 0.4 s.
    fAnimacja->setInterval(100);
    connect(fAnimacja, &QTimer::timeout, this, &TZasobnik::KrokAnimacji);

    // The marked icons are drawn once here, so an animation step only picks a ready one.
    for (int i = 0; i < 4; ++i) {
        fIkony[i] = QIcon(QStringLiteral(":/ikony/tray%1.svg").arg(i));
        fIkonyOstrzezenia[i] = ZOstrzezeniem(fIkony[i]);
    }

    fMenu = new QMenu(okno);
    fMenu->setObjectName(QStringLiteral("popupTray"));
    auto *przywroc = fMenu->addAction(tr("Przywróć program"));
    przywroc->setObjectName(QStringLiteral("mnTrayPrzywroc"));
    connect(przywroc, &QAction::triggered, this, &TZasobnik::PrzywrocenieWybrane);
    fPrzerwij = fMenu->addAction(tr("Przerwij zadanie"));
    fPrzerwij->setObjectName(QStringLiteral("mnTrayPrzerwij"));
    connect(fPrzerwij, &QAction::triggered, this, &TZasobnik::PrzerwanieWybrane);
    fSprawdz = fMenu->addAction(tr("Sprawdź archiwa"));
    fSprawdz->setObjectName(QStringLiteral("mnTraySprawdz"));
    connect(fSprawdz, &QAction::triggered, this, &TZasobnik::SprawdzenieWybrane);
    auto *przywracanie = fMenu->addAction(tr("Przywróć…"));
    przywracanie->setObjectName(QStringLiteral("mnTrayPrzywrocPliki"));
    connect(przywracanie, &QAction::triggered, this, &TZasobnik::PrzywracanieWybrane);
    // Gives the receiver its chance to call UstawPrzerwanie before the items are seen.
    connect(fMenu, &QMenu::aboutToShow, this, &TZasobnik::MenuOtwierane);
    fMenu->addSeparator();
    auto *zakoncz = fMenu->addAction(tr("Zakończ program"));
    zakoncz->setObjectName(QStringLiteral("mnZakonczProgram2"));
    connect(zakoncz, &QAction::triggered, this, &TZasobnik::ZakonczenieWybrane);

    fIkona = new QSystemTrayIcon(fIkony[0], okno);
    fIkona->setObjectName(QStringLiteral("Tray"));
    fIkona->setToolTip(kTytul);
    // The icon does not take ownership of the menu, which is why the menu has okno as its parent.
    fIkona->setContextMenu(fMenu);
    // A single click too: StatusNotifierItem trays report no double-click.
    connect(fIkona, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            emit PrzywrocenieWybrane();
    });
    connect(fIkona, &QSystemTrayIcon::messageClicked, this, &TZasobnik::HistoriaWybrana);

    fPowiadomienia = new TPowiadomienia(kTytul, okno);
    connect(fPowiadomienia, &TPowiadomienia::AkcjaWybrana, this, [this](const QString &akcja) {
        if (akcja == kAkcjaRaporty) {
            // The order matters to the receiver: the main window is asked back first, then the
            // history is opened.
            emit PrzywrocenieWybrane();
            emit HistoriaWybrana();
        }
    });
    // The signal brings the text along, so the notice can still appear as the icon's balloon.
    // Without a notification area it is dropped here.
    connect(fPowiadomienia, &TPowiadomienia::Niedostepne, this,
            [this](const QString &tytul, const QString &tresc, bool pilne) {
                if (QSystemTrayIcon::isSystemTrayAvailable())
                    fIkona->showMessage(tytul, tresc,
                                        pilne ? QSystemTrayIcon::Critical : QSystemTrayIcon::Warning);
            });
}

void TZasobnik::Pokaz()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        fIkona->show();
}

void TZasobnik::Ukryj()
{
    fIkona->hide();
}

void TZasobnik::StartAnimacji()
{
    fAnimacja->start();
}

// The timer stops before Odswiez, which looks at it to choose between the current frame and the
// resting one.
void TZasobnik::StopAnimacji()
{
    fAnimacja->stop();
    fIndeksIkony = 0;
    Odswiez();
}

bool TZasobnik::AnimacjaAktywna() const
{
    return fAnimacja->isActive();
}

void TZasobnik::KrokAnimacji()
{
    fIndeksIkony = (fIndeksIkony + 1) % 4;
    Odswiez();
}

void TZasobnik::Odswiez()
{
    // At rest the first frame is shown, whatever the index says.
    const int i = fAnimacja->isActive() ? fIndeksIkony : 0;
    fIkona->setIcon(Ostrzezenie() ? fIkonyOstrzezenia[i] : fIkony[i]);
    fIkona->setToolTip(Podpowiedz());
}

void TZasobnik::OdswiezPodpowiedz()
{
    fIkona->setToolTip(Podpowiedz());
}

// Seven unseen failures, for example, give five names and then "… i 2 inne".
QString TZasobnik::Podpowiedz() const
{
    QString t = kTytul;
    const QString postep = fPostep.TekstKrotki();
    if (!postep.isEmpty())
        t += QStringLiteral(": ") + postep;
    if (fNiepowodzenia.isEmpty())
        return t;
    t += tr("\nNieudane zadania:");
    const int n = int(fNiepowodzenia.size());
    for (int i = 0; i < qMin(n, kNazwWPodpowiedzi); ++i)
        t += QStringLiteral("\n• ") + fNiepowodzenia.at(i).Nazwa;
    if (n > kNazwWPodpowiedzi)
        t += QLatin1Char('\n') + IInne(n - kNazwWPodpowiedzi);
    return t;
}

void TZasobnik::ZglosNiepowodzenia(const QList<TNiepowodzenie> &lista,
                                   const QList<TNiepowodzenie> &ostrzezenia, bool powiadomienie)
{
    if (lista.isEmpty() && ostrzezenia.isEmpty())
        return;
    // Only failures mark the tray; a run with warnings is done and gets its notice.
    if (!lista.isEmpty()) {
        // Added to those of earlier passes, so a task that failed twice is listed twice until
        // NiepowodzeniaObejrzane empties the list.
        fNiepowodzenia += lista;
        Odswiez();
    }
    if (!powiadomienie)
        return;
    // One notice per pass, however many tasks failed or left something out in it.
    const QList<TNiepowodzenie> &zgloszone = lista.isEmpty() ? ostrzezenia : lista;
    // One of the lists has an entry, as two empty ones returned above, so first() has something to
    // give.
    const TNiepowodzenie &pierwsze = zgloszone.first();
    QString tresc = pierwsze.Uwagi.isEmpty() ? LiniaNiepowodzenia(pierwsze)
                                             : pierwsze.Nazwa + QStringLiteral(": ") + pierwsze.Uwagi.first();
    // Counts both lists less the one named: 2 failures and 3 warnings show the first failure and
    // "… i 4 inne".
    const int reszta = int(lista.size() + ostrzezenia.size()) - 1;
    if (reszta > 0)
        tresc += QLatin1Char('\n') + IInne(reszta);
    // One failure is enough for the error title and the urgent flag, even if the other tasks ended
    // with warnings.
    fPowiadomienia->Pokaz((lista.isEmpty() ? tr(kTytulOstrzezenia) : tr(kTytulPowiadomienia)).arg(kTytul),
                          tresc, kAkcjaRaporty, tr("Pokaż raporty"), !lista.isEmpty());
}

void TZasobnik::NiepowodzeniaObejrzane()
{
    fNiepowodzenia.clear();
    Odswiez();
}

void TZasobnik::UstawPrzerwanie(bool wolno)
{
    fPrzerwij->setEnabled(wolno);
    // Wherever a stop is offered a runner exists, and a check waits for it to end.
    fSprawdz->setEnabled(!wolno);
}
