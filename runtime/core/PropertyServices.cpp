#include "core/PropertyServices.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"
#include "core/ShortBytes.h"
#include "core/StrUtils.h"
#include "core/UpperLayers.h"
#include "vcl/Controls.h"
#include "vcl/NameCompare.h"
#include "vcl/OleCtrls.h"
#include "vcl/PropAccess.h"

namespace kv {
namespace {

using vcl::TComponent;
using vcl::TypeKind;

TComponent& Checked(kv4::Component* handle) {
  if (!handle) throw RuntimeError("Komponente nicht vorhanden.");
  return *reinterpret_cast<TComponent*>(handle);
}

// A module's loop asks the same few properties of the same components row after row: the
// names asked last are kept by class and name as written, with the published property found
// or none. A class's properties are fixed once it is made, so a kept answer stays right.
// The slot of a type and a name: the type's address and a cheap mix of the name (its
// length and three of its letters); the slot's own check of both decides.
std::size_t SlotMix(const void* type, std::string_view name) {
  std::size_t mix = reinterpret_cast<std::uintptr_t>(type) >> 4;
  if (name.empty()) return mix;
  const auto letter = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(name[at])); };
  return mix ^ (name.size() * 131 + letter(0) * 31 + letter(name.size() / 2) * 7 + letter(name.size() - 1));
}

// A slot holds the name's bytes itself: a slot that needs no destructor needs no guard on
// each access of the thread's table. A longer name is looked up every time. The class is
// told by the component's dynamic type, which answers without a call: every class's
// ClassType() gives its one static meta class, so one type always has the same properties.
constexpr std::size_t kKeptNameBytes = 37;
struct Found {
  const std::type_info* type;
  const vcl::PropInfo* prop;
  unsigned char size;
  unsigned char plain;  // PlainUses of the property and its name
  char name[kKeptNameBytes];
};

// A published property and what it serves without the tests the other names need.
struct Hit {
  const vcl::PropInfo* prop;
  unsigned char plain;
};

[[gnu::always_inline]] inline bool IsKept(const Found& kept, const std::type_info& type, std::string_view property) {
  return kept.type == &type && kept.size == property.size() && SameShortBytes(kept.name, property.data(), property.size());
}

constexpr std::size_t kSlots = 64;
thread_local std::array<Found, kSlots> t_found{};

unsigned char PlainUses(const vcl::PropInfo* prop, std::string_view property);

// Out of the line of a hit, which then saves no registers for it. A name the class lacks is
// kept too (with no property): a German name or a path asked row after row then searches the
// class's table once, not on every call.
[[gnu::noinline]] Hit LookUpAndKeep(Found& kept, TComponent& c, std::string_view property) {
  const vcl::PropInfo* prop = c.ClassType().FindProp(property);
  const Hit hit{prop, PlainUses(prop, property)};
  if (property.size() <= kKeptNameBytes) {
    kept.type = &typeid(c);
    kept.prop = prop;
    kept.size = static_cast<unsigned char>(property.size());
    kept.plain = hit.plain;
    std::memcpy(kept.name, property.data(), property.size());
  }
  return hit;
}

// A hit is a few loads and compares in the line of the service; only a miss makes a call.
[[gnu::always_inline]] inline Hit Published(TComponent& c, std::string_view property) {
  const std::type_info& type = typeid(c);
  Found& kept = t_found[SlotMix(&type, property) % kSlots];
  if (IsKept(kept, type, property)) return {kept.prop, kept.plain};
  return LookUpAndKeep(kept, c, property);
}

// The kept property when it serves the use as it is, else null: a loop's call then costs the
// slot's compares and the accessor, in a service that saves few registers. Everything else
// (no component, a miss, another kind) goes the service's whole way, with its errors.
[[gnu::always_inline]] inline const vcl::PropInfo* PlainKept(kv4::Component* component, const char* property,
                                                             unsigned char use) {
  if (!component || !property) return nullptr;
  const TComponent& c = *reinterpret_cast<TComponent*>(component);
  const std::string_view p(property);
  const std::type_info& type = typeid(c);
  const Found& kept = t_found[SlotMix(&type, p) % kSlots];
  return IsKept(kept, type, p) && (kept.plain & use) != 0 ? kept.prop : nullptr;
}

TComponent& Unchecked(kv4::Component* component) { return *reinterpret_cast<TComponent*>(component); }

