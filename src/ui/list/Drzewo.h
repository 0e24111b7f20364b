#pragma once

#include <QTreeView>

class TModelZadan;

// The task list view: report-style rows, every second row light grey,
// whole-row multi-selection, sort chosen by header clicks (left button only).
class TDrzewo : public QTreeView
{
    Q_OBJECT
public:
    explicit TDrzewo(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void UstawDomyslneKolumny();
    // "Nazwa" takes the width no other column uses, never less than the width the user gave it.
    void DopasujNazwe();
    // The width the user gave a column (for "Nazwa", without the spare width it takes).
    int SzerokoscWlasna(int kolumna) const;

    // The row at the top of the visible area, -1 when the list is empty.
    int GornyWiersz() const;
    void PrzewinDoGory(int wiersz);

signals:
    void KliknietoNaglowek(int kolumna);
    void Edytuj();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The width the column needs for the longest text it can show and its header; 0 for a
    // column whose texts are not known beforehand.
    int SzerokoscTekstow(int kolumna) const;

    Qt::MouseButton fPrzyciskNaglowka = Qt::NoButton;
    int fSzerokoscNazwy = 192;
    // "Ostatni wynik" gives way down to a minimum when the window is too narrow for every column.
    int fSzerokoscWyniku = 260;
    bool fDopasowanie = false;
};
