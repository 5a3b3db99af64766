// TLabel, TEdit, TButton, TCheckBox: state and property tables. Widgets in
// qt/QtStdCtrls.cpp.
#include "vcl/StdCtrls.h"

namespace vcl {

const EnumName kAlignmentNames[3] = {
    {taLeftJustify, "taLeftJustify"}, {taRightJustify, "taRightJustify"}, {taCenter, "taCenter"}};

TCustomForm* GetParentForm(const TControl& control) {
  const TControl* c = &control;
  while (c->Parent()) c = c->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// ---- TLabel ----

const TMetaClass& TLabel::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TLabel, TControl>("TLabel").Props({
      Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, Default{taLeftJustify}),
      Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, Default{true}),
      Prop("Caption", &TLabel::Caption, &TLabel::SetCaption, TypeName{"TCaption"}),
      Prop("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl),
      Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, Default{false}),
      Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, Default{false}),
  });
  return meta;
}

TLabel::TLabel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetAlignment(TAlignment v) {
  m_alignment = v;
  Sync(Aspect::Specific);
}
void TLabel::SetAutoSize(bool v) {
  m_autoSize = v;
  Sync(Aspect::Specific);
}
void TLabel::SetWordWrap(bool v) {
  m_wordWrap = v;
  Sync(Aspect::Specific);
}
void TLabel::SetTransparent(bool v) {
  m_transparent = v;
  Sync(Aspect::Color);
}
void TLabel::SetFocusControl(TWinControl* v) {
  m_focusControl = v;
  if (v) v->FreeNotification(this);
}
void TLabel::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
  if (operation == opRemove && component == m_focusControl) m_focusControl = nullptr;
}

// ---- TEdit ----

const TMetaClass& TEdit::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TEdit, TWinControl>("TEdit").Props({
      Prop("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect, Default{true}),
      Prop("Color", &TEdit::Color, &TEdit::SetColor, Default{clWindow}),
      Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, Default{0}),
      Prop("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar, Default{'\0'}),
      Prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, Default{false}),
      Prop("TabStop", &TEdit::TabStop, &TEdit::SetTabStop, Default{true}),
      Prop("Text", &TEdit::Text, &TEdit::SetText, TypeName{"TCaption"}),
      Event("OnChange", &TEdit::m_onChange),
  })
  .Skip({{"BorderStyle", "Eingabefelder haben hier immer ihren Rahmen"},
         {"CharCase", "FIXME: Groß-/Kleinschreibung erzwingen ist noch nicht gebaut"},
         {"HideSelection", "die Auswahl zeigt die Oberfläche selbst"},
         {"OEMConvert", "DOS-Zeichensätze gibt es in Eingabefeldern nicht"}});
  return meta;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 24);
  SetColor(clWindow);
  SetTabStop(true);
}

void TEdit::SetMaxLength(int v) {
  if (v == m_maxLength) return;
  m_maxLength = v;
  Sync(Aspect::Specific);
}

void TEdit::SetReadOnly(bool v) {
  if (v == m_readOnly) return;
  m_readOnly = v;
  Sync(Aspect::Specific);
}

void TEdit::SetPasswordChar(char v) {
  if (v == m_passwordChar) return;
  m_passwordChar = v;
  Sync(Aspect::Specific);
}

void TEdit::SetText(const std::string& v) {
  if (v == Text()) return;
  TWinControl::SetText(v);
  if (!IsLoading()) Change();
}

void TEdit::TextEdited(const std::string& v) {
  if (v == Text()) return;
  TWinControl::SetText(v);  // the widget already shows it
  m_modified = true;
  Change();
}

// ---- TButton ----

const TMetaClass& TButton::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TButton, TWinControl>("TButton").Props({
      Prop("Cancel", &TButton::Cancel, &TButton::SetCancel, vcl::Default{false}),
      Prop("Caption", &TButton::Caption, &TButton::SetCaption, TypeName{"TCaption"}),
      Prop("Default", &TButton::Default, &TButton::SetDefault, vcl::Default{false}),
      Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, vcl::Default{mrNone}),
      Prop("TabStop", &TButton::TabStop, &TButton::SetTabStop, vcl::Default{true}),
  });
  return meta;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::SetDefault(bool v) {
  if (v == m_default) return;
  m_default = v;
  Sync(Aspect::Specific);
}

void TButton::Click() {
  if (m_modalResult != mrNone)
    if (TCustomForm* form = GetParentForm(*this)) form->SetModalResult(m_modalResult);
  TWinControl::Click();
}

// ---- TCheckBox ----

const EnumName kCheckBoxStateNames[3] = {{cbUnchecked, "cbUnchecked"}, {cbChecked, "cbChecked"}, {cbGrayed, "cbGrayed"}};

const TMetaClass& TCheckBox::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TCheckBox, TWinControl>("TCheckBox").Props({
      Prop("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, Default{taRightJustify}),
      Prop("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, Default{false}),
      Prop("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption, TypeName{"TCaption"}),
      Prop("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, Stored<TCheckBox>{false}),
      Prop("State", &TCheckBox::State, &TCheckBox::SetState, Default{cbUnchecked}),
      Prop("TabStop", &TCheckBox::TabStop, &TCheckBox::SetTabStop, Default{true}),
  });
  return meta;
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState v) {
  if (v == m_state) return;
  m_state = v;
  Sync(Aspect::Specific);
  if (!IsLoading()) Click();
}

void TCheckBox::SetAllowGrayed(bool v) {
  m_allowGrayed = v;
  Sync(Aspect::Specific);
}

void TCheckBox::SetAlignment(TAlignment v) {
  m_alignment = v;
  Sync(Aspect::Specific);
}

}  // namespace vcl
