#include "db/Collation.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase {
  const char* a;
  const char* b;
  int caseSensitive;    // sign of CompareText(a, b, false)
  int caseInsensitive;  // sign of CompareText(a, b, true)
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(Collation, OrdersAsWrittenDown) {
  const OrderCase cases[] = {
      {"Muller", "Müller", -1, -1},     // the umlaut counts as its vowel, then as accented
      {"Müller", "Mullerin", -1, -1},
      {"Müller", "Mueller", 1, 1},      // DIN 5007-1, not the phone-book order
      {"Strasse", "Straße", -1, -1},    // ß counts as "ss", then as sharp s
      {"Straße", "Strassen", -1, -1},
      {"ab", "Ab", -1, 0},              // lower case first; equal without case
      {"Ab", "ac", -1, -1},
      {"ÄRGER", "ärger", 1, 0},
      {"Zander", "Ärger", 1, 1},
      {"9", "A", -1, -1},               // digits before letters
      {"-", "0", -1, -1},               // symbols before digits
      {"ABC", "ABC   ", 0, 0},          // trailing blanks do not count
      {"", "   ", 0, 0},
      {"ABC", "ABC D", -1, -1},
      {"œuvre", "oeuvre", 1, 1},
      {"Ÿ", "ÿ", 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(db::CompareText(c.a, c.b, false)), c.caseSensitive) << c.a << " / " << c.b;
    EXPECT_EQ(Sign(db::CompareText(c.b, c.a, false)), -c.caseSensitive) << c.b << " / " << c.a;
    EXPECT_EQ(Sign(db::CompareText(c.a, c.b, true)), c.caseInsensitive) << c.a << " / " << c.b;
  }
}

TEST(Collation, EqualOnlyWhenSameOrSameAfterFolding) {
  EXPECT_NE(db::CompareText("Straße", "Strasse", true), 0);
  EXPECT_NE(db::CompareText("Müller", "Muller", true), 0);
  EXPECT_EQ(db::CompareText("MÜLLER", "müller", true), 0);
  EXPECT_NE(db::CompareText("MÜLLER", "müller", false), 0);
}

TEST(Collation, FoldsTheCodePagePairs) {
  EXPECT_EQ(db::UpperText("straße äöü šœž ÿ"), "STRAßE ÄÖÜ ŠŒŽ Ÿ");
  EXPECT_EQ(db::LowerText("ÄÖÜ ŠŒŽ Ÿ ×"), "äöü šœž ÿ ×");
  EXPECT_TRUE(db::SameText("KU_DATEI", "ku_datei"));
  EXPECT_TRUE(db::SameText("Währung", "WÄHRUNG"));
  EXPECT_FALSE(db::SameText("Währung", "Wahrung"));
}

struct LikeCase {
  const char* text;
  const char* pattern;
  bool match;
};

TEST(Collation, LikeIsCaseSensitiveWithWildcards) {
  const LikeCase cases[] = {
      {"Müller", "M%", true},         {"Müller", "m%", false},
      {"Müller", "%ü%", true},        {"Müller", "%Ü%", false},
      {"Müller", "M_ller", true},     {"Müller", "M_l", false},
      {"x01.02.2003y", "%01.02.2003%", true},
      {"", "%", true},                {"", "_", false},
      {"abc", "abc", true},           {"abc", "ab", false},
      {"aXbXc", "a%b%c", true},       {"aXbXcX", "a%b%c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(db::LikeMatch(c.text, c.pattern), c.match) << c.text << " LIKE " << c.pattern;
}

TEST(Collation, LikeEscapesWildcards) {
  EXPECT_TRUE(db::LikeMatch("100%", "100!%", '!'));
  EXPECT_FALSE(db::LikeMatch("1000", "100!%", '!'));
  EXPECT_TRUE(db::LikeMatch("a_b", "a!_b", '!'));
  EXPECT_FALSE(db::LikeMatch("axb", "a!_b", '!'));
}

}  // namespace
