#pragma once

#include "update/Pobieranie.h"

#include <QDialog>
#include <QString>

#include <atomic>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// Download window: fetches URL into LOCAL (or the data folder + the address's last part)
// on a worker thread, showing the step and the progress. "&Zamknij" cancels at any time,
// also during the transfer. Tag() is 1 once the file was fetched and renamed into place.
class TfAutoPobieranie : public QDialog
{
    Q_OBJECT
public:
    // FolderDanych: where a download without LOCAL goes ("data/" of the program's store).
    explicit TfAutoPobieranie(const QString &FolderDanych, QWidget *parent = nullptr);
    ~TfAutoPobieranie() override;

    QString URL;
    QString LOCAL;
    bool Abort = false;
    int Tag() const { return fTag; }

    void UstawKomentarz(const QString &Komentarz);
    // Performs the download and closes the window when it ends (the window's own timer
    // calls it 100 ms after showing).
    void Uruchom();
    bool Trwa() const { return fWatek != nullptr; }

    QLabel *LTytul = nullptr;
    QLabel *LKomentarz = nullptr;
    QGroupBox *GP = nullptr;
    QProgressBar *Pasek = nullptr;
    QPushButton *BtnZamknij = nullptr;

signals:
    // The transfer's events have reached the window (for tests).
    void Krok(const QString &Opis);
    void Postep(qint64 Pozycja);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void UstawMaksimum(qint64 N);
    void UstawPozycje(qint64 N);
    void Koniec(TPobieranie::TWynik Wynik, const QString &Cel);

    QString fFolderDanych;
    int fTag = 0;
    bool fUruchomiony = false;
    std::atomic<bool> fAbort{false};
    QThread *fWatek = nullptr;
    // Sizes beyond the bar's int range are shown in larger units.
    qint64 fDzielnik = 1;
};
