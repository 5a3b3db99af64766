// TDialogFeld: the 4GL's data-bound edit field. Bound to a data component's field through
// DataSet and DataField, or, when its form has been loaded without a binding, to the
// variable of its own name. Leaving it writes its text into its field and, while
// DataSetGlobal is on, into every other variable of that name, before the form's own OnExit.
#pragma once

#include "data/controls/FieldLink.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

#include <optional>
#include <string>

namespace kv {

class TDialogFeld : public vcl::TEdit {
public:
  KV_CLASS(TDialogFeld)
  explicit TDialogFeld(vcl::TComponent* owner);

  // Empty changes nothing; a name that finds no data component unbinds silently.
  std::string DataSet() const { return m_link.SourceName(); }
  void SetDataSet(const std::string& name);
  std::string DataField() const { return m_link.FieldName(); }
  void SetDataField(const std::string& name) { m_link.SetFieldName(name); }
  // Write only: binds to the buffer's source; null is ignored.
  TSatz* AnDatenSatz() const { return nullptr; }
  void SetAnDatenSatz(TSatz* buffer);
  // The colour the input loop gives the field while it is the current one.
  vcl::TColor ColorSel() const { return m_colorSel; }
  void SetColorSel(vcl::TColor colour) { m_colorSel = colour; }

  // The text with the mask's literals.
  std::string EditText() const { return vcl::TEdit::EditText(); }
  void SetEditText(const std::string& text) { vcl::TEdit::SetEditText(text); }
  int SelectStart() const { return SelStart(); }
  void SetSelectStart(int v) { SetSelStart(v); }
  int SelectLength() const { return SelLength(); }
  void SetSelectLength(int v) { SetSelLength(v); }
  // Right-to-left reading: the field shows its text from the right.
  bool RTL() const { return RightToLeft(); }
  void SetRTL(bool v) { SetRightToLeft(v); }
  // False: each typed character replaces the one after the caret.
  bool InsertMode() const { return m_insertMode; }
  void SetInsertMode(bool v) { m_insertMode = v; }

  // Copying a field onto another takes its selection colour, colour, height and width.
  void Assign(const vcl::TPersistent& source) override;

  FieldLink& Link() { return m_link; }

  void Loaded() override;
  // The binding by name of the end of loading (also after a component is made at run time):
  // only while the field has no data source.
  void CompleteLoading();
  // The write-back of leaving the field; "Feld <NAME> nicht gefunden" while DataSetGlobal is
  // on and no variable has the field's name.
  void WriteBack();
  // The own exit step (not while designing), then the form's OnExit.
  void DoExit() override;
  void DoEnter() override;
  // Insert without Shift toggles InsertMode; overwrite selects the character a typed one
  // replaces; in input mode Enter and Escape go to the input loop's key handler only.
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;
  void KeyPress(char& key) override;

private:
  void ShowField();
  // While binding by name: the MaxLength before the binding, once.
  void NoteMaxLength();

  // Ahead of the link, beside what binding touches of it.
  std::optional<int> m_maxLengthBefore;
  bool m_bindingByName = false;
  FieldLink m_link;
  vcl::TColor m_colorSel = vcl::clWindow;
  bool m_insertMode = true;
};

void RegisterDataControlClasses();

}  // namespace kv
