// The text edge of the sqlite driver: Windows-1252 values to UTF-8 storage and back, dates
// as ISO texts ("2003-02-01", "13:45:00.250", "2003-02-01 13:45:00"), error codes to the
// engine's German texts.
#include "db/sqlite/SqliteDriver.h"

#include "base/Cp1252.h"
#include "db/DbError.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <optional>

namespace db::sqlite {
namespace {

constexpr double kMsPerDay = 86400000.0;
// Days from 0000-03-01, the origin of the civil-calendar arithmetic, to 1899-12-30.
constexpr long kEpochShift = 693899;

// Proleptic Gregorian calendar, days counted from 1899-12-30.
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - kEpochShift;
}

void CivilFromDays(long z, long& y, unsigned& m, unsigned& d) {
  z += kEpochShift;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Whole days and milliseconds of the day, as the class library splits a TDateTime: the
// fraction counts from midnight also before 1899.
void Split(double v, long& days, long& ms) {
  double whole = std::trunc(v);
  ms = std::lround(std::fabs(v - whole) * kMsPerDay);
  if (ms >= static_cast<long>(kMsPerDay)) {
    ms -= static_cast<long>(kMsPerDay);
    whole += v < 0 ? -1 : 1;
  }
  days = static_cast<long>(whole);
}

// Digits written by hand: a wide table binds a dozen dates a row, and the formatted print
// cost more than the row's insert.
char* PutDigits(char* at, unsigned long value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return at + digits;
}

std::string DateText(long days) {
  long y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  char buf[32];
  if (y < 0 || y > 9999) {
    std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y, m, d);
    return buf;
  }
  char* at = PutDigits(buf, static_cast<unsigned long>(y), 4);
  *at++ = '-';
  at = PutDigits(at, m, 2);
  *at++ = '-';
  at = PutDigits(at, d, 2);
  return std::string(buf, at);
}

std::string TimeText(long ms) {
  char buf[32];
  const long s = ms / 1000;
  if (s / 3600 > 99) {
    if (ms % 1000)
      std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld.%03ld", s / 3600, s / 60 % 60, s % 60, ms % 1000);
    else
      std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return buf;
  }
  char* at = PutDigits(buf, static_cast<unsigned long>(s / 3600), 2);
  *at++ = ':';
  at = PutDigits(at, static_cast<unsigned long>(s / 60 % 60), 2);
  *at++ = ':';
  at = PutDigits(at, static_cast<unsigned long>(s % 60), 2);
  if (ms % 1000) {
    *at++ = '.';
    at = PutDigits(at, static_cast<unsigned long>(ms % 1000), 3);
  }
  return std::string(buf, at);
}

std::string IsoText(double v, TFieldType type) {
  long days, ms;
  Split(v, days, ms);
  if (type == ftDate) return DateText(days);
  if (type == ftTime) return TimeText(ms);
  return DateText(days) + " " + TimeText(ms);
}

bool ReadNumber(std::string_view& s, int digits, long& out) {
  if (s.size() < static_cast<std::size_t>(digits)) return false;
  out = 0;
  for (int i = 0; i < digits; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  s.remove_prefix(digits);
  return true;
}

bool ParseDate(std::string_view& s, long& days) {
  long y, m, d;
  if (!ReadNumber(s, 4, y) || s.empty() || s[0] != '-') return false;
  s.remove_prefix(1);
  if (!ReadNumber(s, 2, m) || s.empty() || s[0] != '-') return false;
  s.remove_prefix(1);
  if (!ReadNumber(s, 2, d) || m < 1 || m > 12 || d < 1 || d > 31) return false;
  days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  return true;
}

bool ParseTime(std::string_view& s, long& ms) {
  long h, mi, sec = 0, frac = 0;
  if (!ReadNumber(s, 2, h) || s.empty() || s[0] != ':') return false;
  s.remove_prefix(1);
  if (!ReadNumber(s, 2, mi)) return false;
  if (!s.empty() && s[0] == ':') {
    s.remove_prefix(1);
    if (!ReadNumber(s, 2, sec)) return false;
    if (!s.empty() && s[0] == '.') {
      s.remove_prefix(1);
      if (!ReadNumber(s, 3, frac)) return false;
      while (!s.empty() && s[0] >= '0' && s[0] <= '9') s.remove_prefix(1);
    }
  }
  ms = ((h * 60 + mi) * 60 + sec) * 1000 + frac;
  return true;
}

// NULL for a text that is no ISO date, time or timestamp (written by someone else).
Value ParseIso(std::string_view s, TFieldType type) {
  long days = 0, ms = 0;
  if (type != ftTime && !ParseDate(s, days)) return {};
  if (type != ftDate && !s.empty()) {
    if (type == ftDateTime) {
      if (s[0] != ' ' && s[0] != 'T') return {};
      s.remove_prefix(1);
    }
    if (!ParseTime(s, ms)) return {};
  }
  if (!s.empty()) return {};
  const double frac = ms / kMsPerDay;
  return Value::Float(days < 0 ? days - frac : days + frac);
}

// Bytes that are no UTF-8 (written past this driver) are kept as they are.
std::string Cp1252Of(std::string_view utf8) {
  std::string out;
  if (!base::TryUtf8ToCp1252(utf8, out)) out.assign(utf8);
  return out;
}

}  // namespace

// Eight bytes at a time: every text bound or read is asked.
bool IsAscii(std::string_view text) {
  const char* p = text.data();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

namespace {

// The length a text is bound with: -1 where the text has no NUL of its own, so that SQLite
// finds its terminator (every std::string has one) and knows it is there. Told the length,
// it copies the text once more for each function of a column check that reads it.
int TextLength(const std::string& text) {
  return std::memchr(text.data(), 0, text.size()) ? static_cast<int>(text.size()) : -1;
}

// kept null: SQLite copies what is bound. Otherwise a value's own text is bound where it
// lies and a converted one from *kept.
void Bind(sqlite3_stmt* stmt, int index, const Value& v, TFieldType type, std::string* kept) {
  const auto bindText = [&](std::string converted) {
    if (!kept) {
      sqlite3_bind_text(stmt, index, converted.data(), TextLength(converted), SQLITE_TRANSIENT);
      return;
    }
    kept->swap(converted);
    sqlite3_bind_text(stmt, index, kept->data(), TextLength(*kept), SQLITE_STATIC);
  };
  const auto how = kept ? SQLITE_STATIC : SQLITE_TRANSIENT;
  switch (v.kind()) {
    case Value::Kind::Null:
      sqlite3_bind_null(stmt, index);
      return;
    case Value::Kind::Int:
      sqlite3_bind_int64(stmt, index, v.AsInt());
      return;
    case Value::Kind::Float:
      if (IsDateTimeType(type)) bindText(IsoText(v.AsFloat(), type));
      else sqlite3_bind_double(stmt, index, v.AsFloat());
      return;
    case Value::Kind::Text: {
      if (IsBlobType(type)) break;
      const std::string& text = v.AsText();
      if (IsAscii(text)) sqlite3_bind_text(stmt, index, text.data(), TextLength(text), how);
      else bindText(base::Cp1252ToUtf8(text));
      return;
    }
    case Value::Kind::Bytes:
      break;
  }
  const std::string& bytes = v.AsText();
  sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), how);
}

}  // namespace

