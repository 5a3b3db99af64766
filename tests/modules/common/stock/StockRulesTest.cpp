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
