// Text and truth-value properties of a bound component by name, over the class library's
// published properties: just enough for a start procedure to show its form and to see it
// closed. Plugged only where no fuller implementation sits in the table already.
// FIXME: replaced by the property services of the dispatcher layer (translation, Order).
#include "core/ProgramServices.h"

#include "core/RuntimeError.h"
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"
#include "vcl/PropAccess.h"

namespace kv {
namespace {

vcl::TPersistent& Target(kv4::Component* component) {
  if (component == nullptr) throw RuntimeError("Komponente existiert nicht");
  return *reinterpret_cast<vcl::TComponent*>(component);
}

std::string TextOf(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

void SetPropertyStandIn(const char* property, kv4::Component* component, const char* value) {
  vcl::SetPropText(Target(component), TextOf(property), TextOf(value));
}

const char* GetPropertyStandIn(const char* property, kv4::Component* component) {
  return KeepResultString(vcl::GetPropText(Target(component), TextOf(property)));
}

void SetBoolPropertyStandIn(const char* property, kv4::Component* component, int value) {
  vcl::SetOrdProp(Target(component), TextOf(property), value != 0 ? 1 : 0);
}

int GetBoolPropertyStandIn(const char* property, kv4::Component* component) {
  return vcl::GetOrdProp(Target(component), TextOf(property)) != 0 ? 1 : 0;
}

}  // namespace

void InstallPropertyServiceStandIns() {
  kv4::ServiceTable& bodies = ServiceBodies();
  if (bodies.SetProperty == nullptr) bodies.SetProperty = &SetPropertyStandIn;
  if (bodies.GetProperty == nullptr) bodies.GetProperty = &GetPropertyStandIn;
  if (bodies.SetBoolProperty == nullptr) bodies.SetBoolProperty = &SetBoolPropertyStandIn;
  if (bodies.GetBoolProperty == nullptr) bodies.GetBoolProperty = &GetBoolPropertyStandIn;
}

}  // namespace kv
