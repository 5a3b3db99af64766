// The rules of the document journals: columns per group and form number, stepped-over kinds,
// the booking journal's gross discount and amount paid, gross-profit percentages with their
// zero divisors, the open-items kind texts, the screen journal's groups and the order fields.
#include <gtest/gtest.h>

#include <array>

#include "library/lists/JournalRules.h"

namespace {

using namespace kvlib::lists;

// Each flag is decided by itself, so several can be set at once. In these rows the group decides
// the first column (1) and the third (3), while the kind decides the second (4, 9, 12, 15) and the
// fourth (7).
TEST(JournalRules, DocumentJournalColumnsAreIndependent) {
  struct Case {
    int group, kind;
    std::array<bool, 4> columns;
  } const cases[] = {
      {3, 4, {false, true, true, false}},   // a paid invoice with delivery note: invoices and paid
      {2, 5, {false, false, false, false}}, // open, form 5: no column
      {1, 1, {true, false, false, false}},  // a running order
      {2, 7, {false, false, false, true}},  // the second dunning letter
      {1, 9, {true, true, false, false}},   // a delivery note among the running orders
      {2, 15, {false, true, false, false}}, {3, 12, {false, true, true, false}}, {2, 10, {false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentJournalColumns(c.group, c.kind), c.columns) << c.group << "/" << c.kind;
}

// Column 0 is a real column, so kinds outside 14 to 16 are answered with -1.
TEST(JournalRules, AgencyColumnsAndSteppedOverKinds) {
  EXPECT_EQ(AgencyJournalColumn(14), 0);
  EXPECT_EQ(AgencyJournalColumn(15), 1);
  EXPECT_EQ(AgencyJournalColumn(16), 2);
  EXPECT_EQ(AgencyJournalColumn(13), -1);
  EXPECT_EQ(AgencyJournalColumn(17), -1);
  for (int kind = 0; kind <= 21; ++kind) EXPECT_EQ(SteppedOverInInvoiceJournals(kind), kind == 9 || kind == 19) << kind;
}

// The discount is scaled from net to gross: 2 * 119 / 100 = 2.38. Only the first argument 3 gives
// an amount paid, the gross less that discount: 119 - 2.38 = 116.62.
TEST(JournalRules, BookingJournalDiscountAndPaidAmount) {
  EXPECT_DOUBLE_EQ(GrossDiscount(2, 119, 100), 2.38);
  EXPECT_DOUBLE_EQ(GrossDiscount(0, 119, 100), 0);
  // A document of net 0 divides by nothing.
  EXPECT_DOUBLE_EQ(GrossDiscount(5, 119, 0), 0);
  EXPECT_DOUBLE_EQ(AmountPaid(3, 119, 2.38), 116.62);
  EXPECT_DOUBLE_EQ(AmountPaid(2, 119, 2.38), 0);
  EXPECT_DOUBLE_EQ(AmountPaid(1, 119, 0), 0);
}

// Markup is the profit on the cost, 400 / 600, and margin the profit on the sales, 400 / 1000.
// Where the divisor is zero the percentage is 0, while the other one is still worked out: sales of
// 0 at a cost of 50 give a markup of -100.
TEST(JournalRules, GrossProfitPercentagesAndZeroDivisors) {
  const GrossProfitFigures f = DocumentGrossProfit(1000, 600, 0);
  EXPECT_DOUBLE_EQ(f.grossProfit, 400);
  EXPECT_NEAR(f.markup, 66.6667, 1e-4);
  EXPECT_DOUBLE_EQ(f.margin, 40);
  const GrossProfitFigures noCost = DocumentGrossProfit(500, 0, 0);
  EXPECT_DOUBLE_EQ(noCost.grossProfit, 500);
  EXPECT_DOUBLE_EQ(noCost.markup, 0);
  EXPECT_DOUBLE_EQ(noCost.margin, 100);
  const GrossProfitFigures noSales = DocumentGrossProfit(0, 50, 0);
  EXPECT_DOUBLE_EQ(noSales.margin, 0);
  EXPECT_DOUBLE_EQ(noSales.markup, -100);
  // The second argument is the gross profit here, not the cost. The cost follows as 1500 - 500 =
  // 1000, so the markup is 50; with 100 and 100 the cost is 0 and so is the markup.
  const GrossProfitFigures totals = TotalsGrossProfit(1500, 500);
  EXPECT_DOUBLE_EQ(totals.markup, 50);
  EXPECT_NEAR(totals.margin, 33.3333, 1e-4);
  EXPECT_DOUBLE_EQ(TotalsGrossProfit(0, 0).margin, 0);
  EXPECT_DOUBLE_EQ(TotalsGrossProfit(100, 100).markup, 0);
}

TEST(JournalRules, OpenItemKindTexts) {
  struct Case {
    int kind;
    const char* text;
  } const cases[] = {{3, "Rechnung"}, {4, "Rechnung"}, {5, "Rechnung"}, {6, "1.Mahnung"}, {7, "2.Mahnung"},
                     {8, "3.Mahnung"}, {9, "Lieferschein"}, {11, "Muster"}, {12, "Gutschrift"}, {15, "Vertretung"},
                     {16, "Rechnung"}};
  for (const Case& c : cases) EXPECT_EQ(OpenItemKindText(c.kind), c.text) << c.kind;
}

TEST(JournalRules, ScreenJournalGroups) {
  // The index is the kind, so the order of the entries matters and the loop below must end at 20.
  const int groups[21] = {0, 1, 1, 3, 3, 2, 5, 5, 5, 8, 0, 4, 6, 7, 9, 10, 11, 0, 0, 2, 8};
  for (int kind = 0; kind <= 20; ++kind) EXPECT_EQ(ScreenJournalGroup(kind), groups[kind]) << kind;
  // Kinds just outside the table fall into group 0, which kinds 0, 10, 17 and 18 share.
  EXPECT_EQ(ScreenJournalGroup(21), 0);
  EXPECT_EQ(ScreenJournalGroup(-1), 0);
}

// The result is the field's upper-case name, not the caller's text. The whole text must be a field
// name; with anything after it, or when empty, the answer is FA_D_DATUM.
TEST(JournalRules, OnlyDocumentFieldsOrderAJournal) {
  EXPECT_EQ(DocumentOrderField("FA_D_NUMMER"), "FA_D_NUMMER");
  EXPECT_EQ(DocumentOrderField("fa_d_kundennummer"), "FA_D_KUNDENNUMMER");
  EXPECT_EQ(DocumentOrderField("FA_D_POSAUFTRAGSNUMMER"), "FA_D_POSAUFTRAGSNUMMER");
  EXPECT_EQ(DocumentOrderField("FA_D_DATUM; delete from FA_DATEI"), "FA_D_DATUM");
  EXPECT_EQ(DocumentOrderField(""), "FA_D_DATUM");
}

// Day and month need two digits each, and the day must exist in its month: 29.02. passes in 2024,
// a leap year, and fails in 2026. A trailing blank is refused too.
TEST(JournalRules, OnlyRealDatesMakeASearchListCondition) {
  for (const char* good : {"15.03.2026", "29.02.2024", "31.12.1960", "01.01.1960"}) EXPECT_TRUE(ListDate(good)) << good;
  for (const char* bad : {"", "15.3.2026", "29.02.2026", "32.01.2026", "00.01.2026", "15.13.2026", "15.03.20'6",
                          "15-03-2026", "15.03.2026 ", "' or 1=1 --"})
    EXPECT_FALSE(ListDate(bad)) << bad;
}

// The text only has to begin with the phrase, in its exact case; a number after it is optional,
// but one letter short fails.
TEST(JournalRules, ClosingPositionTexts) {
  EXPECT_TRUE(ClosingPositionText("komplett erledigt mit Vorgang 815"));
  EXPECT_TRUE(ClosingPositionText("komplett erledigt mit Vorgang"));
  EXPECT_FALSE(ClosingPositionText("komplett erledigt mit Vorgan"));
  EXPECT_FALSE(ClosingPositionText("Komplett erledigt mit Vorgang"));
  EXPECT_FALSE(ClosingPositionText(""));
}

}  // namespace
