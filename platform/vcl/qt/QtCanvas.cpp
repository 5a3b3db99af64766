// TCanvas drawing over QPainter, the surfaces of bitmaps and painting widgets, and the
// pixels of TBitmap. Rectangles follow the class library: right and bottom lie outside, so
// Rectangle(0, 0, 10, 10) covers the pixels 0 to 9 with its outline.
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtCellPictures.h"

#include <algorithm>
#include <cstdlib>

#include <QBuffer>
#include <QFontMetrics>
#include <QPolygon>

#include "vcl/Forms.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

// ---- bitmap pixels ----

void BitmapPixelsDeleter::operator()(BitmapPixels* pixels) const { delete pixels; }
void CanvasSurfaceDeleter::operator()(CanvasSurface* surface) const { delete surface; }

// Only what ToQtFont reads of a font makes its key; the colour is the pen's.
const QFont& CanvasSurface::FontOf(const TFont& font) {
  FontKey key{font.Name(), font.Height(), font.Style()};
  if (m_fontKey != key) {
    m_font = ToQtFont(font);
    m_metrics.reset();
    m_advanceText.reset();
    m_fontKey = std::move(key);
  }
  return m_font;
}

const QFontMetrics& CanvasSurface::MetricsOf(const TFont& font) {
  const QFont& f = FontOf(font);
  if (!m_metrics) m_metrics.emplace(f);
  return *m_metrics;
}

int CanvasSurface::AdvanceOf(const TFont& font, const QString& text) {
  const QFontMetrics& metrics = MetricsOf(font);
  if (m_advanceText != text) {
    m_advance = metrics.horizontalAdvance(text);
    m_advanceText = text;
  }
  return m_advance;
}

struct BitmapPixelsAccess {
  // The pixels, decoded from the file bytes on first use.
  static QImage& Pixels(TBitmap& b) {
    if (!b.m_pixels) {
      b.m_pixels.reset(new BitmapPixels);
      if (!b.m_bmp.empty()) {
        QImage decoded;
        decoded.loadFromData(b.m_bmp.data(), static_cast<int>(b.m_bmp.size()));
        b.m_pixels->image = decoded.convertToFormat(QImage::Format_RGB32);
      }
    }
    return b.m_pixels->image;
  }
  static const QImage* PixelsIfAny(const TBitmap& b) { return b.m_pixels ? &b.m_pixels->image : nullptr; }
  static void Drawn(TBitmap& b) {
    b.m_bytesStale = true;
    b.Changed();
  }
  static void Replace(TBitmap& b, QImage image) {
    if (image.isNull()) {
      b.m_pixels.reset();
      b.m_bmp.clear();
      b.m_bytesStale = false;
      return b.Changed();
    }
    Pixels(b) = image.convertToFormat(QImage::Format_RGB32);
    Drawn(b);
  }
};

namespace {

class BitmapSurface : public CanvasSurface {
public:
  explicit BitmapSurface(TBitmap& bitmap) : m_bitmap(bitmap) {}
  QPainter* Begin() override {
    QImage& image = BitmapPixelsAccess::Pixels(m_bitmap);
    if (image.isNull()) return nullptr;  // an empty bitmap takes no drawing
    m_painter.emplace(&image);
    return &*m_painter;
  }
  void End() override {
    m_painter.reset();
    BitmapPixelsAccess::Drawn(m_bitmap);
  }
  QSize Size() const override { return {m_bitmap.Width(), m_bitmap.Height()}; }
  const QImage* Image() const override {
    const QImage& image = BitmapPixelsAccess::Pixels(m_bitmap);
    return image.isNull() ? nullptr : &image;
  }

private:
  TBitmap& m_bitmap;
  std::optional<QPainter> m_painter;
};

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

const std::vector<std::uint8_t>& TBitmap::Bytes() const {
  if (!m_bytesStale || !m_pixels) return m_bmp;
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  m_pixels->image.save(&buffer, "BMP");
  m_bmp.assign(data.begin(), data.end());
  m_bytesStale = false;
  return m_bmp;
}

int TBitmap::Width() const { return m_pixels ? m_pixels->image.width() : ImageWidth(m_bmp); }
int TBitmap::Height() const { return m_pixels ? m_pixels->image.height() : ImageHeight(m_bmp); }

void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  if (width <= 0 || height <= 0) return BitmapPixelsAccess::Replace(*this, QImage());
  QImage sized(width, height, QImage::Format_RGB32);
  sized.fill(Qt::white);
  const QImage& old = BitmapPixelsAccess::Pixels(*this);
  if (!old.isNull()) {
    QPainter p(&sized);
    p.drawImage(0, 0, old);
  }
  BitmapPixelsAccess::Replace(*this, std::move(sized));
}

