// The article statistics' rules as tables of cases: the gross-profit figures of a position
// (price units, rates, quantity 0), markup and margin with a divisor 0, the settled marker and
// the document kinds of the sum statistics, and the keys, sort values and headings of the
// distribution statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "StatisticsRules.h"

namespace {

namespace st = artikel::statistics;

// Rounds to two places with halves away from zero, so 0.125 becomes 0.13. GrossProfit::Add
// receives it as its rounding function, which lets the cases below fix the point at which amounts
// are rounded. Figures are gathered by Add and completed by Finish; the remaining tests call free
// functions that keep no state between calls.
double Round2(double value) { return std::round(value * 100) / 100; }

// The first five values go to Add in this order, and the other six are the figures expected after
// Finish.
struct PositionCase {
  const char* name;
  double quantity, sum;
  const char* priceGroup;
  double purchasePrice, rate;
  long long pieces;
  double sales, cost, profit, markup, margin;
};

TEST(StatisticsRules, GrossProfitOfOnePosition) {
  // Per hundred, a price of 50 is 0.5 a piece, so 10 pieces cost 5, the profit is 80 - 5 = 75, the
  // markup 75 / (5 / 100) = 1500 and the margin 100 - 100 * 5 / 80 = 93.75. The quantity -1.5
  // counts as -1 piece and costs -3, not -4.5. In the last case 0.333 * 3 = 0.999 becomes 1.00;
  // rounding before the rate would give 0.99.
  const PositionCase cases[] = {
      {"per hundred", 10, 80, "H", 50, 1, 10, 80, 5, 75, 1500, 93.75},
      {"at the rate 1.5", 10, 80, "H", 50, 1.5, 10, 120, 7.5, 112.5, 1500, 93.75},
      {"per thousand", 3, 27, "T", 1000, 1, 3, 27, 3, 24, 800, 100 - 100 * (3.0 / 27)},
      {"quantity 0 counts one", 0, 0, "E", 2, 1, 1, 0, 2, -2, -100, 0},
      {"a fraction cut toward zero", -1.5, -15, "E", 3, 1, -1, -15, -3, -12, 400, 80},
      {"rate 0 converts to nothing", 1, 10, "E", 4, 0, 1, 0, 0, 0, 0, 0},
      {"rounded after the rate", 1, 0.333, "E", 0.335, 3, 1, 1.0, 1.01, -0.01, -0.01 / (1.01 / 100), 100 - 101},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    st::GrossProfit figures;
    figures.Add(c.quantity, c.sum, c.priceGroup, c.purchasePrice, c.rate, Round2);
    figures.Finish();
    EXPECT_EQ(figures.quantity, c.pieces);
    EXPECT_DOUBLE_EQ(figures.sales, c.sales);
    EXPECT_DOUBLE_EQ(figures.cost, c.cost);
    // Profit and percentages come from further arithmetic on rounded amounts, and 1.0 - 1.01 is
    // not exactly -0.01 in binary, hence the tolerance.
    EXPECT_NEAR(figures.profit, c.profit, 1e-9);
    EXPECT_NEAR(figures.markup, c.markup, 1e-9);
    EXPECT_NEAR(figures.margin, c.margin, 1e-9);
  }
}

// Finish runs once after the last Add. The sums are 80 + 120 = 200 and 5 + 7.5 = 12.5, which gives
// a profit of 187.5, a markup of 1500 and a margin of 93.75.
TEST(StatisticsRules, TotalsTakeTheirPercentagesFromTheSums) {
  st::GrossProfit figures;
  figures.Add(10, 80, "H", 50, 1, Round2);
  figures.Add(10, 80, "H", 50, 1.5, Round2);
  figures.Finish();
  EXPECT_DOUBLE_EQ(figures.sales, 200);
  EXPECT_DOUBLE_EQ(figures.cost, 12.5);
  EXPECT_DOUBLE_EQ(figures.markup, 187.5 / 0.125);
  EXPECT_DOUBLE_EQ(figures.margin, 100 - 100 * (12.5 / 200));
  // The divisor is Markup's second argument but Margin's first; a zero there gives 0 instead of an
  // infinite value.
  EXPECT_EQ(st::Markup(5, 0), 0);
  EXPECT_EQ(st::Margin(0, 5), 0);
}

TEST(StatisticsRules, SettledPositionsAndExcludedKinds) {
  // The marker must stand at the very start and be complete, while what follows it is free: one
  // missing letter or one leading blank leaves the position unsettled.
  EXPECT_TRUE(st::Settled("komplett erledigt mit Vorgang 4711"));
  EXPECT_TRUE(st::Settled("komplett erledigt mit Vorgang"));
  EXPECT_FALSE(st::Settled("komplett erledigt mit Vorgan"));
  EXPECT_FALSE(st::Settled(" komplett erledigt mit Vorgang"));
  EXPECT_FALSE(st::Settled(""));
  // The neighbours 11, 16 and 19 are tested as counting, so the exclusion cannot grow into a range
  // unnoticed.
  for (const int kind : {10, 17, 18}) EXPECT_FALSE(st::CountsInSums(kind)) << kind;
  for (const int kind : {0, 1, 11, 16, 19, 20}) EXPECT_TRUE(st::CountsInSums(kind)) << kind;
  // The appended letters make an upper limit for a text range, so that longer numbers beginning
  // with R-4, such as R-4A, fall below it.
  EXPECT_EQ(st::UpperArticleBound("R-4"), "R-4zzzzzzzzzzzzzzz");
  EXPECT_EQ(st::SumGroupKey("zw-1"), "---zw-1---");
}

TEST(StatisticsRules, DistributionKeysAndValues) {
  using st::Spread;
  // Week 0 is moved to 88, the value ColumnHeading shows as "ohne KW". Other weeks pass unchanged,
  // even -3 and 60, which no calendar has.
  EXPECT_EQ(st::StatisticWeek(0), 88);
  EXPECT_EQ(st::StatisticWeek(-3), -3);
  EXPECT_EQ(st::StatisticWeek(60), 60);
  // A quantity whose whole part is 0 counts as one, while negative quantities keep their sign.
  EXPECT_EQ(st::StatisticQuantity(0), 1);
  EXPECT_EQ(st::StatisticQuantity(0.4), 1);
  EXPECT_EQ(st::StatisticQuantity(-4), -4);
  // Each call passes the same values, and the spread alone picks which of them enter the key.
  // Single criteria are set off by three hyphens, the combined one by single hyphens.
  EXPECT_EQ(st::SpreadKey(Spread::Week, "V-1", 5, "01.01.2026", 100), "V-1---5Z-Z");
  EXPECT_EQ(st::SpreadKey(Spread::Date, "V-1", 5, "01.01.2026", 100), "V-1---01.01.2026Z-Z");
  EXPECT_EQ(st::SpreadKey(Spread::Customer, "V-1", 5, "01.01.2026", 100), "V-1---100Z-Z");
  EXPECT_EQ(st::SpreadKey(Spread::DateAndCustomer, "V-1", 5, "01.01.2026", 100), "V-1-01.01.2026-100Z-Z");
  // A text not in the form of two, two and four digits with dots sorts as 0, ahead of the real
  // dates. Year, month and day in that order make numeric order chronological.
  for (const char* bad : {"", "1.1.2026", "aa.bb.cccc", "01.01.26", "01-01-2026"}) EXPECT_EQ(st::DateSortValue(bad), 0) << bad;
  EXPECT_EQ(st::DateSortValue("09.01.2026"), 20260109);
  // A longer customer number of an earlier date stays before a later date.
  EXPECT_LT(st::DateCustomerSortValue("01.01.2026", 1234567), st::DateCustomerSortValue("02.01.2026", 5));
  EXPECT_LT(st::DateCustomerSortValue("01.01.2026", 100), st::DateCustomerSortValue("01.01.2026", 1234567));
  // The label drops the year and keeps the blank even without a date, so " KLEIN" begins with one.
  EXPECT_EQ(st::DateCustomerLabel("01.01.2026", "MEIER"), "01.01 MEIER");
  EXPECT_EQ(st::DateCustomerLabel("", "KLEIN"), " KLEIN");
}

TEST(StatisticsRules, ColumnHeadings) {
  using st::Spread;
  // The values 88 and 99 have a special meaning for weeks only; an empty value becomes "ohne
  // Termin" for dates.
  const struct {
    Spread spread;
    const char* value;
    const char* heading;
  } cases[] = {
      {Spread::Week, "5", "5.KW"},           {Spread::Week, "88", "ohne KW"},
      {Spread::Week, "99", "Gesamtsumme"},   {Spread::Week, "-3", "-3.KW"},
      {Spread::Date, "", "ohne Termin"},     {Spread::Date, "01.01.2026", "01.01.2026"},
      {Spread::Customer, "MEIER", "MEIER"},  {Spread::DateAndCustomer, " KLEIN", " KLEIN"},
  };
  for (const auto& c : cases) EXPECT_EQ(st::ColumnHeading(c.spread, c.value), c.heading) << c.value;
}

}  // namespace
