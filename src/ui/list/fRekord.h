#pragma once

#include "ui/list/DialogListy.h"
#include <QPointer>
#include <QString>

#include <vector>

class QCheckBox;
class QSpinBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QsciScintilla;
class TAplikacja;
class TObliczWielkosc;
class TKopiaPozaKomputerem;
class TSzyfrowanieArchiwum;

// The task editor ("Zaplanowane zadanie"). Wprowadz loads a task; Tag() is 1 after a save.
class TfRekord : public TDialogListy
{
    Q_OBJECT
public:
    explicit TfRekord(TAplikacja &app, QWidget *parent = nullptr);
    ~TfRekord() override;

    // False when the task is not in the database (any more).
    bool Wprowadz(const QString &W);
    int Tag() const { return fTag; }
    QString ID() const { return fID; }

    int WybranyTyp() const; // -1 when no type is chosen
    int WybranyCykl() const;

    QTabWidget *Strony = nullptr;
    QWidget *StronaPodstawowe = nullptr;
    QWidget *StronaKod = nullptr;
    QLineEdit *ENazwa = nullptr;
    QDateTimeEdit *EData = nullptr;
    QComboBox *ECykl = nullptr;
    QLabel *LbOlderThan = nullptr;
    QComboBox *EOlderThan = nullptr;
    QComboBox *ETyp = nullptr;
    QLabel *LExt = nullptr;
    QLineEdit *EExt = nullptr;
    QCheckBox *CbPomin = nullptr;
    QLabel *LZrodlo = nullptr;
    QLabel *LSizeZ = nullptr;
    QWidget *WZrodlo = nullptr;
    QLineEdit *EZrodlo = nullptr;
    QLabel *LCelFile = nullptr;
    QWidget *WCelFile = nullptr;
    QLineEdit *ECelFile = nullptr;
    QWidget *WLista = nullptr;
    QListWidget *ListaPlikow = nullptr;
    QPushButton *BtnDodaj = nullptr;
    QPushButton *BtnUsun = nullptr;
    QLabel *LPomijaj = nullptr;
    QLineEdit *EPomijaj = nullptr;
    QLabel *LCel = nullptr;
    QLabel *LSize = nullptr;
    QWidget *WCel = nullptr;
    QLineEdit *ECel = nullptr;
    QLineEdit *EStatusURL = nullptr;
    QCheckBox *CbAlarm = nullptr;
    QSpinBox *EAlarmDni = nullptr;
    QLineEdit *EPing = nullptr;
    QsciScintilla *EEdytor = nullptr;
    TKopiaPozaKomputerem *GbKopia = nullptr;
    TSzyfrowanieArchiwum *GbSzyfrowanie = nullptr; // compression tasks

    void ETypChange(bool wybranyPrzezUzytkownika);
    void BtnDodajClick();
    void BtnUsunClick();
    void BtnOKClick();
    void BtnAnulujClick();

    // Size computations still running (tests wait for them).
    int AktywneObliczenia() const;

protected:
    bool EnterPrzechodzi() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ZbudujStronePodstawowe();
    void ZbudujStroneKod();
    // The code editor's colours from the palette: the lexer's own are for a light one.
    void KoloryEdytora();
    void EZrodloChange();
    void ECelChange();
    void PokazRozmiar(int numer, const QString &tekst);
    void Zatrzymaj();
    QString ZrodloLista() const;
    bool PoleCelFilePokazane() const;
    bool SprawdzDlugosci();
    bool SprawdzFoldery();
    bool SprawdzAdresy();
    bool SprawdzInneZadania(int typ);
    bool PotwierdzAkcjeSystemowa(int typ);
    void OstrzezCelWZrodle();
    QString TytulOkna(const QLabel *etykieta) const;

    TAplikacja &fApp;
    QString fID = QStringLiteral("0");
    QString fAlarmZadania; // the task's own "alarm_days" as read; empty: the default applies
    void PokazOpcjeZadania();
    void ZapiszOpcjeZadania(qint64 Id);
    QString LastZrodlo;
    // What a type pick put into the source and target fields (empty: the user's own text).
    QString fZrodloWypelnione;
    QString fCelWypelniony;
    int fTag = 0;
    int fNumerObliczenia = 0;
    std::vector<QPointer<TObliczWielkosc>> fObliczenia;
};
