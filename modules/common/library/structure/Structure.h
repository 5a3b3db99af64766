// The table-structure compare: the reading of structure descriptions (Database.db's memo
// lines) and of live columns, their comparison, and the statement lines built from it. The
// update program tovupddb and the main menu's check of the local tables use it. No service
// is called here: a module hands texts in and puts the lines it gets back into its lists.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::structure {

// Windows-1252 upper case, as the string manager's "SchreibeGross" writes it.
std::string Upper(std::string_view text);

// The name of a structure or live line: the text before its first blank, upper-cased.
std::string LineName(std::string_view line);

// The column type of a live field by its type word and FieldSize; nothing for a type
// outside the map (binary, formatted memo, OLE ...).
std::optional<std::string> LiveColumnType(std::string_view typeWord, int fieldSize);

// A column name the statements may carry as it stands: an ASCII letter, then ASCII letters,
// digits and "_", at most 31 characters in all (the longest name Firebird takes).
constexpr std::size_t kMaxColumnName = 31;
bool ValidColumnName(std::string_view name);

// A description line that the statements may carry: a valid column name, one blank, and a
// column type of the map's vocabulary. Anything else is refused before a table is touched.
bool ValidDescriptionLine(std::string_view line);

// The declared length of a "varchar(n)" column type; nothing for another type.
std::optional<int> VarcharLength(std::string_view columnType);

// The table name up to its first "." (all of it without one).
std::string TableWithoutExtension(std::string_view tableName);

// What the comparison of the live lines with the description leaves.
struct StructureDiff {
  std::vector<std::string> add;    // description lines the table lacks, as stored
  std::vector<std::string> drop;   // live lines the description does not list, upper-cased
  std::vector<std::string> widen;  // description lines of text fields the table holds shorter
};
StructureDiff Compare(const std::vector<std::string>& live, const std::vector<std::string>& description);

std::vector<std::string> AddStatement(const std::string& table, const std::vector<std::string>& lines);
std::vector<std::string> DropStatement(const std::string& table, const std::vector<std::string>& liveLines);
// "Alter Table T", " alter NAME type varchar(n)", ", alter ...": widening only.
std::vector<std::string> WidenStatement(const std::string& table, const std::vector<std::string>& lines);

// The names of the key fields: the first keyCount lines, at least the first one.
std::vector<std::string> KeyNames(const std::vector<std::string>& description, int keyCount);
std::vector<std::string> CreateStatement(const std::string& table, const std::vector<std::string>& description,
                                         int keyCount);
// One index per key field named after it; unique for the fields that identify a row alone.
std::vector<std::string> IndexStatement(const std::string& table, const std::string& keyName);
bool UniqueKeyField(std::string_view name);

// Splits a memo text into its lines (CR LF, LF or CR); no line for a closing line end.
std::vector<std::string> TextLines(std::string_view text);

// A TOV.INI key: the upper-cased line begins with it. The value is the piece of `source`
// (the line upper-cased or as read) after the key, cut to `length`, without surrounding
// blanks; nothing when the line does not begin with the key.
std::optional<std::string> IniValue(std::string_view upperLine, std::string_view source, std::string_view key,
                                    std::size_t length);

// The messages for a table the check leaves as it is, each ending in "Die Datei bleibt
// unverändert.": `described` is the data file and its display name ("PLZ_DATEI
// (Postleitzahl-Datei)"), `display` the display name alone.
std::string NoDescriptionRow(const std::string& described, const std::string& table);
std::string EmptyDescription(const std::string& described, const std::string& table);
std::string InvalidDescriptionLine(const std::string& described, const std::string& table, const std::string& line);
std::string TableNotOpened(const std::string& table, const std::string& display, const std::string& failure);
std::string UnknownFieldType(const std::string& table, const std::string& display, const std::string& field);

}  // namespace kvlib::structure
