// The payment target read out of the terms: the net term after a discount term, a single term
// without a percentage, none, in German and Dutch.
#include <gtest/gtest.h>

#include <string>

#include "library/document/PaymentTarget.h"

namespace {

using namespace kvmod::document;

// A result of 0 means payment at once as well as no target found. A lone term with a percentage
// gives 0, but of 10, 20 and 30 days the second term is taken, although it has a percentage too.
// The day word matches in any case and inside "Tagen".
TEST(PaymentTarget, TheTermsGiveTheirTargetInDays) {
  struct Case {
    const char* terms;
    int days;
  } const cases[] = {
      {"8 Tage 2% Skonto, 30 Tage netto", 30},
      {"14 Tage 2% Skonto, 30 Tage netto", 30},
      {"30 Tage netto", 30},
      {"netto 45 Tage", 45},
      {"sofort netto", 0},
      {"14 Tage 2% Skonto", 0},
      {"8Tage netto", 8},
      {"30 TAGE NETTO", 30},
      {"30 tage netto", 30},
      {"10 Tage 3%, 20 Tage 2%, 30 Tage netto", 20},
      {"Tage netto", 0},
      {"", 0},
      {"Zahlbar innerhalb von 60 Tagen ohne Abzug", 60},
      {"Zahlung per Bankeinzug am 30.06.2005", 0},
      {"8 Tage 2% Skonto, danach netto ohne Abzug bis zum Monatsende; Verzugszinsen nach 30 Tage", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PaymentTargetDays(c.terms, kDayWord), c.days) << c.terms;
}

// The caller has to pick the day word by language first: the German word finds nothing in "30
// dagen netto" and gives 0. An empty language falls back to German.
TEST(PaymentTarget, DutchTermsUseTheirOwnDayWord) {
  EXPECT_EQ(PaymentTargetDays("30 dagen netto", kDutchDayWord), 30);
  EXPECT_EQ(PaymentTargetDays("8 dagen 2% korting, 30 dagen netto", kDutchDayWord), 30);
  EXPECT_EQ(PaymentTargetDays("30 dagen netto", kDayWord), 0);
  EXPECT_EQ(DayWordOf("Niederlande"), kDutchDayWord);
  EXPECT_EQ(DayWordOf("Deutsch"), kDayWord);
  EXPECT_EQ(DayWordOf(""), kDayWord);
}

// The term ends exactly at the hundredth character; the short texts put the number, or the day
// word itself, at the very start.
TEST(PaymentTarget, LongTermsAreReadWithoutRunningPastTheirEnd) {
  const std::string terms = std::string(92, 'x') + " 30 Tage";
  ASSERT_EQ(terms.size(), 100u);
  EXPECT_EQ(PaymentTargetDays(terms, kDayWord), 30);
  EXPECT_EQ(PaymentTargetDays("1 Tage", kDayWord), 1);
  EXPECT_EQ(PaymentTargetDays("Tage", kDayWord), 0);
}

}  // namespace
