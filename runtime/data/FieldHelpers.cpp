/*
 * Helpers between record buffers, data files and queries: they turn field values into text,
 * resolve aliases to paths, split field lists, and carry structure and display settings into a
 * buffer. A structure travels as name;type word;size lines, read from a query, a data file or a
 * registered source and handed to the buffer. PlugFieldHelpers connects the structure and display
 * functions to the hooks of TSatz.
 */
#include "data/FieldHelpers.h"

#include "core/Finder.h"

#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/FieldDisplay.h"
#include "data/Query.h"
#include "data/RecordBuffer.h"
#include "data/V3DataFile.h"
#include "base/DateTime.h"
#include "db/FieldFormat.h"

namespace kv {

namespace {
// A count instead of a flag, so switches may nest: with two alive, destroying the inner one leaves
// 1 and display texts stay on.
int g_displayTexts = 0;
}  // namespace

bool DisplayTextsOn() { return g_displayTexts > 0; }
DisplayTextSwitch::DisplayTextSwitch() { ++g_displayTexts; }
DisplayTextSwitch::~DisplayTextSwitch() { --g_displayTexts; }

std::string DisplayTextOf(db::TFieldType type, const db::Value& value, std::string_view displayFormat) {
  // Without a format, and for nulls and booleans, the plain text stands; the formatting calls
  // below thus only see values that are not null.
  if (displayFormat.empty() || value.IsNull() || type == db::ftBoolean) return ValueText(type, value);
  if (db::IsDateTimeType(type)) return base::FormatDateTime(displayFormat, value.AsFloat());
  if (db::IsFloatType(type) || db::IsIntegerType(type)) return db::FormatFloat(displayFormat, value.AsFloat());
  return ValueText(type, value);
}

std::string DisplayTextOf(const TMemField& field) {
  if (field.DisplayFormat().empty()) return field.AsText();
  return DisplayTextOf(field.Type(), field.Value(), field.DisplayFormat());
}

std::string AliasToPath(std::string_view aliasOrPath) {
  // A backslash marks a path, which is returned as given, with no closing backslash added. Only a
  // name without one is looked up as an alias, and its PATH gets the closing backslash: D:\Kv
  // becomes D:\Kv\.
  if (aliasOrPath.find('\\') != std::string_view::npos) return std::string(aliasOrPath);
  if (aliasOrPath.empty()) return {};
  std::string path = EngineSession().Alias(aliasOrPath).Param("PATH");
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

bool TryOpenDataSet(TDataFile& file) {
  try {
    file.SetActive(true);
    return true;
  } catch (const std::exception&) {
    // Only exceptions derived from std::exception count as a failed open; others pass through to
    // the caller.
    return false;
  }
}

// Blanks are dropped even inside a name and empty parts are skipped: "A; B,,C D" gives A, B and
// CD.
std::vector<std::string> SplitFieldList(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ';' || c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

namespace {

std::vector<std::string> StructureLines(RecordDataSet& records) {
  std::vector<std::string> lines;
  for (int i = 0; i < records.FieldCount(); ++i) {
    const db::FieldDef& def = records.FieldDefAt(i);
    const std::string word = db::FieldTypeName(def.type);
    if (!word.empty()) lines.push_back(def.name + ";" + word + ";" + std::to_string(def.size));
  }
  return lines;
}

// "<name>;<type word>;<size>" for every field of the file whose type has a word; the
// fields of a version-3 file's definition lines: alpha fields of their length, numbers "num".
std::vector<std::string> StructureLines(TDataFile& file) {
  std::vector<std::string> lines;
  // The file has to be open before its fields can be read, and it stays open afterwards.
  if (!file.Active()) file.SetActive(true);
  // Tested first because a version-3 file is a TDataFile too, but its lines come from its reader's
  // definitions and not from Records().
  if (auto* v3 = dynamic_cast<TKV3DataFile*>(&file)) {
    for (const TFieldDef& def : v3->Reader().FieldDefs())
      lines.push_back(def.name + (def.isAlpha ? ";alpha;" + std::to_string(def.length) : std::string(";num;0")));
    return lines;
  }
  return StructureLines(file.Records());
}

// A query is opened with its parameters, as the module's "Aktiv" would.
std::vector<std::string> StructureLines(TKVQuery& query) {
  if (!query.Query() || !query.Query()->Active()) query.SetActive(true);
  return StructureLines(query.Records());
}

}  // namespace

namespace {

// The list is created on first use, so a source can be registered during static initialisation,
// whatever the order of the units.
std::vector<RecordStructureSource>& StructureSources() {
  static std::vector<RecordStructureSource> sources;
  return sources;
}

std::optional<std::vector<std::string>> OtherStructure(vcl::TComponent* source, const std::string& recordName) {
  if (source == nullptr) return std::nullopt;
  // Sources are asked in the order of their registration and the first that returns a value wins,
  // even if its list of lines is empty.
  for (const RecordStructureSource& s : StructureSources())
    if (auto lines = s(*source, recordName)) return lines;
  return std::nullopt;
}

}  // namespace

void AddRecordStructureSource(RecordStructureSource source) { StructureSources().push_back(std::move(source)); }

// Finds the component by name, takes its field lines into the buffer and notes the name as the
// buffer's data file name. When nothing supplies lines it raises, with the buffer's structure, its
// file name and the cache untouched.
void SetRecordStructureFrom(std::string_view sourceName, TSatz& buffer) {
  vcl::TComponent* source = FindDefinitionComponent(sourceName);
  // A component of a program's form (the telnet GUI) is looked for on the forms too.
  if (source == nullptr && !StructureSources().empty())
    if (TFinder* finder = Finder()) source = finder->FindComponentOnForms(sourceName);
  if (auto* query = dynamic_cast<TKVQuery*>(source)) {
    buffer.SetFieldDescLines(StructureLines(*query));
  } else if (auto* file = dynamic_cast<TDataFile*>(source)) {
    buffer.SetFieldDescLines(StructureLines(*file));
  } else if (auto lines = OtherStructure(source, buffer.Name())) {
    buffer.SetFieldDescLines(std::move(*lines));
  } else {
    throw RuntimeError("Komponente " + std::string(sourceName) + " nicht gefunden");
  }
  buffer.SetDataFileName(std::string(sourceName));
  // The cache holds pointers to the buffers' fields, so it is emptied once the new structure is in
  // place.
  ClearFieldCache();
}

namespace {

void SetLines(vcl::TStrings& target, const std::vector<std::string>& lines) {
  target.Clear();
  for (const std::string& line : lines) target.Add(line);
}

}  // namespace

// Builds the display list afresh from the buffer's current fields, without calculated ones, so
// nothing of an earlier list survives except what the visible-field lines say. A width that is no
// number raises before lines or formats are written back.
void ApplyVisibleFieldsOf(TSatz& buffer) {
  std::vector<db::FieldDef> defs;
  for (int i = 0; i < buffer.DataSet().FieldCount(); ++i) defs.push_back(buffer.DataSet().Field(i).Def());
  buffer.DisplayFields() = CreateDataSetFields(defs, {});
  std::vector<std::string> lines = LinesOf(*buffer.VisibleFields());
  const std::vector<std::string> before = lines;
  ApplyVisibleFields(buffer.DisplayFields(), lines);
  // The lines differ when an empty list was filled in or a stale one rewritten; only then is the
  // buffer's own list replaced.
  if (lines != before) SetLines(*buffer.VisibleFields(), lines);
  // Each format goes to the record field as well, where DisplayTextOf reads it. An empty one is
  // copied too, which clears a format the lines no longer give.
  for (const DisplayField& shown : buffer.DisplayFields())
    if (TMemField* field = buffer.DataSet().FindField(shown.name)) field->SetDisplayFormat(shown.displayFormat);
}

void PlugFieldHelpers() {
  TSatz::ApplyVisibleFieldsHook = &ApplyVisibleFieldsOf;
  TSatz::StructureFromHook = [](TSatz& buffer, const std::string& lowerName) { SetRecordStructureFrom(lowerName, buffer); };
}

}  // namespace kv
