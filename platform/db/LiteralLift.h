// Internal: the values a module wrote into an UPDATE, DELETE or INSERT text, lifted out so
// that texts differing only in those values share one translation and one prepared
// statement. Lifted are only values whose meaning cannot change by being bound:
//   a text or a plain number compared with a column ("X = 'A'", "X >= 12.5", "SET X = 3")
//   a text or a plain number standing alone in an INSERT's VALUES list
// never an empty text, a date-like or logical text (the translator rewrites those by the
// column's type), a number of more than 18 digits, or a value in a text that has
// parameters of its own.
#pragma once

#include "db/SqlTokens.h"
#include "db/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct LiftedLiterals {
  std::string shape;            // the text with a mark for every lifted value
  std::vector<std::size_t> at;  // the lifted values' indices in sqltok::Tokenize(sql), in order
  std::vector<Value> values;    // their values, in the same order
};

// Null when the text has no value to lift (or cannot be read: the translator reports that).
// One pass over the text without copying its tokens: a statement run per row is lifted for
// the lookup of its shape, and only a shape not seen before needs the tokens themselves.
std::optional<LiftedLiterals> LiftLiterals(std::string_view sql);

}  // namespace db
