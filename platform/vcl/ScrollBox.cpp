// TScrollBox and TControlScrollBar: state, ranges and tables. The widget is in
// qt/QtScrollBox.cpp.
#include "vcl/ScrollBox.h"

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

// ---- TScrollBox ----

const TMetaClass& TScrollBox::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TScrollBox, TWinControl>("TScrollBox")
      .Props({
          Prop("AutoScroll", &TScrollBox::AutoScroll, &TScrollBox::SetAutoScroll, Default{true}),
          Prop("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, Default{bsSingle}),
          Prop("HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar),
          Prop("VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar),
      });
  return meta;
}

TScrollBox::TScrollBox(TComponent* owner)
    : TWinControl(owner),
      m_horz(std::make_unique<TControlScrollBar>(sbHorizontal, [this] { Sync(Aspect::Specific); })),
      m_vert(std::make_unique<TControlScrollBar>(sbVertical, [this] { Sync(Aspect::Specific); })) {
  SetBounds(0, 0, 185, 41);
  SetTabStop(false);
  m_horz->m_autoRange = m_vert->m_autoRange = true;
}

TScrollBox::~TScrollBox() {
  Destroying();
  DestroyHandle();  // the widget reads the bars while it goes
}

void TScrollBox::SetAutoScroll(bool v) {
  if (v == m_autoScroll) return;
  m_autoScroll = v;
  m_horz->m_autoRange = m_vert->m_autoRange = v;
  UpdateRanges();
}

void TScrollBox::SetBorderStyle(TFormBorderStyle v) {
  m_borderStyle = v == bsNone ? bsNone : bsSingle;
  Sync(Aspect::Specific);
}

// The range reaches the right and lower edges of the farthest child, measured on the
// scrolled area (the child positions are relative to it).
void TScrollBox::UpdateRanges() {
  if (!m_horz) return;  // the constructor sets the first bounds before the bars exist
  m_horz->m_page = Width();
  m_vert->m_page = Height();
  if (IsLoading() || IsDestroying()) return;
  if (!m_autoScroll) {
    m_horz->m_position = std::clamp(m_horz->m_position, 0, m_horz->MaxPosition());
    m_vert->m_position = std::clamp(m_vert->m_position, 0, m_vert->MaxPosition());
    return Sync(Aspect::Specific);
  }
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible() || c->Align() != alNone) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  m_horz->m_range = right > Width() ? right : 0;
  m_vert->m_range = bottom > Height() ? bottom : 0;
  m_horz->m_position = std::clamp(m_horz->m_position, 0, m_horz->MaxPosition());
  m_vert->m_position = std::clamp(m_vert->m_position, 0, m_vert->MaxPosition());
  Sync(Aspect::Specific);
}

void TScrollBox::ChildBoundsChanged() { UpdateRanges(); }

void TScrollBox::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  TWinControl::SetBounds(left, top, width, height);
  UpdateRanges();
}

void TScrollBox::Loaded() {
  TWinControl::Loaded();
  UpdateRanges();
}

void TScrollBox::ScrollInView(const TControl& control) {
  auto bring = [](TControlScrollBar& bar, int start, int size, int visible) {
    if (start < bar.Position())
      bar.SetPosition(start);
    else if (start + size > bar.Position() + visible) bar.SetPosition(start + size - visible);
  };
  bring(*m_horz, control.Left(), control.Width(), Width());
  bring(*m_vert, control.Top(), control.Height(), Height());
}

void TScrollBox::Scrolled(TScrollBarKind kind, int position) {
  TControlScrollBar& bar = kind == sbHorizontal ? *m_horz : *m_vert;
  bar.m_position = std::clamp(position, 0, std::max(bar.m_range, 0));
}

}  // namespace vcl
