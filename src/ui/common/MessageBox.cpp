/*
 * Asks a question in a modal box and returns the system's number for the answer, through the
 * program's own dialog or Qt's standard box. Both entry functions offer the question to
 * TMessageBoxHook first and return its answer, if it gives one, without a window. In the own
 * dialog the buttons and keys end in Odpowiedz, which records the code and sets ButtonClicked, the
 * flag that lets the window close. The text decides the window's height, and the button row is
 * laid out from the bottom edge, so the texts are set before the buttons.
 */
#include "ui/common/MessageBox.h"

#include "ui/common/MessageBoxHook.h"
#include "ui/common/Wyglad.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
// Kept outside the dialog, which is already destroyed when callers ask for the check box state.
bool gLastNoShowKom = false;

constexpr int kSzerokosc = 531;
constexpr int kWysokosc = 129;

// Buttons shown for a style, in the bits the system's message box uses.
struct TZestaw
{
    bool tak = false, nie = false, ok = false, anuluj = false;
};

TZestaw ZestawDlaStylu(int Ikony)
{
    TZestaw z;
    // Tested first because 3 also contains bit 1. Style 3 gives "Tak", "Nie", "Anuluj"; 1 gives
    // "OK", "Anuluj"; 4 gives "Tak", "Nie". Icon bits start at 16 and match none of these, so 64
    // alone gives "OK".
    if ((Ikony & 3) == 3) {
        z.tak = z.nie = z.anuluj = true;
    } else if (Ikony & 1) {
        z.ok = z.anuluj = true;
    } else if (Ikony & 4) {
        z.tak = z.nie = true;
    } else {
        z.ok = true;
    }
    return z;
}

// The answer Esc gives: the last of "Anuluj", "Nie", "Tak", "OK" pressed in that order.
int OdpowiedzEsc(const TZestaw &z)
{
    if (z.nie)
        return OdpNie;
    if (z.anuluj)
        return OdpAnuluj;
    if (z.ok)
        return OdpOK;
    return OdpTak;
}

} // namespace

TfMessageBox::TfMessageBox(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fMessageBox"));
    setWindowTitle(tr("Uwaga!"));
    UseIconTitleFont(this);
    setFixedSize(kSzerokosc, kWysokosc);

    auto *ikona = new QLabel(this);
    ikona->setObjectName(QStringLiteral("ImageIkon2"));
    ikona->setGeometry(8, 10, 48, 48);
    ikona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));

    LTytul = new QLabel(this);
    LTytul->setObjectName(QStringLiteral("LTytul"));
    LTytul->setTextFormat(Qt::RichText);
    UstawTytulowaEtykiete(LTytul);

    SC = new QScrollArea(this);
    SC->setObjectName(QStringLiteral("SC"));
    SC->setFrameShape(QFrame::NoFrame);
    SC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SC->setWidgetResizable(false);
    // Created without a parent: setWidget hands it over to the scroll area, which deletes it.
    auto *wnetrze = new QWidget;
    SC->setWidget(wnetrze);

    LOpis = new QLabel(wnetrze);
    LOpis->setObjectName(QStringLiteral("LOpis"));
    LOpis->setTextFormat(Qt::RichText);
    LOpis->setWordWrap(true);
    LOpis->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text lies on the window itself: a band of its own looked like a disabled field.
    LOpis->setAutoFillBackground(false);
    QFont fOpis(QStringLiteral("Tahoma"));
    fOpis.setPixelSize(13);
    LOpis->setFont(fOpis);

    // A one-pixel button that acts as Enter. UstawTeksty moves it right below the text and counts
    // its height in the scrolled area.
    BB = new QPushButton(wnetrze);
    BB->setObjectName(QStringLiteral("BB"));
    BB->setGeometry(0, 0, 1, 1);
    BB->setFlat(true);
    connect(BB, &QPushButton::clicked, this, &TfMessageBox::Enter);

    auto przycisk = [this](const char *nazwa, const QString &tekst, int szer, QStyle::StandardPixmap ik,
                           int kod) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->resize(szer, 26);
        b->setAutoDefault(false);
        b->setIcon(style()->standardIcon(ik));
        // The code is captured by value, since the connection outlives this call of the lambda.
        connect(b, &QPushButton::clicked, this, [this, kod] { Odpowiedz(kod); });
        return b;
    };
    BtnAnuluj = przycisk("BtnAnuluj", tr("&Anuluj [ESC]"), 100, QStyle::SP_DialogCancelButton, OdpAnuluj);
    BtnOK = przycisk("BtnOK", tr("&OK [ENTER]"), 103, QStyle::SP_DialogOkButton, OdpOK);
    BtnTak = przycisk("BtnTak", tr("&Tak [ENTER]"), 105, QStyle::SP_DialogYesButton, OdpTak);
    BtnNie = przycisk("BtnNie", tr("&Nie [ESC]"), 105, QStyle::SP_DialogNoButton, OdpNie);

    CbNoShow = new QCheckBox(tr("Nie pokazuj więcej tego komunikatu"), this);
    CbNoShow->setObjectName(QStringLiteral("CbNoShow"));
    CbNoShow->hide();

    auto *linia = new QFrame(this);
    linia->setObjectName(QStringLiteral("Separator"));
    linia->setFrameShape(QFrame::HLine);
    linia->setFrameShadow(QFrame::Sunken);

    fTimer = new QTimer(this);
    fTimer->setSingleShot(true);
    // Started by showEvent, it fires once the event loop runs, after the window has been shown.
    fTimer->setInterval(1);
    connect(fTimer, &QTimer::timeout, this, &TfMessageBox::TimerTimer);

    // Keys reach the window before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    UstawIkone(0);
    UlozPrzyciski();
}

