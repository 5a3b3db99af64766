// The bitmap button's glyph commands, and right-to-left captions of the check box and the
// group box in offscreen pictures.
#include <gtest/gtest.h>

#include <functional>

#include "controls/SmallControls.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

// Drives the bitmap button, the group box and the check box through their bound properties and
// checks the result as property values, as files on disk or as pixels of an offscreen capture.
// SmallMessageOf turns a thrown exception into its text, so that an expected failure compares like
// any other string, and returns a marker when nothing was thrown. DarkLeftAndRight reduces a
// capture to two counts, which tell the half a caption sits in without depending on exact glyph
// shapes.
std::string SmallMessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

// Dark pixels (a caption's letters) in the band at the top, left and right of the middle.
std::pair<int, int> DarkLeftAndRight(vcl::TControl& control, int bandTop, int bandHeight) {
  std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(control, vcl::Rect(0, 0, control.Width(), bandTop + bandHeight));
  int left = 0, right = 0;
  for (int y = bandTop; y < bandTop + bandHeight; ++y)
    for (int x = 0; x < control.Width(); ++x) {
      const auto c = static_cast<std::uint32_t>(shot->Canvas()->Pixel(x, y));
      // A pixel counts when all three colour bytes are below 80, so mid-grey or lighter lines stay
      // out. In a control 200 wide, x 99 still counts as left and x 100 as right.
      if ((c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80) (x < control.Width() / 2 ? left : right)++;
    }
  return {left, right};
}

using SmallControls = ControlsFixture;

TEST_F(SmallControls, BitmapButtonLoadsAndSavesItsGlyphByCommand) {
  auto* button = Make<kv::TBitmapButton>(form, "bb");
  vcl::TBitmap picture;
  picture.SetSize(6, 4);
  picture.Canvas()->Brush()->SetColor(vcl::clRed);
  picture.Canvas()->FillRect(vcl::Rect(0, 0, 6, 4));
  picture.SaveToFile((dir / "bild.bmp").string());
  // The picture was saved under dir, so this load works only if the drive path resolves to that
  // directory.
  Set(*button, "Befehl", "LadeDatei C:\\bild.bmp");
  EXPECT_EQ(button->Glyph()->Width(), 6);
  EXPECT_EQ(button->Glyph()->Height(), 4);
  // The extra blanks before the path must not become part of the file name.
  Set(*button, "Befehl", "savetofile   C:\\kopie.bmp");
  vcl::TBitmap copy;
  copy.LoadFromFile((dir / "kopie.bmp").string());
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_EQ(SmallMessageOf([&] { Set(*button, "Befehl", "zeichne C:\\bild.bmp"); }), "Befehl unbekannt");
  Set(*button, "jURL", "http://beispiel/");
  EXPECT_EQ(Get(*button, "jURL"), "http://beispiel/");
}

TEST_F(SmallControls, RtlPutsTheCaptionsOnTheRight) {
  form->SetBounds(0, 0, 400, 200);
  auto* box = Make<kv::TKVGroupBox>(form, "gb");
  box->SetBounds(10, 10, 200, 80);
  box->SetCaption("Versand");
  auto* check = Make<kv::TKVCheckBox>(form, "cb");
  check->SetBounds(10, 100, 200, 24);
  check->SetCaption("Eilig");
  form->Show();
  const auto [boxLeft, boxRight] = DarkLeftAndRight(*box, 0, 14);
  EXPECT_GT(boxLeft, 0);
  EXPECT_EQ(boxRight, 0);
  Set(*box, "RTL", "True");
  Set(*check, "RTL", "True");
  EXPECT_TRUE(vcl::RenderToPng(*form, (dir / "kv_rtl.png").string()));
  const auto [rtlLeft, rtlRight] = DarkLeftAndRight(*box, 0, 14);
  EXPECT_EQ(rtlLeft, 0);
  EXPECT_GT(rtlRight, 0);
  const auto [checkLeft, checkRight] = DarkLeftAndRight(*check, 0, 24);
  EXPECT_EQ(checkLeft, 0);
  EXPECT_GT(checkRight, 0);
  EXPECT_EQ(Get(*check, "RTL"), "True");
}

}  // namespace
}  // namespace controlstest
