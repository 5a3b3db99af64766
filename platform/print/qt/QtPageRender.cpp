// The one painting path of recorded pages, and the outputs over it: QPdfWriter, QPrinter on
// a CUPS queue, a QImage, a widget's painter. Coordinates are turned into device pixels
// here, fonts sized by the device's resolution, so every device gets the same layout.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "base/TempFiles.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"
#include "print/cups/CupsJob.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace print {
namespace {

constexpr int kPdfDotsPerInch = 600;

void EnsureApplication() { vcl::Application().Initialize(); }

QColor PageColor(Color color) { return vcl::ToQtColor(static_cast<vcl::TColor>(color)); }

QFont PageQFont(const PageFont& font, double pixelsPerMM, const QPaintDevice* device) {
  QFont f(vcl::ToQt(font.name));
  // Points at the device's own resolution give pixelsPerMM on any device.
  const double deviceDpi = device ? device->logicalDpiY() : 96.0;
  f.setPointSizeF(std::max(font.size, 1.0) * pixelsPerMM * kMMPerInch / deviceDpi);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikeOut);
  f.setKerning(false);
  return f;
}

// The painter's state follows the ops: the pen is the line pen or the text's colour, set
// only when it changes, and a text is drawn at its place without a saved and moved painter,
// so that a page of many texts does not write a state change for each of them.
class PagePainter {
public:
  PagePainter(QPainter& painter, double pixelsPerMM, QPointF origin)
      : m_p(painter), m_scale(pixelsPerMM), m_origin(origin) {
    ApplyFont();
    ApplyPen();
    ApplyBrush();
  }

  void operator()(const SetFontOp& op) {
    m_font = op.font;
    ApplyFont();
  }
  void operator()(const SetPenOp& op) {
    m_pen = op.pen;
    ApplyPen();
  }
  void operator()(const SetBrushOp& op) {
    m_brush = op.brush;
    ApplyBrush();
  }
  void operator()(const TextOp& op) {
    const QString text = vcl::ToQt(op.text);
    double dx = 0;
    if (op.align == TextAlign::Center) dx = -m_metrics->horizontalAdvance(text) / 2;
    if (op.align == TextAlign::Right) dx = -m_metrics->horizontalAdvance(text);
    const double dy = op.anchor == TextAnchor::Top ? m_metrics->ascent() : 0;
    UseTextPen();
    if (m_font.rotation % 360 == 0) {
      m_p.drawText(At(op.x, op.y) + QPointF(dx, dy), text);
      return;
    }
    m_p.save();
    m_p.translate(At(op.x, op.y));
    m_p.rotate(-(m_font.rotation % 360));
    m_p.drawText(QPointF(dx, dy), text);
    m_p.restore();
  }
  void operator()(const LineOp& op) {
    UseLinePen();
    m_p.drawLine(At(op.x1, op.y1), At(op.x2, op.y2));
  }
  void operator()(const RectangleOp& op) {
    UseLinePen();
    m_p.drawRect(Area(op.x1, op.y1, op.x2, op.y2));
  }
  void operator()(const EllipseOp& op) {
    UseLinePen();
    m_p.drawEllipse(Area(op.x1, op.y1, op.x2, op.y2));
  }
  void operator()(const ImageOp& op) {
    if (!op.bytes || op.bytes->empty()) return;
    QImage image;
    if (!image.loadFromData(op.bytes->data(), static_cast<int>(op.bytes->size()))) return;
    if (!op.clipped) {
      m_p.drawImage(Area(op.x1, op.y1, op.x2, op.y2), image);
      return;
    }
    m_p.save();
    m_p.setClipRect(Area(op.clipX1, op.clipY1, op.clipX2, op.clipY2), Qt::IntersectClip);
    m_p.drawImage(Area(op.x1, op.y1, op.x2, op.y2), image);
    m_p.restore();
  }

private:
  QPointF At(double x, double y) const { return m_origin + QPointF(x * m_scale, y * m_scale); }
  QRectF Area(double x1, double y1, double x2, double y2) const { return QRectF(At(x1, y1), At(x2, y2)).normalized(); }
  void ApplyFont() {
    m_p.setFont(PageQFont(m_font, m_scale, m_p.device()));
    m_metrics.emplace(m_p.font(), m_p.device());
  }
  void ApplyPen() {
    m_textPen = false;
    if (m_pen.clear) {
      m_p.setPen(Qt::NoPen);
      return;
    }
    QPen pen(PageColor(m_pen.color));
    pen.setWidthF(std::max(m_pen.widthMM * m_scale, 1.0));
    pen.setStyle(m_pen.dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_p.setPen(pen);
  }
  void UseLinePen() {
    if (m_textPen) ApplyPen();
  }
  void UseTextPen() {
    if (m_textPen && m_textColor == m_font.color) return;
    m_p.setPen(PageColor(m_font.color));
    m_textPen = true;
    m_textColor = m_font.color;
  }
  void ApplyBrush() { m_p.setBrush(m_brush.clear ? QBrush(Qt::NoBrush) : QBrush(PageColor(m_brush.color))); }

  QPainter& m_p;
  double m_scale;
  QPointF m_origin;
  PageFont m_font;
  std::optional<QFontMetricsF> m_metrics;
  PagePen m_pen;
  PageBrush m_brush{0xFFFFFF, true};
  bool m_textPen = false;  // the painter holds the text's pen, not the line pen
  Color m_textColor = 0;
};

void Render(const PrintPage& page, QPainter& painter, double pixelsPerMM, QPointF origin = {}) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  PagePainter visit(painter, pixelsPerMM, origin);
  for (const PageOp& op : page.ops) std::visit(visit, op);
  painter.restore();
}

