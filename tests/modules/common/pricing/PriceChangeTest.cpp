#include <gtest/gtest.h>

#include <cmath>

#include "library/pricing/PriceChange.h"

namespace {

using namespace kvlib::pricing;

double Cents(double value) { return std::round(value * 100) / 100; }

struct UnitCase {
  const char* article;
  const char* component;
  double factor;
};

// The article's pieces per price unit over the component's; a group other than E, H and T
// (also in small letters) leaves the quantity as it is.
TEST(PriceChange, PriceUnitFactorsOfEveryPair) {
  const UnitCase cases[] = {
      {"E", "E", 1},      {"E", "H", 0.01},  {"E", "T", 0.001}, {"H", "E", 100}, {"H", "H", 1},
      {"H", "T", 0.1},    {"T", "E", 1000},  {"T", "H", 10},    {"T", "T", 1},   {"", "H", 1},
      {"H", "", 1},       {"h", "T", 1},     {"X", "X", 1},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(std::string(c.article) + "/" + c.component);
    EXPECT_DOUBLE_EQ(PriceUnitFactor(c.article, c.component), c.factor);
  }
}

struct PercentCase {
  double price;
  double percent;
  double changed;
};

TEST(PriceChange, PricesChangedByAPercentage) {
  const PercentCase cases[] = {
      {10.00, 10, 11.00}, {12.34, 10, 13.57}, {20.00, -10, 18.00}, {0, 10, 0},
      {7.77, 0, 7.77},    {19.99, -100, 0},   {1.00, 1000000, 10001.00},
  };
  for (const PercentCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.price) + " " + std::to_string(c.percent));
    EXPECT_DOUBLE_EQ(ChangedByPercent(c.price, c.percent, &Cents), c.changed);
  }
}

// The last digit decides: 0 and 5 stay, 1 to 4 become 5, 6 to 9 the next ten cents.
TEST(PriceChange, SalesPricesGoUpToTheNextFiveCents) {
  const double cases[][2] = {
      {12.31, 12.35}, {12.32, 12.35}, {12.34, 12.35}, {12.35, 12.35}, {12.36, 12.40}, {12.37, 12.40},
      {12.39, 12.40}, {12.30, 12.30}, {12.99, 13.00}, {0, 0},         {0.01, 0.05},   {-12.31, -12.35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_DOUBLE_EQ(UpToFiveCents(c[0]), c[1]);
  }
}

}  // namespace
