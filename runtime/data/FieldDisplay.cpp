#include "data/FieldDisplay.h"

#include "base/NumberText.h"
#include "data/FieldCache.h"

#include <algorithm>
#include <string_view>

namespace kv {

namespace {

bool HasFieldClass(db::TFieldType type) {
  switch (type) {
    case db::ftString:
    case db::ftSmallint:  // short and word columns are integers too, not left out of view
    case db::ftWord:
    case db::ftInteger:
    case db::ftAutoInc:
    case db::ftBoolean:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
    case db::ftMemo:
    case db::ftGraphic: return true;
    default: return false;
  }
}

bool IsNumericOrDate(db::TFieldType type) {
  return db::IsIntegerType(type) || db::IsFloatType(type) || db::IsDateTimeType(type);
}

int DefaultWidth(db::TFieldType type, int size) {
  switch (type) {
    case db::ftString: return size;
    case db::ftSmallint:
    case db::ftWord: return 6;
    case db::ftInteger:
    case db::ftAutoInc: return 11;
    case db::ftBoolean: return 5;
    case db::ftDateTime: return 18;
    default: return 10;
  }
}

DisplayField MakeField(std::string name, db::TFieldType type, int size, bool calculated, int definition) {
  DisplayField f;
  f.name = std::move(name);
  f.type = type;
  f.size = size;
  f.calculated = calculated;
  f.definition = definition;
  f.displayWidth = DefaultWidth(type, size);
  return f;
}

std::string Part(const std::string& line, std::size_t& at) {
  const auto end = line.find(';', at);
  std::string part = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? line.size() : end + 1;
  return part;
}

// The next "..." at or after at; false (at unchanged) when there is none.
bool NextQuoted(const std::string& text, std::size_t& at, std::string& out) {
  const auto open = text.find('"', at);
  if (open == std::string::npos) return false;
  const auto close = text.find('"', open + 1);
  out = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  at = close == std::string::npos ? text.size() : close + 1;
  return true;
}

void DropSemicolon(const std::string& text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text[at] == ';') ++at;
}

// Compared in place: a copy of every name for every line made opening a wide table slow.
bool DisplayNameIs(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (c != lower[i]) return false;
  }
  return true;
}

DisplayField* Find(DisplayFieldList& fields, const std::string& name) {
  const std::string lower = AsciiLower(name);
  for (DisplayField& f : fields)
    if (DisplayNameIs(f.name, lower)) return &f;
  return nullptr;
}

void MoveTo(DisplayFieldList& fields, DisplayField* field, std::size_t index) {
  const auto from = static_cast<std::size_t>(field - fields.data());
  index = std::min(index, fields.size() - 1);
  DisplayField moved = std::move(fields[from]);
  fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(from));
  fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
}

// One pass; false when a line names a field the list lacks.
bool ApplyOnce(DisplayFieldList& fields, const std::vector<std::string>& lines) {
  for (DisplayField& f : fields) f.visible = false;
  for (std::size_t number = 0; number < lines.size(); ++number) {
    std::string line = lines[number];
    const std::string name = line.substr(0, line.find(';'));
    if (name.empty()) continue;
    std::replace(line.begin(), line.end(), '\'', '"');
    std::size_t at = std::min(line.size(), name.size());
    DisplayField* f = Find(fields, name);
    if (!f) return false;
    f->visible = true;
    std::string text;
    if (NextQuoted(line, at, text)) f->label = text;
    DropSemicolon(line, at);
    if (NextQuoted(line, at, text)) f->editMask = text;
    DropSemicolon(line, at);
    if (NextQuoted(line, at, text) && IsNumericOrDate(f->type)) f->displayFormat = text;
    DropSemicolon(line, at);
    const auto first = line.find_first_not_of("; ", at);
    if (first != std::string::npos) {
      const std::string word = line.substr(first, line.find_first_of("; ", first) - first);
      f->displayWidth = base::StrToInt(word);
    }
    MoveTo(fields, f, number);
  }
  return true;
}

}  // namespace

DisplayFieldList CreateDataSetFields(const std::vector<db::FieldDef>& definitions, const std::vector<std::string>& virtualLines) {
  DisplayFieldList fields;
  int definition = 0;
  for (const db::FieldDef& def : definitions)
    if (HasFieldClass(def.type)) fields.push_back(MakeField(def.name, def.type, def.size, false, definition++));
  for (const std::string& line : virtualLines) {
    std::size_t at = 0;
    const std::string name = Part(line, at);
    const std::string word = Part(line, at);
    const std::string size = Part(line, at);
    const db::TFieldType type = db::FieldTypeCode(word);
    if (name.empty() || !HasFieldClass(type)) continue;
    fields.push_back(MakeField(name, type, base::StrToInt(size), true, definition++));
  }
  return fields;
}

void DescribeFields(const DisplayFieldList& fields, std::vector<std::string>& lines) {
  std::vector<const DisplayField*> ordered;
  for (const DisplayField& f : fields) ordered.push_back(&f);
  std::stable_sort(ordered.begin(), ordered.end(), [](const DisplayField* a, const DisplayField* b) {
    return a->definition < b->definition;
  });
  for (const DisplayField* f : ordered) {
    const std::string format = IsNumericOrDate(f->type) ? f->displayFormat : std::string();
    lines.push_back(f->name + ";\"" + (f->label.empty() ? f->name : f->label) + "\";\"" + f->editMask + "\";\"" + format +
                    "\";" + std::to_string(f->displayWidth));
  }
}

void ApplyVisibleFields(DisplayFieldList& fields, std::vector<std::string>& lines) {
  if (lines.empty()) DescribeFields(fields, lines);
  if (ApplyOnce(fields, lines)) return;
  lines.clear();
  DescribeFields(fields, lines);
  ApplyOnce(fields, lines);
}

}  // namespace kv
