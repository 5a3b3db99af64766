// Buttons share the style's drawn bevels by their colours: each button still paints in its
// own colours, more colours than are kept shared included, and after a change of colour.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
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
  pairs[1].second->Font()->SetColor(clRed);
  EXPECT_NE(PictureOf(*pairs[1].second), pictures[0]) << "a caption of another colour";
}

}  // namespace
