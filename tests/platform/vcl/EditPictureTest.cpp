// Edits the user is not in repaint a look they had before from its kept picture: each look
// they come back to paints as its first paint drew it, a new look (text, scrolled text,
// colours, font, alignment, state, size) otherwise than the last, and an edit made with a
// look shown before paints as the one that showed it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

// The pixels of part of the control, painted for that part alone, once the texts waiting for
// the event loop are shown.
std::vector<TColor> PixelsOf(TControl& control, const TRect& part) {
  Application().ProcessMessages();
  auto picture = CaptureWindowBitmap(control, part);
  std::vector<TColor> pixels;
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) pixels.push_back(picture->Canvas()->Pixel(x, y));
  return pixels;
}

std::vector<TColor> PixelsOf(TControl& control) { return PixelsOf(control, Rect(0, 0, control.Width(), control.Height())); }

// The button the form's focus goes to, so that the edits are edits the user is not in.
void HoldFocus(TForm& form) {
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(300, 250, 80, 25);
  form.SetActiveControl(button);
}

TEdit* MakeEdit(TForm& form, int top) {
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, top, 120, 21);
  edit->SetText("A-4711");
  return edit;
}

struct EditLook {
  const char* what;
  std::function<void(TEdit&)> apply, undo;
  bool looksOther = true;  // the style's disabled text colour is the enabled one
};

// Each look on its own fresh edit, so that its first paint is the toolkit's drawing.
const std::vector<EditLook>& EditLooks() {
  static const std::vector<EditLook> looks = {
      {"other text", [](TEdit& e) { e.SetText("Artikel 5003"); }, [](TEdit& e) { e.SetText("A-4711"); }},
      {"empty", [](TEdit& e) { e.SetText(""); }, [](TEdit& e) { e.SetText("A-4711"); }},
      {"wider than the edit",
       [](TEdit& e) { e.SetText("Kugelschreiber blau mit Druckmechanik, Mine schwarz, 0,5 mm"); },
       [](TEdit& e) { e.SetText("A-4711"); }},
      {"right aligned", [](TEdit& e) { e.SetTextAlignment(taRightJustify); },
       [](TEdit& e) { e.SetTextAlignment(taLeftJustify); }},
      {"text colour", [](TEdit& e) { e.Font()->SetColor(clRed); }, [](TEdit& e) { e.Font()->SetColor(clWindowText); }},
      {"bold", [](TEdit& e) { e.Font()->SetStyle({fsBold}); }, [](TEdit& e) { e.Font()->SetStyle({}); }},
      {"background", [](TEdit& e) { e.SetColor(clYellow); }, [](TEdit& e) { e.SetColor(clWindow); }},
      {"password", [](TEdit& e) { e.SetPasswordChar('*'); }, [](TEdit& e) { e.SetPasswordChar(0); }},
      {"disabled", [](TEdit& e) { e.SetEnabled(false); }, [](TEdit& e) { e.SetEnabled(true); }, false},
      {"wider", [](TEdit& e) { e.SetBounds(10, e.Top(), 160, 21); }, [](TEdit& e) { e.SetBounds(10, e.Top(), 120, 21); }},
  };
  return looks;
}

TEST(EditPicture, EachLookPaintsAsItsFirstPaintDrewIt) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  HoldFocus(form);
  TEdit* edit = MakeEdit(form, 10);
  form.Show();
  ASSERT_FALSE(edit->Focused());
  const std::vector<TColor> first = PixelsOf(*edit);
  EXPECT_TRUE(PixelsOf(*edit) == first) << "painted again";
  for (const EditLook& look : EditLooks()) {
    SCOPED_TRACE(look.what);
    TEdit* fresh = MakeEdit(form, 40);
    look.apply(*fresh);
    const std::vector<TColor> drawn = PixelsOf(*fresh);
    delete fresh;
    if (look.looksOther) {
      EXPECT_TRUE(drawn != first) << "another look paints otherwise";
    }
    look.apply(*edit);
    EXPECT_TRUE(PixelsOf(*edit) == drawn) << "as its first paint on another edit";
    EXPECT_TRUE(PixelsOf(*edit) == drawn) << "the look again";
    look.undo(*edit);
    EXPECT_TRUE(PixelsOf(*edit) == first) << "back";
    look.apply(*edit);
    EXPECT_TRUE(PixelsOf(*edit) == drawn) << "and to the look once more";
    look.undo(*edit);
  }
}

// A part painted alone paints as that part of the whole edit does, and again from its
// picture when the text comes back.
TEST(EditPicture, APartPaintsAsTheWholeDoesThere) {
  const std::vector<std::string> texts = {"8", "9", "10", "Lagerbestand 11", ""};
  const TRect part = Rect(20, 2, 100, 19);
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  HoldFocus(form);
  TEdit* edit = MakeEdit(form, 10);
  form.Show();
  ASSERT_FALSE(edit->Focused());
  std::vector<std::vector<TColor>> parts;
  for (const std::string& text : texts) {
    edit->SetText(text);
    const std::vector<TColor> whole = PixelsOf(*edit);
    parts.push_back(PixelsOf(*edit, part));
    std::vector<TColor> cut;
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x) cut.push_back(whole[y * edit->Width() + x]);
    EXPECT_TRUE(parts.back() == cut) << text;
  }
  for (std::size_t i = texts.size(); i-- > 0;) {
    edit->SetText(texts[i]);
    EXPECT_TRUE(PixelsOf(*edit, part) == parts[i]) << "back to " << texts[i];
  }
}

// A text wider than the edit scrolls to its caret at the end as it paints; the caret put
// into the middle afterwards scrolls from there. The edit that shows the text and caret
// again scrolls on as the first time: no copy stood in for a paint that moved its offset.
TEST(EditPicture, AScrolledTextScrollsOnAsAfterTheToolkitsOwnPaint) {
  const std::string wide = "Kugelschreiber blau mit Druckmechanik und Clip, Mine schwarz";
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  HoldFocus(form);
  TEdit* edit = MakeEdit(form, 10);
  form.Show();
  // Kept when it comes again, so shown from a copy the third time if at all.
  std::vector<std::vector<TColor>> rounds[3];
  for (auto& pictures : rounds) {
    edit->SetText("A-4711");
    pictures.push_back(PixelsOf(*edit));
    edit->SetText(wide);
    pictures.push_back(PixelsOf(*edit));
    edit->SetSelStart(20);
    pictures.push_back(PixelsOf(*edit));
  }
  ASSERT_TRUE(rounds[0][1] != rounds[0][2]) << "the caret in the middle scrolls back";
  EXPECT_TRUE(rounds[1] == rounds[0]);
  EXPECT_TRUE(rounds[2] == rounds[0]);
}

}  // namespace
