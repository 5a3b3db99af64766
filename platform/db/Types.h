// Field types, field, index and table definitions, and the value held in a field buffer.
// Texts are Windows-1252 bytes here as everywhere; drivers convert at their own edge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
  ftDate, ftTime, ftDateTime, ftBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
};

// Inline: a row read asks them of every field.
inline bool IsTextType(TFieldType t) { return t == ftString || t == ftMemo; }  // stored as text
inline bool IsBlobType(TFieldType t) { return t == ftBlob || t == ftGraphic || t == ftBytes; }  // as bytes
inline bool IsIntegerType(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftBoolean;
}
inline bool IsFloatType(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }
inline bool IsDateTimeType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }

// The 4GL's type words ("alpha", "num", "Währung", ...); ftSmallint, ftWord and ftAutoInc
// give "Zahl", a type without a word the empty text.
std::string FieldTypeName(TFieldType type);
// Case-insensitive; ftUnknown when no type has that word.
TFieldType FieldTypeCode(std::string_view word);

struct FieldDef {
  std::string name;
  TFieldType type = ftUnknown;
  int size = 0;  // characters of ftString and bytes of ftBytes; decimals of ftBCD
  int precision = 0;  // digits of ftBCD
};

// Column type words of table definitions in SQL ("varchar(30)", "Integer", "decimal(16,2)",
// "Money", "Blob(10,1)", "Timestamp", "BOOLEAN", "AUTOINC" ...): the words the modules' create
// and alter statements use. Returns false for a word no field type answers to.
[[nodiscard]] bool ParseColumnType(std::string_view text, FieldDef& def);
// The word a driver declares for a field, read back by ParseColumnType.
std::string ColumnTypeText(const FieldDef& def);

struct IndexDef {
  std::string name;                 // empty for the primary index
  std::vector<std::string> fields;  // as written in the definition
  std::vector<int> fieldNos;        // positions in the table's fields, filled by the driver
  bool primary = false;
  bool unique = false;
  bool caseInsensitive = false;  // read back only where a text field makes it matter
  bool descending = false;
};

struct TableDef {
  std::string name;
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;  // the primary index first when the table has one

  int FieldIndex(std::string_view fieldName) const;  // case-insensitive; -1 when absent
  const IndexDef* PrimaryIndex() const;
  const IndexDef* FindIndex(std::string_view indexName) const;  // case-insensitive
};

// A stored procedure's parameters in their declared order; the types as the server
// declares them, ftUnknown where a value goes by its own kind.
struct ProcedureDef {
  std::string name;
  std::vector<FieldDef> inputs;
  std::vector<FieldDef> outputs;
};

// One case-insensitive secondary index per field of the primary index, named after the
// field, as a table created for a data file has them. Fields that already have an index of
// that name are left alone.
void AddKeyFieldIndexes(TableDef& def);

using RowId = std::int64_t;

// One field value. Empty text and empty bytes are NULL: a blank field, as the tables have
// it, on every driver. Dates and times are TDateTime (days since 30.12.1899) in a Float,
// booleans an Int 0 or 1.
class Value {
public:
  enum class Kind : std::uint8_t { Null, Int, Float, Text, Bytes };

  Value() = default;
  // A copy copies the text only where there is one: rows of dozens of numbers and blanks
  // are copied at every record read.
  Value(const Value& o) : m_kind(o.m_kind), m_int(o.m_int), m_float(o.m_float) {
    if (o.HasText()) m_text = o.m_text;
  }
  Value& operator=(const Value& o) {
    m_kind = o.m_kind;
    m_int = o.m_int;
    m_float = o.m_float;
    if (o.HasText()) m_text = o.m_text;
    else m_text.clear();
    return *this;
  }
  Value(Value&&) noexcept = default;
  Value& operator=(Value&&) noexcept = default;
  ~Value() = default;

  static Value Int(std::int64_t v) {
    Value r;
    r.m_kind = Kind::Int;
    r.m_int = v;
    return r;
  }
  static Value Float(double v) {
    Value r;
    r.m_kind = Kind::Float;
    r.m_float = v;
    return r;
  }
  static Value Text(std::string v) { return Value(Kind::Text, std::move(v)); }   // "" gives NULL
  static Value Bytes(std::string v) { return Value(Kind::Bytes, std::move(v)); }  // "" gives NULL
  static Value Bool(bool v) { return Int(v ? 1 : 0); }

  Kind kind() const { return m_kind; }
  bool IsNull() const { return m_kind == Kind::Null; }
  // Float truncated; NULL and text 0
  std::int64_t AsInt() const {
    return m_kind == Kind::Int ? m_int : m_kind == Kind::Float ? static_cast<std::int64_t>(m_float) : 0;
  }
  // NULL and text 0
  double AsFloat() const {
    return m_kind == Kind::Float ? m_float : m_kind == Kind::Int ? static_cast<double>(m_int) : 0;
  }
  bool AsBool() const { return AsInt() != 0; }
  // Text and bytes; "" otherwise (only they ever hold a text).
  const std::string& AsText() const { return m_text; }

  // In place of what the value held, for a row filled where it lies: a text goes into the
  // room the value's text had. "" gives NULL.
  void SetNull() { Keep(Kind::Null); }
  void SetInt(std::int64_t v) {
    Keep(Kind::Int);
    m_int = v;
  }
  void SetFloat(double v) {
    Keep(Kind::Float);
    m_float = v;
  }
  void AssignText(std::string_view text) {
    m_kind = text.empty() ? Kind::Null : Kind::Text;
    m_text.assign(text.data(), text.size());
  }

  bool operator==(const Value& other) const;

private:
  Value(Kind kind, std::string&& text) : m_kind(text.empty() ? Kind::Null : kind), m_text(std::move(text)) {}
  bool HasText() const { return m_kind == Kind::Text || m_kind == Kind::Bytes; }
  void Keep(Kind kind) {
    m_kind = kind;
    m_int = 0;
    m_float = 0;
    m_text.clear();
  }

  Kind m_kind = Kind::Null;
  std::int64_t m_int = 0;
  double m_float = 0;
  std::string m_text;
};

// A value converted to the type of a field (a text into a number field is parsed, a
// number into a text field written), so buffers hold one kind per field type.
// Throws DbError InvalidValue naming the field.
Value CoerceToField(const FieldDef& field, const Value& value);

struct Row {
  RowId id = 0;
  std::vector<Value> values;
  // The stored version the values were read from, where the driver keeps one (the
  // server's record version); 0 where it keeps none.
  std::int64_t version = 0;
};

enum class Direction { Forward, Backward };

// Bounds on the leading fields of an index in its order, both inclusive; an empty bound is
// open.
struct KeyRange {
  std::vector<Value> low;
  std::vector<Value> high;
  bool Active() const { return !low.empty() || !high.empty(); }
};

enum class Isolation { DirtyRead, ReadCommitted, RepeatableRead };

}  // namespace db

// Compiled once, in kv_db (Types.cpp): most units of the engine, the run-time and their tests
// hold these vectors, and at -O0 each compiled all of their members again. Not in optimised
// builds, whose units inline the members (base/StdTemplates.h).
#ifndef __OPTIMIZE__
extern template class std::vector<db::FieldDef>;
extern template class std::vector<db::IndexDef>;
extern template class std::vector<db::Value>;
#endif