bool IsTextKind(const vcl::PropInfo& prop) { return prop.kind == TypeKind::String; }

bool IsOrdinalKind(const vcl::PropInfo& prop) {
  return prop.kind == TypeKind::Integer || prop.kind == TypeKind::Char || prop.kind == TypeKind::Enumeration ||
         prop.kind == TypeKind::Set || prop.kind == TypeKind::Int64;
}

// The property the lookup found, read and written through its accessors: vcl::SetStrProp and
// its neighbours would look it up again by name. What they refuse (another kind, no setter)
// goes to them, for their error.
void SetStr(TComponent& c, const vcl::PropInfo& prop, const std::string& value) {
  if (IsTextKind(prop) && prop.setStr) return prop.setStr(c, value);
  vcl::SetStrProp(c, prop.name, value);
}
std::string GetStr(TComponent& c, const vcl::PropInfo& prop) {
  if (IsTextKind(prop) && prop.getStr) return prop.getStr(c);
  return vcl::GetStrProp(c, prop.name);
}
void SetOrd(TComponent& c, const vcl::PropInfo& prop, std::int64_t value) {
  if (IsOrdinalKind(prop) && prop.setOrd) return prop.setOrd(c, value);
  vcl::SetOrdProp(c, prop.name, value);
}
std::int64_t GetOrd(TComponent& c, const vcl::PropInfo& prop) {
  if (IsOrdinalKind(prop) && prop.getOrd) return prop.getOrd(c);
  return vcl::GetOrdProp(c, prop.name);
}

[[noreturn]] void ThrowPropertyMissing(std::string_view property, const TComponent& c) {
  throw RuntimeError("Eigenschaft \"" + base::AnsiUpperCase(GermanNameForMessage(property)) + "\" von Komponente " +
                     base::AnsiUpperCase(c.Name()) + " nicht gefunden.");
}

// Only a name that begins with "_" names a field: the rest of the name is the field's.
bool NamesDataField(TComponent& c, std::string_view property) {
  return property.starts_with('_') && Layers().IsDataComponent(c);
}

// The OLE control that knows the property by a dispatch name, with its identifier.
struct OleProperty {
  vcl::TOleControl* control = nullptr;
  int dispId = -1;
  explicit operator bool() const { return control != nullptr; }
};

// Whether a class is an OLE control is fixed with it: the last class found to be none is
// known again without the cast, which costs a walk of the class tree each time it fails.
OleProperty FindOleProperty(TComponent& c, std::string_view property) {
  thread_local const std::type_info* t_lastNone = nullptr;
  const std::type_info& type = typeid(c);
  if (&type == t_lastNone) return {};
  auto* ole = dynamic_cast<vcl::TOleControl*>(&c);
  if (!ole) {
    t_lastNone = &type;
    return {};
  }
  const int id = ole->PropertyDispId(property);
  if (id < 0) return {};
  return {ole, id};
}

// A typed service's property: published, or else an OLE control's dispatch name.
template <typename OnPublished, typename OnOle>
auto TypedProperty(TComponent& c, std::string_view property, OnPublished&& published, OnOle&& ole) {
  if (const vcl::PropInfo* prop = Published(c, property).prop) return published(*prop);
  if (const OleProperty found = FindOleProperty(c, property)) return ole(*found.control, found.dispId);
  ThrowPropertyMissing(property, c);
}

// Whether the property is the one of that (lower-case ASCII) name: no letter of Windows-1252
// beyond ASCII lower-cases into ASCII, so the plain fold compares as Lower would.
bool IsNamed(std::string_view property, std::string_view name) { return vcl::SameName(property, name); }

bool IsSizeName(std::string_view property) { return IsNamed(property, "height") || IsNamed(property, "width"); }

// The control of a property only controls have; null for any other property or component.
vcl::TControl* ControlFor(TComponent& c, std::string_view property) {
  if (!IsNamed(property, "parent") && !IsNamed(property, "owner")) return nullptr;
  return dynamic_cast<vcl::TControl*>(&c);
}

bool IsControlName(std::string_view property) { return IsNamed(property, "parent") || IsNamed(property, "owner"); }

