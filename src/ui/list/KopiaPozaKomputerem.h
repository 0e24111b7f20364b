#pragma once

#include <QGroupBox>
#include <QString>

#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// The editor's "Kopia poza komputerem" of a compression task: the server's address and
// credentials, "Zachowaj na serwerze" and "Sprawdź połączenie". It only moves values in and
// out; the task's own settings (TOpcjeZadan keys) and the secret are stored by the editor.
class TKopiaPozaKomputerem : public QGroupBox
{
    Q_OBJECT
public:
    explicit TKopiaPozaKomputerem(QWidget *parent = nullptr);

    // Opcje: the task's stored settings; ZapisaneHaslo: whether a secret is stored for it.
    void Wczytaj(const std::map<QString, QString> &Opcje, bool ZapisaneHaslo, int LimitZadania);
    // The settings to store (every key, empty = remove).
    std::map<QString, QString> Opcje() const;
    // The password typed now; empty: keep what is stored.
    QString NoweHaslo() const;
    bool Wlaczona() const;
    // The error text in the user's words when the address cannot be used; empty when fine.
    QString Blad() const;

    // "Sprawdź połączenie" with the stored secret when no new one is typed.
    void UstawZapisaneHaslo(const QString &Haslo) { fZapisaneHaslo = Haslo; }
    bool MaZapisaneHaslo() const { return fMaHaslo; }
    void Sprawdz();
    bool SprawdzanieTrwa() const { return fTrwa; }

    QLineEdit *EAdres = nullptr;
    QLineEdit *EUzytkownik = nullptr;
    QLineEdit *EHaslo = nullptr;
    QSpinBox *EZachowaj = nullptr;
    QLineEdit *EEndpoint = nullptr;
    QLineEdit *ERegion = nullptr;
    QCheckBox *CbStylSciezki = nullptr;
    QLineEdit *EPlikCA = nullptr;
    QPushButton *BtnSprawdz = nullptr;
    QLabel *LWynik = nullptr;

signals:
    void Sprawdzono();

private:
    void AdresZmieniony();
    // Shows the check's answer, in the error colour for a failure, and scrolls the form to it.
    void PokazWynik(const QString &Tekst, bool Blad);

    QWidget *fS3 = nullptr;
    QString fOdcisk;
    QString fZapisaneHaslo;
    bool fTrwa = false;
    bool fMaHaslo = false;
};
