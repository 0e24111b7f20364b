#pragma once

#include <QWidget>

// An endless progress bar: a block that runs across and starts again; Krok moves it one step.
class TPasekCzekaj : public QWidget
{
    Q_OBJECT
public:
    explicit TPasekCzekaj(QWidget *parent = nullptr);

    void Krok();
    int Pozycja() const { return fPozycja; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int fPozycja = 0;
};
