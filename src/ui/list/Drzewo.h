#pragma once

#include <QTreeView>

#include <array>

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
    // Every column at the width the user gave it, "Nazwa" taking the width no other column
    // uses. A window too narrow for them all takes the width from the name and the less
    // useful columns first, so that "Status" and "Ostatni wynik" stay in sight; the column
    // just resized by hand (trzymana) keeps what it was given.
    void DopasujKolumny(int trzymana = -1);
    // The width the user gave a column, whatever the window's width makes of it.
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
    std::array<int, 9> fWlasne{{5, 60, 192, 208, 199, 168, 149, 236, 260}};
    bool fDopasowanie = false;
};
