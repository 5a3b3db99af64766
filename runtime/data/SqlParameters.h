// Named parameters of the modules' SQL (":nr") as bound values, never as text: only a
// parameter token outside strings, quoted names and comments becomes "?", and its value
// must read as one literal (a number, 'text', NULL, TRUE or FALSE), which is bound in its
// place. ":nr" and ":nr2" are two names; a ":nr" inside a literal stays text. Shared by the
// data file's SQL and the query component.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/Types.h"

namespace kv {

struct BoundSql {
  std::string sql;                // the statement with "?" for each parameter
  std::vector<db::Value> params;  // in the order of the "?"
};

// values: lower-case parameter name to the value's text as the module wrote it. A
// parameter without a value, or whose value is not one literal, raises a RuntimeError
// naming it.
BoundSql BindSqlParameters(std::string_view sql, const std::map<std::string, std::string>& values);

// The statement as the user reads it, each parameter token replaced by its value's text as
// written (trimmed); a parameter without a value keeps its token. For showing, never to run.
std::string SqlWithValues(std::string_view sql, const std::map<std::string, std::string>& values);

// The value of one parameter read as a literal: "4711", "-2.5", "'MEIER'" ('' doubled inside),
// "NULL", "TRUE"/"FALSE" (any case, blanks around allowed).
db::Value ParameterLiteral(std::string_view name, std::string_view text);

}  // namespace kv