// A published text property is written and read as it is, but for the names answered before
// any published property: the control's references, and for reading the component's type.
// The typed services take a float or an ordinal property of that kind through its accessor.
// Decided once per kept property, not per call.
enum : unsigned char { kPlainSet = 1, kPlainGet = 2, kPlainFloatGet = 4, kPlainOrdGet = 8, kPlainOrdSet = 16 };
unsigned char PlainUses(const vcl::PropInfo* prop, std::string_view property) {
  if (!prop) return 0;
  unsigned char uses = 0;
  if (prop->kind == TypeKind::Float && prop->getFloat) uses |= kPlainFloatGet;
  if (IsOrdinalKind(*prop) && prop->getOrd) uses |= kPlainOrdGet;
  if (IsOrdinalKind(*prop) && prop->setOrd) uses |= kPlainOrdSet;
  if (!IsTextKind(*prop) || IsControlName(property)) return uses;
  if (prop->setStr) uses |= kPlainSet;
  if (prop->getStr && !IsNamed(property, "componenttype")) uses |= kPlainGet;
  return uses;
}

// Every property but a published text one that takes the value as it is: the references of
// controls, fields of data components, OLE names and the binding.
[[gnu::noinline]] void SetOtherProperty(TComponent& c, std::string_view p, const char* value, const vcl::PropInfo* prop) {
  const std::string v = value;
  auto* control = ControlFor(c, p);
  if (control && IsNamed(p, "parent")) {
    control->SetParent(dynamic_cast<vcl::TWinControl*>(LookUpComponent(nullptr, v)));
    return;
  }
  if (control && IsNamed(p, "owner")) {
    if (c.Owner()) c.Owner()->RemoveComponent(&c);
    if (TComponent* owner = LookUpComponent(nullptr, v)) owner->InsertComponent(&c);
    return;
  }
  if (prop && IsTextKind(*prop)) {
    SetStr(c, *prop, v);
    return;
  }
  if (NamesDataField(c, p)) {
    Layers().SetDataFieldText(c, p.substr(1), v);
    return;
  }
  if (!prop && p.find('_') == std::string::npos) {
    if (const OleProperty ole = FindOleProperty(c, p)) {
      ole.control->SetStringProp(ole.dispId, v);
      return;
    }
  }
  BindProperty(c, TranslateToEnglish(p)).SetValue(TranslateToEnglish(v));
}

// The value handed to a text property's setter, kept from call to call: a field name or Order
// word longer than a short string's room would be allocated and freed on every call. A setter
// that sets a property in turn (an Order word running an event) hands on a string of its own.
// A setter that takes a view (a data file's field name) is handed the caller's bytes as they are.
struct KeptValue {
  std::string text;
  bool inUse = false;
};
thread_local KeptValue t_value;

void SetPlainText(const vcl::PropInfo& prop, TComponent& c, const char* value) {
  if (prop.setView) return prop.setView(c, std::string_view(value));
  KeptValue& kept = t_value;
  if (kept.inUse) return prop.setStr(c, std::string(value));
  kept.inUse = true;
  struct Release {
    bool& inUse;
    ~Release() { inUse = false; }
  } release{kept.inUse};
  kept.text.assign(value);
  prop.setStr(c, kept.text);
}

// A loop's Order and field names are published text properties: they are set first, without
// the tests the other kinds need. The names of a control's references go the long way, where
// they come before any published property.
[[gnu::noinline]] void SetPropertyAnyWay(const char* property, kv4::Component* component, const char* value) {
  TComponent& c = Checked(component);
  const std::string_view p = property ? property : "";
  const char* const v = value ? value : "";
  const Hit hit = Published(c, p);
  if (hit.plain & kPlainSet) return SetPlainText(*hit.prop, c, v);
  SetOtherProperty(c, p, v, hit.prop);
}

void SetProperty(const char* property, kv4::Component* component, const char* value) {
  if (const vcl::PropInfo* prop = PlainKept(component, property, kPlainSet))
    return SetPlainText(*prop, Unchecked(component), value ? value : "");
  SetPropertyAnyWay(property, component, value);
}