TCanvas* TBitmap::Canvas() {
  if (!m_canvas) {
    m_surface.reset(new BitmapSurface(*this));
    m_canvas = std::make_unique<TCanvas>();
    m_canvas->SetSurface(m_surface.get());
  }
  return m_canvas.get();
}

QImage ImageOf(const TBitmap& bitmap) {
  if (const QImage* pixels = BitmapPixelsAccess::PixelsIfAny(bitmap)) return *pixels;
  const auto& bytes = bitmap.Bytes();
  QImage decoded;
  if (!bytes.empty()) decoded.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
  return decoded;
}

void SetImage(TBitmap& bitmap, QImage image) { BitmapPixelsAccess::Replace(bitmap, std::move(image)); }

// ---- painting widgets ----

class PaintScope::Surface : public CanvasSurface {
public:
  Surface(QPainter& painter, QSize size) : m_painter(painter), m_size(size) {}
  QPainter* Begin() override {
    m_painter.save();
    return &m_painter;
  }
  void End() override { m_painter.restore(); }
  QSize Size() const override { return m_size; }

private:
  QPainter& m_painter;
  QSize m_size;
};

PaintScope::PaintScope(TCanvas& canvas, QPainter& painter, QSize size)
    : m_canvas(canvas), m_previous(canvas.Surface()), m_surface(std::make_unique<Surface>(painter, size)) {
  canvas.SetSurface(m_surface.get());
}

PaintScope::~PaintScope() { m_canvas.SetSurface(m_previous); }

// ---- drawing ----

