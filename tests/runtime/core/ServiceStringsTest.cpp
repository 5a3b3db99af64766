#include "core/ServiceStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ServiceTestSupport.h"
#include "core/ServiceTable.h"

namespace {

// Through the entries a module receives, so the table's wiring is checked as well.
using kvtest::S;

int FilledSlots() {
  int filled = 0;
  for (int i = 0; i < kv::kResultRingSlots; ++i) filled += kv::ResultRingSlot(i) != nullptr ? 1 : 0;
  return filled;
}

TEST(ResultRing, KeepsAResultFor512FurtherResultsAndReusesItsSlotAtThe513th) {
  kvtest::CleanServices clean;
  const char* first = S().StrCat("r", nullptr);
  const int slot = 0;
  ASSERT_EQ(kv::ResultRingSlot(slot), first);
  for (int i = 0; i < 512; ++i) S().StrCat("x", nullptr);
  EXPECT_EQ(kv::ResultRingSlot(slot), first);
  EXPECT_STREQ(first, "r");
  EXPECT_EQ(kv::ResultRingNextSlot(), 0);  // wrapped: 512 went back to 0
  const char* reuse = S().StrCat("neu", nullptr);
  EXPECT_EQ(kv::ResultRingSlot(slot), reuse);
  EXPECT_STREQ(kv::ResultRingSlot(slot), "neu");
  EXPECT_EQ(kv::ResultRingNextSlot(), 1);
  EXPECT_EQ(FilledSlots(), 513);
}

// Long chains reuse the room of texts given up: every text of the last 512 links must still
// read as it was made, also in a chain after FreeStr and around the ring's end.
TEST(ResultRing, EveryTextOfALongChainStaysAsMadeUntilItsSlotIsReused) {
  kvtest::CleanServices clean;
  const std::string piece = "KU_D_NAME = 'M\xfcller' OR ";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<const char*> results;
    const char* text = "SELECT * FROM KU_DATEI WHERE ";
    for (int i = 0; i < 1200; ++i) results.push_back(text = S().StrCat(text, piece.c_str()));
    const std::string head = "SELECT * FROM KU_DATEI WHERE ";
    for (std::size_t i = results.size() - 512; i < results.size(); ++i) {
      ASSERT_EQ(std::strlen(results[i]), head.size() + (i + 1) * piece.size()) << i;
      ASSERT_EQ(std::string_view(results[i]).substr(head.size() + i * piece.size()), piece) << i;
    }
    S().FreeStr(nullptr);
    EXPECT_EQ(FilledSlots(), 0);
  }
}

TEST(ResultRing, ACopyOfTheTextInTheSlotBeingReusedIsStillRight) {
  kvtest::CleanServices clean;
  const char* oldest = S().StrCat("alt", nullptr);
  for (int i = 0; i < 512; ++i) S().StrCat("x", nullptr);
  // The next result reuses oldest's slot while reading oldest.
  EXPECT_STREQ(S().StrCat(oldest, "!"), "alt!");
}

