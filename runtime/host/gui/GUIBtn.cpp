// The host push button (GUIBtn.h).
#include "host/gui/GUIBtn.h"

#include "host/gui/GUILabel.h"
#include "host/tn5250/Fields.h"

namespace kv {

// Draws a push button and turns mouse input into clicks and group changes. The mouse methods set
// m_state and call Invalidate, and Paint later picks the bevel from that state. m_down is the
// lasting value and m_state the current look; SetDown, MouseUp and ButtonPressed keep the two in
// step. Turning Down on, or setting GroupIndex or AllowAllUp, goes through UpdateGroup to the
// buttons under the same parent.
const vcl::TMetaClass& TGUIBtn::StaticClass() {
  using T = TGUIBtn;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TCustomControl>("TGUIBtn").Props({
      vcl::Prop("Alignment", &T::Alignment, &T::SetAlignment, vcl::Default{vcl::taCenter}),
      vcl::Prop("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp, vcl::Default{false}),
      vcl::Prop("GroupIndex", &T::GroupIndex, &T::SetGroupIndex, vcl::Default{0}),
      vcl::Prop("Down", &T::Down, &T::SetDown, vcl::Default{false}),
      vcl::Prop("Margin", &T::Margin, &T::SetMargin, vcl::Default{-1}),
      vcl::Prop("Spacing", &T::Spacing, &T::SetSpacing, vcl::Default{4}),
  });
  return meta;
}

TGUIBtn::TGUIBtn(vcl::TComponent* owner) : vcl::TCustomControl(owner) {
  SetBounds(0, 0, 25, 25);
  SetParentFont(true);
  SetTabStop(false);
}

void TGUIBtn::SetText(const std::string& v) {
  vcl::TCustomControl::SetText(v);
  Invalidate();
}

void TGUIBtn::Paint() {
  vcl::TCanvas& canvas = *Canvas();
  canvas.Font()->Assign(*Font());
  // The flat face with a bevel one pixel wide, sunken while held.
  const bool pressed = m_state == TGUIBtnState::Down || m_state == TGUIBtnState::Exclusive;
  canvas.Brush()->SetStyle(vcl::bsSolid);
  canvas.Brush()->SetColor(vcl::clBtnFace);
  canvas.FillRect(vcl::Rect(0, 0, Width(), Height()));
  canvas.Pen()->SetColor(pressed ? vcl::clBtnShadow : vcl::clBtnHighlight);
  // The pen position carries over the colour change: two lines run from the bottom left up and
  // along the top, and the next two go on from the top right without another MoveTo.
  canvas.MoveTo(0, Height() - 1);
  canvas.LineTo(0, 0);
  canvas.LineTo(Width() - 1, 0);
  canvas.Pen()->SetColor(pressed ? vcl::clBtnHighlight : vcl::clBtnShadow);
  canvas.LineTo(Width() - 1, Height() - 1);
  canvas.LineTo(0, Height() - 1);
  const std::string text = tn5250::TrimBlanks(Caption());
  // Shrinks only the canvas font, assigned afresh from Font above, so a later paint starts again
  // from the full size. A client width of 25 leaves 17 pixels for the text.
  while (canvas.TextWidth(text) > ClientWidth() - 8 && canvas.Font()->Size() > 6)
    canvas.Font()->SetSize(canvas.Font()->Size() - 1);
  m_drawnSize = canvas.Font()->Size();
  if (!Enabled()) canvas.Font()->SetColor(vcl::clGray);
  const int w = canvas.TextWidth(text);
  // With a client width of 60 and a text 21 wide, x is 19 when centred, 4 when left-justified and
  // 34 when right-justified.
  int x = (ClientWidth() - w) / 2;
  if (m_alignment == vcl::taLeftJustify) x = 4;
  if (m_alignment == vcl::taRightJustify) x = ClientWidth() - w - 5;
  const int y = (ClientHeight() - canvas.TextHeight(text)) / 2;
  canvas.Brush()->SetStyle(vcl::bsClear);
  DrawCharacters(canvas, x, y, text);
}

void TGUIBtn::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
  vcl::TCustomControl::MouseDown(button, shift, x, y);
  if (button != vcl::mbLeft || !Enabled()) return;
  if (!m_down) {
    m_state = TGUIBtnState::Down;
    Invalidate();
  }
  // Set for a held button too, which keeps its Exclusive look, because MouseUp ignores a release
  // without it.
  m_dragging = true;
}

void TGUIBtn::MouseMove(vcl::TShiftState shift, int x, int y) {
  vcl::TCustomControl::MouseMove(shift, x, y);
  if (!m_dragging) return;
  TGUIBtnState state = m_down ? TGUIBtnState::Exclusive : TGUIBtnState::Up;
  if (Inside(x, y)) state = m_down ? TGUIBtnState::Exclusive : TGUIBtnState::Down;
  if (state == m_state) return;
  m_state = state;
  Invalidate();
}

void TGUIBtn::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
  vcl::TCustomControl::MouseUp(button, shift, x, y);
  if (!m_dragging) return;
  m_dragging = false;
  const bool counted = Inside(x, y);
  m_state = TGUIBtnState::Up;
  if (m_groupIndex == 0) {
    Invalidate();
  } else if (counted) {
    SetDown(!m_down);
    // A button that stays down (a group that allows no button up) shows it.
    if (m_down && m_state == TGUIBtnState::Up) m_state = TGUIBtnState::Exclusive;
    Invalidate();
  } else {
    if (m_down) m_state = TGUIBtnState::Exclusive;
    Invalidate();
  }
  // Comes last, so a click handler sees the settled Down and State. In a group the click also
  // comes when SetDown left the button held.
  if (counted) Click();
}

void TGUIBtn::DblClick() {
  if (m_down) vcl::TCustomControl::DblClick();
}

void TGUIBtn::SetDown(bool v) {
  if (m_groupIndex == 0) v = false;
  // A held button is not released here unless AllowAllUp is set. ButtonPressed writes m_down
  // itself, so pressing another button of the group still releases it.
  if (v == m_down || (m_down && !m_allowAllUp)) return;
  m_down = v;
  m_state = v ? TGUIBtnState::Exclusive : TGUIBtnState::Up;
  Invalidate();
  // Must follow the assignment of m_down, which ButtonPressed reads from the sender.
  if (v) UpdateGroup();
}

void TGUIBtn::SetGroupIndex(int v) {
  m_groupIndex = v;
  UpdateGroup();
}

void TGUIBtn::SetAllowAllUp(bool v) {
  m_allowAllUp = v;
  UpdateGroup();
}

// The button-pressed notification to the buttons beside it.
void TGUIBtn::UpdateGroup() {
  if (m_groupIndex == 0 || Parent() == nullptr) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* other = dynamic_cast<TGUIBtn*>(Parent()->Controls(i)); other != nullptr && other != this)
      other->ButtonPressed(m_groupIndex, *this);
}

// Takes over the sender's AllowAllUp even when neither button is down, so the group shares the
// value set last. The fields are written directly because the setter would notify the siblings in
// turn.
void TGUIBtn::ButtonPressed(int group, TGUIBtn& sender) {
  if (group != m_groupIndex) return;
  if (sender.m_down && m_down) {
    m_down = false;
    m_state = TGUIBtnState::Up;
    Invalidate();
  }
  m_allowAllUp = sender.m_allowAllUp;
}

}  // namespace kv
