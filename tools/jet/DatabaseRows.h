// The rows of the table of tables (Database.db) and the layouts of the tables that the
// database update leaves to the installation, written from the data dictionary: for each
// data file the tables list names, its component name upper-cased, the number of key fields,
// its table, its alias and one line per field of its record buffer, "NAME type" in the
// column vocabulary of the update's statements:
//
//   Zeile ROVAZAD_DATEI 3 FA_DATEI TOVDATEN      a row of Database.db
//   FA_D_NUMMER Integer
//   FA_D_SUCHKODE varchar(8)
//   …                                             (an empty line ends the entry)
//   Tabelle DATABASE_DATEI 1 Database.db TOVDATEN a table the installation creates itself
//
// The tables list: one data file a line, "<component> <key fields> [Tabelle]", in the order
// of the rows; "#" starts a comment.
#pragma once

#include <string>
#include <string_view>

#include "jet/FormOutline.h"

namespace kv::jet {

// Raises JetError for a data file or record the dictionary lacks, a field type outside the
// map or a malformed tables list.
std::string WriteDatabaseRows(const OutlineComponent& definitions, std::string_view tablesList);

// The column type of a dictionary field: "alpha;30" gives "varchar(30)"; empty when the type
// word has no column type.
std::string ColumnTypeOf(std::string_view typeWord, std::string_view length);

}  // namespace kv::jet
