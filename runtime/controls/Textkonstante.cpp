// The text constant (Textkonstante.h).
#include "controls/Textkonstante.h"

#include "core/ComponentHelpers.h"

namespace kv {

const vcl::TMetaClass& TTextkonstante::StaticClass() {
  using T = TTextkonstante;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TLabel>("TTextkonstante").Props({
      vcl::Prop("Frame", &T::Frame, &T::SetFrame, vcl::Default{false}),
      vcl::Prop("RTL", &T::RTL, &T::SetRTL, vcl::Default{false}),
  });
  return meta;
}

TTextkonstante::TTextkonstante(vcl::TComponent* owner) : vcl::TLabel(owner) {
  if (owner != nullptr) SetName(UniqueComponentName(owner, "Textkonstante"));
}

TTextkonstante::~TTextkonstante() = default;

// A control read from a stream has no widget yet: its frame is drawn when the widget is made.
void TTextkonstante::SetFrame(bool v) {
  m_frame = v;
  ShowFrame();
}

void TTextkonstante::SetRTL(bool v) {
  m_rtl = v;
  ShowFrame();
  Invalidate();
}

vcl::TCanvas* TTextkonstante::CaptionCanvas() {
  if (!m_rtl) return nullptr;
  if (m_canvas == nullptr) m_canvas = std::make_unique<vcl::TCanvas>();
  return m_canvas.get();
}

int TTextkonstante::CaptionStart(vcl::TAlignment alignment, int clientWidth, int textWidth) {
  switch (alignment) {
    case vcl::taRightJustify: return clientWidth - textWidth - 1;
    case vcl::taCenter: return (clientWidth - textWidth) / 2;
    case vcl::taLeftJustify: break;
  }
  return 0;
}

// Each character at the start plus the widths of those before it: a right-to-left script
// keeps the order the host stored.
void TTextkonstante::PaintCaption() {
  vcl::TCanvas& canvas = *m_canvas;
  canvas.Font()->Assign(*Font());
  if (Transparent()) {
    canvas.Brush()->SetStyle(vcl::bsClear);
  } else {
    canvas.Brush()->SetStyle(vcl::bsSolid);
    canvas.Brush()->SetColor(Color());
  }
  const std::string& text = Caption();
  int x = CaptionStart(Alignment(), ClientWidth(), canvas.TextWidth(text));
  for (char c : text) {
    const std::string one(1, c);
    canvas.TextOut(x, 0, one);
    x += canvas.TextWidth(one);
  }
}

}  // namespace kv
