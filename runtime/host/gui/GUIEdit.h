// TGUIEdit: the edit of a 5250 input field on a GUI panel. An ordinary edit (with mask) that
// keeps the field's 5250 flags, lies right-aligned or centred while it has no focus (the edit
// with the focus is left-aligned, as the class library draws it), is right to left for a
// Hebrew field, and hides the form's host caret ("AS400Caret") when it takes the focus. The
// 5250 display reads its text and state through tn5250::FieldEditor.
#pragma once

#include <string>

#include "host/tn5250/Fields.h"
#include "vcl/StdCtrls.h"

namespace kv {

enum class GUIEditAlignment { Left = 0, Right = 1, Centred = 2 };

struct TextMarginsResult {
  int left = 0;
  int top = 0;
  bool operator==(const TextMarginsResult&) const = default;
};
// The margins of the edit's text: with the system's new control style from the border (none
// 0, Ctl3D 1, else 2) and the left margin the edit reports; without it a quarter of the
// smaller text height of the system font and the edit's font when it has a border.
TextMarginsResult TextMargins(bool newStyle, bool border, bool ctl3d, int editLeftMargin, int systemFontHeight,
                              int fontHeight);
// Where the text starts when the edit draws it without the focus.
int AlignedTextX(GUIEditAlignment alignment, int clientWidth, int textWidth, int leftMargin);

class TGUIEdit : public vcl::TEdit, public tn5250::FieldEditor {
public:
  KV_CLASS(TGUIEdit)
  explicit TGUIEdit(vcl::TComponent* owner) : vcl::TEdit(owner) {}

  bool RightToLeftHost = false;
  tn5250::EditFlags Flags;
  GUIEditAlignment Alignment() const { return m_alignment; }
  void SetAlignment(GUIEditAlignment v);
  bool AutoEnter() const { return Flags.autoEnter; }
  void SetAutoEnter(bool v) { Flags.autoEnter = v; }
  bool Hebrew() const { return Flags.hebrew; }
  void SetHebrew(bool v);
  bool Ctl3D() const { return m_ctl3d; }
  void SetCtl3D(bool v) { m_ctl3d = v; }
  // The extended window styles: exactly 0x7200 (right-to-left reading, right aligned, left
  // scroll bar, client edge) for a Hebrew field.
  // The component sets others while the user works in the edit (Hebrew or not).
  std::uint32_t ExStyle() const { return m_exStyle != 0 ? m_exStyle : Flags.hebrew ? 0x7200u : 0u; }
  void SetExStyle(std::uint32_t v) { m_exStyle = v; }

  void DoEnter() override;
  void DoExit() override;

  // tn5250::FieldEditor
  std::string FieldText() const override { return Text(); }
  void SetFieldText(const std::string& text) override { SetText(text); }
  bool FieldReadOnly() const override { return ReadOnly(); }
  bool FieldChangedByUser() const override { return Modified(); }
  tn5250::EditFlags FieldFlags() const override { return Flags; }

private:
  void ShowAlignment();
  GUIEditAlignment m_alignment = GUIEditAlignment::Left;
  bool m_ctl3d = true;
  bool m_focused = false;
  std::uint32_t m_exStyle = 0;
};

}  // namespace kv
