// TScrollBox and TControlScrollBar: state, ranges and tables. The widget is in
// qt/QtScrollBox.cpp.
#include "vcl/ScrollBox.h"

#include <algorithm>

namespace vcl {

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

void TScrollBox::UpdateRanges() {
  if (!m_horz) return;  // the constructor sets the first bounds before the bars exist
  m_horz->m_page = Width();
  m_vert->m_page = Height();
  if (IsLoading() || IsDestroying()) return;
  FitScrollBars(*this, *m_horz, *m_vert);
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
