// Property editors of the class library: the designer object that editors ask for names,
// components and methods; the editor of one property of one object (its value as text, its
// value list, its sub-properties, its dialog); the registry that picks an editor by property
// type, component class and property name; and the enumeration of an object's editors.
//
// Choosing an editor for a property: a registration fits when its property type is the
// property's type (for class types: the property's class or an ancestor), its component
// class (when given) is the object's class or an ancestor, and its property name (when
// given) equals the property's name without regard to case. A fitting registration that
// gives a class or a name beats one that gives neither; otherwise the later one wins.
// Without any fitting registration the editor of the property's kind serves.
//
// Values pass through editors in their English form; editors never translate.
// Not here: the standard editors' classes (DesignEditors.h), their dialogs (DesignDialogs.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

enum TPropertyAttribute {
  paValueList,
  paSubProperties,
  paDialog,
  paMultiSelect,
  paAutoUpdate,
  paSortList,
  paReadOnly,
  paRevertable,
};
using TPropertyAttributes = TSet<TPropertyAttribute>;
extern const EnumName kPropertyAttributeNames[8];
KV_ENUM_TYPE(TPropertyAttribute, kPropertyAttributeNames);

using TGetStrProc = std::function<void(const std::string&)>;

// What editors ask about the form they work on. The base class serves a plain form: the
// components it owns, and events bound to the form's published methods by their names.
class TFormDesigner {
public:
  virtual ~TFormDesigner() = default;

  // The form whose components and methods the editors refer to (the owner of the edited
  // component); null: each editor uses its object's own form.
  TComponent* Form() const { return m_form; }
  void SetForm(TComponent* form) { m_form = form; }
  // Prepares an edit of one of component's properties: the form becomes the component's
  // form (the component itself when it is a form). Derived designers note more.
  virtual void SetEditedComponent(TComponent* component);

  virtual void Modified() {}
  // The method an event is bound to when an editor sets its handler name; an empty name
  // gives the empty method (the event becomes unbound).
  virtual TMethod CreateMethod(const std::string& name, const PropInfo& event);
  // The handler name an editor shows for a bound event; empty for none.
  virtual std::string GetMethodName(const TMethod& method);
  // Every handler that fits the event's type.
  virtual void GetMethods(const PropInfo& event, const TGetStrProc& proc);
  virtual std::string GetPrivateDirectory() { return {}; }
  virtual bool MethodExists(const std::string& name);
  virtual void RenameMethod(const std::string&, const std::string&) {}
  virtual void ShowMethod(const std::string&) {}
  // The names of the form's components of that class or a descendant, in ownership order.
  virtual void GetComponentNames(const TMetaClass& componentClass, const TGetStrProc& proc);
  // The form's component of that name (without regard to case), or null.
  virtual TComponent* GetComponent(std::string_view name);
  virtual std::string GetComponentName(const TComponent* component);
  virtual bool IsMethodInherited(const TMethod&) { return false; }

private:
  TComponent* m_form = nullptr;
};

// The designer the run-time's editors use unless given one: a plain TFormDesigner until
// the run-time sets its own (which must live as long as the run).
TFormDesigner& RunDesigner();
void SetRunDesigner(TFormDesigner* designer);

class TPropertyEditor;
using TPropertyEditorPtr = std::unique_ptr<TPropertyEditor>;
using TGetEditorProc = std::function<void(TPropertyEditorPtr)>;

// The editor of one property of one object (a component or a sub-object such as a font).
class TPropertyEditor {
public:
  TPropertyEditor(TFormDesigner& designer, TPersistent& object, const PropInfo& prop);
  virtual ~TPropertyEditor() = default;
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  // The property's name; a set element's editor names its element ("fsBold").
  virtual std::string GetName() const { return m_prop.name; }
  virtual TPropertyAttributes GetAttributes() const { return {paRevertable}; }
  virtual std::string GetValue();
  // Raises EPropertyError with the class library's text for a value the property cannot
  // take ("Ungültiger Eigenschaftswert"); the object stays as it was.
  virtual void SetValue(const std::string& text);
  // Each value of the list in turn (only for editors with paValueList).
  virtual void GetValues(const TGetStrProc& proc);
  // The editors of the sub-properties (only for editors with paSubProperties).
  virtual void GetProperties(const TGetEditorProc& proc);
  // Opens the editor's dialog (only for editors with paDialog).
  virtual void Edit();

  std::vector<std::string> Values();
  TPersistent& GetComponent() const { return m_object; }
  const PropInfo& Prop() const { return m_prop; }
  TFormDesigner& Designer() const { return m_designer; }
  // The form that component references and methods are looked up on.
  TComponent* Root() const;

protected:
  std::int64_t GetOrdValue() const;
  void SetOrdValue(std::int64_t value);
  TObject* GetObjectValue() const;
  void Modified() { m_designer.Modified(); }

private:
  TFormDesigner& m_designer;
  TPersistent& m_object;
  const PropInfo& m_prop;
};

using TPropertyEditorFactory = std::function<TPropertyEditorPtr(TFormDesigner&, TPersistent&, const PropInfo&)>;

template <class Editor>
TPropertyEditorFactory EditorClass() {
  return [](TFormDesigner& d, TPersistent& o, const PropInfo& p) -> TPropertyEditorPtr {
    return std::make_unique<Editor>(d, o, p);
  };
}

// A property type as registrations name it: a class (its descendants fit too) or the type
// name of a non-class property ("TColor", "TCaption", "string", "TMsgDlgType").
struct PropertyType {
  PropertyType(const TMetaClass& cls) : metaClass(&cls) {}  // NOLINT
  PropertyType(const char* name) : typeName(name) {}         // NOLINT
  const TMetaClass* metaClass = nullptr;
  std::string typeName;
};

// A component class as registrations name it: a meta class, or the name of a class the
// registering code does not link (it fits every class of that name and its descendants).
struct ComponentClass {
  ComponentClass() = default;
  ComponentClass(const TMetaClass& cls) : metaClass(&cls) {}  // NOLINT
  ComponentClass(const char* name) : className(name) {}       // NOLINT
  const TMetaClass* metaClass = nullptr;
  std::string className;
  bool Any() const { return !metaClass && className.empty(); }
  bool Fits(const TMetaClass& cls) const;
};

void RegisterPropertyEditor(PropertyType type, ComponentClass componentClass, std::string propertyName,
                            TPropertyEditorFactory factory);
// Forgets every registration (the standard ones come back on the next use).
void ClearPropertyEditors();

// The editor that serves prop of object.
TPropertyEditorPtr CreatePropertyEditor(TFormDesigner& designer, TPersistent& object, const PropInfo& prop);
// The editor of a property by its name or dotted path ("Font.Size"); null when the object
// has no such property.
TPropertyEditorPtr FindPropertyEditor(TFormDesigner& designer, TPersistent& object, std::string_view path);
// One editor for every published property of object, in declaration order, restricted to
// the kinds given (none: every kind).
void GetComponentProperties(TPersistent& object, TFormDesigner& designer, const TGetEditorProc& proc,
                            const std::vector<TypeKind>& kinds = {});

}  // namespace vcl
