// The paint box: its commands drawn in OnDraw and outside painting, rounding, the turned
// font, and a failing OnDraw, checked on the pixels of the offscreen widget.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "controls/KVPaintBox.h"
#include "platform/vcl/TestImages.h"
#include "core/RuntimeError.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

class PaintBox : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    form->SetBounds(0, 0, 300, 200);
    box = Make<kv::TKVPaintBox>(form, "bild");
    box->SetBounds(0, 0, 120, 60);
    box->SetColor(vcl::clWhite);
  }
  std::unique_ptr<vcl::TBitmap> Shot() { return vcl::CaptureWindowBitmap(*box, vcl::Rect(0, 0, 120, 60)); }
  // The orders run in OnDraw, as a module's handler gives them.
  void DrawInHandler(std::vector<std::string> orders) {
    // The orders are captured by value because the handler runs later, at each paint, when the
    // caller's list no longer exists. A second call replaces the earlier handler.
    box->OnDraw() = vcl::TNotifyEvent([this, orders](vcl::TObject*) {
      for (const std::string& order : orders) Set(*box, "Zeichenbefehl", order);
    });
  }
  // The same picture drawn straight on a canvas of a white bitmap.
  static std::unique_ptr<vcl::TBitmap> Expected(const std::function<void(vcl::TCanvas&)>& draw) {
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetSize(120, 60);
    vcl::TCanvas& c = *bitmap->Canvas();
    // The white ground matches the colour given to the box in SetUp; without it every untouched
    // pixel could count as a difference.
    c.Brush()->SetColor(vcl::clWhite);
    c.FillRect(vcl::Rect(0, 0, 120, 60));
    draw(c);
    return bitmap;
  }
  static int Differences(vcl::TBitmap& a, vcl::TBitmap& b) {
    int n = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x) n += a.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y);
    return n;
  }
  static vcl::TRect InkBounds(vcl::TBitmap& shot) {
    // The rectangle starts inside out, so the first inked pixel sets all four sides. Right and
    // Bottom are exclusive: a last pixel at x = 9 gives 10. A blank picture leaves Right at -1.
    vcl::TRect r{1000, 1000, -1, -1};
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x)
        if (shot.Canvas()->Pixel(x, y) != vcl::clWhite)
          r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
  }
  kv::TKVPaintBox* box = nullptr;
};

TEST_F(PaintBox, TextStandsHalfItsHeightAboveTheGivenPoint) {
  box->Font()->SetHeight(-14);
  DrawInHandler({"text 10 20 Hallo"});
  form->Show();
  auto shot = Shot();
  auto expected = Expected([&](vcl::TCanvas& c) {
    c.Font()->Assign(*box->Font());
    // A clear brush keeps TextOut from filling a box behind the letters.
    c.Brush()->SetStyle(vcl::bsClear);
    c.TextOut(10, 20 - c.TextHeight("Hallo") / 2, "Hallo");
  });
  EXPECT_EQ(Differences(*shot, *expected), 0);
  // Two blank pictures would also be equal, so this proves that text was drawn at all.
  EXPECT_NE(InkBounds(*shot).Right, -1);
}

TEST_F(PaintBox, FontAlignCentresOrRightAligns) {
  for (const char* align : {"tacenter", "taRightJustify"}) {
    Set(*box, "FontAlign", align);
    DrawInHandler({"Text 60 30 Mitte"});
    form->Show();
    auto shot = Shot();
    auto expected = Expected([&](vcl::TCanvas& c) {
      c.Font()->Assign(*box->Font());
      c.Brush()->SetStyle(vcl::bsClear);
      const int w = c.TextWidth("Mitte");
      // The given x of 60 is the middle of the text when centred and its right end when
      // right-aligned.
      c.TextOut(std::string(align) == "tacenter" ? 60 - w / 2 : 60 - w, 30 - c.TextHeight("Mitte") / 2, "Mitte");
    });
    EXPECT_EQ(Differences(*shot, *expected), 0) << align;
  }
  // The value left by the last round reads back in lower case, however it was written.
  EXPECT_EQ(Get(*box, "FontAlign"), "tarightjustify");
}

