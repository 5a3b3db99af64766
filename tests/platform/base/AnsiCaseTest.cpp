#include "base/AnsiCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CasePair {
  const char* lower;
  const char* upper;
};

TEST(AnsiCase, LettersFoldWithTheirPartners) {
  const CasePair pairs[] = {
      {"abcxyz", "ABCXYZ"}, {"äöü", "ÄÖÜ"}, {"àéîõåçñøðþý", "ÀÉÎÕÅÇÑØÐÞÝ"},
      {"æ", "Æ"},           {"šžœ", "ŠŽŒ"}, {"ÿ", "Ÿ"},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(base::AnsiUpperCase(p.lower), p.upper) << p.lower;
    EXPECT_EQ(base::AnsiLowerCase(p.upper), p.lower) << p.upper;
  }
}

TEST(AnsiCase, CharactersWithoutPartnerStay) {
  for (const char* s : {"ß", "ƒ", "µ", "ª", "º", "×", "÷", "123 -_.€", ""}) {
    EXPECT_EQ(base::AnsiUpperCase(s), s) << s;
    EXPECT_EQ(base::AnsiLowerCase(s), s) << s;
  }
  EXPECT_EQ(base::AnsiUpperCase("Straße"), "STRAßE");
}

TEST(AnsiCase, EmbeddedZeroBytesAreKept) {
  const std::string text("a\0b", 3);
  EXPECT_EQ(base::AnsiUpperCase(text), std::string("A\0B", 3));
}

TEST(AnsiCase, FoldingIsConsistentForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char up = base::AnsiUpperChar(c);
    const char low = base::AnsiLowerChar(c);
    EXPECT_EQ(base::AnsiUpperChar(up), up) << b;
    EXPECT_EQ(base::AnsiLowerChar(low), low) << b;
    if (up != c) {
      EXPECT_EQ(base::AnsiLowerChar(up), c) << b;
    }
    if (low != c) {
      EXPECT_EQ(base::AnsiUpperChar(low), c) << b;
    }
  }
}

struct Ordered {
  const char* less;
  const char* greater;
};

TEST(AnsiCompare, TextOrderIsLinguistic) {
  const Ordered rows[] = {
      {"", "a"},          {"a", "b"},           {"A", "b"},         {"a", "B"},
      {"Muller", "Müller"}, {"Müller", "Mullerin"}, {"a", "Ä"},       {"Ä", "b"},
      {"z", "þ"},         {"ss", "ß"},          {"ß", "st"},        {"ae", "æ"},
      {"æ", "af"},        {"9", "a"},           {"-", "0"},         {"Ärger", "Zebra"},
      {"Oe", "Œ"},        {"s", "š"},           {"y", "ÿ"},         {"abc", "abcd"},
  };
  for (const auto& r : rows) {
    EXPECT_LT(base::AnsiCompareText(r.less, r.greater), 0) << r.less << " / " << r.greater;
    EXPECT_GT(base::AnsiCompareText(r.greater, r.less), 0) << r.less << " / " << r.greater;
    EXPECT_LT(base::AnsiCompareStr(r.less, r.greater), 0) << r.less << " / " << r.greater;
  }
}

TEST(AnsiCompare, TextIgnoresCaseStrDoesNot) {
  const CasePair rows[] = {{"abc", "ABC"}, {"müller", "MÜLLER"}, {"straße", "STRAßE"}, {"ÿ", "Ÿ"}};
  for (const auto& r : rows) {
    EXPECT_EQ(base::AnsiCompareText(r.lower, r.upper), 0) << r.lower;
    EXPECT_TRUE(base::AnsiSameText(r.lower, r.upper)) << r.lower;
    // Lower case sorts before upper case where nothing else differs.
    EXPECT_LT(base::AnsiCompareStr(r.lower, r.upper), 0) << r.lower;
    EXPECT_GT(base::AnsiCompareStr(r.upper, r.lower), 0) << r.lower;
    EXPECT_EQ(base::AnsiCompareStr(r.lower, r.lower), 0) << r.lower;
  }
  // Case decides only after letters and accents.
  EXPECT_LT(base::AnsiCompareStr("Ab", "ac"), 0);
  EXPECT_LT(base::AnsiCompareStr("ab", "Ab"), 0);
  EXPECT_FALSE(base::AnsiSameText("ab", "abc"));
  EXPECT_FALSE(base::AnsiSameText("ss", "ß"));
}

// Sorted lists find by AnsiCompareText and compare by AnsiSameText: the two must agree.
TEST(AnsiCompare, EqualityAgreesWithSameTextForAllBytePairs) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string sa(1, static_cast<char>(a)), sb(1, static_cast<char>(b));
      const int r = base::AnsiCompareText(sa, sb);
      ASSERT_EQ(r == 0, base::AnsiSameText(sa, sb)) << a << " " << b;
      ASSERT_EQ(r, -base::AnsiCompareText(sb, sa)) << a << " " << b;
      ASSERT_EQ(base::AnsiCompareStr(sa, sb) == 0, a == b) << a << " " << b;
    }
  }
}

}  // namespace
