// Drawing as the class library offers it: TPen, TBrush and TCanvas with its pen position,
// lines, rectangles, ellipses, polygons, text, pixels and pictures. A canvas draws on a
// surface that its owner gives it: a bitmap's pixels (TBitmap::Canvas), or a widget while
// it paints (a form's or a paint box's OnPaint). Drawing goes through QPainter under
// qt/QtCanvas.cpp; nothing here knows Qt. Not here: arcs, chords, pies, flood fill,
// copying between canvases, metafiles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "vcl/Graphics.h"

namespace vcl {

class TBitmap;
class CanvasSurface;  // under qt/
struct CanvasSurfaceDeleter {
  void operator()(CanvasSurface* surface) const;
};

struct TPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom lie outside the rectangle, as in the class library.
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int32_t Width() const { return Right - Left; }
  std::int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
inline TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return TRect{left, top, right, bottom};
}

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
extern const EnumName kPenStyleNames[7];
KV_ENUM_TYPE(TPenStyle, kPenStyleNames);

enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor,
};
extern const EnumName kPenModeNames[16];
KV_ENUM_TYPE(TPenMode, kPenModeNames);

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
extern const EnumName kBrushStyleNames[8];
KV_ENUM_TYPE(TBrushStyle, kBrushStyleNames);

class TPen : public TPersistent {
public:
  KV_CLASS(TPen)
  TColor Color() const { return m_color; }
  void SetColor(TColor v);
  std::int32_t Width() const { return m_width; }
  void SetWidth(std::int32_t v);  // below 1 draws 1 pixel wide, as the platform does
  TPenStyle Style() const { return m_style; }
  void SetStyle(TPenStyle v);
  TPenMode Mode() const { return m_mode; }
  void SetMode(TPenMode v);
  void Assign(const TPersistent& source) override;
  TNotifyEvent& OnChange() { return m_onChange; }

private:
  void Changed() { m_onChange(this); }
  TColor m_color = clBlack;
  std::int32_t m_width = 1;
  TPenStyle m_style = psSolid;
  TPenMode m_mode = pmCopy;
  TNotifyEvent m_onChange;
};

class TBrush : public TPersistent {
public:
  KV_CLASS(TBrush)
  TColor Color() const { return m_color; }
  void SetColor(TColor v);
  TBrushStyle Style() const { return m_style; }
  void SetStyle(TBrushStyle v);
  void Assign(const TPersistent& source) override;
  TNotifyEvent& OnChange() { return m_onChange; }

private:
  void Changed() { m_onChange(this); }
  TColor m_color = clWhite;
  TBrushStyle m_style = bsSolid;
  TNotifyEvent m_onChange;
};

// Where TextOut's x lies on the text's line: its start, its end or its middle (the text's
// top lies at y in every case), as the platform's text-alignment flags place it.
enum TTextAlignment { taLeftTop, taRightTop, taCenterTop };

// A font made by size and angle rather than by name and points, as a device context takes
// one: height and average width in pixels, escapement in tenths of a degree counter-clockwise.
struct TLogFont {
  std::string faceName;
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
};

class TCanvas : public TPersistent {
public:
  KV_CLASS(TCanvas)
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* Pen() const { return m_pen.get(); }
  void SetPen(TPen* v) { m_pen->Assign(*v); }
  TBrush* Brush() const { return m_brush.get(); }
  void SetBrush(TBrush* v) { m_brush->Assign(*v); }
  TFont* Font() const { return m_font.get(); }
  void SetFont(TFont* v) { m_font->Assign(*v); }
  TPoint PenPos() const { return m_penPos; }
  void SetPenPos(TPoint p) { m_penPos = p; }
  TTextAlignment TextAlignment() const { return m_textAlignment; }
  void SetTextAlignment(TTextAlignment v) { m_textAlignment = v; }
  // Text and its measures use this font instead of Font while it is selected; none gives
  // Font back. Font itself stays as it was.
  const std::optional<TLogFont>& SelectedLogFont() const { return m_logFont; }
  void SelectLogFont(std::optional<TLogFont> font) { m_logFont = std::move(font); }

  // Every drawing call raises EInvalidOperation "Die Zeichenfläche erlaubt kein Zeichnen"
  // while the canvas has no surface (a widget's canvas outside its painting).
  bool CanDraw() const { return m_surface != nullptr; }
  void MoveTo(std::int32_t x, std::int32_t y) { m_penPos = {x, y}; }
  // From the pen position to the point, which becomes the pen position.
  void LineTo(std::int32_t x, std::int32_t y);
  void Polyline(std::span<const TPoint> points);
  // Outlined with the pen, filled with the brush; right and bottom are outside.
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3, std::int32_t y3);
  void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Polygon(std::span<const TPoint> points);
  // Filled with the brush only; FrameRect outlines one pixel wide in the brush's colour.
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  // Text at x, y (its top left, or top right or top middle by TextAlignment) in the canvas
  // font, turned by a selected font's escapement around (x, y), on the brush unless the
  // brush is bsClear; the pen position moves to the end of left-aligned text.
  void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
  // The same, clipped to the rectangle, whose background is filled first.
  void TextRect(const TRect& r, std::int32_t x, std::int32_t y, const std::string& text);
  std::int32_t TextWidth(const std::string& text) const;
  std::int32_t TextHeight(const std::string& text) const;
  // A picture at x, y in its own size, or stretched into the rectangle.
  void Draw(std::int32_t x, std::int32_t y, const TBitmap& bitmap);
  void StretchDraw(const TRect& r, const TBitmap& bitmap);
  // A point's colour (clNone outside the surface, or on a surface without pixels).
  TColor Pixel(std::int32_t x, std::int32_t y) const;
  void SetPixel(std::int32_t x, std::int32_t y, TColor color);
  // The drawable area (0, 0, width, height) of the surface; empty without one.
  TRect ClipRect() const;

  // Raised after every drawing call, so that a bitmap's owner sees its change.
  TNotifyEvent& OnChange() { return m_onChange; }

  // Owners only (under qt/): the surface drawing goes to, or null.
  CanvasSurface* Surface() const { return m_surface; }
  void SetSurface(CanvasSurface* surface) { m_surface = surface; }

private:
  friend class CanvasPainter;
  std::unique_ptr<TPen> m_pen;
  std::unique_ptr<TBrush> m_brush;
  std::unique_ptr<TFont> m_font;
  TPoint m_penPos;
  TTextAlignment m_textAlignment = taLeftTop;
  std::optional<TLogFont> m_logFont;
  CanvasSurface* m_surface = nullptr;
  TNotifyEvent m_onChange;
};

}  // namespace vcl
