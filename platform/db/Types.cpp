// Field type words, column type words and field values.
#include "db/Types.h"

#include "db/Collation.h"
#include "db/DbError.h"

#include <charconv>
#include <cmath>

namespace db {
namespace {

// Translates field types to and from two vocabularies, the 4GL's words and SQL column types, looks
// up fields and indexes in a table definition, and compares and converts field values. The word
// tables are searched from the top, so their order decides which entry wins. ParseColumnType and
// ColumnTypeText form a pair: the type text the second writes has to be readable by the first. No
// state is kept between calls; a miss comes back as false, ftUnknown, -1, null or an empty text,
// while CoerceToField throws.
struct TypeWord {
  TFieldType type;
  const char* word;
};

// The 4GL's words; the first entry of a type is the one FieldTypeName gives.
constexpr TypeWord kTypeWords[] = {
    {ftString, "alpha"},     {ftFloat, "num"},       {ftCurrency, "Währung"},
    {ftBCD, "BCD"},          {ftInteger, "Zahl"},    {ftSmallint, "Zahl"},
    {ftWord, "Zahl"},        {ftAutoInc, "Zahl"},    {ftBoolean, "Wahrheit"},
    {ftDate, "Datum"},       {ftTime, "Zeit"},       {ftDateTime, "DatumZeit"},
    {ftMemo, "Memo"},        {ftGraphic, "Graphik"},
};

// Column type words without size, as create statements write them.
constexpr TypeWord kColumnWords[] = {
    {ftInteger, "INTEGER"}, {ftInteger, "INT"},      {ftInteger, "LONGINT"},
    {ftSmallint, "SMALLINT"}, {ftSmallint, "SHORT"}, {ftWord, "WORD"},
    {ftBoolean, "BOOLEAN"}, {ftBoolean, "LOGICAL"},  {ftFloat, "FLOAT"},
    {ftFloat, "DOUBLE"},    {ftFloat, "NUMBER"},     {ftFloat, "NUMERIC"},
    {ftCurrency, "MONEY"},  {ftDate, "DATE"},        {ftTime, "TIME"},
    {ftDateTime, "TIMESTAMP"}, {ftAutoInc, "AUTOINC"}, {ftAutoInc, "AUTOINCREMENT"},
    {ftMemo, "MEMO"},       {ftMemo, "FMTMEMO"},     {ftGraphic, "GRAPHIC"},
    {ftBlob, "BLOB"},       {ftBlob, "BINARY"},      {ftBlob, "OLE"},
    {ftInteger, "LONG"},
};

// Subtypes of "BLOB(size,subtype)": 1 memo, 2 binary, 3 formatted memo, 4 OLE, 5 graphic.
constexpr TFieldType kBlobSubtypes[] = {ftBlob, ftMemo, ftBlob, ftMemo, ftBlob, ftGraphic};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int& v) {
  s = TrimBlanks(s);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up: "30" passes, while "30x" and an empty text fail.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "(a)" or "(a,b)" after the word; missing numbers stay -1.
bool ParseArgs(std::string_view rest, int& a, int& b) {
  a = b = -1;
  rest = TrimBlanks(rest);
  if (rest.empty()) return true;
  if (rest.front() != '(' || rest.back() != ')') return false;
  // The front and back tests passed, so there are at least two characters and size() - 2 cannot
  // wrap around.
  rest = rest.substr(1, rest.size() - 2);
  const auto comma = rest.find(',');
  if (comma == std::string_view::npos) return ParseInt(rest, a);
  return ParseInt(rest.substr(0, comma), a) && ParseInt(rest.substr(comma + 1), b);
}

}  // namespace

std::string FieldTypeName(TFieldType type) {
  for (const auto& w : kTypeWords)
    if (w.type == type) return w.word;
  return {};
}

// Not a full inverse of FieldTypeName: four types share "Zahl", and ftInteger is returned because
// it stands first among them.
TFieldType FieldTypeCode(std::string_view word) {
  for (const auto& w : kTypeWords)
    if (SameText(w.word, word)) return w.type;
  return ftUnknown;
}

// Splits the text into word and arguments, then handles the types that use their numbers before
// the plain word table. "decimal(16,2)" gives ftBCD with precision 16 and size 2. Each refusal
// comes before the first write to def, so on false def is unchanged; on success name stays as it
// was, and precision is set for ftBCD alone.
bool ParseColumnType(std::string_view text, FieldDef& def) {
  text = TrimBlanks(text);
  std::size_t end = 0;
  while (end < text.size() && text[end] != '(' && text[end] != ' ') ++end;
  const std::string_view word = text.substr(0, end);
  std::string_view rest = text.substr(end);
  // Two-word names: "DOUBLE PRECISION", and the table type names "Long Integer".
  std::string_view second = TrimBlanks(rest);
  // Dropping the second word keeps ParseArgs from refusing it as a malformed argument list; DOUBLE
  // and LONG are then found in kColumnWords by themselves.
  if ((SameText(word, "DOUBLE") && SameText(second, "PRECISION")) || (SameText(word, "LONG") && SameText(second, "INTEGER")))
    rest = {};
  int a, b;
  if (!ParseArgs(rest, a, b)) return false;
  if (SameText(word, "VARCHAR") || SameText(word, "CHAR") || SameText(word, "ALPHA") ||
      SameText(word, "CHARACTER")) {
    // A length is required: a bare "VARCHAR" leaves a at -1 and is refused, as is a second number.
    if (a < 1 || a > 255 || b >= 0) return false;
    def.type = ftString;
    def.size = a;
    return true;
  }
  if (SameText(word, "DECIMAL") || SameText(word, "BCD")) {
    def.type = ftBCD;
    // Without numbers the field gets 15 digits and no decimals; "BCD(4)" gives 4 digits and no
    // decimals.
    def.precision = a < 0 ? 15 : a;
    def.size = b < 0 ? 0 : b;
    return true;
  }
  if (SameText(word, "BYTES")) {
    if (a < 1 || b >= 0) return false;
    def.type = ftBytes;
    def.size = a;
    return true;
  }
  if (SameText(word, "BLOB")) {
    // Keeps the index inside the six entries of kBlobSubtypes; a missing subtype counts as 2, so a
    // bare "BLOB" becomes ftBlob with size 0.
    if (b > 5) return false;
    def.type = kBlobSubtypes[b < 0 ? 2 : b];
    def.size = a < 0 ? 0 : a;
    return true;
  }
  // Of the remaining words NUMERIC alone may carry numbers, and they are dropped: "NUMERIC(10,2)"
  // becomes ftFloat with size 0, while "INT(4)" is refused.
  if (a >= 0 && !SameText(word, "NUMERIC")) return false;
  for (const auto& w : kColumnWords) {
    if (!SameText(w.word, word)) continue;
    def.type = w.type;
    def.size = 0;
    return true;
  }
  return false;
}

std::string ColumnTypeText(const FieldDef& def) {
  switch (def.type) {
    case ftString: return "VARCHAR(" + std::to_string(def.size) + ")";
    case ftSmallint: return "SMALLINT";
    // "INT", not "INTEGER": a single INTEGER primary key would become SQLite's row id.
    case ftInteger: return "INT";
    case ftWord: return "WORD";
    case ftBoolean: return "BOOLEAN";
    case ftFloat: return "FLOAT";
    case ftCurrency: return "MONEY";
    case ftBCD: return "DECIMAL(" + std::to_string(def.precision) + "," + std::to_string(def.size) + ")";
    case ftDate: return "DATE";
    case ftTime: return "TIME";
    case ftDateTime: return "TIMESTAMP";
    case ftBytes: return "BYTES(" + std::to_string(def.size) + ")";
    case ftAutoInc: return "AUTOINC";
    // The subtype number is what tells the three blob types apart on reading back: ",2" gives
    // ftBlob, ",1" ftMemo and ",5" ftGraphic.
    case ftBlob: return "BLOB(" + std::to_string(def.size) + ",2)";
    case ftMemo: return "BLOB(" + std::to_string(def.size) + ",1)";
    case ftGraphic: return "BLOB(" + std::to_string(def.size) + ",5)";
    case ftUnknown: break;
  }
  return {};
}

int TableDef::FieldIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (SameText(fields[i].name, fieldName)) return static_cast<int>(i);
  return -1;
}