void BindValue(sqlite3_stmt* stmt, int index, const Value& v, TFieldType type) { Bind(stmt, index, v, type, nullptr); }

void BindValueInPlace(sqlite3_stmt* stmt, int index, const Value& v, TFieldType type, std::string& kept) {
  Bind(stmt, index, v, type, &kept);
}

bool ToStoredValue(Value& v, TFieldType type) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return true;
    case Value::Kind::Int:
      return IsIntegerType(type);
    case Value::Kind::Float: {
      const double d = v.AsFloat();
      if (!std::isfinite(d)) return false;  // NaN is bound as NULL
      if (type == ftDate) {
        // A date is stored as its day's text: the whole day it reads back as.
        long days, ms;
        Split(d, days, ms);
        long y;
        unsigned m, day;
        CivilFromDays(days, y, m, day);
        if (y >= 0 && y <= 9999) {
          v = Value::Float(static_cast<double>(days));
          return true;
        }
      }
      if (IsDateTimeType(type)) {
        v = ParseIso(IsoText(d, type), type);
        return true;
      }
      if (!IsFloatType(type)) return false;
      if (d == 0 && std::signbit(d)) v.SetFloat(0.0);  // a zero comes back without its sign
      return true;
    }
    case Value::Kind::Text:
      if (IsBlobType(type)) {
        v = Value::Bytes(std::string(v.AsText()));
        return true;
      }
      // Every byte of the code page has its own character: the text reads back as it was.
      return IsTextType(type);
    case Value::Kind::Bytes:
      return true;
  }
  return false;
}

