#pragma once

#include "tasks/record/RekordZadania.h"
#include "tasks/restore/KopieZadania.h"
#include "tasks/restore/Przywracanie.h"
#include "tasks/restore/SzukanieKopii.h"

#include <QDialog>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;
class QTimer;
class QTreeView;
class QTreeWidget;
class TAplikacja;
class TLicznikPostepu;
class TDrzewoKopii;
class TModelDrzewaKopii;

// "Przywracanie": the backups of one task, newest first; the chosen one as a tree; a search
// across all of them; and the restore of what is chosen, to where it came from or to a folder
// the user picks. The slow parts (counting, opening, searching, restoring) run on threads of
// their own; the window stays responsive and can stop a restore.
class TfPrzywracanie : public QDialog
{
    Q_OBJECT
public:
    // Opens the backups of task Id; with Stempel, the backup of that run is chosen.
    TfPrzywracanie(TAplikacja &App, qint64 Id, const QString &Stempel = QString(), QWidget *parent = nullptr);
    ~TfPrzywracanie() override;

    // Whether the work on a thread has not come back yet (counting, opening, search, restore).
    [[nodiscard]] bool Pracuje() const;
    [[nodiscard]] const std::vector<TKopia> &Kopie() const { return fKopie; }
    [[nodiscard]] int Otwarta() const { return fOtwarta; }

    void WybierzZadanie(qint64 Id);
    // Opens the backup of a search hit and shows the entry in its tree.
    void PokazTrafienie(int Kopia, const std::string &Sciezka);
    void Szukaj();
    void Przywroc();

    QComboBox *EZadanie = nullptr;
    QTreeWidget *ListaKopii = nullptr;
    QTreeView *Drzewo = nullptr;
    TModelDrzewaKopii *Model = nullptr;
    QLineEdit *ESzukaj = nullptr;
    QTreeWidget *Wyniki = nullptr;
    QRadioButton *RMiejsce = nullptr;
    QRadioButton *RFolder = nullptr;
    QLineEdit *EFolder = nullptr;
    QPushButton *BWybierz = nullptr;
    QPushButton *BPrzywroc = nullptr;
    QPushButton *BPrzerwij = nullptr;
    QPushButton *BZamknij = nullptr;
    QProgressBar *Postep = nullptr;
    QLabel *LStan = nullptr;
    QPlainTextEdit *Bledy = nullptr;

signals:
    void Przywrocono(const QString &Opis);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Zbuduj();
    void WczytajZadania(qint64 Id);
    void WczytajKopie(const QString &Stempel);
    void Otworz(int Kopia);
    void PokazWDrzewie();
    void PokazWyniki(std::vector<TSzukanieKopii::TTrafienie> Trafienia, qint64 Razem, QStringList Bledy);
    void Zakoncz(const std::vector<TPrzywracanie::TWynik> &Wyniki, const QString &Cel,
                 const std::vector<TKopia> &Kopie);
    void UstawPrzyciski();
    void Watek(std::function<void()> Praca, std::function<void()> Koniec);
    TPrzywracanie::TOdpowiedz ZapytajZWatku(const QString &Sciezka);

    TAplikacja &fApp;
    TRekordZadania fZadanie;
    std::vector<TKopia> fKopie;
    int fOtwarta = -1;
    std::shared_ptr<TDrzewoKopii> fDrzewo;
    std::string fDoPokazania; // an entry to show once its backup's tree is read
    std::vector<QThread *> fWatki;
    std::atomic<bool> fPrzerwij{false};
    std::atomic<bool> fZamykanie{false};
    bool fPrzywraca = false;
    bool fZamknijPoKoncu = false;
    quint64 fPokolenieKopii = 0;
    quint64 fPokolenieDrzewa = 0;
    quint64 fPokolenieSzukania = 0;
    std::shared_ptr<TLicznikPostepu> fLicznik;
    QTimer *fTimer = nullptr;
    // A conflict question handed from the restore thread to the window.
    std::mutex fMuteks;
    std::condition_variable fOdpowiedziano;
};