// The piece read may lie anywhere in the text of the slot being reused: first, second, both,
// or a tail of it; each result reads as the pieces did before.
TEST(ResultRing, PiecesFromTheTextOfTheSlotBeingReusedComeOutWhole) {
  struct Case {
    bool firstFromOldest;
    std::size_t firstFrom;
    bool secondFromOldest;
    std::size_t secondFrom;
    const char* expected;
  };
  const Case cases[] = {
      {true, 0, false, 0, "Kunde 4711!"},  {false, 0, true, 0, "!Kunde 4711"}, {true, 0, true, 0, "Kunde 4711Kunde 4711"},
      {true, 6, false, 0, "4711!"},        {false, 0, true, 3, "!de 4711"},     {true, 9, true, 2, "1nde 4711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    kvtest::CleanServices clean;
    const char* oldest = S().StrCat("Kunde 4711", nullptr);
    for (int i = 0; i < 512; ++i) S().StrCat("x", nullptr);
    const char* first = c.firstFromOldest ? oldest + c.firstFrom : "!";
    const char* second = c.secondFromOldest ? oldest + c.secondFrom : "!";
    EXPECT_STREQ(S().StrCat(first, second), c.expected);
  }
}

// Short results of changing lengths, three times round the ring: each of the last 512 still
// reads as it was made when the next one takes its slot's room.
TEST(ResultRing, ShortResultsOfChangingLengthStayAsMadeRoundTheRing) {
  kvtest::CleanServices clean;
  std::vector<std::string> made;
  std::vector<const char*> results;
  for (int i = 0; i < 3 * kv::kResultRingSlots; ++i) {
    made.push_back(std::string(static_cast<std::size_t>(i * 7 % 41), static_cast<char>('a' + i % 26)) + std::to_string(i));
    results.push_back(S().StrCat(made.back().c_str(), nullptr));
  }
  for (std::size_t i = results.size() - 512; i < results.size(); ++i) ASSERT_STREQ(results[i], made[i].c_str()) << i;
}

TEST(FreeStr, NullFreesEveryRingTextAndKeepsTheIndex) {
  kvtest::CleanServices clean;
  for (int i = 0; i < 700; ++i) S().IntToStr(i);
  EXPECT_EQ(FilledSlots(), 513);
  const int next = kv::ResultRingNextSlot();
  EXPECT_EQ(next, 700 - 513);
  S().FreeStr(nullptr);
  EXPECT_EQ(FilledSlots(), 0);
  EXPECT_EQ(kv::ResultRingNextSlot(), next);
  const char* after = S().StrCat("a", "b");
  EXPECT_EQ(kv::ResultRingSlot(next), after);
}

TEST(FreeStr, FreesTheGivenTextAndTheRing) {
  kvtest::CleanServices clean;
  char* variable = nullptr;
  variable = S().StrCopy(&variable, "eigen");
  S().StrCat("ring", nullptr);
  S().FreeStr(variable);  // the sanitizer build reports a leak or a double free here if wrong
  EXPECT_EQ(FilledSlots(), 0);
}

TEST(StrCopy, WithoutVariableReturnsARingCopyAndStoresNothing) {
  kvtest::CleanServices clean;
  const char literal[] = "Text";
  char* copy = S().StrCopy(nullptr, literal);
  EXPECT_NE(copy, literal);
  EXPECT_STREQ(copy, "Text");
  EXPECT_EQ(kv::ResultRingSlot(0), copy);
  EXPECT_EQ(S().StrCopy(nullptr, nullptr), nullptr);
}

TEST(StrCopy, WithTheVariablesOwnPointerChangesNothing) {
  kvtest::CleanServices clean;
  char* variable = nullptr;
  variable = S().StrCopy(&variable, "eins");
  char* const held = variable;
  EXPECT_EQ(S().StrCopy(&variable, variable), held);
  EXPECT_EQ(variable, held);
  EXPECT_STREQ(variable, "eins");
  S().FreeStr(variable);
}

TEST(StrCopy, AnEmptyTextFreesTheOldValueAndLeavesTheVariableNull) {
  kvtest::CleanServices clean;
  for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
    char* variable = nullptr;
    variable = S().StrCopy(&variable, "alt");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(S().StrCopy(&variable, empty), nullptr);
    EXPECT_EQ(variable, nullptr);
  }
}

TEST(StrCopy, ReplacesTheValueWithAHeapCopyOutsideTheRing) {
  kvtest::CleanServices clean;
  char* variable = nullptr;
  variable = S().StrCopy(&variable, "alt");
  const char* ring = S().StrCat("ne", "u");
  char* result = S().StrCopy(&variable, ring);
  EXPECT_EQ(result, variable);
  EXPECT_NE(variable, ring);
  S().FreeStr(nullptr);  // empties the ring; the variable's text stays
  EXPECT_STREQ(variable, "neu");
  // A text that lies inside the old value is copied before the old value goes.
  S().StrCopy(&variable, variable + 1);
  EXPECT_STREQ(variable, "eu");
  S().FreeStr(variable);
}

TEST(StrCat, TwoNullsGiveAnEmptyTextThatIsNotNull) {
  kvtest::CleanServices clean;
  const char* joined = S().StrCat(nullptr, nullptr);
  ASSERT_NE(joined, nullptr);
  EXPECT_STREQ(joined, "");
  EXPECT_STREQ(S().StrCat("Feld ", nullptr), "Feld ");
  EXPECT_STREQ(S().StrCat(nullptr, "Feld"), "Feld");
  EXPECT_STREQ(S().StrCat("Kunde \xe4", "\xdf"), "Kunde \xe4\xdf");
}

TEST(RegResult, NullIsIgnoredAndFreeResultFreesEveryRegisteredText) {
  kvtest::CleanServices clean;
  S().RegResult(nullptr);
  EXPECT_EQ(kv::RegisteredResultCount(), 0u);
  S().FreeResult();
  char* a = nullptr;
  char* b = nullptr;
  S().RegResult(S().StrCopy(&a, "erstes"));
  S().RegResult(S().StrCopy(&b, "zweites"));
  EXPECT_EQ(kv::RegisteredResultCount(), 2u);
  S().FreeResult();  // both freed: the leak checker of the test build watches
  EXPECT_EQ(kv::RegisteredResultCount(), 0u);
}

}  // namespace
