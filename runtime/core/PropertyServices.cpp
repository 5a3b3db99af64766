#include "core/PropertyServices.h"

#include <charconv>
#include <utility>
#include <vector>

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"
#include "core/StrUtils.h"
#include "core/UpperLayers.h"
#include "vcl/Controls.h"
#include "vcl/PropAccess.h"

namespace kv {
namespace {

using vcl::TComponent;
using vcl::TypeKind;

TComponent& Checked(kv4::Component* handle) {
  if (!handle) throw RuntimeError("Komponente nicht vorhanden.");
  return *reinterpret_cast<TComponent*>(handle);
}

const vcl::PropInfo* Published(TComponent& c, std::string_view property) {
  return c.ClassType().FindProp(property);
}

bool IsTextKind(const vcl::PropInfo& prop) { return prop.kind == TypeKind::String; }

[[noreturn]] void ThrowPropertyMissing(std::string_view property, const TComponent& c) {
  throw RuntimeError("Eigenschaft \"" + base::AnsiUpperCase(GermanNameForMessage(property)) + "\" von Komponente " +
                     base::AnsiUpperCase(c.Name()) + " nicht gefunden.");
}

const vcl::PropInfo& PublishedOrRaise(TComponent& c, std::string_view property) {
  const vcl::PropInfo* prop = Published(c, property);
  if (!prop) ThrowPropertyMissing(property, c);
  return *prop;
}

// Only a name that begins with "_" names a field: the rest of the name is the field's.
bool NamesDataField(TComponent& c, std::string_view property) {
  return property.starts_with('_') && Layers().IsDataComponent(c);
}

bool IsSizeName(std::string_view property) {
  const std::string lower = Lower(property);
  return lower == "height" || lower == "width";
}

void SetProperty(const char* property, kv4::Component* component, const char* value) {
  TComponent& c = Checked(component);
  const std::string p = property ? property : "";
  const std::string v = value ? value : "";
  auto* control = dynamic_cast<vcl::TControl*>(&c);
  if (control && Lower(p) == "parent") {
    control->SetParent(dynamic_cast<vcl::TWinControl*>(LookUpComponent(nullptr, v)));
    return;
  }
  if (control && Lower(p) == "owner") {
    if (c.Owner()) c.Owner()->RemoveComponent(&c);
    if (TComponent* owner = LookUpComponent(nullptr, v)) owner->InsertComponent(&c);
    return;
  }
  const vcl::PropInfo* prop = Published(c, p);
  if (prop && IsTextKind(*prop)) {
    vcl::SetStrProp(c, prop->name, v);
    return;
  }
  if (NamesDataField(c, p)) {
    Layers().SetDataFieldText(c, std::string_view(p).substr(1), v);
    return;
  }
  BindProperty(c, TranslateToEnglish(p)).SetValue(TranslateToEnglish(v));
}

const char* GetProperty(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  const std::string p = property ? property : "";
  const std::string lower = Lower(p);
  if (auto* control = dynamic_cast<vcl::TControl*>(&c)) {
    if (lower == "parent") return KeepResultString(control->Parent() ? control->Parent()->Name() : std::string());
    if (lower == "owner") return KeepResultString(c.Owner() ? c.Owner()->Name() : std::string());
  }
  if (lower == "componenttype") return KeepResultString(TranslateToGerman(c.ClassName().substr(1)));
  const vcl::PropInfo* prop = Published(c, p);
  if (prop && IsTextKind(*prop)) return KeepResultString(vcl::GetStrProp(c, prop->name));
  if (NamesDataField(c, p)) return KeepResultString(Layers().DataFieldText(c, std::string_view(p).substr(1)));
  if (prop || p.find('_') != std::string::npos)
    return KeepResultString(TranslateToGerman(BindProperty(c, TranslateToEnglish(p)).GetValue()));
  const std::string english = TranslateToEnglish(p);
  if (Lower(english).starts_with("on")) return KeepResultString(std::string_view());
  return KeepResultString(BindProperty(c, english).GetValue());
}

void SetIntProperty(const char* property, kv4::Component* component, int value) {
  TComponent& c = Checked(component);
  vcl::SetOrdProp(c, PublishedOrRaise(c, property ? property : "").name, value);
}

void SetFloatProperty(const char* property, kv4::Component* component, double value) {
  TComponent& c = Checked(component);
  const vcl::PropInfo& prop = PublishedOrRaise(c, property ? property : "");
  if (IsSizeName(prop.name) && prop.kind == TypeKind::Integer)
    vcl::SetOrdProp(c, prop.name, static_cast<std::int64_t>(vcl::RoundHalfEven(value)));
  else
    vcl::SetFloatProp(c, prop.name, value);
}

void SetBoolProperty(const char* property, kv4::Component* component, int value) {
  TComponent& c = Checked(component);
  vcl::SetOrdProp(c, PublishedOrRaise(c, property ? property : "").name, value != 0 ? 1 : 0);
}

int GetIntProperty(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  return static_cast<int>(vcl::GetOrdProp(c, PublishedOrRaise(c, property ? property : "").name));
}

double GetFloatProperty(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  const vcl::PropInfo& prop = PublishedOrRaise(c, property ? property : "");
  if (IsSizeName(prop.name) && prop.kind == TypeKind::Integer) return static_cast<double>(vcl::GetOrdProp(c, prop.name));
  return static_cast<double>(vcl::GetFloatProp(c, prop.name));
}

int GetBoolProperty(const char* property, kv4::Component* component) {
  TComponent& c = Checked(component);
  return vcl::GetOrdProp(c, PublishedOrRaise(c, property ? property : "").name) != 0 ? 1 : 0;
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

// No OLE server exists on this platform, so no component holds a dispatch interface.
// FIXME: the OLE control host's interface once it exists.
int GetOleControl(kv4::Component* component) {
  (void)Checked(component);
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
