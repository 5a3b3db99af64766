/*
 * Tests what happens to a document's head while it is edited: reading typed numbers and dates,
 * proposing accounts, handling costs, offering a correction, switching the date and converting
 * amounts. Rounding and the account table are passed in as functions, so the rules run here
 * without stored settings. The last test steps the switches of a single position through their
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "library/document/DocumentRules.h"
#include "library/document/HeadRules.h"

namespace {

using namespace kvmod::document;

// Rounds to cents, halves away from zero; handed to the rules that return money.
double Round(double x) { return std::round(x * 100) / 100; }

struct NumberCase {
  const char* text;
  double value;
};

// Letters, a second separator or a number beyond a trillion read as 0, never as a part of them.
TEST(HeadRules, ATypedNumberTakesCommaOrPointAndReadsAnythingElseAsZero) {
  // A point before a comma is the exception to the second separator: "1.234,50" drops it as a
  // thousands mark and gives 1234.5, while "1,2.3" has them the other way round and gives 0. A
  // trillion itself is still accepted.
  const NumberCase cases[] = {{"10,5", 10.5},   {"10.6", 10.6},       {" 2 ", 2},         {"-3", -3},
                              {"+4,25", 4.25},  {"1.234,50", 1234.5}, {"0,05", 0.05},     {"", 0},
                              {"viel", 0},      {"12a", 0},           {"1,2,3", 0},       {"1,2.3", 0},
                              {"1e5", 0},       {",5", 0.5},          {"-", 0},           {"9999999999999", 0},
                              {"1000000000000", 1e12}};
  for (const NumberCase& c : cases) EXPECT_DOUBLE_EQ(TypedNumber(c.text), c.value) << c.text;
  EXPECT_EQ(TypedWholeNumber("10,9"), 10);
  // The fraction is cut towards zero, so -10,9 becomes -10 and not -11.
  EXPECT_EQ(TypedWholeNumber("-10,9"), -10);
}

// Day and month are checked against the calendar with its century rule: 2000 has a 29 February,
// 1900 has none. One trailing blank makes eleven characters and fails.
TEST(HeadRules, ADateIsTenCharactersOfARealDay) {
  for (const char* date : {"01.03.2006", "29.02.2004", "31.12.1999", "29.02.2000"}) EXPECT_TRUE(IsDate(date)) << date;
  for (const char* date : {"", "1.3.2006", "01.03.06", "31.02.2005", "29.02.1900", "00.01.2005", "01.13.2005",
                           "01-03-2006", "01.03.2006 ", "aa.bb.cccc"})
    EXPECT_FALSE(IsDate(date)) << date;
}

double Zahl(int n) { return 8000 + n + 0.9; }

// Invoices and dunning letters 1 and 2 take rows 8 to 10 and 22, credit notes 16 to 18 and 23,
// agency invoices 19 to 21 and 24; the third dunning letter and paid kinds none.
TEST(HeadRules, DefaultAccountsOnlyForTheirKindsWhileTheDocumentHasNone) {
  const Accounts none{0, 0, 0, 0};
  for (int kind : {3, 4, 6, 7, 11}) EXPECT_EQ(DefaultAccounts(kind, none, Zahl), (Accounts{8022, 8008, 8009, 8010})) << kind;
  EXPECT_EQ(DefaultAccounts(12, none, Zahl), (Accounts{8023, 8016, 8017, 8018}));
  EXPECT_EQ(DefaultAccounts(15, none, Zahl), (Accounts{8024, 8019, 8020, 8021}));
  for (int kind : {1, 2, 5, 8, 9, 10, 13, 14, 16, 17, 18, 19, 20}) EXPECT_EQ(DefaultAccounts(kind, none, Zahl), std::nullopt) << kind;
  // One account set in any place is enough to stop the proposal; here it is the third, with a
  // value of just 1.
  EXPECT_EQ(DefaultAccounts(3, Accounts{0, 0, 1, 0}, Zahl), std::nullopt);
  EXPECT_EQ(DefaultAccounts(3, Accounts{8400, 0, 0, 0}, Zahl), std::nullopt);
  // Below 1 in sum: a negative account lets the others be proposed, account 0 stays as it is.
  EXPECT_EQ(DefaultAccounts(3, Accounts{-5, 0, 0, 0}, Zahl), (Accounts{-5, 8008, 8009, 8010}));
}

TEST(HeadRules, HandlingCostsAreEightyTwoCentsAUnitAtLeastFour) {
  EXPECT_EQ(HandlingCosts(0.05, Round), std::nullopt);
  EXPECT_EQ(HandlingCosts(0.0999, Round), std::nullopt);
  EXPECT_EQ(HandlingCosts(-10, Round), std::nullopt);
  EXPECT_EQ(HandlingCosts(std::nan(""), Round), std::nullopt);
  EXPECT_DOUBLE_EQ(*HandlingCosts(0.1, Round), 4.0);
  EXPECT_DOUBLE_EQ(*HandlingCosts(2, Round), 4.0);
  EXPECT_DOUBLE_EQ(*HandlingCosts(10.5, Round), 8.2);
  EXPECT_DOUBLE_EQ(*HandlingCosts(10.6, Round), 9.02);
  EXPECT_DOUBLE_EQ(*HandlingCosts(100, Round), 82.0);
}

TEST(HeadRules, ACorrectionIsOfferedOnlyWithBothFlagsForALockedInvoice) {
  LockState paid{true, true, 3, 0, 5, "GESPERRT", "02.12.2005", "14.12.2005"};
  EXPECT_TRUE(CorrectionOffered(paid));
  for (bool flag22 : {false, true})
    for (bool flag26 : {false, true}) {
      LockState s = paid;
      s.flag22 = flag22;
      s.flag26 = flag26;
      EXPECT_EQ(CorrectionOffered(s), flag22 && flag26) << flag22 << flag26;
    }
  LockState unlocked = paid;
  // The date is in the current month, so without the search code nothing locks this invoice.
  unlocked.searchCode = "";
  EXPECT_FALSE(CorrectionOffered(unlocked));
  // An open invoice of an earlier month, read as an open one.
  LockState open{true, true, 2, 2, 3, "", "30.11.2005", "14.12.2005"};
  EXPECT_TRUE(CorrectionOffered(open));
  for (int kind : {4, 11, 12, 15}) {
    open.formNumber = kind;
    EXPECT_TRUE(CorrectionOffered(open)) << kind;
  }
  open.formNumber = 6;
  EXPECT_FALSE(CorrectionOffered(open));
  // The same object is used throughout, so each value is put back before the next is changed;
  // otherwise a refusal could come from the earlier change.
  open.formNumber = 3;
  open.groupBefore = 0;
  EXPECT_FALSE(CorrectionOffered(open));
  open.groupBefore = 2;
  open.date = "01.12.2005";
  EXPECT_FALSE(CorrectionOffered(open));
}

// A date in the current year goes to 1 January of the next, and from there back to today. A date
// in another year stays and gets no hint. The hint names what the next double click will do, not
// what has just happened.
TEST(HeadRules, TheDateToggleSwitchesBetweenTodayAndNextJanuary) {
  const DateToggle thisYear = ToggleWorkingDate("14.12.2026", "19.12.2026");
  EXPECT_EQ(thisYear.date, "01.01.2027");
  EXPECT_EQ(thisYear.hint, "Doppelklick = Vorgangsdatum auf das aktuelle Tagesdatum setzen.");
  const DateToggle back = ToggleWorkingDate(thisYear.date, "19.12.2026");
  EXPECT_EQ(back.date, "19.12.2026");
  EXPECT_EQ(back.hint, "Doppelklick = Vorgangsdatum auf Januar des nächsten Jahres setzen.");
  const DateToggle earlier = ToggleWorkingDate("14.12.2005", "19.12.2026");
  EXPECT_EQ(earlier.date, "14.12.2005");
  EXPECT_EQ(earlier.hint, "");
}

// With the same currency on both sides the amount is taken as DM at the fixed 1.95583: 100 gives
// 51.13. Otherwise it is divided by the rate, 100 / 0.8 = 125. A rate of 0 leaves the amount as
// typed, which avoids dividing by zero.
TEST(HeadRules, ATypedAmountIsTakenAsDmBetweenTwoEurosElseAsHouseCurrency) {
  const Converted dm = ConvertTyped(100, " VK-Preis", "EUR", "EUR", 1, Round);
  EXPECT_DOUBLE_EQ(dm.value, 51.13);
  EXPECT_EQ(dm.hint, " VK-Preis ist von DM in EUR umgerechnet worden. ");
  const Converted dollars = ConvertTyped(100, " EK-Preis", "EUR", "US$", 0.8, Round);
  EXPECT_DOUBLE_EQ(dollars.value, 125);
  EXPECT_EQ(dollars.hint, " EK-Preis ist von EUR in US$ umgerechnet worden. ");
  EXPECT_DOUBLE_EQ(ConvertTyped(100, " á Kontozahlung", "EUR", "SFR", 0, Round).value, 100);
}

}  // namespace

namespace {

struct SwitchCase {
  const char* field;
  const char* value;
  const char* next;
};

// An empty value enters a cycle at its first step. The stock switch has three steps, J, N and "-",
// the VAT switch returns from 3 to 0, and a field without a cycle, such as fa_d_posart, keeps its
// value.
TEST(PositionSwitches, EachSwitchStepsThroughItsCycleAndOtherValuesStay) {
  using kvmod::document::NextSwitch;
  const SwitchCase cases[] = {
      {"fa_d_posskonto", "", "J"},       {"fa_d_posskonto", "J", "N"},       {"fa_d_posskonto", "N", "J"},
      {"fa_d_poslieferschein", "", "J"}, {"fa_d_posprovision", "N", "J"},    {"fa_d_posprovision", "X", "X"},
      {"fa_d_posamlager", "", "J"},      {"fa_d_posamlager", "-", "J"},      {"fa_d_posamlager", "J", "N"},
      {"fa_d_posamlager", "N", "-"},     {"fa_d_pospreisgruppe", "", "E"},   {"fa_d_pospreisgruppe", "E", "H"},
      {"fa_d_pospreisgruppe", "H", "T"}, {"fa_d_pospreisgruppe", "T", "E"},  {"fa_d_pospreisgruppe", "X", "X"},
      {"fa_d_posmwst", "0", "1"},        {"fa_d_posmwst", "3", "0"},         {"fa_d_posmwst", "7", "7"},
      {"fa_d_posart", "J", "J"}};
  for (const SwitchCase& c : cases) EXPECT_EQ(NextSwitch(c.field, c.value), c.next) << c.field << " " << c.value;
}

}  // namespace
