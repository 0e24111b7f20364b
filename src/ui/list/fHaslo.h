#pragma once

#include "ui/list/DialogListy.h"

class QLineEdit;

// The access-password prompt. Tag() is 1 when it was confirmed with OK, else 0.
class TfHaslo : public TDialogListy
{
    Q_OBJECT
public:
    explicit TfHaslo(QWidget *parent = nullptr);

    int Tag() const { return fTag; }
    QString Haslo() const;

    QLineEdit *EHaslo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void ZamknijZPaska(QCloseEvent *event) override;
    void reject() override;

private:
    void BtnOKClick();
    void BtnAnulujClick();

    int fTag = 0;
};
