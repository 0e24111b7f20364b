#pragma once

#include <QGroupBox>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

// The editor's part for a compression task's encrypted archives: the switch and the password
// typed twice. A task that keeps a password shows empty fields; left empty they keep it.
class TSzyfrowanieArchiwum : public QGroupBox
{
    Q_OBJECT
public:
    explicit TSzyfrowanieArchiwum(QWidget *parent = nullptr);

    void Wczytaj(bool Wlaczone, bool MaZapisaneHaslo);
    [[nodiscard]] bool Wlaczone() const;
    [[nodiscard]] bool MaZapisaneHaslo() const { return fZapisane; }
    // The password typed, empty when the stored one stays.
    [[nodiscard]] QString NoweHaslo() const;
    // Why the fields cannot be saved; empty when they can.
    [[nodiscard]] QString Blad() const;

    QCheckBox *CbSzyfruj = nullptr;
    QLineEdit *EHaslo = nullptr;
    QLineEdit *EPowtorz = nullptr;

    // Shown once, the first time the switch is turned on in an editor.
    static QString Ostrzezenie();

private:
    void Odswiez();

    QLabel *fOpis = nullptr;
    bool fZapisane = false;
    bool fOstrzezono = false;
};
