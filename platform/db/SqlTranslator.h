// The modules' SQL (the local-SQL and InterBase dialects) in each driver's own dialect.
// Works on tokens, never on the raw text, and knows the column types of the tables the
// statement names:
//   table names    "KU_DATEI.DB", KU_DATEI, ku_datei.db -> the stored name, quoted
//   column names   matched without case against the named tables, quoted as stored
//   dates          a 'dd.mm.yyyy' literal compared with (=, <>, <, >, <=, >=, BETWEEN) or
//                  inserted into a date column becomes an ISO date; in a LIKE it stays text
//   logicals       'TRUE' / 'FALSE' compared with or written to a logical field become the
//                  driver's truth values
//   INSERT         without a column list gets the table's fields (the server's tables
//                  carry a row identity column of their own)
//   LIKE           case-sensitive on both drivers (a case-insensitive column is compared
//                  in the case-sensitive collation on the server)
//   numbers        more than 18 digits become an approximate number on the server
//                  a decimal comma between the digits of a number that is compared or
//                  computed with ("= 12,5") is refused with SqlError, not read as a list
// Strings, comments and parameters pass unchanged.
#pragma once

#include "db/SqlTokens.h"
#include "db/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace db {

enum class SqlDialect { Sqlite, Firebird };

// The definition of a table by a name as written (null when there is none).
using TableLookup = std::function<std::optional<TableDef>(std::string_view name)>;

// Throws DbError SqlError for text that cannot be read (an open string or name).
std::string TranslateSql(std::string_view sql, SqlDialect dialect, const TableLookup& lookup);

// The statement's tokens translated with the tokens at `at` (values, LiteralLift.h) written as
// "?" parameters; null when a rewrite would have changed one of them (the value then
// belongs in the text).
std::optional<std::string> TranslateWithParameters(std::vector<sqltok::Token> tokens, const std::vector<std::size_t>& at,
                                                   SqlDialect dialect, const TableLookup& lookup);

}  // namespace db
