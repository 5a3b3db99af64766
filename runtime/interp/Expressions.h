// Operand lines of line code: references marked by pairs of delimiters are replaced by the
// value texts of what they name, and the result goes to the text evaluators.
//
//   "@name@"                 indirection through an alpha local or text field   (EvaluateOperand)
//   "°name[i,j]°"            array element "name" / "name_i<k>", row-major     (ReplaceArrayElements)
//   "$name$"                 procedure local, form local, field          EvaluateExpression:
//   "´property^component´"   property value                              "@" once more, then
//   "§name§(from,count)"     part of a text                              these four in this
//   0x0F name(a;b) 0x0F      call of a project procedure or DLL function order
//
// A first marker inside a quoted text ends its pass (the "$" pass skips it instead and
// stops inside a property reference). What a pass inserts is final: no later pass reads a
// marker in it, so a field holding a quote, a call or a property reference stays a value.
// Only "@" and "°" insert references on purpose ("$name$", "§name§"); their "$", "@" and "§"
// stay live, and the "@" chain is bounded.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TComponent;
}

namespace kv {

// The markers of a section reference ("§name§(p)") and of a property reference
// ("´property^component´"), as Windows-1252 bytes.
constexpr char kSection = '\xA7';
constexpr char kAccent = '\xB4';

class LocalList;

// What the passes see of the running procedure.
struct ExpressionScope {
  LocalList* locals = nullptr;       // the procedure locals; the form's follow
  vcl::TComponent* form = nullptr;   // the current form: its locals, the property context
  // The call statement on a call list ("$name$", then the argument lines): its result text.
  std::function<std::string(const std::vector<std::string>& callLines)> call;
};

inline constexpr int kMaxIndirections = 64;

std::string EvaluateOperand(ExpressionScope& scope, std::string_view text);
std::string ReplaceArrayElements(ExpressionScope& scope, std::string_view text);
std::string EvaluateExpression(ExpressionScope& scope, std::string_view text);

// The chains of the statements, finality kept from pass to pass:
// "@" then "°" (an assignment's target)
std::string TargetText(ExpressionScope& scope, std::string_view text);
// "°" then EvaluateExpression (an assignment's value)
std::string ValueText(ExpressionScope& scope, std::string_view text);
// "@", "°", EvaluateExpression, then the condition evaluator ("W", "v")
bool ConditionValue(ExpressionScope& scope, std::string_view text);

// The value text of a field: "#t#"/"#f#", a text in quotes, "0" for an empty number; its
// display text while the display-text switch is on (data/FieldHelpers.h).
class TMemField;
std::string FieldValueText(const TMemField& field);

}  // namespace kv
