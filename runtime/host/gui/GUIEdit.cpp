// The host field edit (GUIEdit.h).
#include "host/gui/GUIEdit.h"

#include <algorithm>

namespace kv {

// Works out where a field's text lies and switches the edit's alignment with the focus. This
// function takes plain numbers: in the new style a flat border and a reported margin of 3 give
// left 5 and top 2, while in the old style font heights of 16 and 13 give 3 for both. In the
// class, the setters and focus events record their value first and then call ShowAlignment, which
// derives the alignment from all of them.
TextMarginsResult TextMargins(bool newStyle, bool border, bool ctl3d, int editLeftMargin, int systemFontHeight,
                              int fontHeight) {
  if (newStyle) {
    const int i = !border ? 0 : ctl3d ? 1 : 2;
    return {editLeftMargin + i, i};
  }
  const int i = border ? std::min(systemFontHeight, fontHeight) / 4 : 0;
  return {i, i};
}

int AlignedTextX(GUIEditAlignment alignment, int clientWidth, int textWidth, int leftMargin) {
  switch (alignment) {
    // For a client width of 100, a text of 40 and a margin of 2 this gives 57; centring gives 30
    // and ignores the margin.
    case GUIEditAlignment::Right: return clientWidth - textWidth - leftMargin - 1;
    case GUIEditAlignment::Centred: return (clientWidth - textWidth) / 2;
    case GUIEditAlignment::Left: break;
  }
  return leftMargin;
}

const vcl::TMetaClass& TGUIEdit::StaticClass() {
  using T = TGUIEdit;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TEdit>("TGUIEdit").Props({
      vcl::Prop("Ctl3D", &T::Ctl3D, &T::SetCtl3D, vcl::Default{true}),
      vcl::Prop("Hebrew", &T::Hebrew, &T::SetHebrew, vcl::Default{false}),
      vcl::Prop("AutoEnter", &T::AutoEnter, &T::SetAutoEnter, vcl::Default{false}),
  });
  return meta;
}

void TGUIEdit::SetAlignment(GUIEditAlignment v) {
  m_alignment = v;
  ShowAlignment();
}

void TGUIEdit::SetHebrew(bool v) {
  // Flags is public, and writing hebrew there directly would skip the two updates below.
  Flags.hebrew = v;
  SetRightToLeft(v);
  ShowAlignment();
}

// A Hebrew field and the edit with the focus lie as the class library draws them.
void TGUIEdit::ShowAlignment() {
  vcl::TAlignment a = vcl::taLeftJustify;
  if (!Flags.hebrew && !m_focused && m_alignment == GUIEditAlignment::Right) a = vcl::taRightJustify;
  if (!Flags.hebrew && !m_focused && m_alignment == GUIEditAlignment::Centred) a = vcl::taCenter;
  SetTextAlignment(a);
}

void TGUIEdit::DoEnter() {
  // The caret is looked up by name on each entry, so a form without one is fine.
  if (Owner() != nullptr)
    if (auto* caret = dynamic_cast<vcl::TControl*>(Owner()->FindComponent("AS400Caret"))) caret->Hide();
  m_focused = true;
  ShowAlignment();
  vcl::TEdit::DoEnter();
}

void TGUIEdit::DoExit() {
  m_focused = false;
  ShowAlignment();
  vcl::TEdit::DoExit();
}

}  // namespace kv
