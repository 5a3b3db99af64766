/*
 * Computes record fields from lines of the form field=expression. References are first replaced by
 * value texts, {NAME} from the record itself and then $NAME$ through the field cache, and the
 * resulting text is evaluated according to the target field's type. Each result is stored at once,
 * so a later line reads what an earlier one assigned.
 */
#include "data/FieldFormulas.h"

#include "base/AnsiCase.h"
#include "core/ExpressionEvaluator.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/FieldHelpers.h"
#include "data/MemDataSet.h"
#include "data/RecordDataSet.h"
#include "vcl/PropAccess.h"

#include <cmath>

namespace kv {

namespace {

[[noreturn]] void Missing(const std::string& name) {
  throw RuntimeError("Feld " + base::AnsiUpperCase(name) + " nicht gefunden");
}

// With the display-text switch on, a field's display text stands for its plain text.
std::string ValueTextOf(db::TFieldType type, const db::Value& value, std::string_view displayFormat) {
  // Booleans are settled before the display switch is looked at, so a display format never changes
  // their marker; null counts as false.
  if (type == db::ftBoolean) return BoolToMarker(!value.IsNull() && value.AsBool());
  const std::string text = DisplayTextsOn() ? DisplayTextOf(type, value, displayFormat) : ValueText(type, value);
  // The quotes let JoinedText tell blanks and plus signs of the value from those of the formula.
  if (db::IsTextType(type)) return "\"" + text + "\"";
  // An empty operand would leave a gap in the arithmetic: {A}+1 becomes 0+1.
  if (text.empty() && (db::IsIntegerType(type) || db::IsFloatType(type))) return "0";
  return text;
}

// Replaces every pair of open and close marks by the value text that name gives.
template <class Lookup>
std::string ReplacePairs(std::string text, char open, char close, Lookup&& valueOf) {
  for (;;) {
    const auto start = text.find(open);
    if (start == std::string::npos) return text;
    const auto end = text.find(close, start + 1);
    // In 1+{A} start is 2 and end is 4, so the name is one character long and three characters are
    // replaced. Without a closing mark the name runs to the end of the text, and all of that is
    // replaced.
    const std::string name = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    text.replace(start, end == std::string::npos ? std::string::npos : end - start + 1, valueOf(name));
  }
}

// Characters outside double quotes, the text scanned from its end, kept unless drop says.
std::string DropOutsideQuotes(const std::string& text, char drop) {
  std::string out;
  bool inside = false;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (*it == '"') inside = !inside;
    if (!inside && *it == drop) continue;
    out.insert(out.begin(), *it);
  }
  return out;
}

// Plus signs go before blanks, and the quotes last, since both passes need them: "a b" + "c"
// becomes "a b""c" and then a bc.
std::string JoinedText(const std::string& expanded) {
  std::string text = DropOutsideQuotes(DropOutsideQuotes(expanded, '+'), ' ');
  std::string out;
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

}  // namespace

std::string ExpandFieldReferences(const RecordDataSet& record, std::string_view expression) {
  std::string text = ReplacePairs(std::string(expression), '{', '}', [&](const std::string& name) {
    const int at = record.FindField(name);
    if (at < 0) Missing(name);
    return ValueTextOf(record.FieldDefAt(at).type, record.Get(at), record.DisplayFormatAt(at));
  });
  return ReplacePairs(std::move(text), '$', '$', [&](const std::string& name) {
    TMemField* field = TheFieldCache().GetFieldsByName(name);
    if (!field) Missing(name);
    return ValueTextOf(field->Type(), field->Value(), field->DisplayFormat());
  });
}

void AssignFieldValues(RecordDataSet& record, const std::vector<std::string>& formulas) {
  for (const std::string& line : formulas) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string name;
    for (char c : line.substr(0, equals))
      if (c != ' ') name += c;
    const int at = record.FindField(name);
    const std::string expanded = ExpandFieldReferences(record, std::string_view(line).substr(equals + 1));
    // An unknown target is skipped only after the expansion, so a missing reference raises even on
    // such a line.
    if (at < 0) continue;
    const db::TFieldType type = record.FieldDefAt(at).type;
    bool ok = false;
    // Booleans are excluded here so that they reach the condition branch below.
    if (db::IsIntegerType(type) && type != db::ftBoolean) {
      const long double v = vcl::RoundHalfEven(EvaluateArithmetic(expanded, ok));
      record.Set(at, db::Value::Int(static_cast<std::int64_t>(v)));
    } else if (type == db::ftFloat || type == db::ftCurrency) {
      record.Set(at, db::Value::Float(static_cast<double>(EvaluateArithmetic(expanded, ok))));
    } else if (type == db::ftBoolean) {
      record.Set(at, db::Value::Bool(EvaluateCondition(expanded)));
    } else if (type == db::ftString) {
      record.Set(at, db::Value::Text(JoinedText(expanded)));
    }
  }
}

}  // namespace kv