// Every read but that of a published text property: as SetOtherProperty for the writes.
[[gnu::noinline]] const char* GetOtherProperty(TComponent& c, std::string_view p, const vcl::PropInfo* prop) {
  if (auto* control = ControlFor(c, p)) {
    if (IsNamed(p, "parent")) return KeepResultString(control->Parent() ? control->Parent()->Name() : std::string());
    if (IsNamed(p, "owner")) return KeepResultString(c.Owner() ? c.Owner()->Name() : std::string());
  }
  if (IsNamed(p, "componenttype")) return KeepResultString(TranslateToGerman(c.ClassName().substr(1)));
  if (prop && IsTextKind(*prop)) return KeepResultString(GetStr(c, *prop));
  if (NamesDataField(c, p)) return KeepResultString(Layers().DataFieldText(c, p.substr(1)));
  if (prop || p.find('_') != std::string::npos)
    return KeepResultString(TranslateToGerman(BindProperty(c, TranslateToEnglish(p)).GetValue()));
  if (const OleProperty ole = FindOleProperty(c, p)) return KeepResultString(ole.control->GetStringProp(ole.dispId));
  const std::string english = TranslateToEnglish(p);
  if (Lower(english).starts_with("on")) return KeepResultString(std::string_view());
  return KeepResultString(BindProperty(c, english).GetValue());
}

// A published text property's text, kept for the module: a property that shows it where it
// lies is copied from there, without a string made and freed between.
const char* KeepPlainText(const vcl::PropInfo& prop, const TComponent& c) {
  if (!prop.getView) return KeepResultString(prop.getStr(c));
  std::string scratch;
  return KeepResultString(prop.getView(c, scratch));
}

// A published text property is read first, as SetProperty writes it; the names answered
// before any published property keep their way.
[[gnu::noinline]] const char* GetPropertyAnyWay(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  const std::string_view p = property ? property : "";
  const Hit hit = Published(c, p);
  if (hit.plain & kPlainGet) return KeepPlainText(*hit.prop, c);
  return GetOtherProperty(c, p, hit.prop);
}

const char* GetProperty(const char* property, kv4::Component* component) {
  if (const vcl::PropInfo* prop = PlainKept(component, property, kPlainGet))
    return KeepPlainText(*prop, Unchecked(component));
  return GetPropertyAnyWay(property, component);
}

[[gnu::noinline]] void SetIntPropertyAnyWay(const char* property, kv4::Component* component, int value) {
  TComponent& c = Checked(component);
  TypedProperty(
      c, property ? property : "", [&](const vcl::PropInfo& prop) { SetOrd(c, prop, value); },
      [&](vcl::TOleControl& ole, int id) { ole.SetIntegerProp(id, value); });
}

void SetIntProperty(const char* property, kv4::Component* component, int value) {
  if (const vcl::PropInfo* prop = PlainKept(component, property, kPlainOrdSet))
    return prop->setOrd(Unchecked(component), value);
  SetIntPropertyAnyWay(property, component, value);
}

void SetFloatProperty(const char* property, kv4::Component* component, double value) {
  TComponent& c = Checked(component);
  TypedProperty(
      c, property ? property : "",
      [&](const vcl::PropInfo& prop) {
        if (prop.kind == TypeKind::Integer && IsSizeName(prop.name))
          vcl::SetOrdProp(c, prop.name, static_cast<std::int64_t>(vcl::RoundHalfEven(value)));
        else if (prop.kind == TypeKind::Float && prop.setFloat)
          prop.setFloat(c, value);  // the property found: no second lookup by name
        else
          vcl::SetFloatProp(c, prop.name, value);
      },
      [&](vcl::TOleControl& ole, int id) { ole.SetDoubleProp(id, value); });
}

[[gnu::noinline]] void SetBoolPropertyAnyWay(const char* property, kv4::Component* component, int value) {
  TComponent& c = Checked(component);
  TypedProperty(
      c, property ? property : "", [&](const vcl::PropInfo& prop) { SetOrd(c, prop, value != 0 ? 1 : 0); },
      [&](vcl::TOleControl& ole, int id) { ole.SetWordBoolProp(id, value != 0); });
}

void SetBoolProperty(const char* property, kv4::Component* component, int value) {
  if (const vcl::PropInfo* prop = PlainKept(component, property, kPlainOrdSet))
    return prop->setOrd(Unchecked(component), value != 0 ? 1 : 0);
  SetBoolPropertyAnyWay(property, component, value);
}

[[gnu::noinline]] int GetIntPropertyAnyWay(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  return TypedProperty(
      c, property ? property : "", [&](const vcl::PropInfo& prop) { return static_cast<int>(GetOrd(c, prop)); },
      [&](vcl::TOleControl& ole, int id) { return static_cast<int>(ole.GetIntegerProp(id)); });
}

int GetIntProperty(const char* property, kv4::Component* component) {
  if (const vcl::PropInfo* prop = PlainKept(component, property, kPlainOrdGet))
    return static_cast<int>(prop->getOrd(Unchecked(component)));
  return GetIntPropertyAnyWay(property, component);
}

