// Drawing on canvases: a bitmap's pixels, an image's picture, a form and a paint box while
// they paint, and the capture of a window into a bitmap.
#include <gtest/gtest.h>

#include <string>

#include "TestImages.h"
#include "vcl/Canvas.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/PaintBox.h"
#include "vcl/PropAccess.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

constexpr TColor kFormFace = static_cast<TColor>(0xC0C0C0);  // clBtnFace in the classic scheme

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrushRightAndBottomOutside) {
  TBitmap bitmap;
  bitmap.SetSize(20, 12);
  TCanvas& c = *bitmap.Canvas();
  c.Pen()->SetColor(clBlue);
  c.Brush()->SetColor(clRed);
  c.Rectangle(0, 0, 10, 10);
  struct Row {
    int x, y;
    TColor color;
  } rows[] = {{0, 0, clBlue}, {9, 9, clBlue}, {9, 0, clBlue}, {5, 5, clRed},
              {10, 5, clWhite}, {5, 10, clWhite}, {19, 11, clWhite}, {20, 0, clNone}};
  for (const Row& r : rows) EXPECT_EQ(c.Pixel(r.x, r.y), r.color) << r.x << "," << r.y;
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 20, 12));
}

// Every pixel of the bitmap: the frame's border in the brush colour, inside and outside left
// white, the right and bottom edge outside like a rectangle's.
TEST(Canvas, FrameRectDrawsTheBorderInTheBrushColourAndNothingElse) {
  const TRect frames[] = {Rect(0, 0, 10, 10), Rect(3, 2, 17, 11), Rect(5, 5, 6, 9), Rect(4, 7, 15, 8), Rect(2, 2, 4, 4)};
  for (const TRect& frame : frames) {
    TBitmap bitmap;
    bitmap.SetSize(20, 12);
    TCanvas& c = *bitmap.Canvas();
    c.Pen()->SetColor(clBlue);
    c.Brush()->SetColor(clRed);
    c.FrameRect(frame);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= frame.Left && x < frame.Right && y >= frame.Top && y < frame.Bottom;
        const bool border = inside && (x == frame.Left || x == frame.Right - 1 || y == frame.Top || y == frame.Bottom - 1);
        EXPECT_EQ(c.Pixel(x, y), border ? clRed : clWhite)
            << frame.Left << "," << frame.Top << "," << frame.Right << "," << frame.Bottom << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(c.Pen()->Color(), clBlue);
  }
}

// A pen mode meets each pixel of the frame once, corners too: black under pmXor with white
// turns white again where it is drawn twice.
TEST(Canvas, FrameRectUnderXorTurnsEachBorderPixelOnce) {
  TBitmap bitmap;
  bitmap.SetSize(12, 12);
  TCanvas& c = *bitmap.Canvas();
  c.Pen()->SetMode(pmXor);
  c.Brush()->SetColor(clWhite);
  const TRect frame = Rect(1, 1, 9, 7);
  c.FrameRect(frame);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= frame.Left && x < frame.Right && y >= frame.Top && y < frame.Bottom;
      const bool border = inside && (x == frame.Left || x == frame.Right - 1 || y == frame.Top || y == frame.Bottom - 1);
      EXPECT_EQ(c.Pixel(x, y), border ? clBlack : clWhite) << x << "," << y;
    }
  }
}

TEST(Canvas, LinesMoveThePenAndFillsFollowTheBrushStyle) {
  TBitmap bitmap;
  bitmap.SetSize(20, 20);
  TCanvas& c = *bitmap.Canvas();
  c.Pen()->SetColor(clGreen);
  c.MoveTo(0, 5);
  c.LineTo(19, 5);
  EXPECT_EQ(c.PenPos(), (TPoint{19, 5}));
  EXPECT_EQ(c.Pixel(10, 5), clGreen);

  c.Brush()->SetStyle(bsClear);
  c.Pen()->SetColor(clBlack);
  c.Rectangle(2, 8, 18, 18);
  EXPECT_EQ(c.Pixel(10, 12), clWhite);  // a clear brush leaves the inside
  EXPECT_EQ(c.Pixel(2, 12), clBlack);
  c.Brush()->SetColor(clYellow);  // a colour makes the brush solid again
  EXPECT_EQ(c.Brush()->Style(), bsSolid);
  c.FillRect(Rect(4, 10, 6, 12));
  EXPECT_EQ(c.Pixel(4, 10), clYellow);
  EXPECT_EQ(c.Pixel(6, 10), clWhite);

  c.SetPixel(0, 0, clFuchsia);
  EXPECT_EQ(c.Pixel(0, 0), clFuchsia);
  TPoint triangle[] = {{0, 19}, {4, 15}, {8, 19}};
  c.Pen()->SetStyle(psClear);
  c.Polygon(triangle);
  EXPECT_EQ(c.Pixel(4, 18), clYellow);
}

