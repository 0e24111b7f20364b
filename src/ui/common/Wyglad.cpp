/*
 * Colours, fonts, ownership and placement shared by the program's windows. UstawOknoGlowne stores
 * the main window first; KolorGlowny, RodzicOkna and WczytajParametryOkna read it through
 * OknoGlowne and fall back when it is null. Theme choices rest on CiemnyMotyw, which judges the
 * palette handed in, so a widget with its own palette is judged by that one. PilnujPodpowiedzi
 * installs a filter on the application that reruns CzytelnePodpowiedzi after each application
 * palette change.
 */
#include "ui/common/Wyglad.h"

#include "ui/common/Jezyk.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace {
// The QPointer turns null by itself when the window is destroyed, so later callers get null and
// not a dangling pointer. It does not own the window.
QPointer<QWidget> &MainWindowRef()
{
    static QPointer<QWidget> okno;
    return okno;
}
} // namespace

void UstawOknoGlowne(QWidget *okno)
{
    MainWindowRef() = okno;
}

bool CiemnyMotyw(const QPalette &paleta)
{
    return paleta.color(QPalette::Base).lightness() < paleta.color(QPalette::Text).lightness();
}

void CzytelnePodpowiedzi(QPalette &paleta)
{
    // The Disabled group is left as it is.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        const QColor baza = paleta.color(g, QPalette::Base);
        const QColor tekst = paleta.color(g, QPalette::Text);
        const QColor podpowiedz = paleta.color(g, QPalette::PlaceholderText);
        // The placeholder's alpha counts: Qt's own default is the text at half opacity.
        const int widoczna = podpowiedz.lightness() * podpowiedz.alpha() / 255
                             + baza.lightness() * (255 - podpowiedz.alpha()) / 255;
        // Black at alpha 128 on a white base shows as 127, which is 128 away from 255, so that
        // palette is kept.
        if (std::abs(widoczna - baza.lightness()) >= 70)
            continue;
        // Three parts text to two parts base: text 255 on base 35 gives 167, and the new colour is
        // opaque.
        const QColor nowa((tekst.red() * 3 + baza.red() * 2) / 5, (tekst.green() * 3 + baza.green() * 2) / 5,
                          (tekst.blue() * 3 + baza.blue() * 2) / 5);
        paleta.setColor(g, QPalette::PlaceholderText, nowa);
    }
}

namespace {
class TStrazPodpowiedzi : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // setPalette in Popraw sends this same event again; without the fZmieniam check the filter
        // would call itself from inside its own change.
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !fZmieniam)
            Popraw();
        return QObject::eventFilter(watched, event);
    }

public:
    void Popraw()
    {
        QPalette p = QApplication::palette();
        CzytelnePodpowiedzi(p);
        // An already readable palette is not set again, which spares the widgets a needless
        // palette change.
        if (p == QApplication::palette())
            return;
        fZmieniam = true;
        QApplication::setPalette(p);
        fZmieniam = false;
    }

private:
    bool fZmieniam = false;
};
} // namespace

void PilnujPodpowiedzi()
{
    // The application owns the guard, so a QApplication must exist before this call.
    auto *straz = new TStrazPodpowiedzi(qApp);
    qApp->installEventFilter(straz);
    straz->Popraw();
}

QColor KolorMotywu(const QPalette &paleta, const QColor &jasny, const QColor &ciemny)
{
    return CiemnyMotyw(paleta) ? ciemny : jasny;
}

QWidget *OknoGlowne()
{
    return MainWindowRef().data();
}

QWidget *RodzicOkna()
{
    // The modal dialog goes first, since a box parented to a window it blocks could end up behind
    // it.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return OknoGlowne();
}

void Wysrodkuj(QWidget *okno)
{
    if (!okno)
        return;
    QWidget *rodzic = okno->parentWidget() ? okno->parentWidget()->window() : nullptr;
    QRect obszar;
    // A window just shown has no place of its own yet (the window manager has not put it
    // anywhere): a box centred on it would land in a corner, so the screen is taken instead.
    const bool umieszczony = rodzic && rodzic->windowHandle() && rodzic->windowHandle()->isExposed();
    if (rodzic && rodzic->isVisible() && !rodzic->isMinimized() && umieszczony)
        obszar = rodzic->frameGeometry();
    else if (QScreen *ekran = QGuiApplication::screenAt(QCursor::pos())
                                  ? QGuiApplication::screenAt(QCursor::pos())
                                  : QGuiApplication::primaryScreen())
        obszar = ekran->availableGeometry();
    if (obszar.isEmpty())
        return;
    // move() places the frame's corner, so the size centred here has to include the title bar and
    // borders.
    QRect r = okno->frameGeometry();
    r.moveCenter(obszar.center());
    okno->move(r.topLeft());
}

QColor KolorGlowny()
{
    if (QWidget *okno = OknoGlowne())
        return okno->palette().color(QPalette::Window);
    return QApplication::palette().color(QPalette::Window);
}

void WczytajParametryOkna(QWidget *T)
{
    if (!T)
        return;
    const QColor kolor = KolorGlowny();
    QPalette pal = T->palette();
    pal.setColor(QPalette::Window, kolor);
    T->setPalette(pal);
    T->setAutoFillBackground(true);
    if (QWidget *naglowek = T->findChild<QWidget *>(QStringLiteral("jvNaglowek")))
        naglowek->setProperty("kolorStartowy", kolor);
}

void CanCloseGlobal(QWidget *F, bool &CanClose)
{
    Q_UNUSED(F);
    Q_UNUSED(CanClose);
}

bool ZamkniecieDozwolone(QWidget *F, QCloseEvent *event)
{
    bool mozna = true;
    CanCloseGlobal(F, mozna);
    if (!mozna)
        event->ignore();
    return mozna;
}

void UseIconTitleFont(QFont &Font)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A system font without a family name gives way to the application's font.
    if (f.family().isEmpty())
        f = QApplication::font();
    Font = f;
}

void UseIconTitleFont(QWidget *okno)
{
    if (!okno)
        return;
    QFont f;
    UseIconTitleFont(f);
    okno->setFont(f);
}

void UstawTytulowaEtykiete(QWidget *etykieta)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(19);
    f.setBold(true);
    etykieta->setFont(f);
    QPalette pal = etykieta->palette();
    // The colour follows the label's own palette: black in a light theme, white in a dark one.
    pal.setColor(QPalette::WindowText, KolorMotywu(pal, Qt::black, Qt::white));
    etykieta->setPalette(pal);
}

void WczytajTlumaczenieQt()
{
    TJezyk::Wczytaj(TJezyk::jPolski);
}