const IndexDef* TableDef::PrimaryIndex() const {
  for (const auto& ix : indexes)
    if (ix.primary) return &ix;
  return nullptr;
}

// An empty name asks for the primary index. The primary index is skipped in the search by name, so
// a secondary index is what a non-empty name finds.
const IndexDef* TableDef::FindIndex(std::string_view indexName) const {
  if (indexName.empty()) return PrimaryIndex();
  for (const auto& ix : indexes)
    if (!ix.primary && SameText(ix.name, indexName)) return &ix;
  return nullptr;
}

void AddKeyFieldIndexes(TableDef& def) {
  const IndexDef* pk = def.PrimaryIndex();
  if (!pk) return;
  // A copy, because push_back below may reallocate def.indexes and leave pk dangling.
  const std::vector<std::string> keyFields = pk->fields;
  for (const auto& field : keyFields) {
    // Looks at the indexes added in earlier rounds too, so a field listed twice in the key gets
    // one index.
    if (def.FindIndex(field)) continue;
    IndexDef ix;
    ix.name = field;
    ix.fields = {field};
    ix.caseInsensitive = true;
    def.indexes.push_back(std::move(ix));
  }
}

// Kinds must match before contents count: Int 1 and Float 1.0 differ, as do Text and Bytes with
// the same characters. Two NULLs are equal here, unlike in SQL.
bool Value::operator==(const Value& o) const {
  if (m_kind != o.m_kind) return false;
  switch (m_kind) {
    case Kind::Null: return true;
    case Kind::Int: return m_int == o.m_int;
    case Kind::Float: return m_float == o.m_float;
    case Kind::Text:
    case Kind::Bytes: return m_text == o.m_text;
  }
  return false;
}

