// What the repair decides from texts and numbers alone: the column type of a field, the
// lines of its statements and the texts of its log. No service is called here; names reach
// these functions already quoted by the caller (kvmod::sql::QuoteName).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace repair {

// The temporary table the rows are copied into, as the statements and the table list name it.
inline constexpr const char* kTempTable = "XXXX$$";

// The repair's column type of a field by its type word and FieldSize: the update's map
// (kvlib::structure::LiveColumnType), but "Money" for a currency field. Nothing for a type
// outside the map (binary, formatted memo, OLE ...).
std::optional<std::string> ColumnType(std::string_view typeWord, int fieldSize);

// Whether a listed table is the temporary table (case and extension aside).
bool IsTempTable(std::string_view listedName);

struct Column {
  std::string name;  // quoted
  std::string type;
};
// "create table <temp> (" + the column list; with keys ",primary Key (" + the first keyCount
// names joined by ", " and "))", without them ")".
std::vector<std::string> CreateStatement(std::string_view tempTable, const std::vector<Column>& columns, int keyCount);
std::string IndexStatement(std::string_view tempTable, std::string_view quotedField);
std::string CountStatement(std::string_view quotedTable);

// Log lines; dateTime is the System's DateTime text.
std::string StartedLine(std::string_view dateTime);
std::string ReadErrorLine(int record, std::string_view message, std::string_view dateTime);
std::string WriteErrorLine(int record, std::string_view message, std::string_view dateTime);
std::string InterruptedLine(std::string_view message, std::string_view dateTime);
std::string FinishedLine(std::string_view dateTime);
std::string TableTestLine(std::string_view message, int record, std::string_view dateTime);
// A line of the error file: the message, a blank, the record number, CR LF.
std::string ErrorFileLine(std::string_view message, int record);

// The question when fewer rows were copied than the old table holds.
std::string CountQuestion(int oldCount, int copied);

}  // namespace repair
