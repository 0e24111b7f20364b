#include "db/FunkcjeTekstu.h"

#include "db/BinError.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>
#include <QString>

#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace {

// Lower-cased texts outside ASCII, kept per connection: the history repeats few task names
// and error texts over many rows.
struct TMaleLitery
{
    QHash<QByteArray, QByteArray> Pamiec;
};

// Text t of n bytes in lower case by Unicode rules. Most stored texts are plain ASCII: those
// skip the round trip through UTF-16 (lowered into Bufor, or t itself when nothing changes);
// the others come from the connection's table (Pamiec, whose entry stays valid until the next
// call).
struct TObnizone
{
    const char *Dane;
    int Dlugosc;
};

TObnizone Obnizone(TMaleLitery &Pamiec, const unsigned char *t, int n, char (&Bufor)[512])
{
    bool ascii = true;
    bool duze = false;
    for (int i = 0; i < n && ascii; ++i) {
        ascii = t[i] < 0x80;
        duze = duze || (t[i] >= 'A' && t[i] <= 'Z');
    }
    if (ascii && !duze)
        return {reinterpret_cast<const char *>(t), n};
    if (ascii && n <= 512) {
        for (int i = 0; i < n; ++i)
            Bufor[i] = (t[i] >= 'A' && t[i] <= 'Z') ? static_cast<char>(t[i] + ('a' - 'A'))
                                                    : static_cast<char>(t[i]);
        return {Bufor, n};
    }
    const QByteArray klucz = QByteArray::fromRawData(reinterpret_cast<const char *>(t), n);
    auto it = Pamiec.Pamiec.constFind(klucz);
    if (it == Pamiec.Pamiec.constEnd()) {
        if (Pamiec.Pamiec.size() >= 4096)
            Pamiec.Pamiec.clear();
        it = Pamiec.Pamiec.insert(QByteArray(klucz.constData(), klucz.size()),
                                  QString::fromUtf8(klucz).toLower().toUtf8());
    }
    return {it->constData(), static_cast<int>(it->size())};
}

void MaleLitery(sqlite3_context *Ctx, int /*Argc*/, sqlite3_value **Argv)
{
    sqlite3_value *v = Argv[0];
    const int typ = sqlite3_value_type(v);
    if (typ == SQLITE_NULL || typ == SQLITE_INTEGER || typ == SQLITE_FLOAT) {
        sqlite3_result_value(Ctx, v);
        return;
    }
    const auto *t = sqlite3_value_text(v);
    if (!t) {
        sqlite3_result_null(Ctx);
        return;
    }
    char bufor[512];
    const TObnizone o =
        Obnizone(*static_cast<TMaleLitery *>(sqlite3_user_data(Ctx)), t, sqlite3_value_bytes(v), bufor);
    sqlite3_result_text(Ctx, o.Dane, o.Dlugosc, SQLITE_TRANSIENT);
}

bool Zawiera(const char *T, int N, const unsigned char *Igla, int NI)
{
    return NI == 0 || ::memmem(T, static_cast<std::size_t>(N), Igla, static_cast<std::size_t>(NI)) != nullptr;
}

// zawiera_slowa(nazwa, serror, dt, id, slowo...): every word (already lowered) occurs in the
// lowered name or error text, or, when it holds only what a date or a number holds, in the date
// or id text. One call per row however many words: each text is lowered once.
// A lowered text from a table stays valid only until that table's next call, so the name and
// the error text of a row each have their own.
struct TPamieciSlow
{
    TMaleLitery Nazwy;
    TMaleLitery Bledy;
};

