// Cards fitted to the screen (CardZoom.h).
#include "library/CardZoom.h"

#include "library/LibraryHandles.h"

namespace kvlib {

int ZoomTextWidth(int screenWidth, int screenHeight) {
  struct TextWidth {
    int width, height, text;  // height 0: any
  };
  constexpr TextWidth kWidths[] = {{1024, 0, 290}, {1280, 1024, 295}, {1280, 960, 295}, {1280, 768, 285}, {1280, 720, 290}};
  // The first matching row wins: 1024 x 768 gives 290 through the row with height 0, while 1280 x
  // 800 matches no row and falls through to 315.
  for (const TextWidth& w : kWidths)
    if (w.width == screenWidth && (w.height == 0 || w.height == screenHeight)) return w.text;
  return kZoomTextWidth;
}

void ZoomCard(const kvmod::Form& card, double layoutWidth, double layoutHeight) {
  const int width = kvsystem.IntProperty("screenwidth");
  const int height = kvsystem.IntProperty("screenheight");
  if (width == 800) return;
  // A 1280 x 1024 screen and an 800 x 600 layout give h = 1.71 and w = 1.6; the smaller one, 1.6,
  // keeps the card within both edges.
  const double h = height / layoutHeight;
  const double w = width / layoutWidth;
  card.Order("SetupZoom");
  card.SetBoolProperty("zoom", true);
  if (h != w) {
    const double factor = h > w ? w : h;
    card.SetFloatProperty("height", card.FloatProperty("height") * factor);
    card.SetFloatProperty("width", card.FloatProperty("width") * factor);
    // Read back after scaling, so the new width counts: a card now 1200 wide on a 1280 screen gets
    // left = 40.
    card.SetIntProperty("left", (width - card.IntProperty("width")) / 2);
    card.SetIntProperty("top", (height - card.IntProperty("height")) / 3);
  }
  card.SetBoolProperty("zoom", false);
}

}  // namespace kvlib
