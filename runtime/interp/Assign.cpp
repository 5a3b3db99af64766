// The assignment statement "l": a target line ("$name$", "§name§(p)", "´property^component´")
// and a value line.
#include <cmath>
#include <optional>

#include "base/AnsiCase.h"
#include "base/DateTime.h"
#include "base/NumberText.h"
#include "core/ExpressionEvaluator.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/FieldHelpers.h"
#include "data/MemDataSet.h"
#include "interp/Frame.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"

namespace kv {
namespace {


// Raises instead of returning an empty list, so the loops in AssignVariable and AssignPart have at
// least one field to store into.
const std::vector<TMemField*>& FieldsOrRaise(std::string_view name) {
  const std::vector<TMemField*>& fields = TheFieldCache().Lookup(name).fields;
  if (fields.empty()) throw RuntimeError("Feld " + base::AnsiUpperCase(name) + " nicht gefunden");
  return fields;
}

// The value stored by the field's type.
void StoreInField(TMemField& field, const std::string& value) {
  const db::TFieldType type = field.Type();
  bool ok = false;
  if (type == db::ftString || type == db::ftMemo) {
    // A quote marks a text expression, which is joined and stored without its quotes. Without one
    // the value is tried as arithmetic, so 2+3 is stored as 5, and a text that does not evaluate
    // is stored unchanged.
    if (value.find('"') != std::string::npos) {
      // The blank stored first by the rule leaves no trace on a buffer's field (nothing
      // watches it, and storing a text cannot fail): the value goes in at once.
      field.SetText(UnquoteJoined(value));
    } else if (value.size() < 2) {
      field.SetText(value);
    } else {
      const long double number = EvaluateArithmetic(value, ok);
      field.SetText(ok ? base::FloatToStr(number) : value);
    }
  } else if (type == db::ftInteger) {
    // The result is rounded before the cast, which would otherwise cut the fraction off. A value
    // that does not evaluate clears the field, so the old number does not survive a failed
    // assignment.
    const long double number = EvaluateArithmetic(value, ok);
    if (ok) field.SetValue(db::Value::Int(static_cast<std::int64_t>(vcl::RoundHalfEven(number))));
    else field.Clear();
  } else if (type == db::ftBoolean) {
    field.SetValue(db::Value::Bool(EvaluateCondition(value)));
  } else if (db::IsFloatType(type)) {
    const long double number = EvaluateArithmetic(value, ok);
    if (ok) field.SetValue(db::Value::Float(static_cast<double>(number)));
    else field.Clear();
  } else if (type == db::ftDate) {
    // An empty text clears the date and never reaches the conversion. Any other text is stored as
    // the floating-point number that StrToDateTime yields.
    const std::string text = UnquoteJoined(value);
    if (text.empty()) field.Clear();
    else field.SetValue(db::Value::Float(base::StrToDateTime(text)));
  } else {
    field.SetText(UnquoteJoined(value));
  }
}

void AssignVariable(Frame& frame, const std::string& name, const std::string& valueLine) {
  // The first match wins: procedure locals, then form locals, then fields. A local therefore hides
  // a field of the same name.
  if (TLocaleObject* local = frame.locals.Find(name)) {
    TextToLocal(*local, ValueText(frame.scope, valueLine));
    return;
  }
  if (LocalList* formLocals = FormLocalsOf(&frame.form)) {
    if (TLocaleObject* local = formLocals->Find(name)) {
      // A form local's trouble is shown, and the procedure goes on.
      try {
        // The value is evaluated inside the try as well, so a failing expression is shown just
        // like a failing conversion. For a procedure local above, either one leaves the statement.
        TextToLocal(*local, ValueText(frame.scope, valueLine));
      } catch (const std::exception& e) {
        vcl::Application().ShowException(e);
      }
      return;
    }
  }
  // The target is looked up before the value is evaluated, so an unknown name raises before any
  // call inside the value line runs.
  const std::vector<TMemField*>& fields = FieldsOrRaise(name);
  // Evaluated once, ahead of the loop: if the value reads the target itself, every field still
  // gets the result computed from the old content.
  const std::string value = ValueText(frame.scope, valueLine);
  for (TMemField* field : fields) {
    field->DataSet().Edit();
    StoreInField(*field, value);
  }
}

// The position counts from 1 and must not be 0, because position - 1 would wrap around. Text
// behind the value is kept: "abcdef", 2, "XY" gives "aXYdef". A short text is padded with blanks:
// "abc", 5, "XY" grows to six characters and becomes "abc XY".
std::string Overwritten(std::string text, std::size_t position, const std::string& value) {
  if (text.size() < position) text.resize(position, ' ');
  if (text.size() < position - 1 + value.size()) text.resize(position - 1 + value.size(), ' ');
  text.replace(position - 1, value.size(), value);
  return text;
}

// "§name§(p)": the value overwrites the text from character p on.
void AssignPart(Frame& frame, const std::string& target, const std::string& valueLine) {
  // The search starts at 1 to step over the opening marker.
  const std::size_t close = target.find(kSection, 1);
  if (close == std::string::npos) throw RuntimeError("Name, Eigenschaft oder Komponente nicht gefunden");
  const std::string name = target.substr(1, close - 1);
  std::string position = target.substr(close + 1);
  if (!position.empty() && position.front() == '(') position.erase(0, 1);
  // Only the first entry in the parentheses counts: "(3,2)" has lost its "(" above and is cut at
  // the comma, leaving "3".
  position = position.substr(0, position.find_first_of(" ,)"));
  bool ok = false;
  const long double p = vcl::RoundHalfEven(EvaluateArithmetic(EvaluateExpression(frame.scope, position), ok));
  const std::string value = UnquoteJoined(ValueText(frame.scope, valueLine));
  // The range is tested before the cast to size_t. The lower bound meets the precondition of
  // Overwritten, the upper one limits how far a local's text can be padded.
  if (!ok || p < 1 || p > 1e9L)
    throw RuntimeError("Position \"" + position + "\" ist für " + base::AnsiUpperCase(name) + " ungültig");
  const auto at = static_cast<std::size_t>(p);
  // Same search order as in AssignVariable, but trouble with a form local is not caught here and
  // leaves the statement.
  TLocaleObject* local = frame.locals.Find(name);
  if (local == nullptr)
    if (LocalList* formLocals = FormLocalsOf(&frame.form)) local = formLocals->Find(name);
  if (local != nullptr) {
    // A "vstring" is changed directly. Other types make a round trip through their text: unquoted,
    // overwritten, then converted back by TextToLocal.
    if (local->TypeName() == "vstring") local->SetString(Overwritten(local->StringValue(), at, value));
    else TextToLocal(*local, Overwritten(UnquoteJoined(LocalToText(*local)), at, value));
    return;
  }
  for (TMemField* field : FieldsOrRaise(name)) {
    // Never beyond the field: its size bounds every character written.
    if (field->Size() > 0 && at - 1 + value.size() > static_cast<std::size_t>(field->Size()))
      throw RuntimeError("Position " + std::to_string(at) + " mit " + std::to_string(value.size()) +
                         " Zeichen liegt außerhalb von Feld " + base::AnsiUpperCase(name));
    field->DataSet().Edit();
    field->SetText(Overwritten(field->AsText(), at, value));
  }
}

// Such a property is given a condition's result, where other enumerations take a value name. The
// comparison is case-sensitive, hence the separate spellings.
bool IsBooleanEnum(const vcl::PropInfo& prop) {
  return prop.typeName == "Boolean" || prop.typeName == "boolean" || prop.typeName == "bool";
}

long double Computed(const std::string& value, bool& ok) { return EvaluateArithmetic(value, ok); }

// The value text as the property's editor takes it, by its kind; nullopt: not set.
std::optional<std::string> PropertyText(const vcl::PropInfo& prop, const std::string& value) {
  using vcl::TypeKind;
  bool ok = false;
  switch (prop.kind) {
    case TypeKind::Enumeration:
      if (IsBooleanEnum(prop)) return EvaluateCondition(value) ? "True" : "False";
      return TranslateToEnglish(UnquoteJoined(value));
    case TypeKind::String: return UnquoteJoined(value);
    case TypeKind::Char: {
      const std::string text = UnquoteJoined(value);
      // "#65" becomes the character with code 65. The whole rest must be a number from 0 to 255;
      // otherwise, as with "#300", the first character "#" is taken.
      if (text.size() > 1 && text[0] == '#') {
        char* end = nullptr;
        const long code = std::strtol(text.c_str() + 1, &end, 10);
        if (*end == '\0' && code >= 0 && code < 256) return std::string(1, static_cast<char>(code));
      }
      return text.substr(0, 1);
    }
    case TypeKind::Float: return base::FloatToStr(Computed(value, ok));
    case TypeKind::Integer:
    case TypeKind::Int64: {
      // A colour is an integer by kind but is passed on as translated text, so it skips the
      // arithmetic.
      if (prop.typeName == "TColor") return TranslateToEnglish(UnquoteJoined(value));
      const std::string text = value.find('"') != std::string::npos ? TranslateToEnglish(UnquoteJoined(value)) : value;
      const long double number = Computed(text, ok);
      // What does not evaluate as a number goes to the property as text, which leaves its
      // interpretation to SetValue.
      if (!ok) return text;
      return std::to_string(static_cast<long long>(vcl::RoundHalfEven(number)));
    }
    case TypeKind::Class:
      // A reference to a component is set by the component's name; other class properties are left
      // alone.
      if (prop.componentReference) return UnquoteJoined(value);
      return std::nullopt;
    default: return std::nullopt;
  }
}

void AssignProperty(Frame& frame, const std::string& target, const std::string& valueLine) {
  // Takes the reference out of its accents, so "´a^b´" becomes "a^b"; a missing closing accent is
  // tolerated.
  std::string reference = target.substr(1);
  const std::size_t close = reference.find(kAccent);
  if (close != std::string::npos) reference.erase(close);
  std::erase(reference, '"');
  const BoundProperty bound = BindPropertyByName(&frame.form, reference);
  // The printer takes the display texts of the fields it is given.
  std::optional<DisplayTextSwitch> displayTexts;
  if (bound.component != nullptr && bound.component->ClassName() == "TKVPrinter") displayTexts.emplace();
  const std::string value = ValueText(frame.scope, valueLine);
  // The switch covers only the evaluation of the value, where FieldValueText asks for it, and ends
  // before the property is set. If the evaluation raises, the optional's destructor ends it.
  displayTexts.reset();
  const vcl::PropInfo* prop = bound.ref.prop;
  // A nested property skips the choice by kind in PropertyText and gets the translated text.
  if (bound.nested) {
    bound.SetValue(TranslateToEnglish(UnquoteJoined(value)));
    return;
  }
  if (prop == nullptr) return;
  if (const std::optional<std::string> text = PropertyText(*prop, value)) bound.SetValue(*text);
}

}  // namespace

void AssignStatement(Frame& frame) {
  // Indirections and array elements are resolved first, because they decide which marker the
  // target starts with: an element turns into "$name$", or into "§name§" when a "(" follows. The
  // branches below test that first character.
  const std::string target = TargetText(frame.scope, frame.Operand(1));
  const std::string& valueLine = frame.Operand(2);
  const std::size_t next = frame.index + 3;
  if (target.size() > 1 && target.front() == '$') {
    const std::size_t close = target.find('$', 1);
    // For "$betrag$" the closing marker is at 7, so six characters from 1 are the name. Without a
    // closing marker the name runs to the end.
    AssignVariable(frame, target.substr(1, close == std::string::npos ? std::string::npos : close - 1), valueLine);
  } else if (target.size() > 1 && target.front() == kSection) {
    AssignPart(frame, target, valueLine);
  } else if (target.size() > 1 && target.front() == kAccent) {
    AssignProperty(frame, target, valueLine);
  } else {
    throw RuntimeError("Name, Eigenschaft oder Komponente nicht gefunden");
  }
  // The statement takes three lines: itself, target and value. The jump comes last, so it does not
  // happen when an assignment raises.
  frame.JumpTo(static_cast<long long>(next));
}

}  // namespace kv
