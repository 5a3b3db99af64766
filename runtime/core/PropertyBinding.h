// A property by its 4GL reference: property name, "^", component name ("Beschriftung^Meldung",
// "Font_Grösse^Text1"). The property part may be German; a "_" path reaches into sub-objects.
// The bound property is read and written as text through its property editor, with the
// run's designer working on the component's form.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "vcl/DesignIntf.h"
#include "vcl/PropAccess.h"

namespace kv {

// A component by its name from a start component (UpperLayers::LookUpComponent: the run's
// component finder; without one, the start component's owner chain is searched).
vcl::TComponent* LookUpComponent(vcl::TComponent* start, std::string_view name);

struct BoundProperty {
  vcl::TComponent* component = nullptr;
  vcl::PropRef ref;  // the property, on the sub-object a nested path leads to
  std::string GetValue() const;
  void SetValue(std::string_view text) const;
  // The property's editor, the run's designer prepared for the component.
  std::shared_ptr<vcl::TPropertyEditor> Editor() const;
  // A path that only editors reach (a set's element, "Font_Style_fsBold") keeps its editor.
  std::shared_ptr<vcl::TPropertyEditor> nested;
};

// Raises "Komponente "<NAME>" nicht gefunden" and "Eigenschaft "<PROPERTY>" von
// "<COMPONENT>" nicht gefunden".
BoundProperty BindPropertyByName(vcl::TComponent* context, std::string_view reference);
// The same for a component already in hand: property part only.
BoundProperty BindProperty(vcl::TComponent& component, std::string_view property);

}  // namespace kv
