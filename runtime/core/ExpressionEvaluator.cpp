// Textual reduction of arithmetic and condition texts; the design is in ExpressionEvaluator.h.
#include "core/ExpressionEvaluator.h"

#include "base/AnsiCase.h"
#include "base/DateTime.h"
#include "base/NumberText.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kv {
namespace {

constexpr std::string_view kArithmeticStops = "*+/";
constexpr std::string_view kComparisonStops = "#<=>";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

[[noreturn]] void RaiseNesting() { throw RuntimeError("Ausdruck ist zu tief verschachtelt"); }

void CheckNesting(int depth) {
  if (depth > kMaxExpressionNesting) RaiseNesting();
}

// The floating-point errors of the platform, raised where a result is no finite number.
long double Checked(long double value) {
  if (std::isnan(value)) throw RuntimeError("Ungültige Gleitkommaoperation");
  if (std::isinf(value)) throw RuntimeError("Gleitkommaüberlauf");
  return value;
}

[[noreturn]] void RaiseZeroDivide() { throw RuntimeError("Gleitkommadivision durch Null"); }

std::string Without(std::string_view text, char c) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), c), out.end());
  return out;
}

// A result as the text puts it back: the class library's general float format, no blanks.
std::string WriteNumber(long double value) { return Without(base::FloatToStr(value), ' '); }

struct NumberRead {
  long double value = 0;
  bool whole = false;  // the text converted to its end
};

// Reads a number with a comma or a period as decimal separator (commas are read as periods)
// and returns the value of its longest convertible beginning. A run of leading minus signs
// negates once per sign, so a negative value written back after "-" reads as it means.
NumberRead ReadNumber(std::string_view text) {
  std::string periods(text);
  for (char& c : periods)
    if (c == ',') c = '.';
  std::size_t signs = 0;
  while (signs < periods.size() && periods[signs] == '-') ++signs;
  const std::size_t skipped = signs > 1 ? signs : 0;  // one sign is the number's own
  long double value = 0;
  const std::size_t length = base::ScanFloatPrefix(std::string_view(periods).substr(skipped), '.', value);
  if (length == 0) return {};
  return {skipped % 2 == 1 ? -value : value, skipped + length == periods.size()};
}

// The processor's sine and cosine take no argument of this magnitude; the result is 0.
constexpr long double kTrigLimit = 0x1p63L;

struct MathFunction {
  std::string_view name;
  long double (*apply)(long double);
};

// FindMathFunction numbers these from 1 in this order.
constexpr MathFunction kMathFunctions[] = {
    {"sin", [](long double x) { return std::fabs(x) >= kTrigLimit ? 0 : std::sin(x); }},
    {"cos", [](long double x) { return std::fabs(x) >= kTrigLimit ? 0 : std::cos(x); }},
    {"wrz", [](long double x) { return Checked(std::sqrt(x)); }},
    {"abs", [](long double x) { return std::fabs(x); }},
    {"art", [](long double x) { return std::atan(x); }},
    {"exp", [](long double x) { return Checked(std::exp(x)); }},
    {"fra", [](long double x) { return x - std::trunc(x); }},
    {"int", [](long double x) { return std::trunc(x); }},
    {"ln_", [](long double x) {
       if (x == 0) RaiseZeroDivide();
       return Checked(std::log(x));
     }},
};
static_assert(std::size(kMathFunctions) == 9);

long double ApplyMathFunction(int function, long double x) { return kMathFunctions[function - 1].apply(x); }

// ---- arithmetic -------------------------------------------------------------------------

// Step 2: "--" is "+", and a minus between two operands becomes the addition of a negative
// operand. An operand may also be a function call ("5-abs(-2)"), which the reduction of the
// parentheses turns into a number only later.
std::string MarkSubtractions(std::string_view text) {
  if (!Holds(text, '-')) return std::string(text);
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      folded += '+';
      ++i;
    } else {
      folded += text[i];
    }
  }
  auto opensOperand = [&](std::size_t i) {
    const char c = folded[i];
    if (c == '(' || IsDigit(c)) return true;
    return i + 3 < folded.size() && folded[i + 3] == '(' &&
           FindMathFunction(std::string_view(folded).substr(i, 3)) != 0;
  };
  std::string out;
  out.reserve(folded.size() + folded.size() / 4);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] == '-' && i >= 1 && i + 1 < folded.size() &&
        (folded[i - 1] == ')' || IsDigit(folded[i - 1])) && opensOperand(i + 1))
      out += '+';
    out += folded[i];
  }
  return out;
}

