// TKVLookupCombo: the lookup combo box. Its drop-down lists the rows of the data file named by
// LookupFile in a data grid, one column per line of VisibleFields ("FELD;breite"); choosing a
// row takes its LookupDataField into the edit part and into the field (DataField) of the
// record buffer named by DataSetName. Order: "ListeAufklappen", "Auffrischen".
#pragma once

#include "data/controls/FieldLink.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TCustomDBGrid;
}

namespace kv {

class TDataFile;
class LookupComboRows;

class TKVLookupCombo : public vcl::TEdit {
public:
  KV_CLASS(TKVLookupCombo)
  explicit TKVLookupCombo(vcl::TComponent* owner);
  ~TKVLookupCombo() override;

  std::string DataSetName() const { return m_dataSetName; }
  void SetDataSetName(const std::string& v);
  std::string DataField() const { return m_link.FieldName(); }
  void SetDataField(const std::string& v) { m_link.SetFieldName(v); }
  std::string LookupFile() const { return m_lookupFile; }
  void SetLookupFile(const std::string& v);
  std::string LookupDataField() const { return m_lookupDataField; }
  void SetLookupDataField(const std::string& v);
  vcl::TStrings* VisibleFields() const { return m_visibleFields.get(); }
  void SetVisibleFields(vcl::TStrings* v) { m_visibleFields->Assign(*v); }
  std::string EditText() const { return vcl::TEdit::EditText(); }
  void SetEditText(const std::string& v) { vcl::TEdit::SetEditText(v); }
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& v);
  bool ShowTitles() const { return m_showTitles; }
  void SetShowTitles(bool v);

  // The drop-down's columns as the grid pack keeps them: field, tab, width, tab, title.
  const std::vector<std::string>& Selected() const { return m_selected; }
  TDataFile* LookupTable() const;
  // The drop-down list; null until it was first opened.
  vcl::TCustomDBGrid* DropDownGrid() const { return m_grid; }
  vcl::TForm* DropDownForm() const { return m_dropDown; }
  bool DroppedDown() const;
  void DropDown();
  // Closes the list; with choose, the grid's row gives the value.
  void CloseUp(bool choose);
  // Re-binding: the lookup table, the buffer, the columns, the lines of the list.
  void Rebind() { Rebind(false); }

  FieldLink& Link() { return m_link; }
  void Loaded() override;
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;

private:
  void Rebind(bool atLoad);
  void ShowField();
  void FitGrid();

  FieldLink m_link;
  std::string m_dataSetName, m_lookupFile, m_lookupDataField, m_order;
  std::unique_ptr<vcl::TStringList> m_visibleFields;
  std::vector<std::string> m_selected;
  bool m_showTitles = true;
  vcl::TForm* m_dropDown = nullptr;  // owned as a component
  vcl::TCustomDBGrid* m_grid = nullptr;
  std::unique_ptr<LookupComboRows> m_rows;
};

}  // namespace kv
