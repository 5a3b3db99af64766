// The rebuild of every index of the tables in a directory database, one table after the
// other, each opened exclusively.
#pragma once

#include <string>

namespace db {
class Session;
class TableCursor;
}  // namespace db
namespace vcl {
class TStrings;
}

namespace reindex {

// Rebuilds all indexes of the open table; the engine's error passes on.
void RegenerateTableIndexes(db::TableCursor& table);

// Every table of the directory's database, in the engine's order: opened exclusively, its
// name added to log (when given), its indexes rebuilt, closed. The first error ends the run
// at that table. A directory without a database file has no tables: none is made for it.
void RegenerateAllIndexes(db::Session& session, const std::string& directory, vcl::TStrings* log);

}  // namespace reindex
