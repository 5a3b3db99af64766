// Scrolling controls, TScrollBox and forms: ranges that follow the child controls, the bars
// in streams, scrolling by the program and by the user.
#include <gtest/gtest.h>

#include "vcl/Filer.h"
#include "vcl/PropAccess.h"
#include "vcl/ScrollBox.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

// The round trip expects exactly this text. It has no line for a range, because the ranges are
// computed from the children.
constexpr const char* kScrollForm =
    "object Liste: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = []\n"
    "  object Kasten: TScrollBox\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 200\n"
    "    Height = 100\n"
    "    TabOrder = 0\n"
    "    HorzScrollBar.Increment = 16\n"
    "    object Unten: TLabel\n"
    "      Left = 20\n"
    "      Top = 300\n"
    "      Width = 60\n"
    "      Height = 13\n"
    "      Caption = 'Ganz unten'\n"
    "    end\n"
    "  end\n"
    "end\n";

class ScrollBoxes : public ::testing::Test {
protected:
  // Registration has to come before reading. Each test gets a freshly read form, so changes made
  // in one don't reach the next.
  void SetUp() override {
    RegisterClasses({&TForm::StaticClass(), &TScrollBox::StaticClass(), &TLabel::StaticClass()});
    root.reset(ReadComponentStream(ObjectTextToBinary(kScrollForm)));
    form = static_cast<TForm*>(root.get());
    box = static_cast<TScrollBox*>(form->FindComponent("Kasten"));
    label = static_cast<TLabel*>(form->FindComponent("Unten"));
  }
  // Owns the form, and through it the box and the label; the three plain pointers only refer to
  // them.
  std::unique_ptr<TComponent> root;
  TForm* form = nullptr;
  TScrollBox* box = nullptr;
  TLabel* label = nullptr;
};

TEST_F(ScrollBoxes, RangeFollowsTheChildrenAndIsNotStoredWithAutoScroll) {
  ASSERT_NE(box, nullptr);
  // The lower edge of the label: 300 + 13.
  EXPECT_EQ(box->VertScrollBar()->Range(), 313);
  // The label ends at 20 + 60 = 80, well within the width of 200, so no range is needed.
  EXPECT_EQ(box->HorzScrollBar()->Range(), 0);  // everything fits across
  EXPECT_EQ(box->HorzScrollBar()->Increment(), 16);
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*form)), kScrollForm);

  label->SetLeft(400);
  // 400 + 60, now beyond the width of the box.
  EXPECT_EQ(box->HorzScrollBar()->Range(), 460);
  // Taken out of the box, the label no longer counts for its range, though the form still owns it.
  label->SetParent(nullptr);
  EXPECT_EQ(box->VertScrollBar()->Range(), 0);
  label->SetParent(box);
}

TEST_F(ScrollBoxes, WithoutAutoScrollTheStoredRangeHolds) {
  // Has to come before the range is set, since with AutoScroll the range would follow the
  // children.
  SetPropText(*box, "AutoScroll", "False");
  SetPropText(*box, "VertScrollBar.Range", "1000");
  // The label now ends at 10 + 13 = 23. A computed range would shrink, but the stored 1000 stays.
  label->SetTop(10);
  EXPECT_EQ(box->VertScrollBar()->Range(), 1000);
  EXPECT_EQ(GetPropText(*box, "VertScrollBar.Range"), "1000");
  std::string text = ObjectBinaryToText(WriteComponentStream(*form));
  // The spaces and the line break are part of the search, so it finds only a whole property line
  // at the depth of the box.
  EXPECT_NE(text.find("    VertScrollBar.Range = 1000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    AutoScroll = False\n"), std::string::npos) << text;
}

TEST_F(ScrollBoxes, ChildrenSitOnTheScrolledAreaAndBothWaysOfScrollingAgree) {
  form->Show();
  WidgetState shown = ProbeWidget(*box);
  EXPECT_TRUE(shown.vertBar);
  EXPECT_FALSE(shown.horzBar);
  EXPECT_EQ(ProbeWidget(*label).parent, box);
  EXPECT_EQ(ProbeWidget(*label).top, 300);  // on the area, not the box

  box->ScrollInView(*label);
  // The range of 313 less the visible height of 100.
  EXPECT_EQ(box->VertScrollBar()->Position(), 213);  // the label's lower edge at the box's
  EXPECT_EQ(ProbeWidget(*box).scrollTop, box->VertScrollBar()->Position());

  // Scrolls the widget as a user would; the position of the component has to follow.
  ScrollWidget(*box, 0, 50);
  EXPECT_EQ(box->VertScrollBar()->Position(), 50);
  // Positions are limited to the range less the visible height, so 5000 becomes 313 - 100 = 213.
  box->VertScrollBar()->SetPosition(5000);  // stops where the range's end shows
  EXPECT_EQ(box->VertScrollBar()->Position(), 213);
}

TEST(FormScrolling, TheClientAreaScrollsWhenControlsReachBeyondIt) {
  // This test doesn't use the fixture, so it registers its classes itself.
  RegisterClasses({&TForm::StaticClass(), &TLabel::StaticClass()});
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(
      "object Lang: TForm\n"
      "  Width = 200\n"
      "  Height = 100\n"
      "  HorzScrollBar.Increment = 5\n"
      "  VertScrollBar.Increment = 5\n"
      "  object Fuss: TLabel\n"
      "    Left = 8\n"
      "    Top = 400\n"
      "    Width = 50\n"
      "    Height = 13\n"
      "  end\n"
      "end\n")));
  auto& form = static_cast<TForm&>(*root);
  auto* label = static_cast<TLabel*>(form.FindComponent("Fuss"));
  // 400 + 13 for the label's lower edge. Across, it ends at 8 + 50 = 58 and fits.
  EXPECT_EQ(form.VertScrollBar()->Range(), 413);
  EXPECT_EQ(form.HorzScrollBar()->Range(), 0);
  EXPECT_EQ(GetPropText(form, "HorzScrollBar.Increment"), "5");
  std::string text = ObjectBinaryToText(WriteComponentStream(form));
  EXPECT_NE(text.find("  VertScrollBar.Increment = 5\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Range"), std::string::npos) << text;  // computed, not stored

  form.Show();
  EXPECT_TRUE(ProbeWidget(form).vertBar);
  EXPECT_FALSE(ProbeWidget(form).horzBar);
  EXPECT_EQ(ProbeWidget(*label).top, 400);
  // First the widget is moved and the component asked, then the other way round, so both
  // directions are covered.
  ScrollWidget(form, 0, 120);
  EXPECT_EQ(form.VertScrollBar()->Position(), 120);
  form.VertScrollBar()->SetPosition(30);
  EXPECT_EQ(ProbeWidget(form).scrollTop, 30);
  // The label ends at 20 + 13 = 33, so the range drops to 0 and the position of 30 can't remain.
  label->SetTop(20);  // everything fits again: no bar, back at the start
  EXPECT_EQ(form.VertScrollBar()->Range(), 0);
  EXPECT_EQ(form.VertScrollBar()->Position(), 0);
  EXPECT_FALSE(ProbeWidget(form).vertBar);
}

}  // namespace
