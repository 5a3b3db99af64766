#include "core/StrUtils.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct CutCase {
  std::string text;
  std::string token;
  std::string rest;
};

TEST(CutNextToken, TakesTheNextWord) {
  const CutCase cases[] = {
      {"Lade fa_kartei", "Lade", "fa_kartei"},
      {"fa_kartei", "fa_kartei", ""},
      {"  ,:Lade  fa_kartei", "Lade", "fa_kartei"},
      {"x, y", "x", "y"},
      {"\"abc\"", "abc\"", ""},  // the last token keeps its closing quote
      {"abc.;, rest", "abc", "rest"},
      {"a:b", "a", ":b"},         // a colon after the token stays
      {":b", "b", ""},
      {"fa.kunde.name x", "fa.kunde.name", "x"},  // periods do not end a token
      {"\"a b\"", "a", "b\""},
      {"", "", ""},
      {"   ", "", ""},
      {" ,.:\"", "", ""},
      {"ab ", "ab", ""},
      {";; x", "", "x"},          // a token of semicolons alone becomes empty
      {"a\tb c", "a\tb", "c"},    // only the blank ends a word, not the tab
  };
  for (const auto& c : cases) {
    std::string text = c.text, token = "old";
    kv::CutNextToken(text, token);
    EXPECT_EQ(token, c.token) << '[' << c.text << ']';
    EXPECT_EQ(text, c.rest) << '[' << c.text << ']';
  }
}

TEST(CutNextToken, WalksAWholeOrder) {
  std::string text = "SetzeFilter kunde, \"A*\": ende.";
  std::string token;
  std::vector<std::string> tokens;
  for (kv::CutNextToken(text, token); !token.empty(); kv::CutNextToken(text, token)) tokens.push_back(token);
  EXPECT_EQ(tokens, (std::vector<std::string>{"SetzeFilter", "kunde", "A*", "ende."}));
  EXPECT_TRUE(text.empty());
}

TEST(CutNextToken, LongTextsAtTheBoundaryLengths) {
  for (std::size_t n : {255u, 256u, 65535u, 65536u}) {
    std::string text(n, 'x');
    std::string token;
    kv::CutNextToken(text, token);
    EXPECT_EQ(token.size(), n);
    EXPECT_TRUE(text.empty());
    text = std::string(n - 1, 'y') + " ";
    kv::CutNextToken(text, token);
    EXPECT_EQ(token.size(), n - 1);
    EXPECT_TRUE(text.empty());
  }
}

TEST(CutUntilChar, SplitsBeforeTheDelimiter) {
  struct Case {
    std::string text;
    char delimiter;
    std::string part;
    std::string rest;
  };
  const Case cases[] = {
      {"  name=value", '=', "name", "=value"},
      {"  name value", '=', "name value", ""},
      {"a;b;c", ';', "a", ";b;c"},
      {";x", ';', "", ";x"},
      {"", ';', "", ""},
      {"   ", ';', "", ""},
      {"a=", '=', "a", "="},
  };
  for (const auto& c : cases) {
    std::string text = c.text, part = "old";
    kv::CutUntilChar(text, c.delimiter, part);
    EXPECT_EQ(part, c.part) << '[' << c.text << ']';
    EXPECT_EQ(text, c.rest) << '[' << c.text << ']';
  }
}

TEST(CutQuotedString, TakesTheNextQuotedString) {
  const CutCase cases[] = {
      {"x 'ab\" cd", "ab", "cd"},         // either quote closes
      {"\"eins\" \"zwei\"", "eins", "\"zwei\""},
      {"no quotes", "", ""},
      {"", "", ""},
      {"x \"open", "open", ""},           // unbalanced: the rest is the part
      {"\"", "", ""},
      {"''  y", "", "y"},
  };
  for (const auto& c : cases) {
    std::string text = c.text, part = "old";
    kv::CutQuotedString(text, part);
    EXPECT_EQ(part, c.token) << '[' << c.text << ']';
    EXPECT_EQ(text, c.rest) << '[' << c.text << ']';
  }
}

TEST(Quotes, CountAmongTheFirstCharacters) {
  struct Case {
    const char* text;
    int count;
    bool inside;
  };
  const Case quotes[] = {{"a\"b\"c", 1, false}, {"a\"b\"c", 2, true},  {"a\"b\"c", 3, true},
                         {"a\"b\"c", 4, false}, {"a\"b\"c", 99, false}, {"\"x", 99, true},
                         {"\"x", 0, false},     {"\"x", -5, false},     {"", 3, false}};
  for (const auto& c : quotes) EXPECT_EQ(kv::InsideQuotes(c.text, c.count), c.inside) << c.text << c.count;
  EXPECT_TRUE(kv::InsideAccentQuotes("a´b", 2));
  EXPECT_FALSE(kv::InsideAccentQuotes("a´b´", 4));
  EXPECT_FALSE(kv::InsideAccentQuotes("a\"b", 3));
}

TEST(JoinQuotedPieces, RemovesTheJoins) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"ab\"+\"cd\"", "abcd"}, {"\"ab\"+x+\"cd\"", "abxcd"}, {"ab", "ab"}, {"\"", ""}, {"", ""},
      {"\"\"", ""},              {"+\"a", "a"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(kv::JoinQuotedPieces(in), out) << in;
}

TEST(CharCodeLiteral, TurnsCharacterCodesIntoLiterals) {
  struct Case {
    const char* text;
    bool compiled;
    std::string literal;
  };
  const Case cases[] = {
      {"#65", false, "\"A\""},      {"#65", true, "\"\\x41\""},  {"#x1", false, "#x1"},
      {"#x1", true, "#x1"},         {"#", true, "#"},            {"", true, ""},
      {"65", true, "65"},           {"#$41", false, "\"A\""},    {"#321", true, "\"\\x41\""},
      {"#10", true, "\"\\x0A\""},   {"#228", false, "\"ä\""},    {"#6a", true, "#6a"},
      {"#99999999999", true, "#99999999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(kv::CharCodeLiteral(c.text, c.compiled), c.literal) << c.text;
}

TEST(BytesEqual, ComparesTheFirstBytes) {
  const char a[] = "abcd", b[] = "abXd";
  EXPECT_TRUE(kv::BytesEqual(a, b, 2));
  EXPECT_FALSE(kv::BytesEqual(a, b, 3));
  EXPECT_TRUE(kv::BytesEqual(a, b, 0));
  EXPECT_TRUE(kv::BytesEqual(nullptr, nullptr, -1));
}

}  // namespace

namespace {

// Any bytes at all: the tokenizers always shorten the text, so a walk over it ends.
TEST(Tokenizers, RandomBytesAlwaysShortenTheText) {
  std::mt19937 random(120);
  const std::string alphabet = std::string(" \",.:;'=ab\xB4\0", 12);
  for (int i = 0; i < 2000; ++i) {
    std::string original(random() % 40, ' ');
    for (char& c : original) c = alphabet[random() % alphabet.size()];
    std::string text = original, piece;
    for (std::size_t calls = 0; !text.empty(); ++calls) {
      ASSERT_LE(calls, original.size()) << original;
      const std::size_t before = text.size();
      switch (calls % 3) {
        case 0: kv::CutNextToken(text, piece); break;
        case 1: kv::CutQuotedString(text, piece); break;
        default:
          kv::CutUntilChar(text, ';', piece);
          if (!text.empty() && text.front() == ';') text.erase(0, 1);  // the caller's part
          break;
      }
      ASSERT_LT(text.size(), before) << original;
    }
  }
}

}  // namespace
