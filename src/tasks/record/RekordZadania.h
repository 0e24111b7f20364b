#pragma once

#include "tasks/record/Kody.h"

#include <QString>

class TBinTable;

// One row of dkt_backups.
struct TRekordZadania
{
    static constexpr char TABELA[] = "dkt_backups";
    static constexpr char SCHEMAT[] =
        "ids;varchar;50;;0@nazwa;varchar;200;;0@dt;datetime;50;;0@cykl;int;50;;0@zrodlo;varchar;250;;0"
        "@cel;varchar;250;;0@typ;int;1;;0@status;int;1;;0@dts;datetime;1;;0@dtk;datetime;1;;0"
        "@serror;varchar;250;;0@statusurl;varchar;250;;0@kodbat;blob;1;;0@pomin;varchar;250;;0"
        "@zrodlo_lista;blob;1;;0@czas_waznosci;varchar;20;;0";

    qint64 id = 0;
    QString ids;
    QString nazwa;
    QString dt;
    int cykl = 0;
    QString zrodlo;
    QString cel;
    int typ = 0;
    int status = 0;
    QString dts;
    QString dtk;
    QString serror;
    QString statusurl;
    QString kodbat;
    QString pomin;
    QString zrodlo_lista;
    QString czas_waznosci;

    TTypZadania Typ() const { return static_cast<TTypZadania>(typ); }
    TStatusZadania Status() const { return static_cast<TStatusZadania>(status); }

    // Type 16 keeps its extension list in zrodlo_lista, its first line only; a leading "-"
    // turns the list into the extensions to leave out.
    struct TRozszerzenia
    {
        QString Lista;
        bool Wykluczenie = false;
    };
    static TRozszerzenia OdczytajRozszerzenia(const QString &ZrodloLista);
    static QString ZapisRozszerzen(const QString &Lista, bool Wykluczenie);
    TRozszerzenia Rozszerzenia() const { return OdczytajRozszerzenia(zrodlo_lista); }

    // Reads the current row of T; columns the result lacks stay empty / 0.
    static TRekordZadania Wczytaj(const TBinTable &T);
    // Text of column Nazwa in the current row of T; empty when the result has no such column.
    static QString Pole(const TBinTable &T, const QString &Nazwa);
    // The length of a varchar column as the schema gives it (the row builder cuts longer values);
    // 0 for a column that is not varchar.
    static int DlugoscPola(const QString &Nazwa);
    // Integer value of a column text: 0 when empty or not a number.
    static qint64 Liczba(const QString &S);
    // Every character other than "-", "_", digits and ASCII letters becomes "_".
    // The longest folder-safe name: name + "-" + run stamp (19) + ".zip.part" (9) + the
    // ".XXXXXX" of the ZIP library's temporary file (7) must fit in the 255 bytes a file name
    // may have.
    static constexpr int NAZWA_BEZPIECZNA_MAX = 255 - 1 - 19 - 9 - 7;
    // The name with every character outside "-", "_", digits and ASCII letters made "_", cut
    // to NAZWA_BEZPIECZNA_MAX (the same cut every run, so pruning finds the older archives).
    static QString NazwaBezpieczna(const QString &Nazwa);
    QString NazwaBezpieczna() const { return NazwaBezpieczna(nazwa); }
};
