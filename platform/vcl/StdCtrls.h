// Standard controls: TLabel, TEdit, TButton, TCheckBox, TRadioButton, TGroupBox, TMemo,
// TListBox, TComboBox. Each is a real widget under qt/; here is
// their state and their published properties.
#pragma once

#include <vector>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"

namespace vcl {

class TCanvas;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
extern const EnumName kAlignmentNames[3];
KV_ENUM_TYPE(TAlignment, kAlignmentNames);

class TLabel : public TControl {
public:
  KV_CLASS(TLabel)
  explicit TLabel(TComponent* owner);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v);
  TWinControl* FocusControl() const { return m_focusControl; }
  void SetFocusControl(TWinControl* v);
  // A one-pixel rectangle round the whole label, in the font's colour; the class library's
  // label has none, labels derived from it may draw one.
  bool Boxed() const { return m_boxed; }
  // A derived label that draws its caption itself gives the canvas it draws on (null: the
  // widget's own text layout draws it); the widget binds that canvas to itself and calls
  // PaintCaption for the paint's time.
  virtual TCanvas* CaptionCanvas() { return nullptr; }
  virtual void PaintCaption() {}

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
  void Notification(TComponent* component, TOperation operation) override;
  void SetBoxed(bool v);

private:
  TAlignment m_alignment = taLeftJustify;
  bool m_autoSize = true;
  bool m_wordWrap = false;
  bool m_transparent = false;
  bool m_boxed = false;
  TWinControl* m_focusControl = nullptr;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
extern const EnumName kEditCharCaseNames[3];
KV_ENUM_TYPE(TEditCharCase, kEditCharCaseNames);

class TEdit : public TWinControl {
public:
  KV_CLASS(TEdit)
  explicit TEdit(TComponent* owner);
  int MaxLength() const { return m_maxLength; }
  void SetMaxLength(int v);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v);
  char PasswordChar() const { return m_passwordChar; }
  void SetPasswordChar(char v);
  bool AutoSelect() const { return m_autoSelect; }
  void SetAutoSelect(bool v) { m_autoSelect = v; }
  bool Modified() const { return m_modified; }
  void SetModified(bool v) { m_modified = v; }
  // Upper or lower case turns the text, typed or set, into that case (Windows-1252 letters).
  TEditCharCase CharCase() const { return m_charCase; }
  void SetCharCase(TEditCharCase v);
  // In the class library's mask syntax (EditMask.h); empty for free input.
  const std::string& EditMask() const { return m_editMask; }
  void SetEditMask(const std::string& v);
  // Where the text lies in the edit: left (the default), right or centred.
  TAlignment TextAlignment() const { return m_textAlignment; }
  void SetTextAlignment(TAlignment v);

  void SetText(const std::string& v) override;
  // The widget reports what the user typed.
  void TextEdited(const std::string& v);
  TNotifyEvent& OnChange() { return m_onChange; }
  // The text as a masked edit shows it, literals included whatever the mask saves.
  std::string EditText() const;
  void SetEditText(const std::string& v);
  // The selection: its start is the caret when nothing is selected. Clamped to the text.
  int SelStart() const { return m_selStart; }
  void SetSelStart(int v);
  int SelLength() const { return m_selLength; }
  void SetSelLength(int v);
  // The widget reports a new caret or selection.
  void SelectionEdited(int start, int length);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
  virtual void Change() { m_onChange(this); }
  std::string InCase(const std::string& text) const;
  TNotifyEvent m_onChange;

private:
  int m_maxLength = 0;
  bool m_readOnly = false;
  char m_passwordChar = '\0';
  std::string m_editMask;
  TEditCharCase m_charCase = ecNormal;
  TAlignment m_textAlignment = taLeftJustify;
  bool m_autoSelect = true;
  bool m_modified = false;
  int m_selStart = 0;
  int m_selLength = 0;
};

