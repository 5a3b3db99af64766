/*
 * Checks the rules for scale prices, discounts, stock, margins and commissions by calling them
 * directly with plain values, without a database or a running program. The larger rules are walked
 * as tables of named cases, and SCOPED_TRACE puts the case's name into a failure. TenFiftyScales
 * and Shared build base inputs which the cases then alter in a few places, so changing a base
 * figure shifts the expected results of many rows. Rules that round are handed Round as an
 * argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "library/pricing/PriceRules.h"

namespace {

using namespace kvlib::pricing;

// Cents, half away from zero, as gl_zahlrunden rounds.
double Round(double value) { return std::round(value * 100) / 100; }

// Scales 2 and 3 of minimums 10 and 50 at 9.00 and 8.00 below 10.00.
Scales TenFiftyScales() {
  // Index 0 is scale 1, whose price applies when no higher scale is reached. A commission of 0
  // means the scale has none of its own, so only scale 3 replaces the default.
  Scales s;
  s.sales = {10, 9, 8};
  s.purchase = {6, 5.5, 5};
  s.commission = {0, 0, 4};
  s.minimum = {0, 10, 50};
  return s;
}

// The two flags take something away from the base scales; the last three fields are the results
// expected for the quantity.
struct ScaleCase {
  const char* name;
  bool scale2Priced;
  bool groupRow;
  double quantity;
  double price;
  double purchase;
  double commission;
};

TEST(PriceRules, TheHighestScaleReachedWinsAndAScaleWithoutPriceIsSkipped) {
  // Being without a price concerns the sales price alone. At quantity 10 with scale 2 unpriced the
  // sales price stays at scale 1's 10, but the purchase price still moves to scale 2's 5.5.
  const ScaleCase cases[] = {
      {"below scale 2", true, true, 5, 10, 6, 2},
      {"scale 2 reached", true, true, 10, 9, 5.5, 2},
      {"scale 3 reached", true, true, 50, 8, 5, 4},
      {"scale 2 without price", false, true, 60, 8, 5, 4},
      {"scale 2 without price, below 3", false, true, 10, 10, 5.5, 2},
      // No group row: every minimum is 0, the last priced scale wins whatever the quantity.
      {"no group row", true, false, 1, 8, 5, 4},
      {"no group row, quantity 0", true, false, 0, 8, 5, 4},
      // A negative quantity reaches no minimum of 0.
      {"negative quantity", true, false, -3, 10, 6, 2},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scales s = TenFiftyScales();
    if (!c.scale2Priced) s.sales[1] = 0;
    // Clearing the minimums stands for a missing group row: any quantity from 0 up then reaches
    // scale 3.
    if (!c.groupRow) s.minimum = {};
    // The 2 is the default commission, expected wherever no scale reached brings its own.
    const ScalePrices p = PriceByScales(s, c.quantity, 2);
    EXPECT_DOUBLE_EQ(p.sales, c.price);
    EXPECT_DOUBLE_EQ(p.purchase, c.purchase);
    EXPECT_DOUBLE_EQ(p.purchase2, 0);
    EXPECT_DOUBLE_EQ(p.commission, c.commission);
  }
}

TEST(PriceRules, ScaleOnesCommissionReplacesTheDefault) {
  Scales s = TenFiftyScales();
  s.commission[0] = 3;
  EXPECT_DOUBLE_EQ(PriceByScales(s, 5, 7).commission, 3);
  s.commission[0] = 0;
  EXPECT_DOUBLE_EQ(PriceByScales(s, 5, 7).commission, 7);
}

TEST(PriceRules, DiscountsAreWorkedIntoThePriceRoundedAndTheOthersMoveUp) {
  // 9 less 5 % is 8.55; 9.99 less 33 % is 6.6933 and is rounded to 6.69.
  EXPECT_DOUBLE_EQ(Discounted(9, 5, Round), 8.55);
  EXPECT_DOUBLE_EQ(Discounted(9.99, 33, Round), 6.69);
  EXPECT_DOUBLE_EQ(Discounted(9, 0, Round), 9);
  // The first rate, 10 %, goes into the price (9 becomes 8.10) and leaves the list; 2 moves to the
  // front and a 0 fills the last place.
  const Discounts d = FirstWorkedIn({9, {10, 2, 0}}, Round);
  EXPECT_DOUBLE_EQ(d.price, 8.10);
  EXPECT_EQ(d.rates, (std::array<double, 3>{2, 0, 0}));
}

TEST(PriceRules, ADiscountKeyLongerThanItsFieldIsNone) {
  EXPECT_EQ(DiscountKey(4711, "WG1"), "K4711.WG1.Y");
  EXPECT_EQ(DiscountKey(4711, ""), "K4711..Y");
  // 30 places fit; 31 would be cut to another row's key.
  const std::string fits(30 - 8, 'A');
  // "K4711." and ".Y" take 8 of the 30 places, so a group of 22 letters just fits and one more
  // gives no key at all.
  EXPECT_EQ(DiscountKey(4711, fits)->size(), 30u);
  EXPECT_EQ(DiscountKey(4711, fits + "B"), std::nullopt);
}

TEST(PriceRules, TheStockLineAndTheMinimumStock) {
  // The figures are stock, minimum stock, ordered stock and AB stock, in the order the line prints
  // them.
  const StockFigures f{5, 3, 2, 1};
  EXPECT_EQ(StockLine(f, ""),
            " Lager-Bestand: 5 Stck, Mindestbestand: 3 Stck, Bestellbestand: 2 Stck, AB-Bestand: 1 Stck");
  EXPECT_EQ(StockLine(f, "LAGER-1"),
            " Lager-Bestand (LAGER-1):  5 Stck, Mindestbestand: 3 Stck, Bestellbestand: 2 Stck, AB-Bestand: 1 Stck");
  EXPECT_TRUE(BelowMinimum(f, 4));   // 3 >= 5 - 4
  EXPECT_TRUE(BelowMinimum(f, 2));   // 3 >= 5 - 2
  EXPECT_FALSE(BelowMinimum(f, 1));  // 3 < 5 - 1
  // A minimum of 0 switches the check off; otherwise 0 >= 5 - 100 would report it.
  EXPECT_FALSE(BelowMinimum({5, 0, 0, 0}, 100));
  EXPECT_FALSE(BelowMinimum({-2, -5, 0, 0}, -4));  // -5 >= -2 + 4 fails
}

TEST(PriceRules, TheMarginPercentageOfTheCostCappedFromAboveOnly) {
  // The margin is taken on the cost: (1200 - 800) / 800 is 50 %. The third figure lowers the
  // margin first, so 40 gives 360 / 800 = 45 %. The fourth is the cap, where 0 means none. A
  // negative result passes the cap unchanged, and a cost of 0 gives no percentage instead of a
  // division by zero.
  EXPECT_EQ(MarginPercentage(1200, 800, 0, 0, Round), 50);
  EXPECT_EQ(MarginPercentage(1200, 800, 0, 30, Round), 30);
  EXPECT_EQ(MarginPercentage(1200, 800, 0, 60, Round), 50);
  EXPECT_EQ(MarginPercentage(1200, 800, 40, 0, Round), 45);
  EXPECT_EQ(MarginPercentage(1000, 300, 0, 0, Round), 233.33);
  EXPECT_EQ(MarginPercentage(1000, 1200, 0, 30, Round), -16.67);
  EXPECT_EQ(MarginPercentage(1000, 0, 0, 30, Round), std::nullopt);
}

TEST(PriceRules, ThePurchaseCostByPriceGroup) {
  // The group sets how many pieces one price covers, T 1000 and H 100, and the last figure is
  // added to the price: 300 / 100 * (10 + 2) = 36. Quantity 0 is reckoned as one piece, while a
  // negative quantity keeps its sign.
  EXPECT_DOUBLE_EQ(PurchaseCost(5000, "T", 20, 0), 100);
  EXPECT_DOUBLE_EQ(PurchaseCost(300, "H", 10, 2), 36);
  EXPECT_DOUBLE_EQ(PurchaseCost(0, "E", 6, 1), 7);
  EXPECT_DOUBLE_EQ(PurchaseCost(-2, "E", 6, 0), -12);
}

TEST(PriceRules, TwoRepresentativesShareAPositionsPercentage) {
  // The arguments are the percentage, the representative settled, the first and second of the
  // document and the second's share. With 40 % for the second, the first keeps 6 of 10 and the
  // second gets 4.
  EXPECT_DOUBLE_EQ(RepresentativeShare(10, 7, 7, 8, 40), 6);
  EXPECT_DOUBLE_EQ(RepresentativeShare(10, 8, 7, 8, 40), 4);
  EXPECT_DOUBLE_EQ(RepresentativeShare(10, 7, 7, 0, 40), 10);  // no second representative
  EXPECT_DOUBLE_EQ(RepresentativeShare(10, 7, 7, 8, 0), 10);   // no share
  EXPECT_DOUBLE_EQ(RepresentativeShare(10, 9, 7, 8, 40), 10);  // another representative
  EXPECT_DOUBLE_EQ(RepresentativeShare(10, 7, 7, 7, 40), 10);  // named in both slots
}

// The expected values stand in the order net, base, share and whether the commission was split.
struct CommissionCase {
  const char* name;
  DocumentCommissionInput in;
  DocumentCommission out;
};

// Representatives 3 and 5 sharing 40 %, a margin commission of 100 and a turnover one of 150.
DocumentCommissionInput Shared(long long settled) {
  DocumentCommissionInput in;
  in.settled = settled;
  in.first = 3;
  in.second = 5;
  in.secondShare = 40;
  // The rate matters when a cash discount is taken off: 5 % of 20 lowers the commission of 100 to
  // 99.
  in.percentage = 5;
  in.total = 1000;
  in.cost = 600;
  in.base = 1000;
  in.onMargin = 100;
  in.onTurnover = 150;
  return in;
}

TEST(PriceRules, ADocumentsCommissionForTheRepresentativeSettled) {
  // The input is taken by value and the change works on that copy, so each case starts from a
  // fresh base.
  const auto with = [](DocumentCommissionInput in, auto change) {
    change(in);
    return in;
  };
  // The split comes last: a deviating commission of 80 replaces the 100 and is then shared 48 to
  // 32. The margin here is 1000 - 600 = 400, so a minimum of 500 brings the commission to 0,
  // unless a deviating one is set or the net is 0. A second slot that is empty or names the same
  // representative means no split.
  const CommissionCase cases[] = {
      {"first of two", Shared(3), {1000, 1000, 60, true}},
      {"second of two", Shared(5), {1000, 1000, 40, true}},
      {"deviating split", with(Shared(3), [](auto& in) { in.deviating = 80; }), {1000, 1000, 48, true}},
      {"deviating second", with(Shared(5), [](auto& in) { in.deviating = 80; }), {1000, 1000, 32, true}},
      {"alone", with(Shared(3), [](auto& in) { in.second = 0; }), {1000, 1000, 100, false}},
      {"both slots", with(Shared(3), [](auto& in) { in.second = 3; }), {1000, 1000, 100, false}},
      {"on the turnover", with(Shared(3), [](auto& in) { in.second = 0, in.onTotal = true; }), {1000, 1000, 150, false}},
      {"cash discount", with(Shared(3), [](auto& in) { in.second = 0, in.cashDiscount = 20; }), {980, 980, 99, false}},
      {"discount kept",
       with(Shared(3), [](auto& in) { in.second = 0, in.cashDiscount = 20, in.discountKeepsShare = true; }),
       {980, 1000, 100, false}},
      {"below the minimum", with(Shared(3), [](auto& in) { in.second = 0, in.minimumMargin = 500; }), {1000, 1000, 0, false}},
      {"minimum but deviating",
       with(Shared(3), [](auto& in) { in.second = 0, in.minimumMargin = 500, in.deviating = 7; }), {1000, 1000, 7, false}},
      {"minimum without net",
       with(Shared(3), [](auto& in) { in.second = 0, in.minimumMargin = 500, in.total = 0; }), {0, 1000, 100, false}},
  };
  for (const CommissionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentCommission out = CommissionOfDocument(c.in);
    EXPECT_DOUBLE_EQ(out.net, c.out.net);
    EXPECT_DOUBLE_EQ(out.base, c.out.base);
    EXPECT_DOUBLE_EQ(out.share, c.out.share);
    EXPECT_EQ(out.split, c.out.split);
  }
}

struct SettleCase {
  const char* name;
  SettlementInput in;
  SettlementRow row;
};

TEST(PriceRules, ASettlementRowPerPosition) {
  // Normally the basis is the margin, 1000 - 600 = 400, and 10 % of it is 40. For kinds 14 and 15
  // it is the agency rate on the total, 8 % of 1000 = 80, of which 25 % is 20. Settling on the
  // total changes an agency's amount to 250 but leaves its basis at 80. In the rounded row the
  // amount comes from the unrounded 3.333 %; with 3.33 % it would be 3.33, not 3.34.
  const SettleCase cases[] = {
      {"margin", {1000, 600, 10, "J", 3, 0, false}, {40, 10, 400}},
      {"on the total", {1000, 600, 10, "J", 3, 0, true}, {100, 10, 1000}},
      {"agency", {1000, 600, 25, "J", 15, 8, false}, {20, 25, 80}},
      {"agency on the total", {1000, 600, 25, "J", 15, 8, true}, {250, 25, 80}},
      {"agency from kind 14", {1000, 600, 25, "J", 14, 8, false}, {20, 25, 80}},
      {"no commission", {1000, 600, 10, "N", 3, 0, false}, {0, 0, 0}},
      {"neither J nor N", {1000, 600, 10, "", 3, 0, false}, {0, 10, 0}},
      {"negative margin", {500, 600, 10, "J", 3, 0, false}, {-10, 10, -100}},
      {"rounded", {100.125, 0, 3.333, "J", 3, 0, false}, {3.34, 3.33, 100.13}},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SettlementRow row = Settle(c.in, Round);
    EXPECT_DOUBLE_EQ(row.amount, c.row.amount);
    EXPECT_DOUBLE_EQ(row.percentage, c.row.percentage);
    EXPECT_DOUBLE_EQ(row.basis, c.row.basis);
  }
}

}  // namespace
