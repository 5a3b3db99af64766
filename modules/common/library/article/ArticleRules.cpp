// The article rules of texts and numbers (ArticleRules.h).
#include "library/article/ArticleRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "library/TextRules.h"

namespace kvlib::article {
namespace {

// Turns typed numbers, picture sizes and component quantities into plain results without touching
// shared state. ScannedNumber looks only at the first byte, while BarcodeOf judges the digits that
// FilterNumber leaves, so the two can differ: "-12345" counts as scanned yet stands for no
// barcode. PictureFactor gives a scale in the form FitPicture takes as its factor.
constexpr char kSharpS = '\xDF';
constexpr double kBoxSide = 400;
constexpr double kRightEdge = 756;
constexpr double kLayoutWidth = 789;
constexpr double kLayoutHeight = 554;

}  // namespace

bool ScannedNumber(std::string_view number) {
  return !number.empty() && (number.front() == kSharpS || number.front() == '-');
}

std::optional<long long> BarcodeOf(std::string_view number) {
  const std::string digits = kvmod::text::FilterNumber(kvmod::text::NumberFilter::Reinezahl, number);
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A text without digits makes from_chars report an error, as does a value too large for long
  // long. Both end as no barcode, like a number below kFirstBarcode.
  if (error != std::errc() || end != digits.data() + digits.size() || value < kFirstBarcode) return std::nullopt;
  return value;
}

std::string HandOffName(std::string_view pictureName) {
  return pictureName.empty() ? std::string("ARTIKEL") : std::string(pictureName);
}

PictureBox FitPicture(int width, int height, double factor) {
  const double w = width == 0 ? kBoxSide : width;
  const double h = height == 0 ? kBoxSide : height;
  PictureBox box;
  // Both steps run for a square picture, with the same result.
  if (w >= h) {
    // An 800 × 600 picture at factor 1 becomes 400 wide and 300 high, with its left edge at 756 -
    // 400 = 356.
    box.width = static_cast<int>(kBoxSide * factor);
    box.height = static_cast<int>(kBoxSide * factor * (h / w));
    box.left = static_cast<int>(std::trunc(kRightEdge * factor - box.width));
  }
  if (h >= w) {
    box.height = static_cast<int>(kBoxSide * factor);
    box.width = static_cast<int>(kBoxSide * factor * (w / h));
    box.left = static_cast<int>(std::trunc(kRightEdge * factor - box.width));
  }
  return box;
}

double PictureFactor(bool zoom, int screenWidth, int screenHeight) {
  if (!zoom) return 1;
  // The smaller ratio wins so that the layout fits both ways: a 1024 × 768 screen gives about 1.30
  // by width and 1.39 by height, so 1.30 is used.
  return std::min(screenHeight / kLayoutHeight, screenWidth / kLayoutWidth);
}

int BookedComponentQuantity(double perUnit, int quantity, double (*round)(double)) {
  return static_cast<int>(round(perUnit * quantity));
}

int ListedComponentQuantity(double perUnit, int quantity) { return static_cast<int>(std::trunc(perUnit * quantity)); }

}  // namespace kvlib::article