namespace {

std::string_view Utf8Of(sqlite3_value* cell) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(cell));
  return std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(cell)));
}

std::string_view BlobOf(sqlite3_value* cell) {
  const auto* p = static_cast<const char*>(sqlite3_value_blob(cell));
  return std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(cell)));
}

Value BytesOf(sqlite3_value* cell) { return Value::Bytes(std::string(BlobOf(cell))); }

}  // namespace

// By storage class first: each class asks only what decides between its outcomes. The
// column is looked up once and read through its sqlite3_value: each sqlite3_column_* call
// looks it up again and checks the connection for a failed allocation, three calls a text,
// which on a wide row cost as much as the row's step (a connection serves one thread).
void ReadColumn(sqlite3_stmt* stmt, int col, TFieldType type, Value& into) {
  sqlite3_value* cell = sqlite3_column_value(stmt, col);
  const int storage = sqlite3_value_type(cell);
  // A number field's number, as the switch reads it: a walk over prices reads little else.
  if (storage == SQLITE_FLOAT && (type == ftFloat || type == ftCurrency)) {
    into.SetFloat(sqlite3_value_double(cell));
    return;
  }
  switch (storage) {
    case SQLITE_NULL:
      into.SetNull();
      return;
    case SQLITE_TEXT:
      if (IsDateTimeType(type)) {
        // An ISO text is ASCII, which needs no conversion.
        const std::string_view utf8 = Utf8Of(cell);
        into = IsAscii(utf8) ? ParseIso(utf8, type) : ParseIso(Cp1252Of(utf8), type);
        return;
      }
      if (IsBlobType(type)) {
        into = BytesOf(cell);
        return;
      }
      break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      if (IsTextType(type)) break;
      if (IsBlobType(type)) {
        into = BytesOf(cell);
        return;
      }
      if (IsIntegerType(type) || (type == ftUnknown && storage == SQLITE_INTEGER)) into.SetInt(sqlite3_value_int64(cell));
      else into.SetFloat(sqlite3_value_double(cell));
      return;
    default:
      into = BytesOf(cell);
      return;
  }
  const std::string_view utf8 = Utf8Of(cell);
  if (IsAscii(utf8)) into.AssignText(utf8);
  else into = Value::Text(Cp1252Of(utf8));
}

namespace {

// What ReadColumn makes of a cell, as a kept cell's code: a NULL keeps none.
enum CellDecode : std::uint8_t { kNullCell = 0, kInt, kFloat, kBytes, kIso, kText };

}  // namespace

namespace {

// ReadColumn's choice by storage class and type for a cell that is not NULL, its number or
// bytes kept for it.
inline void KeepValue(sqlite3_value* value, int storage, TFieldType type, KeptCell& cell, std::string& bytes) {
  CellDecode how = kText;
  switch (storage) {
    case SQLITE_TEXT:
      how = IsDateTimeType(type) ? kIso : IsBlobType(type) ? kBytes : kText;
      break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      if (IsTextType(type)) break;
      if (IsBlobType(type)) {
        how = kBytes;
        break;
      }
      if (IsIntegerType(type) || (type == ftUnknown && storage == SQLITE_INTEGER)) {
        cell.how = kInt;
        cell.data = static_cast<std::uint64_t>(sqlite3_value_int64(value));
      } else {
        cell.how = kFloat;
        const double d = sqlite3_value_double(value);
        std::memcpy(&cell.data, &d, sizeof d);
      }
      return;
    default:
      how = kBytes;
      break;
  }
  const std::string_view text = how == kBytes ? BlobOf(value) : Utf8Of(value);
  cell.how = how;
  cell.data = bytes.size();
  cell.size = static_cast<std::uint32_t>(text.size());
  bytes.append(text);
}

}  // namespace

