/*
 * Covers the calculations behind saving a document: discounts and line sums, position keys and
 * renumbering, customer turnover, and lookups by currency, month or account. The functions take
 * plain values and return a result, apart from the discount shift, which changes its array in
 * place. Where no answer exists, the result is an empty optional, a null pointer or 0, depending
 * on the function, and the tests pin which one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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

// The limit applies to the whole key with slash and mark. Eleven digits, a slash, "12" and "Z"
// make 15 and fit; one digit more makes 16 and gives no key instead of a shortened one, which
// could match another position.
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
  // Percentages, taken off one after the other, not added up.
  double discounts[3];
  double sum;
};

// H divides the quantity by 100 and T by 1000; another unit counts singly. 250 H at 12 is 2.5 * 12
// = 30, less 10% is 27, less 5% is 25.65. A quantity of 0 is charged as 1, and a negative one
// gives a negative sum.
TEST(DocumentRules, APositionSumIsQuantityPerPriceUnitTimesPriceLessEachDiscountInTurn) {
  const SumCase cases[] = {{250, "H", 40, {0, 0, 0}, 100},  {250, "T", 40, {0, 0, 0}, 10},
                           {1, "E", 200, {10, 0, 5}, 171},  {0, "E", 10, {0, 0, 0}, 10},
                           {250, "H", 12, {10, 5, 0}, 25.65}, {3, "X", 2.5, {0, 0, 0}, 7.5},
                           {-2, "E", 5, {0, 0, 0}, -10}};
  for (const SumCase& c : cases)
    EXPECT_NEAR(PositionSumUnrounded(c.quantity, c.unit, c.price, c.discounts), c.sum, 1e-9) << c.quantity << c.unit;
}

TEST(DocumentRules, TheThirdDiscountMovesIntoAnEmptySecondAfterRounding) {
  // The caller supplies the rounding, so the rule itself fixes no number of places.
  const auto cents = [](double x) { return std::floor(x * 100 + 0.5) / 100; };
  double d[3] = {0, 0, 7};
  ShiftDiscounts(d, cents);
  EXPECT_EQ(d[1], 7);
  EXPECT_EQ(d[2], 0);
  // 0.001 rounds to 0, which makes the second place free for the 3. Without rounding first it
  // would count as a discount and block the move.
  double e[3] = {10.004, 0.001, 3};
  ShiftDiscounts(e, cents);
  EXPECT_EQ(e[0], 10);
  EXPECT_EQ(e[1], 3);
  EXPECT_EQ(e[2], 0);
}

// Each move must land on a number that is already free. After deleting 2, position 3 goes to 2
// before 4 goes to 3; before an insert at 2, position 4 goes to 5 first. The reverse order would
// run into a position not yet moved.
TEST(DocumentRules, RenumberingMovesUpwardAfterADeleteAndDownwardBeforeAnInsert) {
  const std::vector<Move> deleted = MovesAfterDelete(2, 4);
  // ASSERT stops the test here, since the indexes below would read past a shorter list.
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

// A budget that moves does so by the turnover with the opposite sign.
struct TurnoverCase {
  int group, kind;
  double before, now;
  bool deliveryNoteKeepsBudget;
  double turnover, budget;
};

// A document read with 100 and saved with 120 (group 2) adds 20 and takes 20 from the budget
// (500 becomes 480); the same cancelled takes back its 100. Quotations (group 4) and the other
// groups move nothing; a delivery note keeps the budget only with its letter.
TEST(DocumentRules, TheCustomersTurnoverMovesByTheChangeOfTheTotal) {
  // Kind 17 looks only at the earlier total: 100 before and 100 now would be a change of 0, yet
  // the row expects -100.
  const TurnoverCase cases[] = {
      {2, 3, 100, 120, false, 20, -20},  {1, 1, 0, 250, false, 250, -250}, {3, 5, 120, 120, false, 0, 0},
      {7, 20, 50, 30, false, -20, 20},   {5, 17, 100, 100, false, -100, 100}, {4, 10, 100, 300, false, 0, 0},
      {6, 18, 0, 80, false, 0, 0},       {2, 9, 10, 40, true, 30, 0},         {2, 9, 10, 40, false, 30, -30},
      {2, 17, 100, 100, false, -100, 100}};
  for (const TurnoverCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.kind));
    const CustomerChange change = TurnoverChange(c.group, c.kind, c.before, c.now, c.deliveryNoteKeepsBudget);
    EXPECT_EQ(change.turnover, c.turnover);
    EXPECT_EQ(change.budget, c.budget);
  }
}

TEST(DocumentRules, TwelveCurrenciesHaveTheirRateFieldAndNoOtherText) {
  const std::pair<const char*, const char*> cases[] = {
      {"DM", "PROTAB_ZAHL1"},  {"SFR", "PROTAB_ZAHL2"},  {"FF", "PROTAB_ZAHL3"},     {"US$", "PROTAB_ZAHL4"},
      {"LIR", "PROTAB_ZAHL5"}, {"GB£", "PROTAB_ZAHL6"},  {"HK$", "PROTAB_ZAHL7"},    {"HFL", "PROTAB_ZAHL8"},
      {"BFRS", "PROTAB_ZAHL9"}, {"ÖS", "PROTAB_ZAHL10"}, {"EUR", "PROTAB_ZAHL11"},  {"YEN", "PROTAB_ZAHL12"}};
  for (const auto& [currency, field] : cases) EXPECT_STREQ(CurrencyRateField(currency), field) << currency;
  // The match is exact in case and length, and an unknown currency gives a null pointer, which a
  // caller must check before using it as a field name.
  for (const char* other : {"", "eur", "EUR ", "CHF", "US"}) EXPECT_EQ(CurrencyRateField(other), nullptr) << other;
}

// Only the month counts, not the year: 15.03.2004 and 10.03.2005 are in the same month.
TEST(DocumentRules, TheMonthOfADateIsItsFourthAndFifthCharacter) {
  // In "1.4.2004" those two characters are ".2", and "31.0" has no fifth one; both give 0, which
  // is no month.
  const std::pair<const char*, int> cases[] = {{"15.03.2004", 3}, {"10.03.2005", 3}, {"01.12.2026", 12},
                                               {"1.4.2004", 0},   {"", 0},            {"31.0", 0}};
  for (const auto& [date, month] : cases) EXPECT_EQ(MonthOf(date), month) << date;
}

// A browse over "MEI" runs on through "MEIER" and "MEI" itself and ends at "MAI" or "ME".
TEST(DocumentRules, ASearchCodeContinuesABrowseWhileItBeginsWithTheBrowsedCode) {
  // Case counts, and an empty browse code is the beginning of every code, so such a browse is
  // never ended by this rule.
  const struct {
    const char* code;
    const char* browse;
    bool continues;
  } cases[] = {{"MEIER", "MEI", true}, {"MEI", "MEI", true},  {"MEISTER", "MEI", true}, {"MAIER", "MEI", false},
               {"ME", "MEI", false},   {"mei", "MEI", false}, {"", "MEI", false},       {"MEIER", "", true}};
  for (const auto& c : cases) EXPECT_EQ(SearchCodeContinues(c.code, c.browse), c.continues) << c.code << " " << c.browse;
}

// The account is cut to its whole part and must reach 1: 10001.9 gives 10001, 0.9 gives the
// customer number. NaN has to be caught before the conversion, because turning it into an integer
// is undefined.
TEST(DocumentRules, TheCustomerAccountIsTheWholeAccountNumberOrElseTheCustomerNumber) {
  const struct {
    double account;
    long long customer;
    long long expected;
  } cases[] = {{10001, 4711, 10001}, {10001.9, 4711, 10001}, {1, 4711, 1}, {0.9, 4711, 4711}, {0, 4711, 4711},
               {-5, 4711, 4711},     {std::nan(""), 4711, 4711}};
  for (const auto& c : cases) EXPECT_EQ(CustomerAccount(c.account, c.customer), c.expected) << c.account;
}

// A representative with 5 percent and a customer with 7 give 7; a customer with 0 gives 5.
TEST(DocumentRules, TheCustomersPercentageWinsOverTheRepresentatives) {
  // No percentage at all stays different from 0 percent: an empty row with customer 0 remains
  // empty, while a row of 0 gives 0. A negative customer value counts as none.
  const struct {
    std::optional<double> row;
    double customer;
    std::optional<double> expected;
  } cases[] = {{5, 7, 7}, {5, 0, 5}, {5, -2, 5}, {std::nullopt, 7, 7}, {std::nullopt, 0, std::nullopt}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(RepresentativePercent(c.row, c.customer), c.expected) << c.customer;
}

}  // namespace
