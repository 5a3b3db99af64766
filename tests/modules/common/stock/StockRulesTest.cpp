#include <gtest/gtest.h>

#include <string>

#include "library/stock/StockRules.h"

namespace {

using namespace kvmod::stock;

struct AvailableCase {
  int stock, ordered, orderStock;
  const char* code;
  const char* line;
};

// Codes compare as written: only the two exact codes leave the order stock out.
TEST(StockRules, TheAvailableLineLeavesTheOrderStockOutOnlyForArticlesBookedAtTheConfirmation) {
  const AvailableCase cases[] = {
      {8, 5, 20, "Normal", "Verfügbar ist (Lager + Bestellt - AB's) = -7 Stück."},
      {8, 5, 20, "Immer Buchen", "Verfügbar ist (Lager + Bestellt) = 13 Stück."},
      {8, 5, 20, "Auftragsbestätigung", "Verfügbar ist (Lager + Bestellt) = 13 Stück."},
      {8, 5, 20, "immer buchen", "Verfügbar ist (Lager + Bestellt - AB's) = -7 Stück."},
      {8, 5, 20, "", "Verfügbar ist (Lager + Bestellt - AB's) = -7 Stück."},
      {0, 0, 0, "KEIN Lager", "Verfügbar ist (Lager + Bestellt - AB's) = 0 Stück."},
      {-3, 0, 2, "Normal", "Verfügbar ist (Lager + Bestellt - AB's) = -5 Stück."},
  };
  for (const AvailableCase& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.stock));
    EXPECT_EQ(AvailableLine(c.stock, c.ordered, c.orderStock, c.code), c.line);
  }
}

}  // namespace

namespace {

using namespace kvmod::stock;

struct ReceiptCase {
  int stock, ordered, quantity;
  bool keepOrdered;
  int stockAfter, orderedAfter;
};

// The ordered stock falls by what came in and never below 0; settings flag 1 keeps it; a
// negative receipt is booked as it stands and raises the ordered stock.
TEST(StockRules, AReceiptRaisesTheStockAndLowersTheOrderedStockDownToNothing) {
  const ReceiptCase cases[] = {
      {10, 3, 5, false, 15, 0}, {10, 3, 5, true, 15, 3}, {10, 8, 5, false, 15, 3}, {10, 0, -2, false, 8, 2},
      {10, 0, -2, true, 8, 0},  {0, 5, 5, false, 5, 0},  {0, 6, 5, false, 5, 1},   {-4, -3, 1, true, -3, 0},
  };
  for (const ReceiptCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stock) + "/" + std::to_string(c.ordered) + " + " + std::to_string(c.quantity));
    const ReceiptFigures after = AfterReceipt(c.stock, c.ordered, c.quantity, c.keepOrdered);
    EXPECT_EQ(after.stock, c.stockAfter);
    EXPECT_EQ(after.ordered, c.orderedAfter);
  }
}

}  // namespace