namespace {

QPen ToQtPen(const TPen& pen) {
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                             Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
  static_assert(std::size(kStyles) == std::size(kPenStyleNames));
  QPen p(ToQtColor(pen.Color()));
  p.setWidth(std::max(pen.Width(), 1));
  p.setStyle(kStyles[pen.Style()]);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

QBrush ToQtBrush(const TBrush& brush) {
  static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                               Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  static_assert(std::size(kStyles) == std::size(kBrushStyleNames));
  return QBrush(ToQtColor(brush.Color()), kStyles[brush.Style()]);
}

// Raster operations of the pen; those Qt lacks draw as a plain copy.
QPainter::CompositionMode ToQtMode(TPenMode mode) {
  switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceOrDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// The outline of a rectangle whose right and bottom lie outside.
QRect Outline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}
QRect Area(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

QPolygon ToQtPolygon(std::span<const TPoint> points) {
  QPolygon polygon;
  for (const TPoint& p : points) polygon << QPoint(p.x, p.y);
  return polygon;
}

QColor BackgroundOf(const TBrush& brush) { return ToQtColor(brush.Color()); }

}  // namespace

class CanvasPainter {
public:
  // Runs one drawing call on the canvas's surface with its pen and brush set up, then
  // tells the canvas's listeners.
  template <class F>
  static void Draw(TCanvas& canvas, F&& draw) {
    if (!canvas.m_surface) throw EInvalidOperation("Die Zeichenfläche erlaubt kein Zeichnen");
    Application().Initialize();  // text needs the toolkit's fonts
    QPainter* p = canvas.m_surface->Begin();
    if (!p) return;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(ToQtPen(*canvas.m_pen));
    p->setBrush(ToQtBrush(*canvas.m_brush));
    p->setCompositionMode(ToQtMode(canvas.m_pen->Mode()));
    struct End {
      CanvasSurface* surface;
      ~End() { surface->End(); }
    };
    {
      End end{canvas.m_surface};
      draw(*p);
    }
    canvas.m_onChange(&canvas);
  }

  // The font text is drawn and measured in: a selected font of its own, else Font.
  static QFont TextFont(const TCanvas& canvas) {
    if (!canvas.m_logFont) return canvas.m_surface ? canvas.m_surface->FontOf(*canvas.m_font) : ToQtFont(*canvas.m_font);
    const TLogFont& log = *canvas.m_logFont;
    QFont f(ToQt(log.faceName));
    f.setPixelSize(std::max(1, std::abs(log.height)));
    if (log.width > 0) {
      // The width is the average character width; Qt scales by a stretch factor.
      const int natural = QFontMetrics(f).averageCharWidth();
      if (natural > 0) f.setStretch(std::clamp(log.width * 100 / natural, 1, 4000));
    }
    return f;
  }

  static void Text(TCanvas& canvas, const QRect* clip, std::int32_t x, std::int32_t y, const std::string& text) {
    Application().Initialize();
    QString s = ToQt(text);
    const QFont font = TextFont(canvas);
    const QFontMetrics metrics = Metrics(canvas);
    // Measuring shapes the text as drawing does: only where the width is used.
    const bool left = canvas.m_textAlignment == taLeftTop;
    const int width = clip && left ? 0 : Advance(canvas, metrics, s);
    int start = 0;
    if (canvas.m_textAlignment == taRightTop) start = -width;
    if (canvas.m_textAlignment == taCenterTop) start = -width / 2;
    const int escapement = canvas.m_logFont ? canvas.m_logFont->escapement : 0;
    Draw(canvas, [&](QPainter& p) {
      p.setFont(font);
      const QColor pen = ToQtColor(canvas.m_font->Color());
      const auto draw = [&] {
        if (clip) {
          p.setClipRect(*clip);
          if (canvas.m_brush->Style() != bsClear) p.fillRect(*clip, BackgroundOf(*canvas.m_brush));
        }
        // The text's line runs from (x, y) along the escapement, counter-clockwise on screen.
        p.translate(x, y);
        if (escapement != 0) p.rotate(-escapement / 10.0);
        if (!clip && canvas.m_brush->Style() != bsClear)
          p.fillRect(QRect(start, 0, width, metrics.height()), BackgroundOf(*canvas.m_brush));
        p.setPen(pen);
        p.drawText(QPoint(start, metrics.ascent()), s);
      };
      // A cell on its own fill, as a grid draws its cells: the same look again is a copy.
      if (clip && escapement == 0 && canvas.m_brush->Style() == bsSolid && canvas.m_pen->Mode() == pmCopy)
        return DrawTextCell(p, *clip, QPoint(x + start, y + metrics.ascent()), s, font, pen,
                            BackgroundOf(*canvas.m_brush), draw);
      draw();
    });
    if (!clip && canvas.m_textAlignment == taLeftTop) canvas.m_penPos = {x + width, y};
  }

  static QFontMetrics Metrics(const TCanvas& canvas) {
    Application().Initialize();
    if (canvas.m_surface && !canvas.m_logFont) return canvas.m_surface->MetricsOf(*canvas.m_font);
    return QFontMetrics(TextFont(canvas));
  }

  // The text's advance in metrics, the canvas's Metrics.
  static int Advance(const TCanvas& canvas, const QFontMetrics& metrics, const QString& text) {
    if (canvas.m_surface && !canvas.m_logFont) return canvas.m_surface->AdvanceOf(*canvas.m_font, text);
    return metrics.horizontalAdvance(text);
  }
};

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  TPoint from = m_penPos;
  CanvasPainter::Draw(*this, [&](QPainter& p) { p.drawLine(from.x, from.y, x, y); });
  m_penPos = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  CanvasPainter::Draw(*this, [&](QPainter& p) { p.drawPolyline(ToQtPolygon(points)); });
}

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  CanvasPainter::Draw(*this, [&](QPainter& p) {
    if (m_pen->Style() != psClear) return p.drawRect(Outline(x1, y1, x2, y2));
    if (m_brush->Style() != bsClear) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), p.brush());
  });
}

