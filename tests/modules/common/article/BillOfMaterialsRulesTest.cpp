#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/article/BillOfMaterialsRules.h"

namespace {

using namespace kvlib::article;

double Cents(double value) { return std::round(value * 100) / 100; }

TEST(BillOfMaterialsRules, TheKeyHoldsBothNumbersBetweenItsMarks) {
  EXPECT_EQ(BillOfMaterialsKey("4711", "A-12"), ">4711.A-12<");
  const std::string fifteen(15, 'X');
  EXPECT_EQ(BillOfMaterialsKey(fifteen, fifteen).size(), kBillOfMaterialsKeyLength);
  EXPECT_EQ(BillOfMaterialsKey("a'b", "c"), ">a'b.c<");
}

// 0 is stored as 1; the roll-up counts the stored quantity rounded half up.
TEST(BillOfMaterialsRules, QuantitiesStoredAndRolledUp) {
  const double cases[][3] = {
      {0, 1, 1}, {0.3, 0.3, 0}, {0.4, 0.4, 0}, {0.5, 0.5, 1}, {2.5, 2.5, 3},
      {2.49, 2.49, 2}, {3, 3, 3}, {-2.5, -2.5, -2}, {-0.6, -0.6, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_DOUBLE_EQ(StoredQuantity(c[0]), c[1]);
    EXPECT_DOUBLE_EQ(RolledUpQuantity(c[0]), c[2]);
  }
}

// 10.00 US$ (rate 2) into EUR (rate 1) three times gives 60.00; a rate of 0 counts as 1.
TEST(BillOfMaterialsRules, ComponentPricesInTheArticlesCurrency) {
  EXPECT_DOUBLE_EQ(ConvertedPrice(3, 10.00, 2, 1, &Cents), 60.00);
  EXPECT_DOUBLE_EQ(ConvertedPrice(0.5, 10.01, 1, 1, &Cents), 5.01);
  EXPECT_DOUBLE_EQ(ConvertedPrice(1, 10.00, 1, 3, &Cents), 3.33);
  EXPECT_DOUBLE_EQ(ConvertedPrice(2, 4.00, 0, 0, &Cents), 8.00);
  EXPECT_DOUBLE_EQ(ConvertedPrice(0, 99.99, 2, 1, &Cents), 0);
}

// A position of 0 pieces counts as 1; both quantities are cut.
TEST(BillOfMaterialsRules, ThePiecesAPositionNeeds) {
  const double cases[][3] = {{4, 3, 12}, {0, 3, 3}, {3, 2, 6}, {3, 2.5, 6}, {2.9, 0.3, 0}, {0.5, 2, 2}, {-2, 3, -6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c[0]) + " x " + std::to_string(c[1]));
    EXPECT_EQ(ComponentDemand(c[0], c[1]), static_cast<long long>(c[2]));
  }
  EXPECT_EQ(ComponentDemand(4, 3) + ComponentDemand(0, 3), 15);
}

}  // namespace
