// The paint box's commands and its pen, brush and font properties.
#include "controls/KVPaintBox.h"

#include <algorithm>
#include <cmath>

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/StrUtils.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Picture.h"

namespace kv {

namespace {

// A coordinate up to the next blank, read as a decimal number and rounded half to even.
std::int32_t CutPaintCoordinate(std::string& rest) {
  std::string word;
  CutUntilChar(rest, ' ', word);
  // Nothing is left to remove after a last number without a trailing blank. Because number and
  // blank are both cut off, repeated calls walk along the string: "12.5 30" gives 12 and leaves
  // "30".
  if (!rest.empty()) rest.erase(0, 1);  // the blank after the number
  long double value = 0;
  // The limit guarantees that the rounded value fits the 32-bit cast below.
  if (!base::TryStrToFloat(word, value, '.') || std::fabs(value) > 2147483647.0L)
    throw base::ConvertError("'" + word + "' ist kein gültiger Gleitkommawert");
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(value)));
}

}  // namespace

const vcl::TMetaClass& TKVPaintBox::StaticClass() {
  using P = TKVPaintBox;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TPaintBox>("TKVPaintBox").Props({
      vcl::Event("OnDraw", &P::m_onDraw),
      vcl::Prop("DrawOrder", &P::DrawOrder, &P::SetDrawOrder),
      vcl::Prop("FontRotation", &P::FontRotation, &P::SetFontRotation, vcl::Default{0}),
      vcl::Prop("FontOrientation", &P::FontRotation, &P::SetFontRotation, vcl::Stored<P>{false}),
      vcl::Prop("LineStyle", &P::LineStyle, &P::SetLineStyle, vcl::Default{1}),
      vcl::Prop("LineWidth", &P::LineWidth, &P::SetLineWidth, vcl::Default{1}),
      vcl::Prop("LineColor", &P::LineColor, &P::SetLineColor, vcl::Default{vcl::clBlack}),
      vcl::Prop("BrushColor", &P::BrushColor, &P::SetBrushColor, vcl::Default{vcl::clWhite}),
      vcl::Prop("FontName", &P::FontName, &P::SetFontName, vcl::Stored<P>{false}),
      vcl::Prop("FontStyle", &P::FontStyle, &P::SetFontStyle, vcl::Stored<P>{false}),
      vcl::Prop("FontSize", &P::FontSize, &P::SetFontSize, vcl::Stored<P>{false}),
      vcl::Prop("FontColor", &P::FontColor, &P::SetFontColor, vcl::Stored<P>{false}),
      vcl::Prop("FontAlign", &P::FontAlign, &P::SetFontAlign, vcl::Stored<P>{false}),
  });
  return meta;
}

TKVPaintBox::TKVPaintBox(vcl::TComponent* owner) : vcl::TPaintBox(owner) {}

void TKVPaintBox::Paint() {
  // The base class paints first, so that what the OnDraw handler draws ends up on top.
  vcl::TPaintBox::Paint();
  m_onDraw(this);
}

void TKVPaintBox::SetDrawOrder(const std::string& v) {
  m_drawOrder = v;
  // A command read from a stream is only stored; it is not carried out when loading ends either.
  if (IsLoading()) return;
  DrawOutsidePaint([&] { RunDrawOrder(v); });
}

// Takes the string by value because the parsing eats it up, while m_drawOrder keeps the full
// command.
void TKVPaintBox::RunDrawOrder(std::string rest) {
  std::string word;
  CutNextToken(rest, word);
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(word));
  // Leading blanks would make the first coordinate an empty word. If nothing but blanks is left,
  // find_first_not_of returns npos, and std::min turns that into erasing the whole rest.
  rest.erase(0, std::min(rest.size(), rest.find_first_not_of(' ')));
  vcl::TCanvas& canvas = *Canvas();
  if (command == "text") return DrawText(rest);
  if (command == "graphic") return DrawPicture(rest);
  // Unknown words leave before any coordinate is read, so they raise no conversion error.
  if (command != "line" && command != "rectangle") return;
  // Separate statements fix the reading order; as arguments of one call, the four cuts could run
  // in any order.
  const std::int32_t x1 = CutPaintCoordinate(rest);
  const std::int32_t y1 = CutPaintCoordinate(rest);
  const std::int32_t x2 = CutPaintCoordinate(rest);
  const std::int32_t y2 = CutPaintCoordinate(rest);
  if (command == "rectangle") return canvas.Rectangle(x1, y1, x2, y2);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