TEST(Canvas, TextMovesThePenAndMeasuresInTheCanvasFont) {
  TBitmap bitmap;
  bitmap.SetSize(200, 40);
  TCanvas& c = *bitmap.Canvas();
  std::string text = "Größe";
  int width = c.TextWidth(text);
  EXPECT_GT(width, 10);
  EXPECT_GT(c.TextHeight(text), 5);
  c.Font()->SetSize(20);
  EXPECT_GT(c.TextWidth(text), width);
  c.Brush()->SetColor(clAqua);
  c.TextOut(5, 5, text);
  EXPECT_EQ(c.PenPos(), (TPoint{5 + c.TextWidth(text), 5}));
  EXPECT_EQ(c.Pixel(5, 5), clAqua);  // the text lies on the brush
  c.TextRect(Rect(100, 0, 110, 40), 100, 5, text);
  EXPECT_EQ(c.Pixel(115, 10), clWhite);  // clipped to the rectangle
}

// A cell drawn on its own fill (TextRect with a solid brush) looks, drawn again from its kept
// picture, as the same cell drawn as a fill and a clear text; so does each cell of another
// text, font, colour, alignment, place of the text or size after it, in cells that lie
// wholly on the bitmap and in one cut by its edge.
TEST(Canvas, TextCellsDrawnAgainLookAsTheirFillAndText) {
  struct Cell {
    TRect rect;
    int x, y;
    const char* text;
    int size;
    TColor font, fill;
    TTextAlignment alignment;
  } const cells[] = {
      {Rect(0, 0, 90, 18), 2, 2, "Kugelschreiber", 8, clBlack, clWhite, taLeftTop},
      {Rect(0, 0, 90, 18), 2, 2, "Kugelschreiber blau", 8, clBlack, clWhite, taLeftTop},
      {Rect(0, 0, 90, 18), 3, 2, "Kugelschreiber", 8, clBlack, clWhite, taLeftTop},
      {Rect(0, 0, 90, 18), 2, 2, "Kugelschreiber", 10, clBlack, clWhite, taLeftTop},
      {Rect(0, 0, 90, 18), 2, 2, "Kugelschreiber", 8, clRed, clWhite, taLeftTop},
      {Rect(0, 0, 90, 18), 2, 2, "Kugelschreiber", 8, clBlack, clAqua, taLeftTop},
      {Rect(0, 0, 90, 18), 88, 2, "15,00", 8, clBlack, clWhite, taRightTop},
      {Rect(0, 0, 90, 18), 45, 2, "15,00", 8, clBlack, clWhite, taCenterTop},
      {Rect(0, 0, 60, 18), 2, 2, "Kugelschreiber", 8, clBlack, clWhite, taLeftTop},
      {Rect(150, 20, 230, 38), 152, 22, "über den Rand", 8, clBlack, clWhite, taLeftTop},
  };
  // Bitmaps made before the toolkit runs take another resolution: all of these after it.
  Application().Initialize();
  const auto setUp = [](TCanvas& c, const Cell& cell) {
    c.Font()->SetSize(cell.size);
    c.Font()->SetColor(cell.font);
    c.SetTextAlignment(cell.alignment);
  };
  for (int round = 0; round < 2; ++round) {
    for (const Cell& cell : cells) {
      SCOPED_TRACE(std::string(cell.text) + " round " + std::to_string(round));
      TBitmap drawn, apart;
      for (TBitmap* b : {&drawn, &apart}) b->SetSize(200, 40);
      TCanvas& c = *drawn.Canvas();
      setUp(c, cell);
      c.Brush()->SetColor(cell.fill);
      c.TextRect(cell.rect, cell.x, cell.y, cell.text);
      TCanvas& a = *apart.Canvas();
      setUp(a, cell);
      a.Brush()->SetColor(cell.fill);
      a.FillRect(cell.rect);
      a.Brush()->SetStyle(bsClear);
      a.TextRect(cell.rect, cell.x, cell.y, cell.text);
      int differing = 0, inked = 0;
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
          if (c.Pixel(x, y) != a.Pixel(x, y)) ++differing;
          if (c.Pixel(x, y) == cell.font) ++inked;
        }
      }
      EXPECT_EQ(differing, 0);
      EXPECT_GT(inked, 0);  // the text was drawn, not only the fill
    }
  }
}

