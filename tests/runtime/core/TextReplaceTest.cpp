#include "core/StrUtils.h"

#include "base/AnsiCase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct ReplaceCase {
  std::string text;
  std::string searched;
  std::string replacement;
  std::string result;
};

TEST(ReplaceAllText, ReplacesWithoutRegardToCase) {
  const ReplaceCase cases[] = {
      {"a  b   c", "  ", " ", "a b c"},            // runs collapse
      {"x$$$$$y", "$$", "$", "x$y"},
      {"Straße aeAE", "ae", "AE", "Straße aeAE"},  // replacement equals the upper-cased search
      {"Mädchen ÄRGER", "ä", "ae", "Maedchen aeRGER"},
      {"abc", "B", "x", "axc"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"aaa", "a", "", ""},
      {"xAbAby", "ab", "", "xy"},
      // A replacement in upper case joins its neighbours to a new match; in lower case not.
      {"aab", "ab", "B", "B"},
      {"aab", "ab", "b", "ab"},
      {"Wert", "wert", "Wert", "Wert"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kv::ReplaceAllText(c.text, c.searched, c.replacement), c.result)
        << c.text << " / " << c.searched << " / " << c.replacement;
}

TEST(ReplaceAllText, AReplacementHoldingTheSearchIsReplacedOnce) {
  // Would be found again for ever; replaced once, left to right.
  EXPECT_EQ(kv::ReplaceAllText("a-a", "a", "xA"), "xA-xA");
  EXPECT_EQ(kv::ReplaceAllText("aa", "a", "AA"), "AAAA");
}

TEST(ReplaceAllExact, ReplacesLeftToRightWithoutRescanning) {
  const ReplaceCase cases[] = {
      {"a    b", "  ", " ", "a  b"},
      {"abAB", "ab", "x", "xAB"},
      {"aaa", "aa", "b", "ba"},
      {"aabb", "ab", "", "ab"},
      {"a", "a", "a", "a"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"aa", "a", "aa", "aaaa"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kv::ReplaceAllExact(c.text, c.searched, c.replacement), c.result)
        << c.text << " / " << c.searched << " / " << c.replacement;
}

TEST(FindNextFrom, FindsTheFirstOccurrenceAfterThePosition) {
  struct Case {
    const char* searched;
    const char* text;
    int position;
    int found;
  };
  const Case cases[] = {{"ab", "abxab", 1, 4}, {"ab", "abxab", 4, 0}, {"ab", "abxab", 0, 1},
                        {"ab", "abxab", -3, 1}, {"ab", "abxab", 3, 4}, {"ab", "abxab", 99, 0},
                        {"", "abc", 0, 0},     {"a", "", 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(kv::FindNextFrom(c.searched, c.text, c.position), c.found);
}

// Drops the first and the last character, as the defining loop does even where a search
// holding the frame character took one of them.
std::string Unframe(const std::string& framed) {
  return framed.size() < 2 ? std::string() : framed.substr(1, framed.size() - 2);
}

// The loop as it is defined: replace the first match in an upper-cased copy, search again
// from the start. Quadratic, so only for small texts.
std::string ReferenceReplaceAllText(const std::string& text, const std::string& searched,
                                    const std::string& replacement) {
  std::string framed = "\x01" + text + "\x01";
  std::string copy = base::AnsiUpperCase(framed);
  const std::string upper = base::AnsiUpperCase(searched);
  if (upper.empty() || upper == replacement) return text;
  for (std::size_t at; (at = copy.find(upper)) != std::string::npos;) {
    framed.replace(at, upper.size(), replacement);
    copy.replace(at, upper.size(), replacement);
  }
  return Unframe(framed);
}

std::string ReferenceReplaceAllExact(const std::string& text, const std::string& searched,
                                     const std::string& replacement) {
  std::string framed = "\x01" + text + "\x01";
  if (searched.empty() || searched == replacement) return text;
  for (int at = kv::FindNextFrom(searched, framed, 0); at > 0;) {
    framed.replace(static_cast<std::size_t>(at - 1), searched.size(), replacement);
    at = kv::FindNextFrom(searched, framed, at - 1 + static_cast<int>(replacement.size()));
  }
  return Unframe(framed);
}

TEST(ReplaceAll, AgreesWithTheDefiningLoopOnRandomTexts) {
  std::mt19937 random(1252);
  const std::string alphabet = "aAbB \x01";
  auto pick = [&](std::size_t maxLength, std::size_t minLength) {
    std::string s(minLength + random() % (maxLength - minLength + 1), ' ');
    for (char& c : s) c = alphabet[random() % alphabet.size()];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string text = pick(24, 0), searched = pick(3, 1), replacement = pick(3, 0);
    // The defining loop never ends when the replacement holds the search; callers avoid it.
    if (replacement.find(base::AnsiUpperCase(searched)) == std::string::npos) {
      ASSERT_EQ(kv::ReplaceAllText(text, searched, replacement), ReferenceReplaceAllText(text, searched, replacement))
          << '[' << text << "] [" << searched << "] [" << replacement << ']';
    }
    ASSERT_EQ(kv::ReplaceAllExact(text, searched, replacement), ReferenceReplaceAllExact(text, searched, replacement))
        << '[' << text << "] [" << searched << "] [" << replacement << ']';
  }
}

}  // namespace
