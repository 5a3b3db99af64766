#include "core/PropertyBinding.h"

#include <utility>

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/UpperLayers.h"

namespace kv {
namespace {

std::string EnglishLower(std::string_view word) { return base::AnsiLowerCase(TranslateToEnglish(word)); }

}  // namespace

vcl::TComponent* LookUpComponent(vcl::TComponent* start, std::string_view name) {
  return Layers().LookUpComponent(start, name);
}

std::shared_ptr<vcl::TPropertyEditor> BoundProperty::Editor() const {
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(component);
  if (nested) return nested;
  return vcl::CreatePropertyEditor(designer, *ref.object, *ref.prop);
}

std::string BoundProperty::GetValue() const { return Editor()->GetValue(); }

void BoundProperty::SetValue(std::string_view text) const { Editor()->SetValue(std::string(text)); }

namespace {

// Walks the editors' sub-properties part by part, as far as editors reach.
std::shared_ptr<vcl::TPropertyEditor> NestedEditor(vcl::TComponent& component, std::string_view path) {
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(&component);
  std::size_t dot = path.find('.');
  vcl::TPropertyEditorPtr editor = vcl::FindPropertyEditor(designer, component, path.substr(0, dot));
  while (editor && dot != std::string_view::npos) {
    path.remove_prefix(dot + 1);
    dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    vcl::TPropertyEditorPtr next;
    editor->GetProperties([&](vcl::TPropertyEditorPtr sub) {
      if (!next && base::AnsiSameText(sub->GetName(), part)) next = std::move(sub);
    });
    editor = std::move(next);
  }
  return editor;
}

BoundProperty Bind(vcl::TComponent* component, std::string_view propertyPart, const std::string& componentName) {
  std::string property(propertyPart);
  std::erase(property, '$');

  // Each part of a "_" path is a property name of its own, German or English.
  std::string path;
  std::string_view rest = property;
  while (!rest.empty()) {
    const std::size_t underscore = rest.find('_');
    if (!path.empty()) path += '.';
    path += EnglishLower(rest.substr(0, underscore));
    rest = underscore == std::string_view::npos ? std::string_view() : rest.substr(underscore + 1);
  }

  BoundProperty bound;
  bound.component = component;
  if (!bound.component)
    throw RuntimeError("Komponente \"" + base::AnsiUpperCase(componentName) + "\" nicht gefunden");
  if (!path.empty()) bound.ref = vcl::FindPropPath(*bound.component, path);
  if (!bound.ref && path.find('.') != std::string::npos) {
    if ((bound.nested = NestedEditor(*bound.component, path)))
      bound.ref = {&bound.nested->GetComponent(), &bound.nested->Prop()};
  }
  if (!bound.ref) {
    const std::string wanted = path.substr(0, path.find('.'));
    throw RuntimeError("Eigenschaft \"" + base::AnsiUpperCase(GermanNameForMessage(wanted)) + "\" von \"" +
                       base::AnsiUpperCase(componentName) + "\" nicht gefunden");
  }
  return bound;
}

}  // namespace
}  // namespace kv

namespace kv {

BoundProperty BindPropertyByName(vcl::TComponent* context, std::string_view reference) {
  const std::size_t caret = reference.find('^');
  const std::string_view property = caret == std::string_view::npos ? std::string_view() : reference.substr(0, caret);
  const std::string componentName(caret == std::string_view::npos ? reference : reference.substr(caret + 1));
  return Bind(LookUpComponent(context, componentName), property, componentName);
}

BoundProperty BindProperty(vcl::TComponent& component, std::string_view property) {
  return Bind(&component, property, component.Name());
}

}  // namespace kv