// One canvas measuring texts and fonts in turn gives each the width a canvas of its own gives
// it, and drawing moves the pen by that width.
TEST(Canvas, TextWidthFollowsTheTextAndTheFontFromMeasureToMeasure) {
  const struct {
    const char* text;
    int size;
  } steps[] = {{"42%", 8}, {"42%", 8}, {"43%", 8}, {"42%", 8}, {"42%", 24}, {"42%", 8}, {"100%", 24}, {"", 24}};
  TBitmap bitmap;
  bitmap.SetSize(200, 40);
  TCanvas& c = *bitmap.Canvas();
  for (const auto& step : steps) {
    TBitmap fresh;
    fresh.SetSize(200, 40);
    fresh.Canvas()->Font()->SetSize(step.size);
    const int expected = fresh.Canvas()->TextWidth(step.text);
    c.Font()->SetSize(step.size);
    EXPECT_EQ(c.TextWidth(step.text), expected) << step.text << " " << step.size;
    c.TextOut(3, 2, step.text);
    EXPECT_EQ(c.PenPos(), (TPoint{3 + expected, 2})) << step.text << " " << step.size;
  }
}

TEST(Canvas, DrawnBitmapGivesFileBytesThatReadBackAndCanBeDrawnElsewhere) {
  TBitmap source;
  source.SetSize(4, 3);
  source.Canvas()->Brush()->SetColor(clNavy);
  source.Canvas()->FillRect(Rect(0, 0, 4, 3));
  TBitmap copy;
  copy.SetBytes(source.Bytes());
  EXPECT_EQ(copy.Width(), 4);
  EXPECT_EQ(copy.Height(), 3);
  EXPECT_EQ(copy.Canvas()->Pixel(3, 2), clNavy);

  TBitmap target;
  target.SetSize(10, 10);
  target.Canvas()->Draw(2, 2, copy);
  target.Canvas()->StretchDraw(Rect(6, 0, 10, 2), source);
  EXPECT_EQ(target.Canvas()->Pixel(2, 2), clNavy);
  EXPECT_EQ(target.Canvas()->Pixel(5, 4), clNavy);
  EXPECT_EQ(target.Canvas()->Pixel(6, 4), clWhite);
  EXPECT_EQ(target.Canvas()->Pixel(9, 1), clNavy);

  target.SetSize(3, 3);  // what still fits stays
  EXPECT_EQ(target.Canvas()->Pixel(2, 2), clNavy);
  target.SetSize(0, 0);
  EXPECT_TRUE(target.Empty());
  target.Canvas()->Rectangle(0, 0, 2, 2);  // an empty bitmap takes no drawing
}

TEST(Canvas, PenAndBrushAreReadAndWrittenByName) {
  TCanvas canvas;
  SetPropText(canvas, "Pen.Style", "psDot");
  SetPropText(canvas, "Pen.Width", "3");
  SetPropText(canvas, "Brush.Color", "clLime");
  SetPropText(canvas, "Brush.Style", "bsCross");
  EXPECT_EQ(canvas.Pen()->Style(), psDot);
  EXPECT_EQ(canvas.Pen()->Width(), 3);
  EXPECT_EQ(GetPropText(canvas, "Brush.Color"), "clLime");
  EXPECT_EQ(GetPropText(canvas, "Pen.Mode"), "pmCopy");
  EXPECT_EQ(GetPropText(canvas, "Brush"), "(TBrush)");
  EXPECT_THROW(SetPropText(canvas, "Pen.Style", "psWellig"), EPropertyError);
}

