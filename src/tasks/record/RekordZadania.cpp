/*
 * Maps a task row to a record through two small converters: one fetches a column by name, the
 * other turns its text into a number, and both fall back to an empty value instead of failing. The
 * remaining helpers need no table: they look up a column length in the schema string, make a task
 * name fit for a file name, and pack or unpack the extension list with its exclusion mark.
 */
#include "tasks/record/RekordZadania.h"

#include "db/BinTable.h"

#include <QRegularExpression>
#include <QStringList>

QString TRekordZadania::Pole(const TBinTable &T, const QString &Nazwa)
{
    return T.FieldExists(Nazwa) ? T.GetFieldByName(Nazwa) : QString();
}

// Splits the schema at "@" into columns and at ";" into name, type and length, so
// "nazwa;varchar;200;;0" gives 200. An unknown name gives 0.
int TRekordZadania::DlugoscPola(const QString &Nazwa)
{
    for (const QString &kolumna : QString::fromLatin1(SCHEMAT).split(QLatin1Char('@'))) {
        const QStringList c = kolumna.split(QLatin1Char(';'));
        if (c.size() > 2 && c[0] == Nazwa && c[1] == QLatin1String("varchar"))
            return c[2].toInt();
    }
    return 0;
}

qint64 TRekordZadania::Liczba(const QString &S)
{
    bool ok = false;
    const qint64 v = S.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

TRekordZadania TRekordZadania::Wczytaj(const TBinTable &T)
{
    TRekordZadania r;
    r.id = Liczba(Pole(T, QStringLiteral("id")));
    r.ids = Pole(T, QStringLiteral("ids"));
    r.nazwa = Pole(T, QStringLiteral("nazwa"));
    r.dt = Pole(T, QStringLiteral("dt"));
    r.cykl = static_cast<int>(Liczba(Pole(T, QStringLiteral("cykl"))));
    r.zrodlo = Pole(T, QStringLiteral("zrodlo"));
    r.cel = Pole(T, QStringLiteral("cel"));
    r.typ = static_cast<int>(Liczba(Pole(T, QStringLiteral("typ"))));
    r.status = static_cast<int>(Liczba(Pole(T, QStringLiteral("status"))));
    r.dts = Pole(T, QStringLiteral("dts"));
    r.dtk = Pole(T, QStringLiteral("dtk"));
    r.serror = Pole(T, QStringLiteral("serror"));
    r.statusurl = Pole(T, QStringLiteral("statusurl"));
    r.kodbat = Pole(T, QStringLiteral("kodbat"));
    r.pomin = Pole(T, QStringLiteral("pomin"));
    r.zrodlo_lista = Pole(T, QStringLiteral("zrodlo_lista"));
    r.czas_waznosci = Pole(T, QStringLiteral("czas_waznosci"));
    return r;
}

QString TRekordZadania::NazwaBezpieczna(const QString &Nazwa)
{
    // Every character becomes one ASCII byte, so characters and bytes count alike.
    QString out = Nazwa.left(NAZWA_BEZPIECZNA_MAX);
    // Replaces in place, so the length stays: "Kopia żółta 1" becomes "Kopia____ta_1". Different
    // names can therefore end up equal.
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool safe = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                          || u == u'-' || u == u'_';
        if (!safe)
            c = QLatin1Char('_');
    }
    return out;
}

TRekordZadania::TRozszerzenia TRekordZadania::OdczytajRozszerzenia(const QString &ZrodloLista)
{
    TRozszerzenia r;
    QString lista = ZrodloLista;
    r.Wykluczenie = lista.startsWith(QLatin1Char('-'));
    if (r.Wykluczenie)
        lista.remove(0, 1);
    static const QRegularExpression wiersz(QStringLiteral("\r\n|\r|\n"));
    // "-tmp\nbak" sets Wykluczenie and leaves "tmp" as the list; the later lines are dropped.
    r.Lista = lista.section(wiersz, 0, 0);
    return r;
}

QString TRekordZadania::ZapisRozszerzen(const QString &Lista, bool Wykluczenie)
{
    // An empty list with Wykluczenie is stored as "-" and reads back as an empty exclusion list.
    return ((Wykluczenie ? QStringLiteral("-") : QString()) + Lista).trimmed();
}
