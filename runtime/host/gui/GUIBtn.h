// TGUIBtn: the owner-drawn push button of the host GUI panels, a speed button without a
// glyph: up, disabled, down or exclusive (held in a group); buttons of one GroupIndex release
// each other. Its caption is drawn a character at a time, the font shrinking (not below 6
// points) until it fits the button less 8 pixels.
//   State: up --press--> down --release inside--> click (in a group: Down toggles)
//          moving while pressed: inside down (exclusive when Down), outside up (exclusive when Down)
#pragma once

#include "vcl/Controls.h"
#include "vcl/CustomControl.h"
#include "vcl/StdCtrls.h"

namespace kv {

enum class TGUIBtnState { Up, Disabled, Down, Exclusive };

class TGUIBtn : public vcl::TCustomControl {
public:
  KV_CLASS(TGUIBtn)
  explicit TGUIBtn(vcl::TComponent* owner);

  vcl::TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(vcl::TAlignment v) { m_alignment = v; Invalidate(); }
  bool AllowAllUp() const { return m_allowAllUp; }
  void SetAllowAllUp(bool v);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int v);
  bool Down() const { return m_down; }
  void SetDown(bool v);
  // Stored and read back; the drawing does not use them.
  int Margin() const { return m_margin; }
  void SetMargin(int v) { if (v >= -1) m_margin = v; }
  int Spacing() const { return m_spacing; }
  void SetSpacing(int v) { m_spacing = v; }
  TGUIBtnState State() const { return m_state; }
  // The point size the caption is drawn in (the last paint's).
  int DrawnFontSize() const { return m_drawnSize; }

  void Paint() override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void DblClick() override;
  void SetText(const std::string& v) override;

private:
  bool Inside(int x, int y) const { return x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight(); }
  void UpdateGroup();
  void ButtonPressed(int group, TGUIBtn& sender);

  vcl::TAlignment m_alignment = vcl::taCenter;
  int m_groupIndex = 0;
  bool m_down = false;
  bool m_dragging = false;
  bool m_allowAllUp = false;
  int m_spacing = 4;
  int m_margin = -1;
  TGUIBtnState m_state = TGUIBtnState::Up;
  int m_drawnSize = 0;
};

}  // namespace kv