void TfMessageBox::UstawTeksty(QString A, QString B, const QString &C, bool HTML, bool ShowKom)
{
    // Callers pass "Uwaga" in the program's language.
    if (B == QLatin1String("Uwaga") || B == tr("Uwaga"))
        B = tr("Uwaga!");
    if (!HTML) {
        A.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        A.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    }
    CbNoShow->setVisible(ShowKom);
    // Rich text treats a raw line break as a space, so the breaks have to become tags.
    A.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
    fHtml = A + QLatin1String("<BR><BR>");
    LOpis->setText(fHtml);
    LTytul->setText(C);
    setWindowTitle(B);

    int ekran = 768;
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        ekran = s->geometry().height();
    int szer = SC->width();
    int potrzebna = std::max(1, LOpis->heightForWidth(szer));
    // 130 is the height needed around the text, and 100 pixels of the screen stay free. On a
    // screen 1080 high the limit is 980: a text of 200 gives a window of 330, while one taller
    // than 850 is measured again, narrower, and the window stops at 980.
    if (potrzebna + 130 > ekran - 100) {
        // The text scrolls: the scroll bar takes its width from the text.
        szer -= SC->verticalScrollBar()->sizeHint().width();
        potrzebna = std::max(1, LOpis->heightForWidth(szer));
    }
    LOpis->setGeometry(0, 0, szer, potrzebna);
    BB->move(0, potrzebna);
    // The scroll area does not resize its content (setWidgetResizable is false), so the scroll
    // range depends on this size.
    SC->widget()->resize(szer, potrzebna + BB->height());
    setFixedSize(kSzerokosc, std::min(potrzebna + 130, ekran - 100));
}

void TfMessageBox::UstawIkone(int Ikony)
{
    const TZestaw z = ZestawDlaStylu(Ikony);
    BtnTak->setVisible(z.tak);
    BtnNie->setVisible(z.nie);
    BtnOK->setVisible(z.ok);
    BtnAnuluj->setVisible(z.anuluj);
    // The flag counts only when "Nie" is shown: 260 (4 + 256) makes it answer Enter, 256 alone
    // changes nothing.
    fDomyslnieNie = z.nie && (Ikony & MB_DEFBUTTON2);
    // The key named on a button is the one that answers with it.
    BtnTak->setText(fDomyslnieNie ? tr("&Tak") : tr("&Tak [ENTER]"));
    BtnNie->setText(fDomyslnieNie ? tr("&Nie [ENTER]") : tr("&Nie [ESC]"));
    BtnNie->setDefault(fDomyslnieNie);
    if (fDomyslnieNie)
        BtnNie->setFocus();
    // Hiding or showing a button shifts its neighbours, so the row is laid out again.
    UlozPrzyciski();
}

