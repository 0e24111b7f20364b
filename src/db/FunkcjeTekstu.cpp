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

void MaleLitery(sqlite3_context *Ctx, int /*Argc*/, sqlite3_value **Argv)
{
    sqlite3_value *v = Argv[0];
    const int typ = sqlite3_value_type(v);
    if (typ == SQLITE_NULL || typ == SQLITE_INTEGER || typ == SQLITE_FLOAT) {
        sqlite3_result_value(Ctx, v);
        return;
    }
    const auto *t = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    if (!t) {
        sqlite3_result_null(Ctx);
        return;
    }
    // Most stored texts are plain ASCII: those skip the round trip through UTF-16.
    bool ascii = true;
    bool duze = false;
    for (int i = 0; i < n && ascii; ++i) {
        ascii = t[i] < 0x80;
        duze = duze || (t[i] >= 'A' && t[i] <= 'Z');
    }
    if (ascii && !duze) {
        sqlite3_result_value(Ctx, v);
        return;
    }
    if (ascii && n <= 512) {
        char k[512];
        for (int i = 0; i < n; ++i)
            k[i] = (t[i] >= 'A' && t[i] <= 'Z') ? static_cast<char>(t[i] + ('a' - 'A'))
                                                : static_cast<char>(t[i]);
        sqlite3_result_text(Ctx, k, n, SQLITE_TRANSIENT);
        return;
    }
    auto *p = static_cast<TMaleLitery *>(sqlite3_user_data(Ctx));
    const QByteArray klucz = QByteArray::fromRawData(reinterpret_cast<const char *>(t), n);
    auto it = p->Pamiec.constFind(klucz);
    if (it == p->Pamiec.constEnd()) {
        if (p->Pamiec.size() >= 4096)
            p->Pamiec.clear();
        const QByteArray m = QString::fromUtf8(klucz).toLower().toUtf8();
        it = p->Pamiec.insert(QByteArray(klucz.constData(), klucz.size()), m);
    }
    sqlite3_result_text(Ctx, it->constData(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
}

// x (a column's value) lowered as male_litery lowers it contains Igla (already lowered): the
// history search's test, without LIKE's pattern walk and without a lowered copy of ASCII text.
void ZawieraMale(sqlite3_context *Ctx, int /*Argc*/, sqlite3_value **Argv)
{
    const auto *igla = sqlite3_value_text(Argv[1]);
    const int ni = sqlite3_value_bytes(Argv[1]);
    const auto *t = sqlite3_value_text(Argv[0]);
    const int n = sqlite3_value_bytes(Argv[0]);
    if (!t || !igla) {
        sqlite3_result_int(Ctx, 0);
        return;
    }
    if (ni == 0) {
        sqlite3_result_int(Ctx, 1);
        return;
    }
    bool ascii = true;
    bool duze = false;
    for (int i = 0; i < n && ascii; ++i) {
        ascii = t[i] < 0x80;
        duze = duze || (t[i] >= 'A' && t[i] <= 'Z');
    }
    const void *stog = t;
    std::size_t ns = static_cast<std::size_t>(n);
    char k[512];
    QByteArray m;
    if (ascii && duze && n <= 512) {
        for (int i = 0; i < n; ++i)
            k[i] = (t[i] >= 'A' && t[i] <= 'Z') ? static_cast<char>(t[i] + ('a' - 'A'))
                                                : static_cast<char>(t[i]);
        stog = k;
    } else if (!ascii || duze) {
        auto *p = static_cast<TMaleLitery *>(sqlite3_user_data(Ctx));
        const QByteArray klucz = QByteArray::fromRawData(reinterpret_cast<const char *>(t), n);
        auto it = p->Pamiec.constFind(klucz);
        if (it == p->Pamiec.constEnd()) {
            if (p->Pamiec.size() >= 4096)
                p->Pamiec.clear();
            it = p->Pamiec.insert(QByteArray(klucz.constData(), klucz.size()),
                                  QString::fromUtf8(klucz).toLower().toUtf8());
        }
        m = *it;
        stog = m.constData();
        ns = static_cast<std::size_t>(m.size());
    }
    sqlite3_result_int(Ctx, ::memmem(stog, ns, igla, static_cast<std::size_t>(ni)) != nullptr);
}

void ZwolnijMaleLitery(void *Dane)
{
    delete static_cast<TMaleLitery *>(Dane);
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
        rc = sqlite3_create_function_v2(DB, "zawiera_male", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        new TMaleLitery, ZawieraMale, nullptr, nullptr, ZwolnijMaleLitery);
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
