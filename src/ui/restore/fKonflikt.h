#pragma once

#include "tasks/restore/Przywracanie.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// The question about a file that exists already: "Zastąp", "Zachowaj oba" (the default)
// or "Pomiń", with "Zastosuj do wszystkich".
class TfKonflikt : public QDialog
{
    Q_OBJECT
public:
    TfKonflikt(const QString &Sciezka, QWidget *parent = nullptr);

    // Asks modally. Under TMessageBoxHook the next queued answer is taken instead
    // (OdpTak "Zastąp", OdpNie "Pomiń", anything else "Zachowaj oba"; NoShow "Zastosuj do
    // wszystkich").
    static TPrzywracanie::TOdpowiedz Zapytaj(const QString &Sciezka, QWidget *parent);

    QPushButton *BZastap = nullptr;
    QPushButton *BObie = nullptr;
    QPushButton *BPomin = nullptr;
    QCheckBox *CWszystkie = nullptr;

private:
    TPrzywracanie::TDecyzja fDecyzja = TPrzywracanie::TDecyzja::ZachowajOba;
};
