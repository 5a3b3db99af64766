// What the article sheet and the production picture sheet decide from numbers and texts:
// the picture fitted into 450 × 450, the header band's height and the price unit's text.
#pragma once

#include <string>

namespace artikel::sheet {

inline constexpr int kPictureSide = 450;
inline constexpr int kBandAbovePicture = 370;

struct FittedPicture {
  int width = 0;
  int height = 0;
  double factor = 1;  // the last factor applied (v_num1)
};
// A width above 450 scales both sides to it (each cut to a whole number), then a height still
// above 450 scales both again: 900 × 300 is 450 × 150, 1000 × 1200 goes 450 × 540, 375 × 450.
FittedPicture FitPicture(int width, int height);
// The header band over a picture of that height.
inline int BandHeight(int pictureHeight) { return pictureHeight + kBandAbovePicture; }
// " / Stück", " /100 Stück" for price group "H", " /1000 Stück" for "T".
const char* PriceUnit(const std::string& priceGroup);

}  // namespace artikel::sheet
