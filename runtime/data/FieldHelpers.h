// Helpers that data files, record buffers and the record services share: the directory of
// an alias, a guarded open, a field list cut into names, and the copy of a data file's
// structure into a record buffer.
#pragma once

#include "db/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TComponent;
}

namespace kv {

class TDataFile;
class TMemField;
class TSatz;

// The display-text switch (off by default): while it is on, field references are expanded
// with the fields' display texts instead of their plain texts. Line code turns it on while it
// evaluates a value for the printer component. Scopes nest.
bool DisplayTextsOn();
class DisplayTextSwitch {
public:
  DisplayTextSwitch();
  ~DisplayTextSwitch();
  DisplayTextSwitch(const DisplayTextSwitch&) = delete;
  DisplayTextSwitch& operator=(const DisplayTextSwitch&) = delete;
};

// A value as a display format shows it: FormatFloat for numbers, FormatDateTime for dates
// and times; without a format, and for other types, the plain text.
std::string DisplayTextOf(db::TFieldType type, const db::Value& value, std::string_view displayFormat);
// A record buffer's field with the display format its VisibleFields give it.
std::string DisplayTextOf(const TMemField& field);

// A text holding a backslash comes back unchanged, an empty one empty; otherwise the alias's
// "PATH" with a trailing backslash. Raises the engine's error for an unknown alias.
std::string AliasToPath(std::string_view aliasOrPath);

// True when opening raised nothing; the error is swallowed.
bool TryOpenDataSet(TDataFile& file);

// The names of a field list: ';' and ',' part them, blanks are dropped.
std::vector<std::string> SplitFieldList(const std::string& text);

// Gives the buffer the structure of the data file of that name on the definitions form:
// one "<name>;<type word>;<size>" line per field whose type has a word. DataFileName becomes
// the source name and the field cache is cleared.
// Components of other layers may give a structure too (the telnet GUI its input fields): a
// source answers with the lines for the record of that name, or none for a component that is
// not its kind.
using RecordStructureSource =
    std::function<std::optional<std::vector<std::string>>(vcl::TComponent& source, const std::string& recordName)>;
void AddRecordStructureSource(RecordStructureSource source);
void SetRecordStructureFrom(std::string_view sourceName, TSatz& buffer);

// The record buffer's VisibleFields applied to its fields; an empty or stale list is
// rewritten to describe every field.
void ApplyVisibleFieldsOf(TSatz& buffer);

// Plugs SetRecordStructureFrom into the record buffer's "structurefrom" and
// ApplyVisibleFieldsOf into its VisibleFields.
void PlugFieldHelpers();

}  // namespace kv
