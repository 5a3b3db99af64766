/*
 * Reads and writes named variables that live as fields of data sets, where one name may stand for
 * several fields. The service bodies find the name's cache entry through EntryOf, which raises for
 * an unknown name; writes go to all fields of the entry, reads use its representative. Text writes
 * pass through AssignVariableText, which picks the conversion by field type. PlugVariableServices
 * enters the bodies into the service table.
 */
#include "data/VariableServices.h"

#include "base/AnsiCase.h"
#include "base/DateTime.h"
#include "core/DebugServices.h"
#include "core/ExpressionEvaluator.h"
#include "core/RuntimeError.h"
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"
#include "core/StrUtils.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "vcl/PropAccess.h"

#include <cmath>

namespace kv {

namespace {

const FieldCache::Entry& EntryOf(std::string_view name) {
  // Every variable read and write of a module comes here: the cache is found once.
  static FieldCache& cache = TheFieldCache();
  const FieldCache::Entry& entry = cache.LookupVariable(name);
  if (!entry.representative) throw RuntimeError("Feld \"" + base::AnsiUpperCase(name) + "\" nicht gefunden");
  return entry;
}

// One field is set as it stands; several are each put into edit state first.
template <class F>
void SetEvery(const char* name, F&& set) {
  const FieldCache::Entry& entry = EntryOf(name ? name : "");
  // The data set of a single field is not put into edit state here; SetValue is called on it
  // directly.
  if (entry.fields.size() == 1) {
    set(*entry.fields.front());
    return;
  }
  for (TMemField* f : entry.fields) {
    f->DataSet().Edit();
    set(*f);
  }
}

void SetIntFieldBody(const char* name, int value) {
  SetEvery(name, [&](TMemField& f) { f.SetValue(db::Value::Int(value)); });
}
void SetCharFieldBody(const char* name, const char* text) {
  const std::string_view t = text ? text : "";
  // Unlike SetEvery, this puts the data set into edit state even when the name has just one field.
  // A null text is written as an empty one.
  for (TMemField* f : EntryOf(name ? name : "").fields) {
    f->DataSet().Edit();
    AssignVariableText(*f, t);
  }
}
void SetFloatFieldBody(const char* name, double value) {
  SetEvery(name, [&](TMemField& f) { f.SetValue(db::Value::Float(value)); });
}
void SetBoolFieldBody(const char* name, int value) {
  SetEvery(name, [&](TMemField& f) { f.SetValue(db::Value::Bool(value != 0)); });
}
int GetIntFieldBody(const char* name) {
  // Cuts toward zero instead of rounding: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(std::trunc(EntryOf(name ? name : "").representative->AsFloat()));
}
const char* GetCharFieldBody(const char* name) {
  const TMemField& field = *EntryOf(name ? name : "").representative;
  // A text is handed out as the field holds it, without a copy of it first.
  if (db::IsTextType(field.Type()) || db::IsBlobType(field.Type()))
    return KeepResultString(std::string_view(field.Value().AsText()));
  return KeepResultString(field.AsText());
}
double GetFloatFieldBody(const char* name) { return EntryOf(name ? name : "").representative->AsFloat(); }
int GetBoolFieldBody(const char* name) { return EntryOf(name ? name : "").representative->AsBool() ? 1 : 0; }

}  // namespace

// Hands out the cache entry's own list, not a copy.
const std::vector<TMemField*>& VariableFields(std::string_view name) { return EntryOf(name).fields; }
TMemField& Variable(std::string_view name) { return *EntryOf(name).representative; }

void AssignVariableText(TMemField& field, std::string_view text) {
  const db::TFieldType type = field.Type();
  // Boolean fields are kept out of the arithmetic branch and take their text through SetText
  // below.
  if (db::IsIntegerType(type) && type != db::ftBoolean) {
    bool ok = false;
    const long double v = EvaluateArithmetic(text, ok);
    // Halves go to the even neighbour, so a result of 2.5 is stored as 2 and 3.5 as 4. A text that
    // cannot be evaluated clears the field instead of raising.
    if (ok) field.SetValue(db::Value::Int(static_cast<std::int64_t>(vcl::RoundHalfEven(v))));
    else field.Clear();
  } else if (type == db::ftFloat || type == db::ftCurrency || type == db::ftBCD) {
    bool ok = false;
    const long double v = EvaluateArithmetic(text, ok);
    if (ok) field.SetValue(db::Value::Float(static_cast<double>(v)));
    else field.Clear();
  } else if (type == db::ftDate) {
    // An empty text means no date, so it clears the field and never reaches the date conversion.
    if (text.empty()) field.Clear();
    else field.SetValue(db::Value::Float(base::StrToDateTime(text)));
  } else {
    field.SetText(text);
  }
}

// The debug files show a variable by its field's own name, texts in quotes.
std::optional<DebugVariable> DebugVariableOf(std::string_view name) {
  // Asks the cache directly instead of through EntryOf, so that an unknown name yields an empty
  // result and no exception.
  const FieldCache::Entry& entry = TheFieldCache().Lookup(WithoutDollar(name));
  if (!entry.representative) return std::nullopt;
  const TMemField& field = *entry.representative;
  return DebugVariable{field.Name(), field.AsText(), db::IsTextType(field.Type())};
}

// Has to run before a module calls one of these services, since the calls reach the bodies through
// this table.
void PlugVariableServices() {
  auto& s = ServiceBodies();
  s.SetIntField = &SetIntFieldBody;
  s.SetCharField = &SetCharFieldBody;
  s.SetFloatField = &SetFloatFieldBody;
  s.SetBoolField = &SetBoolFieldBody;
  s.GetIntField = &GetIntFieldBody;
  s.GetCharField = &GetCharFieldBody;
  s.GetFloatField = &GetFloatFieldBody;
  s.GetBoolField = &GetBoolFieldBody;
}

}  // namespace kv
