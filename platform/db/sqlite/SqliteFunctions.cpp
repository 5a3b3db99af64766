// The engine's text order and functions registered on every SQLite connection. SQLite
// hands UTF-8; each is decoded to Windows-1252 into reused buffers and passed to Collation.
#include "db/sqlite/SqliteDriver.h"

#include "base/Cp1252.h"
#include "db/Collation.h"

#include <string>

namespace db::sqlite {
namespace {

// The text as Windows-1252: ASCII as it stands, the rest decoded into buf. Bytes that are
// no UTF-8 are taken as they are, so the order stays total.
std::string_view Decode(const void* p, int n, std::string& buf) {
  const std::string_view utf8(static_cast<const char*>(p), static_cast<std::size_t>(n));
  if (IsAscii(utf8)) return utf8;
  if (!base::TryUtf8ToCp1252(utf8, buf)) return utf8;
  return buf;
}

template <bool kCaseInsensitive>
int Collate(void*, int na, const void* a, int nb, const void* b) {
  thread_local std::string ta, tb;
  return CompareText(Decode(a, na, ta), Decode(b, nb, tb), kCaseInsensitive);
}

std::string ArgText(sqlite3_value* v) {
  std::string buf;
  return std::string(Decode(sqlite3_value_text(v), sqlite3_value_bytes(v), buf));
}

void ResultText(sqlite3_context* ctx, std::string_view cp1252) {
  const std::string utf8 = base::Cp1252ToUtf8(cp1252);
  sqlite3_result_text(ctx, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

template <std::string (*kFold)(std::string_view)>
void Fold(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, kFold(ArgText(argv[0])));
}

// like(pattern, text [, escape]): the argument order of SQLite's LIKE operator.
void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  char escape = 0;
  if (argc == 3) {
    const std::string e = ArgText(argv[2]);
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    escape = e[0];
  }
  sqlite3_result_int(ctx, LikeMatch(ArgText(argv[1]), ArgText(argv[0]), escape) ? 1 : 0);
}

}  // namespace

void RegisterFunctions(sqlite3* db) {
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  Check(db, sqlite3_create_collation(db, "KV_CS", SQLITE_UTF8, nullptr, &Collate<false>));
  Check(db, sqlite3_create_collation(db, "KV_CI", SQLITE_UTF8, nullptr, &Collate<true>));
  Check(db, sqlite3_create_function(db, "upper", 1, kFlags, nullptr, &Fold<&UpperText>, nullptr, nullptr));
  Check(db, sqlite3_create_function(db, "lower", 1, kFlags, nullptr, &Fold<&LowerText>, nullptr, nullptr));
  Check(db, sqlite3_create_function(db, "like", 2, kFlags, nullptr, &Like, nullptr, nullptr));
  Check(db, sqlite3_create_function(db, "like", 3, kFlags, nullptr, &Like, nullptr, nullptr));
}

}  // namespace db::sqlite
