// TControlScrollBar and the automatic ranges of scrolling controls.
#include "vcl/ScrollBars.h"

#include <algorithm>

namespace vcl {

// ---- TControlScrollBar ----

const TMetaClass& TControlScrollBar::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TControlScrollBar, TPersistent>("TControlScrollBar").Props({
      Prop("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, Default{8}),
      Prop("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, Default{0}),
      Prop("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, Default{0},
           Stored<TControlScrollBar>{&TControlScrollBar::IsRangeStored}),
      Prop("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking, Default{false}),
      Prop("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, Default{true}),
  });
  return meta;
}

void TControlScrollBar::SetRange(int v) {
  v = std::max(v, 0);
  if (v == m_range) return;
  m_range = v;
  Changed();
}

void TControlScrollBar::SetPosition(int v) {
  v = std::clamp(v, 0, MaxPosition());
  if (v == m_position) return;
  m_position = v;
  Changed();
}

void TControlScrollBar::SetVisible(bool v) {
  if (v == m_visible) return;
  m_visible = v;
  Changed();
}

void TControlScrollBar::Assign(const TPersistent& source) {
  auto* other = dynamic_cast<const TControlScrollBar*>(&source);
  if (!other) return TPersistent::Assign(source);
  m_increment = other->m_increment;
  m_tracking = other->m_tracking;
  m_visible = other->m_visible;
  if (!m_autoRange) m_range = other->m_range;
  m_position = std::clamp(other->m_position, 0, MaxPosition());
  Changed();
}

void FitScrollBars(const TWinControl& control, TControlScrollBar& horz, TControlScrollBar& vert) {
  horz.m_page = control.Width();
  vert.m_page = control.Height();
  if (horz.m_autoRange || vert.m_autoRange) {
    int right = 0, bottom = 0;
    for (int i = 0; i < control.ControlCount(); ++i) {
      const TControl* c = control.Controls(i);
      if (!c->Visible() || c->Align() != alNone) continue;
      right = std::max(right, c->Left() + c->Width());
      bottom = std::max(bottom, c->Top() + c->Height());
    }
    if (horz.m_autoRange) horz.m_range = right > control.Width() ? right : 0;
    if (vert.m_autoRange) vert.m_range = bottom > control.Height() ? bottom : 0;
  }
  horz.m_position = std::clamp(horz.m_position, 0, horz.MaxPosition());
  vert.m_position = std::clamp(vert.m_position, 0, vert.MaxPosition());
}

}  // namespace vcl
