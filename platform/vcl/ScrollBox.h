// TScrollBox: a windowed control whose child controls lie on an area that may be larger
// than the box and is scrolled by its bars; TControlScrollBar: the state of one bar
// (Range, Position, Increment, Visible). With AutoScroll the range follows the extent of
// the child controls, as the class library computes it. The widget is qt/QtScrollBox.cpp.
#pragma once

#include <functional>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace vcl {

enum TScrollBarKind { sbHorizontal, sbVertical };

class TControlScrollBar : public TPersistent {
public:
  KV_CLASS(TControlScrollBar)
  TControlScrollBar() = default;
  TControlScrollBar(TScrollBarKind kind, std::function<void()> changed)
      : m_kind(kind), m_changed(std::move(changed)) {}

  TScrollBarKind Kind() const { return m_kind; }
  int Increment() const { return m_increment; }
  void SetIncrement(int v) { m_increment = v; }
  // The extent of the scrolled area in pixels; 0 shows no bar.
  int Range() const { return m_range; }
  void SetRange(int v);
  // The area's offset, kept within 0 and Range minus the visible size.
  int Position() const { return m_position; }
  void SetPosition(int v);
  bool Visible() const { return m_visible; }
  void SetVisible(bool v);
  bool Tracking() const { return m_tracking; }
  void SetTracking(bool v) { m_tracking = v; }

  void Assign(const TPersistent& source) override;

private:
  friend class TScrollBox;
  void Changed() {
    if (m_changed) m_changed();
  }
  bool IsRangeStored() const { return !m_autoRange; }
  int MaxPosition() const { return m_range > m_page ? m_range - m_page : 0; }

  TScrollBarKind m_kind = sbHorizontal;
  std::function<void()> m_changed;
  int m_increment = 8;
  int m_range = 0;
  int m_position = 0;
  bool m_visible = true;
  bool m_tracking = false;
  bool m_autoRange = false;  // the box computes the range (AutoScroll)
  int m_page = 0;            // the visible size, set by the box
};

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
