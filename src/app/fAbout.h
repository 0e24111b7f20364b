#pragma once

#include <QDialog>

// The about box: the brand picture (a click opens the home page) and the maker's address.
class TfAbout : public QDialog
{
    Q_OBJECT
public:
    TfAbout(const QString &adresDomowy, QWidget *parent = nullptr);

signals:
    void KliknietoObraz();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
