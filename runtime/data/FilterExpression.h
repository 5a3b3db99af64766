// Filter texts of data files. The module's German words are replaced outside quoted texts
// only (" und " by " and ", "wahr" by "true" ...: a name such as 'Müller und Sohn' stays as
// written), and the result is compiled into a predicate over a row: field names, literal
// values bound as values (never pasted into SQL), = <> < > <= >=, and, or, not, brackets.
#pragma once

#include "db/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

// The replacements " und ", " oder ", "'" → "\"", "falsch", "wahr", ignoring case, each on
// every occurrence outside texts in quotes. A doubled quote inside a text stands for the
// quote ('O''Brien', "Sagt ""ja"""), as the SQL quoting writes it.
std::string TranslateFilterText(std::string_view text);

class FilterExpression {
public:
  // Field numbers by name (-1 when absent) and the value of a field of the row deciding.
  using FieldLookup = std::function<int(std::string_view)>;
  using FieldType = std::function<db::TFieldType(int)>;
  using FieldValue = std::function<const db::Value&(int)>;

  // Raises kv::RuntimeError "Filter ungültig: <text>" or "Feld 'X' nicht gefunden".
  static FilterExpression Compile(std::string_view text, const FieldLookup& lookup, const FieldType& type);
  bool Matches(const FieldValue& value) const;

  struct Node;

private:
  std::shared_ptr<const Node> m_root;
};

}  // namespace kv
