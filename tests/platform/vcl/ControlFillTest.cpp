// Controls fill their Color under themselves, and what lies beneath them is painted as if
// they hid it: a form's or paint box's OnPaint runs when a part of it that shows needs
// painting, not when a control over it repaints.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/Forms.h"
#include "vcl/PaintBox.h"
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

}  // namespace
