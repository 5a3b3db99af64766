#include "core/ConversionServices.h"

#include <gtest/gtest.h>

#include <string>

#include "ServiceTestSupport.h"
#include "core/ServiceTable.h"

namespace {

using kvtest::S;

TEST(ConversionServices, NumbersAndTruthValuesToText) {
  kvtest::CleanServices clean;
  EXPECT_STREQ(S().FloatToStr(1.5), "1,5");
  EXPECT_STREQ(S().FloatToStr(-0.0001), "-0,0001");
  EXPECT_STREQ(S().FloatToStr(1e20), "1E20");
  EXPECT_STREQ(S().IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_STREQ(S().BoolToStr(0), "falsch");
  EXPECT_STREQ(S().BoolToStr(7), "wahr");
  EXPECT_STREQ(S().CharToStr(0x1E4), "\xe4");  // the low byte only
  EXPECT_STREQ(S().CharToStr('A'), "A");
}

TEST(ConversionServices, StrToIntRemovesEveryBlank) {
  kvtest::CleanServices clean;
  const struct {
    const char* text;
    int value;
  } cases[] = {{"   ", 0}, {"", 0}, {nullptr, 0}, {" 1 2 3 ", 123}, {"-42", -42}, {"$FF", 255}, {"$ff ff", 0xFFFF}};
  for (const auto& c : cases) EXPECT_EQ(S().StrToInt(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(ConversionServices, AFailedConversionFollowsTheProtocol) {
  kvtest::CleanServices clean;
  try {
    S().StrToInt("12a");
    FAIL() << "no exception";
  } catch (const kv4::ServiceError& e) {
    EXPECT_STREQ(e.what(), "'12a' ist kein g\xfcltiger Integerwert");
  }
  kv::SetHandleExceptions(true);
  EXPECT_EQ(S().StrToFloat("1.5"), 0.0);  // a period is no decimal separator
  EXPECT_EQ(kv::ExceptionMessage(), "'1.5' ist kein g\xfcltiger Gleitkommawert");
}

TEST(ConversionServices, StrToFloatReadsTheDecimalCommaWithoutBlanks) {
  kvtest::CleanServices clean;
  EXPECT_DOUBLE_EQ(S().StrToFloat(" 1 234,5 "), 1234.5);
  EXPECT_DOUBLE_EQ(S().StrToFloat("-0,25"), -0.25);
  EXPECT_EQ(S().StrToFloat("  "), 0.0);
  EXPECT_EQ(S().StrToFloat(nullptr), 0.0);
}

TEST(ConversionServices, StrToBoolKnowsWahrAndTrueInAnyCase) {
  kvtest::CleanServices clean;
  EXPECT_EQ(S().StrToBool("WAHR"), 1);
  EXPECT_EQ(S().StrToBool("True"), 1);
  EXPECT_EQ(S().StrToBool("wahr "), 0);
  EXPECT_EQ(S().StrToBool("ja"), 0);
  EXPECT_EQ(S().StrToBool(nullptr), 0);
}

TEST(ConversionServices, SubStrAlwaysGivesCountCharacters) {
  kvtest::CleanServices clean;
  const struct {
    const char* text;
    int from;
    int count;
    const char* result;
  } cases[] = {
      {"abc", 2, 5, "bc   "}, {"abc", 1, 2, "ab"}, {nullptr, 1, 3, "   "}, {"abc", 4, 2, "  "},
      {"abc", 2, 0, ""},      {"abc", 0, 2, "ab"}, {"abc", 3, -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(S().SubStr(c.text, c.from, c.count), c.result) << c.from << " " << c.count;
  }
}

TEST(ConversionServices, SetSubStrWritesOverThePaddedText) {
  kvtest::CleanServices clean;
  EXPECT_STREQ(S().SetSubStr(nullptr, "ab", 5, -1, "xy"), "ab  xy");
  EXPECT_STREQ(S().SetSubStr(nullptr, "abcdef", 2, 2, "XYZ"), "aXYdef");
  EXPECT_STREQ(S().SetSubStr(nullptr, nullptr, 1, 3, "abc"), "abc");
  // Outside the contract nothing is read or written out of bounds.
  EXPECT_STREQ(S().SetSubStr(nullptr, "abcdef", 0, 2, "XY"), "XYcdef");
  EXPECT_STREQ(S().SetSubStr(nullptr, "ab", 2, 4, "X"), "aX   ");
}

TEST(ConversionServices, SetSubStrIntoAVariableMakesItsOwnCopy) {
  kvtest::CleanServices clean;
  char* variable = nullptr;
  variable = S().SetSubStr(&variable, "abc", 2, 1, "X");
  EXPECT_STREQ(variable, "aXc");
  EXPECT_EQ(kv::ResultRingSlot(0), nullptr);  // not a ring text
  variable = S().SetSubStr(&variable, variable, 4, -1, "d");
  EXPECT_STREQ(variable, "aXcd");
  S().FreeStr(variable);
}

}  // namespace