[[gnu::noinline]] double GetFloatPropertyAnyWay(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  return TypedProperty(
      c, property ? property : "",
      [&](const vcl::PropInfo& prop) {
        if (prop.kind == TypeKind::Integer && IsSizeName(prop.name))
          return static_cast<double>(vcl::GetOrdProp(c, prop.name));
        if (prop.kind == TypeKind::Float && prop.getFloat) return static_cast<double>(prop.getFloat(c));
        return static_cast<double>(vcl::GetFloatProp(c, prop.name));
      },
      [&](vcl::TOleControl& ole, int id) { return ole.GetDoubleProp(id); });
}

double GetFloatProperty(const char* property, kv4::Component* component) {
  if (const vcl::PropInfo* prop = PlainKept(component, property, kPlainFloatGet))
    return static_cast<double>(prop->getFloat(Unchecked(component)));
  return GetFloatPropertyAnyWay(property, component);
}

[[gnu::noinline]] int GetBoolPropertyAnyWay(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  return TypedProperty(
      c, property ? property : "", [&](const vcl::PropInfo& prop) { return GetOrd(c, prop) != 0 ? 1 : 0; },
      [&](vcl::TOleControl& ole, int id) { return ole.GetWordBoolProp(id) ? 1 : 0; });
}

int GetBoolProperty(const char* property, kv4::Component* component) {
  if (const vcl::PropInfo* prop = PlainKept(component, property, kPlainOrdGet))
    return prop->getOrd(Unchecked(component)) != 0 ? 1 : 0;
  return GetBoolPropertyAnyWay(property, component);
}

std::vector<int> ReadNumbers(std::string_view text, bool lastNeedsComma) {
  std::vector<int> numbers;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos && lastNeedsComma) break;
    const std::string_view part = text.substr(0, comma);
    int value = 0;
    const std::size_t start = part.find_first_not_of(' ');
    if (start != std::string_view::npos) std::from_chars(part.data() + start, part.data() + part.size(), value);
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return numbers;
}

// The number that stands for an OLE control's dispatch interface (a 32-bit int cannot hold
// the pointer); 0 for every other component.
int GetOleControl(kv4::Component* component) {
  TComponent& c = Checked(component);
  if (auto* ole = dynamic_cast<vcl::TOleControl*>(&c)) return ole->DispatchHandle();
  return 0;
}

const char* GetIndexFieldName(const char* name, const char* dimensions, const char* indices) {
  return KeepResultString(IndexFieldName(name ? name : "", dimensions ? dimensions : "", indices ? indices : ""));
}

}  // namespace

std::string IndexFieldName(std::string_view name, std::string_view dimensions, std::string_view indices) {
  const std::vector<int> sizes = ReadNumbers(dimensions, false);
  const std::vector<int> index = ReadNumbers(indices, true);
  const std::size_t n = sizes.size();
  if (n == 0 || index.size() < n) return std::string(name);
  // Row-major: each dimension's multiplier is the product of the later sizes.
  std::vector<long> multipliers(n, 1);
  for (std::size_t k = n - 1; k-- > 0;) multipliers[k] = multipliers[k + 1] * sizes[k + 1];
  long position = index[n - 1];
  for (std::size_t k = 0; k + 1 < n; ++k) position += multipliers[k] * (index[k] - 1);
  if (position == 1) return std::string(name);
  return std::string(name) + "_i" + std::to_string(position);
}

std::string DataFieldText(TComponent* component, std::string_view field) {
  if (!component || !Layers().IsDataComponent(*component)) throw RuntimeError("Komponente nicht vorhanden.");
  return Layers().DataFieldText(*component, field);
}

void PlugPropertyServices() {
  kv4::ServiceTable& bodies = ServiceBodies();
  bodies.SetProperty = &SetProperty;
  bodies.SetIntProperty = &SetIntProperty;
  bodies.SetFloatProperty = &SetFloatProperty;
  bodies.SetBoolProperty = &SetBoolProperty;
  bodies.GetProperty = &GetProperty;
  bodies.GetIntProperty = &GetIntProperty;
  bodies.GetFloatProperty = &GetFloatProperty;
  bodies.GetBoolProperty = &GetBoolProperty;
  bodies.GetIndexFieldName = &GetIndexFieldName;
  bodies.GetOleControl = &GetOleControl;
}

}  // namespace kv
