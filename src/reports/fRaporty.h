#pragma once

#include <QDialog>
#include <QString>

#include "reports/ZapytanieHistorii.h"

#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QPushButton;
class QTimer;
class TOdczytHistorii;
class TWyszukiwarkaHistorii;
struct TWynikHistorii;
class QLineEdit;
class QMenu;
class QTableView;
class TBinDatabase;
class THistoriaModel;
class TWykresHistorii;

// "Raporty": the history of this installation's task runs, with a search field, a month
// filter, ordering by header clicks and printing of the list as an HTML report. The list
// state (ordering, column positions, widths, visibility) lives in section "Tree2" of
// config.ini in the data folder.
class TfRaporty : public QDialog
{
    Q_OBJECT
public:
    TfRaporty(TBinDatabase &db, const QString &ids, const QString &pathData, QWidget *parent = nullptr);
    ~TfRaporty() override;

    // Reloads the list from the database now, on this thread.
    void Odswiez();
    // Reloads the list now; with Pozycja the row that was at the top stays at the top.
    void OdswiezDrzewo(bool Pozycja);
    // Reloads the list on the search thread; a newer reload supersedes it. The search field
    // asks for this 300 ms after the last keystroke.
    void Szukaj();
    // True while a reload asked for has not reached the list yet.
    bool Szuka() const;
    // Exports the visible columns (all rows, or the selected ones when two or more are
    // selected) and shows the report page in the print preview.
    void MnDrukujTabeleClick();
    // The HTML table MnDrukujTabeleClick prints.
    QString TabelaDoWydruku() const;
    // What the printed table was made from: the search, the month, the rows.
    QString OpisWyszukiwania() const;
    QDate MiesiacWykresu() const;

    // 0 until the user changes the date, then 1: the month filter stays on from then.
    int EDataTag() const { return fEDataTag; }
    int KolumnaSortowania() const;
    bool Malejaco() const { return fMalejaco; }
    // What a left click on a header section does.
    void KliknijNaglowek(int kolumna);

    QLineEdit *ESzukaj = nullptr;
    QDateEdit *EData = nullptr;
    // Checked: every month is listed (the month filter is off).
    QCheckBox *CWszystkie = nullptr;
    QPushButton *BDrukuj = nullptr;
    QPushButton *BZamknij = nullptr;
    QTableView *Drzewo = nullptr;
    QMenu *PopupDrzewo = nullptr;
    QAction *MnDrukujTabele = nullptr;
    // "Przywróć z tej kopii": hidden unless the owner can open the restore window.
    QAction *MnPrzywroc = nullptr;
    TWykresHistorii *Wykres = nullptr;
    THistoriaModel *Model = nullptr;

signals:
    // The current row's task and run stamp, for the restore window.
    void PrzywrocZKopii(qint64 Id, const QString &Stempel);

public slots:
    void done(int r) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString PlikUstawien() const;
    void WczytajStan();
    void ZapiszStan();
    void UstawSortowanie(int kolumna, bool malejaco);
    void PrzesunFokusZZnacznika();
    void PokazMenuKolumn(const QPoint &pozycja);
    TZapytanieHistorii Zapytanie() const;
    void Pokaz(TWynikHistorii wynik, bool Pozycja);
    QString IdGory() const;

    TBinDatabase &fDB;
    QString fIds;
    QString fPathData;
    int fEDataTag = 0;
    bool fMalejaco = false;
    bool fStanZapisany = false;
    std::unique_ptr<TOdczytHistorii> fOdczyt; // this thread's connection: pages and Odswiez
    QString fBladOdczytu;
    TWyszukiwarkaHistorii *fWyszukiwarka = nullptr;
    QTimer *fZwloka = nullptr;
};
