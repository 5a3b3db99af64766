// The 4GL's evaluator of expressions that exist only as text: calculated-field formulas and
// line-code expressions after their references were replaced by value texts. Name lookup and
// reference replacement are not here (line code does them before it calls in).
//
// Design: textual reduction. An operator is found, its two operands are cut out of the text,
// the result is computed, written back as text with base::FloatToStr (blanks removed) at the
// place of the left operand, and the loop goes on until one value is left. So every
// intermediate result carries the class library's 15 significant digits.
//
//   EvaluateArithmetic  1. blanks and double quotes out
//                       2. "--" -> "+"; "a-b" -> "a+-b" between two operands
//                       3. "(...)" innermost first by recursion; "sin(" .. "ln_(" applied
//                       4. "'" power   5. "*" "/" left to right   6. "+"
//                       7. the rest converted; ok false unless all of it converts
//   EvaluateCondition   1. "(...)" outside quotes: a comparison or logic inside -> marker,
//                          otherwise arithmetic -> number
//                       2. comparisons "<>" "<=" ">=" "=" "<" ">" -> "#t#" / "#f#"
//                       3. logic "#o#", then "#a#", then "#n#" (each splits the whole text)
//                       4. "#t#" / "\"wahr\"" true, "#f#" / "\"falsch\"" false, else raised
//
// Numbers in the text take a period or a comma as decimal separator. Truth values travel as
// the markers "#t#" and "#f#". Errors are raised as kv::RuntimeError with the German text.
// Recursion is bounded (kMaxExpressionNesting): deeper texts are refused, never overflow.
#pragma once

#include <string>
#include <string_view>

namespace kv {

inline constexpr int kMaxExpressionNesting = 256;

// The kind that both operands of one comparison share; truth markers compare as String.
enum class OperandKind { Numeric, String };

struct ComparedOperands {
  OperandKind kind = OperandKind::Numeric;
  std::string left;   // converted: a float-format number, or the text without its quotes
  std::string right;
  int insertAt = 0;   // 1-based position where the result belongs
};

// The value of an arithmetic text. ok is true when the reduced text converts whole; otherwise
// the value of its longest convertible beginning is returned (0 for an empty text).
// An operand of "'", "*", "/" or "+" that does not convert counts with its convertible
// beginning (0 when none) and makes ok false. Raises "Division durch Null" and the
// floating-point errors ("Ungültige Gleitkommaoperation", "Gleitkommaüberlauf",
// "Gleitkommadivision durch Null").
long double EvaluateArithmetic(std::string_view text, bool& ok);

// The truth value of a condition text; raises "\"<TEXT>\" ergibt keinen Wahrheitswert" when
// it reduces to no marker, and the messages of CompareOperands.
bool EvaluateCondition(std::string_view text);

// Cuts the operands around the comparison operator at the 1-based position (of the given
// length) out of the text, together with the operator, and converts them. Raises
// "Typen nicht miteinander vereinbar" and
// "\"<operand>\" ist kein gültiger Gleitkommawert oder Name existiert nicht".
ComparedOperands CompareOperands(std::string& text, int position, int length);

// 1-based position of the first occurrence of op outside double quotes; 0 when none.
int FindOutsideQuotes(std::string_view op, std::string_view text);

// 1 to 9 for "sin", "cos", "wrz", "abs", "art", "exp", "fra", "int", "ln_"; 0 otherwise.
int FindMathFunction(std::string_view name);

// "#t#" or "#f#".
std::string BoolToMarker(bool value);

}  // namespace kv
