#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Errors.h"

namespace {

struct FloatText {
  long double value;
  const char* text;
};

// As the class library prints them with German settings.
const FloatText kFloatTexts[] = {
    {0.1, "0,1"},
    {0.1L, "0,1"},
    {1e20, "1E20"},
    {-2.5, "-2,5"},
    {123456789012345.0, "123456789012345"},
    {999999999999999.0, "999999999999999"},
    {1e15, "1E15"},
    {1234567890123456.0, "1,23456789012346E15"},
    {1e14, "100000000000000"},
    {0.0001, "0,0001"},
    {0.00012, "0,00012"},
    {1e-5, "1E-5"},
    {1.5e-5, "1,5E-5"},
    {0.00001234, "1,234E-5"},
    {0.0, "0"},
    {-0.0, "0"},
    {0.5, "0,5"},
    {100.0, "100"},
    {123.456, "123,456"},
    {12.35, "12,35"},
    {21000000.12, "21000000,12"},
    {-1e-100, "-1E-100"},
    {1e-300, "1E-300"},
    {5e-324, "4,94065645841247E-324"},
    {1.7976931348623157e308, "1,79769313486232E308"},
    {1e4000L, "1E4000"},
    // Few decimals, and values just beyond what has 15 digits.
    {1234567.8, "1234567,8"},
    {0.12345678, "0,12345678"},
    {1e-8, "1E-8"},
    {99999999999999.99, "100000000000000"},
    {0.123456789012345678, "0,123456789012346"},
    // The longest texts of each form.
    {-1.23456789012346e-4000L, "-1,23456789012346E-4000"},
    {-0.000123456789012345L, "-0,000123456789012345"},
    {-1.23456789012345L, "-1,23456789012345"},
    {-123456789012345.0, "-123456789012345"},
    // Rounding at the 15th digit.
    {0.1 + 0.2, "0,3"},
    {1.0 / 3.0, "0,333333333333333"},
    {2.0 / 3.0, "0,666666666666667"},
    {999999999999999.9, "1E15"},
    {0.0000999999999999999L, "9,99999999999999E-5"},
    {0.00009999999999999999L, "0,0001"},
    // Half up on the 18-digit expansion, as the class library rounds, not half-even on the
    // exact binary value.
    {1.000000000000005L, "1,00000000000001"},
    {-1.000000000000005L, "-1,00000000000001"},
    {1.000000000000004L, "1"},
};

void ExpectFloatTextsUnderCurrentLocale() {
  for (const FloatText& row : kFloatTexts) {
    EXPECT_EQ(base::FloatToStr(row.value), row.text) << static_cast<double>(row.value);
    // What is printed reads back and prints the same again.
    long double back = 0;
    ASSERT_TRUE(base::TryStrToFloat(row.text, back)) << row.text;
    EXPECT_EQ(base::FloatToStr(back), row.text);
    if (row.value != 0) {
      EXPECT_NEAR(static_cast<double>(back / row.value), 1.0, 1e-14) << row.text;
    }
  }
  EXPECT_EQ(base::StrToFloat("1,5"), 1.5L);
  EXPECT_THROW(base::StrToFloat("1.5"), base::ConvertError);
}

class UnderLocale : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
        << "locale " << GetParam() << " is missing; scripts/setup generates it";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(UnderLocale, FloatTextsIgnoreTheLinuxLocale) { ExpectFloatTextsUnderCurrentLocale(); }

INSTANTIATE_TEST_SUITE_P(NumberText, UnderLocale, ::testing::Values("C", "de_DE.UTF-8"));

TEST(FloatToStr, SpecialValues) {
  EXPECT_EQ(base::FloatToStr(std::numeric_limits<long double>::infinity()), "INF");
  EXPECT_EQ(base::FloatToStr(-std::numeric_limits<long double>::infinity()), "-INF");
  EXPECT_EQ(base::FloatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST(StrToFloat, AcceptsTheClassLibrarySyntax) {
  const struct {
    const char* text;
    long double value;
  } rows[] = {
      {"1,5", 1.5L},     {" 1,5 ", 1.5L},   {"-1,5E-5", -1.5e-5L}, {"+3", 3.0L},     {"1,", 1.0L},
      {",5", 0.5L},      {"1e3", 1000.0L},  {"1E+3", 1000.0L},     {"007", 7.0L},    {"-0", 0.0L},
      {"1E-5000", 0.0L}, {"0,1", 0.1L},     {"  -12,25e1", -122.5L},
  };
  for (const auto& row : rows) {
    long double value = -99;
    ASSERT_TRUE(base::TryStrToFloat(row.text, value)) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
}

TEST(StrToFloat, RejectsEverythingElse) {
  for (const char* text : {"", " ", "1.5", "1.000,5", "abc", "1,5x", "1E", "1E+", "--1", "1,2,3", ",", "-",
                           "1E5000", "1 5", "1,5 E3", "\t1", "0x10", "INF", "NAN", "1,5\n"}) {
    long double value = 42;
    EXPECT_FALSE(base::TryStrToFloat(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << "a failed conversion leaves the value alone";
  }
}

TEST(StrToFloat, LongDigitRunsReadOrFailWithoutCrash) {
  EXPECT_EQ(base::FloatToStr(base::StrToFloat(std::string(400, '9'))), "1E400");
  EXPECT_EQ(base::StrToFloat("0," + std::string(6000, '0') + "1"), 0.0L);
  long double value = 0;
  EXPECT_FALSE(base::TryStrToFloat(std::string(6000, '9'), value));
  EXPECT_FALSE(base::TryStrToFloat("1E" + std::string(50, '9'), value));
}

TEST(StrToFloat, FailureCarriesTheGermanMessage) {
  try {
    base::StrToFloat("12a");
    FAIL() << "no exception";
  } catch (const base::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'12a' ist kein gültiger Gleitkommawert");
  }
}

TEST(StrToFloat, AnotherSeparatorForPeriodTexts) {
  long double value = 0;
  ASSERT_TRUE(base::TryStrToFloat("2.75", value, '.'));
  EXPECT_EQ(value, 2.75L);
  EXPECT_FALSE(base::TryStrToFloat("2,75", value, '.'));
}

TEST(ScanFloatPrefix, TakesTheLongestNumberAtTheStart) {
  const struct {
    const char* text;
    std::size_t length;
    long double value;
  } rows[] = {
      {"12abc", 2, 12.0L}, {"1.5e3x", 5, 1500.0L}, {"-2.5*3", 4, -2.5L}, {"1e", 1, 1.0L},
      {"abc", 0, 0.0L},    {"", 0, 0.0L},          {"-", 0, 0.0L},       {" 7 ", 2, 7.0L},
  };
  for (const auto& row : rows) {
    long double value = -1;
    EXPECT_EQ(base::ScanFloatPrefix(row.text, '.', value), row.length) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
}

TEST(StrToInt, ReadsDecimalAndDollarHex) {
  const struct {
    const char* text;
    std::int32_t value;
  } rows[] = {
      {"123", 123},       {" 42", 42},        {"+7", 7},         {"007", 7},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()}, {"2147483647", 2147483647},
      {"$FF", 255},       {"$ff", 255},       {"-$10", -16},     {"$FFFFFFFF", -1},
      {"$80000000", std::numeric_limits<std::int32_t>::min()},   {"$0000000000000001", 1},
  };
  for (const auto& row : rows) EXPECT_EQ(base::StrToInt(row.text), row.value) << row.text;
}

TEST(StrToInt, RejectsOverflowAndTrailingCharacters) {
  for (const char* text : {"", " ", "-", "2147483648", "-2147483649", "$", "$G", "$100000000", "12 ", "1,5", "0x10",
                           "- 1", "1e3", "abc", "99999999999999999999999", "$-1", "+$", "1-"}) {
    std::int32_t value = 42;
    EXPECT_FALSE(base::TryStrToInt(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42);
  }
  EXPECT_EQ(base::StrToIntDef("x", 5), 5);
  EXPECT_EQ(base::StrToIntDef("$1A", 5), 26);
  try {
    base::StrToInt("abc");
    FAIL() << "no exception";
  } catch (const base::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' ist kein gültiger Integerwert");
  }
}

TEST(IntToStr, WritesSignedDecimal) {
  EXPECT_EQ(base::IntToStr(0), "0");
  EXPECT_EQ(base::IntToStr(-17), "-17");
  EXPECT_EQ(base::IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

}  // namespace

namespace {

// Reference for the class library's digits, written the plain way: 18 digits from printf
// in the "C" locale, rounded half up to 15, trailing zeros dropped; exponent of the first digit.
std::string ReferenceDigits(long double magnitude, int& exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exponent = std::atoi(p + 1);
  bool up = digits[15] >= '5';
  digits.resize(15);
  for (int i = 14; up && i >= 0; --i) {
    up = digits[i] == '9';
    digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
  }
  if (up) {
    digits = "1" + std::string(14, '0');
    ++exponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

// The digits and exponent that a FloatToStr text shows.
std::string ShownDigits(const std::string& text, int& exponent) {
  std::string digits;
  int integerDigits = 0;
  bool afterComma = false;
  std::size_t e = text.find('E');
  for (std::size_t i = 0; i < std::min(e, text.size()); ++i) {
    const char c = text[i];
    if (c == ',') afterComma = true;
    if (c < '0' || c > '9') continue;
    if (!afterComma) ++integerDigits;
    digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  exponent = e != std::string::npos ? std::atoi(text.c_str() + e + 1)
                                    : integerDigits - 1 - static_cast<int>(first);
  digits.erase(0, first);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

std::uint64_t Next(std::uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return state >> 11;
}

}  // namespace

TEST(FloatToStr, AgreesWithAPlainReferenceOnManyValues) {
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Short decimals (the fast path), arbitrary doubles and extended values alike.
    const int kind = i % 3;
    long double value = 0;
    if (kind == 0) {
      value = static_cast<double>(Next(state) % 100000000) / std::pow(10.0, static_cast<double>(Next(state) % 12));
    } else if (kind == 1) {
      std::uint64_t bits = Next(state) << 11 | (Next(state) & 0x7FF);
      double d = 0;
      std::memcpy(&d, &bits, sizeof d);
      if (!std::isfinite(d) || d == 0) continue;
      value = d;
    } else {
      value = static_cast<long double>(Next(state)) / static_cast<long double>(Next(state) | 1) *
              std::pow(10.0L, static_cast<long double>(static_cast<int>(Next(state) % 80) - 40));
    }
    const std::string text = base::FloatToStr(value);
    int shownExponent = 0, referenceExponent = 0;
    EXPECT_EQ(ShownDigits(text, shownExponent), ReferenceDigits(std::fabs(value), referenceExponent))
        << text;
    EXPECT_EQ(shownExponent, referenceExponent) << text;
    const bool exponentForm = text.find('E') != std::string::npos;
    EXPECT_EQ(exponentForm, referenceExponent >= 15 || referenceExponent < -4) << text;
  }
}

TEST(StrToFloat, AgreesWithFromCharsOnManyTexts) {
  std::uint64_t state = 777;
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(Next(state) % 10000000000000000000ull);
    const int point = static_cast<int>(Next(state) % (digits.size() + 1));
    const int exponent = static_cast<int>(Next(state) % 90) - 45;
    std::string german = digits.substr(0, point) + "," + digits.substr(point) + "E" + std::to_string(exponent);
    std::string c = digits.substr(0, point) + "." + digits.substr(point) + "e" + std::to_string(exponent);
    if (point == 0 && digits.empty()) continue;
    long double value = 0, expected = 0;
    ASSERT_TRUE(base::TryStrToFloat(german, value)) << german;
    std::from_chars(c.data(), c.data() + c.size(), expected);
    EXPECT_EQ(value, expected) << german;
  }
}
