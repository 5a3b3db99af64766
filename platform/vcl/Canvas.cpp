// TPen, TBrush and the toolkit-free half of TCanvas: tables, values, change events. The
// drawing is in qt/QtCanvas.cpp.
#include "vcl/Canvas.h"

namespace vcl {

const EnumName kPenStyleNames[7] = {{psSolid, "psSolid"},         {psDash, "psDash"},
                                    {psDot, "psDot"},             {psDashDot, "psDashDot"},
                                    {psDashDotDot, "psDashDotDot"}, {psClear, "psClear"},
                                    {psInsideFrame, "psInsideFrame"}};
const EnumName kPenModeNames[16] = {
    {pmBlack, "pmBlack"},           {pmWhite, "pmWhite"},           {pmNop, "pmNop"},
    {pmNot, "pmNot"},               {pmCopy, "pmCopy"},             {pmNotCopy, "pmNotCopy"},
    {pmMergePenNot, "pmMergePenNot"}, {pmMaskPenNot, "pmMaskPenNot"}, {pmMergeNotPen, "pmMergeNotPen"},
    {pmMaskNotPen, "pmMaskNotPen"}, {pmMerge, "pmMerge"},           {pmNotMerge, "pmNotMerge"},
    {pmMask, "pmMask"},             {pmNotMask, "pmNotMask"},       {pmXor, "pmXor"},
    {pmNotXor, "pmNotXor"}};
const EnumName kBrushStyleNames[8] = {{bsSolid, "bsSolid"},         {bsClear, "bsClear"},
                                      {bsHorizontal, "bsHorizontal"}, {bsVertical, "bsVertical"},
                                      {bsFDiagonal, "bsFDiagonal"}, {bsBDiagonal, "bsBDiagonal"},
                                      {bsCross, "bsCross"},         {bsDiagCross, "bsDiagCross"}};

// ---- TPen ----

const TMetaClass& TPen::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TPen, TPersistent>("TPen").Props({
      Prop("Color", &TPen::Color, &TPen::SetColor, Default{clBlack}),
      Prop("Mode", &TPen::Mode, &TPen::SetMode, Default{pmCopy}),
      Prop("Style", &TPen::Style, &TPen::SetStyle, Default{psSolid}),
      Prop("Width", &TPen::Width, &TPen::SetWidth, Default{1}),
  });
  return meta;
}

void TPen::SetColor(TColor v) {
  if (v == m_color) return;
  m_color = v;
  Changed();
}
void TPen::SetWidth(std::int32_t v) {
  if (v == m_width) return;
  m_width = v;
  Changed();
}
void TPen::SetStyle(TPenStyle v) {
  if (v == m_style) return;
  m_style = v;
  Changed();
}
void TPen::SetMode(TPenMode v) {
  if (v == m_mode) return;
  m_mode = v;
  Changed();
}

void TPen::Assign(const TPersistent& source) {
  auto* other = dynamic_cast<const TPen*>(&source);
  if (!other) return TPersistent::Assign(source);
  m_color = other->m_color;
  m_width = other->m_width;
  m_style = other->m_style;
  m_mode = other->m_mode;
  Changed();
}

// ---- TBrush ----

const TMetaClass& TBrush::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBrush, TPersistent>("TBrush").Props({
      Prop("Color", &TBrush::Color, &TBrush::SetColor, Default{clWhite}),
      Prop("Style", &TBrush::Style, &TBrush::SetStyle, Default{bsSolid}),
  });
  return meta;
}

void TBrush::SetColor(TColor v) {
  if (v == m_color && m_style != bsClear) return;
  m_color = v;
  // Choosing a colour makes a clear brush solid again, as the class library does.
  if (m_style == bsClear) m_style = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
  if (v == m_style) return;
  m_style = v;
  Changed();
}

void TBrush::Assign(const TPersistent& source) {
  auto* other = dynamic_cast<const TBrush*>(&source);
  if (!other) return TPersistent::Assign(source);
  m_color = other->m_color;
  m_style = other->m_style;
  Changed();
}

// ---- TCanvas ----

const TMetaClass& TCanvas::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TCanvas, TPersistent>("TCanvas").Props({
      Prop("Brush", &TCanvas::Brush, &TCanvas::SetBrush),
      Prop("Font", &TCanvas::Font, &TCanvas::SetFont),
      Prop("Pen", &TCanvas::Pen, &TCanvas::SetPen),
  });
  return meta;
}

TCanvas::TCanvas()
    : m_pen(std::make_unique<TPen>()), m_brush(std::make_unique<TBrush>()), m_font(std::make_unique<TFont>()) {}

TCanvas::~TCanvas() = default;

}  // namespace vcl
