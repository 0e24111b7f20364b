#pragma once

#include <QDate>
#include <QVector>
#include <QWidget>

// A small bar chart of one month's runs per day: successes, warnings and failures stacked in
// three colours, so failed backups stand out at a glance.
class TWykresHistorii : public QWidget
{
    Q_OBJECT
public:
    explicit TWykresHistorii(QWidget *parent = nullptr);

    // Counts runs per day of the month of `miesiac` from the run times `dt` ("yyyy-mm-dd ...")
    // and the success flags; runs of other months are left out.
    void UstawDane(const QDate &miesiac, const QVector<QString> &dt, const QVector<bool> &sukces);
    // Counts already made per day (index: day - 1) of the month of `miesiac`.
    void UstawLiczby(const QDate &miesiac, const QVector<int> &sukcesy, const QVector<int> &bledy,
                     const QVector<int> &ostrzezenia = {});
    // Counts per month (index: months after `poczatek`) of the whole history; beyond ten years
    // they are shown per year.
    void UstawMiesiace(const QDate &poczatek, const QVector<int> &sukcesy, const QVector<int> &bledy,
                       const QVector<int> &ostrzezenia = {});
    enum class TJednostka {
        Dzien,
        Miesiac,
        Rok
    };
    TJednostka Jednostka() const { return fJednostka; }

    QDate Miesiac() const { return fMiesiac; }
    const QVector<int> &Sukcesy() const { return fSukcesy; }
    const QVector<int> &Bledy() const { return fBledy; }
    const QVector<int> &Ostrzezenia() const { return fOstrzezenia; }
    // The heading drawn above the bars: the month, or the range of months or years.
    QString Tytul() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString Etykieta(int slupek) const;

    QDate fMiesiac; // the month shown, or the first month or year of the whole history
    TJednostka fJednostka = TJednostka::Dzien;
    QVector<int> fSukcesy; // index: day - 1, or months / years after fMiesiac
    QVector<int> fBledy;
    QVector<int> fOstrzezenia;
};