// The ")" that closes the "(" at open, or npos.
std::size_t MatchingParen(std::string_view text, std::size_t open) {
  int level = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++level;
    else if (text[i] == ')' && --level == 0) return i;
  }
  return std::string_view::npos;
}

class ArithmeticReduction {
public:
  ArithmeticReduction(std::string_view text, int depth) : m_depth(depth) {
    CheckNesting(depth);
    m_text = MarkSubtractions(Without(Without(text, ' '), '"'));
  }

  long double Run(bool& ok) {
    if (!ReduceParentheses()) {
      ok = false;
      return ReadNumber(m_text).value;
    }
    ReduceAll("'", Power);
    ReduceAll("*/", MultiplyOrDivide);
    ReduceAll("+", Add);
    const NumberRead read = ReadNumber(m_text);
    ok = read.whole && !m_operandFailed;
    return read.value;
  }

private:
  using Operation = long double (*)(char op, long double left, long double right);

  static long double Power(char, long double base, long double exponent) {
    if (base == 0 && exponent < 0) RaiseZeroDivide();
    return Checked(std::pow(base, exponent));
  }

  static long double MultiplyOrDivide(char op, long double left, long double right) {
    if (op == '*') return Checked(left * right);
    if (right == 0) throw RuntimeError("Division durch Null");
    return Checked(left / right);
  }

  static long double Add(char, long double left, long double right) { return Checked(left + right); }

  // Step 3; false when a "(" has no ")".
  bool ReduceParentheses() {
    std::size_t open;
    while ((open = m_text.find('(')) != std::string::npos) {
      const std::size_t close = MatchingParen(m_text, open);
      if (close == std::string::npos) return false;
      bool innerOk = false;  // not passed on: the group's value stands for it
      long double value =
          ArithmeticReduction(std::string_view(m_text).substr(open + 1, close - open - 1), m_depth + 1)
              .Run(innerOk);
      std::size_t start = open;
      if (open >= 3) {
        if (const int function = FindMathFunction(std::string_view(m_text).substr(open - 3, 3))) {
          value = ApplyMathFunction(function, value);
          start = open - 3;
        }
      }
      m_text.replace(start, close + 1 - start, WriteNumber(value));
    }
    return true;
  }

  long double Operand(std::string_view text) {
    if (text.empty()) return 0;
    const NumberRead read = ReadNumber(text);
    if (!read.whole) m_operandFailed = true;
    return read.value;
  }

  // Steps 4 to 6: while one of the operators is in the text, its first occurrence is reduced.
  void ReduceAll(std::string_view operators, Operation operation) {
    std::size_t at;
    while ((at = m_text.find_first_of(operators)) != std::string::npos) {
      std::size_t leftStart = at;
      while (leftStart > 0 && !Holds(kArithmeticStops, m_text[leftStart - 1])) --leftStart;
      std::size_t rightEnd = at + 1;
      if (rightEnd < m_text.size() && m_text[rightEnd] == '-') ++rightEnd;
      while (rightEnd < m_text.size() && !Holds(kArithmeticStops, m_text[rightEnd])) ++rightEnd;
      const std::string_view view(m_text);
      const long double left = Operand(view.substr(leftStart, at - leftStart));
      const long double right = Operand(view.substr(at + 1, rightEnd - at - 1));
      const long double result = operation(m_text[at], left, right);
      m_text.replace(leftStart, rightEnd - leftStart, WriteNumber(result));
    }
  }

  std::string m_text;
  int m_depth;
  bool m_operandFailed = false;
};

long double Arithmetic(std::string_view text, bool& ok, int depth) {
  return ArithmeticReduction(text, depth).Run(ok);
}

// ---- conditions -------------------------------------------------------------------------

enum class Kind { Numeric, String, Marker };

Kind KindOf(std::string_view operand) {
  if (Holds(operand, '"')) return Kind::String;
  if (!operand.empty() && IsAsciiLetter(operand[0])) return Kind::String;
  if (Holds(operand, '#')) return Kind::Marker;  // no quotes here, so all of it is outside
  return Kind::Numeric;
}

std::string ConvertOperand(const std::string& operand, Kind kind, int depth) {
  if (LooksLikeDate(operand)) return WriteNumber(base::StrToDateTime(Without(operand, '"')));
  if (kind == Kind::Numeric) {
    try {
      bool ok = false;
      const long double value = Arithmetic(operand, ok, depth + 1);
      if (ok) return WriteNumber(value);
    } catch (const std::exception&) {
    }
    throw RuntimeError("\"" + operand + "\" ist kein gültiger Gleitkommawert oder Name existiert nicht");
  }
  std::string plain = Without(operand, '"');
  if (plain.find_first_not_of(' ') == std::string::npos) plain.clear();
  return plain;
}

