// Controls fill their Color under themselves, and what lies beneath them is painted as if
// they hid it: a form's or paint box's OnPaint runs when a part of it that shows needs
// painting, not when a control over it repaints.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/PaintBox.h"
#include "vcl/ScrollBox.h"
#include "vcl/StdCtrls.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

TColor PixelOf(TForm& form, int x, int y) {
  return CaptureWindowBitmap(form, Rect(0, 0, form.Width(), form.Height()))->Canvas()->Pixel(x, y);
}

TEST(ControlFill, EachControlFillsItsColourUnderItself) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  form.SetColor(clGreen);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 80, 22);
  edit->SetColor(clYellow);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(10, 50, 80, 25);
  button->SetColor(clRed);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetBounds(10, 130, 80, 20);
  label->SetColor(clAqua);
  form.Show();
  // The corners, which the widgets' own frames leave to the fill.
  EXPECT_EQ(PixelOf(form, 10, 10), clYellow);
  EXPECT_EQ(PixelOf(form, 10, 50), clRed);
  EXPECT_EQ(PixelOf(form, 89, 149), clAqua);
  EXPECT_EQ(PixelOf(form, 200, 100), clGreen);
  edit->SetColor(clFuchsia);
  EXPECT_EQ(PixelOf(form, 10, 10), clFuchsia);
  label->SetTransparent(true);
  EXPECT_EQ(PixelOf(form, 89, 149), clGreen);
}

TEST(ControlFill, ControlsRepaintWithoutTheHandlersOfWhatTheyHide) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  int formPaints = 0, boxPaints = 0;
  form.OnPaint() = TNotifyEvent([&](TObject*) { ++formPaints; });
  auto* paintBox = new TPaintBox(&form);
  paintBox->SetParent(&form);
  paintBox->SetBounds(0, 0, 300, 100);
  paintBox->OnPaint() = TNotifyEvent([&](TObject*) { ++boxPaints; });
  auto* edit = new TEdit(&form);  // over the paint box
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 80, 22);
  auto* button = new TButton(&form);  // over the form only
  button->SetParent(&form);
  button->SetBounds(10, 150, 80, 25);
  form.Show();
  Application().ProcessMessages();
  EXPECT_GT(formPaints, 0);
  EXPECT_GT(boxPaints, 0);

  formPaints = boxPaints = 0;
  edit->SetText("geändert");
  button->SetCaption("Neu");
  edit->Repaint();
  button->Repaint();
  Application().ProcessMessages();
  EXPECT_EQ(formPaints, 0);
  EXPECT_EQ(boxPaints, 0);

  form.Repaint();  // the form's own area shows around the controls
  paintBox->Repaint();  // and the box's beside the edit
  Application().ProcessMessages();
  EXPECT_GT(formPaints, 0);
  EXPECT_GT(boxPaints, 0);
}

// Edits of one size, state and colour paint pixel for pixel alike, however often they
// repaint; a change of colour or size shows at the next paint.
TEST(ControlFill, EditsOfOneLookPaintAlikeAndEachChangeOfLookShows) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  form.SetColor(clGreen);
  auto* button = new TButton(&form);  // holds the focus, so no edit shows it
  button->SetParent(&form);
  button->SetBounds(200, 10, 80, 25);
  const auto addEdit = [&](int top, int width) {
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, top, width, 22);
    return edit;
  };
  addEdit(10, 100);
  TEdit* second = addEdit(50, 100);
  addEdit(90, 160);
  form.Show();
  button->SetFocus();
  const auto samePanels = [&](int topA, int topB, int width) {
    std::unique_ptr<TBitmap> image = CaptureWindowBitmap(form, Rect(0, 0, form.Width(), form.Height()));
    int differing = 0;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < width; ++x)
        differing += image->Canvas()->Pixel(10 + x, topA + y) != image->Canvas()->Pixel(10 + x, topB + y) ? 1 : 0;
    return differing;
  };
  EXPECT_EQ(samePanels(10, 50, 100), 0);
  second->Invalidate();
  EXPECT_EQ(samePanels(10, 50, 100), 0);
  const auto base = static_cast<TColor>(ColorToRGB(clWindow));
  EXPECT_EQ(PixelOf(form, 60, 21), base);
  // The wider edit's frame runs along its own right edge, not the narrower one's.
  EXPECT_NE(PixelOf(form, 10 + 99, 10 + 11), base);
  EXPECT_EQ(PixelOf(form, 10 + 159, 90 + 11), PixelOf(form, 10 + 99, 10 + 11));
  EXPECT_EQ(PixelOf(form, 10 + 99, 90 + 11), base);
  second->SetColor(clYellow);
  EXPECT_EQ(PixelOf(form, 60, 61), clYellow);
  EXPECT_EQ(PixelOf(form, 60, 21), base);
  EXPECT_EQ(PixelOf(form, 10, 50 + 11), PixelOf(form, 10, 10 + 11));  // the frames alike
}

