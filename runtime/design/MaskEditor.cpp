/*
 * Builds the edit-mask dialog in code and runs it for a mask property. The constructor splits the
 * mask text into mask, literal flag and blank character, one control for each, and EditMask joins
 * them again from what the controls hold. Each change of a control passes the joined text on to
 * the test line. TMaskProperty::Edit asks the dialog hook first and shows the form only when the
 * hook gives no answer; both ways write the property only when the text differs.
 */
#include "design/MaskEditor.h"

#include "vcl/Dialogs.h"
#include "vcl/EditMask.h"

namespace kv {

using namespace vcl;

const TMetaClass& TMaskEditorForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TMaskEditorForm, TForm>("TMaskEditorForm");
  return meta;
}

namespace {

TLabel* MaskLabel(TForm& form, const char* name, const char* caption, int top) {
  auto* label = new TLabel(&form);
  label->SetName(name);
  label->SetParent(&form);
  label->SetCaption(caption);
  label->SetBounds(8, top + 3, 110, 16);
  return label;
}

TEdit* MaskLine(TForm& form, const char* name, int top, int width) {
  auto* edit = new TEdit(&form);
  edit->SetName(name);
  edit->SetParent(&form);
  edit->SetBounds(120, top, width, 21);
  return edit;
}

}  // namespace

TMaskEditorForm::TMaskEditorForm(TComponent* owner, const std::string& editMask) : TForm(owner) {
  SetName("MaskEditor");
  SetCaption("Eingabemasken-Editor");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(360);
  SetClientHeight(170);
  SetVisible(false);
  const EditMaskParts parts = ParseEditMask(editMask);
  MaskLabel(*this, "MaskLabel", "&Eingabemaske:", 8);
  m_mask = MaskLine(*this, "MaskEdit", 8, 232);
  m_mask->SetText(parts.mask);
  MaskLabel(*this, "BlankLabel", "&Zeichen für Leerstellen:", 38);
  m_blank = MaskLine(*this, "BlankEdit", 38, 24);
  m_blank->SetMaxLength(1);
  m_blank->SetText(std::string(1, parts.blank));
  m_saveLiterals = new TCheckBox(this);
  m_saveLiterals->SetName("SaveLiterals");
  m_saveLiterals->SetParent(this);
  m_saveLiterals->SetCaption("&Literale speichern");
  m_saveLiterals->SetBounds(160, 40, 180, 17);
  m_saveLiterals->SetChecked(parts.saveLiterals);
  MaskLabel(*this, "TestLabel", "&Testeingabe:", 70);
  m_test = MaskLine(*this, "TestEdit", 70, 232);
  auto* ok = new TButton(this);
  ok->SetName("OKBtn");
  ok->SetParent(this);
  ok->SetCaption("OK");
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  ok->SetBounds(192, 136, 75, 25);
  auto* cancel = new TButton(this);
  cancel->SetName("CancelBtn");
  cancel->SetParent(this);
  cancel->SetCaption("Abbrechen");
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  cancel->SetBounds(276, 136, 75, 25);
  // Connected only after the controls have their first values, so that filling them does not run
  // MaskChanged before m_test exists. The call below then gives the test line its first mask.
  const TNotifyEvent changed([this](TObject*) { MaskChanged(); });
  m_mask->OnChange() = changed;
  m_blank->OnChange() = changed;
  m_saveLiterals->OnClick() = changed;
  MaskChanged();
  SetActiveControl(m_mask);
}

std::string TMaskEditorForm::EditMask() const {
  if (m_mask->Text().empty()) return {};
  // The third part must be one character, so an emptied blank field counts as a space: "99/99"
  // with the box off gives "99/99;0; ".
  const std::string blank = m_blank->Text().empty() ? std::string(" ") : m_blank->Text().substr(0, 1);
  return m_mask->Text() + ";" + (m_saveLiterals->Checked() ? "1" : "0") + ";" + blank;
}

void TMaskEditorForm::MaskChanged() {
  // Emptied first, so that input typed under the former mask does not meet the new one.
  m_test->SetText("");
  m_test->SetEditMask(EditMask());
}

void TMaskProperty::Edit() {
  const std::string current = GetValue();
  const ModalDialogRequest request{"Eingabe", "Eingabemasken-Editor", GetName(), current};
  if (const std::optional<ModalDialogAnswer> answer = AnswerModalDialog(request)) {
    // The outer optional says that the hook answered, the inner one is empty when it cancelled. A
    // cancel returns too, or the form would still open.
    if (*answer && **answer != current) {
      SetValue(**answer);
      Modified();
    }
    return;
  }
  TMaskEditorForm form(nullptr, current);
  // EditMask writes all three parts, so a current value of just "99/99" already differs and OK
  // alone stores the long form.
  if (form.ShowModal() != mrOk || form.EditMask() == current) return;
  SetValue(form.EditMask());
  Modified();
}

}  // namespace kv
