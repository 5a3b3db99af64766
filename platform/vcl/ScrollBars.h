// TControlScrollBar: the state of one scroll bar of a scrolling control (a scroll box, a
// form): Range, Position, Increment, Visible. With an automatic range the control sets the
// range to the extent of its child controls (FitScrollBars). Not here: the widgets.
#pragma once

#include <functional>

#include "vcl/Controls.h"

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
  friend class TCustomForm;
  friend void FitScrollBars(const TWinControl& control, TControlScrollBar& horz, TControlScrollBar& vert);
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
  bool m_autoRange = false;  // the control computes the range (AutoScroll)
  int m_page = 0;            // the visible size, set by the control
};

// The ranges of an automatically scrolling control: the right and lower edges of its
// farthest visible, unaligned child (positions are relative to the scrolled area), or 0
// where everything fits. Positions stay within the new ranges.
void FitScrollBars(const TWinControl& control, TControlScrollBar& horz, TControlScrollBar& vert);

}  // namespace vcl
