// TScrollBox: a windowed control whose child controls lie on an area that may be larger
// than the box and is scrolled by its bars (ScrollBars.h). With AutoScroll the ranges
// follow the extent of the child controls. The widget is qt/QtScrollBox.cpp.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/ScrollBars.h"

namespace vcl {

class TScrollBox : public TWinControl {
public:
  KV_CLASS(TScrollBox)
  explicit TScrollBox(TComponent* owner);
  ~TScrollBox() override;

  bool AutoScroll() const { return m_autoScroll; }
  void SetAutoScroll(bool v);
  // bsNone or bsSingle (a sunken frame); other styles show as bsSingle.
  TFormBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  TControlScrollBar* HorzScrollBar() const { return m_horz.get(); }
  void SetHorzScrollBar(TControlScrollBar* v) { m_horz->Assign(*v); }
  TControlScrollBar* VertScrollBar() const { return m_vert.get(); }
  void SetVertScrollBar(TControlScrollBar* v) { m_vert->Assign(*v); }

  // Scrolls so that the control lies within the visible part.
  void ScrollInView(const TControl& control);
  // The widget reports the user's scrolling.
  void Scrolled(TScrollBarKind kind, int position);

  void ChildBoundsChanged() override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void Loaded() override;

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  void UpdateRanges();

  bool m_autoScroll = true;
  TFormBorderStyle m_borderStyle = bsSingle;
  std::unique_ptr<TControlScrollBar> m_horz;
  std::unique_ptr<TControlScrollBar> m_vert;
};

}  // namespace vcl
