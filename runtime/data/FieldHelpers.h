// Helpers that data files, record buffers and the record services share: the directory of
// an alias, a guarded open, a field list cut into names, and the copy of a data file's
// structure into a record buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class TDataFile;
class TSatz;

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
void SetRecordStructureFrom(std::string_view sourceName, TSatz& buffer);

// The record buffer's VisibleFields applied to its fields; an empty or stale list is
// rewritten to describe every field.
void ApplyVisibleFieldsOf(TSatz& buffer);

// Plugs SetRecordStructureFrom into the record buffer's "structurefrom" and
// ApplyVisibleFieldsOf into its VisibleFields.
void PlugFieldHelpers();

}  // namespace kv