// Leftwards from just before end: the first character always, then while no stop character
// stands outside quotes. Returns where the operand begins.
std::size_t ScanLeft(std::string_view text, std::size_t end) {
  if (end == 0) return 0;
  std::size_t i = end - 1;
  bool inside = text[i] == '"';
  while (i > 0) {
    const char c = text[i - 1];
    if (!inside && Holds(kComparisonStops, c)) break;
    if (c == '"') inside = !inside;
    --i;
  }
  return i;
}

std::size_t ScanRight(std::string_view text, std::size_t start) {
  if (start >= text.size()) return start;
  bool inside = text[start] == '"';
  std::size_t j = start + 1;
  while (j < text.size()) {
    const char c = text[j];
    if (!inside && Holds(kComparisonStops, c)) break;
    if (c == '"') inside = !inside;
    ++j;
  }
  return j;
}

ComparedOperands Compare(std::string& text, int position, int length, int depth) {
  assert(position >= 1 && length >= 1 && static_cast<std::size_t>(position + length - 1) <= text.size() &&
         "operator outside the text");
  const std::size_t op = static_cast<std::size_t>(position - 1);
  std::size_t leftStart = ScanLeft(text, op);
  std::string left = text.substr(leftStart, op - leftStart);
  if ((left == "t#" || left == "f#") && leftStart > 0 && text[leftStart - 1] == '#') {
    --leftStart;  // the scan stopped inside a marker
    left.insert(0, 1, '#');
  }
  const Kind leftKind = KindOf(left);
  if (left.empty()) left = "0";
  ComparedOperands result;
  result.left = ConvertOperand(left, leftKind, depth);
  text.erase(leftStart, op + static_cast<std::size_t>(length) - leftStart);
  result.insertAt = static_cast<int>(leftStart) + 1;

  std::size_t rightEnd = ScanRight(text, leftStart);
  std::string right = text.substr(leftStart, rightEnd - leftStart);
  if ((right == "#t" || right == "#f") && rightEnd < text.size() && text[rightEnd] == '#') {
    ++rightEnd;
    right += '#';
  }
  text.erase(leftStart, rightEnd - leftStart);
  const Kind rightKind = KindOf(right);
  if (right.empty()) right = "0";
  result.right = ConvertOperand(right, rightKind, depth);

  if (leftKind != rightKind) throw RuntimeError("Typen nicht miteinander vereinbar");
  result.kind = leftKind == Kind::Numeric ? OperandKind::Numeric : OperandKind::String;
  return result;
}

// <0, 0 or >0: numbers by value, strings by their bytes with case significant.
int Order(const ComparedOperands& c) {
  if (c.kind == OperandKind::String) return c.left.compare(c.right);
  const long double a = ReadNumber(c.left).value;
  const long double b = ReadNumber(c.right).value;
  return a < b ? -1 : (a > b ? 1 : 0);
}

struct Comparison {
  std::string_view op;
  bool (*holds)(int order);
};

// In this order: the two-character operators before their one-character parts.
constexpr Comparison kComparisons[] = {
    {"<>", [](int order) { return order != 0; }}, {"<=", [](int order) { return order <= 0; }},
    {">=", [](int order) { return order >= 0; }}, {"=", [](int order) { return order == 0; }},
    {"<", [](int order) { return order < 0; }},   {">", [](int order) { return order > 0; }},
};

bool HoldsConditionOperator(std::string_view text) {
  return text.find_first_of("=<>") != std::string_view::npos ||
         text.find("#a#") != std::string_view::npos || text.find("#o#") != std::string_view::npos ||
         text.find("#n#") != std::string_view::npos;
}

// The ")" closing the "(" at open, counting only parentheses outside quotes; npos when none.
std::size_t MatchingParenOutsideQuotes(std::string_view text, std::size_t open) {
  int level = 0;
  bool inside = false;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') inside = !inside;
    if (inside) continue;
    if (c == '(') ++level;
    else if (c == ')' && --level == 0) return i;
  }
  return std::string_view::npos;
}

bool Condition(std::string_view passedIn, int depth);

[[noreturn]] void RaiseNoTruth(std::string_view passedIn) {
  throw RuntimeError("\"" + base::AnsiUpperCase(passedIn) + "\" ergibt keinen Wahrheitswert");
}