TEST(Canvas, WidgetCanvasDrawsOnlyWhileItPaints) {
  TForm form(nullptr);
  try {
    form.Canvas()->Rectangle(0, 0, 5, 5);
    FAIL() << "drawing outside painting";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Die Zeichenfläche erlaubt kein Zeichnen");
  }
}

TEST(Canvas, FormAndPaintBoxPaintTheirHandlersIntoTheCapturedWindow) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 120);
  int paints = 0;
  form.OnPaint() = TNotifyEvent([&](TObject*) {
    ++paints;
    form.Canvas()->Brush()->SetColor(clRed);
    form.Canvas()->FillRect(Rect(10, 10, 30, 30));
  });
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(100, 20, 40, 40);
  box->SetColor(clYellow);
  box->OnPaint() = TNotifyEvent([&](TObject*) {
    TCanvas& c = *box->Canvas();
    c.FillRect(c.ClipRect());  // the brush is the box's colour
    c.Pen()->SetColor(clBlue);
    c.Brush()->SetColor(clBlue);
    c.Ellipse(10, 10, 30, 30);
  });
  auto* hidden = new TPanel(&form);
  hidden->SetParent(&form);
  hidden->SetBounds(0, 80, 50, 20);
  hidden->SetColor(clGreen);
  hidden->SetVisible(false);
  form.Show();

  std::unique_ptr<TBitmap> shot = CaptureWindowBitmap(form, Rect(0, 0, 200, 120));
  EXPECT_GT(paints, 0);
  ASSERT_EQ(shot->Width(), 200);
  ASSERT_EQ(shot->Height(), 120);
  TCanvas& c = *shot->Canvas();
  EXPECT_EQ(c.Pixel(20, 20), clRed);
  EXPECT_EQ(c.Pixel(50, 50), kFormFace);
  EXPECT_EQ(c.Pixel(102, 22), clYellow);
  EXPECT_EQ(c.Pixel(120, 40), clBlue);
  EXPECT_EQ(c.Pixel(10, 90), kFormFace);  // a hidden child is not painted

  // A part of the window, in the window's coordinates.
  std::unique_ptr<TBitmap> part = CaptureWindowBitmap(form, Rect(100, 20, 140, 60));
  EXPECT_EQ(part->Width(), 40);
  EXPECT_EQ(part->Canvas()->Pixel(20, 20), clBlue);
  EXPECT_EQ(part->Canvas()->Pixel(1, 1), clYellow);

  EXPECT_TRUE(CaptureWindowBitmap(form, Rect(10, 10, 5, 20))->Empty());
  form.Hide();
  EXPECT_EQ(CaptureWindowBitmap(form, Rect(0, 0, 10, 10))->Canvas()->Pixel(5, 5), clBlack);
}

TEST(Canvas, ImageCanvasDrawsOnItsPicture) {
  TForm form(nullptr);
  auto* image = new TImage(&form);
  image->SetParent(&form);
  image->SetBounds(0, 0, 30, 20);
  form.Show();
  image->Canvas()->Brush()->SetColor(clRed);
  image->Canvas()->FillRect(Rect(0, 0, 5, 5));
  EXPECT_EQ(image->Picture()->Graphic().kind, GraphicKind::Bitmap);
  EXPECT_EQ(image->Picture()->Width(), 30);
  EXPECT_EQ(ProbeWidget(*image).pictureWidth, 30);
  TBitmap check;
  check.SetBytes(image->Picture()->Graphic().bytes);
  EXPECT_EQ(check.Canvas()->Pixel(2, 2), clRed);
  EXPECT_EQ(check.Canvas()->Pixel(10, 10), clWhite);

  // A picture set from outside is what the canvas draws on next.
  image->Picture()->SetGraphic({GraphicKind::Bitmap, vcltest::MakeBmp(8, 8, 0, 0, 0xFF)});
  image->Canvas()->SetPixel(0, 0, clWhite);
  check.SetBytes(image->Picture()->Graphic().bytes);
  EXPECT_EQ(check.Width(), 8);
  EXPECT_EQ(check.Canvas()->Pixel(1, 1), clBlue);
  EXPECT_EQ(check.Canvas()->Pixel(0, 0), clWhite);

  image->Picture()->SetGraphic({GraphicKind::Jpeg, vcltest::MakeBmp(2, 2)});
  EXPECT_THROW(image->Canvas(), EInvalidOperation);
}

}  // namespace