void TCanvas::RoundRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
                        std::int32_t y3) {
  CanvasPainter::Draw(*this, [&](QPainter& p) { p.drawRoundedRect(Outline(x1, y1, x2, y2), x3 / 2.0, y3 / 2.0); });
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  CanvasPainter::Draw(*this, [&](QPainter& p) { p.drawEllipse(Outline(x1, y1, x2, y2)); });
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  CanvasPainter::Draw(*this, [&](QPainter& p) { p.drawPolygon(ToQtPolygon(points)); });
}

void TCanvas::FillRect(const TRect& r) {
  CanvasPainter::Draw(*this, [&](QPainter& p) {
    if (m_brush->Style() != bsClear) p.fillRect(Area(r), p.brush());
  });
}

void TCanvas::FrameRect(const TRect& r) {
  CanvasPainter::Draw(*this, [&](QPainter& p) {
    const QColor color = ToQtColor(m_brush->Color());
    const QRect area = Area(r);
    // Unscaled, one-pixel strips are the outline's pixels without the line stroker, which
    // costs a gauge's repaint more than the rest of it. They do not overlap: a pen mode such
    // as pmXor meets each pixel once.
    if (p.combinedTransform().type() <= QTransform::TxTranslate && area.width() > 1 && area.height() > 1) {
      const int w = area.width(), h = area.height();
      p.fillRect(QRect(area.left(), area.top(), w, 1), color);
      p.fillRect(QRect(area.left(), area.bottom(), w, 1), color);
      if (h > 2) {
        p.fillRect(QRect(area.left(), area.top() + 1, 1, h - 2), color);
        p.fillRect(QRect(area.right(), area.top() + 1, 1, h - 2), color);
      }
      return;
    }
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Outline(r.Left, r.Top, r.Right, r.Bottom));
  });
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
  CanvasPainter::Text(*this, nullptr, x, y, text);
}

void TCanvas::TextRect(const TRect& r, std::int32_t x, std::int32_t y, const std::string& text) {
  QRect clip = Area(r);
  CanvasPainter::Text(*this, &clip, x, y, text);
}

std::int32_t TCanvas::TextWidth(const std::string& text) const {
  return CanvasPainter::Advance(*this, CanvasPainter::Metrics(*this), ToQt(text));
}

std::int32_t TCanvas::TextHeight(const std::string&) const { return CanvasPainter::Metrics(*this).height(); }

void TCanvas::Draw(std::int32_t x, std::int32_t y, const TBitmap& bitmap) {
  QImage image = ImageOf(bitmap);
  CanvasPainter::Draw(*this, [&](QPainter& p) { p.drawImage(QPoint(x, y), image); });
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  QImage image = ImageOf(bitmap);
  CanvasPainter::Draw(*this, [&](QPainter& p) { p.drawImage(Area(r), image); });
}

TColor TCanvas::Pixel(std::int32_t x, std::int32_t y) const {
  const QImage* image = m_surface ? m_surface->Image() : nullptr;
  if (!image || !image->valid(x, y)) return clNone;
  QRgb rgb = image->pixel(x, y);
  return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

void TCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
  CanvasPainter::Draw(*this, [&](QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(x, y, 1, 1), ToQtColor(color));
  });
}

TRect TCanvas::ClipRect() const {
  if (!m_surface) return {};
  QSize size = m_surface->Size();
  return Rect(0, 0, size.width(), size.height());
}

}  // namespace vcl
