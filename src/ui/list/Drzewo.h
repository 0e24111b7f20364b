#pragma once

#include <QTreeView>

class TModelZadan;

// The task list view: report-style rows 50 pixels high, every second row light grey,
// whole-row multi-selection, sort chosen by header clicks (left button only).
class TDrzewo : public QTreeView
{
    Q_OBJECT
public:
    explicit TDrzewo(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void UstawDomyslneKolumny();

    // The row at the top of the visible area, -1 when the list is empty.
    int GornyWiersz() const;
    void PrzewinDoGory(int wiersz);

signals:
    void KliknietoNaglowek(int kolumna);
    void Edytuj();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::MouseButton fPrzyciskNaglowka = Qt::NoButton;
};
