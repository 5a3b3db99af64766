#include "forms/InputForm.h"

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
  AddButton(*this, "OKBtn", bkOK, 62);
  AddButton(*this, "CancelBtn", bkCancel, 142)->SetCaption("Abbruch");
  AddButton(*this, "HelpBtn", bkHelp, 222);
  SetActiveControl(m_edit);
}

}  // namespace kv
