#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "library/article/ArticleRules.h"

namespace {

using namespace kvlib::article;

struct BarcodeCase {
  const char* number;
  bool scanned;
  std::optional<long long> barcode;
};

// A number is tried as a barcode first only when scanned; a barcode is its first nine digits,
// and only from the first barcode 100000 on.
TEST(ArticleRules, ScannedNumbersAndTheBarcodesTheyStandFor) {
  const BarcodeCase cases[] = {
      {"-123456", true, 123456},
      {"\xDF" "123456", true, 123456},
      {"-12345", true, std::nullopt},
      {"-99999", true, std::nullopt},
      {"-100000", true, 100000},
      {"123456", false, 123456},
      {"X-200/7A", false, std::nullopt},
      {"-1234567890123", true, 123456789},
      {"", false, std::nullopt},
      {"-", true, std::nullopt},
      {"ab-123", false, std::nullopt},
      {" -123456", false, 123456},
  };
  for (const BarcodeCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ScannedNumber(c.number), c.scanned);
    EXPECT_EQ(BarcodeOf(c.number), c.barcode);
  }
}

TEST(ArticleRules, AHandOffWithoutPictureNameIsNamedArtikel) {
  EXPECT_EQ(HandOffName(""), "ARTIKEL");
  EXPECT_EQ(HandOffName("AB12X"), "AB12X");
}

struct FitCase {
  int width, height;
  double factor;
  PictureBox box;
};

// The longer side fills 400 × f, the right edge stays at 756 × f; 0 counts as 400.
TEST(ArticleRules, APictureIsFittedIntoItsBoxByItsProportions) {
  const double screen = 1024.0 / 789;
  const FitCase cases[] = {
      {800, 400, 1, {356, 400, 200}},
      {400, 800, 1, {556, 200, 400}},
      {0, 0, 1, {356, 400, 400}},
      {400, 400, 1, {356, 400, 400}},
      {0, 200, 1, {356, 400, 200}},
      {300, 300, screen, {462, 519, 519}},
      {1, 1000, 1, {756, 0, 400}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " f " + std::to_string(c.factor));
    const PictureBox box = FitPicture(c.width, c.height, c.factor);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.width, c.box.width);
    EXPECT_EQ(box.height, c.box.height);
  }
}

// The smaller of the two ratios to the layout's 789 × 554; without zoom 1.
TEST(ArticleRules, ThePictureScaleIsTheSmallerScreenRatio) {
  EXPECT_DOUBLE_EQ(PictureFactor(false, 1024, 768), 1);
  EXPECT_DOUBLE_EQ(PictureFactor(true, 1024, 768), 1024.0 / 789);
  EXPECT_DOUBLE_EQ(PictureFactor(true, 1280, 600), 600.0 / 554);
  EXPECT_DOUBLE_EQ(PictureFactor(true, 789, 554), 1);
}

}  // namespace
