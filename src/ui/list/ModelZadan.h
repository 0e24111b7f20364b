#pragma once

#include "tasks/record/Kody.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TBazaZadan;

// Rows of the task list (dkt_backups of this installation). The rows are loaded in one
// query and served to the view on demand; "Pozostało" is computed when painted.
class TModelZadan : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TKolumna {
        kPusta,
        kID,
        kNazwa,
        kPozostalo,
        kData,
        kCykl,
        kTyp,
        kStatus,
        kWynik,
        kLiczbaKolumn
    };
    // Slots of a row record; column n shows slot n - 1.
    enum TSlot {
        sID = 0,
        sNazwa = 1,
        sPozostalo = 2,
        sData = 3,
        sCykl = 4,
        sTyp = 5,
        sStatus = 6,
        sWynik = 7,
        sCel = 10,
        sLiczbaSlotow = 16
    };

    // Texts of the "Ostatni wynik" column (the error text itself for a failure).
    static QString TekstWyniku(const QString &serror, const QString &dtk);
    // The last run failed (a stop on request or a skip is no failure).
    static bool WynikBledny(const QString &serror, const QString &dtk);
    static bool WynikZOstrzezeniami(const QString &serror, const QString &dtk);
    // The colour of a failure in a light palette (the list lightens it in a dark one).
    static QColor KolorBledu();
    // Every text a column can show, for columns whose texts are known beforehand (the time left,
    // the date, the code-table names); empty for the others.
    static QStringList MozliweTeksty(int kolumna);

    // Share done (0..1000 per mille) of the running task, on its status cell; none elsewhere.
    static constexpr int RolaPostepu = Qt::UserRole + 1;

    explicit TModelZadan(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The column a list column sorts by; empty for column 0 or none.
    static QString PoleSortowania(int kolumna);
    // The order clause for a sort column and direction; empty for column 0 or none.
    static QString KlauzulaSortowania(int kolumna, bool malejaco);
    static QDateTime PoczatkowaMinDate();

    // Reloads every row (one read) and returns MinDate: the earliest dt among waiting
    // tasks, never later than 2015-12-31 00:00:00.
    QDateTime Odswiez(TBazaZadan &baza, int sortKolumna, bool malejaco);
    void Wyczysc();

    QString Slot(int wiersz, int slot) const;
    QString Id(int wiersz) const { return Slot(wiersz, sID); }
    int Typ(int wiersz) const;             // the row's type code (TKody::TYP_...)
    int WierszId(const QString &id) const; // first row with this id, -1 when none

    // The clock of the remaining-time column; tests fix it.
    void UstawZegar(std::function<QDateTime()> zegar) { fZegar = std::move(zegar); }
    QDateTime Teraz() const { return fZegar ? fZegar() : QDateTime::currentDateTime(); }

    // Hours a waiting task may be late before the list calls it overdue ("Zaległe").
    void UstawTolerancje(int godziny) { fTolerancja = godziny; }
    bool Zalegle(int wiersz) const;
    // Progress of the running task `id` in per mille; -1 (or id 0) removes it. Shown on the
    // status cell of that task while the list shows it as running.
    void UstawPostep(qint64 id, int promile);
    int Postep(int wiersz) const;

    // The silence alarm's texts ("Brak udanej kopii od N dni") by task id: shown, in red, in
    // place of the last result of those tasks.
    void UstawCisze(QHash<QString, QString> Teksty);
    QString TekstCiszy(int wiersz) const;

    // Column painted light grey after the sort was reversed on it; -1 when none.
    void UstawKolumneWyrozniona(int k) { fWyrozniona = k; }
    int KolumnaWyrozniona() const { return fWyrozniona; }

private:
    struct TWiersz
    {
        QString id, nazwa, dt, cykl, typ, status, cel;
        TStatusZadania kodStatusu = TStatusZadania::Oczekuje;
        int kodTypu = 0;
        QString serror, dtk;
    };
    QString TekstStatusu(const TWiersz &w, bool zalegle) const;
    std::vector<TWiersz> fWiersze;
    std::function<QDateTime()> fZegar;
    int fWyrozniona = -1;
    int fTolerancja = 3;
    QHash<QString, QString> fCisza;
    QString fPostepId;
    int fPostepPromile = -1;
};