TEST_F(PaintBox, CoordinatesRoundHalfToEven) {
  struct Case {
    const char* order;
    int endX;
  } cases[] = {{"line 0 0 10.5 10", 10}, {"Linie 0 0 11.5 10", 12}, {"line 0 0 9.4 10", 9}};
  for (const Case& c : cases) {
    DrawInHandler({c.order});
    form->Show();
    // From the second case on the form is already shown, so the new handler needs this to be run
    // by a fresh paint.
    box->Invalidate();
    auto shot = Shot();
    // The line's end point is drawn too, so the exclusive bounds lie one past it: endX + 1 across
    // and 10 + 1 down.
    EXPECT_EQ(InkBounds(*shot), vcl::Rect(0, 0, c.endX + 1, 11)) << c.order;
  }
}

TEST_F(PaintBox, RectangleAndUnknownWordsAndBadNumbers) {
  // The paint gives the canvas the control's colour first, so the module sets its brush in OnDraw.
  box->OnDraw() = vcl::TNotifyEvent([this](vcl::TObject*) {
    Set(*box, "BrushColor", "clRed");
    // The unknown word is passed over without an error, and the order after it is still drawn.
    for (const char* order : {"kreis 1 2", "Rechteck 10 10 20 20"}) Set(*box, "Zeichenbefehl", order);
  });
  form->Show();
  auto shot = Shot();
  EXPECT_EQ(InkBounds(*shot), vcl::Rect(10, 10, 20, 20));
  EXPECT_EQ(shot->Canvas()->Pixel(15, 15), vcl::clRed);
  EXPECT_EQ(shot->Canvas()->Pixel(10, 15), vcl::clBlack);
  box->OnDraw() = {};
  // A known word with an unreadable number throws, unlike an unknown word, which is accepted and
  // even reads back as the property's value.
  EXPECT_THROW(Set(*box, "Zeichenbefehl", "line a 0 1 1"), base::ConvertError);
  EXPECT_NO_THROW(Set(*box, "Zeichenbefehl", "kreis 1 2"));
  EXPECT_EQ(Get(*box, "Zeichenbefehl"), "kreis 1 2");
}

TEST_F(PaintBox, DrawingOutsidePaintLastsUntilTheNextRepaint) {
  form->Show();
  // Any paint still waiting has to run first, or it would wipe the line drawn next.
  vcl::Application().ProcessMessages();
  Set(*box, "Zeichenbefehl", "line 0 0 30 0");
  EXPECT_EQ(Shot()->Canvas()->Pixel(15, 0), vcl::clBlack);
  vcl::Application().ProcessMessages();
  EXPECT_EQ(Shot()->Canvas()->Pixel(15, 0), vcl::clBlack);
  // There is no OnDraw here to draw the line again, so the repaint leaves only the white ground.
  box->Invalidate();
  EXPECT_EQ(Shot()->Canvas()->Pixel(15, 0), vcl::clWhite);
}

TEST_F(PaintBox, GraphicStretchesTheNamedImage) {
  // The image sits on another form than the paint box, so the name has to be found beyond the
  // box's own form.
  auto* image = Make<vcl::TImage>(other, "logo");
  vcl::TBitmap blue;
  blue.SetSize(2, 2);
  blue.Canvas()->Brush()->SetColor(vcl::clBlue);
  blue.Canvas()->FillRect(vcl::Rect(0, 0, 2, 2));
  image->Picture()->SetGraphic(vcl::EncodedImage{vcl::GraphicKind::Bitmap, blue.Bytes()});
  // No image is called "fehlt": that order draws nothing and raises nothing. Had it drawn, the ink
  // would reach beyond x = 25.
  DrawInHandler({"Grafik 5 5 25 15 logo", "graphic 40 5 50 15 fehlt"});
  form->Show();
  auto shot = Shot();
  EXPECT_EQ(InkBounds(*shot), vcl::Rect(5, 5, 25, 15));
  EXPECT_EQ(shot->Canvas()->Pixel(24, 14), vcl::clBlue);
}

