#include "ui/list/fUstawienia.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "platform/Autostart.h"
#include "tasks/record/Kody.h"
#include "ui/common/Jezyk.h"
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
    BtnKatalog->setAutoDefault(false);
    BtnKatalog->setFixedWidth(32);
    wierszKatalogu->addWidget(EKatalog, 1);
    wierszKatalogu->addWidget(BtnKatalog);
    u1->addLayout(wierszKatalogu);
    connect(BtnKatalog, &QPushButton::clicked, this, [this] {
        const QString k = QFileDialog::getExistingDirectory(this, tr("Wybierz katalog"), EKatalog->text());
        if (!k.isEmpty())
            EKatalog->setText(k);
    });
    u1->addSpacing(6);
    auto *wierszTolerancji = new QHBoxLayout;
    ETolerancja = new QSpinBox(TsPodstawowe);
    ETolerancja->setRange(0, 24);
    wierszTolerancji->addWidget(new QLabel(tr("Wykonuj zadania nie później niż:"), TsPodstawowe));
    wierszTolerancji->addWidget(ETolerancja);
    wierszTolerancji->addWidget(new QLabel(tr("godzin(y) po zadanym terminie."), TsPodstawowe));
    wierszTolerancji->addStretch(1);
    u1->addLayout(wierszTolerancji);
    auto *wierszZaleglych = new QHBoxLayout;
    EZalegle = new QComboBox(TsPodstawowe);
    EZalegle->setObjectName(QStringLiteral("EZalegle"));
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
    connect(EZalegle, &QComboBox::currentIndexChanged, this, &TfUstawienia::OpiszZalegle);
    auto *wierszJezyka = new QHBoxLayout;
    EJezyk = new QComboBox(TsPodstawowe);
    EJezyk->setObjectName(QStringLiteral("EJezyk"));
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
    BtnUstawHaslo->setAutoDefault(false);
    ug->addWidget(BtnUstawHaslo, 2, 1, Qt::AlignRight);
    u2->addWidget(grupa);
    u2->addStretch(1);
    PC->addTab(TsBezpieczenstwo, tr("Bezpieczeństwo"));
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
    OpiszZalegle();
    EJezyk->setCurrentIndex(qMax(0, EJezyk->findData(fApp.OpcJezyk)));
    OpcSprawdzanieArchiwow->setChecked(fApp.OpcSprawdzanieArchiwow.load());
    ESprawdzanieKopii->setCurrentIndex(qMax(0, ESprawdzanieKopii->findData(fApp.OpcSprawdzanieKopii.load())));
    EStareArchiwa->setValue(fApp.OpcStareArchiwaDni.load());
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
    fApp.OpcSprawdzanieArchiwow = OpcSprawdzanieArchiwow->isChecked();
    fApp.OpcSprawdzanieKopii = ESprawdzanieKopii->currentData().toInt();
    fApp.OpcStareArchiwaDni = EStareArchiwa->value();
    const bool innyJezyk = fApp.OpcJezyk != EJezyk->currentData().toInt();
    fApp.OpcJezyk = EJezyk->currentData().toInt();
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

void TfUstawienia::BtnUstawHasloClick()
{
    if (EHaslo1->text() != EHaslo2->text()) {
        Komunikat(tr("Podano dwa różne hasła!"));
        return;
    }
    const bool zapisano = TDostep::UstawHaslo(fApp, EHaslo1->text());
    EHaslo1->clear();
    EHaslo2->clear();
    if (!zapisano) {
        Komunikat(tr("Nie można zapisać pliku ustawień ") + fApp.SciezkaUstawien());
        return;
    }
    Komunikat(tr("Hasło zostało ustawione!"));
}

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