QPageLayout LayoutOf(const PageSetup& setup) {
  const QPageSize size(QSizeF(setup.paperWidthMM, setup.paperHeightMM), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, setup.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

double PixelsPerMM(const QPaintDevice& device) { return device.logicalDpiX() / kMMPerInch; }

QString NativePath(const std::string& path) { return QString::fromStdString(path); }

}  // namespace

namespace {

struct KeptQueues {
  std::size_t asks = 0;
  int holders = 0;
  bool untilLoop = false;  // one hold of KeepQueuesUntilTheLoopRuns is taken
  // The print server the list came from (CUPS_SERVER): another one asks again.
  std::string server;
  std::optional<std::vector<std::string>> names;
  std::optional<std::string> defaultName;
};
KeptQueues& Kept() {
  static KeptQueues kept;
  return kept;
}

std::string PrintServer() {
  const char* server = std::getenv("CUPS_SERVER");
  return server != nullptr ? server : "";
}

void ReleaseQueues() {
  KeptQueues& kept = Kept();
  if (--kept.holders > 0) return;
  kept.names.reset();
  kept.defaultName.reset();
}

// What was kept from another print server is asked again.
void ForgetAnotherServer(KeptQueues& kept) {
  const std::string server = PrintServer();
  if (server == kept.server) return;
  kept.server = server;
  kept.names.reset();
  kept.defaultName.reset();
}

}  // namespace

QueuesKept::QueuesKept() { ++Kept().holders; }

QueuesKept::~QueuesKept() { ReleaseQueues(); }

void KeepQueuesUntilTheLoopRuns() {
  KeptQueues& kept = Kept();
  if (kept.untilLoop) return;
  EnsureApplication();
  kept.untilLoop = true;
  ++kept.holders;
  // A zero timer runs once the message loop (or a modal one inside a print) takes its turn.
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    Kept().untilLoop = false;
    ReleaseQueues();
  });
}

std::size_t QueueListAsks() { return Kept().asks; }

std::vector<std::string> PrinterNames() {
  KeptQueues& kept = Kept();
  ForgetAnotherServer(kept);
  if (kept.names) return *kept.names;
  EnsureApplication();
  ++kept.asks;
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(vcl::FromQt(name));
  if (kept.holders > 0) kept.names = names;
  return names;
}

std::string DefaultPrinterName() {
  KeptQueues& kept = Kept();
  ForgetAnotherServer(kept);
  if (kept.defaultName) return *kept.defaultName;
  EnsureApplication();
  std::string name = vcl::FromQt(QPrinterInfo::defaultPrinterName());
  if (kept.holders > 0) kept.defaultName = name;
  return name;
}

void SavePdf(const PrintDocument& document, const std::string& path) {
  EnsureApplication();
  const QString finalPath = NativePath(path);
  const QString partPath = finalPath + ".part";
  {
    QPdfWriter writer(partPath);
    writer.setResolution(kPdfDotsPerInch);
    writer.setTitle(vcl::ToQt(document.title));
    writer.setCreator(QStringLiteral("KV4"));
    const PageSetup first = document.pages.empty() ? PageSetup{} : document.pages.front().setup;
    writer.setPageLayout(LayoutOf(first));
    QPainter painter;
    if (!painter.begin(&writer)) throw PrintError("Die Datei \"" + path + "\" kann nicht erstellt werden");
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
      if (i > 0) {
        writer.setPageLayout(LayoutOf(document.pages[i].setup));
        writer.newPage();
      }
      Render(document.pages[i], painter, PixelsPerMM(writer));
    }
    painter.end();
  }
  QFile::remove(finalPath);
  if (!QFile::rename(partPath, finalPath)) {
    QFile::remove(partPath);
    throw PrintError("Die Datei \"" + path + "\" kann nicht erstellt werden");
  }
}