// A NULL cell keeps nothing: its code stays 0, which DecodeCell reads as NULL. Most columns of
// a wide row are NULL, and one look at each is all they cost.
void KeepRow(sqlite3_stmt* stmt, const std::vector<int>& columns, const TFieldType* types, KeptCell* cells,
             std::string& bytes) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int col = columns[i];
    sqlite3_value* value = sqlite3_column_value(stmt, col);
    const int storage = sqlite3_value_type(value);
    if (storage != SQLITE_NULL) KeepValue(value, storage, types[col], cells[i], bytes);
  }
}

void DecodeCell(const KeptCell& cell, const std::string& bytes, TFieldType type, Value& into) {
  const std::string_view text =
      cell.how >= kBytes ? std::string_view(bytes).substr(cell.data, cell.size) : std::string_view();
  switch (cell.how) {
    case kInt:
      into.SetInt(static_cast<std::int64_t>(cell.data));
      return;
    case kFloat: {
      double d = 0;
      std::memcpy(&d, &cell.data, sizeof d);
      into.SetFloat(d);
      return;
    }
    case kBytes:
      into = Value::Bytes(std::string(text));
      return;
    case kIso:
      into = IsAscii(text) ? ParseIso(text, type) : ParseIso(Cp1252Of(text), type);
      return;
    case kText:
      if (IsAscii(text)) into.AssignText(text);
      else into = Value::Text(Cp1252Of(text));
      return;
    default:
      into.SetNull();
      return;
  }
}

Value ColumnValue(sqlite3_stmt* stmt, int col, TFieldType type) {
  Value v;
  ReadColumn(stmt, col, type, v);
  return v;
}

void ThrowSqlite(sqlite3* db, int rc, std::string_view table) {
  const std::string where = table.empty() ? std::string() : "Tabelle \"" + std::string(table) + "\": ";
  const int ext = db ? sqlite3_extended_errcode(db) : rc;
  switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
      if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE)
        throw DbError(DbErrorCode::KeyViolation, where + "Schlüsselverletzung");
      if (ext == SQLITE_CONSTRAINT_CHECK && db) {
        const std::string_view failed = sqlite3_errmsg(db);
        if (failed.find(kLengthCheck) != std::string_view::npos)
          throw DbError(DbErrorCode::InvalidValue, where + kTextTooLong);
        if (failed.find(kRangeCheck) != std::string_view::npos)
          throw DbError(DbErrorCode::InvalidValue, where + kNumberOutOfRange);
      }
      break;
    case SQLITE_BUSY:
      if (ext == SQLITE_BUSY_SNAPSHOT)
        throw DbError(DbErrorCode::UpdateConflict,
                      where + "Daten wurden inzwischen von einem anderen Benutzer geändert");
      [[fallthrough]];
    case SQLITE_LOCKED:
      throw DbError(DbErrorCode::TableLocked, where + "Datenbank ist von einem anderen Benutzer gesperrt");
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
      throw DbError(DbErrorCode::IoError, where + "Datenbank nicht beschreibbar oder nicht lesbar (" +
                                              std::string(sqlite3_errstr(rc)) + ")");
    default:
      break;
  }
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw DbError(DbErrorCode::SqlError, where + "SQL-Fehler: " + base::Utf8ToCp1252(msg ? msg : ""));
}

void Check(sqlite3* db, int rc, std::string_view table) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) ThrowSqlite(db, rc, table);
}

std::string QuoteIdent(std::string_view name) {
  std::string out = "\"";
  for (const char c : base::Cp1252ToUtf8(name)) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace db::sqlite
