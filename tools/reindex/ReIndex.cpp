#include "ReIndex.h"

#include "db/Database.h"
#include "db/Session.h"
#include "db/TableCursor.h"
#include "vcl/Strings.h"

namespace reindex {

void RegenerateTableIndexes(db::TableCursor& table) { table.RegenerateIndexes(); }

void RegenerateAllIndexes(db::Session& session, const std::string& directory, vcl::TStrings* log) {
  if (!db::Session::DirectoryHoldsDatabase(directory)) return;
  db::Database& database = session.OpenDatabase(directory);
  for (const std::string& name : database.TableNames()) {
    db::TableCursor table(session, directory, name);
    table.SetExclusive(true);
    table.Open(false);
    if (log) log->Add(name);
    RegenerateTableIndexes(table);
    table.Close();
  }
}

}  // namespace reindex
