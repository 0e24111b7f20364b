#include "db/FunkcjeTekstu.h"

#include "db/BinError.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <cstring>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace {

void MaleLitery(sqlite3_context* Ctx, int /*Argc*/, sqlite3_value** Argv)
{
  sqlite3_value* v = Argv[0];
  const int typ = sqlite3_value_type(v);
  if (typ == SQLITE_NULL || typ == SQLITE_INTEGER || typ == SQLITE_FLOAT) {
    sqlite3_result_value(Ctx, v);
    return;
  }
  const auto* t = sqlite3_value_text(v);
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
  if (ascii) {
    if (!duze) {
      sqlite3_result_value(Ctx, v);
      return;
    }
    auto* k = static_cast<char*>(sqlite3_malloc(n > 0 ? n : 1));
    if (!k) {
      sqlite3_result_error_nomem(Ctx);
      return;
    }
    for (int i = 0; i < n; ++i)
      k[i] = (t[i] >= 'A' && t[i] <= 'Z') ? static_cast<char>(t[i] + ('a' - 'A')) : static_cast<char>(t[i]);
    sqlite3_result_text(Ctx, k, n, sqlite3_free);
    return;
  }
  const QByteArray m = QString::fromUtf8(reinterpret_cast<const char*>(t), n).toLower().toUtf8();
  sqlite3_result_text(Ctx, m.constData(), static_cast<int>(m.size()), SQLITE_TRANSIENT);
}

// One per connection: QCollator is not meant to be shared between threads. The history holds
// many runs of few task names, so the sort keys of the names seen are kept (bounded).
struct TPolskiePorownanie
{
  QCollator Collator{QLocale(QLocale::Polish, QLocale::Poland)};
  std::unordered_map<std::string, QCollatorSortKey> Klucze;

  const QCollatorSortKey& Klucz(const void* T, int N)
  {
    std::string s(static_cast<const char*>(T), static_cast<std::size_t>(N));
    auto it = Klucze.find(s);
    if (it != Klucze.end())
      return it->second;
    if (Klucze.size() >= 4096)
      Klucze.clear();
    QCollatorSortKey k = Collator.sortKey(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    return Klucze.emplace(std::move(s), std::move(k)).first->second;
  }
};

int Porownaj(void* Dane, int NA, const void* A, int NB, const void* B)
{
  auto* p = static_cast<TPolskiePorownanie*>(Dane);
  const QCollatorSortKey& ka = p->Klucz(A, NA);
  const QCollatorSortKey& kb = p->Klucz(B, NB);
  const int w = ka.compare(kb);
  if (w != 0)
    return w;
  // Texts the collator holds equal still need a fixed order, or sorting would not be stable.
  const int r = std::memcmp(A, B, static_cast<std::size_t>(NA < NB ? NA : NB));
  return r != 0 ? r : NA - NB;
}

void Zwolnij(void* Dane)
{
  delete static_cast<TPolskiePorownanie*>(Dane);
}

} // namespace

void RejestrujFunkcjeTekstu(sqlite3* DB)
{
  int rc = sqlite3_create_function_v2(DB, "male_litery", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      MaleLitery, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    auto* p = new TPolskiePorownanie;
    rc = sqlite3_create_collation_v2(DB, "POLSKI", SQLITE_UTF8, p, Porownaj, Zwolnij);
    // SQLite frees the data only once the collation was taken.
    if (rc != SQLITE_OK)
      delete p;
  }
  if (rc != SQLITE_OK)
    throw TBinError(QString::fromUtf8(sqlite3_errmsg(DB)));
}
