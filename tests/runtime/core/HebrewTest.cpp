#include "core/StrUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Code page 1255 letters: alef 0xE0, bet 0xE1, gimel 0xE2, dalet 0xE3.
const std::string kAlef = "\xE0", kBet = "\xE1", kGimel = "\xE2", kDalet = "\xE3";

TEST(ContainsHebrew, LooksForTheHebrewLetters) {
  EXPECT_TRUE(kv::ContainsHebrew("abc" + kAlef));
  EXPECT_TRUE(kv::ContainsHebrew("\xFA"));   // tav, the last letter
  EXPECT_FALSE(kv::ContainsHebrew("\xFB"));  // past the letters
  EXPECT_FALSE(kv::ContainsHebrew("\xDF"));
  EXPECT_FALSE(kv::ContainsHebrew("abc"));
  EXPECT_FALSE(kv::ContainsHebrew(""));
}

TEST(HebrewToVisual, ReordersForDisplay) {
  const std::pair<std::string, std::string> cases[] = {
      {kAlef + kBet + kGimel, kGimel + kBet + kAlef},                    // letters alone: reversed
      {kAlef + " 123 " + kBet, kBet + " 123 " + kAlef},                  // numbers keep their order
      {kAlef + "(" + kBet, kBet + ")" + kAlef},                          // brackets mirror
      {kAlef + " [x] " + kBet, kBet + " [x] " + kAlef},                  // reversed and mirrored
      {"abc def", "def abc"},                                            // runs keep their order
      {kAlef + " 1,000.50 " + kBet, kBet + " 1,000.50 " + kAlef},
      {kAlef + " 12:30 " + kBet + kGimel, kGimel + kBet + " 12:30 " + kAlef},
      {kAlef + " \xA4" "5 " + kBet, kBet + " \xA4" "5 " + kAlef},           // sheqel sign joins the run
      {kAlef + ". " + kBet, kBet + " ." + kAlef},                        // a period between letters is RTL
      {"", ""},
      {"a", "a"},
      {" ", " "},
  };
  for (const auto& [logical, visual] : cases) EXPECT_EQ(kv::HebrewToVisual(logical), visual) << logical;
}

TEST(HebrewToVisual, MalformedAndLongTextsKeepEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(kv::HebrewToVisual(all).size(), all.size());
  // Past the 1,024 characters of the old placement buffers the whole text is still reordered.
  for (std::size_t n : {1023u, 1024u, 1025u, 4096u}) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(0xE0 + i % 27);
    EXPECT_EQ(kv::HebrewToVisual(text), std::string(text.rbegin(), text.rend())) << n;
    const std::string numbered = text + " 1024";
    EXPECT_EQ(kv::HebrewToVisual(numbered).substr(0, 5), "1024 ") << n;
  }
}

TEST(ReorderVisual, GivesTheVisualOrderWithoutMirroring) {
  EXPECT_EQ(kv::ReorderVisual(kAlef + kBet + kGimel), kGimel + kBet + kAlef);
  EXPECT_EQ(kv::ReorderVisual("abc def"), "abc def");  // left-to-right text stays
  EXPECT_EQ(kv::ReorderVisual("x " + kAlef + kBet + " 12 " + kGimel + kDalet + " y"),
            "x " + kDalet + kGimel + " 12 " + kBet + kAlef + " y");
  // Brackets around right-to-left text take its direction; they are not mirrored here.
  EXPECT_EQ(kv::ReorderVisual(kAlef + "(" + kBet + ")"), ")" + kBet + "(" + kAlef);
  EXPECT_EQ(kv::ReorderVisual(std::string("ab\0cd", 5)), "ab");  // the output ends at a zero byte
  EXPECT_EQ(kv::ReorderVisual(""), "");
  const std::string longText(3000, 'x');
  EXPECT_EQ(kv::ReorderVisual(longText), longText);
}

}  // namespace
