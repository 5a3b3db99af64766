// Formulas of calculated fields: lines "<field>=<expression>" whose expression refers to
// fields of the same record as {NAME} and to any named field as $NAME$. The references are
// replaced by value texts and the expression evaluated by the field's kind: integers and
// floating-point numbers arithmetically, booleans as a condition, texts by joining.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class RecordDataSet;

// Evaluates every line into its field, in order. A reference to a field that does not exist
// raises "Feld <NAME> nicht gefunden" and ends the assignment (earlier lines stay assigned).
void AssignFieldValues(RecordDataSet& record, const std::vector<std::string>& formulas);

// The expression with every {NAME} (a field of record) and $NAME$ (a named field of the
// field cache) replaced by its value text: "#t#"/"#f#" for booleans, a string in double
// quotes, "0" for an empty number, else the plain text.
std::string ExpandFieldReferences(const RecordDataSet& record, std::string_view expression);

}  // namespace kv