Value CoerceToField(const FieldDef& field, const Value& v) {
  // NULL fits every field type, so it passes before any check of kind.
  if (v.IsNull()) return v;
  const auto bad = [&]() {
    return DbError(DbErrorCode::InvalidValue,
                   "Ungültiger Wert für Feld '" + field.name + "'");
  };
  const bool number = v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Float;
  if (IsTextType(field.type)) {
    if (v.kind() != Value::Kind::Text) throw bad();
    return v;
  }
  if (IsBlobType(field.type)) {
    if (v.kind() != Value::Kind::Text && v.kind() != Value::Kind::Bytes) throw bad();
    return Value::Bytes(v.AsText());
  }
  if (!number) throw bad();
  // Must come before the integer branch, since IsIntegerType also accepts ftBoolean: here 5 is
  // stored as 1, and 0.5 as 1 instead of being refused.
  if (field.type == ftBoolean) return Value::Bool(v.AsFloat() != 0);
  if (IsIntegerType(field.type)) {
    const double f = v.AsFloat();
    // AsInt would silently cut off the fraction, so 3.5 is refused while 3.0 becomes Int 3.
    if (v.kind() == Value::Kind::Float && f != std::trunc(f)) throw bad();
    return Value::Int(v.AsInt());
  }
  // An Int is turned into a Float too, so that equal numbers in such a field also compare equal by
  // kind.
  return Value::Float(v.AsFloat());
}

}  // namespace db

#ifndef __OPTIMIZE__
// These definitions match the extern declarations in the header and need the same #ifndef; without
// them unoptimised builds would miss the members at link time.
template class std::vector<db::FieldDef>;
template class std::vector<db::IndexDef>;
template class std::vector<db::Value>;
#endif
