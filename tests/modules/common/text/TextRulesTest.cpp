// The rules of the shared text, number and date procedures, case by case; the procedures
// themselves run in tests/modules/common/library through a program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "base/NumberText.h"
#include "core/ArithmeticServices.h"
#include "library/TextRules.h"

namespace {

using namespace kvmod::text;

// ClassVerdict answers with the input itself when the text belongs to the class and with no value
// otherwise, so each row names just the outcome. Some characters sit in two classes: the blank and
// \xdf pass both Gross and Klein, while Sonder refuses the blank. The two last Zahlen rows hold
// the length rule: "12" is made of digits and is still refused, as is the empty text.
TEST(TextRules, CharacterClasses) {
  struct Case {
    CharClass charClass;
    const char* in;
    bool kept;
  };
  const Case cases[] = {
      {CharClass::Gross, " ", true},      {CharClass::Gross, "A", true},     {CharClass::Gross, "Z", true},
      {CharClass::Gross, "\xdf", true},   {CharClass::Gross, "\xdc", true},  {CharClass::Gross, "\xd6", true},
      {CharClass::Gross, "\xc4", true},   {CharClass::Gross, "a", false},    {CharClass::Gross, "\xe4", false},
      {CharClass::Klein, " ", true},      {CharClass::Klein, "z", true},     {CharClass::Klein, "\xfc", true},
      {CharClass::Klein, "\xdf", true},   {CharClass::Klein, "Z", false},    {CharClass::Sonder, "\xb5", true},
      {CharClass::Sonder, "\xb2", true},  {CharClass::Sonder, "'", true},    {CharClass::Sonder, "\"", false},
      {CharClass::Sonder, "$", false},    {CharClass::Sonder, "\\", false},  {CharClass::Sonder, "\t", false},
      {CharClass::Sonder, " ", false},    {CharClass::Zahlen, "0", true},    {CharClass::Zahlen, "9", true},
      {CharClass::Zahlen, "a", false},    {CharClass::Zahlen, "12", false},  {CharClass::Zahlen, "", false},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> verdict = ClassVerdict(c.charClass, c.in);
    EXPECT_EQ(verdict.has_value(), c.kept) << '"' << c.in << '"';
    if (verdict) {
      EXPECT_EQ(*verdict, c.in);
    }
  }
}

// The filters treat the separators differently. Sqlzahl drops points and turns the comma into a
// point, so -1.234,5 becomes -1234.5; Punktinkomma turns the point into a comma and leaves 1,234,5
// with two of them. Gleitkommazahl loses the minus sign. Reinezahl keeps digits up to nine: 12 34
// 56 78 90 12 has twelve and ends as 123456789, and a leading zero stays, as in 05. Where no digit
// is left, the rows expect "0" and not an empty text.
TEST(TextRules, NumberFilters) {
  struct Case {
    NumberFilter filter;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {NumberFilter::Sqlzahl, "-1.234,5", "-1234.5"},
      {NumberFilter::Sqlzahl, "1.234,50", "1234.50"},
      {NumberFilter::Nurzahl, "a1.2,3", "1.2,3"},
      {NumberFilter::Nurzahl, "", "0"},
      {NumberFilter::Nurzahl, "abc", "0"},
      {NumberFilter::Nurzahl, ".", "0"},
      {NumberFilter::Gleitkommazahl, ".", "0"},
      {NumberFilter::Gleitkommazahl, ",", "0"},
      {NumberFilter::Gleitkommazahl, "1.5", "1,5"},
      {NumberFilter::Gleitkommazahl, "-1,5 EUR", "1,5"},
      {NumberFilter::Punktinkomma, "1.234,5", "1,234,5"},
      {NumberFilter::Reinezahl, "12 34 56 78 90 12", "123456789"},
      {NumberFilter::Reinezahl, "ab", "0"},
      {NumberFilter::Reinezahl, "", "0"},
      {NumberFilter::Reinezahl, "-0,5", "05"},
      {NumberFilter::Sqlzahl, "..", "0"},
      {NumberFilter::Sqlzahl, ",", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterNumber(c.filter, c.in), c.out) << '"' << c.in << '"';
}

// Unlike FilterNumber with Reinezahl, which gives "0" for a text without digits, this variant
// gives an empty text for "x". A caller must therefore tell an empty result from no result: the
// latter comes from the empty input.
TEST(TextRules, ReineZahlLeavesUniversalAlphaAloneOnlyForAnEmptyText) {
  EXPECT_EQ(ReineZahlUniversal("12 34 56 78 90 12"), std::optional<std::string>("123456789"));
  EXPECT_EQ(ReineZahlUniversal("x"), std::optional<std::string>(""));
  EXPECT_EQ(ReineZahlUniversal(""), std::nullopt);
}

TEST(TextRules, LetterFilters) {
  // "Müller-Lüd 5a" as the string manager upper-cases it.
  const std::string upper = "M\xdcLLER-L\xdc" "D 5A";
  // Nurbuchstaben drops the hyphen but keeps the digit and the blank; Reinebuchstaben below drops
  // the digit too. The literals are split after \xdc and \xfc because a hex escape takes every hex
  // digit that follows, and the D or d would become part of it.
  EXPECT_EQ(FilterLetters(LetterFilter::Nurbuchstaben, upper), "M\xdcLLERL\xdc" "D 5A");
  EXPECT_EQ(FilterLetters(LetterFilter::Reinebuchstaben, upper), "M\xdcLLERL\xdc" "D A");
  EXPECT_EQ(FilterLetters(LetterFilter::Nurascii, "M\xfcller-\"L\xfc" "d\" 5a\t$"), "M\xfcller-L\xfc" "d 5a");
  EXPECT_EQ(FilterLetters(LetterFilter::Reinebuchstaben, ""), "");
}

// Both procedures work on the characters and not on a number: they cut after the first comma and
// fill up with zeros, so 5,129 gives 5,12 without rounding. A second comma counts as a decimal
// place, which makes 1,2,3 into "1,2,", and abc passes unchecked as abc,00. The empty text gets a
// leading 0, the lone comma does not.
TEST(TextRules, TwoAndOneDecimals) {
  struct Case {
    const char* in;
    const char* two;
    const char* one;
  };
  const Case cases[] = {
      {"5", "5,00", "5,0"},     {"5,", "5,00", "5,0"},   {"5,5", "5,50", "5,5"},   {"5,129", "5,12", "5,1"},
      {"", "0,00", "0,0"},      {"5,12", "5,12", "5,1"}, {"-2,5", "-2,50", "-2,5"}, {",", ",00", ",0"},
      {"1,2,3", "1,2,", "1,2"}, {"abc", "abc,00", "abc,0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZahlText(c.in), c.two) << '"' << c.in << '"';
    EXPECT_EQ(ZahlText1(c.in), c.one) << '"' << c.in << '"';
  }
}

TEST(TextRules, RoundingBelowAndAbove21000000) {
  const auto round = [](double x) { return std::round(x); };
  struct Case {
    double in;
    double out;
    // True where the amount must be taken from its two-decimal text instead of from the rounding.
    bool readBack;
  };
  const Case cases[] = {
      {12.3456, 12.35, false},   {0.000004, 0.0, false}, {-0.000004, 0.0, false},
      {-2.5, -2.5, false},       {21000000.0, 21000000.0, false}, {21000000.129, 21000000.129, true},
      {20999999.996, 21000000.0, false},
  };
  for (const Case& c : cases) {
    // RundeBetrag takes the rounding to whole numbers as an argument. No row puts an exact half
    // before it (12.3456 becomes 1234.56 hundredths), so the way std::round treats halves does not
    // matter here. The limit is tested on the rounded amount: 20999999.996 becomes 21000000.0,
    // which is not above it.
    const double rounded = RundeBetrag(c.in, round);
    EXPECT_DOUBLE_EQ(rounded, c.out) << c.in;
    EXPECT_EQ(BetragAusText(rounded), c.readBack) << c.in;
  }
  // Above 21000000 the two-decimal text cuts: 21000000,129 is 21000000,12.
  EXPECT_EQ(ZahlText("21000000,129"), "21000000,12");
}

// gl_zahlrunden as the run-time works it: its Round service, and above 21000000 the amount read
// back from its two-decimal number text; none when the text decides.
struct RunTimeRounding {
  double amount;
  bool readBack;
};
RunTimeRounding ThroughTheRunTime(double x) {
  double rounded = RundeBetrag(x, kv::services::Round);
  if (!BetragAusText(rounded)) return {rounded, false};
  long double back = 0;
  // EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
  // function that returns one.
  EXPECT_TRUE(base::TryStrToFloat(ZahlText(base::FloatToStr(rounded)), back)) << x;
  return {static_cast<double>(back), true};
}

// Stricter than ==, which takes 0.0 and -0.0 as equal; here a lost sign of zero counts as a
// difference.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectRoundedAsTheRunTime(double x) {
  const RunTimeRounding old = ThroughTheRunTime(x);
  const std::optional<double> here = RundeBetragHier(x);
  // RundeBetragHier must decline exactly the amounts that the text decides. A failing ASSERT
  // leaves this helper and not the test that called it, so a loop around it goes on unless it asks
  // for failures itself.
  ASSERT_EQ(here.has_value(), !old.readBack) << x;
  if (here) {
    EXPECT_TRUE(SameBits(*here, old.amount)) << x << ": " << *here << " against " << old.amount;
  }
}

TEST(TextRules, RoundWorkedHereGivesTheRunTimesBits) {
  const double inf = std::numeric_limits<double>::infinity();
  // Chosen where rounding tricks break: 0.49999999999999994 is the largest double below 0.5, and
  // adding 0.5 to it gives 1. 4503599627370495.5 is the largest double that still has a half, and
  // 1e300 fits no 64-bit integer.
  const double cases[] = {0.5,  1.5,   2.5,    -0.5,  -1.5,  -2.5,   0.49999999999999994, -0.49999999999999994,
                          0.0,  -0.0,  1e300,  -1e300, 4503599627370495.5, -4503599627370495.5, 9007199254740993.0,
                          inf,  -inf,  1234.5, -1234.5, 0.51, -0.51, 2.4999, -2.5001};
  for (const double x : cases) EXPECT_TRUE(SameBits(RundeWieLaufzeit(x), kv::services::Round(x))) << x;
  // NaN has many bit patterns, so it is tested by its kind and not by SameBits.
  EXPECT_TRUE(std::isnan(RundeWieLaufzeit(std::nan(""))));
}

TEST(TextRules, AmountsRoundedHereAsTheRunTimeRoundsThem) {
  // Half cents both ways, the ones binary fractions miss (1.005 is 1.00499…), the bounds
  // near 0 and 21000000, and the amounts the text decides.
  const double cases[] = {0.005,        0.015,       1.005,         2.675,        -0.005,        -0.015,
                          -1.005,       -2.675,      12.3456,       -12.3456,     0.000004,      -0.000004,
                          0.00001,      -0.00001,    0.000011,      20999999.996, 20999999.994,  21000000.0,
                          21000000.129, -21000000.129, 99999999.999, -99999999.999, 1e14,        -2.5,
                          2.5,          0.125,       -0.125,        1e-300};
  for (const double x : cases) ExpectRoundedAsTheRunTime(x);
  // A price increase's amounts: prices 0.00 .. 300.00 and their negatives by the usual percentages.
  for (const double percent : {10.0, -10.0, 7.5, 19.0, 3.33, -33.333, 100.0, -100.0}) {
    SCOPED_TRACE(percent);
    // Counting in whole cents keeps the steps exact; adding 0.01 each time would pile up errors.
    // The loop makes 60001 prices for each percentage, and their amounts stay within 600, so they
    // all take the rounding path and never the text.
    for (int cents = -30000; cents <= 30000; ++cents) {
      const double price = cents / 100.0;
      // At -100 percent a negative price gives -0.0, so the sign of zero is compared as well.
      ExpectRoundedAsTheRunTime(price / 100 * (100 + percent));
      // Without this stop one wrong rule could report a failure for hundreds of thousands of
      // amounts.
      if (HasFailure()) return;
    }
  }
}

TEST(TextRules, Blanks) {
  EXPECT_EQ(OhneLeerzeichen(" A B  "), "AB");
  struct Case {
    std::optional<std::string> settings;
    const char* out;
  };
  const Case cases[] = {
      {std::string("JN"), "A B"}, {std::string("NJ"), "AB"}, {std::string(""), "AB"},
      {std::string("N"), "AB"},   {std::nullopt, "AB"},
  };
  // The place of the J counts: JN keeps the blank, NJ does not. Missing settings act like empty
  // ones, and the "-" tells the two apart in a failure message.
  for (const Case& c : cases) EXPECT_EQ(EntferneLeerzeichen("A B", c.settings), c.out) << c.settings.value_or("-");
}

TEST(TextRules, DateCheck) {
  struct Case {
    const char* in;
    bool valid;
    const char* universal;
  };
  const Case cases[] = {
      {"24.12.1999", true, "1999"}, {"24.12.99", false, "99"},    {"32.01.2000", false, "2000"},
      {"01.13.2000", false, "2000"}, {"01.01.2051", false, "2051"}, {"01.01.1949", false, "1949"},
      {"01.01.1950", true, "1950"}, {"31.12.2050", true, "2050"},
      // The day is not held to its month, and each part counts by its digits alone.
      {"31.02.2004", true, "2004"}, {"31.04.2001", true, "2001"}, {"29.02.2001", true, "2001"},
      {"1x.1y.2000", true, "2000"}, {" 1.01.2000", true, "2000"}, {"  .01.2000", false, "2000"},
      {"00.01.2000", false, "2000"}, {"01.00.2000", false, "2000"}, {"01-01-2000", false, "2000"},
      {"", false, ""}, {"01.01.20 0", false, "200"}, {"01.01.2004 12:00", false, "2004"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DatumPruefen(c.in), c.valid ? "" : "FEHLER") << '"' << c.in << '"';
    // The universal value holds the digits of the year part whether or not the date is valid:
    // 01.01.20 0 is refused and still leaves 200. For an empty date it is an empty text, not a
    // missing value.
    EXPECT_EQ(DatumPruefenUniversal(c.in), std::optional<std::string>(c.universal)) << '"' << c.in << '"';
  }
}

// The search first fills a one-digit month to two digits, then takes the two characters before it
// as the day. So 3.1.2003 after "am " is found as " 3.01.2003", blank included. A missing year
// comes back as two blanks, as "12.9." shows, and month 13 is not found at all.
TEST(TextRules, DateSearch) {
  struct Case {
    const char* in;
    const char* normalised;
    const char* found;
  };
  const Case cases[] = {
      {"Lieferung am 13.1.2003", "Lieferung am 13.01.2003", "13.01.2003"},
      {"am 3.1.2003", "am 3.01.2003", " 3.01.2003"},
      {"am 13.01.03", "am 13.01.03", "13.01.03"},
      {"ohne Datum", "ohne Datum", ""},
      {"", "", ""},
      // The month at position 1 or 2 has no day before it.
      {".01.2003", ".01.2003", ""},
      {"1.01.2003", "1.01.2003", ""},
      {"1.01.2003 bis 12.02.2004", "1.01.2003 bis 12.02.2004", "12.02.2004"},
      // Several months: the leftmost.
      {"vom 12.05.1999 bis 01.02.2000", "vom 12.05.1999 bis 01.02.2000", "12.05.1999"},
      {"bis 01.02.2000 vom 12.05.1999", "bis 01.02.2000 vom 12.05.1999", "01.02.2000"},
      {"12.9.", "12.09.", "12.09.  "},
      {"Nr. 5.13.2000", "Nr. 5.13.2000", ""},
      {"31.12.1999", "31.12.1999", "31.12.1999"},
  };
  for (const Case& c : cases) {
    const DateSearch search = SucheDatum(c.in);
    EXPECT_EQ(search.normalised, c.normalised) << '"' << c.in << '"';
    EXPECT_EQ(search.found, c.found) << '"' << c.in << '"';
  }
}

}  // namespace