void TfMessageBox::UlozPrzyciski()
{
    const int h = height();
    // With a height of 330 the text area is 232 high and ends at 273, above the separator at 284.
    // The lower bound of 1 keeps the height positive in a very low window.
    SC->setGeometry(62, 41, 461, std::max(1, h - 98));
    if (auto *linia = findChild<QFrame *>(QStringLiteral("Separator")))
        linia->setGeometry(0, h - 46, width(), 2);
    CbNoShow->setGeometry(8, h - 28, 241, 20);
    LTytul->setGeometry(62, 9, 461, 32);
    // The row is filled from the right. For "Tak" and "Nie" in a window 531 wide, "Nie" (105 wide)
    // starts at 416 and "Tak" ends 10 pixels before it, starting at 301.
    int x = width() - 10;
    for (QPushButton *b : {BtnAnuluj, BtnNie, BtnTak, BtnOK}) {
        // isHidden, not isVisible: until the window itself is shown, isVisible is false for all
        // its buttons, and none would be placed.
        if (b->isHidden())
            continue;
        b->move(x - b->width(), h - 34);
        x = b->x() - 10;
    }
}

void TfMessageBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    UlozPrzyciski();
}

void TfMessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QColor kolor = KolorGlowny();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kolor);
    setPalette(pal);
    // Each showing needs a new answer; a flag left from an earlier one would let the title bar
    // close the window.
    ButtonClicked = false;
    fTimer->start();
}

void TfMessageBox::TimerTimer()
{
    fTimer->stop();
    LOpis->update();
    SC->verticalScrollBar()->setValue(0);
}

void TfMessageBox::Odpowiedz(int kod)
{
    // Code and flag are set before done() ends exec(): the caller then reads Tag(), and closeEvent
    // and reject let the window go only with the flag set.
    fTag = kod;
    ButtonClicked = true;
    gLastNoShowKom = CbNoShow->isChecked();
    done(kod);
}

void TfMessageBox::Enter()
{
    // Enter follows the button texts: "Nie" when it is the default, else "Tak", else "OK".
    if (fDomyslnieNie)
        Odpowiedz(OdpNie);
    else if (!BtnTak->isHidden())
        Odpowiedz(OdpTak);
    else if (!BtnOK->isHidden())
        Odpowiedz(OdpOK);
}

void TfMessageBox::Escape()
{
    // The set is rebuilt from the buttons as they stand, so Esc gives the same answer that
    // BinMessageBox passes to the hook for these flags.
    Odpowiedz(
        OdpowiedzEsc({!BtnTak->isHidden(), !BtnNie->isHidden(), !BtnOK->isHidden(), !BtnAnuluj->isHidden()}));
}

QString TfMessageBox::TekstDoSchowka() const
{
    QString t = fHtml;
    // All breaks are first brought to a single LF. Turning each LF straight into CR LF would make
    // CR CR LF out of an existing pair.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
    t.replace(QLatin1String("<br />"), QLatin1String("\r\n"));
    t.replace(QLatin1String("<br/>"), QLatin1String("\r\n"));
    return t;
}

void TfMessageBox::KopiujDoSchowka()
{
    QGuiApplication::clipboard()->setText(TekstDoSchowka());
    QApplication::beep();
}