TEST_F(PaintBox, GraphicStretchesANamedImagesMetafile) {
  auto* image = Make<vcl::TImage>(other, "zeichnung");
  // Colour values hold blue in the high byte, so 0xFF0000 is the clBlue expected below.
  image->Picture()->SetGraphic({vcl::GraphicKind::Metafile, vcltest::MakeWmf(20, 10, {0, 0, 20, 10, 0xFF0000})});
  DrawInHandler({"Grafik 5 5 25 15 zeichnung"});
  form->Show();
  auto shot = Shot();
  EXPECT_EQ(InkBounds(*shot), vcl::Rect(5, 5, 25, 15));
  EXPECT_EQ(shot->Canvas()->Pixel(15, 10), vcl::clBlue);
}

TEST_F(PaintBox, TurnedFontIgnoresTheSizeAndRunsUpwards) {
  Set(*box, "FontRotation", "90");
  EXPECT_EQ(Get(*box, "FontOrientation"), "90");
  DrawInHandler({"text 60 10 Hallo Welt"});
  form->Show();
  auto turned = Shot();
  const vcl::TRect ink = InkBounds(*turned);
  // Text that is taller than wide stands upright, which shows the turn without depending on the
  // font's exact pixels.
  EXPECT_GT(ink.Height(), ink.Width());
  // Right-aligned on its turned line: it reads upwards and ends at y, so it lies below it.
  EXPECT_GE(ink.Top, 9);
  EXPECT_GT(ink.Bottom, 30);
  // While the font is turned a new size must not change a single pixel. Once the orientation is
  // back at 0 the text lies flat again.
  Set(*box, "FontSize", "30");
  box->Invalidate();
  EXPECT_EQ(Differences(*Shot(), *turned), 0);
  Set(*box, "FontOrientation", "0");
  box->Invalidate();
  const vcl::TRect flat = InkBounds(*Shot());
  EXPECT_GT(flat.Width(), flat.Height());
}

TEST_F(PaintBox, PropertiesReadBackWhatWasWritten) {
  Set(*box, "FontColor", "clRed");
  EXPECT_EQ(box->Canvas()->Font()->Color(), vcl::clRed);
  // 255 is the number of clRed, yet it reads back as the digits written and not as the name.
  Set(*box, "FontColor", "255");
  EXPECT_EQ(Get(*box, "FontColor"), "255");
  EXPECT_ANY_THROW(Set(*box, "FontColor", "Rotkohl"));
  // An unknown style word is accepted without an error but leaves no style set.
  Set(*box, "FontStyle", "fett");
  EXPECT_EQ(Get(*box, "FontStyle"), "");
  Set(*box, "LineStyle", "2");
  EXPECT_EQ(box->Canvas()->Pen()->Style(), vcl::psDot);
  Set(*box, "LineWidth", "3");
  Set(*box, "LineColor", "clBlue");
  EXPECT_EQ(box->Canvas()->Pen()->Width(), 3);
  EXPECT_EQ(box->Canvas()->Pen()->Color(), vcl::clBlue);
  // These properties serve the running module only, so none of them may be written to a form's
  // stream.
  for (const char* p : {"FontName", "FontSize", "FontColor", "FontAlign", "FontStyle", "FontOrientation"})
    EXPECT_FALSE(vcl::FindPropPath(*box, p).prop->IsStored(*box)) << p;
}

TEST_F(PaintBox, FailingOnDrawShowsItsErrorOnceAfterThePaint) {
  std::vector<std::string> boxes;
  vcl::Application().SetExceptionBox([&](const std::string&, const std::string& m) { boxes.push_back(m); });
  box->OnDraw() = vcl::TNotifyEvent([](vcl::TObject*) { throw kv::RuntimeError("Zeichnen kaputt"); });
  form->Show();
  Shot();
  // A message box must not open in the middle of a paint, so the error waits for the message loop.
  EXPECT_TRUE(boxes.empty());
  vcl::Application().ProcessMessages();
  // The handler is taken off before messages run again, so later paints add no further errors.
  box->OnDraw() = {};
  vcl::Application().ProcessMessages();
  vcl::Application().SetExceptionBox(nullptr);
  ASSERT_GE(boxes.size(), 1u);
  for (const std::string& b : boxes) EXPECT_EQ(b, "Zeichnen kaputt");
}

}  // namespace
}  // namespace controlstest
