// The host text label (GUILabel.h).
#include "host/gui/GUILabel.h"

#include "core/StrUtils.h"

namespace kv {

// Draws host text one character at a time, for the label here and for other controls that call
// this function. TGUILabel::Paint lays down the caret ground first, then the shadow, then the
// text, so each covers the one before.
int DrawCharacters(vcl::TCanvas& canvas, int x, int y, const std::string& text) {
  int width = 0;
  for (char c : text) {
    const std::string one(1, c);
    canvas.TextOut(x + width, y, one);
    width += canvas.TextWidth(one);
  }
  return width;
}

const vcl::TMetaClass& TGUILabel::StaticClass() {
  using T = TGUILabel;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TGraphicControl>("TGUILabel").Props({
      vcl::Prop("Transparent", &T::Transparent, &T::SetTransparent, vcl::Default{false}),
      vcl::Prop("AutoSize", &T::AutoSize, &T::SetAutoSize, vcl::Default{false}),
  });
  return meta;
}

TGUILabel::TGUILabel(vcl::TComponent* owner) : vcl::TGraphicControl(owner) { SetColor(vcl::clBtnFace); }

void TGUILabel::SetText(const std::string& v) {
  vcl::TGraphicControl::SetText(v);
  Invalidate();
}

void TGUILabel::Paint() {
  const bool caret = Name() == "AS400Caret";
  if (!caret && Caption().find_first_not_of(' ') == std::string::npos) return;
  vcl::TCanvas& canvas = *Canvas();
  canvas.Font()->Assign(*Font());
  // A clear brush keeps the character cells from painting over the panel or the shadow already
  // drawn.
  canvas.Brush()->SetStyle(vcl::bsClear);
  if (caret) {
    canvas.Brush()->SetStyle(vcl::bsSolid);
    canvas.Brush()->SetColor(vcl::clYellow);
    canvas.FillRect(vcl::Rect(0, 0, Width(), Height()));
  }
  const std::string text = ReplaceAllExact(Caption(), "&&", "&");
  const int h = canvas.TextHeight(text);
  const int width = canvas.TextWidth(Caption());
  // The shadow is a second copy moved right and down by its depth: at depth 2 and text height 16
  // its underline lies at y 17, the text's own at 15.
  if (m_shadow != nullptr && m_shadow->Depth() != 0) {
    const int d = m_shadow->Depth();
    canvas.Font()->SetColor(m_shadow->Color());
    DrawCharacters(canvas, d, d, text);
    if (Underline) {
      canvas.Pen()->SetColor(m_shadow->Color());
      canvas.MoveTo(d, h - 1 + d);
      canvas.LineTo(width + d, h - 1 + d);
    }
    // The shadow pass changed the canvas font's colour, so it is put back before the real text.
    canvas.Font()->SetColor(Font()->Color());
  }
  DrawCharacters(canvas, 0, 0, text);
  if (Underline) {
    canvas.Pen()->SetColor(Font()->Color());
    canvas.MoveTo(0, h - 1);
    canvas.LineTo(width, h - 1);
  }
}

}  // namespace kv
