// The own editors' registration, the sibling-property object and the helpers of the list
// commands and of "edit".
#include "design/EditProperty.h"

#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "design/FilterEditor.h"
#include "design/Listers.h"
#include "design/MaskEditor.h"
#include "design/OwnEditors.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/NameCompare.h"
#include "vcl/PropAccess.h"
#include "vcl/TabNotBk.h"

namespace kv {

namespace {

// Built on first use and empty until PlugDesigner fills it. An empty std::function tests false and
// throws when called, so the Edit methods test it before calling.
SqlBuilder& TheSqlBuilder() {
  static SqlBuilder builder;
  return builder;
}
PageEditor& ThePageEditor() {
  static PageEditor editor;
  return editor;
}

}  // namespace

// Replaces all five entries at once, so a default-constructed DesignerPlugs unplugs everything.
// The first two stay in this file for TSQLProperty and TPagesProperty; the three device lists go
// to the listers.
void PlugDesigner(DesignerPlugs plugs) {
  TheSqlBuilder() = std::move(plugs.sqlBuilder);
  ThePageEditor() = std::move(plugs.pageEditor);
  design::SetReportPrinters(std::move(plugs.reportPrinters));
  design::SetLibraryPrinters(std::move(plugs.libraryPrinters));
  design::SetAS400Systems(std::move(plugs.as400Systems));
}

// ---- the editors -------------------------------------------------------------------------

namespace {

// Null when the edited object is a persistent that is no component; callers then list nothing,
// fall back or refuse.
vcl::TComponent* ComponentOf(vcl::TPersistent& object) { return dynamic_cast<vcl::TComponent*>(&object); }

}  // namespace

// The lister runs anew on each call, so the choices follow the component's present state. An
// object that is no component offers none.
void TListProperty::GetValues(const vcl::TGetStrProc& proc) {
  if (vcl::TComponent* c = ComponentOf(GetComponent()))
    for (const std::string& v : m_lister(*c)) proc(v);
}

// The same listing for properties that hold a component reference; RegisterComponentList creates
// this class, RegisterList the text one.
void TListComponentProperty::GetValues(const vcl::TGetStrProc& proc) {
  if (vcl::TComponent* c = ComponentOf(GetComponent()))
    for (const std::string& v : m_lister(*c)) proc(v);
}

// Shows the referenced control by its name; a null reference reads as empty text.
std::string TActiveControlProperty::GetValue() {
  auto* control = dynamic_cast<vcl::TComponent*>(GetObjectValue());
  return control ? control->Name() : std::string();
}

// The name is looked up through the edited component itself. Empty text, an unknown name and a
// component that is no TWinControl all raise the same error, and they do so before the write, so
// the old reference stays.
void TActiveControlProperty::SetValue(const std::string& text) {
  auto* form = ComponentOf(GetComponent());
  vcl::TComponent* found = form && !text.empty() ? form->FindComponent(text) : nullptr;
  auto* control = dynamic_cast<vcl::TWinControl*>(found);
  if (!control) throw RuntimeError("Komponente existiert nicht, oder ist eine unsichtbare Komponente");
  Prop().setObj(GetComponent(), control);
  Modified();
}

// Offers the components that pass the same TWinControl test as in SetValue. The null test sits in
// the loop condition, so without a component the loop never starts.
void TActiveControlProperty::GetValues(const vcl::TGetStrProc& proc) {
  auto* form = ComponentOf(GetComponent());
  for (int i = 0; form && i < form->ComponentCount(); ++i)
    if (dynamic_cast<vcl::TWinControl*>(form->Components(i))) proc(form->Components(i)->Name());
}

namespace {
// The position in this table is the property's ordinal: 2 reads as mtInformation, and writing
// mtInformation stores 2. The order must therefore stay as it is, and the bound 4 in GetValue and
// SetValue must follow the table's length.
constexpr const char* kMsgDlgTypes[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation"};
}  // namespace

// An ordinal outside 0 to 3 reads as empty text instead of indexing past the table.
std::string TMsgDlgTypeProperty::GetValue() {
  const std::int64_t value = GetOrdValue();
  return value >= 0 && value < 4 ? kMsgDlgTypes[value] : "";
}

// A text that matches none of the four names leaves the property unchanged and raises nothing.
void TMsgDlgTypeProperty::SetValue(const std::string& text) {
  for (int i = 0; i < 4; ++i)
    if (vcl::SameName(kMsgDlgTypes[i], text)) return SetOrdValue(i);
}

void TMsgDlgTypeProperty::GetValues(const vcl::TGetStrProc& proc) {
  for (const char* name : kMsgDlgTypes) proc(name);
}

void TPagesProperty::Edit() {
  auto* notebook = ComponentOf(GetComponent());
  // Without the page editor plugged (DesignerPlugs; the editors alone, in tests) the pages
  // are edited as the lines of a string list.
  if (!ThePageEditor() || !notebook) return vcl::TStringListProperty::Edit();
  // The page editor changes the notebook directly and returns no result, so Modified is called
  // after each run, even if the user changed nothing.
  ThePageEditor()(*notebook);
  Modified();
}

void TSQLProperty::Edit() {
  // Without the SQL query builder plugged (DesignerPlugs; the editors alone, in tests) the
  // SQL text is edited as the lines of a string list.
  auto* component = ComponentOf(GetComponent());
  if (!TheSqlBuilder() || !component) return vcl::TStringListProperty::Edit();
  TEditProperty& sibling = EditProperty();
  // The SQL text is this property's own value, while the fields and conditions are sibling
  // properties of the same component. If one of the three is no string list, the builder is not
  // opened.
  auto* lines = dynamic_cast<vcl::TStrings*>(GetObjectValue());
  auto* fields = dynamic_cast<vcl::TStrings*>(vcl::GetObjectProp(*component, "SQLFields"));
  auto* conditions = dynamic_cast<vcl::TStrings*>(vcl::GetObjectProp(*component, "SQLConditions"));
  if (!lines || !fields || !conditions) return;
  // The builder works on copies. When it returns false, the request is dropped and the component
  // keeps its lists and its database name.
  SqlBuilderRequest request;
  request.databaseName = sibling.GetProperty(*component, "DatabaseName");
  request.fields.Assign(*fields);
  request.conditions.Assign(*conditions);
  request.sql.Assign(*lines);
  if (!TheSqlBuilder()(request)) return;
  fields->Assign(request.fields);
  conditions->Assign(request.conditions);
  // The database name goes back through its own property editor, just as it was read, while the
  // three lists are assigned directly. Modified follows once all four values are in place.
  sibling.SetProperty(*component, "DatabaseName", request.databaseName);
  lines->Assign(request.sql);
  Modified();
}

// ---- TEditProperty -----------------------------------------------------------------------

vcl::TPropertyEditorPtr TEditProperty::GetPropEditor(vcl::TComponent& component) {
  // Finds the editor by enumerating the component's properties, with the wanted name passed in
  // m_wanted; GetProperty and SetProperty must set that first. The designer's edited component is
  // switched to this one and is not switched back.
  vcl::TPropertyEditorPtr found;
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(&component);
  // The enumeration's callback keeps the editor whose name matches with exact case.
  vcl::GetComponentProperties(component, designer, [&](vcl::TPropertyEditorPtr editor) {
    // The callback owns each editor it is handed: a match moves into found and outlives the
    // enumeration, the others are destroyed when the callback returns.
    if (editor->GetName() == m_wanted) found = std::move(editor);
  });
  return found;
}

// The result is the text the property editor shows, not the raw value, so it has the form that
// SetProperty takes.
std::string TEditProperty::GetProperty(vcl::TComponent& component, const std::string& name) {
  m_wanted = name;
  vcl::TPropertyEditorPtr editor = GetPropEditor(component);
  return editor ? editor->GetValue() : std::string();
}

// A component without that property is left alone and no error is raised; a caller that must know
// has to ask GetPropEditor for null.
void TEditProperty::SetProperty(vcl::TComponent& component, const std::string& name, const std::string& text) {
  m_wanted = name;
  if (vcl::TPropertyEditorPtr editor = GetPropEditor(component)) editor->SetValue(text);
}

// One object serves all callers. Its only state is the last wanted name, which each GetProperty or
// SetProperty overwrites.
TEditProperty& EditProperty() {
  static TEditProperty shared;
  return shared;
}

// ---- list commands and "edit" ------------------------------------------------------------

namespace {

// The property passes only if its registered editor is a TStringListProperty, which includes the
// Pages and SQL editors derived from it, and its value is a TStrings. The editor serves for the
// test alone; the returned list is the component's own, so writing to it changes the component.
vcl::TStrings& StringListOf(vcl::TComponent& component, const std::string& property) {
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(&component);
  vcl::TPropertyEditorPtr editor = vcl::FindPropertyEditor(designer, component, property);
  auto* lists = dynamic_cast<vcl::TStringListProperty*>(editor.get());
  auto* lines = lists ? dynamic_cast<vcl::TStrings*>(vcl::GetObjectProp(component, property)) : nullptr;
  if (!lines) throw RuntimeError("Befehl unbekannt");
  return *lines;
}

}  // namespace

// Constant-initialised to null, so a value set during another file's static initialisation is not
// overwritten later.
void (*StringListWrittenHook)(vcl::TComponent& component) = nullptr;

// The lines are assigned before the hook runs, so the hook finds the new text in the component. If
// the lookup raises, neither happens.
void WriteStringListProperty(vcl::TComponent& component, const std::string& property, const vcl::TStrings& lines) {
  StringListOf(component, property).Assign(lines);
  if (StringListWrittenHook) StringListWrittenHook(component);
}

// The lookup comes before the assignment, so a failed one leaves the caller's lines as they were.
void ReadStringListProperty(vcl::TComponent& component, const std::string& property, vcl::TStrings& lines) {
  lines.Assign(StringListOf(component, property));
}

// True means the dialog was run, not that the user confirmed it or changed a value.
bool EditPropertyDialog(vcl::TComponent& component, const std::string& property) {
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(&component);
  vcl::TPropertyEditorPtr editor = vcl::FindPropertyEditor(designer, component, property);
  if (!editor || !editor->GetAttributes().Contains(vcl::paDialog)) return false;
  editor->Edit();
  return true;
}

// ---- registration ------------------------------------------------------------------------

namespace {

// One row of the registration table. The editor name is handed to the created TListProperty, since
// all rows share that class and differ in name and lister.
struct ListRow {
  const char* editor;
  vcl::ComponentClass componentClass;
  const char* property;
  TListProperty::Lister lister;
};

// The name pointer and the lister are copied out of the row because the lambda outlives it: the
// table is local to RegisterPropertyEditors, while the editors are created later. The name itself
// is a string literal and stays valid.
void RegisterList(const ListRow& row) {
  const char* editorName = row.editor;
  TListProperty::Lister lister = row.lister;
  vcl::RegisterPropertyEditor("string", row.componentClass, row.property,
                              [editorName, lister](vcl::TFormDesigner& d, vcl::TPersistent& o, const vcl::PropInfo& p) {
                                return std::make_unique<TListProperty>(d, o, p, editorName, lister);
                              });
}

// The counterpart of RegisterList for properties whose type is a component class instead of
// "string". It names no owning component class, only the property.
void RegisterComponentList(const char* editorName, const char* property, TListProperty::Lister lister) {
  vcl::RegisterPropertyEditor(vcl::TComponent::StaticClass(), {}, property,
                              [editorName, lister](vcl::TFormDesigner& d, vcl::TPersistent& o, const vcl::PropInfo& p) {
                                return std::make_unique<TListComponentProperty>(d, o, p, editorName, lister);
                              });
}

}  // namespace

// Binds editors to a property type, a component class and a property name. Most text properties
// need only a lister and go through the table; those with their own dialog or conversion are
// registered singly.
void RegisterPropertyEditors() {
  using namespace design;
  (void)EditProperty();
  vcl::RegisterPropertyEditor(vcl::TStrings::StaticClass(), {}, "Pages", vcl::EditorClass<TPagesProperty>());
  // SQL is registered twice by component class: data files get the editor that can call the query
  // builder, TKVQuery gets its own.
  vcl::RegisterPropertyEditor(vcl::TStrings::StaticClass(), TDataFile::StaticClass(), "SQL",
                              vcl::EditorClass<TSQLProperty>());
  vcl::RegisterPropertyEditor(vcl::TStrings::StaticClass(), vcl::ComponentClass("TKVQuery"), "SQL",
                              vcl::EditorClass<TQuerySQLProperty>());
  vcl::RegisterPropertyEditor("string", vcl::ComponentClass("TDialogFeld"), "EditMask",
                              vcl::EditorClass<TMaskProperty>());
  // FIXME: "IndexName" of TKV3DataFile and the graph window's editors come with those components.
  const ListRow rows[] = {
      {"TDatabaseNameProperty", {}, "DatabaseName", DatabaseNames},
      {"TIndexNameProperty", {}, "IndexName", IndexNames},
      {"TSearchFieldProperty", {}, "SearchField", SearchFieldNames},
      {"TIndexFieldNamesProperty", {}, "IndexFieldNames", design::IndexFieldNames},
      {"TMasterFieldsProperty", {}, "MasterFields", MasterFieldNames},
      {"TFieldNameProperty", {}, "FilterField", FieldDefNames},
      {"TTableNameProperty", {}, "TableName", design::TableNames},
      {"TDatabaseNameProperty", {}, "AsciiDatabase", DatabaseNames},
      {"TExAsciiFileProperty", "TKVAsciiExport", "AsciiFile", ExportAsciiFileNames},
      {"TImAsciiFileProperty", "TKVAsciiImport", "AsciiFile", ImportAsciiFileNames},
      {"TDataFieldProperty", {}, "DataField", DataFieldNames},
      {"TFieldProperty", {}, "Field", FieldNames},
      {"TDataFileNameProperty", {}, "DataFileName", DataFileNames},
      {"TDataFileNameProperty", {}, "LookupFile", DataFileNames},
      {"TLookupDataFieldProperty", {}, "LookupDataField", LookupDataFieldNames},
      {"TDataFieldNameProperty", "TKVLookupCombo", "DataField", LookupComboFieldNames},
      {"TDataSetNameProperty", {}, "DataSetName", DataSetNames},
      {"TDialogDataFieldProperty", "TDialogFeld", "DataField", DialogDataFieldNames},
      {"TDialogDataFieldProperty", "TDialogMemo", "DataField", DialogDataFieldNames},
      {"TDialogDataFieldProperty", "TDialogImage", "DataField", DialogDataFieldNames},
      {"TDialogDataFieldProperty", "TDialogCheckBox", "DataField", DialogDataFieldNames},
      {"TDataSetProperty", "TDialogFeld", "DataSet", DataSetAndFileNames},
      {"TDataSetProperty", "TDialogCheckBox", "DataSet", DataSetAndFileNames},
      {"TDataSetProperty", "TDialogMemo", "DataSet", DataSetAndFileNames},
      {"TDataSetProperty", "TDialogImage", "DataSet", DataSetAndFileNames},
      {"TDataFileNameProperty", {}, "MasterSource", DataFileNames},
      {"TDataSetNameProperty", {}, "CheckDataSetName", DataSetNames},
      {"TBereichProperty", {}, "Bereich", BereichNames},
      {"TDeviceProperty", {}, "Device", DeviceNames},
      {"TMemoProperty", {}, "PatternMemo", MemoNames},
      {"TMemoProperty", "TDDEManager", "MacroMemo", MemoNames},
      {"TMemoProperty", "TDDEManager", "ItemMemo", MemoNames},
      {"TActivePageProperty", vcl::TTabbedNotebook::StaticClass(), "ActivePage", ActivePageNames},
      {"TDlgTypeProperty", {}, "DialogKind", DialogKindNames},
      {"TFileModeProperty", "TKVFiler", "FileMode", FileModeNames},
      {"TJobNameProperty", "TJobClient", "JobName", JobNames},
      {"TParamNameProperty", "TKVServerProc", "ParamName", ProcParamNames},
      {"TServProcNameProperty", "TKVServerProc", "ServProcName", ProcNames},
      {"TAS400NameProperty", {}, "AS400Name", AS400SystemNames},
  };
  // A property name may occur in several rows with different classes and listers: DataField, for
  // example, has a row without a class and further ones for TKVLookupCombo and the dialog
  // controls.
  for (const ListRow& row : rows) RegisterList(row);
  // Cannot be a table row, because RegisterList registers for type "string" and this property's
  // type is TComponentName.
  vcl::RegisterPropertyEditor("TComponentName", vcl::ComponentClass("TDialogFeld"), "Name",
                              [](vcl::TFormDesigner& d, vcl::TPersistent& o, const vcl::PropInfo& p) {
                                return std::make_unique<TListProperty>(d, o, p, "TNameProperty", DialogFieldNames);
                              });
  // The empty property name ties this editor to the type TMsgDlgType instead of one property.
  vcl::RegisterPropertyEditor("TMsgDlgType", {}, "", vcl::EditorClass<TMsgDlgTypeProperty>());
  vcl::RegisterPropertyEditor(vcl::TComponent::StaticClass(), {}, "ActiveControl",
                              vcl::EditorClass<TActiveControlProperty>());
  vcl::RegisterPropertyEditor("string", {}, "FileTypes", vcl::EditorClass<TFilterProperty>());
  RegisterComponentList("TAS400Property", "AS400", AS400ComponentNames);
}

}  // namespace kv
