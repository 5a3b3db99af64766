// A label draws a caption without accelerator as plain text while that looks the same as
// the rich text it draws otherwise. A caption with a leading blank goes the rich way and
// shows the same characters, so the two labels side by side must give the same pixels, in
// every font and state.
#include <gtest/gtest.h>

#include <string>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

constexpr int kWidth = 150, kHeight = 40;

// A label whose box, for labels derived from it, is open to the test.
class TBoxLabel : public TLabel {
public:
  using TLabel::SetBoxed;
  using TLabel::TLabel;
};

TBoxLabel* AddLabel(TForm& form, TWinControl& parent, int top, const std::string& caption) {
  auto* label = new TBoxLabel(&form);
  label->SetParent(&parent);
  label->SetAutoSize(false);
  label->SetBounds(5, top, kWidth, kHeight);
  label->SetCaption(caption);
  return label;
}

// The number of pixels in which the two labels' pictures differ.
int DifferingPixels(TWinControl& parent, const TLabel& a, const TLabel& b) {
  auto picture = CaptureWindowBitmap(parent, Rect(0, 0, parent.Width(), parent.Height()));
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (picture->Canvas()->Pixel(a.Left() + x, a.Top() + y) != picture->Canvas()->Pixel(b.Left() + x, b.Top() + y))
        ++differing;
  return differing;
}

struct FontCase {
  const char* name;
  int height;
  bool bold, italic, underline;
};

TEST(LabelCaption, PlainCaptionLooksAsTheRichOne) {
  const FontCase fonts[] = {
      {"MS Sans Serif", -11, false, false, false},
      {"Arial", -13, true, false, false},
      {"Courier New", -12, false, true, true},
      {"Times New Roman", -20, true, true, false},
  };
  const char* const captions[] = {"Kunden-Nr.:", "a<b>c", "Bitte den Lieferanten dieser Bestellung wählen", "x"};
  for (const FontCase& f : fonts) {
    for (const char* caption : captions) {
      for (bool wrap : {false, true}) {
        SCOPED_TRACE(std::string(f.name) + " / " + caption + (wrap ? " / wrapped" : ""));
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 150);
        form.SetColor(clWhite);
        form.Font()->SetName(f.name);
        form.Font()->SetHeight(f.height);
        TFontStyles style;
        if (f.bold) style.Include(fsBold);
        if (f.italic) style.Include(fsItalic);
        if (f.underline) style.Include(fsUnderline);
        form.Font()->SetStyle(style);
        TLabel* plain = AddLabel(form, form, 5, caption);
        TLabel* rich = AddLabel(form, form, 60, " " + std::string(caption));
        plain->SetWordWrap(wrap);
        rich->SetWordWrap(wrap);
        form.Show();
        EXPECT_EQ(DifferingPixels(form, *plain, *rich), 0);
        plain->SetEnabled(false);  // a disabled label is drawn differently as plain text
        rich->SetEnabled(false);
        EXPECT_EQ(DifferingPixels(form, *plain, *rich), 0);
        plain->SetEnabled(true);
        rich->SetEnabled(true);
        EXPECT_EQ(DifferingPixels(form, *plain, *rich), 0);
      }
    }
  }
}

// Enabled by itself but in a disabled panel, boxed, aligned right or written right to left:
// each state the label meets after its first show, in sizes where plain text would be
// drawn otherwise.
TEST(LabelCaption, StatesAfterTheShowLookAsTheRichOne) {
  for (int height : {-9, -16, -20}) {
    SCOPED_TRACE(height);
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    form.Font()->SetHeight(height);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 200, 150);
    TBoxLabel* plain = AddLabel(form, *panel, 5, "Kunden-Nr.:");
    TBoxLabel* rich = AddLabel(form, *panel, 60, " Kunden-Nr.:");
    form.Show();
    const auto both = [&](auto set) {
      for (TBoxLabel* l : {plain, rich}) set(*l);
    };
    both([](TBoxLabel& l) { l.SetEnabled(false); });
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "disabled";
    both([](TBoxLabel& l) { l.SetEnabled(true); });
    panel->SetEnabled(false);
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "in a disabled panel";
    panel->SetEnabled(true);
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "in the panel enabled again";
    both([](TBoxLabel& l) { l.SetBoxed(true); });
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "boxed";
    both([](TBoxLabel& l) { l.SetBoxed(false); });
    both([](TBoxLabel& l) { l.SetAlignment(taRightJustify); });
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "aligned right";
    both([](TBoxLabel& l) { l.SetAlignment(taCenter); });
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "centred";
    both([](TBoxLabel& l) { l.SetAlignment(taLeftJustify); });
    both([](TBoxLabel& l) { l.SetRightToLeft(true); });
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "right to left";
    both([](TBoxLabel& l) { l.SetRightToLeft(false); });
    EXPECT_EQ(DifferingPixels(*panel, *plain, *rich), 0) << "back to the start";
  }
}

}  // namespace
