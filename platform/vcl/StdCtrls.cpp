// TLabel, TEdit, TButton, TCheckBox, TRadioButton, TGroupBox, TMemo, TListBox, TComboBox:
// state and property tables. Widgets in qt/QtStdCtrls.cpp.
#include "vcl/StdCtrls.h"

#include <algorithm>

#include "base/AnsiCase.h"
#include "vcl/EditMask.h"

namespace vcl {

const EnumName kAlignmentNames[3] = {
    {taLeftJustify, "taLeftJustify"}, {taRightJustify, "taRightJustify"}, {taCenter, "taCenter"}};

const EnumName kEditCharCaseNames[3] = {
    {ecNormal, "ecNormal"}, {ecUpperCase, "ecUpperCase"}, {ecLowerCase, "ecLowerCase"}};

TCustomForm* GetParentForm(const TControl& control) {
  const TControl* c = &control;
  while (c->Parent()) c = c->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

namespace {
TButton* FindDefaultButton(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (!c->Visible() || !c->Enabled()) continue;
    if (auto* button = dynamic_cast<TButton*>(c); button && button->Default()) return button;
    if (auto* win = dynamic_cast<TWinControl*>(c))
      if (TButton* found = FindDefaultButton(*win)) return found;
  }
  return nullptr;
}
}  // namespace

TButton* DefaultButtonOf(const TControl& control) {
  TCustomForm* form = GetParentForm(control);
  return form ? FindDefaultButton(*form) : nullptr;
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
void TLabel::SetBoxed(bool v) {
  if (v == m_boxed) return;
  m_boxed = v;
  Sync(Aspect::Specific);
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
      Prop("CharCase", &TEdit::CharCase, &TEdit::SetCharCase, Default{ecNormal}),
      Prop("Color", &TEdit::Color, &TEdit::SetColor, Default{clWindow}),
      Prop("EditMask", &TEdit::EditMask, &TEdit::SetEditMask),
      Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, Default{0}),
      Prop("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar, Default{'\0'}),
      Prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, Default{false}),
      Prop("TabStop", &TEdit::TabStop, &TEdit::SetTabStop, Default{true}),
      Prop("Text", &TEdit::Text, &TEdit::SetText, TypeName{"TCaption"}),
      Event("OnChange", &TEdit::m_onChange),
  })
  .Skip({{"BorderStyle", "Eingabefelder haben hier immer ihren Rahmen"},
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

std::string TEdit::InCase(const std::string& text) const {
  switch (m_charCase) {
    case ecUpperCase: return base::AnsiUpperCase(text);
    case ecLowerCase: return base::AnsiLowerCase(text);
    case ecNormal: break;
  }
  return text;
}

void TEdit::SetCharCase(TEditCharCase v) {
  if (v == m_charCase) return;
  m_charCase = v;
  SetText(Text());
}

void TEdit::SetEditMask(const std::string& v) {
  if (v == m_editMask) return;
  m_editMask = v;
  Sync(Aspect::Specific);
}

void TEdit::SetTextAlignment(TAlignment v) {
  if (v == m_textAlignment) return;
  m_textAlignment = v;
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

void TEdit::SetText(const std::string& text) {
  std::string v = InCase(text);
  if (v == Text()) return;
  TWinControl::SetText(v);
  const int length = static_cast<int>(v.size());
  m_selStart = std::min(m_selStart, length);
  m_selLength = std::min(m_selLength, length - m_selStart);
  if (!IsLoading()) Change();
}

void TEdit::TextEdited(const std::string& typed) {
  std::string v = InCase(typed);
  if (v == Text()) {
    if (v != typed) Sync(Aspect::Text);  // the widget shows the typed case
    return;
  }
  TWinControl::SetText(v);  // the widget already shows it, unless the case changed
  m_modified = true;
  Change();
}

std::string TEdit::EditText() const { return m_editMask.empty() ? Text() : ShownText(m_editMask, Text()); }

void TEdit::SetEditText(const std::string& v) { SetText(m_editMask.empty() ? v : MaskedText(m_editMask, v)); }

void TEdit::SetSelStart(int v) {
  const int length = static_cast<int>(Text().size());
  m_selStart = std::clamp(v, 0, length);
  m_selLength = 0;  // moving the caret drops the selection, as the control does
  Sync(Aspect::Specific);
}

void TEdit::SetSelLength(int v) {
  const int length = static_cast<int>(Text().size());
  m_selLength = std::clamp(v, 0, length - m_selStart);
  Sync(Aspect::Specific);
}

void TEdit::SelectionEdited(int start, int length) {
  m_selStart = start;
  m_selLength = length;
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

// ---- TMemo ----

const EnumName kScrollStyleNames[4] = {
    {ssNone, "ssNone"}, {ssHorizontal, "ssHorizontal"}, {ssVertical, "ssVertical"}, {ssBoth, "ssBoth"}};

const TMetaClass& TMemo::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TMemo, TWinControl>("TMemo").Props({
      Prop("Color", &TMemo::Color, &TMemo::SetColor, Default{clWindow}),
      Prop("Lines", &TMemo::Lines, &TMemo::SetLines),
      Prop("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength, Default{0}),
      Prop("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, Default{false}),
      Prop("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, Default{ssNone}),
      Prop("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, Default{taLeftJustify}),
      Prop("TabStop", &TMemo::TabStop, &TMemo::SetTabStop, Default{true}),
      Prop("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, Default{true}),
      Prop("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, Default{false}),
      Prop("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, Default{true}),
      Event("OnChange", &TMemo::m_onChange),
  })
  .Skip({{"BorderStyle", "Mehrzeilige Felder haben hier immer ihren Rahmen"}});
  return meta;
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner), m_lines(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 185, 89);
  SetColor(clWindow);
  SetTabStop(true);
  m_lines->OnChange() = TNotifyEvent([this](TObject*) {
    if (m_fromWidget) return;
    Sync(Aspect::Text);
    if (!IsLoading()) m_onChange(this);
  });
}

void TMemo::SetReadOnly(bool v) {
  m_readOnly = v;
  Sync(Aspect::Specific);
}
void TMemo::SetWordWrap(bool v) {
  m_wordWrap = v;
  Sync(Aspect::Specific);
}
void TMemo::SetScrollBars(TScrollStyle v) {
  m_scrollBars = v;
  Sync(Aspect::Specific);
}

void TMemo::SetAlignment(TAlignment v) {
  m_alignment = v;
  Sync(Aspect::Specific);
}
void TMemo::SetWantReturns(bool v) {
  m_wantReturns = v;
  Sync(Aspect::Specific);
}
void TMemo::SetWantTabs(bool v) {
  m_wantTabs = v;
  Sync(Aspect::Specific);
}

void TMemo::SetOverwrite(bool v) {
  m_overwrite = v;
  Sync(Aspect::Specific);
}

void TMemo::TextEdited(const std::string& text) {
  m_fromWidget = true;
  m_lines->SetText(text);
  m_fromWidget = false;
  m_onChange(this);
}

// ---- TListBox ----

const EnumName kListBoxStyleNames[3] = {
    {lbStandard, "lbStandard"}, {lbOwnerDrawFixed, "lbOwnerDrawFixed"}, {lbOwnerDrawVariable, "lbOwnerDrawVariable"}};

const TMetaClass& TListBox::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TListBox, TWinControl>("TListBox").Props({
      Prop("Color", &TListBox::Color, &TListBox::SetColor, Default{clWindow}),
      Prop("Columns", &TListBox::Columns, &TListBox::SetColumns, Default{0}),
      Prop("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, Default{true}),
      Prop("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, Default{16}),
      Prop("Items", &TListBox::Items, &TListBox::SetItems),
      Prop("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, Default{false}),
      Prop("Sorted", &TListBox::Sorted, &TListBox::SetSorted, Default{false}),
      Prop("Style", &TListBox::Style, &TListBox::SetStyle, Default{lbStandard}),
      Prop("TabStop", &TListBox::TabStop, &TListBox::SetTabStop, Default{true}),
  })
  .Skip({{"IntegralHeight", "die Liste zeigt auch angeschnittene Zeilen"}});
  return meta;
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner), m_items(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
  m_items->OnChange() = TNotifyEvent([this](TObject*) {
    if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
    m_selected.resize(static_cast<std::size_t>(m_items->Count()));
    Sync(Aspect::Text);
  });
}

void TListBox::SetItemHeight(int v) {
  m_itemHeight = v;
  Sync(Aspect::Specific);
}
void TListBox::SetStyle(TListBoxStyle v) {
  m_style = v;
  Sync(Aspect::Specific);
}
void TListBox::SetColumns(int v) {
  m_columns = std::max(0, v);
  Sync(Aspect::Specific);
}
void TListBox::SetExtendedSelect(bool v) {
  m_extendedSelect = v;
  Sync(Aspect::Specific);
}

// Leaving several selected lines keeps only the chosen one, as a single list has it.
void TListBox::SetMultiSelect(bool v) {
  if (v == m_multiSelect) return;
  m_multiSelect = v;
  m_selected.assign(static_cast<std::size_t>(m_items->Count()), false);
  if (v && m_itemIndex >= 0) m_selected[static_cast<std::size_t>(m_itemIndex)] = true;
  Sync(Aspect::Specific);
}

void TListBox::CheckIndex(int index) const {
  if (index < 0 || index >= m_items->Count())
    throw EStringListError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
}

bool TListBox::Selected(int index) const {
  CheckIndex(index);
  return m_multiSelect ? m_selected[static_cast<std::size_t>(index)] : index == m_itemIndex;
}

void TListBox::SetSelected(int index, bool v) {
  CheckIndex(index);
  if (!m_multiSelect) {
    if (v) SetItemIndex(index);
    else if (index == m_itemIndex) SetItemIndex(-1);
    return;
  }
  m_selected[static_cast<std::size_t>(index)] = v;
  Sync(Aspect::Specific);
}

int TListBox::SelCount() const {
  if (!m_multiSelect) return -1;
  return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

void TListBox::SelectionEdited(const std::vector<bool>& selected) {
  m_selected = selected;
  m_selected.resize(static_cast<std::size_t>(m_items->Count()));
  Click();
}

void TListBox::SetItemIndex(int v) {
  if (v < -1 || v >= m_items->Count()) v = -1;
  if (v == m_itemIndex) return;
  m_itemIndex = v;
  Sync(Aspect::Specific);
}

void TListBox::RowChosen(int index) {
  if (index == m_itemIndex) return;
  m_itemIndex = index;
  if (!m_multiSelect) Click();  // a multi-selection list clicks when its selection changes
}

// ---- TComboBox ----

const EnumName kComboBoxStyleNames[5] = {{csDropDown, "csDropDown"},
                                         {csSimple, "csSimple"},
                                         {csDropDownList, "csDropDownList"},
                                         {csOwnerDrawFixed, "csOwnerDrawFixed"},
                                         {csOwnerDrawVariable, "csOwnerDrawVariable"}};

const TMetaClass& TComboBox::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TComboBox, TWinControl>("TComboBox")
      .Props({
          Prop("Color", &TComboBox::Color, &TComboBox::SetColor, Default{clWindow}),
          Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, Default{8}),
          Prop("Items", &TComboBox::Items, &TComboBox::SetItems),
          Prop("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, Default{0}),
          Prop("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, Default{false}),
          Prop("Style", &TComboBox::Style, &TComboBox::SetStyle, Default{csDropDown}),
          Prop("TabStop", &TComboBox::TabStop, &TComboBox::SetTabStop, Default{true}),
          Prop("Text", &TComboBox::Text, &TComboBox::SetText, TypeName{"TCaption"}),
          Event("OnChange", &TComboBox::m_onChange),
          Event("OnDropDown", &TComboBox::m_onDropDown),
      })
      .Skip({{"ItemHeight", "die Zeilenhöhe folgt der Schrift"}});
  return meta;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), m_items(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 145, 24);
  SetColor(clWindow);
  SetTabStop(true);
  // The chosen line follows the text, also when the lines come after it (as in streams).
  m_items->OnChange() = TNotifyEvent([this](TObject*) {
    m_itemIndex = Text().empty() ? -1 : m_items->IndexOf(Text());
    Sync(Aspect::Specific);
  });
}

void TComboBox::SetStyle(TComboBoxStyle v) {
  m_style = v;
  Sync(Aspect::Specific);
}

void TComboBox::SetItemIndex(int v) {
  if (v < -1 || v >= m_items->Count()) v = -1;
  m_itemIndex = v;
  TWinControl::SetText(v >= 0 ? m_items->Get(v) : std::string());
  Sync(Aspect::Specific);
}

void TComboBox::SetText(const std::string& v) {
  if (v == Text()) return;
  TWinControl::SetText(v);
  m_itemIndex = m_items->IndexOf(v);
  if (!IsLoading()) m_onChange(this);
}

void TComboBox::TextEdited(const std::string& text) {
  if (text == Text()) return;
  TWinControl::SetText(text);
  m_itemIndex = m_items->IndexOf(text);
  m_onChange(this);
}

void TComboBox::Selected(int index) {
  if (index < 0 || index >= m_items->Count() || index == m_itemIndex) return;
  m_itemIndex = index;
  TWinControl::SetText(m_items->Get(index));
  m_onChange(this);
  Click();
}

// ---- TRadioButton ----

const TMetaClass& TRadioButton::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TRadioButton, TWinControl>("TRadioButton").Props({
      Prop("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, Default{taRightJustify}),
      Prop("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption, TypeName{"TCaption"}),
      Prop("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, Default{false}),
  });
  return meta;
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool v) {
  if (v == m_checked) return;
  m_checked = v;
  Sync(Aspect::Specific);
  if (!v) return;
  if (Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
        other->SetChecked(false);
  if (!IsLoading()) Click();
}

void TRadioButton::SetAlignment(TAlignment v) {
  m_alignment = v;
  Sync(Aspect::Specific);
}

// ---- TGroupBox ----

const TMetaClass& TGroupBox::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TGroupBox, TWinControl>("TGroupBox").Props({
      Prop("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption, TypeName{"TCaption"}),
  });
  return meta;
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 105); }

}  // namespace vcl
