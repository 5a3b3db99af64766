#include "data/FieldDisplay.h"

#include "base/NumberText.h"
#include "data/FieldCache.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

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

// The fields by their lower-case names; of two with one name the first, as a search from
// the front finds it (moving fields never puts the second before it).
std::unordered_map<std::string, std::size_t> DisplayFieldsByName(const DisplayFieldList& fields) {
  std::unordered_map<std::string, std::size_t> byName;
  byName.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) byName.emplace(AsciiLower(fields[i].name), i);
  return byName;
}

// Each named field moved to its line's position, in the order of the lines: the named fields
// first in line order, the others behind in their order. Blank lines and a field named twice
// move fields as one move per line would.
void OrderDisplayFields(DisplayFieldList& fields, const std::vector<std::pair<std::size_t, std::size_t>>& moves) {
  if (moves.empty()) return;
  std::vector<std::size_t> order(fields.size());
  std::vector<bool> named(fields.size(), false);
  bool simple = true;
  for (std::size_t i = 0; i < moves.size() && simple; ++i) {
    simple = moves[i].first == i && !named[moves[i].second];
    named[moves[i].second] = true;
  }
  if (simple) {
    std::size_t at = 0;
    for (const auto& move : moves) order[at++] = move.second;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (!named[i]) order[at++] = i;
  } else {
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (const auto& [line, field] : moves) {
      const auto from = std::find(order.begin(), order.end(), field);
      order.erase(from);
      const std::size_t index = std::min(line, order.size());
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(index), field);
    }
  }
  DisplayFieldList ordered;
  ordered.reserve(fields.size());
  for (const std::size_t i : order) ordered.push_back(std::move(fields[i]));
  fields = std::move(ordered);
}

// The attributes of one line into its field.
void ApplyVisibleLine(DisplayField& f, std::string line, std::size_t nameSize) {
  std::replace(line.begin(), line.end(), '\'', '"');
  std::size_t at = std::min(line.size(), nameSize);
  std::string text;
  if (NextQuoted(line, at, text)) f.label = text;
  DropSemicolon(line, at);
  if (NextQuoted(line, at, text)) f.editMask = text;
  DropSemicolon(line, at);
  if (NextQuoted(line, at, text) && IsNumericOrDate(f.type)) f.displayFormat = text;
  DropSemicolon(line, at);
  const auto first = line.find_first_not_of("; ", at);
  if (first != std::string::npos) {
    const std::string word = line.substr(first, line.find_first_of("; ", first) - first);
    f.displayWidth = base::StrToInt(word);
  }
}

// One pass; false when a line names a field the list lacks. The lines before a missing
// name or a bad width have been applied, and their fields moved.
bool ApplyOnce(DisplayFieldList& fields, const std::vector<std::string>& lines) {
  for (DisplayField& f : fields) f.visible = false;
  const auto byName = DisplayFieldsByName(fields);
  std::vector<std::pair<std::size_t, std::size_t>> moves;  // line number, field
  moves.reserve(lines.size());
  try {
    for (std::size_t number = 0; number < lines.size(); ++number) {
      const std::string& line = lines[number];
      const std::string name = line.substr(0, line.find(';'));
      if (name.empty()) continue;
      const auto found = byName.find(AsciiLower(name));
      if (found == byName.end()) {
        OrderDisplayFields(fields, moves);
        return false;
      }
      DisplayField& f = fields[found->second];
      f.visible = true;
      ApplyVisibleLine(f, line, name.size());
      moves.emplace_back(number, found->second);
    }
  } catch (...) {
    OrderDisplayFields(fields, moves);
    throw;
  }
  OrderDisplayFields(fields, moves);
  return true;
}

bool HasQuote(const std::string& text) { return text.find_first_of("\"'") != std::string::npos; }

// What ApplyOnce makes of the lines DescribeFields writes, without writing them out and
// reading them back, as every open of a data file without VisibleFields would: each field
// shown in the order of its definition, an empty label set to the name. False, nothing
// changed, where a line would not read back as written: a name that is empty or holds ";",
// a quote in a label, mask or shown format, two fields of one name.
bool ShowAsDescribed(DisplayFieldList& fields) {
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const DisplayField& f : fields) {
    if (f.name.empty() || f.name.find(';') != std::string::npos || HasQuote(f.label) || HasQuote(f.editMask) ||
        (IsNumericOrDate(f.type) && HasQuote(f.displayFormat)))
      return false;
    names.push_back(AsciiLower(f.name));
  }
  std::sort(names.begin(), names.end());
  if (std::adjacent_find(names.begin(), names.end()) != names.end()) return false;
  // Fields just made are in the order of their definitions: no sort moves them.
  const auto byDefinition = [](const DisplayField& a, const DisplayField& b) { return a.definition < b.definition; };
  if (!std::is_sorted(fields.begin(), fields.end(), byDefinition))
    std::stable_sort(fields.begin(), fields.end(), byDefinition);
  for (DisplayField& f : fields) {
    f.visible = true;
    if (f.label.empty()) f.label = f.name;
  }
  return true;
}

}  // namespace

DisplayFieldList CreateDataSetFields(const std::vector<db::FieldDef>& definitions, const std::vector<std::string>& virtualLines) {
  DisplayFieldList fields;
  fields.reserve(definitions.size() + virtualLines.size());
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
  ordered.reserve(fields.size());
  for (const DisplayField& f : fields) ordered.push_back(&f);
  const auto byDefinition = [](const DisplayField* a, const DisplayField* b) { return a->definition < b->definition; };
  if (!std::is_sorted(ordered.begin(), ordered.end(), byDefinition))
    std::stable_sort(ordered.begin(), ordered.end(), byDefinition);
  lines.reserve(lines.size() + ordered.size());
  for (const DisplayField* f : ordered) {
    // One line in one piece: a data file's open describes every field of it.
    const std::string_view format = IsNumericOrDate(f->type) ? std::string_view(f->displayFormat) : std::string_view();
    const std::string& label = f->label.empty() ? f->name : f->label;
    const std::string width = std::to_string(f->displayWidth);
    std::string& line = lines.emplace_back();
    line.reserve(f->name.size() + label.size() + f->editMask.size() + format.size() + width.size() + 10);
    line.append(f->name).append(";\"").append(label).append("\";\"").append(f->editMask).append("\";\"");
    line.append(format).append("\";").append(width);
  }
}

void ApplyVisibleFields(DisplayFieldList& fields, std::vector<std::string>& lines) {
  if (lines.empty()) {
    DescribeFields(fields, lines);
    if (ShowAsDescribed(fields)) return;
  }
  if (ApplyOnce(fields, lines)) return;
  lines.clear();
  DescribeFields(fields, lines);
  if (ShowAsDescribed(fields)) return;
  ApplyOnce(fields, lines);
}

}  // namespace kv