// Step 1 of the condition: groups outside quotes.
void ReduceConditionGroups(std::string& text, std::string_view passedIn, int depth) {
  std::size_t open;
  while ((open = text.find('(')) != std::string::npos && !InsideQuotes(text, static_cast<int>(open))) {
    const std::size_t close = MatchingParenOutsideQuotes(text, open);
    if (close == std::string::npos) RaiseNoTruth(passedIn);
    const std::string_view inner = std::string_view(text).substr(open + 1, close - open - 1);
    std::size_t start = open;
    std::string value;
    if (HoldsConditionOperator(inner)) {
      value = BoolToMarker(Condition(inner, depth + 1));
    } else {
      // A function in front of the group belongs to the arithmetic: "wrz(16)=4".
      if (open >= 3 && FindMathFunction(std::string_view(text).substr(open - 3, 3)) != 0) start = open - 3;
      bool ok = false;
      value = WriteNumber(Arithmetic(std::string_view(text).substr(start, close + 1 - start), ok, depth + 1));
    }
    text.replace(start, close + 1 - start, value);
  }
}

constexpr std::string_view kLogic[] = {"#o#", "#a#", "#n#"};

void ReduceComparisons(std::string& text, int depth) {
  for (const Comparison& comparison : kComparisons) {
    int position;
    while ((position = FindOutsideQuotes(comparison.op, text)) > 0) {
      const ComparedOperands c = Compare(text, position, static_cast<int>(comparison.op.size()), depth);
      text.insert(static_cast<std::size_t>(c.insertAt - 1), BoolToMarker(comparison.holds(Order(c))));
    }
  }
}

void ReduceLogic(std::string& text, int depth) {
  for (std::string_view op : kLogic) {
    int position;
    while ((position = FindOutsideQuotes(op, text)) > 0) {
      const std::size_t at = static_cast<std::size_t>(position - 1);
      const std::size_t stop = at == 0 ? std::string::npos : text.find_last_of("<=>", at - 1);
      const std::size_t leftStart = stop == std::string::npos ? 0 : stop + 1;
      std::size_t rightEnd = text.find_first_of("<=>", at + op.size());
      if (rightEnd == std::string::npos) rightEnd = text.size();
      const std::string left = Without(std::string_view(text).substr(leftStart, at - leftStart), '"');
      const std::string right =
          Without(std::string_view(text).substr(at + op.size(), rightEnd - at - op.size()), '"');
      bool value;
      if (op == "#o#") value = Condition(left, depth + 1) || Condition(right, depth + 1);
      else if (op == "#a#") value = Condition(left, depth + 1) && Condition(right, depth + 1);
      else value = !Condition(right, depth + 1);  // the left operand of "#n#" is dropped
      text.replace(leftStart, rightEnd - leftStart, BoolToMarker(value));
    }
  }
}

bool Condition(std::string_view passedIn, int depth) {
  CheckNesting(depth);
  std::string text(passedIn);
  ReduceConditionGroups(text, passedIn, depth);
  ReduceComparisons(text, depth);
  ReduceLogic(text, depth);
  if (text == "#t#") return true;
  if (text == "#f#") return false;
  const std::string lower = base::AnsiLowerCase(text);
  if (lower == "\"wahr\"") return true;
  if (lower == "\"falsch\"") return false;
  RaiseNoTruth(passedIn);
}

}  // namespace

long double EvaluateArithmetic(std::string_view text, bool& ok) { return Arithmetic(text, ok, 0); }

bool EvaluateCondition(std::string_view text) { return Condition(text, 0); }

ComparedOperands CompareOperands(std::string& text, int position, int length) {
  return Compare(text, position, length, 0);
}

int FindOutsideQuotes(std::string_view op, std::string_view text) {
  if (op.empty()) return 0;
  int position = 0;
  std::size_t counted = 0;
  bool inside = false;
  while ((position = FindNextFrom(op, text, position)) > 0) {
    const std::size_t at = static_cast<std::size_t>(position - 1);
    for (; counted < at; ++counted)
      if (text[counted] == '"') inside = !inside;
    if (!inside) return position;
  }
  return 0;
}

int FindMathFunction(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kMathFunctions); ++i)
    if (name == kMathFunctions[i].name) return static_cast<int>(i) + 1;
  return 0;
}

std::string BoolToMarker(bool value) { return value ? "#t#" : "#f#"; }

}  // namespace kv
