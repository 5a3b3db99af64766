// The class library's standard property editors: one per property kind, and the editors of
// its own types (colours, cursors, fonts, captions, short cuts, modal results, string lists,
// pictures). The kind editors read and write by the text rules of PropAccess.h, so a
// property reads the same through its editor as through a stream's peers.
// Not here: the registry and the enumeration (DesignIntf.h), the dialogs (DesignDialogs.h).
#pragma once

#include "vcl/DesignIntf.h"

namespace vcl {

// Reads and writes by the text rules, components and methods on the editor's form.
class TTextRuleProperty : public TPropertyEditor {
public:
  using TPropertyEditor::TPropertyEditor;
};

class TOrdinalProperty : public TTextRuleProperty {
public:
  using TTextRuleProperty::TTextRuleProperty;
};
class TIntegerProperty : public TOrdinalProperty {
public:
  using TOrdinalProperty::TOrdinalProperty;
};
class TCharProperty : public TOrdinalProperty {
public:
  using TOrdinalProperty::TOrdinalProperty;
};
class TFloatProperty : public TTextRuleProperty {
public:
  using TTextRuleProperty::TTextRuleProperty;
};
class TStringProperty : public TTextRuleProperty {
public:
  using TTextRuleProperty::TTextRuleProperty;
};
class TComponentNameProperty : public TStringProperty {
public:
  using TStringProperty::TStringProperty;
};
class TCaptionProperty : public TStringProperty {
public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override { return {paAutoUpdate, paRevertable}; }
};
class TTabOrderProperty : public TIntegerProperty {
public:
  using TIntegerProperty::TIntegerProperty;
};

// Enumerations (and Boolean): the identifiers of the type, in order.
class TEnumProperty : public TOrdinalProperty {
public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paRevertable}; }
  void GetValues(const TGetStrProc& proc) override;
};

// Integers with identifiers: the identifiers are the list, any number is taken too.
class TIdentIntegerProperty : public TIntegerProperty {
public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paRevertable}; }
  void GetValues(const TGetStrProc& proc) override;
};
class TCursorProperty : public TIdentIntegerProperty {
public:
  using TIdentIntegerProperty::TIdentIntegerProperty;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paRevertable}; }
};
class TModalResultProperty : public TIdentIntegerProperty {
public:
  using TIdentIntegerProperty::TIdentIntegerProperty;
};
// Colours: the named colours, or the colour dialog.
class TColorProperty : public TIdentIntegerProperty {
public:
  using TIdentIntegerProperty::TIdentIntegerProperty;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paDialog, paRevertable}; }
  void Edit() override;
};

// Short cuts as the German key texts ("Strg+S"); a number is taken too.
class TShortCutProperty : public TOrdinalProperty {
public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paRevertable}; }
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  void GetValues(const TGetStrProc& proc) override;
};

// A set as "[fsBold,fsItalic]"; each element is a sub-property of False and True.
class TSetProperty : public TOrdinalProperty {
public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override { return {paSubProperties, paRevertable}; }
  void GetProperties(const TGetEditorProc& proc) override;
};
class TSetElementProperty : public TPropertyEditor {
public:
  TSetElementProperty(TFormDesigner& designer, TPersistent& object, const PropInfo& set, int element);
  TPropertyAttributes GetAttributes() const override { return {paValueList, paSortList}; }
  const std::string& ElementName() const { return m_name; }
  std::string GetName() const override { return m_name; }
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  void GetValues(const TGetStrProc& proc) override;

private:
  int m_element;
  std::string m_name;
};

// A sub-object: "(TFont)", with its published properties as sub-properties.
class TClassProperty : public TTextRuleProperty {
public:
  using TTextRuleProperty::TTextRuleProperty;
  TPropertyAttributes GetAttributes() const override { return {paSubProperties, paReadOnly}; }
  void GetProperties(const TGetEditorProc& proc) override;
};
class TFontProperty : public TClassProperty {
public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override { return {paSubProperties, paDialog, paReadOnly}; }
  void Edit() override;
};
// A font's name: the font families the screen offers.
class TFontNameProperty : public TStringProperty {
public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paRevertable}; }
  void GetValues(const TGetStrProc& proc) override;
};
// A string list: its lines as text, or the string-list dialog.
class TStringListProperty : public TClassProperty {
public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override { return {paDialog, paMultiSelect, paRevertable}; }
  void Edit() override;
};
// Pictures and bitmaps: loaded from a file the open dialog chooses.
class TPictureProperty : public TClassProperty {
public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override { return {paDialog, paReadOnly}; }
  void Edit() override;
};

// A reference to a component: the designer's components of the property's class.
class TComponentProperty : public TTextRuleProperty {
public:
  using TTextRuleProperty::TTextRuleProperty;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paRevertable}; }
  void GetValues(const TGetStrProc& proc) override;
};

// An event: its handler name through the designer.
class TMethodProperty : public TPropertyEditor {
public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paValueList, paSortList, paRevertable}; }
  std::string GetValue() override;
  void SetValue(const std::string& text) override;
  void GetValues(const TGetStrProc& proc) override;
};

// The editor of a property's kind, as served when no registration fits.
TPropertyEditorPtr CreateKindEditor(TFormDesigner& designer, TPersistent& object, const PropInfo& prop);
// Registers the editors of the library's own types (TColor, TCursor, TFont, TStrings ...);
// the registry calls it before its first choice and after ClearPropertyEditors.
void RegisterStandardPropertyEditors();

}  // namespace vcl
