// The Qt side of drawing: the surfaces a canvas draws on and a bitmap's pixels. Only files
// under qt/ include this.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "vcl/Canvas.h"
#include "vcl/Graphics.h"
#include "vcl/Picture.h"

namespace vcl {

struct BitmapPixels {
  QImage image;  // Format_RGB32
};

// Where a canvas draws. Begin gives the painter for one drawing call (null draws nothing)
// and End closes it.
class CanvasSurface {
public:
  virtual ~CanvasSurface() = default;
  virtual QPainter* Begin() = 0;
  virtual void End() = 0;
  virtual QSize Size() const = 0;
  // The pixels, where the surface has them (a bitmap); null on a widget.
  virtual const QImage* Image() const { return nullptr; }

  // The toolkit's font and its measures for the canvas font last drawn or measured here:
  // a grid's cells share one font, and making it anew for each cell cost most of a screen.
  const QFont& FontOf(const TFont& font);
  const QFontMetrics& MetricsOf(const TFont& font);
  // The advance of a text in that font, kept for the text last measured: a gauge measures
  // its text to centre it, and drawing it measures it again for the pen position.
  int AdvanceOf(const TFont& font, const QString& text);

private:
  struct FontKey {
    std::string name;
    std::int32_t height = 0;
    TFontStyles style;
    bool operator==(const FontKey&) const = default;
  };
  std::optional<FontKey> m_fontKey;
  QFont m_font;
  std::optional<QFontMetrics> m_metrics;
  std::optional<QString> m_advanceText;
  int m_advance = 0;
};

// A widget's canvas while the widget paints: set for the paint event's time, cleared after,
// so that drawing outside painting fails rather than being lost unseen.
class PaintScope {
public:
  PaintScope(TCanvas& canvas, QPainter& painter, QSize size);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

private:
  class Surface;
  TCanvas& m_canvas;
  CanvasSurface* m_previous;
  std::unique_ptr<Surface> m_surface;
};

// A bitmap's pixels for the toolkit: read (a copy when it has only file bytes) and replaced.
QImage ImageOf(const TBitmap& bitmap);
void SetImage(TBitmap& bitmap, QImage image);
// A picture's graphic for the toolkit: a null image when it is none (QtPicture.cpp).
QImage ImageOf(const EncodedImage& image);

}  // namespace vcl