void TKVPaintBox::DrawText(std::string rest) {
  vcl::TCanvas& canvas = *Canvas();
  std::int32_t x = CutPaintCoordinate(rest);
  std::int32_t y = CutPaintCoordinate(rest);
  vcl::TTextAlignment alignment = vcl::taLeftTop;
  // Measured once both coordinates are cut off, when rest holds just the text. With a height of
  // 16, "text 100 50 Abc" is drawn at y 42, or at x 92 when rotated.
  const std::int32_t half = canvas.TextHeight(rest) / 2;
  // A turned text stands on its right end, so its height moves it sideways.
  if (m_fontRotation != 0) {
    alignment = vcl::taRightTop;
    x -= half;
  } else {
    y -= half;
  }
  // An explicit alignment also replaces the one chosen for rotated text, but the shift by half the
  // height stays.
  if (m_fontAlign == "tacenter") alignment = vcl::taCenterTop;
  if (m_fontAlign == "tarightjustify") alignment = vcl::taRightTop;
  canvas.Brush()->SetStyle(vcl::bsClear);
  canvas.SetTextAlignment(alignment);
  // The destructor resets alignment and brush even if TextOut throws; otherwise later rectangles
  // would be drawn with a clear brush.
  struct Restore {
    vcl::TCanvas& canvas;
    ~Restore() {
      canvas.SetTextAlignment(vcl::taLeftTop);
      canvas.Brush()->SetStyle(vcl::bsSolid);
    }
  } restore{canvas};
  canvas.TextOut(x, y, rest);
}

void TKVPaintBox::DrawPicture(std::string rest) {
  const std::int32_t x1 = CutPaintCoordinate(rest);
  const std::int32_t y1 = CutPaintCoordinate(rest);
  const std::int32_t x2 = CutPaintCoordinate(rest);
  const std::int32_t y2 = CutPaintCoordinate(rest);
  TFinder* finder = Finder();
  vcl::TComponent* found = finder != nullptr ? finder->FindComponentByPath(Owner(), rest) : nullptr;
  // Casting a null pointer gives null, so a missing finder, an unknown path and a component of
  // another type all end in the one test below.
  auto* image = dynamic_cast<vcl::TImage*>(found);
  // No image of that name, or one without a picture: nothing to draw.
  if (image == nullptr || image->Picture()->Empty()) return;
  vcl::TBitmap bitmap;
  bitmap.SetGraphic(image->Picture()->Graphic());
  // The second pair is the opposite corner, not a size: 10 10 60 40 scales the picture to 50 by
  // 30.
  Canvas()->StretchDraw(vcl::Rect(x1, y1, x2, y2), bitmap);
}

void TKVPaintBox::SetFontRotation(std::int32_t v) {
  m_fontRotation = v;
  if (v == 0) return Canvas()->SelectLogFont(std::nullopt);
  // Windows logical fonts measure their angle in tenths of a degree, so 90 is passed on as 900.
  Canvas()->SelectLogFont(vcl::TLogFont{"KVTest", 8, 4, 10 * v});
}

void TKVPaintBox::SetLineStyle(std::int32_t v) {
  m_lineStyle = v;
  Canvas()->Pen()->SetStyle(v == 1 ? vcl::psSolid : vcl::psDot);
}

void TKVPaintBox::SetLineWidth(std::int32_t v) {
  m_lineWidth = v;
  Canvas()->Pen()->SetWidth(v);
}

// Changes the pen for later commands only; lines already drawn keep their colour. The other pen
// and brush setters work the same way.
void TKVPaintBox::SetLineColor(vcl::TColor v) {
  m_lineColor = v;
  Canvas()->Pen()->SetColor(v);
}

void TKVPaintBox::SetBrushColor(vcl::TColor v) {
  m_brushColor = v;
  Canvas()->Brush()->SetColor(v);
}

// The field serves just to read the property back; drawing uses the canvas font.
void TKVPaintBox::SetFontName(const std::string& v) {
  m_fontName = v;
  Canvas()->Font()->SetName(v);
}

void TKVPaintBox::SetFontSize(std::int32_t v) {
  m_fontSize = v;
  Canvas()->Font()->SetSize(v);
}

void TKVPaintBox::SetFontColor(const std::string& v) {
  if (v.empty()) return m_fontColor.clear();  // the designer's empty value: the colour stays
  const std::string word = TranslateToEnglish(v);
  const auto color = vcl::StringToColor(word);
  // A text that is neither a colour name nor a number raises the conversion error.
  Canvas()->Font()->SetColor(color ? *color : static_cast<vcl::TColor>(base::StrToInt(word)));
  // Stored last, so a failed conversion keeps the former text, and stored as given, not
  // translated.
  m_fontColor = v;
}

// DrawText compares with lower-case English words, hence the normalising here; any other word
// leaves its default alignment in place.
void TKVPaintBox::SetFontAlign(const std::string& v) { m_fontAlign = base::AnsiLowerCase(TranslateToEnglish(v)); }

}  // namespace kv
