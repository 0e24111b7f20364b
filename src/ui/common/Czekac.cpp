/*
 * Keeps at most one wait window through a guarded pointer, and shows, retexts or destroys it in
 * one function. A timer moves the bar while the window is visible. Work on the window thread holds
 * up normal painting, so the label is repainted directly and OknoCzekaj ends by processing events.
 */
#include "ui/common/Czekac.h"

#include "ui/common/PasekCzekaj.h"
#include "ui/common/Wyglad.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// Turns null by itself if the window is destroyed elsewhere, such as with its parent, so the next
// show creates a new one.
QPointer<TfCzekac> gOkno;
}

TfCzekac::TfCzekac(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fCzekac"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(333, 66);
    setWindowOpacity(200.0 / 255.0);
    UseIconTitleFont(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KolorGlowny());
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel(tr("Proszę czekać..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 8, 333, 23);
    Label1->setAlignment(Qt::AlignCenter);
    UstawTytulowaEtykiete(Label1);

    Pasek = new TPasekCzekaj(this);
    Pasek->setGeometry(8, 37, 317, 18);

    fKrok = new QTimer(this);
    fKrok->setInterval(100);
    connect(fKrok, &QTimer::timeout, this, [this] {
        if (isVisible())
            Pasek->Krok();
    });
    fKrok->start();

    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TfCzekac::~TfCzekac()
{
    fKrok->stop();
}

void TfCzekac::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 2));
    p.setBrush(Qt::NoBrush);
    // At 333 wide the lines run at x 1 and 332, so the 2-pixel pen stays inside the window.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void TfCzekac::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Label1->repaint();
}

void OknoCzekaj(bool Pokaz, const QString &Kom)
{
    if (gOkno) {
        if (!Pokaz) {
            TfCzekac *okno = gOkno.data();
            // Cleared before the delete, so AktualneOknoCzekaj already gives null while the window
            // is being destroyed.
            gOkno = nullptr;
            delete okno;
        } else if (!Kom.isEmpty()) {
            gOkno->Label1->setText(Kom);
            gOkno->Label1->repaint();
        }
    } else if (Pokaz) {
        gOkno = new TfCzekac(OknoGlowne());
        gOkno->show();
        if (!Kom.isEmpty())
            gOkno->Label1->setText(Kom);
    }
    // Slots and timers run here as well, so a caller must be ready for reentry, even when the call
    // changed nothing.
    QApplication::processEvents();
}

TfCzekac *AktualneOknoCzekaj()
{
    return gOkno.data();
}
