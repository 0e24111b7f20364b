#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class TPasekCzekaj;

// The wait window: borderless, half transparent, on top, "Proszę czekać..." and an endless
// bar. Shown and hidden through OknoCzekaj.
// The bar steps every 100 ms by a timer of the window thread (widgets may only be touched
// there); the timer belongs to the window, so it can never fire on a destroyed window. While
// the window thread is busy the bar moves whenever events are processed: every OknoCzekaj
// call processes them.
class TfCzekac : public QWidget
{
    Q_OBJECT
public:
    explicit TfCzekac(QWidget *parent = nullptr);
    ~TfCzekac() override;

    QLabel *Label1 = nullptr;
    TPasekCzekaj *Pasek = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTimer *fKrok = nullptr;
};

// Shows (Pokaz true; a non-empty Kom replaces the text) or hides and frees (Pokaz false) the
// one wait window, then processes pending events so the change is visible at once.
void OknoCzekaj(bool Pokaz, const QString &Kom = QString());
// The wait window shown now, or null.
TfCzekac *AktualneOknoCzekaj();