void SavePng(const PrintDocument& document, std::size_t page, const std::string& path, int dotsPerInch) {
  EnsureApplication();
  if (page >= document.pages.size()) throw PrintError("Seite " + std::to_string(page + 1) + " gibt es nicht");
  const PrintPage& p = document.pages[page];
  const double scale = dotsPerInch / kMMPerInch;
  QImage image(static_cast<int>(std::lround(p.setup.WidthMM() * scale)),
               static_cast<int>(std::lround(p.setup.HeightMM() * scale)), QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    Render(p, painter, scale);
  }
  if (!image.save(NativePath(path), "PNG")) throw PrintError("Die Datei \"" + path + "\" kann nicht erstellt werden");
}

void PrintOnPrinter(const PrintDocument& document, const std::string& printerName) {
  EnsureApplication();
  if (PrinterNames().empty()) throw PrintError(kNoPrinterMessage);
  // Each run of pages from one bin is a job of its own: a queue takes its input slot per job.
  // A job is laid out whole into a file of the run first, so a failure sends nothing.
  std::size_t begin = 0;
  while (begin < document.pages.size()) {
    std::size_t end = begin + 1;
    while (end < document.pages.size() && document.pages[end].setup.bin == document.pages[begin].setup.bin) ++end;
    PrintDocument job;
    job.title = document.title;
    job.pages.assign(document.pages.begin() + static_cast<std::ptrdiff_t>(begin),
                     document.pages.begin() + static_cast<std::ptrdiff_t>(end));
    const std::string& bin = job.pages.front().setup.bin;
    const std::string keyword = bin.empty() ? std::string() : BinKeyword(printerName, bin).value_or(std::string());
    const std::string file = base::MakeTempFileName();
    struct JobFileGone {
      std::string path;
      ~JobFileGone() { QFile::remove(QString::fromStdString(path)); }
    } gone{file};
    SavePdf(job, file);
    SubmitPrintFile(printerName, file, document.title, keyword);
    begin = end;
  }
}

std::optional<std::string> RunPrintDialog(const std::string& printer) {
  if (const auto answer = vcl::AnswerModalDialog({"Drucken", "Drucken", printer, printer})) {
    if (!*answer) return std::nullopt;  // cancelled
    return (*answer)->empty() ? printer : **answer;
  }
  EnsureApplication();
  QPrinter qprinter;
  if (!printer.empty()) qprinter.setPrinterName(vcl::ToQt(printer));
  QPrintDialog dialog(&qprinter);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return vcl::FromQt(qprinter.printerName());
}

void PaintPage(const PrintPage& page, vcl::TCanvas& canvas, int left, int top, double pixelsPerMM) {
  vcl::CanvasSurface* surface = canvas.Surface();
  if (surface == nullptr) return;
  QPainter* painter = surface->Begin();
  if (painter == nullptr) {
    surface->End();
    return;
  }
  const QRectF sheet(left, top, page.setup.WidthMM() * pixelsPerMM, page.setup.HeightMM() * pixelsPerMM);
  painter->fillRect(sheet, Qt::white);
  painter->setPen(Qt::darkGray);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(sheet);
  painter->setClipRect(sheet);
  Render(page, *painter, pixelsPerMM, QPointF(left, top));
  surface->End();
}

namespace {

// The metrics of a font at the PDF's resolution, where hinting no longer rounds widths; made
// once per font, since the layout asks for them line after line.
const QFontMetricsF& MeasuringMetrics(const PageFont& font) {
  EnsureApplication();
  static const QImage probe = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(kPdfDotsPerInch / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(kPdfDotsPerInch / 0.0254)));
    return image;
  }();
  using Key = std::tuple<std::string, double, bool, bool, bool, bool>;
  static std::map<Key, QFontMetricsF> metrics;
  const Key key{font.name, font.size, font.bold, font.italic, font.underline, font.strikeOut};
  auto found = metrics.find(key);
  if (found == metrics.end())
    found = metrics.emplace(key, QFontMetricsF(PageQFont(font, kPdfDotsPerInch / kMMPerInch, &probe), &probe)).first;
  return found->second;
}

}  // namespace

double TextWidthMM(const PageFont& font, const std::string& text) {
  return MeasuringMetrics(font).horizontalAdvance(vcl::ToQt(text)) / (kPdfDotsPerInch / kMMPerInch);
}

double TextHeightMM(const PageFont& font) { return MeasuringMetrics(font).height() / (kPdfDotsPerInch / kMMPerInch); }

}  // namespace print
