// The reference passes of line-code operands; the design is in Expressions.h.
#include "interp/Expressions.h"

#include <array>
#include <cmath>

#include "base/AnsiCase.h"
#include "core/ExpressionEvaluator.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/PropertyServices.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/FieldHelpers.h"
#include "data/MemDataSet.h"
#include "interp/Locals.h"
#include "vcl/PropAccess.h"

namespace kv {
namespace {

constexpr char kAt = '@';
// Written as a byte value, since the line code is scanned byte by byte and a "°" in a UTF-8 source
// file would be two bytes.
constexpr char kArray = '\xB0';
constexpr char kDollar = '$';
constexpr char kCall = '\x0F';

// A text with a mark on every byte a pass inserted as a final value.
struct MarkedText {
  // Text and marks must always have the same length; both replace functions therefore change the
  // two together.
  std::string text;
  std::string final;  // '\1' where the byte is part of a value, '\0' where it is source

  explicit MarkedText(std::string_view source) : text(source), final(source.size(), '\0') {}
  std::size_t Size() const { return text.size(); }
  bool Live(std::size_t i) const { return final[i] == '\0'; }

  // Skips bytes that came from a value, so a "$" inside a customer's text is never taken for the
  // start of a reference.
  std::size_t Find(char marker, std::size_t from) const {
    for (std::size_t i = from; i < text.size(); ++i)
      if (text[i] == marker && final[i] == '\0') return i;
    return std::string::npos;
  }
  // Source characters c before position end.
  int CountBefore(char c, std::size_t end) const {
    int count = 0;
    for (std::size_t i = 0; i < end; ++i) count += text[i] == c && final[i] == '\0';
    return count;
  }
  // An odd number of source quotes before the position means an open text. Quotes that came in
  // with a value do not count, so content cannot shift this.
  bool InsideQuotes(std::size_t at) const { return CountBefore('"', at) % 2 == 1; }

