// The stock booking rules as tables of cases: figures recomputed from their rows, the range
// bounds, the closing pair's texts and dates, the journal keys, run times across midnight and
// purchase values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/stock/BookingRules.h"

namespace {

using namespace kvmod::stock;

TEST(BookingRules, TheStockAddsReceiptsAndSubtractsIssuesAndSkipsOtherMarks) {
  const struct {
    std::vector<MarkedQuantity> bookings;
    int stock;
  } cases[] = {
      {{{10, "Z"}, {3, "A"}, {2, "A"}}, 5},
      {{{10, "Z"}, {4, "X"}, {3, ""}}, 10},
      {{{-7, "Z"}}, -7},
      {{{2.9, "Z"}, {1.9, "Z"}}, 3},  // cut toward zero after every step
      {{{2.5, "A"}}, -2},
      {{}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BookedStock(c.bookings), c.stock);
  EXPECT_EQ(SignedQuantity("Z", -7), -7);
  EXPECT_EQ(SignedQuantity("A", 3), -3);
  EXPECT_EQ(SignedQuantity("a", 3), 0);
}

TEST(BookingRules, OrderedAndOrderStock) {
  EXPECT_EQ(OrderedStock({{10, 4}, {5, 7}}), 4);
  EXPECT_EQ(OrderedStock({{1, 5}}), -4);  // nothing is clamped
  EXPECT_EQ(OrderStock({3, 4.5, 0.6}), 7);
}

TEST(BookingRules, TheUpperBoundTakesEveryNumberThatBeginsWithIt) {
  const std::string bound = UpperArticleBound("A");
  EXPECT_EQ(bound, "A" + std::string(15, 'z'));
  for (const char* inside : {"A", "A100", "AZZ"}) EXPECT_LE(std::string(inside), bound) << inside;
  EXPECT_GT(std::string("B"), bound);
}

TEST(BookingRules, SearchCodeConditionsQuoteTheirCodes) {
  const struct {
    const char* from;
    const char* to;
    const char* condition;
  } cases[] = {
      {"M\xDC", "MZ", "(AK_D_SUCHKODE >= 'M\xDC' and AK_D_SUCHKODE <= 'MZzzzzzzzz')"},
      {"!", "", "(AK_D_SUCHKODE >= '!')"},
      {"", "MZ", "(AK_D_SUCHKODE <= 'MZzzzzzzzz')"},
      {"O'", "", "(AK_D_SUCHKODE >= 'O''')"},
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchCodeCondition(c.from, c.to), c.condition) << c.from << "|" << c.to;
}

TEST(BookingRules, TheClosingDialogProposesTheEndOfThisYearAndTheStartOfTheNext) {
  for (const char* today : {"15.06.2024", "31.12.2024", "01.01.2024"}) {
    EXPECT_EQ(ClosingDateProposal(today), "31.12.2024") << today;
    EXPECT_EQ(OpeningDateProposal(today), "01.01.2025") << today;
  }
  EXPECT_EQ(ClosingLabel("31.12.2025"), "Inventurabschlu\xDF" "buchung 31.12.2025");
  EXPECT_EQ(OpeningLabel("01.01.2026"), "Inventurer\xF6" "ffnungsbuchung 01.01.2026");
  EXPECT_EQ(OpeningRowName("01.01.2026"), "Inventurer\xF6" "ffnungsbuchng 01.01.2026");
  // The opening row's name fills the 35 characters of the name field, the closing's takes 34.
  EXPECT_EQ(OpeningRowName("01.01.2026").size(), 35u);
  EXPECT_EQ(ClosingRowName("31.12.2025").size(), 34u);
}

TEST(BookingRules, DateAndMonthKeys) {
  EXPECT_EQ(DateKey("01.03.2026"), 20260301);
  EXPECT_EQ(DateKey(""), 0);
  EXPECT_EQ(MonthKey("01.03.2026"), "03.2026   ");
  EXPECT_EQ(MonthKey(""), "          ");
  EXPECT_EQ(EarliestDate({"02.03.2026", "01.03.2026", "05.01.2027"}), "01.03.2026");
  // Only dates below 31.12.2099 count; an empty date wins, so every article starts at 0.
  EXPECT_EQ(EarliestDate({"31.12.2099"}), "");
  EXPECT_EQ(EarliestDate({"01.03.2026", ""}), "");
}

TEST(BookingRules, ARunAcrossMidnightTakesItsRealTime) {
  EXPECT_EQ(ElapsedSeconds(100, 160), 60);
  EXPECT_EQ(ElapsedSeconds(86390, 5), 15);
  EXPECT_EQ(ElapsedSeconds(7, 7), 0);
}

TEST(BookingRules, PurchaseValuesPerPriceUnit) {
  EXPECT_DOUBLE_EQ(PurchaseValue(250, "H", 12.0), 30.0);
  EXPECT_DOUBLE_EQ(PurchaseValue(0, "E", 2.5), 2.5);
  EXPECT_DOUBLE_EQ(PurchaseValue(500, "T", 8.0), 4.0);
  EXPECT_DOUBLE_EQ(PurchaseValue(-3, "E", 2.0), -6.0);
}

}  // namespace