class TButton : public TWinControl {
public:
  KV_CLASS(TButton)
  explicit TButton(TComponent* owner);
  bool Default() const { return m_default; }
  void SetDefault(bool v);
  bool Cancel() const { return m_cancel; }
  void SetCancel(bool v) { m_cancel = v; }
  TModalResult ModalResult() const { return m_modalResult; }
  void SetModalResult(TModalResult v) { m_modalResult = v; }
  // A button with a modal result ends its form's modal loop with it.
  void Click() override;

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  bool m_default = false;
  bool m_cancel = false;
  TModalResult m_modalResult = mrNone;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
extern const EnumName kCheckBoxStateNames[3];
KV_ENUM_TYPE(TCheckBoxState, kCheckBoxStateNames);

class TCheckBox : public TWinControl {
public:
  KV_CLASS(TCheckBox)
  explicit TCheckBox(TComponent* owner);
  bool Checked() const { return m_state == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return m_state; }
  // A change of state raises OnClick, also when the program makes it.
  void SetState(TCheckBoxState v);
  bool AllowGrayed() const { return m_allowGrayed; }
  void SetAllowGrayed(bool v);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  TCheckBoxState m_state = cbUnchecked;
  bool m_allowGrayed = false;
  TAlignment m_alignment = taRightJustify;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
extern const EnumName kScrollStyleNames[4];
KV_ENUM_TYPE(TScrollStyle, kScrollStyleNames);

// Lines of text; the list is the state, the widget shows it and reports what is typed.
class TMemo : public TWinControl {
public:
  KV_CLASS(TMemo)
  explicit TMemo(TComponent* owner);
  TStrings* Lines() const { return m_lines.get(); }
  void SetLines(TStrings* v) { m_lines->Assign(*v); }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v);
  TScrollStyle ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(TScrollStyle v);
  int MaxLength() const { return m_maxLength; }
  void SetMaxLength(int v) { m_maxLength = v; }
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  // Without WantReturns, Enter goes to the form (its default button), Ctrl+Enter breaks
  // the line; without WantTabs, Tab moves the focus on.
  bool WantReturns() const { return m_wantReturns; }
  void SetWantReturns(bool v);
  bool WantTabs() const { return m_wantTabs; }
  void SetWantTabs(bool v);
  // Typed characters replace the one after the caret (not published here).
  bool Overwrite() const { return m_overwrite; }
  void SetOverwrite(bool v);
  // The widget reports the whole text after an edit.
  void TextEdited(const std::string& text);
  TNotifyEvent& OnChange() { return m_onChange; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
  TNotifyEvent m_onChange;

private:
  std::unique_ptr<TStringList> m_lines;
  bool m_readOnly = false;
  bool m_wordWrap = true;
  TScrollStyle m_scrollBars = ssNone;
  int m_maxLength = 0;
  TAlignment m_alignment = taLeftJustify;
  bool m_wantReturns = true;
  bool m_wantTabs = false;
  bool m_overwrite = false;
  bool m_fromWidget = false;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
extern const EnumName kListBoxStyleNames[3];
KV_ENUM_TYPE(TListBoxStyle, kListBoxStyleNames);

class TListBox : public TWinControl {
public:
  KV_CLASS(TListBox)
  explicit TListBox(TComponent* owner);
  TStrings* Items() const { return m_items.get(); }
  void SetItems(TStrings* v) { m_items->Assign(*v); }
  // -1 when nothing is selected; an index outside the items selects nothing.
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v);
  bool Sorted() const { return m_items->Sorted(); }
  void SetSorted(bool v) { m_items->SetSorted(v); }
  // Rows of an owner-drawn list are ItemHeight high; without a drawing handler the
  // list draws each line's text itself. A standard list's rows follow the font.
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int v);
  TListBoxStyle Style() const { return m_style; }
  void SetStyle(TListBoxStyle v);
  // MultiSelect lets several lines be selected: with ExtendedSelect by Shift and Ctrl,
  // without by each click toggling its line.
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool v);
  bool ExtendedSelect() const { return m_extendedSelect; }
  void SetExtendedSelect(bool v);
  // Whether line index is selected; an index outside the items raises EStringListError.
  // In a single-selection list the selected line is ItemIndex.
  bool Selected(int index) const;
  void SetSelected(int index, bool v);
  // The number of selected lines; -1 in a single-selection list, as the class library has it.
  int SelCount() const;
  // 0: one column that scrolls vertically; n: n columns side by side, lines running down
  // each, scrolling horizontally.
  int Columns() const { return m_columns; }
  void SetColumns(int v);
  // The line at the point (client coordinates); where no line is: -1 with existing, else
  // the number of lines (the place after the last).
  int ItemAtPos(int x, int y, bool existing) const;
  // The widget reports the user's choice, and in a multi-selection list its selection.
  void RowChosen(int index);
  void SelectionEdited(const std::vector<bool>& selected);
  // A double click on a line (the widget calls it).
  void DblClick() { m_onDblClick(this); }
  TNotifyEvent& OnDblClick() { return m_onDblClick; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  void CheckIndex(int index) const;

  std::unique_ptr<TStringList> m_items;
  std::vector<bool> m_selected;  // one per line, kept while MultiSelect
  int m_itemIndex = -1;
  int m_itemHeight = 16;
  TListBoxStyle m_style = lbStandard;
  bool m_multiSelect = false;
  bool m_extendedSelect = true;
  int m_columns = 0;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
extern const EnumName kComboBoxStyleNames[5];
KV_ENUM_TYPE(TComboBoxStyle, kComboBoxStyleNames);

// A line to type (csDropDown) or only a choice (csDropDownList) from Items.
class TComboBox : public TWinControl {
public:
  KV_CLASS(TComboBox)
  explicit TComboBox(TComponent* owner);
  TStrings* Items() const { return m_items.get(); }
  void SetItems(TStrings* v) { m_items->Assign(*v); }
  TComboBoxStyle Style() const { return m_style; }
  void SetStyle(TComboBoxStyle v);
  int ItemIndex() const { return m_itemIndex; }
  // Choosing a line sets the text to it; -1 or an index outside the items chooses none.
  void SetItemIndex(int v);
  bool Sorted() const { return m_items->Sorted(); }
  void SetSorted(bool v) { m_items->SetSorted(v); }
  int MaxLength() const { return m_maxLength; }
  void SetMaxLength(int v) { m_maxLength = v; }
  int DropDownCount() const { return m_dropDownCount; }
  void SetDropDownCount(int v) { m_dropDownCount = v; }
  void SetText(const std::string& v) override;
  // The widget reports typing and choosing.
  void TextEdited(const std::string& text);
  void Selected(int index);
  void DroppedDown() { m_onDropDown(this); }
  TNotifyEvent& OnChange() { return m_onChange; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
  TNotifyEvent m_onChange;
  TNotifyEvent m_onDropDown;

private:
  std::unique_ptr<TStringList> m_items;
  TComboBoxStyle m_style = csDropDown;
  int m_itemIndex = -1;
  int m_maxLength = 0;
  int m_dropDownCount = 8;
};

// Radio buttons with one parent exclude each other.
class TRadioButton : public TWinControl {
public:
  KV_CLASS(TRadioButton)
  explicit TRadioButton(TComponent* owner);
  bool Checked() const { return m_checked; }
  // Checking one clears its siblings and clicks it.
  void SetChecked(bool v);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  bool m_checked = false;
  TAlignment m_alignment = taRightJustify;
};

// A frame with a caption around other controls.
class TGroupBox : public TWinControl {
public:
  KV_CLASS(TGroupBox)
  explicit TGroupBox(TComponent* owner);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
};

// The form a control sits on, or null.
TCustomForm* GetParentForm(const TControl& control);
// The enabled and visible default button on the control's form, which Enter presses; null
// when there is none.
TButton* DefaultButtonOf(const TControl& control);

}  // namespace vcl
