// The article sheets' rules (SheetRules.h).
#include "SheetRules.h"

namespace artikel::sheet {

namespace {

// value × (side ÷ limit) cut, computed so that the side itself lands exactly on the limit.
int Scaled(int value, int side) { return static_cast<int>(static_cast<double>(value) * kPictureSide / side); }

}  // namespace

FittedPicture FitPicture(int width, int height) {
  FittedPicture fitted{width, height, 1};
  if (fitted.width > kPictureSide) {
    const int side = fitted.width;
    fitted.factor = static_cast<double>(kPictureSide) / side;
    fitted.width = Scaled(fitted.width, side);
    fitted.height = Scaled(fitted.height, side);
  }
  if (fitted.height > kPictureSide) {
    const int side = fitted.height;
    fitted.factor = static_cast<double>(kPictureSide) / side;
    fitted.width = Scaled(fitted.width, side);
    fitted.height = Scaled(fitted.height, side);
  }
  return fitted;
}

const char* PriceUnit(const std::string& priceGroup) {
  if (priceGroup == "H") return " /100 St\xFC" "ck";
  if (priceGroup == "T") return " /1000 St\xFC" "ck";
  return " / St\xFC" "ck";
}

}  // namespace artikel::sheet
