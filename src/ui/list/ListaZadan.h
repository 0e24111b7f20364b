#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;
class TAplikacja;
class TDrzewo;
class TGospodarzListy;
class TModelZadan;

// The main window's task list and its commands (entry point of this library).
//
// Use from the main window, the list's host (TGospodarzListy), once its TAplikacja has started:
//     fLista = new TListaZadan(this, aplikacja, this, this);
//     fLista->Zainstaluj();
//         installs the central widget (button strip + Drzewo) and the menu bar ("Edycja",
//         "Opcje", "Pomoc"; "Zakończ program" with Alt+F4 is in "Edycja"); "Wykonaj
//         natychmiast" and the save in the editor go to the host.
//     connect the signals below (history, help, about, the logo, closing, stopping a pass)
//     fLista->Odswiez();                  fills the list; MinDate() is set by each refresh
// Then, from the window:
//     each tick of TimerOgolne:  fLista->TikOgolny(licznik)   (repaint; reload every 60th)
//     the runner timer:          start a pass only when now > fLista->MinDate()
//     the runner's list refresh: fLista->OdswiezDrzewo(true)
//     the close request:         fLista->Weryfikacja()
//     settings of the list:      SortKolumna / SortMalejaco / UstawSortowanie and Drzewo
class TListaZadan : public QObject
{
    Q_OBJECT
public:
    TListaZadan(QMainWindow *okno, TAplikacja &app, TGospodarzListy *gospodarz, QObject *parent = nullptr);
    ~TListaZadan() override;

    // Puts the list content into the main window: central widget and menu bar.
    void Zainstaluj();
    // The same content for a caller that lays out the window itself.
    QWidget *UtworzObszar(QWidget *rodzic);
    QMenuBar *UtworzMenu(QWidget *rodzic);

    void Odswiez();
    void OdswiezDrzewo(bool Pozycja);
    // Repaints the remaining-time cells of the rows in sight whose text changed; reloads every
    // 60th tick.
    void TikOgolny(int licznik);
    // Where the remaining-time cells of the rows in sight are, in viewport coordinates.
    QRect ObszarPozostalo() const;
    bool Weryfikacja();
    QDateTime MinDate() const { return fMinDate; }

    int SortKolumna() const { return fSortKolumna; } // -1: database order
    bool SortMalejaco() const { return fMalejaco; }
    void UstawSortowanie(int kolumna, bool malejaco);

    // Rows of the list that are selected, top to bottom.
    QList<int> ZaznaczoneWiersze() const;

    // Commands.
    void AcDodajRekordExecute(bool edycja);
    void AcUsunRekordExecute();
    void MnDuplikujClick();
    void AcWykonajNatychmiastExecute();
    void AcSprawdzArchiwaExecute();
    // ids of the selected compression tasks, separated by ",".
    QString ZaznaczoneKompresje() const;
    void MnFolderDocelowyClick();
    void AcZaznaczWszystkoExecute();
    void MnUstawieniaClick();
    // "Eksportuj zadania…", "Importuj zadania…": the file of --export and --import.
    void AcEksportujExecute();
    void AcImportujExecute();
    // For tests: the file the file dialog would give (empty: cancelled).
    std::function<QString()> TestPlikEksportu;
    std::function<QString()> TestPlikImportu;
    void AcDodajRekordUpdate();
    void UstawPrzyciski();
    void KliknietoNaglowek(int kolumna);

    TModelZadan *Model = nullptr;
    TDrzewo *Drzewo = nullptr;
    QWidget *PasekPrzyciskow = nullptr;
    QToolButton *BtnDodaj = nullptr;
    QToolButton *BtnEdytuj = nullptr;
    QToolButton *BtnUsun = nullptr;
    QToolButton *BtnRaporty = nullptr;
    QLabel *Logo = nullptr;

    QAction *AcWykonajNatychmiast = nullptr;
    QAction *AcPrzerwijZadanie = nullptr; // enabled while a pass runs
    QAction *AcSprawdzArchiwa = nullptr;  // the selected compression tasks' archives
    QAction *AcDodajRekord = nullptr;
    QAction *AcEdytujRekord = nullptr;
    QAction *AcUsunRekord = nullptr;
    QAction *AcZaznaczWszystko = nullptr;
    QAction *MnFolderDocelowy = nullptr;
    QAction *MnDuplikuj = nullptr;
    QAction *AcPrzywroc = nullptr; // "Przywróć…": the restore window for the chosen task
    QAction *MnZakonczProgram = nullptr;
    QAction *AcEksportuj = nullptr;
    QAction *AcImportuj = nullptr;
    QAction *MnUstawienia = nullptr;
    QAction *MnHistoria = nullptr;
    QAction *MnPomoc = nullptr;
    QAction *MnOprogramie = nullptr;
    QMenu *PopupDrzewa = nullptr;

signals:
    void PokazHistorie();          // "Raporty", "Historia operacji"
    void PokazPomoc();             // "Pomoc" → "Pomoc"
    void PokazOProgramie();        // "Pomoc" → "O programie"
    void OtworzStroneProducenta(); // a click on the logo
    void ZakonczProgram();         // "Zakończ program" (the window sets Tag 5 and closes)
    void PrzerwijZadanie();        // "Przerwij zadanie" (the window asks, then stops the pass)
    void Przywroc(qint64 Id);      // "Przywróć…" (Id 0 when no task is chosen)
    void ListaOdswiezona();

private:
    void UtworzAkcje();
    void PokazBlad(const QString &tekst);
    QString PierwszyZaznaczonyId() const;
    void PrzywrocZaznaczenie(const QStringList &ids, const QString &biezacy);

    QMainWindow *fOkno;
    TAplikacja &fApp;
    TGospodarzListy *fGospodarz;
    QDateTime fMinDate;
    int fSortKolumna = -1;
    bool fMalejaco = false;
    bool fPokazujeBlad = false;
    // The "Pozostało" text last seen per task id: a tick repaints only the cells it changed.
    QHash<QString, QString> fPozostalo;
};
