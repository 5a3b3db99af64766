// Offscreen pictures of radio groups: two columns, a right-to-left group with its caption on
// the right, and an empty group that loads and draws.
#include <gtest/gtest.h>

#include "controls/RadioGroup.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/Canvas.h"
#include "kvwin32/StartUp.h"
#include "vcl/Filer.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

// Dark pixels (the caption's letters) in the caption's band, left and right of the middle.
std::pair<int, int> DarkInCaptionBand(vcl::TControl& group, int bandHeight) {
  // Only the top rows are captured, so the buttons' labels further down do not count.
  std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(group, vcl::Rect(0, 0, group.Width(), bandHeight));
  int left = 0, right = 0;
  for (int y = 0; y < bandHeight; ++y)
    for (int x = 0; x < group.Width(); ++x) {
      const auto c = static_cast<std::uint32_t>(shot->Canvas()->Pixel(x, y));
      // All three colour bytes must be below 80, so their order does not matter and lighter edge
      // pixels of the letters are left out.
      const bool dark = (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80;
      // The middle column counts as right: in a group 200 wide, columns 0 to 99 are left.
      if (dark) (x < group.Width() / 2 ? left : right)++;
    }
  return {left, right};
}

// The first and the last column of dark pixels in the caption's band; -1 when none.
std::pair<int, int> CaptionColumns(vcl::TControl& group, int bandHeight) {
  std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(group, vcl::Rect(0, 0, group.Width(), bandHeight));
  int first = -1, last = -1;
  // Columns form the outer loop, so the first dark pixel met gives the left edge, and each later
  // dark column moves `last` on. One hit per column is enough, hence the break.
  for (int x = 0; x < group.Width(); ++x)
    for (int y = 0; y < bandHeight; ++y) {
      const auto c = static_cast<std::uint32_t>(shot->Canvas()->Pixel(x, y));
      if ((c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

class RadioGroupPictures : public ControlsFixture {
protected:
  kv::TKVRadioGroup* Group(const std::string& name, bool rtl) {
    // The items are added last, so buttons are created in a group that already has its bounds and
    // direction.
    auto* group = Make<kv::TKVRadioGroup>(form, name);
    group->SetBounds(10, 10, 200, 120);
    group->SetCaption("Zahlungsart");
    group->SetRTL(rtl);
    for (const char* item : {"bar", "Scheck", "Bank"}) group->Items()->Add(item);
    return group;
  }
};

TEST_F(RadioGroupPictures, TwoColumnsAndTheCaptionOnTheRightUnderRtl) {
  form->SetBounds(0, 0, 460, 200);
  auto* twoColumns = Make<kv::TKVRadioGroup>(form, "spalten");
  twoColumns->SetBounds(230, 10, 118, 120);
  twoColumns->SetColumns(2);
  for (const char* item : {"a", "b", "c", "d"}) twoColumns->Items()->Add(item);
  kv::TKVRadioGroup* plain = Group("links", false);
  form->Show();
  ASSERT_TRUE(vcl::RenderToPng(*form, (dir / "kv_radiogroups.png").string()));
  EXPECT_GT(std::filesystem::file_size(dir / "kv_radiogroups.png"), 500u);
  // Items run down the columns, a and b in the first, c and d in the second, so index 2 heads the
  // second column. Its left edge of 58 leaves room for the first column's 50 and a margin of 8.
  EXPECT_EQ(twoColumns->Button(2)->Width(), 50);
  EXPECT_EQ(twoColumns->Button(2)->Left(), 58);
  // The group is 200 wide, so the whole caption has to end before column 100.
  const auto [plainLeft, plainRight] = DarkInCaptionBand(*plain, 14);
  EXPECT_GT(plainLeft, 0);
  EXPECT_EQ(plainRight, 0);

  // The direction changes while the form is showing, and the next capture must already have the
  // caption on the other side.
  plain->SetRTL(true);
  ASSERT_TRUE(vcl::RenderToPng(*form, (dir / "kv_radiogroup_rtl.png").string()));
  const auto [rtlLeft, rtlRight] = DarkInCaptionBand(*plain, 14);
  EXPECT_EQ(rtlLeft, 0);
  EXPECT_GT(rtlRight, 0);
  EXPECT_TRUE(plain->Button(0)->RightToLeft());
  // The caption's box starts at width - caption width - 8; its letters lie inside it.
  vcl::TCanvas canvas;
  // The caption is measured in the group's own font; the canvas's default could give another width
  // and spoil the limits below.
  canvas.Font()->Assign(*plain->Font());
  const int captionWidth = canvas.TextWidth("Zahlungsart");
  const auto [first, last] = CaptionColumns(*plain, 14);
  // The caption's box ends at column 192. The letters need not touch its edges, so the first dark
  // column may lie up to 2 pixels inside and the last up to 3.
  EXPECT_GE(first, plain->Width() - captionWidth - 8);
  EXPECT_LE(first, plain->Width() - captionWidth - 8 + 2);
  EXPECT_LE(last, plain->Width() - 8);
  EXPECT_GE(last, plain->Width() - 8 - 3);
  // Switching back must restore the left position: the box starts at 8 again, and the first letter
  // may begin 2 pixels later.
  plain->SetRTL(false);
  const auto [ltrFirst, ltrLast] = CaptionColumns(*plain, 14);
  EXPECT_GE(ltrFirst, 8);
  EXPECT_LE(ltrFirst, 10);
  EXPECT_LE(ltrLast, 8 + captionWidth);
}

TEST_F(RadioGroupPictures, AnEmptyGroupLoadsAndDraws) {
  const std::string text =
      "object Leer: TKVDialogForm\n"
      "  Width = 200\n"
      "  Height = 120\n"
      "  object rg: TKVRadioGroup\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 150\n"
      "    Height = 80\n"
      "    Caption = 'leer'\n"
      "    Columns = 3\n"
      "    ItemIndex = 2\n"
      "  end\n"
      "end\n";
  // The reader creates objects by class name, so the classes have to be registered before the text
  // is loaded.
  kv::RegisterStreamClasses();
  auto* loaded = dynamic_cast<vcl::TCustomForm*>(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<vcl::TComponent> owned(loaded);
  auto* group = dynamic_cast<kv::TKVRadioGroup*>(loaded->FindComponent("rg"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ButtonCount(), 0);
  // The stored index 2 has no item to point at and ends as -1, while three columns without buttons
  // must not disturb loading or drawing.
  EXPECT_EQ(group->ItemIndex(), -1);
  loaded->Show();
  EXPECT_TRUE(vcl::RenderToPng(*loaded, (dir / "kv_radiogroup_leer.png").string()));
}

}  // namespace
}  // namespace controlstest
