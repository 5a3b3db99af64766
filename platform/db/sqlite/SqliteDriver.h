// Internal to the sqlite driver: one SQLite database file per alias directory holding every
// table of that directory with its indexes. Text is UTF-8 inside the file and Windows-1252
// everywhere else; the conversion happens in SqliteValues.cpp only.
//
// Mapping of the tables' notions:
//   table name   stored as created (without ".db"), matched case-insensitively
//   field type   the declared column type is our column type word (ColumnTypeText), read
//                back by ParseColumnType; string columns are declared COLLATE KV_CS
//                with a check of their length (kLengthCheck), whole numbers with one
//                of their range (kRangeCheck)
//   primary key  the table's PRIMARY KEY constraint (its index uses the columns' KV_CS)
//   index        "<table>:<index name>" inside the database, so that index names stay
//                per table; case-insensitive indexes declare KV_CI on their text columns
//   autoinc      a counter per table in kv$sequences, starting above the column's maximum
//   row identity SQLite's rowid
//   locks        OFD byte-range locks on "<database>-kvlock": a shared lock at a byte of
//                the table per open, an exclusive one for an exclusive open, and one at a
//                byte of (table, rowid) for a record in Edit; they vanish with the
//                process that held them
// Transactions: dirty read and read committed run as BEGIN IMMEDIATE (the directory's write
// lock is held for the whole transaction, so every read sees the latest committed data and
// nobody else can commit meanwhile); repeatable read runs as BEGIN DEFERRED with its read
// snapshot taken at the start, and a write that meets a newer commit fails with
// UpdateConflict, as snapshot isolation on a server does. Outside a transaction every
// write commits on its own (synchronous=FULL, WAL).
#pragma once

#include "db/Driver.h"

#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::sqlite {

constexpr const char* kDatabaseFile = "kv4.sqlite3";
constexpr const char* kLockFileSuffix = "-kvlock";
// The names of a text column's check of its length and a whole-number column's check of
// its range (SqliteConnection.cpp).
constexpr const char* kLengthCheck = "kv$length";
constexpr const char* kRangeCheck = "kv$range";

// Registered on every connection: collations KV_CS and KV_CI, UPPER, LOWER and LIKE.
void RegisterFunctions(sqlite3* db);

// ASCII is the same in Windows-1252 and UTF-8: no conversion needed.
bool IsAscii(std::string_view text);

// Binds a value of a field of the given type (ftUnknown: by the value's kind).
void BindValue(sqlite3_stmt* stmt, int index, const Value& value, TFieldType type);
// The same without SQLite's copy of a text: value and kept (the place of a converted text)
// must stay unchanged until the statement has run and its bindings are cleared.
void BindValueInPlace(sqlite3_stmt* stmt, int index, const Value& value, TFieldType type, std::string& kept);
// Reads a column as a value of a field of the given type (ftUnknown: by storage class).
Value ColumnValue(sqlite3_stmt* stmt, int col, TFieldType type);
// The same into a value where it lies, a text into the room the value's text had.
void ReadColumn(sqlite3_stmt* stmt, int col, TFieldType type, Value& into);
// The current row's cells of the given columns kept into `cells` (as many, zeroed) for a
// later DecodeCell, which gives what ReadColumn gives now; types by the statement's column.
void KeepRow(sqlite3_stmt* stmt, const std::vector<int>& columns, const TFieldType* types, KeptCell* cells,
             std::string& bytes);
void DecodeCell(const KeptCell& cell, const std::string& bytes, TFieldType type, Value& into);

// Turns v into what ColumnValue gives back for a column declared as ColumnTypeText(type)
// after BindValue wrote v there; false (v unchanged) where the column's affinity would decide.
bool ToStoredValue(Value& v, TFieldType type);
// Whether ToStoredValue leaves v as it is and gives true: mostly so, for every field of a row
// written, so this much is asked inline first.
inline bool StoredAsIs(const Value& v, TFieldType type) {
  switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Bytes: return true;
    case Value::Kind::Int: return IsIntegerType(type);
    case Value::Kind::Text: return IsTextType(type);
    case Value::Kind::Float: {
      const double d = v.AsFloat();
      return IsFloatType(type) && std::isfinite(d) && (d != 0 || !std::signbit(d));
    }
  }
  return false;
}

// Throws the DbError for an SQLite result code; `table` names the table in the text.
[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, std::string_view table);
void Check(sqlite3* db, int rc, std::string_view table = {});

std::string QuoteIdent(std::string_view name);  // "name" with inner quotes doubled, UTF-8

// An exclusive or shared lock on one table, and the record locks of an open table, held
// through its own open file description so that two cursors of one process conflict as
// two processes do.
class TableLock {
public:
  TableLock() = default;
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  ~TableLock();
  // False when another holder's lock conflicts; throws DbError IoError when the lock file
  // cannot be opened.
  [[nodiscard]] bool Acquire(const std::string& lockFile, std::string_view table, bool exclusive);
  void Release();
  // After Acquire: false when another holder has the row locked.
  [[nodiscard]] bool LockRow(RowId id);
  void UnlockRow(RowId id);

private:
  int m_fd = -1;
  std::string m_table;
};

}  // namespace db::sqlite
