/*
 * Builds a one-line input dialog in code and runs it through an answer hook or, failing that,
 * modally. The edit line carries the data both ways: callers fill it before Execute, and the
 * accepted text is left in it. Its change event keeps the OK button in step.
 */
#include "forms/InputForm.h"

#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"

namespace kv {

using namespace vcl;

const TMetaClass& TInputForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TInputForm, TForm>("TInputForm");
  return meta;
}

namespace {

TBitBtn* AddButton(TForm& form, const char* name, TBitBtnKind kind, int left) {
  auto* button = new TBitBtn(&form);
  button->SetName(name);
  button->SetParent(&form);
  button->SetKind(kind);
  button->SetBounds(left, 80, 75, 25);
  return button;
}

}  // namespace

TInputForm::TInputForm(TComponent* owner) : TForm(owner) {
  SetName("InputForm");
  SetCaption("Eingabe");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(317);
  SetClientHeight(116);
  SetVisible(false);
  auto* bevel = new TBevel(this);
  bevel->SetName("Bevel1");
  bevel->SetParent(this);
  bevel->SetBounds(8, 8, 301, 65);
  m_edit = new TEdit(this);
  m_edit->SetName("Edit");
  m_edit->SetParent(this);
  m_edit->SetBounds(18, 28, 281, 21);
  m_edit->SetText("");
  m_ok = AddButton(*this, "OKBtn", bkOK, 62);
  AddButton(*this, "CancelBtn", bkCancel, 142)->SetCaption("Abbruch");
  AddButton(*this, "HelpBtn", bkHelp, 222);
  SetActiveControl(m_edit);
  OnShow() = TNotifyEvent([this](TObject* sender) { FormShow(sender); });
  OnClose() = TCloseEvent([this](TObject* sender, TCloseAction& action) { FormClose(sender, action); });
  m_edit->OnChange() = TNotifyEvent([this](TObject* sender) { EditChange(sender); });
  // Run once by hand, so that OK starts disabled for the empty line. It needs m_ok, so it must
  // follow the creation of the buttons.
  EditChange(this);
}

void TInputForm::FormShow(TObject*) {
  SetActiveControl(m_edit);
  EditChange(this);
}

void TInputForm::EditChange(TObject*) { m_ok->SetEnabled(!m_edit->Text().empty()); }

void TInputForm::FormClose(TObject*, TCloseAction&) { m_edit->SetMaxLength(0); }

TModalResult TInputForm::Execute() {
  ModalDialogRequest request{"Eingabe", Caption(), "", m_edit->Text()};
  request.confirmable = !m_edit->Text().empty();
  // A limit of 0 means none. With 5, "abcde" passes and "abcdef" is refused; size() counts bytes.
  const int limit = m_edit->MaxLength();
  request.refusal = [limit](const std::string& answer) -> std::string {
    if (answer.empty()) return "die Eingabe ist leer";
    if (limit > 0 && static_cast<int>(answer.size()) > limit) return "länger als " + std::to_string(limit) + " Zeichen";
    return {};
  };
  if (const std::optional<ModalDialogAnswer> answer = AnswerModalDialog(request)) {
    // The dialog is not shown on this path, so FormClose does not run and the limit must be
    // cleared here.
    m_edit->SetMaxLength(0);
    // The outer optional tells whether the hook answered at all, the inner one whether it
    // confirmed; a cancel leaves the edit text alone.
    if (!*answer) return mrCancel;
    m_edit->SetText(**answer);
    return mrOk;
  }
  return ShowModal() == mrOk ? mrOk : mrCancel;
}

}  // namespace kv
