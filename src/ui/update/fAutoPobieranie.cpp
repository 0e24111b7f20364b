/*
 * Runs one download on a worker thread while the dialog shows its step and progress. Showing the
 * window leads, after a short delay, to Uruchom, which builds the callbacks and starts the thread.
 * The worker touches no widget: its callbacks post queued calls to the window thread, the last of
 * them to Koniec, which joins the thread and closes the dialog. URL and LOCAL must be set before
 * Uruchom runs, as it reads them once.
 */
#include "ui/update/fAutoPobieranie.h"

#include "WersjaProgramu.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

TfAutoPobieranie::TfAutoPobieranie(const QString &FolderDanych, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      fFolderDanych(FolderDanych)
{
    setObjectName(QStringLiteral("fAutoPobieranie"));
    setWindowTitle(tr("Pobieranie niezbędnych plików.."));
    UseIconTitleFont(this);

    auto *Naglowek = new QWidget(this);
    Naglowek->setObjectName(QStringLiteral("jvNaglowek"));
    Naglowek->setAutoFillBackground(true);
    LTytul = new QLabel(tr("Pobieranie plików"), Naglowek);
    QFont Gruba = LTytul->font();
    Gruba.setBold(true);
    LTytul->setFont(Gruba);
    LKomentarz = new QLabel(tr("Pobieranie niezbędnych plików z Internetu."), Naglowek);
    auto *UkladNaglowka = new QVBoxLayout(Naglowek);
    UkladNaglowka->addWidget(LTytul);
    UkladNaglowka->addWidget(LKomentarz);

    GP = new QGroupBox(this);
    GP->setObjectName(QStringLiteral("GP"));
    Pasek = new QProgressBar(GP);
    Pasek->setObjectName(QStringLiteral("Pasek"));
    Pasek->setRange(0, 100);
    Pasek->setValue(0);
    auto *UkladGP = new QVBoxLayout(GP);
    UkladGP->addWidget(Pasek);

    BtnZamknij = new QPushButton(tr("&Zamknij"), this);
    BtnZamknij->setObjectName(QStringLiteral("BtnZamknij"));
    connect(BtnZamknij, &QPushButton::clicked, this, &TfAutoPobieranie::reject);
    auto *Dol = new QHBoxLayout;
    Dol->addStretch();
    Dol->addWidget(BtnZamknij);

    auto *Uklad = new QVBoxLayout(this);
    Uklad->setContentsMargins(0, 0, 0, 8);
    Uklad->addWidget(Naglowek);
    auto *Srodek = new QVBoxLayout;
    Srodek->setContentsMargins(8, 0, 8, 0);
    Srodek->addWidget(GP);
    Srodek->addLayout(Dol);
    Uklad->addLayout(Srodek);
    resize(528, 172);
    WczytajParametryOkna(this);
}

// The worker's callbacks hold this and the transfer watches fAbort, so the thread must have ended
// before the members go away.
TfAutoPobieranie::~TfAutoPobieranie()
{
    if (fWatek) {
        fAbort = true;
        fWatek->wait();
        delete fWatek;
    }
}

void TfAutoPobieranie::UstawKomentarz(const QString &Komentarz)
{
    LKomentarz->setText(Komentarz);
}

void TfAutoPobieranie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Uruchom tests the flag again, since two showings within 100 ms can queue two timers.
    if (!fUruchomiony)
        QTimer::singleShot(100, this, &TfAutoPobieranie::Uruchom);
}

void TfAutoPobieranie::Uruchom()
{
    if (fUruchomiony || Abort)
        return;
    fUruchomiony = true;
    const QString Cel = TPobieranie::SciezkaDocelowa(URL, LOCAL, fFolderDanych);
    Pasek->setMinimum(0);
    Pasek->setValue(0);

    TPobieranie::TZdarzenia Z;
    // Queued calls run in the order posted, so a maximum reported before a position is also
    // applied before it.
    Z.Krok = [this](const QString &Opis) {
        QMetaObject::invokeMethod(
            this,
            [this, Opis] {
                GP->setTitle(Opis);
                emit Krok(Opis);
            },
            Qt::QueuedConnection);
    };
    Z.Maksimum = [this](qint64 N) {
        QMetaObject::invokeMethod(
            this, [this, N] { UstawMaksimum(N); }, Qt::QueuedConnection);
    };
    Z.Pozycja = [this](qint64 N) {
        QMetaObject::invokeMethod(
            this, [this, N] { UstawPozycje(N); }, Qt::QueuedConnection);
    };
    // The worker gets its own copy and never reads the public member.
    const QString Adres = URL;
    fWatek = QThread::create([this, Adres, Cel, Z] {
        const TPobieranie::TWynik W = TPobieranie::Uruchom(Adres, Cel, Z, fAbort);
        QMetaObject::invokeMethod(
            this, [this, W, Cel] { Koniec(W, Cel); }, Qt::QueuedConnection);
    });
    fWatek->start();
}

void TfAutoPobieranie::UstawMaksimum(qint64 N)
{
    // Scales sizes beyond int: for N = 3000000000, N / INT_MAX is 1, the divisor 2 and the maximum
    // 1500000000. With N = 0 the range becomes 0 to 0, which Qt draws as a busy bar.
    fDzielnik = N > INT_MAX ? N / INT_MAX + 1 : 1;
    Pasek->setMaximum(static_cast<int>(N / fDzielnik));
}

void TfAutoPobieranie::UstawPozycje(qint64 N)
{
    // Uses the divisor of the last maximum; the signal below still carries the unscaled count.
    const qint64 W = N / fDzielnik;
    Pasek->setValue(W > INT_MAX ? INT_MAX : static_cast<int>(W));
    emit Postep(N);
}

void TfAutoPobieranie::Koniec(TPobieranie::TWynik Wynik, const QString &Cel)
{
    // Clearing the pointer makes Trwa() false and keeps the destructor from deleting the thread
    // twice.
    if (fWatek) {
        fWatek->wait();
        delete fWatek;
        fWatek = nullptr;
    }
    if (Abort)
        return; // reject() has closed the window already
    Pasek->setValue(Pasek->maximum());
    fTag = Wynik == TPobieranie::TWynik::Pobrano ? 1 : 0;
    const QString Tekst = TPobieranie::Komunikat(Wynik, Cel);
    if (!Tekst.isEmpty())
        AMessageBox(Tekst, QStringLiteral(TORMELIN_TYTUL), MB_OK);
    done(fTag == 1 ? QDialog::Accepted : QDialog::Rejected);
}

// Abort is read on the window thread, where it stops a pending start and silences Koniec; fAbort
// is the one the worker sees. The thread isn't awaited here, so the window closes at once and
// Koniec or the destructor joins it.
void TfAutoPobieranie::reject()
{
    Abort = true;
    fAbort = true;
    fTag = 0;
    QDialog::reject();
}
