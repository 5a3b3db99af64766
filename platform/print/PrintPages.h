// Recorded pages: what a print job drew, page by page, in millimetres on the paper, so that
// one painting path (qt/QtPageRender.cpp) puts the same pages into the preview, a PDF, a PNG
// and a printer. Nothing here draws or knows a printer; PrintOutput.h does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace print {

// Colours as the class library keeps them ($00BBGGRR, system colours allowed).
using Color = std::int32_t;

// Pen widths and the like come as pixels of this resolution (the forms' and the class
// library's 96 pixels per inch), so that a width of 1 stays a thin line on every device.
constexpr double kPixelsPerInch = 96.0;
constexpr double kMMPerInch = 25.4;
inline double PixelsToMM(double pixels, double pixelsPerInch = kPixelsPerInch) {
  return pixels * kMMPerInch / pixelsPerInch;
}

struct PageFont {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false, italic = false, underline = false, strikeOut = false;
  Color color = 0;
  int rotation = 0;  // degrees, counter-clockwise
};

struct PagePen {
  Color color = 0;
  double widthMM = PixelsToMM(1);
  bool dotted = false;
  bool clear = false;  // no outline at all
};

struct PageBrush {
  Color color = 0xFFFFFF;
  bool clear = false;  // shapes are not filled
};

enum class TextAlign { Left, Center, Right };
// Where a text's y lies: on its baseline (the printer canvas) or at its top (report labels).
enum class TextAnchor { Baseline, Top };

struct SetFontOp { PageFont font; };
struct SetPenOp { PagePen pen; };
struct SetBrushOp { PageBrush brush; };
struct TextOp {
  double x = 0, y = 0;
  std::string text;  // Windows-1252
  TextAlign align = TextAlign::Left;
  TextAnchor anchor = TextAnchor::Baseline;
};
struct LineOp { double x1 = 0, y1 = 0, x2 = 0, y2 = 0; };
struct RectangleOp { double x1 = 0, y1 = 0, x2 = 0, y2 = 0; };
struct EllipseOp { double x1 = 0, y1 = 0, x2 = 0, y2 = 0; };
// A picture stretched into the rectangle; the bytes of an image file (BMP, PNG, JPEG).
// When clipped, nothing of it shows outside the clip rectangle.
struct ImageOp {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  bool clipped = false;
  double clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
};
using PageOp = std::variant<SetFontOp, SetPenOp, SetBrushOp, TextOp, LineOp, RectangleOp, EllipseOp, ImageOp>;

enum class Orientation { Portrait, Landscape };

struct PageSetup {
  double paperWidthMM = 210;   // of the sheet held upright
  double paperHeightMM = 297;
  Orientation orientation = Orientation::Portrait;
  std::string bin;  // the paper bin, empty: the printer's own choice
  double WidthMM() const { return orientation == Orientation::Landscape ? paperHeightMM : paperWidthMM; }
  double HeightMM() const { return orientation == Orientation::Landscape ? paperWidthMM : paperHeightMM; }
};

// Each page starts with the plain font, a thin black pen and a clear brush; a page's
// settings carry on only through the ops recorded on it.
struct PrintPage {
  PageSetup setup;
  std::vector<PageOp> ops;
};

struct PrintDocument {
  std::string title;  // the job's and the PDF's title
  std::vector<PrintPage> pages;
};

// Records ops onto a document: the first op opens the first page, NewPage the next one
// with the current setup.
class PageRecorder {
public:
  explicit PageRecorder(PrintDocument& document, PageSetup setup = {}) : m_document(document), m_setup(std::move(setup)) {}
  const PageSetup& Setup() const { return m_setup; }
  // Takes effect on the next page started.
  void SetSetup(PageSetup setup) { m_setup = std::move(setup); }
  void NewPage();
  // The page being drawn, opened when there is none.
  PrintPage& Page();
  void Add(PageOp op) { Page().ops.push_back(std::move(op)); }
  bool HasPage() const { return !m_document.pages.empty(); }

private:
  PrintDocument& m_document;
  PageSetup m_setup;
};

}  // namespace print
