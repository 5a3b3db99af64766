// A control that takes its parent's font shows each font the parent takes, nested too, and
// keeps its own once it no longer takes the parent's, by ParentFont or by a font of its own.
#include <gtest/gtest.h>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

TEST(ParentFont, FollowsTheParentUntilTheControlHasItsOwn) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  form.Font()->SetHeight(-11);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 50, 300, 100);
  auto* edit = new TEdit(&form);
  edit->SetParent(panel);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(100, 0, 80, 25);
  button->SetParentFont(false);  // before the widget exists
  form.Show();
  const auto size = [](const TControl& c) { return ProbeWidget(c).fontPixelSize; };
  EXPECT_EQ(size(*label), 11);
  EXPECT_EQ(size(*edit), 11);
  EXPECT_EQ(size(*button), 11);

  label->SetParentFont(false);  // before any change of the parent's font
  form.Font()->SetHeight(-15);
  EXPECT_EQ(size(*label), 11);
  EXPECT_EQ(size(*edit), 15);
  EXPECT_EQ(size(*button), 11);

  edit->Font()->SetHeight(-9);
  form.Font()->SetHeight(-21);
  EXPECT_EQ(size(*edit), 9);
  EXPECT_EQ(size(*panel), 21);
  EXPECT_EQ(size(*label), 11);

  label->SetParentFont(true);
  EXPECT_EQ(size(*label), 21);
}

}  // namespace
