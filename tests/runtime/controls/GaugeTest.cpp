// The gauge: bounds, clamping, the repaint that waits for SensPerc, and offscreen pictures
// of its kinds.
#include <gtest/gtest.h>

#include "controls/Gauge.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/Forms.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

// Counts the repaints that progress changes ask for.
class CountingGauge : public kv::TGauge {
public:
  using kv::TGauge::TGauge;
  int paints = 0;

protected:
  // The count goes up before the call is handed to the base class, so the gauge still draws as
  // usual while being watched.
  void ProgressRepaint() override {
    ++paints;
    kv::TGauge::ProgressRepaint();
  }
};

class Gauge : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    form->SetBounds(0, 0, 300, 200);
    gauge = Make<CountingGauge>(form, "g");
    gauge->SetBounds(10, 10, 100, 20);
  }
  CountingGauge* gauge = nullptr;
};

TEST_F(Gauge, RepaintsOnlyWhenThePercentageReachesAMultipleOfSensPerc) {
  form->Show();
  vcl::Application().ProcessMessages();
  gauge->SetSensPerc(5);
  // Showing the form and setting SensPerc may already have asked for repaints, so the count starts
  // at zero only here.
  gauge->paints = 0;
  Set(*gauge, "Progress", "10");
  EXPECT_EQ(gauge->paints, 1);
  // With bounds 0 to 100 the percentage equals the progress: 10 and 15 are multiples of 5 and
  // repaint, 11 is not and leaves the count at 1.
  Set(*gauge, "Progress", "11");
  EXPECT_EQ(gauge->paints, 1);
  Set(*gauge, "Progress", "15");
  EXPECT_EQ(gauge->paints, 2);
  gauge->SetSensPerc(0);  // counts as 1
  Set(*gauge, "Progress", "16");
  EXPECT_EQ(gauge->paints, 3);
}

TEST_F(Gauge, ProgressIsClampedAndFollowsTheBounds) {
  Set(*gauge, "Progress", "150");
  EXPECT_EQ(gauge->Progress(), 100);
  Set(*gauge, "Progress", "-5");
  EXPECT_EQ(gauge->Progress(), 0);
  Set(*gauge, "Progress", "80");
  // Lowering the upper bound below the current progress pulls the progress along, from 80 to 50.
  Set(*gauge, "MaxValue", "50");
  EXPECT_EQ(gauge->Progress(), 50);
  // A lower bound equal to the upper one is accepted. Going past it is refused: 60 lies above the
  // maximum of 50 and 40 below the minimum of 50, and both failed writes leave the bounds as they
  // were.
  Set(*gauge, "MinValue", "50");
  EXPECT_EQ(gauge->PercentDone(), 0);  // equal bounds: 0 %, no division by zero
  EXPECT_ANY_THROW(Set(*gauge, "MinValue", "60"));
  EXPECT_ANY_THROW(Set(*gauge, "MaxValue", "40"));
  EXPECT_EQ(gauge->MinValue(), 50);
  EXPECT_EQ(gauge->MaxValue(), 50);
}

TEST_F(Gauge, KindsDrawTheirShapes) {
  // Without the text no digits can cover the pixels sampled in the shapes below.
  gauge->SetShowText(false);
  gauge->SetForeColor(vcl::clRed);
  gauge->SetProgress(50);
  form->Show();
  // Each call takes a new picture at the gauge's current size, so a changed kind or size shows in
  // the next sample.
  auto pixel = [&](int x, int y) {
    return vcl::CaptureWindowBitmap(*gauge, vcl::Rect(0, 0, gauge->Width(), gauge->Height()))->Canvas()->Pixel(x, y);
  };
  EXPECT_EQ(pixel(20, 10), vcl::clRed);  // horizontal bar: the left half
  EXPECT_EQ(pixel(80, 10), vcl::clWhite);
  EXPECT_EQ(pixel(0, 0), vcl::clBlack);  // single border
  gauge->SetBounds(10, 10, 20, 100);
  gauge->SetKind(kv::gkVerticalBar);
  // The vertical bar fills from the bottom: at 50 % of 100 px, y = 80 lies in the filled half and
  // y = 20 in the empty one.
  EXPECT_EQ(pixel(10, 80), vcl::clRed);
  EXPECT_EQ(pixel(10, 20), vcl::clWhite);
  gauge->SetBounds(10, 10, 100, 100);
  gauge->SetKind(kv::gkPie);
  EXPECT_EQ(pixel(75, 50), vcl::clRed);  // from the top clockwise: the right half
  EXPECT_EQ(pixel(25, 50), vcl::clWhite);
  gauge->SetKind(kv::gkText);
  gauge->SetShowText(true);
  EXPECT_EQ(pixel(50, 2), vcl::clWhite);
  EXPECT_TRUE(vcl::RenderToPng(*form, (dir / "kv_gauge.png").string()));
}

}  // namespace
}  // namespace controlstest