// Radio buttons and check boxes of one size and state paint their circle or square pixel for
// pixel alike; each change of state shows at the next paint, in the look of that state.
TEST(ControlFill, IndicatorsOfOneStatePaintAlikeAndEachChangeOfStateShows) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 260);
  form.SetColor(clGreen);
  auto* button = new TButton(&form);  // holds the focus, so no indicator shows it
  button->SetParent(&form);
  button->SetBounds(200, 10, 80, 25);
  // A colour of their own, so that each fills its background itself.
  const auto place = [&](auto* control, int top) {
    control->SetParent(&form);
    control->SetBounds(10, top, 120, 20);
    control->SetColor(clYellow);
  };
  auto* radioA = new TRadioButton(&form);
  auto* radioB = new TRadioButton(&form);
  place(radioA, 10);
  place(radioB, 40);
  radioB->SetChecked(true);
  auto* boxA = new TCheckBox(&form);
  auto* boxB = new TCheckBox(&form);
  auto* boxC = new TCheckBox(&form);
  place(boxA, 100);
  place(boxB, 130);
  place(boxC, 160);
  boxB->SetChecked(true);
  boxC->SetAllowGrayed(true);
  boxC->SetState(cbGrayed);
  form.Show();
  button->SetFocus();
  using Look = std::vector<TColor>;
  // The left end of a control, where its circle or square lies.
  const auto lookAt = [&](int top) {
    Application().ProcessMessages();
    std::unique_ptr<TBitmap> image = CaptureWindowBitmap(form, Rect(0, 0, form.Width(), form.Height()));
    Look pixels;
    for (int y = top; y < top + 20; ++y)
      for (int x = 10; x < 10 + 24; ++x) pixels.push_back(image->Canvas()->Pixel(x, y));
    return pixels;
  };
  const Look offRadio = lookAt(10), onRadio = lookAt(40);
  const Look offBox = lookAt(100), onBox = lookAt(130), grayedBox = lookAt(160);
  EXPECT_NE(offRadio, onRadio);
  EXPECT_NE(offBox, onBox);
  EXPECT_NE(offBox, grayedBox);
  EXPECT_NE(onBox, grayedBox);
  radioA->SetChecked(true);  // the other one of the group goes off
  EXPECT_EQ(lookAt(10), onRadio);
  EXPECT_EQ(lookAt(40), offRadio);
  boxA->SetChecked(true);
  boxB->SetChecked(false);
  EXPECT_EQ(lookAt(100), onBox);
  EXPECT_EQ(lookAt(130), offBox);
  boxC->SetEnabled(false);
  EXPECT_NE(lookAt(160), grayedBox);
  boxC->SetEnabled(true);
  EXPECT_EQ(lookAt(160), grayedBox);
}

// Scroll bars of one look paint alike, in a new window too (whose palette is a new one); each
// scroll and each other size shows at the next paint.
TEST(ControlFill, ScrollBarsOfOneLookPaintAlikeAndEachScrollShows) {
  struct Boxed {
    TForm form{nullptr};
    TScrollBox* box = nullptr;
    explicit Boxed(int height) {
      form.SetBounds(0, 0, 300, 260);
      box = new TScrollBox(&form);
      box->SetParent(&form);
      box->SetBounds(10, 10, 200, height);
      auto* far = new TLabel(&form);  // far below what either position shows
      far->SetParent(box);
      far->SetBounds(10, 600, 60, 13);
      far->SetCaption("Ganz unten");
      form.Show();
    }
    // The box's right edge, where its vertical bar lies.
    std::vector<TColor> Bar() {
      Application().ProcessMessages();
      std::unique_ptr<TBitmap> image = CaptureWindowBitmap(form, Rect(0, 0, form.Width(), form.Height()));
      std::vector<TColor> pixels;
      for (int y = 10; y < 10 + box->Height(); ++y)
        for (int x = 10 + 200 - 24; x < 10 + 200; ++x) pixels.push_back(image->Canvas()->Pixel(x, y));
      return pixels;
    }
  };
  Boxed first(150);
  const std::vector<TColor> atTop = first.Bar();
  Boxed second(150);
  EXPECT_EQ(second.Bar(), atTop);
  second.box->VertScrollBar()->SetPosition(100);
  const std::vector<TColor> scrolled = second.Bar();
  EXPECT_NE(scrolled, atTop);
  second.box->VertScrollBar()->SetPosition(0);
  EXPECT_EQ(second.Bar(), atTop);
  first.box->VertScrollBar()->SetPosition(100);
  EXPECT_EQ(first.Bar(), scrolled);
  Boxed higher(200);
  const std::vector<TColor> higherBar = higher.Bar();
  EXPECT_NE(std::vector<TColor>(higherBar.begin(), higherBar.begin() + static_cast<std::ptrdiff_t>(atTop.size())), atTop);
}

}  // namespace
