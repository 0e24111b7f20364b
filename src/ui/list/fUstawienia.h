#pragma once

#include "tasks/OpcjePowiadomien.h"
#include "ui/list/DialogListy.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TAplikacja;

// The settings dialog: autostart, hide on close, default folder, tolerance, limit and
// the access password. First-page values are saved only by "Zapisz i zamknij"; the
// password at once by "Ustaw hasło".
class TfUstawienia : public TDialogListy
{
    Q_OBJECT
public:
    TfUstawienia(TAplikacja &app, QWidget *parent = nullptr);

    QTabWidget *PC = nullptr;
    QWidget *TsPodstawowe = nullptr;
    QWidget *TsBezpieczenstwo = nullptr;
    QCheckBox *OpcAutoUruchamianie = nullptr;
    QCheckBox *OpcAutoMinimize = nullptr;
    QCheckBox *OpcPowiadomienia = nullptr;
    QLineEdit *EKatalog = nullptr;
    QPushButton *BtnKatalog = nullptr;
    QSpinBox *ETolerancja = nullptr;
    QComboBox *EZalegle = nullptr;
    QLabel *LZalegle = nullptr; // what the chosen "Zaległe zadania" does, in one line
    QComboBox *EJezyk = nullptr;
    QSpinBox *ELimit = nullptr;
    QSpinBox *ELimitWysylania = nullptr; // "Limit wysyłania" of copies off the machine
    QCheckBox *OpcPonowneUzycie = nullptr;
    QWidget *TsSprawdzanie = nullptr;
    QCheckBox *OpcSprawdzanieArchiwow = nullptr;
    QComboBox *ESprawdzanieKopii = nullptr;
    QSpinBox *EStareArchiwa = nullptr;
    QLineEdit *EHaslo1 = nullptr;
    QLineEdit *EHaslo2 = nullptr;
    QPushButton *BtnUstawHaslo = nullptr;
    QWidget *TsPowiadomienia = nullptr;
    QSpinBox *EDniCiszy = nullptr;
    QLineEdit *ESerwerSmtp = nullptr;
    QSpinBox *EPortSmtp = nullptr;
    QComboBox *EBezpieczenstwo = nullptr;
    QLabel *LOstrzezenieSmtp = nullptr;
    QLineEdit *EUzytkownikSmtp = nullptr;
    QLineEdit *EHasloSmtp = nullptr;
    QLineEdit *ENadawca = nullptr;
    QLineEdit *EOdbiorcy = nullptr;
    QComboBox *EKiedy = nullptr;
    QSpinBox *EGodzina = nullptr;
    QLineEdit *EFolderMetryk = nullptr;
    QLineEdit *EAdresPingow = nullptr;
    QPushButton *BtnProbna = nullptr;
    QLabel *LWynikProby = nullptr;
    // The test mail's answer, from its own thread; tests wait for it.
    void BtnProbnaClick();
    bool ProbaTrwa() const { return fProbaTrwa; }

    // The autostart command of this program: _PATH + "RurozedeDudevo" with "/min".
    static QString ProgramAutostartu(const TAplikacja &app);

    void BtnOKClick();
    void BtnAnulujClick();
    void BtnUstawHasloClick();

private:
    void FormShow();
    void ZbudujStronePowiadomien();
    void PokazPowiadomienia();
    void PrzyjmijPowiadomienia();
    void OpiszZalegle();

    TOpcjePowiadomien OpcjeZOkna() const;
    TAplikacja &fApp;
    bool fProbaTrwa = false;
    bool fHasloZmienione = false;
};