bool TfMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        // Key events arrive accepted and keyPressEvent ignores those it does not use, so
        // "accepted" here means handled, and the control must not see the key as well.
        if (event->isAccepted())
            return true;
    } else if (event->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
            || (k->key() == Qt::Key_C && k->modifiers() == Qt::ControlModifier)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // a shortcut, and it then reaches the branch above.
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfMessageBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Escape();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Enter();
        event->accept();
        return;
    case Qt::Key_C:
        if (event->modifiers() == Qt::ControlModifier) {
            KopiujDoSchowka();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // QDialog::keyPressEvent is not called, so its own handling of Esc and Enter cannot compete
    // with Escape() and Enter().
    event->ignore();
}

void TfMessageBox::closeEvent(QCloseEvent *event)
{
    if (!ButtonClicked) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfMessageBox::reject()
{
    // Only a button answers; the title bar's close and the system close key do nothing.
    if (ButtonClicked)
        QDialog::done(fTag);
}

int BinMessageBox(const QString &Text, const QString &Caption, int Flags, const QString &Title, bool HTML,
                  bool ShowKom)
{
    const QString tytul = Title.isEmpty() ? Caption : Title;
    bool noShow = false;
    // The leading false tells the hook this is the program's own box; AMessageBox passes true. The
    // second argument is the answer Esc would give for these flags.
    if (auto kod = TMessageBoxHook::Przechwyc({false, Text, Caption, tytul, Flags, HTML, ShowKom},
                                              OdpowiedzEsc(ZestawDlaStylu(Flags)), &noShow)) {
        gLastNoShowKom = noShow;
        return *kod;
    }
    gLastNoShowKom = false;
    auto okno = std::make_unique<TfMessageBox>(RodzicOkna());
    // The order matters: the text sets the height, the buttons are placed by that height, and
    // centring needs the final size.
    okno->UstawTeksty(Text, Caption, tytul, HTML, ShowKom);
    okno->UstawIkone(Flags);
    Wysrodkuj(okno.get());
    okno->exec();
    return okno->Tag();
}

int BinInfoBox(const QString &Text, const QString &Caption, const QString &Title, bool HTML, bool ShowKom)
{
    return BinMessageBox(Text, Caption, MB_ICONINFORMATION, Title.isEmpty() ? Caption : Title, HTML, ShowKom);
}

bool BinLastNoShowKom()
{
    return gLastNoShowKom;
}

int AMessageBox(const QString &Text, const QString &Caption, int Flags)
{
    struct TPrzycisk
    {
        QMessageBox::StandardButton qt;
        int kod;
        const char *tekst;
    };
    // Qt's own button texts are English unless a translation is loaded.
    const TPrzycisk ok{QMessageBox::Ok, 1, "OK"},
        anuluj{QMessageBox::Cancel, 2, QT_TRANSLATE_NOOP("TfMessageBox", "Anuluj")},
        przerwij{QMessageBox::Abort, 3, QT_TRANSLATE_NOOP("TfMessageBox", "&Przerwij")},
        ponow{QMessageBox::Retry, 4, QT_TRANSLATE_NOOP("TfMessageBox", "&Ponów")},
        ignoruj{QMessageBox::Ignore, 5, QT_TRANSLATE_NOOP("TfMessageBox", "&Ignoruj")},
        tak{QMessageBox::Yes, 6, QT_TRANSLATE_NOOP("TfMessageBox", "&Tak")},
        nie{QMessageBox::No, 7, QT_TRANSLATE_NOOP("TfMessageBox", "&Nie")};
    QList<TPrzycisk> przyciski;
    // The low four bits hold a number, not separate flags, so they are compared whole; an unknown
    // one gives just "OK".
    switch (Flags & 0xF) {
    case MB_OKCANCEL:
        przyciski = {ok, anuluj};
        break;
    case MB_ABORTRETRYIGNORE:
        przyciski = {przerwij, ponow, ignoruj};
        break;
    case MB_YESNOCANCEL:
        przyciski = {tak, nie, anuluj};
        break;
    case MB_YESNO:
        przyciski = {tak, nie};
        break;
    case MB_RETRYCANCEL:
        przyciski = {ponow, anuluj};
        break;
    default:
        przyciski = {ok};
        break;
    }
    // Without a cancel-like button the system answers Esc with the only or the last button.
    int domyslna = przyciski.last().kod;
    for (const auto &p : przyciski)
        if (p.kod == 2 || p.kod == 7)
            domyslna = p.kod;
    if (auto kod = TMessageBoxHook::Przechwyc({true, Text, Caption, Caption, Flags, false, false}, domyslna,
                                              nullptr))
        return *kod;

    QMessageBox::Icon ikona = QMessageBox::NoIcon;
    // Icons are numbers too: 48 is 16 + 32, so testing single bits would take a warning for an
    // error.
    switch (Flags & 0xF0) {
    case MB_ICONERROR:
        ikona = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        ikona = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        ikona = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        ikona = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox::StandardButtons zestaw;
    for (const auto &p : przyciski)
        zestaw |= p.qt;
    QMessageBox box(ikona, Caption, Text, zestaw, RodzicOkna());
    // The texts were only marked for translation above; they are looked up here, in the language
    // installed now.
    for (const auto &p : przyciski)
        box.button(p.qt)->setText(QCoreApplication::translate("TfMessageBox", p.tekst));
    const int wynik = box.exec();
    // exec() returns Qt's button value, which is mapped back to the system's code.
    for (const auto &p : przyciski)
        if (p.qt == wynik)
            return p.kod;
    return domyslna;
}
