/*
 * Builds the program settings window, fills it from the shared TAplikacja object and writes the
 * choices back when the user accepts. The constructor creates the tab pages first and then loads
 * the current values into them, so every widget must exist before that load. Edits stay in the
 * widgets until BtnOKClick copies them into fApp, saves the settings and adjusts the autostart
 * entry. Two actions do not wait for that: setting the access password takes effect at once, and
 * the test message is sent with the values now in the window, saved or not.
 */
#include "ui/list/fUstawienia.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "platform/Autostart.h"
#include "tasks/Powiadamianie.h"
#include "tasks/record/Kody.h"
#include "ui/common/Jezyk.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"
#include "ui/list/Dostep.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <thread>

namespace {
// Used both to build the expected autostart command and to write it. The two must get the same
// arguments, or the comparison in BtnOKClick would not recognise an entry written here.
const QStringList ArgumentyAutostartu{QStringLiteral("/min")};

// Shows successes and failures alike with the information icon, so the text itself has to say
// which it is.
void Komunikat(const QString &tekst)
{
    AMessageBox(tekst, QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONINFORMATION);
}
} // namespace

// Builds the pages in tab order, then the buttons, then sizes the window and calls FormShow. The
// check states set along the way are only starting values: FormShow replaces them with the stored
// ones before the window is first seen.
TfUstawienia::TfUstawienia(TAplikacja &app, QWidget *parent) : TDialogListy(parent), fApp(app)
{
    setObjectName(QStringLiteral("fUstawienia"));
    setWindowTitle(tr("Ustawienia"));
    setWindowFlag(Qt::Tool, true);
    setSizeGripEnabled(true);
    QVBoxLayout *uklad =
        UtworzUklad(tr("Konfiguracja programu"), tr("Zmień parametry konfiguracji aplikacji."),
                    style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    TsPodstawowe = new QWidget(PC);
    TsPodstawowe->setObjectName(QStringLiteral("TsPodstawowe"));
    auto *u1 = new QVBoxLayout(TsPodstawowe);
    OpcAutoUruchamianie = new QCheckBox(tr("Uruchamiaj program przy starcie systemu"), TsPodstawowe);
    OpcAutoUruchamianie->setChecked(true);
    OpcAutoMinimize = new QCheckBox(tr("Minimalizuj przy zamykaniu programu"), TsPodstawowe);
    u1->addWidget(OpcAutoUruchamianie);
    OpcPowiadomienia = new QCheckBox(tr("Powiadomienia o błędach"), TsPodstawowe);
    OpcPowiadomienia->setObjectName(QStringLiteral("OpcPowiadomienia"));
    OpcPowiadomienia->setChecked(true);
    u1->addWidget(OpcAutoMinimize);
    u1->addWidget(OpcPowiadomienia);
    u1->addSpacing(6);
    u1->addWidget(new QLabel(tr("Domyślny katalog docelowy (kopii bezpieczeństwa):"), TsPodstawowe));
    auto *wierszKatalogu = new QHBoxLayout;
    EKatalog = new QLineEdit(TsPodstawowe);
    BtnKatalog = new QPushButton(QStringLiteral("..."), TsPodstawowe);
    // A push button in a QDialog is an auto-default button unless told otherwise, so Enter in a
    // field could press it. The same setting is repeated for the other buttons inside the pages.
    BtnKatalog->setAutoDefault(false);
    BtnKatalog->setFixedWidth(32);
    wierszKatalogu->addWidget(EKatalog, 1);
    wierszKatalogu->addWidget(BtnKatalog);
    u1->addLayout(wierszKatalogu);
    connect(BtnKatalog, &QPushButton::clicked, this, [this] {
        const QString k = QFileDialog::getExistingDirectory(this, tr("Wybierz katalog"), EKatalog->text());
        // A cancelled folder dialog returns an empty string, and the path already in the field is
        // then kept.
        if (!k.isEmpty())
            EKatalog->setText(k);
    });
    u1->addSpacing(6);
    auto *wierszTolerancji = new QHBoxLayout;
    ETolerancja = new QSpinBox(TsPodstawowe);
    // A spin box clamps what it is given: a stored tolerance of 30 would show as 24, and accepting
    // the window would then store 24. The same holds for the other spin boxes and their ranges.
    ETolerancja->setRange(0, 24);
    wierszTolerancji->addWidget(new QLabel(tr("Wykonuj zadania nie później niż:"), TsPodstawowe));
    wierszTolerancji->addWidget(ETolerancja);
    wierszTolerancji->addWidget(new QLabel(tr("godzin(y) po zadanym terminie."), TsPodstawowe));
    wierszTolerancji->addStretch(1);
    u1->addLayout(wierszTolerancji);
    auto *wierszZaleglych = new QHBoxLayout;
    EZalegle = new QComboBox(TsPodstawowe);
    EZalegle->setObjectName(QStringLiteral("EZalegle"));
    // The item shows the translated name but carries the code as its data. Loading and saving go
    // by the code, so neither the language nor the order of the list affects what is stored.
    for (const TKody::TKod &k : TKody::Zalegle())
        EZalegle->addItem(TKody::Wyswietlana(k.Nazwa), k.Kod);
    EZalegle->setToolTip(
        tr("Co zrobić z zadaniem, którego termin minął dawniej niż tolerancja:\n"
           "Przesuń termin: zadanie nie jest wykonywane, termin przechodzi na najbliższy przyszły, "
           "a pominięcie trafia do historii.\n"
           "Wykonaj raz: zadanie jest wykonywane jeden raz, potem termin przechodzi na najbliższy "
           "przyszły.\n"
           "Nie zmieniaj: zadanie czeka, aż zostanie zmienione lub wykonane ręcznie."));
    wierszZaleglych->addWidget(new QLabel(tr("Zaległe zadania:"), TsPodstawowe));
    wierszZaleglych->addWidget(EZalegle);
    wierszZaleglych->addStretch(1);
    u1->addLayout(wierszZaleglych);
    LZalegle = new QLabel(TsPodstawowe);
    LZalegle->setObjectName(QStringLiteral("LZalegle"));
    u1->addWidget(LZalegle);
    // Connected after the items are added and LZalegle exists. The first item added to an empty
    // combo box changes its current index, and an earlier connection would have called
    // OpiszZalegle with no label to write to.
    connect(EZalegle, &QComboBox::currentIndexChanged, this, &TfUstawienia::OpiszZalegle);
    auto *wierszJezyka = new QHBoxLayout;
    EJezyk = new QComboBox(TsPodstawowe);
    EJezyk->setObjectName(QStringLiteral("EJezyk"));
    // The language names below are not passed through tr, so each can be recognised whatever
    // language the window is in. Only the automatic choice is translated.
    EJezyk->addItem(tr("Automatycznie"), TJezyk::jAutomatycznie);
    EJezyk->addItem(QStringLiteral("Polski"), TJezyk::jPolski);
    EJezyk->addItem(QStringLiteral("English"), TJezyk::jAngielski);
    EJezyk->setToolTip(
        tr("Automatycznie: język systemu. Zmiana obowiązuje od następnego uruchomienia programu."));
    wierszJezyka->addWidget(new QLabel(tr("Język:"), TsPodstawowe));
    wierszJezyka->addWidget(EJezyk);
    wierszJezyka->addStretch(1);
    u1->addLayout(wierszJezyka);
    auto *linia = new QFrame(TsPodstawowe);
    linia->setFrameShape(QFrame::HLine);
    linia->setFrameShadow(QFrame::Sunken);
    u1->addWidget(linia);
    auto *wierszLimitu = new QHBoxLayout;
    ELimit = new QSpinBox(TsPodstawowe);
    ELimit->setRange(0, 100);
    wierszLimitu->addWidget(new QLabel(tr("Limit kopii bezpieczeństwa danego typu:"), TsPodstawowe));
    wierszLimitu->addWidget(ELimit);
    wierszLimitu->addStretch(1);
    u1->addLayout(wierszLimitu);
    auto *wierszWysylania = new QHBoxLayout;
    ELimitWysylania = new QSpinBox(TsPodstawowe);
    ELimitWysylania->setObjectName(QStringLiteral("ELimitWysylania"));
    // The upper bound is 10 * 1024 * 1024 = 10485760 KiB/s, which is 10 GiB/s. At the minimum, 0,
    // the box shows the special text instead of a number, so 0 is the value that stands for no
    // limit.
    ELimitWysylania->setRange(0, 10 * 1024 * 1024);
    ELimitWysylania->setSuffix(QStringLiteral(" KiB/s"));
    ELimitWysylania->setSpecialValueText(tr("bez limitu"));
    wierszWysylania->addWidget(new QLabel(tr("Limit wysyłania:"), TsPodstawowe));
    wierszWysylania->addWidget(ELimitWysylania);
    wierszWysylania->addStretch(1);
    u1->addLayout(wierszWysylania);
    OpcPonowneUzycie = new QCheckBox(tr("Ponowne użycie archiwum"), TsPodstawowe);
    OpcPonowneUzycie->setObjectName(QStringLiteral("OpcPonowneUzycie"));
    OpcPonowneUzycie->setToolTip(tr("Pliki niezmienione od poprzedniego archiwum zadania są z niego "
                                    "kopiowane zamiast ponownie kompresowane"));
    OpcPonowneUzycie->setChecked(true);
    u1->addWidget(OpcPonowneUzycie);
    u1->addStretch(1);
    PC->addTab(TsPodstawowe, tr("Podstawowe"));

    TsSprawdzanie = new QWidget(PC);
    TsSprawdzanie->setObjectName(QStringLiteral("TsSprawdzanie"));
    auto *u3 = new QVBoxLayout(TsSprawdzanie);
    OpcSprawdzanieArchiwow = new QCheckBox(tr("Sprawdzanie archiwów"), TsSprawdzanie);
    OpcSprawdzanieArchiwow->setObjectName(QStringLiteral("OpcSprawdzanieArchiwow"));
    OpcSprawdzanieArchiwow->setToolTip(tr("Nowe archiwum jest odczytywane z dysku i sprawdzane, zanim "
                                          "otrzyma swoją nazwę i zanim starsze archiwa zostaną usunięte"));
    u3->addWidget(OpcSprawdzanieArchiwow);
    auto *wierszKopii = new QHBoxLayout;
    ESprawdzanieKopii = new QComboBox(TsSprawdzanie);
    ESprawdzanieKopii->setObjectName(QStringLiteral("ESprawdzanieKopii"));
    // The numbers 0, 1 and 2 are the values kept in OpcSprawdzanieKopii. Items may be reordered or
    // reworded, but changing a number would change the meaning of settings already saved.
    ESprawdzanieKopii->addItem(tr("Wyłączone"), 0);
    ESprawdzanieKopii->addItem(tr("Rozmiary plików"), 1);
    ESprawdzanieKopii->addItem(tr("Zawartość plików"), 2);
    ESprawdzanieKopii->setToolTip(tr("Po skopiowaniu folderu każdy plik kopii jest porównywany ze "
                                     "źródłem: rozmiarem albo (dla dysków USB i udziałów sieciowych) "
                                     "zawartością odczytaną ponownie z obu stron"));
    wierszKopii->addWidget(new QLabel(tr("Sprawdzanie kopii:"), TsSprawdzanie));
    wierszKopii->addWidget(ESprawdzanieKopii);
    wierszKopii->addStretch(1);
    u3->addLayout(wierszKopii);
    auto *wierszStarych = new QHBoxLayout;
    EStareArchiwa = new QSpinBox(TsSprawdzanie);
    EStareArchiwa->setObjectName(QStringLiteral("EStareArchiwa"));
    EStareArchiwa->setRange(0, 3650);
    EStareArchiwa->setToolTip(tr("0: nigdy. Po przebiegu zadania kompresji sprawdzane są jego "
                                 "najstarsze niesprawdzone archiwa, najwyżej przez minutę"));
    wierszStarych->addWidget(new QLabel(tr("Sprawdzaj stare archiwa co"), TsSprawdzanie));
    wierszStarych->addWidget(EStareArchiwa);
    wierszStarych->addWidget(new QLabel(tr("dni"), TsSprawdzanie));
    wierszStarych->addStretch(1);
    u3->addLayout(wierszStarych);
    u3->addStretch(1);
    PC->addTab(TsSprawdzanie, tr("Sprawdzanie"));

    TsBezpieczenstwo = new QWidget(PC);
    TsBezpieczenstwo->setObjectName(QStringLiteral("TsBezpieczenstwo"));
    auto *u2 = new QVBoxLayout(TsBezpieczenstwo);
    auto *grupa = new QGroupBox(tr(" Hasło dostępu do zarządzania programem:"), TsBezpieczenstwo);
    auto *ug = new QGridLayout(grupa);
    EHaslo1 = new QLineEdit(grupa);
    EHaslo1->setEchoMode(QLineEdit::Password);
    EHaslo2 = new QLineEdit(grupa);
    EHaslo2->setEchoMode(QLineEdit::Password);
    ug->addWidget(new QLabel(tr("Wprowadź hasło:"), grupa), 0, 0);
    ug->addWidget(new QLabel(tr("Powtórz hasło:"), grupa), 0, 1);
    ug->addWidget(EHaslo1, 1, 0);
    ug->addWidget(EHaslo2, 1, 1);
    BtnUstawHaslo = new QPushButton(tr("&Ustaw hasło"), grupa);
    // Enter while typing a password must not set it by way of this button, since the change takes
    // effect at once and Cancel does not undo it.
    BtnUstawHaslo->setAutoDefault(false);
    ug->addWidget(BtnUstawHaslo, 2, 1, Qt::AlignRight);
    u2->addWidget(grupa);
    u2->addStretch(1);
    PC->addTab(TsBezpieczenstwo, tr("Bezpieczeństwo"));
    // Has to come before FormShow, which ends by filling the widgets of this page through pointers
    // that are set here.
    ZbudujStronePowiadomien();
    PC->setCurrentIndex(0);

    auto *srodek = new QVBoxLayout;
    srodek->setContentsMargins(8, 6, 8, 0);
    srodek->addWidget(PC, 1);
    uklad->addLayout(srodek, 1);

    UtworzPrzyciski(tr("&Zapisz i zamknij"), true);
    connect(BtnOK, &QPushButton::clicked, this, &TfUstawienia::BtnOKClick);
    connect(BtnAnuluj, &QPushButton::clicked, this, &TfUstawienia::BtnAnulujClick);
    connect(BtnUstawHaslo, &QPushButton::clicked, this, &TfUstawienia::BtnUstawHasloClick);

    WczytajParametryOkna(this);
    resize(587, 397);
    // The first resize gives the base size, and this one only lets the height grow to what the
    // layout asks for: a hint of 430 gives 430, a hint of 350 leaves 397. It runs after all pages
    // are added, because the tab widget's hint covers them all, and before FormShow can hide the
    // SMTP warning, so room for that line is counted.
    resize(width(), qMax(height(), sizeHint().height()));
    FormShow();
}

// The path and the program name are joined without a separator, so _PATH has to end with one.
QString TfUstawienia::ProgramAutostartu(const TAplikacja &app)
{
    return app._PATH + QStringLiteral("RurozedeDudevo");
}

// Copies the current state into the widgets. It is called directly by the constructor and does not
// react to show events. The autostart box is the exception to reading from fApp: it asks the
// system whether the entry exists, so it also reflects a change made outside the program.
void TfUstawienia::FormShow()
{
    OpcAutoUruchamianie->setChecked(TAutostart::Istnieje());
    OpcAutoMinimize->setChecked(fApp.OpcAutoMinimize);
    OpcPowiadomienia->setChecked(fApp.OpcPowiadomienia);
    EKatalog->setText(fApp.OpcKatalog);
    ETolerancja->setValue(fApp.OpcTolerancja.load());
    ELimit->setValue(fApp.OpcLimit.load());
    ELimitWysylania->setValue(fApp.OpcLimitWysylania.load());
    OpcPonowneUzycie->setChecked(fApp.OpcPonowneUzycie.load());
    // findData returns -1 for a code that is not in the list, and qMax turns that into the first
    // item instead of an empty selection. Accepting the window then stores the first item's code
    // in place of the unknown one.
    EZalegle->setCurrentIndex(qMax(0, EZalegle->findData(fApp.OpcZalegle.load())));
    // Called explicitly because setCurrentIndex sends no signal when the index stays the same.
    // With the first item stored, the index is already 0 and the label would otherwise remain
    // empty.
    OpiszZalegle();
    EJezyk->setCurrentIndex(qMax(0, EJezyk->findData(fApp.OpcJezyk)));
    OpcSprawdzanieArchiwow->setChecked(fApp.OpcSprawdzanieArchiwow.load());
    // Example: a stored 2 selects the third item, while a stored 7 gives -1 from findData and so
    // index 0, the disabled check.
    ESprawdzanieKopii->setCurrentIndex(qMax(0, ESprawdzanieKopii->findData(fApp.OpcSprawdzanieKopii.load())));
    EStareArchiwa->setValue(fApp.OpcStareArchiwaDni.load());
    EHaslo1->clear();
    EHaslo2->clear();
    PokazPowiadomienia();
}

// Creates the notifications page and its connections but loads no values. That is left to
// PokazPowiadomienia, which also sets the first state of the warning label and the hour box, since
// the connections here react only to later changes.
void TfUstawienia::ZbudujStronePowiadomien()
{
    TsPowiadomienia = new QWidget(PC);
    TsPowiadomienia->setObjectName(QStringLiteral("TsPowiadomienia"));
    auto *u = new QVBoxLayout(TsPowiadomienia);
    auto *grupa = new QGroupBox(tr(" Poczta e-mail (SMTP):"), TsPowiadomienia);
    auto *g = new QGridLayout(grupa);
    // Makes a named line edit owned by the SMTP group. The name must be Latin-1 text, as it is
    // converted with fromLatin1.
    const auto pole = [grupa](const char *nazwa) {
        auto *e = new QLineEdit(grupa);
        e->setObjectName(QString::fromLatin1(nazwa));
        return e;
    };
    ESerwerSmtp = pole("ESerwerSmtp");
    ESerwerSmtp->setPlaceholderText(QStringLiteral("smtp.example.com"));
    EPortSmtp = new QSpinBox(grupa);
    EPortSmtp->setObjectName(QStringLiteral("EPortSmtp"));
    EPortSmtp->setRange(1, 65535);
    EBezpieczenstwo = new QComboBox(grupa);
    EBezpieczenstwo->setObjectName(QStringLiteral("EBezpieczenstwo"));
    // The enum values are stored as int because they are looked up with the int kept in the
    // options and read back with toInt.
    EBezpieczenstwo->addItem(QStringLiteral("STARTTLS"), int(TOpcjePowiadomien::bStartTls));
    EBezpieczenstwo->addItem(QStringLiteral("TLS"), int(TOpcjePowiadomien::bTls));
    EBezpieczenstwo->addItem(tr("brak"), int(TOpcjePowiadomien::bBrak));
    LOstrzezenieSmtp =
        new QLabel(tr("Bez szyfrowania hasło i treść wiadomości przechodzą przez sieć jawnie."), grupa);
    LOstrzezenieSmtp->setObjectName(QStringLiteral("LOstrzezenieSmtp"));
    LOstrzezenieSmtp->setStyleSheet(QStringLiteral("color: #c80000"));
    LOstrzezenieSmtp->setWordWrap(true);
    EUzytkownikSmtp = pole("EUzytkownikSmtp");
    EHasloSmtp = pole("EHasloSmtp");
    EHasloSmtp->setEchoMode(QLineEdit::Password);
    ENadawca = pole("ENadawca");
    ENadawca->setPlaceholderText(QStringLiteral("kopie@example.com"));
    EOdbiorcy = pole("EOdbiorcy");
    EOdbiorcy->setPlaceholderText(tr("adresy rozdzielone średnikiem"));
    EKiedy = new QComboBox(grupa);
    EKiedy->setObjectName(QStringLiteral("EKiedy"));
    EKiedy->addItem(tr("Tylko błędy"), int(TOpcjePowiadomien::kBledy));
    EKiedy->addItem(tr("Każde wykonanie"), int(TOpcjePowiadomien::kKazde));
    EKiedy->addItem(tr("Podsumowanie dzienne"), int(TOpcjePowiadomien::kDzienne));
    EKiedy->addItem(tr("Nigdy"), int(TOpcjePowiadomien::kNigdy));
    EGodzina = new QSpinBox(grupa);
    EGodzina->setObjectName(QStringLiteral("EGodzina"));
    EGodzina->setRange(0, 23);
    // The suffix is display only: 7 is shown as 7:00, and value() still returns 7.
    EGodzina->setSuffix(QStringLiteral(":00"));
    // Row counter of the grid. A label is placed at w and its field at w++, so both land in the
    // same row and the next pair moves down. The server takes row 0, the warning row 1 and the
    // user row 2, and the test button ends up in row 6 across both columns. A new row must
    // increment w exactly once, with its last widget.
    int w = 0;
    g->addWidget(new QLabel(tr("Serwer:"), grupa), w, 0);
    auto *wierszSerwera = new QHBoxLayout;
    wierszSerwera->addWidget(ESerwerSmtp, 1);
    wierszSerwera->addWidget(new QLabel(tr("Port:"), grupa));
    wierszSerwera->addWidget(EPortSmtp);
    wierszSerwera->addWidget(EBezpieczenstwo);
    g->addLayout(wierszSerwera, w++, 1);
    // The warning has a row of its own, which takes no height while the label is hidden.
    g->addWidget(LOstrzezenieSmtp, w++, 1);
    g->addWidget(new QLabel(tr("Użytkownik:"), grupa), w, 0);
    auto *wierszKonta = new QHBoxLayout;
    wierszKonta->addWidget(EUzytkownikSmtp, 1);
    wierszKonta->addWidget(new QLabel(tr("Hasło:"), grupa));
    wierszKonta->addWidget(EHasloSmtp, 1);
    g->addLayout(wierszKonta, w++, 1);
    g->addWidget(new QLabel(tr("Nadawca:"), grupa), w, 0);
    g->addWidget(ENadawca, w++, 1);
    g->addWidget(new QLabel(tr("Odbiorcy:"), grupa), w, 0);
    g->addWidget(EOdbiorcy, w++, 1);
    g->addWidget(new QLabel(tr("Wysyłaj:"), grupa), w, 0);
    auto *wierszKiedy = new QHBoxLayout;
    wierszKiedy->addWidget(EKiedy);
    wierszKiedy->addWidget(new QLabel(tr("o godzinie"), grupa));
    wierszKiedy->addWidget(EGodzina);
    wierszKiedy->addStretch(1);
    g->addLayout(wierszKiedy, w++, 1);
    BtnProbna = new QPushButton(tr("Wyślij wiadomość próbną"), grupa);
    BtnProbna->setObjectName(QStringLiteral("BtnProbna"));
    BtnProbna->setAutoDefault(false);
    LWynikProby = new QLabel(grupa);
    LWynikProby->setObjectName(QStringLiteral("LWynikProby"));
    LWynikProby->setWordWrap(true);
    // Lets the user select and copy the result, such as an error text from the mail server.
    LWynikProby->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *wierszProby = new QHBoxLayout;
    wierszProby->addWidget(BtnProbna, 0, Qt::AlignTop);
    wierszProby->addWidget(LWynikProby, 1);
    g->addLayout(wierszProby, w++, 0, 1, 2);
    u->addWidget(grupa);
    const auto ostrzezenie = [this] {
        LOstrzezenieSmtp->setVisible(EBezpieczenstwo->currentData().toInt() == TOpcjePowiadomien::bBrak);
    };
    connect(EBezpieczenstwo, &QComboBox::currentIndexChanged, this, ostrzezenie);
    // The hour matters only for the daily summary, so the box is disabled for the other choices.
    // Its value is kept and still saved.
    connect(EKiedy, &QComboBox::currentIndexChanged, this,
            [this] { EGodzina->setEnabled(EKiedy->currentData().toInt() == TOpcjePowiadomien::kDzienne); });
    // textEdited is sent only for changes made by the user, not for clear or setText. With
    // textChanged, emptying the field in PokazPowiadomienia could mark the password as changed and
    // lead to an empty one being saved.
    connect(EHasloSmtp, &QLineEdit::textEdited, this, [this] { fHasloZmienione = true; });
    connect(BtnProbna, &QPushButton::clicked, this, &TfUstawienia::BtnProbnaClick);

    auto *inne = new QGridLayout;
    auto *wierszCiszy = new QHBoxLayout;
    EDniCiszy = new QSpinBox(TsPowiadomienia);
    EDniCiszy->setObjectName(QStringLiteral("EDniCiszy"));
    EDniCiszy->setRange(0, 3650);
    EDniCiszy->setSpecialValueText(tr("wyłączony"));
    EDniCiszy->setToolTip(tr("Zadanie powtarzane bez udanego wykonania przez tyle dni jest traktowane "
                             "jak nieudane. Zadanie może mieć własną wartość."));
    wierszCiszy->addWidget(EDniCiszy);
    wierszCiszy->addWidget(new QLabel(tr("dni (domyślnie dla zadań)"), TsPowiadomienia));
    wierszCiszy->addStretch(1);
    inne->addWidget(new QLabel(tr("Alarm, gdy brak udanego wykonania od"), TsPowiadomienia), 0, 0);
    inne->addLayout(wierszCiszy, 0, 1);
    EAdresPingow = new QLineEdit(TsPowiadomienia);
    EAdresPingow->setObjectName(QStringLiteral("EAdresPingow"));
    EAdresPingow->setToolTip(tr("Zadanie bez własnego adresu pingów pinguje <adres>/<nazwa zadania>."));
    inne->addWidget(new QLabel(tr("Adres pingów:"), TsPowiadomienia), 1, 0);
    inne->addWidget(EAdresPingow, 1, 1);
    EFolderMetryk = new QLineEdit(TsPowiadomienia);
    EFolderMetryk->setObjectName(QStringLiteral("EFolderMetryk"));
    EFolderMetryk->setToolTip(tr("Po każdym zadaniu program zapisuje tu plik tormelin_backup.prom "
                                 "dla kolektora textfile programu node_exporter."));
    auto *wierszMetryk = new QHBoxLayout;
    auto *btnMetryk = new QPushButton(QStringLiteral("..."), TsPowiadomienia);
    btnMetryk->setAutoDefault(false);
    btnMetryk->setFixedWidth(32);
    wierszMetryk->addWidget(EFolderMetryk, 1);
    wierszMetryk->addWidget(btnMetryk);
    connect(btnMetryk, &QPushButton::clicked, this, [this] {
        const QString k =
            QFileDialog::getExistingDirectory(this, tr("Wybierz katalog"), EFolderMetryk->text());
        if (!k.isEmpty())
            EFolderMetryk->setText(k);
    });
    inne->addWidget(new QLabel(tr("Folder metryk:"), TsPowiadomienia), 2, 0);
    inne->addLayout(wierszMetryk, 2, 1);
    u->addLayout(inne);
    u->addStretch(1);
    PC->addTab(TsPowiadomienia, tr("Powiadomienia"));
}

// Loads the notification options into their page. Visibility and enabled state are set from the
// options directly, because the combo boxes send no signal when the stored choice is already the
// current one.
void TfUstawienia::PokazPowiadomienia()
{
    const TOpcjePowiadomien &o = fApp.OpcPowiadomien;
    EDniCiszy->setValue(o.DniCiszy);
    ESerwerSmtp->setText(o.SerwerSmtp);
    EPortSmtp->setValue(o.PortSmtp);
    EBezpieczenstwo->setCurrentIndex(qMax(0, EBezpieczenstwo->findData(o.Bezpieczenstwo)));
    LOstrzezenieSmtp->setVisible(o.Bezpieczenstwo == TOpcjePowiadomien::bBrak);
    EUzytkownikSmtp->setText(o.Uzytkownik);
    // The password is never shown: the field says only whether one is kept.
    EHasloSmtp->clear();
    EHasloSmtp->setPlaceholderText(o.Haslo.isEmpty() ? QString() : tr("(zapisane)"));
    // From here an untouched password field means that the stored password stays. OpcjeZOkna and
    // PrzyjmijPowiadomienia both rely on this flag, since an empty field alone cannot tell
    // "unchanged" from "removed".
    fHasloZmienione = false;
    ENadawca->setText(o.Nadawca);
    // Joined with a semicolon and a space. OpcjeZOkna splits at the semicolon and trims, so the
    // list survives being shown and read back.
    EOdbiorcy->setText(o.Odbiorcy.join(QStringLiteral("; ")));
    EKiedy->setCurrentIndex(qMax(0, EKiedy->findData(o.Kiedy)));
    EGodzina->setValue(o.GodzinaPodsumowania);
    EGodzina->setEnabled(o.Kiedy == TOpcjePowiadomien::kDzienne);
    EAdresPingow->setText(o.PodstawaPingow);
    EFolderMetryk->setText(o.FolderMetryk);
}

// Reads the page into a new options object and changes nothing in fApp, so it serves both the test
// message and the save.
TOpcjePowiadomien TfUstawienia::OpcjeZOkna() const
{
    // Starting from the current options keeps the stored password, and any option without a widget
    // on this page.
    TOpcjePowiadomien o = fApp.OpcPowiadomien;
    o.DniCiszy = EDniCiszy->value();
    o.SerwerSmtp = ESerwerSmtp->text().trimmed();
    o.PortSmtp = EPortSmtp->value();
    o.Bezpieczenstwo = EBezpieczenstwo->currentData().toInt();
    o.Uzytkownik = EUzytkownikSmtp->text().trimmed();
    // The password is taken only if the user edited the field. Typing something and deleting it
    // again counts as an edit and gives an empty password. It is not trimmed like the other
    // fields, because spaces may be part of it.
    if (fHasloZmienione)
        o.Haslo = EHasloSmtp->text();
    o.Nadawca = ENadawca->text().trimmed();
    o.Odbiorcy.clear();
    // Empty pieces are dropped, so "x; ; y;" gives the two recipients x and y, and an empty field
    // gives an empty list.
    for (const QString &a : EOdbiorcy->text().split(QLatin1Char(';')))
        if (!a.trimmed().isEmpty())
            o.Odbiorcy << a.trimmed();
    o.Kiedy = EKiedy->currentData().toInt();
    o.GodzinaPodsumowania = EGodzina->value();
    o.PodstawaPingow = EAdresPingow->text().trimmed();
    o.FolderMetryk = EFolderMetryk->text().trimmed();
    return o;
}

// Moves the page's options into fApp. The password takes a separate path: the old one is put back
// after the copy, and a changed one is handed to ZapiszHasloSmtp, which can fail on its own and
// report why. Such a failure shows a message but does not stop the rest of the save.
void TfUstawienia::PrzyjmijPowiadomienia()
{
    const TOpcjePowiadomien o = OpcjeZOkna();
    const QString haslo = fApp.OpcPowiadomien.Haslo;
    fApp.OpcPowiadomien = o;
    fApp.OpcPowiadomien.Haslo = haslo;
    if (fHasloZmienione) {
        QString blad;
        if (!fApp.ZapiszHasloSmtp(o.Haslo, blad))
            Komunikat(tr("Nie można zapisać hasła serwera poczty: ") + blad);
    }
}

// Sends a test message with the values now in the window, without saving them. The work runs on a
// separate thread and the result is handed back to the application's thread. fProbaTrwa allows one
// test at a time from this window and is cleared only when the result arrives.
void TfUstawienia::BtnProbnaClick()
{
    if (fProbaTrwa)
        return;
    // The options are read here, on the interface thread, and copied into the worker, which must
    // not touch widgets.
    const TOpcjePowiadomien o = OpcjeZOkna();
    fProbaTrwa = true;
    BtnProbna->setEnabled(false);
    LWynikProby->setStyleSheet(QString());
    LWynikProby->setText(tr("Wysyłanie…"));
    // The server may take a minute to answer: the window stays responsive meanwhile.
    QPointer<TfUstawienia> okno(this);
    std::thread([okno, o] {
        const QString blad = TPowiadamianie::WyslijProbna(o);
        QCoreApplication *aplikacja = QCoreApplication::instance();
        // With the application object gone there is no event loop to receive the result, so it is
        // dropped.
        if (!aplikacja)
            return;
        // Queued to the application object and not to the window, which may no longer exist. The
        // pointer is tested inside the queued call, on the thread where the window is used and
        // destroyed.
        QMetaObject::invokeMethod(aplikacja, [okno, blad] {
            if (!okno)
                return;
            // An empty error text means success: it selects the green colour and the first message
            // below.
            okno->fProbaTrwa = false;
            okno->BtnProbna->setEnabled(true);
            okno->LWynikProby->setStyleSheet(blad.isEmpty() ? QStringLiteral("color: #006400")
                                                            : QStringLiteral("color: #c80000"));
            okno->LWynikProby->setText(
                blad.isEmpty()
                    ? tr("Wiadomość próbna została wysłana do: %1").arg(okno->EOdbiorcy->text().trimmed())
                    : tr("Nie wysłano wiadomości próbnej: %1").arg(blad));
        });
    }).detach();
}

// Applies the window in a fixed order: autostart, options in fApp, notification options, settings
// file, then messages. An autostart error is kept until the end so that it cannot prevent the
// other settings from being saved. The window closes in every case, also after an error message.
void TfUstawienia::BtnOKClick()
{
    const QString program = ProgramAutostartu(fApp);
    QString blad;
    if (OpcAutoUruchamianie->isChecked()) {
        const QString oczekiwane = TAutostart::Polecenie(program, ArgumentyAutostartu);
        // The entry is written only if it differs from the expected command, which also corrects
        // one that points to another path. A missing entry is compared as an empty string.
        if (TAutostart::Odczytaj().value_or(QString()) != oczekiwane)
            blad = TAutostart::Zapisz(program, ArgumentyAutostartu);
    } else if (TAutostart::Istnieje()) {
        blad = TAutostart::Usun();
    }

    fApp.OpcAutoMinimize = OpcAutoMinimize->isChecked();
    fApp.OpcPowiadomienia = OpcPowiadomienia->isChecked();
    fApp.OpcKatalog = EKatalog->text();
    fApp.OpcTolerancja = ETolerancja->value();
    fApp.OpcLimit = ELimit->value();
    fApp.OpcLimitWysylania = ELimitWysylania->value();
    fApp.OpcPonowneUzycie = OpcPonowneUzycie->isChecked();
    fApp.OpcZalegle = EZalegle->currentData().toInt();
    fApp.OpcSprawdzanieArchiwow = OpcSprawdzanieArchiwow->isChecked();
    fApp.OpcSprawdzanieKopii = ESprawdzanieKopii->currentData().toInt();
    fApp.OpcStareArchiwaDni = EStareArchiwa->value();
    // Has to be evaluated before the next line overwrites the old language.
    const bool innyJezyk = fApp.OpcJezyk != EJezyk->currentData().toInt();
    fApp.OpcJezyk = EJezyk->currentData().toInt();
    // Must precede ZapiszUstawienia, so that the notification options are in fApp when the
    // settings are saved.
    PrzyjmijPowiadomienia();
    const bool zapisano = fApp.ZapiszUstawienia();
    if (!blad.isEmpty())
        Komunikat(tr("Nie można zmienić autostartu programu: ") + blad);
    if (!zapisano)
        Komunikat(tr("Nie można zapisać pliku ustawień ") + fApp.SciezkaUstawien());
    else if (innyJezyk)
        Komunikat(tr("Język zostanie zmieniony po ponownym uruchomieniu programu."));
    accept();
}

void TfUstawienia::BtnAnulujClick()
{
    reject();
}

// Sets the access password immediately, independently of the save button. Two different entries
// are refused and stay in the fields for correction. Two empty fields count as equal, so an empty
// password is passed on to UstawHaslo.
void TfUstawienia::BtnUstawHasloClick()
{
    if (EHaslo1->text() != EHaslo2->text()) {
        Komunikat(tr("Podano dwa różne hasła!"));
        return;
    }
    const bool zapisano = TDostep::UstawHaslo(fApp, EHaslo1->text());
    // Cleared before the result is checked, so the typed password does not stay in the window
    // after a failure either.
    EHaslo1->clear();
    EHaslo2->clear();
    if (!zapisano) {
        Komunikat(tr("Nie można zapisać pliku ustawień ") + fApp.SciezkaUstawien());
        return;
    }
    Komunikat(tr("Hasło zostało ustawione!"));
}

// Describes the chosen handling of overdue tasks under the combo box. It runs on each change of
// the selection and once from FormShow. Any code without a case of its own gets the description of
// a task that waits for the user.
void TfUstawienia::OpiszZalegle()
{
    switch (EZalegle->currentData().toInt()) {
    case TKody::ZALEGLE_WYKONAJ_RAZ:
        LZalegle->setText(tr("Zadanie jest wykonywane raz, gdy tylko komputer działa (komunikaty i "
                             "akcje systemowe są przesuwane)."));
        break;
    case TKody::ZALEGLE_PRZESUN:
        LZalegle->setText(
            tr("Zadanie nie jest wykonywane; termin przechodzi na najbliższy przyszły (wpis w historii)."));
        break;
    default:
        LZalegle->setText(tr("Zadanie czeka, aż zmienisz jego termin albo wykonasz je ręcznie."));
        break;
    }
}
