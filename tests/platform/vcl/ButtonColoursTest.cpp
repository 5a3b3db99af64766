// Buttons share the style's drawn bevels by their colours: each button still paints in its
// own colours, more colours than are kept shared included, and after a change of colour. A
// button repaints a look it had before from its kept picture: each look it comes back to
// paints as it did, and a new look (caption, state, font, size) as a button made with it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

std::vector<TColor> PictureOf(TButton& button) {
  auto picture = CaptureWindowBitmap(button, Rect(0, 0, button.Width(), button.Height()));
  std::vector<TColor> pixels;
  for (int y = 0; y < button.Height(); ++y)
    for (int x = 0; x < button.Width(); ++x) pixels.push_back(picture->Canvas()->Pixel(x, y));
  return pixels;
}

TEST(ButtonColours, EachButtonPaintsInItsOwnColours) {
  constexpr int kColours = 20;  // more than the shared palettes kept
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 700);
  std::vector<std::pair<TButton*, TButton*>> pairs;
  for (int i = 0; i < kColours; ++i) {
    for (int j = 0; j < 2; ++j) {
      auto* b = new TButton(&form);
      b->SetParent(&form);
      b->SetBounds(10 + j * 150, 10 + i * 30, 120, 25);
      b->SetCaption("OK");
      b->SetColor(static_cast<TColor>(0x101010 * (i % 15) + 0x0F * (i / 15)));
      (j == 0 ? pairs.emplace_back().first : pairs.back().second) = b;
    }
  }
  form.Show();
  std::vector<std::vector<TColor>> pictures;
  for (auto& [a, b] : pairs) {
    pictures.push_back(PictureOf(*a));
    EXPECT_EQ(pictures.back(), PictureOf(*b)) << "same colour " << a->Color();
  }
  for (int i = 1; i < kColours; ++i) EXPECT_NE(pictures[i], pictures[0]) << "colour " << pairs[i].first->Color();
  // Painted again, after the other colours went through the shared palettes.
  EXPECT_EQ(PictureOf(*pairs[0].first), pictures[0]);
  pairs[1].second->SetColor(pairs[0].first->Color());
  EXPECT_EQ(PictureOf(*pairs[1].second), pictures[0]);
  // Another colour and back: each time the button's colours, not those it had just before.
  const TColor own = pairs[2].second->Color();
  pairs[2].second->SetColor(pairs[3].first->Color());
  EXPECT_EQ(PictureOf(*pairs[2].second), pictures[3]);
  pairs[2].second->SetColor(own);
  EXPECT_EQ(PictureOf(*pairs[2].second), pictures[2]);
  pairs[1].second->Font()->SetColor(clRed);
  EXPECT_NE(PictureOf(*pairs[1].second), pictures[0]) << "a caption of another colour";
}

TEST(ButtonColours, AButtonPaintsEachLookAsBeforeAndANewLookAsANewButton) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 200);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(10, 10, 120, 25);
  button->SetCaption("Neues Blatt");
  form.Show();
  const std::vector<TColor> first = PictureOf(*button);

  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  const std::vector<Change> changes = {
      {"caption", [&] { button->SetCaption("Ende"); }, [&] { button->SetCaption("Neues Blatt"); }},
      {"disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
      {"bold", [&] { button->Font()->SetStyle({fsBold}); }, [&] { button->Font()->SetStyle({}); }},
      {"caption colour", [&] { button->Font()->SetColor(clRed); }, [&] { button->Font()->SetColor(clWindowText); }},
  };
  std::vector<std::vector<TColor>> changed;
  for (const Change& change : changes) {
    change.apply();
    changed.push_back(PictureOf(*button));
    EXPECT_TRUE(changed.back() != first) << change.what;
    change.undo();
    EXPECT_TRUE(PictureOf(*button) == first) << "back from " << change.what;
  }
  // More looks than a button keeps went by: the first look of them is drawn anew, alike.
  changes[0].apply();
  EXPECT_TRUE(PictureOf(*button) == changed[0]) << "caption again";
  changes[0].undo();

  // A size it never had paints as a button made at that size.
  button->SetBounds(10, 10, 180, 30);
  auto* made = new TButton(&form);
  made->SetParent(&form);
  made->SetBounds(10, 100, 180, 30);
  made->SetCaption("Neues Blatt");
  EXPECT_TRUE(PictureOf(*button) == PictureOf(*made));
}

// A shown button's default look follows its last Default by the next paint, whatever went
// between: set within one handler, across message processing, or before it was shown; it
// paints as a button made with that Default.
TEST(ButtonColours, AButtonShowsItsLastDefaultAtTheNextPaint) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 200);
  const auto made = [&](bool isDefault, int top) {
    auto* b = new TButton(&form);
    b->SetParent(&form);
    b->SetBounds(10, top, 120, 25);
    b->SetCaption("Auftrag Lesen");
    b->SetDefault(isDefault);
    return b;
  };
  TButton* plain = made(false, 10);
  TButton* marked = made(true, 50);
  TButton* button = made(false, 90);
  form.Show();
  Application().ProcessMessages();
  const std::vector<TColor> plainPicture = PictureOf(*plain), markedPicture = PictureOf(*marked);
  ASSERT_TRUE(plainPicture != markedPicture);
  EXPECT_FALSE(ProbeWidget(*plain).defaultButton);
  EXPECT_TRUE(ProbeWidget(*marked).defaultButton);

  struct Case {
    const char* what;
    std::vector<bool> defaults;  // set one after the other
    bool processBetween;
  };
  const Case cases[] = {
      {"given", {true}, false},
      {"taken away and given back", {false, true}, false},
      {"given and taken away", {true, false}, false},
      {"given, taken away, given", {true, false, true}, false},
      {"given and taken away across processing", {true, false}, true},
      {"taken away and given back across processing", {false, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->SetDefault(false);
    Application().ProcessMessages();
    for (const bool isDefault : c.defaults) {
      button->SetDefault(isDefault);
      if (c.processBetween) Application().ProcessMessages();
    }
    Application().ProcessMessages();
    const bool last = c.defaults.back();
    EXPECT_EQ(ProbeWidget(*button).defaultButton, last);
    EXPECT_TRUE(PictureOf(*button) == (last ? markedPicture : plainPicture));
  }

  // Hidden, it takes its Default at once and shows it when shown again.
  button->SetVisible(false);
  button->SetDefault(true);
  button->SetVisible(true);
  Application().ProcessMessages();
  EXPECT_TRUE(ProbeWidget(*button).defaultButton);
  EXPECT_TRUE(PictureOf(*button) == markedPicture);
}

}  // namespace