void ZawieraSlowa(sqlite3_context *Ctx, int Argc, sqlite3_value **Argv)
{
    auto &pamieci = *static_cast<TPamieciSlow *>(sqlite3_user_data(Ctx));
    char buforNazwy[512];
    char buforBledu[512];
    std::optional<TObnizone> nazwa;
    std::optional<TObnizone> blad;
    for (int i = 4; i < Argc; ++i) {
        const auto *igla = sqlite3_value_text(Argv[i]);
        const int ni = sqlite3_value_bytes(Argv[i]);
        if (!igla)
            continue;
        if (!nazwa) {
            const auto *t = sqlite3_value_text(Argv[0]);
            nazwa =
                t ? Obnizone(pamieci.Nazwy, t, sqlite3_value_bytes(Argv[0]), buforNazwy) : TObnizone{"", 0};
        }
        if (Zawiera(nazwa->Dane, nazwa->Dlugosc, igla, ni))
            continue;
        if (!blad) {
            const auto *t = sqlite3_value_text(Argv[1]);
            blad =
                t ? Obnizone(pamieci.Bledy, t, sqlite3_value_bytes(Argv[1]), buforBledu) : TObnizone{"", 0};
        }
        if (Zawiera(blad->Dane, blad->Dlugosc, igla, ni))
            continue;
        bool data = ni > 0;
        bool liczba = ni > 0;
        for (int k = 0; k < ni; ++k) {
            const bool cyfra = igla[k] >= '0' && igla[k] <= '9';
            liczba = liczba && cyfra;
            data = data && (cyfra || igla[k] == ':' || igla[k] == ' ' || igla[k] == '-');
        }
        if (data) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(Argv[2]));
            if (t && Zawiera(t, sqlite3_value_bytes(Argv[2]), igla, ni))
                continue;
        }
        if (liczba) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(Argv[3]));
            if (t && Zawiera(t, sqlite3_value_bytes(Argv[3]), igla, ni))
                continue;
        }
        sqlite3_result_int(Ctx, 0);
        return;
    }
    sqlite3_result_int(Ctx, 1);
}

void ZwolnijMaleLitery(void *Dane)
{
    delete static_cast<TMaleLitery *>(Dane);
}

void ZwolnijPamieciSlow(void *Dane)
{
    delete static_cast<TPamieciSlow *>(Dane);
}

// One per connection: QCollator is not meant to be shared between threads. The history holds
// many runs of few task names, so the sort keys of the names seen are kept (bounded).
struct TPolskiePorownanie
{
    QCollator Collator{QLocale(QLocale::Polish, QLocale::Poland)};
    QHash<QByteArray, QCollatorSortKey> Klucze;

    // A sort compares one side with many others in a row: the last text of each side is
    // checked before the table.
    struct TOstatni
    {
        QByteArray Tekst;
        std::optional<QCollatorSortKey> Klucz;
    };
    TOstatni Ostatni[2];

    const QCollatorSortKey &Klucz(int Strona, const void *T, int N)
    {
        TOstatni &o = Ostatni[Strona];
        if (o.Klucz && o.Tekst.size() == N
            && std::memcmp(o.Tekst.constData(), T, static_cast<std::size_t>(N)) == 0)
            return *o.Klucz;
        const QByteArray k = QByteArray::fromRawData(static_cast<const char *>(T), N);
        auto it = Klucze.constFind(k);
        if (it == Klucze.constEnd()) {
            if (Klucze.size() >= 4096)
                Klucze.clear();
            it = Klucze.insert(QByteArray(k.constData(), k.size()), Collator.sortKey(QString::fromUtf8(k)));
        }
        o.Tekst = it.key();
        o.Klucz = *it;
        return *o.Klucz;
    }
};

int Porownaj(void *Dane, int NA, const void *A, int NB, const void *B)
{
    if (NA == NB && std::memcmp(A, B, static_cast<std::size_t>(NA)) == 0)
        return 0;
    auto *p = static_cast<TPolskiePorownanie *>(Dane);
    const int w = p->Klucz(0, A, NA).compare(p->Klucz(1, B, NB));
    if (w != 0)
        return w;
    // Texts the collator holds equal still need a fixed order, or sorting would not be stable.
    const int r = std::memcmp(A, B, static_cast<std::size_t>(NA < NB ? NA : NB));
    return r != 0 ? r : NA - NB;
}

void Zwolnij(void *Dane)
{
    delete static_cast<TPolskiePorownanie *>(Dane);
}

} // namespace

void RejestrujFunkcjeTekstu(sqlite3 *DB)
{
    // SQLite frees the function's data itself, also when it refuses the function.
    int rc = sqlite3_create_function_v2(DB, "male_litery", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        new TMaleLitery, MaleLitery, nullptr, nullptr, ZwolnijMaleLitery);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(DB, "zawiera_slowa", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        new TPamieciSlow, ZawieraSlowa, nullptr, nullptr, ZwolnijPamieciSlow);
    if (rc == SQLITE_OK) {
        auto *p = new TPolskiePorownanie;
        rc = sqlite3_create_collation_v2(DB, "POLSKI", SQLITE_UTF8, p, Porownaj, Zwolnij);
        // SQLite frees the data only once the collation was taken.
        if (rc != SQLITE_OK)
            delete p;
    }
    if (rc != SQLITE_OK)
        throw TBinError(QString::fromUtf8(sqlite3_errmsg(DB)));
}
