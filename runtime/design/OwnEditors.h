// The classes of the run-time's own property editors. Most differ only in their value list:
// TListProperty takes a lister. The others change how the value reads or opens a dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/DesignEditors.h"

namespace kv {

// A plain text property whose value list a lister gives (attribute paValueList only).
class TListProperty : public vcl::TStringProperty {
public:
  using Lister = std::function<std::vector<std::string>(vcl::TComponent& component)>;
  TListProperty(vcl::TFormDesigner& d, vcl::TPersistent& o, const vcl::PropInfo& p, const char* editorName, Lister lister)
      : vcl::TStringProperty(d, o, p), m_editorName(editorName), m_lister(std::move(lister)) {}
  vcl::TPropertyAttributes GetAttributes() const override { return {vcl::paValueList}; }
  void GetValues(const vcl::TGetStrProc& proc) override;
  // "TDatabaseNameProperty" ...: which of the table's editors this is.
  const char* EditorName() const { return m_editorName; }

private:
  const char* m_editorName;
  Lister m_lister;
};

// A component reference whose value list a lister gives.
class TListComponentProperty : public vcl::TComponentProperty {
public:
  TListComponentProperty(vcl::TFormDesigner& d, vcl::TPersistent& o, const vcl::PropInfo& p, const char* editorName,
                         TListProperty::Lister lister)
      : vcl::TComponentProperty(d, o, p), m_editorName(editorName), m_lister(std::move(lister)) {}
  vcl::TPropertyAttributes GetAttributes() const override { return {vcl::paValueList}; }
  void GetValues(const vcl::TGetStrProc& proc) override;
  const char* EditorName() const { return m_editorName; }

private:
  const char* m_editorName;
  TListProperty::Lister m_lister;
};

// A form's active control: one of the form's windowed controls.
class TActiveControlProperty : public vcl::TComponentProperty {
public:
  using vcl::TComponentProperty::TComponentProperty;
  vcl::TPropertyAttributes GetAttributes() const override { return {vcl::paValueList}; }
  std::string GetValue() override;
  // Raises "Komponente existiert nicht, oder ist eine unsichtbare Komponente".
  void SetValue(const std::string& text) override;
  void GetValues(const vcl::TGetStrProc& proc) override;
};

// The four message types by name; other values read empty and other texts change nothing.
class TMsgDlgTypeProperty : public vcl::TEnumProperty {
public:
  using vcl::TEnumProperty::TEnumProperty;
  vcl::TPropertyAttributes GetAttributes() const override { return {vcl::paValueList}; }
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  void GetValues(const vcl::TGetStrProc& proc) override;
};

// The notebook's pages through the page editor.
class TPagesProperty : public vcl::TStringListProperty {
public:
  using vcl::TStringListProperty::TStringListProperty;
  vcl::TPropertyAttributes GetAttributes() const override {
    return {vcl::paDialog, vcl::paMultiSelect, vcl::paRevertable};
  }
  void Edit() override;
};

// A data file's (or the query component's) SQL through the SQL query builder.
class TSQLProperty : public vcl::TStringListProperty {
public:
  using vcl::TStringListProperty::TStringListProperty;
  vcl::TPropertyAttributes GetAttributes() const override {
    return {vcl::paDialog, vcl::paMultiSelect, vcl::paRevertable};
  }
  void Edit() override;
};
class TQuerySQLProperty : public TSQLProperty {
public:
  using TSQLProperty::TSQLProperty;
};

}  // namespace kv
