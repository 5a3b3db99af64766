// The text constant: its first free name, its frame and right-to-left flag read from a form
// stream and written back, and the frame it draws round itself in offscreen pictures.
#include <gtest/gtest.h>

#include "controls/Textkonstante.h"
#include "kvwin32/StartUp.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/Canvas.h"
#include "vcl/Filer.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

// Tests the text constant in three ways: the name it gives itself, the flags it reads from and
// writes to a form stream, and what it paints. Painting is judged from offscreen captures in which
// a pixel is dark when all three colour bytes are below 80. DarkEdgePoints samples the border
// through Dark and so detects a frame, while DarkColumns finds the horizontal extent of the
// letters. Each call of Dark captures the control again, so it reflects the properties set just
// before.
bool Dark(vcl::TControl& control, int x, int y) {
  std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(control, vcl::Rect(0, 0, control.Width(), control.Height()));
  const auto c = static_cast<std::uint32_t>(shot->Canvas()->Pixel(x, y));
  return (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80;
}

// The label's edge: its corners and the middle of each side.
int DarkEdgePoints(vcl::TControl& control) {
  // The last pixel lies at size minus one: a label of 120 by 30 is sampled at x 0, 59 and 119 and
  // at y 0, 14 and 29. A full frame gives 8, no frame 0.
  const int w = control.Width() - 1, h = control.Height() - 1;
  int dark = 0;
  for (const auto& [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, 0}, {w / 2, h}, {0, h / 2}, {w, h / 2}})
    dark += Dark(control, x, y) ? 1 : 0;
  return dark;
}

using Textkonstanten = ControlsFixture;

TEST_F(Textkonstanten, TakesTheFirstNameItsOwnerLacks) {
  auto* first = new kv::TTextkonstante(form);
  EXPECT_EQ(first->Name(), "Textkonstante1");
  auto* second = new kv::TTextkonstante(form);
  EXPECT_EQ(second->Name(), "Textkonstante2");
  // Renaming the first label frees its number, so the next one takes 1 again instead of going on
  // to 3.
  first->SetName("Anders");
  auto* third = new kv::TTextkonstante(form);
  EXPECT_EQ(third->Name(), "Textkonstante1");
  // Another owner counts its own components.
  EXPECT_EQ((new kv::TTextkonstante(other))->Name(), "Textkonstante1");
}

