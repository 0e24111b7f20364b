#pragma once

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
    QCheckBox *OpcPonowneUzycie = nullptr;
    QWidget *TsSprawdzanie = nullptr;
    QCheckBox *OpcSprawdzanieArchiwow = nullptr;
    QComboBox *ESprawdzanieKopii = nullptr;
    QSpinBox *EStareArchiwa = nullptr;
    QLineEdit *EHaslo1 = nullptr;
    QLineEdit *EHaslo2 = nullptr;
    QPushButton *BtnUstawHaslo = nullptr;

    // The autostart command of this program: _PATH + "RurozedeDudevo" with "/min".
    static QString ProgramAutostartu(const TAplikacja &app);

    void BtnOKClick();
    void BtnAnulujClick();
    void BtnUstawHasloClick();

private:
    void FormShow();
    void OpiszZalegle();

    TAplikacja &fApp;
};
