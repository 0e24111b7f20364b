#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

// Answer codes, the same numbers the system's message box returns.
constexpr int OdpOK = 1;
constexpr int OdpAnuluj = 2;
constexpr int OdpTak = 6;
constexpr int OdpNie = 7;

// Style flags in the system message box's bits. Only the button bits choose the buttons of
// BinMessageBox; the icon bits are accepted and ignored there (AMessageBox shows them).
constexpr int MB_OK = 0;
constexpr int MB_OKCANCEL = 1;
constexpr int MB_ABORTRETRYIGNORE = 2;
constexpr int MB_YESNOCANCEL = 3;
constexpr int MB_YESNO = 4;
constexpr int MB_RETRYCANCEL = 5;
constexpr int MB_ICONERROR = 16;
constexpr int MB_ICONQUESTION = 32;
constexpr int MB_ICONWARNING = 48;
constexpr int MB_ICONINFORMATION = 64;
// "Nie" (the second button) answers Enter: for questions whose "Tak" loses work or data.
constexpr int MB_DEFBUTTON2 = 256;

// The program's own modal message box: bold title line, HTML text that scrolls when long,
// the buttons "Tak", "Nie", "OK", "Anuluj", optional "Nie pokazuj więcej tego komunikatu".
// The title-bar close does nothing until a button answers.
class TfMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit TfMessageBox(QWidget *parent = nullptr);

    void UstawTeksty(QString A, QString B, const QString &C, bool HTML, bool ShowKom);
    void UstawIkone(int Ikony);

    // Answer code once a button was pressed, else 0.
    int Tag() const { return fTag; }
    bool ButtonClicked = false;

    // The message text as copied by Ctrl+C (CR LF line breaks, &lt; &gt; turned back).
    QString TekstDoSchowka() const;

    // Only a button answers: the title bar's close and the system close key do nothing.
    void reject() override;

    QLabel *LTytul = nullptr;
    QScrollArea *SC = nullptr;
    QLabel *LOpis = nullptr;
    QPushButton *BB = nullptr;
    QPushButton *BtnAnuluj = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnTak = nullptr;
    QPushButton *BtnNie = nullptr;
    QCheckBox *CbNoShow = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Odpowiedz(int kod);
    void Enter();
    void Escape();
    void KopiujDoSchowka();
    void TimerTimer();
    void UlozPrzyciski();

    int fTag = 0;
    bool fDomyslnieNie = false;
    QString fHtml;
    QTimer *fTimer = nullptr;
};

// Shows the program's message box modally and returns the answer code (OdpOK, OdpAnuluj,
// OdpTak, OdpNie). An empty Title becomes Caption; a Caption of exactly "Uwaga" shows as
// "Uwaga!". With HTML false the text shows literally. With ShowKom the check box
// "Nie pokazuj więcej tego komunikatu" is offered; its state is BinLastNoShowKom() afterwards.
// Under TMessageBoxHook the box is not shown (see MessageBoxHook.h).
int BinMessageBox(const QString &Text, const QString &Caption, int Flags, const QString &Title = QString(),
                  bool HTML = true, bool ShowKom = false);
// The same with only "OK" (flags 64).
int BinInfoBox(const QString &Text, const QString &Caption, const QString &Title = QString(),
               bool HTML = true, bool ShowKom = false);
// The toolkit's standard message box with the system's style flags (buttons and icon);
// returns the system's button code (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
int AMessageBox(const QString &Text, const QString &Caption, int Flags);

// State of the check box when the last message box closed (false when it was hidden).
bool BinLastNoShowKom();
