#pragma once

#include <QDate>
#include <QString>

#include "reports/SzukanieHistorii.h"

// Builds a search condition: for every word of S, a group "( c1 LIKE '%w%' OR  c2 ... )"
// over the columns of K (";"-separated), the groups joined by O. W true splits S at blanks,
// W false takes every line of S as one word. Apostrophes in a word are doubled, and a word
// holding "%", "_" or "\" matches those characters literally. Empty when S has no words.
QString GenerujQuery(const QString &K, const QString &S, const QString &O, bool W);

// The history window's query: the rows of one installation, narrowed by search words and
// an optional month, in the order of one list column. No widgets involved, so the text can
// be checked on its own.
class TZapytanieHistorii
{
public:
    // List columns of the history window.
    enum TKolumna {
        kZnacznik = 0,
        kId = 1,
        kNazwa = 2,
        kData = 3,
        kWynik = 4,
        kLiczbaKolumn = 5
    };

    QString fIds;                // IDSYSTEMU
    QString fSzukaj;             // search words as typed
    QDate fMiesiac;              // null: every month
    int fKolumnaSortowania = -1; // list column; -1 or an unsortable column: no ordering
    bool fMalejaco = false;

    // "id", "nazwa", "dt" or "serror" for a sortable column, else empty.
    static QString PoleSortowania(int kolumna);

    // The conditions after the installation's own (" AND ..."), and the order (a column
    // list; empty: none).
    QString Warunki() const;
    QString Porzadek() const;
    QString Sql() const;

    // The same conditions with the search and month bound as parameters, and the order with
    // task names in Polish alphabetical order: what the window reads with.
    TWarunekHistorii Warunek() const;
    QString PorzadekOdczytu() const;
};