TEST_F(Textkonstanten, FrameAndRtlComeFromTheStreamAndGoBackIntoIt) {
  const std::string text =
      "object Maske: TKVDialogForm\n"
      "  Width = 240\n"
      "  Height = 120\n"
      "  object Gerahmt: TTextkonstante\n"
      "    Left = 10\n"
      "    Top = 10\n"
      "    Width = 120\n"
      "    Height = 24\n"
      "    AutoSize = False\n"
      "    Caption = '\"'\n"
      "    Frame = True\n"
      "  end\n"
      "  object Rechts: TTextkonstante\n"
      "    Left = 10\n"
      "    Top = 50\n"
      "    Width = 120\n"
      "    Height = 24\n"
      "    AutoSize = False\n"
      "    Caption = 'Kunde'\n"
      "    Frame = True\n"
      "    RTL = True\n"
      "  end\n"
      "  object Schlicht: TTextkonstante\n"
      "    Left = 10\n"
      "    Top = 80\n"
      "    Width = 120\n"
      "    Height = 24\n"
      "    AutoSize = False\n"
      "    Caption = 'Kunde'\n"
      "  end\n"
      "end\n";
  // The reader has to create objects from the class names in the stream, so the classes are
  // registered before reading.
  kv::RegisterStreamClasses();
  auto* loaded = dynamic_cast<vcl::TCustomForm*>(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
  ASSERT_NE(loaded, nullptr);
  // Takes ownership before the next assertions, since a failed ASSERT leaves the test at once and
  // would otherwise leak the form.
  std::unique_ptr<vcl::TComponent> owned(loaded);
  auto* framed = dynamic_cast<kv::TTextkonstante*>(loaded->FindComponent("Gerahmt"));
  auto* rtl = dynamic_cast<kv::TTextkonstante*>(loaded->FindComponent("Rechts"));
  auto* plain = dynamic_cast<kv::TTextkonstante*>(loaded->FindComponent("Schlicht"));
  ASSERT_NE(framed, nullptr);
  ASSERT_NE(rtl, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(framed->Caption(), "\"");
  EXPECT_TRUE(framed->Frame());
  EXPECT_TRUE(rtl->Frame());
  EXPECT_TRUE(rtl->RTL());
  EXPECT_FALSE(plain->Frame());
  // Frame is the stored flag, Boxed the outcome of both flags: a frame is drawn when Frame is set
  // and RTL is not.
  EXPECT_TRUE(framed->Boxed());
  EXPECT_FALSE(rtl->Boxed());  // right to left draws no frame
  EXPECT_FALSE(plain->Boxed());
  // Written back: the set flags and nothing for the defaults.
  const std::string written = vcl::ObjectBinaryToText(vcl::WriteComponentStream(*loaded));
  EXPECT_NE(written.find("object Gerahmt: TTextkonstante\n"), std::string::npos) << written;
  // The two lines must follow each other directly, which can match only the one object that has
  // both flags set.
  EXPECT_NE(written.find("    Frame = True\n    RTL = True\n"), std::string::npos) << written;
  // This object is the last in the stream, so searching from its start to the end cannot meet the
  // Frame line of another one.
  const std::size_t schlicht = written.find("object Schlicht");
  ASSERT_NE(schlicht, std::string::npos);
  EXPECT_EQ(written.find("Frame", schlicht), std::string::npos) << written;
}

TEST_F(Textkonstanten, AFrameIsDrawnRoundTheLabelUnlessRightToLeft) {
  form->SetBounds(0, 0, 300, 160);
  auto* label = Make<kv::TTextkonstante>(form, "Feld");
  // Without this the label could fit itself to its caption, and the frame would not lie at the
  // edges of the bounds set next.
  label->SetAutoSize(false);
  label->SetBounds(20, 20, 120, 30);
  label->SetCaption("Kunde");
  form->Show();
  EXPECT_EQ(DarkEdgePoints(*label), 0);
  Set(*label, "Frame", "True");
  EXPECT_TRUE(vcl::RenderToPng(*form, (dir / "kv_textkonstante_rahmen.png").string()));
  EXPECT_EQ(DarkEdgePoints(*label), 8);
  Set(*label, "RTL", "True");
  EXPECT_EQ(DarkEdgePoints(*label), 0);
  // RTL suppresses the drawing but leaves the Frame flag set, so the frame comes back once RTL is
  // off again.
  EXPECT_EQ(Get(*label, "Frame"), "True");
  Set(*label, "RTL", "False");
  EXPECT_EQ(DarkEdgePoints(*label), 8);
  Set(*label, "Frame", "False");
  EXPECT_EQ(DarkEdgePoints(*label), 0);
}

// The columns that hold dark pixels in a row band of a picture: first and last, -1 for none.
std::pair<int, int> DarkColumns(vcl::TBitmap& shot, int width, int height) {
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const auto c = static_cast<std::uint32_t>(shot.Canvas()->Pixel(x, y));
      if ((c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80) {
        if (first < 0) first = x;
        last = x;
        // One dark pixel is enough for a column, so the rest of it is skipped. As x only grows,
        // the first hit stays in first and the latest one ends up in last.
        break;
      }
    }
  return {first, last};
}

// Builds the expected picture by hand for each alignment and compares where the letters begin and
// end, not every pixel.
TEST_F(Textkonstanten, RightToLeftDrawsEachCharacterAfterTheOnesBefore) {
  form->SetBounds(0, 0, 300, 160);
  auto* label = Make<kv::TTextkonstante>(form, "Hebr");
  label->SetAutoSize(false);
  label->SetBounds(20, 20, 200, 24);
  // Yellow has two colour bytes at full strength, so the background is not taken for dark letters.
  label->SetColor(vcl::clYellow);
  label->SetCaption("\xF9\xEC\xE5\xED Wim");  // Hebrew letters of code page 1255 and Latin ones
  Set(*label, "RTL", "True");
  form->Show();
  // The same characters drawn one by one on a bitmap in the label's font: where each lies.
  vcl::TBitmap expected;
  expected.SetSize(200, 24);
  vcl::TCanvas& c = *expected.Canvas();
  // The font comes first, because every width measured below depends on it.
  c.Font()->Assign(*label->Font());
  const int textWidth = c.TextWidth(label->Caption());
  struct Case {
    vcl::TAlignment alignment;
    // Right alignment keeps one column free at the edge. With a text 60 wide in a label of 200 the
    // starts are 0, 139 and 70.
    int start;
  } cases[] = {{vcl::taLeftJustify, 0}, {vcl::taRightJustify, 200 - textWidth - 1}, {vcl::taCenter, (200 - textWidth) / 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.alignment);
    EXPECT_EQ(kv::TTextkonstante::CaptionStart(k.alignment, 200, textWidth), k.start);
    label->SetAlignment(k.alignment);
    // The previous round left the brush clear, so it is made solid again for the fill. It is then
    // cleared so that the background box of one character does not wipe out part of its neighbour.
    c.Brush()->SetStyle(vcl::bsSolid);
    c.Brush()->SetColor(vcl::clWhite);
    c.FillRect(vcl::Rect(0, 0, 200, 24));
    c.Brush()->SetStyle(vcl::bsClear);
    int x = k.start;
    // The caption holds one byte per character, so each step draws a single character. Drawn
    // singly, the Hebrew letters cannot be reordered and stay in the order of the string.
    for (char ch : label->Caption()) {
      c.TextOut(x, 0, std::string(1, ch));
      x += c.TextWidth(std::string(1, ch));
    }
    std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(*label, vcl::Rect(0, 0, 200, 24));
    const auto drawn = DarkColumns(*shot, 200, 24), wanted = DarkColumns(expected, 200, 24);
    // Without this check two empty pictures would agree, as both would give -1.
    ASSERT_GE(wanted.first, 0);
    // One pixel of tolerance allows for small differences between the two ways of drawing.
    EXPECT_NEAR(drawn.first, wanted.first, 1);
    EXPECT_NEAR(drawn.second, wanted.second, 1);
    // Not transparent: the label's colour where no character is.
    EXPECT_EQ(static_cast<std::uint32_t>(shot->Canvas()->Pixel(k.alignment == vcl::taLeftJustify ? 198 : 0, 22)),
              static_cast<std::uint32_t>(vcl::clYellow));
  }
  EXPECT_TRUE(vcl::RenderToPng(*form, (dir / "kv_textkonstante_rtl.png").string()));
  EXPECT_EQ(DarkEdgePoints(*label), 0);  // no frame right to left
}

}  // namespace
}  // namespace controlstest