  // Replaces [from, to) by value; live: which of its bytes later passes may read.
  void Replace(std::size_t from, std::size_t to, std::string_view value, std::string_view liveBytes = {}) {
    // Everything starts as final; only bytes listed in liveBytes become source again. For "$a$"
    // with "$" live, both dollars can be found by a later pass and the "a" cannot.
    std::string marks(value.size(), '\1');
    for (std::size_t i = 0; i < value.size(); ++i)
      if (liveBytes.find(value[i]) != std::string_view::npos) marks[i] = '\0';
    text.replace(from, to - from, value);
    final.replace(from, to - from, marks);
  }
  // The inserted text counts as source, for references a pass builds for a later one. An empty
  // value simply removes the range.
  void ReplaceLive(std::size_t from, std::size_t to, std::string_view value) {
    text.replace(from, to - from, value);
    final.replace(from, to - from, std::string(value.size(), '\0'));
  }
};

TLocaleObject* FindLocal(ExpressionScope& scope, std::string_view name) {
  // A scope may have no procedure locals; the form's are searched next. The callers turn to fields
  // only when this returns null, so locals hide fields.
  if (scope.locals != nullptr)
    if (TLocaleObject* local = scope.locals->Find(name)) return local;
  if (LocalList* formLocals = FormLocalsOf(scope.form)) return formLocals->Find(name);
  return nullptr;
}

TMemField* FindField(std::string_view name) { return TheFieldCache().GetFieldsByName(name); }

[[noreturn]] void FieldMissing(std::string_view name) {
  throw RuntimeError("Feld " + base::AnsiUpperCase(name) + " nicht gefunden");
}

bool IsNumericType(db::TFieldType type) {
  // Booleans are taken out explicitly, whatever IsIntegerType says of them, because FieldValueText
  // writes them as markers and not as numbers.
  return (db::IsIntegerType(type) && type != db::ftBoolean) || db::IsFloatType(type);
}

int RoundedValue(ExpressionScope& scope, std::string_view text) {
  bool ok = false;
  const long double value = vcl::RoundHalfEven(EvaluateArithmetic(EvaluateExpression(scope, text), ok));
  // Tested before the cast, since converting a value outside the range of int is undefined;
  // isfinite also catches NaN, which would pass both comparisons.
  if (!std::isfinite(value) || value < -2147483648.0L || value > 2147483647.0L)
    throw RuntimeError("'" + std::string(text) + "' ist kein gültiger Integerwert");
  return static_cast<int>(value);
}

// ---- "@" ---------------------------------------------------------------------------------

void IndirectionPass(ExpressionScope& scope, MarkedText& t) {
  // Each round replaces one reference and starts again from the left, because the inserted value
  // may itself contain "@name@". The limit ends a variable that refers to itself.
  for (int round = 0;; ++round) {
    const std::size_t open = t.Find(kAt, 0);
    if (open == std::string::npos || t.InsideQuotes(open)) return;
    const std::size_t close = t.Find(kAt, open + 1);
    if (close == std::string::npos) return;
    if (round == kMaxIndirections)
      throw RuntimeError("Zu viele Indirektionen in \"" + t.text + "\"");
    const std::string name = t.text.substr(open + 1, close - open - 1);
    std::string value;
    if (const TLocaleObject* local = FindLocal(scope, name)) {
      value = LocalToText(*local);
      // A text local arrives in quotes; turned into dollars, they make "betrag" the reference
      // $betrag$, which VariablePass then resolves.
      for (char& c : value)
        if (c == '"') c = kDollar;
    } else {
      const TMemField* field = FindField(name);
      if (field == nullptr) throw RuntimeError("Feld \"" + base::AnsiUpperCase(name) + "\" nicht gefunden");
      if (!db::IsTextType(field->Type())) throw RuntimeError("Feld \"" + base::AnsiUpperCase(name) + "\" ist nicht alphanumerisch");
      value = field->AsText();
      // If the field holds the name of another field, that name becomes a reference: with "betrag"
      // in ziel, @ziel@ gives $betrag$. Behind "^" it is part of a property name and stays bare.
      const bool inProperty = open > 0 && t.text[open - 1] == '^';
      if (!inProperty && FindField(value) != nullptr) value = "$" + value + "$";
    }
    // An indirection names a variable: its "$", "@" and "§" stay references.
    t.Replace(open, close + 1, value, "$@\xA7");
  }
}

// ---- "°" ---------------------------------------------------------------------------------

std::vector<std::string> SplitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  bool quoted = false;
  int depth = 0;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '(') ++depth;
    if (!quoted && c == ')') --depth;
    if (c == separator && !quoted && depth <= 0) {
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

// The sizes from "name_id_3_4" beside the field; none: one dimension.
std::vector<long> ArraySizes(const TMemField& field, std::string_view name) {
  const std::string prefix = AsciiLower(name) + "_id_";
  const TMemDataSet& set = field.DataSet();
  for (int i = 0; i < set.FieldCount(); ++i) {
    const std::string lower = AsciiLower(set.Field(i).Name());
    if (!lower.starts_with(prefix)) continue;
    std::vector<long> sizes;
    // Starts at the last underscore of the prefix: "feld_id_3_4" leaves "_3_4", which splits into
    // an empty part, skipped below, and the sizes 3 and 4.
    for (const std::string& size : SplitOutsideQuotes(std::string_view(lower).substr(prefix.size() - 1), '_')) {
      if (size.empty()) continue;
      char* end = nullptr;
      sizes.push_back(std::strtol(size.c_str(), &end, 10));
    }
    return sizes;
  }
  return {};
}

void ArrayPass(ExpressionScope& scope, MarkedText& t) {
  for (;;) {
    const std::size_t open = t.Find(kArray, 0);
    if (open == std::string::npos || t.InsideQuotes(open)) return;
    const std::size_t close = t.Find(kArray, open + 1);
    if (close == std::string::npos) return;
    const std::string reference = t.text.substr(open + 1, close - open - 1);
    const std::size_t bracket = reference.find('[');
    const std::string name = reference.substr(0, bracket);
    const TMemField* field = FindField(name);
    if (field == nullptr) FieldMissing(name);
    std::vector<long> index;
    if (bracket != std::string::npos) {
      const std::size_t end = reference.rfind(']');
      // A missing "]" lets the list run to the end of the reference.
      const std::string list = reference.substr(bracket + 1, end == std::string::npos || end < bracket ? std::string::npos
                                                                                                        : end - bracket - 1);
      // An index may be an expression with variables of its own; RoundedValue evaluates it through
      // EvaluateExpression.
      for (const std::string& expression : SplitOutsideQuotes(list, ',')) index.push_back(RoundedValue(scope, expression));
    }
    const std::vector<long> sizes = ArraySizes(*field, name);
    // Row-major: the last index counts one, each one before by the product of the later sizes.
    long element = index.empty() ? 1 : index.back();
    long factor = 1;
    // With sizes 3 and 4, [2,3] starts at 3 and adds 4 * (2 - 1), giving element 7. The size test
    // in the condition also guards an empty index, whose size() - 1 has wrapped around. A
    // dimension without a known size counts as 1.
    for (std::size_t k = index.size() - 1; index.size() > 1 && k-- > 0;) {
      factor *= k + 1 < sizes.size() ? sizes[k + 1] : 1;
      element += factor * (index[k] - 1);
    }
    // Element 1 is the field itself; the others have a suffix, as in "name_i7".
    const std::string elementName = element == 1 ? name : name + "_i" + std::to_string(element);
    // With a "(" behind it the element becomes a part reference for PartPass, otherwise a variable
    // reference. It is inserted live so that those passes find it.
    const bool part = close + 1 < t.Size() && t.text[close + 1] == '(';
    const char marker = part ? kSection : kDollar;
    t.ReplaceLive(open, close + 1, std::string(1, marker) + elementName + marker);
  }
}

// ---- "$" ---------------------------------------------------------------------------------

std::string VariableValue(ExpressionScope& scope, std::string_view name) {
  if (const TLocaleObject* local = FindLocal(scope, name)) return LocalToText(*local);
  if (const TMemField* field = FindField(name)) return FieldValueText(*field);
  // Does not return, which is why no value follows here.
  FieldMissing(name);
}

void VariablePass(ExpressionScope& scope, MarkedText& t) {
  std::size_t from = 0;
  for (;;) {
    std::size_t open = t.Find(kDollar, from);
    while (open != std::string::npos && t.InsideQuotes(open)) open = t.Find(kDollar, open + 1);
    // An odd number of source accents before the dollar means it lies inside a property reference.
    // The pass ends there and leaves that text to PropertyPass.
    if (open == std::string::npos || t.CountBefore(kAccent, open) % 2 == 1) return;
    const std::size_t close = t.Find(kDollar, open + 1);
    if (close == std::string::npos) return;
    const std::string value = VariableValue(scope, std::string_view(t.text).substr(open + 1, close - open - 1));
    t.Replace(open, close + 1, value);
    // Goes on behind the value. With 5 in a, "$a$+1" becomes "5+1" and the search resumes at the
    // plus sign.
    from = open + value.size();
  }
}

// ---- "´" ---------------------------------------------------------------------------------

std::string PropertyValueText(ExpressionScope& scope, std::string reference) {
  std::erase(reference, '"');
  const BoundProperty bound = BindPropertyByName(scope.form, reference);
  const std::string value = bound.GetValue();
  const vcl::PropInfo* prop = bound.ref.prop;
  // Class stands for a nested or unknown property, which skips the enumeration and text cases and
  // ends at the plain translation.
  const vcl::TypeKind kind = prop != nullptr && !bound.nested ? prop->kind : vcl::TypeKind::Class;
  if (kind == vcl::TypeKind::Enumeration) {
    // Booleans become markers instead of words, so they do not pass through the translation of
    // enumeration names.
    if (value == "True") return "#t#";
    if (value == "False") return "#f#";
    return TranslateToGerman(value);
  }
  if (kind == vcl::TypeKind::String || kind == vcl::TypeKind::Char) {
    // The counterpart of the Char case in PropertyText: "#65" comes back as "A" in quotes, while a
    // text that is not a full code from 0 to 255 is quoted unchanged.
    if (value.size() > 1 && value[0] == '#') {
      char* end = nullptr;
      const long code = std::strtol(value.c_str() + 1, &end, 10);
      if (*end == '\0' && code >= 0 && code < 256) return "\"" + std::string(1, static_cast<char>(code)) + "\"";
    }
    return "\"" + value + "\"";
  }
  return TranslateToGerman(value);
}

void PropertyPass(ExpressionScope& scope, MarkedText& t) {
  for (;;) {
    const std::size_t open = t.Find(kAccent, 0);
    if (open == std::string::npos || t.InsideQuotes(open)) return;
    const std::size_t close = t.Find(kAccent, open + 1);
    if (close == std::string::npos) return;
    // The value is inserted as final, so accents within it are not found again and the search from
    // 0 moves on.
    t.Replace(open, close + 1, PropertyValueText(scope, t.text.substr(open + 1, close - open - 1)));
  }
}

// ---- "§" ---------------------------------------------------------------------------------

void PartPass(ExpressionScope& scope, MarkedText& t) {
  for (;;) {
    const std::size_t open = t.Find(kSection, 0);
    if (open == std::string::npos || t.InsideQuotes(open)) return;
    const std::size_t close = t.Find(kSection, open + 1);
    if (close == std::string::npos) return;
    const std::size_t paren = close + 1;
    // The "(" must follow the name directly. The ")" is searched among source bytes only, so one
    // inside an inserted value does not end the bounds.
    const std::size_t end = paren < t.Size() && t.text[paren] == '(' ? t.Find(')', paren) : std::string::npos;
    if (end == std::string::npos)
      throw RuntimeError("Teiltext " + base::AnsiUpperCase(t.text.substr(open + 1, close - open - 1)) + " ohne (Position,Anzahl)");
    const std::string name = t.text.substr(open + 1, close - open - 1);
    const std::vector<std::string> bounds = SplitOutsideQuotes(t.text.substr(paren + 1, end - paren - 1), ',');
    const int from = RoundedValue(scope, bounds[0]);
    // Without a second bound the count is 0 and the part is empty.
    const int count = bounds.size() > 1 ? RoundedValue(scope, bounds[1]) : 0;
    std::string whole;
    bool quoted = true;
    if (const TLocaleObject* local = FindLocal(scope, name)) {
      whole = local->TypeName() == "vstring" ? local->StringValue() : UnquoteJoined(LocalToText(*local));
    } else if (const TMemField* field = FindField(name)) {
      whole = field->AsText();
      // The part of a text stays quoted; that of a number field is inserted bare, so it can be
      // calculated with. Parts of locals are always quoted.
      quoted = db::IsTextType(field->Type());
    } else {
      FieldMissing(name);
    }
    // As Copy does: a start before the first character counts from the first.
    const std::size_t start = from < 1 ? 0 : static_cast<std::size_t>(from - 1);
    // From "abcdef", (2,3) starts at offset 1 and gives "bcd". A count beyond the end is cut off
    // by substr, and a start beyond it gives an empty text.
    const std::string part = count <= 0 || start >= whole.size() ? std::string() : whole.substr(start, count);
    t.Replace(open, end + 1, quoted ? "\"" + part + "\"" : part);
  }
}

// ---- calls ---------------------------------------------------------------------------------

bool LeftToEvaluator(std::string_view name) {
  // Only names starting with a small letter that are not math functions are called; the rest
  // remain in the text for the evaluator.
  return name.empty() || name[0] < 'a' || name[0] > 'z' || FindMathFunction(name) != 0;
}

void CallPass(ExpressionScope& scope, MarkedText& t) {
  for (;;) {
    const std::size_t open = t.Find(kCall, 0);
    if (open == std::string::npos || t.InsideQuotes(open)) return;
    const std::size_t close = t.Find(kCall, open + 1);
    if (close == std::string::npos) return;
    const std::string inner = t.text.substr(open + 1, close - open - 1);
    const std::size_t paren = inner.find('(');
    const std::string name = inner.substr(0, paren);
    if (LeftToEvaluator(name) || !scope.call) {
      // The closing marker goes first; removing the opening one would shift its position. What
      // stood between them remains as source.
      t.ReplaceLive(close, close + 1, "");
      t.ReplaceLive(open, open + 1, "");
      continue;
    }
    // Builds the same lines as the call statement has: f(1;2) becomes "$f$", "1", "2". Arguments
    // are separated by semicolons, and empty parentheses give none.
    std::vector<std::string> callLines{"$" + name + "$"};
    if (paren != std::string::npos) {
      // The last ")" ends the arguments, so parentheses within them are kept.
      const std::size_t last = inner.rfind(')');
      const std::string arguments = inner.substr(paren + 1, last == std::string::npos || last < paren ? std::string::npos
                                                                                                      : last - paren - 1);
      if (!arguments.empty())
        for (std::string& argument : SplitOutsideQuotes(arguments, ';')) callLines.push_back(std::move(argument));
    }
    t.Replace(open, close + 1, scope.call(callLines));
  }
}

// The order matters. Indirections produce the variable references the second pass resolves, parts
// find variables in their bounds already replaced, and calls come last so that their arguments
// hold values.
void ExpressionPasses(ExpressionScope& scope, MarkedText& t) {
  IndirectionPass(scope, t);
  VariablePass(scope, t);
  PropertyPass(scope, t);
  PartPass(scope, t);
  CallPass(scope, t);
}

// Texts without a marker of any pass in question come back as they are; the statements
// meet them at every constant and plain name.
// A set of marker bytes as a table, so that a text is scanned once.
class MarkerSet {
public:
  constexpr explicit MarkerSet(std::string_view markers) {
    // Through unsigned char, because markers above 0x7F would be negative indexes where char is
    // signed.
    for (char c : markers) m_in[static_cast<unsigned char>(c)] = true;
  }
  bool In(std::string_view text) const {
    for (char c : text)
      if (m_in[static_cast<unsigned char>(c)]) return true;
    return false;
  }

private:
  std::array<bool, 256> m_in{};
};
// Each set must name the markers of the passes its function runs, or a reference is returned
// unresolved. The "°" is absent here because EvaluateExpression does not replace array elements.
constexpr MarkerSet kExpressionMarkers("@$\xB4\xA7\x0F");
constexpr MarkerSet kValueMarkers("@$\xB4\xA7\x0F\xB0");
constexpr MarkerSet kTargetMarkers("@\xB0");
constexpr MarkerSet kNameBreakers("\"@$\xB4\xA7\x0F\xB0");
bool HasMarker(std::string_view text, const MarkerSet& markers) { return markers.In(text); }

// "$name$" alone, with no other marker and no quote: its value text, as the passes would give.
bool IsSingleVariable(std::string_view text) {
  // "$$" is too short to hold a name, and "$a$+$b$" fails because of the dollars in its middle.
  return text.size() > 2 && text.front() == kDollar && text.back() == kDollar &&
         !HasMarker(text.substr(1, text.size() - 2), kNameBreakers);
}

}  // namespace

std::string FieldValueText(const TMemField& field) {
  // A null boolean counts as false and is not read.
  if (field.Type() == db::ftBoolean) return BoolToMarker(!field.IsNull() && field.AsBool());
  const std::string text = DisplayTextsOn() ? DisplayTextOf(field) : field.AsText();
  if (db::IsTextType(field.Type())) return "\"" + text + "\"";
  // An empty number field reads as zero, so it can stand in a calculation. Other types, such as
  // dates, stay empty.
  if (text.empty() && IsNumericType(field.Type())) return "0";
  return text;
}

// Resolves "@" only; a "$name$" comes back as it is, which CallByName needs for its lookup.
std::string EvaluateOperand(ExpressionScope& scope, std::string_view text) {
  if (text.find(kAt) == std::string_view::npos) return std::string(text);
  MarkedText t(text);
  IndirectionPass(scope, t);
  return t.text;
}

std::string ReplaceArrayElements(ExpressionScope& scope, std::string_view text) {
  if (text.find(kArray) == std::string_view::npos) return std::string(text);
  MarkedText t(text);
  ArrayPass(scope, t);
  return t.text;
}

std::string EvaluateExpression(ExpressionScope& scope, std::string_view text) {
  if (!HasMarker(text, kExpressionMarkers)) return std::string(text);
  if (IsSingleVariable(text)) return VariableValue(scope, text.substr(1, text.size() - 2));
  MarkedText t(text);
  ExpressionPasses(scope, t);
  return t.text;
}

// Leaves "$", "§" and "´" in place, since AssignStatement needs the reference and not its value.
std::string TargetText(ExpressionScope& scope, std::string_view text) {
  if (!HasMarker(text, kTargetMarkers)) return std::string(text);
  MarkedText t(text);
  IndirectionPass(scope, t);
  ArrayPass(scope, t);
  return t.text;
}

std::string ValueText(ExpressionScope& scope, std::string_view text) {
  if (!HasMarker(text, kValueMarkers)) return std::string(text);
  if (IsSingleVariable(text)) return VariableValue(scope, text.substr(1, text.size() - 2));
  MarkedText t(text);
  // Runs first because it turns elements into "$name$" or "§name§", which the expression passes
  // then resolve.
  ArrayPass(scope, t);
  ExpressionPasses(scope, t);
  return t.text;
}

bool ConditionValue(ExpressionScope& scope, std::string_view text) {
  if (!HasMarker(text, kValueMarkers)) return EvaluateCondition(text);
  MarkedText t(text);
  // Here indirections also run before the array pass, so an "@name@" inside an array reference is
  // replaced before the field name and indexes are read.
  IndirectionPass(scope, t);
  ArrayPass(scope, t);
  ExpressionPasses(scope, t);
  return EvaluateCondition(t.text);
}

}  // namespace kv
