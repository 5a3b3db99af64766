// The plain designer, the editor base and the registry that chooses an editor.
#include "vcl/DesignIntf.h"

#include <algorithm>
#include <map>
#include <utility>

#include "vcl/DesignEditors.h"
#include "vcl/Forms.h"
#include "vcl/NameCompare.h"
#include "vcl/PropAccess.h"

namespace vcl {

// Picks an editor for a property, and supplies the base editor and the plain designer that editors
// lean on. CreatePropertyEditor loads the standard registrations on first need, scans the registry
// for the best fit, remembers that choice per class and property, and falls back to the kind's
// editor. Editors keep references to their designer, object and PropInfo, so these must outlive
// them. The designer resolves component and method names against one current form. The registry
// and the run designer are shared by the whole process.
const EnumName kPropertyAttributeNames[8] = {{paValueList, "paValueList"},   {paSubProperties, "paSubProperties"},
                                             {paDialog, "paDialog"},         {paMultiSelect, "paMultiSelect"},
                                             {paAutoUpdate, "paAutoUpdate"}, {paSortList, "paSortList"},
                                             {paReadOnly, "paReadOnly"},     {paRevertable, "paRevertable"}};

namespace {

// The component a sub-object (a font, a list) belongs to.
TComponent* OwningComponent(TPersistent& object) {
  // Climbs the owner chain: a font whose GetOwner is a button gives that button. The result is
  // null when the chain ends without a component.
  TPersistent* p = &object;
  while (p && !p->InheritsFrom(TComponent::StaticClass())) p = p->GetOwner();
  return static_cast<TComponent*>(p);
}

TComponent* FormOf(TComponent* component) {
  if (!component) return nullptr;
  // A form counts as its own form even when something owns it, and a component without an owner
  // stands for itself. Otherwise only one step is taken, so the result is the direct owner,
  // whether or not it is a form.
  if (component->InheritsFrom(TCustomForm::StaticClass()) || !component->Owner()) return component;
  return component->Owner();
}

}  // namespace

// ---- the plain designer ------------------------------------------------------------------

void TFormDesigner::SetEditedComponent(TComponent* component) { m_form = FormOf(component); }

TMethod TFormDesigner::CreateMethod(const std::string& name, const PropInfo&) {
  if (name.empty()) return {};
  // The name is not looked up, so a handler the form does not publish is still bound by name.
  return TMethod{m_form, name};
}

std::string TFormDesigner::GetMethodName(const TMethod& method) { return method.data ? method.name : std::string(); }

void TFormDesigner::GetMethods(const PropInfo& event, const TGetStrProc& proc) {
  if (!m_form) return;
  for (const MethodInfo* m : m_form->ClassType().Methods())
    if (m->signature && event.eventSignature && *m->signature == *event.eventSignature) proc(m->name);
}

bool TFormDesigner::MethodExists(const std::string& name) {
  return m_form && m_form->ClassType().FindMethod(name) != nullptr;
}

void TFormDesigner::GetComponentNames(const TMetaClass& componentClass, const TGetStrProc& proc) {
  if (!m_form) return;
  for (int i = 0; i < m_form->ComponentCount(); ++i) {
    TComponent* c = m_form->Components(i);
    // Unnamed components are skipped because a reference can only be chosen by name.
    if (c->InheritsFrom(componentClass) && !c->Name().empty()) proc(c->Name());
  }
}

TComponent* TFormDesigner::GetComponent(std::string_view name) {
  if (!m_form) return nullptr;
  return m_form->FindComponent(name);
}

std::string TFormDesigner::GetComponentName(const TComponent* component) {
  return component ? component->Name() : std::string();
}

namespace {
TFormDesigner* g_runDesigner = nullptr;
}  // namespace

TFormDesigner& RunDesigner() {
  static TFormDesigner plain;
  // The plain designer is built on the first call and kept; it serves again once SetRunDesigner is
  // given null. A designer that is set is not owned here.
  return g_runDesigner ? *g_runDesigner : plain;
}

void SetRunDesigner(TFormDesigner* designer) { g_runDesigner = designer; }

// ---- the editor base ---------------------------------------------------------------------

TPropertyEditor::TPropertyEditor(TFormDesigner& designer, TPersistent& object, const PropInfo& prop)
    : m_designer(designer), m_object(object), m_prop(prop) {}

// The designer's form takes precedence over the object's own. Without either, as for a sub-object
// with no owning component, the result is null.
TComponent* TPropertyEditor::Root() const {
  if (m_designer.Form()) return m_designer.Form();
  return FormOf(OwningComponent(m_object));
}

std::string TPropertyEditor::GetValue() { return GetPropText(m_object, m_prop.name); }

void TPropertyEditor::SetValue(const std::string& text) {
  // If the text is refused with an exception, Modified is not reached and the designer hears of no
  // change.
  SetPropText(m_object, m_prop.name, text, Root());
  Modified();
}

// The empty defaults let callers ask an editor for values, sub-properties or a dialog without
// checking its attributes first.
void TPropertyEditor::GetValues(const TGetStrProc&) {}
void TPropertyEditor::GetProperties(const TGetEditorProc&) {}
void TPropertyEditor::Edit() {}

std::vector<std::string> TPropertyEditor::Values() {
  std::vector<std::string> out;
  GetValues([&out](const std::string& v) { out.push_back(v); });
  return out;
}

// For properties that carry getOrd only; unlike GetObjectValue, there is no fallback.
std::int64_t TPropertyEditor::GetOrdValue() const { return m_prop.getOrd(m_object); }

void TPropertyEditor::SetOrdValue(std::int64_t value) {
  // A property without a setter is refused before anything changes.
  if (!m_prop.setOrd) throw EPropertyError("Eigenschaft kann nur gelesen werden");
  m_prop.setOrd(m_object, value);
  Modified();
}

TObject* TPropertyEditor::GetObjectValue() const { return m_prop.getObj ? m_prop.getObj(m_object) : nullptr; }

// ---- the registry ------------------------------------------------------------------------

bool ComponentClass::Fits(const TMetaClass& cls) const {
  // A registration without a class fits everything. Otherwise the loop climbs from the object's
  // class to its ancestors, comparing by identity when a meta class was given and by name when
  // only a name was.
  if (Any()) return true;
  for (const TMetaClass* c = &cls; c; c = c->Parent())
    if (metaClass ? c == metaClass : SameName(c->Name(), className)) return true;
  return false;
}

namespace {

struct Registration {
  PropertyType type;
  ComponentClass componentClass;
  std::string propertyName;
  TPropertyEditorFactory factory;
  bool Specific() const { return !componentClass.Any() || !propertyName.empty(); }
};

struct EditorRegistry {
  std::vector<Registration> entries;
  bool standardDone = false;
  // The entry chosen per (class, property), -1 for the kind's editor; classes and their
  // properties are static, and every change of the entries forgets the choices.
  std::map<std::pair<const TMetaClass*, const PropInfo*>, int> chosen;
};

EditorRegistry& TheRegistry() {
  // Built on first use, so registrations made during static initialisation find it ready.
  static EditorRegistry r;
  return r;
}

void EnsureStandard() {
  EditorRegistry& r = TheRegistry();
  if (r.standardDone) return;
  // Must be set before the call below: each standard registration passes through
  // RegisterPropertyEditor, which calls this function again and would otherwise recurse without
  // end.
  r.standardDone = true;
  RegisterStandardPropertyEditors();
}

bool TypeFits(const PropertyType& type, const PropInfo& prop) {
  // The two ways of naming a type do not mix: a class entry fits class properties only, and a type
  // name never fits a class property.
  if (type.metaClass) return prop.kind == TypeKind::Class && prop.ClassOf().InheritsFrom(*type.metaClass);
  return prop.kind != TypeKind::Class && SameName(type.typeName, prop.TypeName());
}

}  // namespace

void RegisterPropertyEditor(PropertyType type, ComponentClass componentClass, std::string propertyName,
                            TPropertyEditorFactory factory) {
  // Puts the standard entries ahead of the new one, so that between equally specific entries the
  // caller's wins by its later position.
  EnsureStandard();
  TheRegistry().entries.push_back({std::move(type), std::move(componentClass), std::move(propertyName),
                                   std::move(factory)});
  // A remembered choice may now be beaten by the new entry.
  TheRegistry().chosen.clear();
}

void ClearPropertyEditors() {
  TheRegistry().entries.clear();
  // The choices are positions in entries and would point past its end once that is empty.
  TheRegistry().chosen.clear();
  TheRegistry().standardDone = false;
}

TPropertyEditorPtr CreatePropertyEditor(TFormDesigner& designer, TPersistent& object, const PropInfo& prop) {
  EnsureStandard();
  EditorRegistry& registry = TheRegistry();
  // The key holds the class, not the object, so instances of one class share the choice.
  const auto key = std::make_pair(&object.ClassType(), &prop);
  auto it = registry.chosen.find(key);
  if (it == registry.chosen.end()) {
    int best = -1;
    for (std::size_t i = 0; i < registry.entries.size(); ++i) {
      const Registration& r = registry.entries[i];
      if (!TypeFits(r.type, prop) || !r.componentClass.Fits(object.ClassType())) continue;
      if (!r.propertyName.empty() && !SameName(r.propertyName, prop.name)) continue;
      // A later fit replaces the best unless it is general and the best is specific. If entries 0
      // (general), 1 (specific) and 2 (general) all fit, best goes 0, 1 and stays 1; a specific
      // entry 3 would then take over.
      if (best < 0 || r.Specific() || !registry.entries[static_cast<std::size_t>(best)].Specific())
        best = static_cast<int>(i);
    }
    // A result of -1 is stored too, which spares the scan next time for a property served by its
    // kind.
    it = registry.chosen.emplace(key, best).first;
  }
  // Only the choice is remembered; the factory builds a new editor on each call.
  if (it->second >= 0) return registry.entries[static_cast<std::size_t>(it->second)].factory(designer, object, prop);
  return CreateKindEditor(designer, object, prop);
}

TPropertyEditorPtr FindPropertyEditor(TFormDesigner& designer, TPersistent& object, std::string_view path) {
  PropRef ref = FindPropPath(object, path);
  if (!ref) return nullptr;
  // For a dotted path the editor is made for the object that holds the last property: "Font.Size"
  // edits the font, not the component.
  return CreatePropertyEditor(designer, *ref.object, *ref.prop);
}

void GetComponentProperties(TPersistent& object, TFormDesigner& designer, const TGetEditorProc& proc,
                            const std::vector<TypeKind>& kinds) {
  for (const PropInfo* prop : object.ClassType().Properties()) {
    // An empty list of kinds means no filter. TClassProperty relies on this default to list a
    // sub-object in full.
    if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), prop->kind) == kinds.end()) continue;
    proc(CreatePropertyEditor(designer, object, *prop));
  }
}

}  // namespace vcl
