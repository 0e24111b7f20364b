#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The access-password prompt. Tag() is 1 when it was confirmed with OK, else 0.
class TfHaslo : public QDialog
{
    Q_OBJECT
public:
    explicit TfHaslo(QWidget *parent = nullptr);

    int Tag() const { return fTag; }
    QString Haslo() const;

    QLineEdit *EHaslo = nullptr;
    QPushButton *BtnAnuluj = nullptr;
    QPushButton *BtnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void BtnOKClick();
    void BtnAnulujClick();

    int fTag = 0;
};
