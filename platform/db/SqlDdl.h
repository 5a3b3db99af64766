// Definition statements of the modules' SQL read into engine calls, so that every driver
// creates, alters and indexes a table its own way (collations, row identity, per-table
// index names) whatever SQL the module wrote:
//   CREATE TABLE t (col type [NOT NULL] [PRIMARY KEY], ... [, PRIMARY KEY (a, b)])
//   CREATE [UNIQUE] [ASC[ENDING] | DESC[ENDING]] INDEX name ON t (a, b)
//   ALTER TABLE t ADD [COLUMN] col type, ADD col type, DROP [COLUMN] col, ...
//                 ALTER [COLUMN] col TYPE varchar(n)   (a text field made longer)
//   DROP TABLE t          DROP INDEX t.name  or  DROP INDEX name
// Column types are the words of ParseColumnType ("varchar( 8)", "Money", "Blob(10,1)").
// An index made by SQL is case-sensitive, as local SQL makes it; the case-insensitive key
// field indexes are those of the engine's CreateTable with AddKeyFieldIndexes.
#pragma once

#include "db/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct AlterClause {
  bool add = false;
  FieldDef field;  // add: the new field; drop: its name only; widen: the name and its new type
  bool widen = false;  // not add: a text field takes the longer size of `field`
};

struct DdlCommand {
  enum class Kind { CreateTable, CreateIndex, AlterTable, DropTable, DropIndex };
  Kind kind = Kind::CreateTable;
  std::string table;      // as written; empty for DROP INDEX without a table
  TableDef definition;    // CreateTable
  IndexDef index;         // CreateIndex; DropIndex: its name
  std::vector<AlterClause> clauses;  // AlterTable, in the order written
};

// The command of a definition statement; nullopt for any other statement. Throws DbError
// SqlError, naming what it could not read, for a malformed one.
std::optional<DdlCommand> ParseDdl(std::string_view sql);

}  // namespace db
