#pragma once

#include <QLabel>

class QLineEdit;

// The length limit of a field while it is typed in: "n/limit" at the field's right end once
// the text comes near the limit, in the error colour beyond it; the field's text keeps clear of it.
class TLicznikZnakow : public QLabel
{
    Q_OBJECT
public:
    TLicznikZnakow(QLineEdit *pole, int limit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Odswiez();
    void Uloz();

    QLineEdit *fPole;
    int fLimit;
};
