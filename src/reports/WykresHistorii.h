#pragma once

#include <QDate>
#include <QVector>
#include <QWidget>

// A small bar chart of one month's runs per day: successes and failures stacked in two
// colours, so failed backups stand out at a glance.
class TWykresHistorii : public QWidget
{
    Q_OBJECT
public:
    explicit TWykresHistorii(QWidget *parent = nullptr);

    // Counts runs per day of the month of `miesiac` from the run times `dt` ("yyyy-mm-dd ...")
    // and the success flags; runs of other months are left out.
    void UstawDane(const QDate &miesiac, const QVector<QString> &dt, const QVector<bool> &sukces);
    // Counts already made per day (index: day - 1) of the month of `miesiac`.
    void UstawLiczby(const QDate &miesiac, const QVector<int> &sukcesy, const QVector<int> &bledy);

    QDate Miesiac() const { return fMiesiac; }
    const QVector<int> &Sukcesy() const { return fSukcesy; }
    const QVector<int> &Bledy() const { return fBledy; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate fMiesiac;
    QVector<int> fSukcesy; // index: day - 1
    QVector<int> fBledy;
};
