// Internal: the values a module wrote into an UPDATE, DELETE or INSERT text (and, where the
// caller asks, a SELECT), lifted out so that texts differing only in those values share one
// translation and one prepared statement. Lifted are only values whose meaning cannot change by being bound:
//   a text or a plain number compared with a column ("X = 'A'", "X >= 12.5", "SET X = 3")
//   a text or a plain number standing alone in an INSERT's VALUES list
// never an empty text, a date-like or logical text (the translator rewrites those by the
// column's type), a number of more than 18 digits, or a value in a text that has
// parameters of its own.
#pragma once

#include "db/SqlTokens.h"
#include "db/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// Which texts are lifted: SQLite's queries keep their values written in (its planner reads
// them); a server prepares every text, so there selects share their shapes too.
enum class LiftedStatements { Writes, WritesAndSelects };

struct LiftedLiterals {
  std::string shape;               // the text with a mark for every lifted value
  std::vector<std::size_t> at;     // the lifted values' indices in sqltok::Tokenize(sql), in order
  std::vector<Value> values;       // their values, in the same order
  std::vector<std::size_t> marks;  // where each value's mark begins in shape
  // Each value's place in the text lifted (offset, length), as written there.
  std::vector<std::pair<std::size_t, std::size_t>> written;
  // A kept shape's own number (LiftedShapes), never the same for two of them: a caller that
  // keeps something per shape finds it by this without hashing the shape's text. 0: none.
  std::uint64_t serial = 0;
};

// Null when the text has no value to lift (or cannot be read: the translator reports that).
// One pass over the text without copying its tokens: a statement run per row is lifted for
// the lookup of its shape, and only a shape not seen before needs the tokens themselves.
std::optional<LiftedLiterals> LiftLiterals(std::string_view sql,
                                           LiftedStatements kinds = LiftedStatements::Writes);

// The shapes lifted last, so that a text of one of them is lifted without a scan of its
// tokens: a module that runs one statement per row writes the same text around other
// values. The text is compared with the shape's parts between the marks and each value is
// read by the scanner's rule for one string or number token and tested as LiftLiterals tests
// it; the result is what LiftLiterals gives. That holds because the parts scan to the same
// tokens in both texts (no token of the scanner reaches into a literal that follows or
// precedes it), every place LiftLiterals binds has only such parts for neighbours, and a
// value that fails its test sends the text to LiftLiterals, which then finds another shape.
class LiftedShapes {
public:
  explicit LiftedShapes(LiftedStatements kinds = LiftedStatements::Writes) : m_kinds(kinds) {}
  std::optional<LiftedLiterals> Lift(std::string_view sql);
  // Lift without a copy of the shape: the kept shape itself (shape, at, marks and serial; its
  // values and written empty), good until the next call, and the values and their places
  // into the caller's vectors, whose buffers serve the next text. Null where Lift gives none.
  const LiftedLiterals* LiftInto(std::string_view sql, std::vector<Value>& values,
                                 std::vector<std::pair<std::size_t, std::size_t>>& written);

private:
  static constexpr std::size_t kShapes = 4;  // a run alternating a few statements
  bool Match(const LiftedLiterals& kept, std::string_view sql, std::vector<Value>& values,
             std::vector<std::pair<std::size_t, std::size_t>>& written) const;
  LiftedStatements m_kinds;
  std::vector<LiftedLiterals> m_shapes;  // the last one used first; values are not kept
};

}  // namespace db
