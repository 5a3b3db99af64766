// The installation step before the first database update: it loads the rows of the table of
// tables into the metafile alias and creates the tables the update's walk leaves out, from the
// rows kvjet wrote from the data dictionary (jet/DatabaseRows.h): Database.db itself and the
// logo tables in their aliases, and the two local tables PR_STATI and PR_Feld under the local
// alias, each with a primary key over its key fields and one index per key field, named
// after it. A table that is already there is kept as it is; the rows of Database.db are
// replaced by the delivered ones.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/Session.h"
#include "db/Types.h"

namespace kv::install {

class InstallError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TableEntry {
  bool row = false;       // a row of Database.db ("Zeile"), else a table of its own ("Tabelle")
  std::string dataFile;   // the data file's component name, upper case
  int keyCount = 0;
  std::string table;      // the data file's table name ("PR_STATI.db")
  std::string alias;      // the dictionary's alias, TOVDATEN or TOVLOKAL
  std::vector<std::string> lines;  // "NAME type", in field order
};

// Raises InstallError naming the line of a malformed entry.
std::vector<TableEntry> ReadTableEntries(std::string_view text);

// The table of an entry: every line's column type (ParseColumnType), the primary key over
// the first keyCount fields (at least the first) and one index per key field. Raises
// InstallError for a line without a blank or with a type no field answers to.
db::TableDef TableDefOf(const TableEntry& entry);

// Where the installation puts things: the dictionary's TOVDATEN goes to shared, TOVLOKAL to
// local, Database.db to metafile.
struct Aliases {
  std::string metafile = "TOVDATEN";
  std::string shared = "TOVDATEN";
  std::string local = "TOVLOKAL";
};

// Every step is checked before the first table is touched (a bad entry changes nothing).
// Returns the tables it created, as "<alias>:<table>".
std::vector<std::string> Install(db::Session& session, const std::vector<TableEntry>& entries, const Aliases& aliases);

}  // namespace kv::install
