#pragma once

#include <QDialog>
#include <QIcon>

class QPushButton;
class QVBoxLayout;

// What the list's dialogs share: the header band, the buttons at the bottom right, the
// common close hook and Enter moving to the next control instead of closing.
class TDialogListy : public QDialog
{
    Q_OBJECT
public:
    explicit TDialogListy(QWidget *parent = nullptr);

    QPushButton *BtnAnuluj = nullptr;
    QPushButton *BtnOK = nullptr;

protected:
    // The dialog's outer layout with the header band; the content goes between the header
    // and the buttons (UtworzPrzyciski).
    QVBoxLayout *UtworzUklad(const QString &tytul, const QString &komentarz, const QIcon &obraz);
    // "Zapisz i zamknij" gets the accent green and F10; "OK" stays plain.
    void UtworzPrzyciski(const QString &tekstOK, bool zapisz);
    // Whether Enter, pressed outside an edit that uses it, moves the focus on.
    virtual bool EnterPrzechodzi() const { return true; }
    // The title bar's close once the common hook allowed it.
    virtual void ZamknijZPaska(QCloseEvent *event);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QVBoxLayout *fUklad = nullptr;
};
