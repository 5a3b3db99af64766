// What every driver's connection shares: table names given as modules write them.
#include "db/Driver.h"

#include "db/Collation.h"
#include "db/DbError.h"

namespace db {

std::string TableText(std::string_view table) { return "Tabelle \"" + std::string(table) + "\""; }

std::string BareTableName(std::string_view name) {
  const auto sep = name.find_last_of("/\\");
  if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
  if (name.size() > 3 && SameText(name.substr(name.size() - 3), ".db")) name.remove_suffix(3);
  return std::string(name);
}

std::optional<std::string> Connection::ResolveTableName(std::string_view name) {
  const std::string bare = BareTableName(name);
  for (auto& t : TableNames())
    if (SameText(t, bare)) return t;
  return std::nullopt;
}

std::string Connection::RequireTable(std::string_view name) {
  if (auto t = ResolveTableName(name)) return *t;
  throw DbError(DbErrorCode::TableNotFound, TableText(BareTableName(name)) + " existiert nicht");
}

}  // namespace db
