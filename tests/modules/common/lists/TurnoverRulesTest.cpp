// The rules of the customer turnover lists: counted kinds, rows per customer with their
// fallback names, gross profit, markup and margin, and the running totals of a report pass.
#include <gtest/gtest.h>

#include <vector>

#include "library/lists/TurnoverRules.h"

namespace {

using namespace kvlib::lists;

TEST(TurnoverRules, QuotationsCancelledAndProFormaDoNotCount) {
  for (int kind = 1; kind <= 20; ++kind) EXPECT_EQ(CountsForTurnover(kind), kind != 10 && kind != 17 && kind != 18) << kind;
}

TEST(TurnoverRules, OneRowPerCustomerWithCountedDocuments) {
  const std::vector<TurnoverDocument> documents = {
      // Customer 7: an invoice of 1000 with 20 cash discount and a quotation of 500.
      {7, 3, "Anna", "Bonn", 1000, 20, 800},
      {7, 10, "Anna", "Bonn", 500, 0, 0},
      // Customer 8: only a quotation, a cancelled and a pro-forma document.
      {8, 10, "Bernd", "Celle", 100, 0, 0},
      {8, 17, "Bernd", "Celle", 100, 0, 0},
      {8, 18, "Bernd", "Celle", 100, 0, 0},
      // Customer 9: two invoices, one of them without purchase cost.
      {9, 3, "Carla", "Duisburg", 3000, 0, 1000},
      {9, 4, "Carla", "Duisburg", 2000, 0, 0},
  };
  const std::vector<TurnoverRow> rows = TurnoverRows(documents);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].customer, 7);
  EXPECT_EQ(rows[0].fallbackName, "Anna, Bonn");
  EXPECT_DOUBLE_EQ(rows[0].turnover, 980);
  EXPECT_EQ(rows[0].documents, 1);
  EXPECT_DOUBLE_EQ(rows[0].cost, 800);
  EXPECT_FALSE(rows[0].noCost);
  EXPECT_DOUBLE_EQ(rows[0].SortKey(), 100000000 - 980);
  EXPECT_EQ(rows[1].customer, 9);
  EXPECT_EQ(rows[1].fallbackName, "Carla,   Duisburg");
  EXPECT_DOUBLE_EQ(rows[1].turnover, 5000);
  EXPECT_EQ(rows[1].documents, 2);
  EXPECT_TRUE(rows[1].noCost);
  // The greater turnover has the smaller key and prints first.
  EXPECT_LT(rows[1].SortKey(), rows[0].SortKey());
}

// A customer that counts nothing does not appear at the start or the end of the selection;
// documents without a customer number are no customer's turnover.
TEST(TurnoverRules, NothingCountedAnywhereGivesNoRow) {
  EXPECT_TRUE(TurnoverRows({}).empty());
  const std::vector<TurnoverDocument> documents = {
      {0, 3, "Ohne", "Nummer", 700, 0, 0},
      {4, 17, "Dora", "Essen", 100, 0, 0},
      {5, 3, "Emil", "Fulda", 200, 0, 0},
      {6, 18, "Franz", "Gera", 300, 0, 0},
  };
  const std::vector<TurnoverRow> rows = TurnoverRows(documents);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].customer, 5);
  EXPECT_DOUBLE_EQ(rows[0].turnover, 200);
}

// A selection that is not sorted by customer still gives one row per customer.
TEST(TurnoverRules, ACustomerIsOneRowWhereverItsDocumentsStand) {
  const std::vector<TurnoverDocument> documents = {
      {7, 3, "Anna", "Bonn", 100, 0, 0},
      {9, 3, "Carla", "Duisburg", 300, 0, 0},
      {7, 4, "Anna", "Bonn", 200, 0, 0},
  };
  const std::vector<TurnoverRow> rows = TurnoverRows(documents);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].customer, 7);
  EXPECT_DOUBLE_EQ(rows[0].turnover, 300);
  EXPECT_EQ(rows[0].documents, 2);
  EXPECT_EQ(rows[1].fallbackName, "Carla,   Duisburg");
}

TEST(TurnoverRules, GrossProfitMarkupAndMargin) {
  EXPECT_DOUBLE_EQ(GrossProfit(1000, 800), 200);
  EXPECT_DOUBLE_EQ(Markup(200, 800), 25);
  EXPECT_DOUBLE_EQ(Margin(1000, 800), 20);
  // Without purchase cost: no gross profit, no markup, no margin.
  EXPECT_DOUBLE_EQ(GrossProfit(1000, 0), 0);
  EXPECT_DOUBLE_EQ(Markup(0, 0), 0);
  EXPECT_DOUBLE_EQ(Margin(1000, 0), 0);
  // Cost on no turnover: a loss, and no division by zero.
  EXPECT_DOUBLE_EQ(GrossProfit(0, 50), -50);
  EXPECT_DOUBLE_EQ(Margin(0, 50), 0);
}

TEST(TurnoverRules, TotalsSkipARepeatedRequestAndStartAgainWithAPass) {
  TurnoverTotals totals;
  EXPECT_TRUE(totals.Add(7, 980, 1, 180));
  EXPECT_FALSE(totals.Add(7, 980, 1, 180));
  EXPECT_TRUE(totals.Add(9, 5000, 2, 2000));
  EXPECT_DOUBLE_EQ(totals.Turnover(), 5980);
  EXPECT_DOUBLE_EQ(totals.Documents(), 3);
  EXPECT_DOUBLE_EQ(totals.GrossProfit(), 2180);
  EXPECT_EQ(totals.Customers(), 2);
  // Printed after the preview: the second pass has the same totals, not twice them.
  totals.StartPass();
  EXPECT_TRUE(totals.Add(7, 980, 1, 180));
  EXPECT_TRUE(totals.Add(9, 5000, 2, 2000));
  EXPECT_DOUBLE_EQ(totals.Turnover(), 5980);
  EXPECT_EQ(totals.Customers(), 2);
  EXPECT_TRUE(totals.HasGrossProfit());
}

}  // namespace
