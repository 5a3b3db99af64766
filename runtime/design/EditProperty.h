// The run-time's own property editors: RegisterPropertyEditors (called once at start-up)
// registers them after the class library's standard ones; TEditProperty reads and sets a
// sibling property of a component through its editor; the helpers of the list commands
// "writeto" and "readfrom"; and the dialog of the System command "edit".
#pragma once

#include <functional>
#include <string>

#include "design/DesignerPlugs.h"
#include "vcl/DesignIntf.h"
#include "vcl/Strings.h"

namespace kv {

// The shared object with which editors read a sibling property (created by
// RegisterPropertyEditors).
class TEditProperty {
public:
  // The editor of component whose property name equals name exactly; null when none.
  vcl::TPropertyEditorPtr GetPropEditor(vcl::TComponent& component);
  // The text value of that property; empty when the component lacks it.
  std::string GetProperty(vcl::TComponent& component, const std::string& name);
  void SetProperty(vcl::TComponent& component, const std::string& name, const std::string& text);

private:
  std::string m_wanted;
};

void RegisterPropertyEditors();
TEditProperty& EditProperty();

// "writeto": the string-list property takes a copy of lines; a component that asked to be told
// (the data-bound memo, which then writes its text into its field) is told. "readfrom": the list the property
// holds is copied into lines. Both raise "Befehl unbekannt" when the property is no string
// list.
void WriteStringListProperty(vcl::TComponent& component, const std::string& property, const vcl::TStrings& lines);
void ReadStringListProperty(vcl::TComponent& component, const std::string& property, vcl::TStrings& lines);
// Set by the data-bound controls (they lie above this layer); null: nobody is told.
extern void (*StringListWrittenHook)(vcl::TComponent& component);

// "edit": opens the dialog of the property's editor when it has one; false when the
// component lacks the property or its editor offers no dialog.
bool EditPropertyDialog(vcl::TComponent& component, const std::string& property);

// The SQL query builder as the SQL editors see it (the builder plugs in through
// DesignerPlugs).
struct SqlBuilderRequest {
  std::string databaseName;
  vcl::TStringList fields;      // the fields to insert (SQLFields)
  vcl::TStringList conditions;  // the condition lines (SQLConditions)
  vcl::TStringList sql;         // the SQL text
};

}  // namespace kv
