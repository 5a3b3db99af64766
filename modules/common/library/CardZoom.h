// Cards fitted to the screen when the settings switch zooming on (v_zoom): the width that the
// description fields of a card take for a screen size, and the card scaled by the smaller of
// the screen's ratios to the size it was laid out for and placed in the screen's upper part.
#pragma once

namespace kvmod {
class Form;
}

namespace kvlib {

// The description width a card is laid out with.
inline constexpr int kZoomTextWidth = 315;

// 290 at 1024 wide, 295 at 1280 × 1024 and 1280 × 960, 285 at 1280 × 768, 290 at 1280 × 720,
// else kZoomTextWidth.
int ZoomTextWidth(int screenWidth, int screenHeight);

// A screen 800 wide keeps the card's size; otherwise the card's height and width are scaled
// by min(screen height / layoutHeight, screen width / layoutWidth) through its zoom, and a
// scaled card is placed at ((screen − card width) / 2, (screen − card height) / 3).
void ZoomCard(const kvmod::Form& card, double layoutWidth, double layoutHeight);

}  // namespace kvlib
