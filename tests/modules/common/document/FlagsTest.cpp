#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/document/Flags.h"

namespace {

using namespace kvmod::document;

// Only "J" is on; positions count from 1; beyond the text and position 0 are off.
TEST(Flags, OnlyAJAtThePositionIsOn) {
  struct Case {
    const char* flags;
    std::size_t p;
    bool on;
  } const cases[] = {{"JNJ", 1, true}, {"JNJ", 2, false}, {"JNJ", 3, true}, {"JNJ", 4, false}, {"JNJ", 0, false},
                     {"jN", 1, false}, {"X", 1, false},   {" ", 1, false},  {"", 1, false}};
  for (const Case& c : cases) EXPECT_EQ(FlagOn(c.flags, c.p), c.on) << c.flags << " " << c.p;
}

// The order settings' 69 boxes: an empty field becomes 150 letters, the first 69 from the
// boxes; a short or foreign field is filled up to the last box and keeps what lies beyond.
TEST(Flags, TheChoicesRewriteTheirPositionsAndKeepTheRest) {
  std::vector<bool> boxes(69, false);
  boxes[0] = boxes[16] = boxes[68] = true;
  const std::string fromEmpty = FlagsWithChoices("", boxes);
  ASSERT_EQ(fromEmpty.size(), 150u);
  EXPECT_EQ(fromEmpty.substr(0, 69), "J" + std::string(15, 'N') + "J" + std::string(51, 'N') + "J");
  EXPECT_EQ(fromEmpty.substr(69), std::string(81, 'N'));
  EXPECT_EQ(FlagsWithChoices("JJ", boxes).size(), 69u);
  const std::string stored = std::string(69, 'J') + "XYZ";
  EXPECT_EQ(FlagsWithChoices(stored, boxes).substr(69), "XYZ");
  EXPECT_EQ(FlagsWithChoices("NJ", {true}), "JJ");
}

}  // namespace
