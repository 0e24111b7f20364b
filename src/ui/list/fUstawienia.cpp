#include "ui/list/fUstawienia.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "platform/Autostart.h"
#include "tasks/record/Kody.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"
#include "ui/list/Dostep.h"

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
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>


namespace {
const QStringList ArgumentyAutostartu{QStringLiteral("/min")};

void Komunikat(const QString &tekst)
{
    AMessageBox(tekst, QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONINFORMATION);
}
} // namespace

TfUstawienia::TfUstawienia(TAplikacja &app, QWidget *parent) : TDialogListy(parent), fApp(app)
{
    setObjectName(QStringLiteral("fUstawienia"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    setWindowFlag(Qt::Tool, true);
    setSizeGripEnabled(true);
    QVBoxLayout *uklad = UtworzUklad(QStringLiteral("Konfiguracja programu"),
                                     QStringLiteral("Zmień parametry konfiguracji aplikacji."),
                                     style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    TsPodstawowe = new QWidget(PC);
    TsPodstawowe->setObjectName(QStringLiteral("TsPodstawowe"));
    auto *u1 = new QVBoxLayout(TsPodstawowe);
    OpcAutoUruchamianie = new QCheckBox(QStringLiteral("Uruchamiaj program przy starcie systemu"),
                                        TsPodstawowe);
    OpcAutoUruchamianie->setChecked(true);
    OpcAutoMinimize = new QCheckBox(QStringLiteral("Minimalizuj przy zamykaniu programu"),
                                    TsPodstawowe);
    u1->addWidget(OpcAutoUruchamianie);
    OpcPowiadomienia = new QCheckBox(QStringLiteral("Powiadomienia o błędach"), TsPodstawowe);
    OpcPowiadomienia->setObjectName(QStringLiteral("OpcPowiadomienia"));
    OpcPowiadomienia->setChecked(true);
    u1->addWidget(OpcAutoMinimize);
    u1->addWidget(OpcPowiadomienia);
    u1->addSpacing(6);
    u1->addWidget(new QLabel(QStringLiteral("Domyślny katalog docelowy (kopii bezpieczeństwa):"),
                             TsPodstawowe));
    auto *wierszKatalogu = new QHBoxLayout;
    EKatalog = new QLineEdit(TsPodstawowe);
    BtnKatalog = new QPushButton(QStringLiteral("..."), TsPodstawowe);
    BtnKatalog->setAutoDefault(false);
    BtnKatalog->setFixedWidth(32);
    wierszKatalogu->addWidget(EKatalog, 1);
    wierszKatalogu->addWidget(BtnKatalog);
    u1->addLayout(wierszKatalogu);
    connect(BtnKatalog, &QPushButton::clicked, this, [this] {
        const QString k = QFileDialog::getExistingDirectory(this, QStringLiteral("Wybierz katalog"),
                                                            EKatalog->text());
        if (!k.isEmpty())
            EKatalog->setText(k);
    });
    u1->addSpacing(6);
    auto *wierszTolerancji = new QHBoxLayout;
    ETolerancja = new QSpinBox(TsPodstawowe);
    ETolerancja->setRange(0, 24);
    wierszTolerancji->addWidget(
        new QLabel(QStringLiteral("Wykonuj zadania nie później niż:"), TsPodstawowe));
    wierszTolerancji->addWidget(ETolerancja);
    wierszTolerancji->addWidget(
        new QLabel(QStringLiteral("godzin(y) po zadanym terminie."), TsPodstawowe));
    wierszTolerancji->addStretch(1);
    u1->addLayout(wierszTolerancji);
    auto *wierszZaleglych = new QHBoxLayout;
    EZalegle = new QComboBox(TsPodstawowe);
    EZalegle->setObjectName(QStringLiteral("EZalegle"));
    for (const TKody::TKod &k : TKody::Zalegle())
        EZalegle->addItem(k.Nazwa, k.Kod);
    EZalegle->setToolTip(QStringLiteral(
        "Co zrobić z zadaniem, którego termin minął dawniej niż tolerancja:\n"
        "Przesuń termin: zadanie nie jest wykonywane, termin przechodzi na najbliższy przyszły, "
        "a pominięcie trafia do historii.\n"
        "Wykonaj raz: zadanie jest wykonywane jeden raz, potem termin przechodzi na najbliższy "
        "przyszły.\n"
        "Nie zmieniaj: zadanie czeka, aż zostanie zmienione lub wykonane ręcznie."));
    wierszZaleglych->addWidget(new QLabel(QStringLiteral("Zaległe zadania:"), TsPodstawowe));
    wierszZaleglych->addWidget(EZalegle);
    wierszZaleglych->addStretch(1);
    u1->addLayout(wierszZaleglych);
    auto *linia = new QFrame(TsPodstawowe);
    linia->setFrameShape(QFrame::HLine);
    linia->setFrameShadow(QFrame::Sunken);
    u1->addWidget(linia);
    auto *wierszLimitu = new QHBoxLayout;
    ELimit = new QSpinBox(TsPodstawowe);
    ELimit->setRange(0, 100);
    wierszLimitu->addWidget(
        new QLabel(QStringLiteral("Limit kopii bezpieczeństwa danego typu:"), TsPodstawowe));
    wierszLimitu->addWidget(ELimit);
    wierszLimitu->addStretch(1);
    u1->addLayout(wierszLimitu);
    OpcPonowneUzycie = new QCheckBox(QStringLiteral("Ponowne użycie archiwum"), TsPodstawowe);
    OpcPonowneUzycie->setObjectName(QStringLiteral("OpcPonowneUzycie"));
    OpcPonowneUzycie->setToolTip(QStringLiteral("Pliki niezmienione od poprzedniego archiwum zadania są z niego "
                                                "kopiowane zamiast ponownie kompresowane"));
    OpcPonowneUzycie->setChecked(true);
    u1->addWidget(OpcPonowneUzycie);
    u1->addStretch(1);
    PC->addTab(TsPodstawowe, QStringLiteral("Podstawowe"));

    TsBezpieczenstwo = new QWidget(PC);
    TsBezpieczenstwo->setObjectName(QStringLiteral("TsBezpieczenstwo"));
    auto *u2 = new QVBoxLayout(TsBezpieczenstwo);
    auto *grupa = new QGroupBox(QStringLiteral(" Hasło dostępu do zarządzania programem:"),
                                TsBezpieczenstwo);
    auto *ug = new QGridLayout(grupa);
    EHaslo1 = new QLineEdit(grupa);
    EHaslo1->setEchoMode(QLineEdit::Password);
    EHaslo2 = new QLineEdit(grupa);
    EHaslo2->setEchoMode(QLineEdit::Password);
    ug->addWidget(new QLabel(QStringLiteral("Wprowadź hasło:"), grupa), 0, 0);
    ug->addWidget(new QLabel(QStringLiteral("Powtórz hasło:"), grupa), 0, 1);
    ug->addWidget(EHaslo1, 1, 0);
    ug->addWidget(EHaslo2, 1, 1);
    BtnUstawHaslo = new QPushButton(QStringLiteral("&Ustaw hasło"), grupa);
    BtnUstawHaslo->setAutoDefault(false);
    ug->addWidget(BtnUstawHaslo, 2, 1, Qt::AlignRight);
    u2->addWidget(grupa);
    u2->addStretch(1);
    PC->addTab(TsBezpieczenstwo, QStringLiteral("Bezpieczeństwo"));
    PC->setCurrentIndex(0);

    auto *srodek = new QVBoxLayout;
    srodek->setContentsMargins(8, 6, 8, 0);
    srodek->addWidget(PC, 1);
    uklad->addLayout(srodek, 1);

    UtworzPrzyciski(QStringLiteral("&Zapisz i zamknij"), true);
    connect(BtnOK, &QPushButton::clicked, this, &TfUstawienia::BtnOKClick);
    connect(BtnAnuluj, &QPushButton::clicked, this, &TfUstawienia::BtnAnulujClick);
    connect(BtnUstawHaslo, &QPushButton::clicked, this, &TfUstawienia::BtnUstawHasloClick);

    WczytajParametryOkna(this);
    resize(587, 397);
    FormShow();
}

QString TfUstawienia::ProgramAutostartu(const TAplikacja &app)
{
    return app._PATH + QStringLiteral("RurozedeDudevo");
}

void TfUstawienia::FormShow()
{
    OpcAutoUruchamianie->setChecked(TAutostart::Istnieje());
    OpcAutoMinimize->setChecked(fApp.OpcAutoMinimize);
    OpcPowiadomienia->setChecked(fApp.OpcPowiadomienia);
    EKatalog->setText(fApp.OpcKatalog);
    ETolerancja->setValue(fApp.OpcTolerancja.load());
    ELimit->setValue(fApp.OpcLimit.load());
    OpcPonowneUzycie->setChecked(fApp.OpcPonowneUzycie.load());
    EZalegle->setCurrentIndex(qMax(0, EZalegle->findData(fApp.OpcZalegle.load())));
    EHaslo1->clear();
    EHaslo2->clear();
}

void TfUstawienia::BtnOKClick()
{
    const QString program = ProgramAutostartu(fApp);
    QString blad;
    if (OpcAutoUruchamianie->isChecked()) {
        const QString oczekiwane = TAutostart::Polecenie(program, ArgumentyAutostartu);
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
    fApp.OpcPonowneUzycie = OpcPonowneUzycie->isChecked();
    fApp.OpcZalegle = EZalegle->currentData().toInt();
    const bool zapisano = fApp.ZapiszUstawienia();
    if (!blad.isEmpty())
        Komunikat(QStringLiteral("Nie można zmienić autostartu programu: ") + blad);
    if (!zapisano)
        Komunikat(QStringLiteral("Nie można zapisać pliku ustawień ") + fApp.SciezkaUstawien());
    accept();
}

void TfUstawienia::BtnAnulujClick()
{
    reject();
}

void TfUstawienia::BtnUstawHasloClick()
{
    if (EHaslo1->text() != EHaslo2->text()) {
        Komunikat(QStringLiteral("Podano dwa różne hasła!"));
        return;
    }
    const bool zapisano = TDostep::UstawHaslo(fApp, EHaslo1->text());
    EHaslo1->clear();
    EHaslo2->clear();
    if (!zapisano) {
        Komunikat(QStringLiteral("Nie można zapisać pliku ustawień ") + fApp.SciezkaUstawien());
        return;
    }
    Komunikat(QStringLiteral("Hasło zostało ustawione!"));
}
