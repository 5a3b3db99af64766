// The rows dump of the test driver: a table read through the engine session of the run,
// in the order of its primary index.
#include "base/DateTime.h"
#include "base/NumberText.h"
#include "data/DataFile.h"
#include "db/TableCursor.h"
#include "testdriver/StepActions.h"

namespace kv {
namespace {

// Dumps a whole table as text lines, a heading of field names first and then one line for each
// row. TableRows walks a cursor of the run's engine session from first to last, ValueText turns
// each value into text by its field's type, and Joined puts "|" between them. Null values become
// empty text, so the columns stay in place.
std::string ValueText(const db::FieldDef& field, const db::Value& value) {
  if (value.IsNull()) return {};
  switch (field.type) {
    case db::ftBoolean: return value.AsBool() ? "Wahr" : "Falsch";
    case db::ftDate: return base::DateToStr(value.AsFloat());
    case db::ftTime: return base::TimeToStr(value.AsFloat());
    case db::ftDateTime: return base::DateToStr(value.AsFloat()) + " " + base::TimeToStr(value.AsFloat());
    default: break;
  }
  if (db::IsTextType(field.type)) return value.AsText();
  // Blobs show only their size, such as "(12 Bytes)", which keeps binary content out of the dump.
  if (db::IsBlobType(field.type)) return "(" + std::to_string(value.AsText().size()) + " Bytes)";
  if (db::IsFloatType(field.type)) return base::FloatToStr(value.AsFloat());
  return base::IntToStr(value.AsInt());
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string line;
  // Empty parts keep their separators: "a", "" and "c" give "a||c".
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? "|" : "") + parts[i];
  return line;
}

}  // namespace

std::vector<std::string> TableRows(const std::string& database, const std::string& table) {
  db::TableCursor cursor(EngineSession(), database, table);
  cursor.Open();
  // A reference into the cursor's definition, so the cursor must outlive its use.
  const std::vector<db::FieldDef>& fields = cursor.Def().fields;
  std::vector<std::string> lines;
  std::vector<std::string> parts;
  for (const db::FieldDef& field : fields) parts.push_back(field.name);
  lines.push_back(Joined(parts));
  for (cursor.First(); !cursor.Eof(); cursor.Next()) {
    parts.clear();
    for (std::size_t i = 0; i < fields.size(); ++i) parts.push_back(ValueText(fields[i], cursor.Field(static_cast<int>(i))));
    lines.push_back(Joined(parts));
  }
  cursor.Close();
  return lines;
}

}  // namespace kv
