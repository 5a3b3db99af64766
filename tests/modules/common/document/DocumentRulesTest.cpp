#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/document/DocumentRules.h"

namespace {

using namespace kvmod::document;

struct TermsCase {
  const char* terms;
  double percent;
};

// The three of the old reading stay; "2,25%" and "12,5%" read whole now.
TEST(DocumentRules, TheCashDiscountIsTheWholeNumberBeforeTheFirstPercentSign) {
  const TermsCase cases[] = {{"14 Tage 2% Skonto, 30 Tage netto", 2}, {"3,5% Skonto", 3.5}, {"10% Skonto", 10},
                             {"14 Tage 2,25% Skonto", 2.25},          {"12,5%", 12.5},     {"1.5% bei Barzahlung", 1.5},
                             {"2 % Skonto", 2},                        {"3% oder 5%", 3},   {"30 Tage netto", 0},
                             {"%", 0},                                 {"Skonto %", 0},     {"", 0}};
  for (const TermsCase& c : cases) EXPECT_DOUBLE_EQ(CashDiscountPercent(c.terms), c.percent) << c.terms;
}

TEST(DocumentRules, APositionKeyIsNumberSlashPositionAndMarkUpToFifteenPlaces) {
  EXPECT_EQ(PositionKey(815, 3, "Z"), "815/3Z");
  EXPECT_EQ(PositionKey(815, 10, "Z"), "815/10Z");
  EXPECT_EQ(PositionKey(1, 1, ""), "1/1");
  EXPECT_EQ(PositionKey(12345678901, 12, "Z"), "12345678901/12Z");
  EXPECT_EQ(PositionKey(123456789012, 12, "Z"), std::nullopt);
  EXPECT_EQ(PositionKey(1234567890, 12, "ZZ"), "1234567890/12ZZ");
}

struct SumCase {
  int quantity;
  const char* unit;
  double price;
  double discounts[3];
  double sum;
};

TEST(DocumentRules, APositionSumIsQuantityPerPriceUnitTimesPriceLessEachDiscountInTurn) {
  const SumCase cases[] = {{250, "H", 40, {0, 0, 0}, 100},  {250, "T", 40, {0, 0, 0}, 10},
                           {1, "E", 200, {10, 0, 5}, 171},  {0, "E", 10, {0, 0, 0}, 10},
                           {250, "H", 12, {10, 5, 0}, 25.65}, {3, "X", 2.5, {0, 0, 0}, 7.5},
                           {-2, "E", 5, {0, 0, 0}, -10}};
  for (const SumCase& c : cases)
    EXPECT_NEAR(PositionSumUnrounded(c.quantity, c.unit, c.price, c.discounts), c.sum, 1e-9) << c.quantity << c.unit;
}

TEST(DocumentRules, TheThirdDiscountMovesIntoAnEmptySecondAfterRounding) {
  const auto cents = [](double x) { return std::floor(x * 100 + 0.5) / 100; };
  double d[3] = {0, 0, 7};
  ShiftDiscounts(d, cents);
  EXPECT_EQ(d[1], 7);
  EXPECT_EQ(d[2], 0);
  double e[3] = {10.004, 0.001, 3};
  ShiftDiscounts(e, cents);
  EXPECT_EQ(e[0], 10);
  EXPECT_EQ(e[1], 3);
  EXPECT_EQ(e[2], 0);
}

TEST(DocumentRules, RenumberingMovesUpwardAfterADeleteAndDownwardBeforeAnInsert) {
  const std::vector<Move> deleted = MovesAfterDelete(2, 4);
  ASSERT_EQ(deleted.size(), 2u);
  EXPECT_EQ(deleted[0].from, 3);
  EXPECT_EQ(deleted[0].to, 2);
  EXPECT_EQ(deleted[1].from, 4);
  EXPECT_EQ(deleted[1].to, 3);
  EXPECT_TRUE(MovesAfterDelete(4, 4).empty());
  const std::vector<Move> inserted = MovesBeforeInsert(2, 4);
  ASSERT_EQ(inserted.size(), 3u);
  EXPECT_EQ(inserted[0].from, 4);
  EXPECT_EQ(inserted[0].to, 5);
  EXPECT_EQ(inserted[2].from, 2);
  EXPECT_EQ(inserted[2].to, 3);
}

}  // namespace
