#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AskedFieldNumbers.h"

namespace {

// A name and the number it is given where it is first kept.
struct Name {
  const char* name;
  int no;
};

constexpr Name kPrices[] = {{"AK_D_ARTIKELINDEX", 0}, {"AK_D_EKPREIS1", 7}, {"AK_D_VKPREIS1", 3},
                            {"AK_D_EKPREIS2", 12},    {"AK_D_VKPREIS2", 1}};

kv::AskedFieldNumbers KeptPrices() {
  kv::AskedFieldNumbers numbers;
  for (const Name& n : kPrices) {
    EXPECT_EQ(numbers.Find(n.name), -1) << n.name;
    numbers.Keep(n.name, n.no);
  }
  return numbers;
}

// Whatever order the names are asked in, each gives its own number: the entry tried first
// only saves the comparisons.
TEST(AskedFieldNumbers, EveryOrderGivesEachNameItsNumber) {
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 0, 1, 2, 3, 4},  // row after row in the same order
      {4, 3, 2, 1, 0, 4, 3, 2, 1, 0},  // backwards
      {1, 1, 1, 2, 2, 0, 0},           // one name again and again
      {0, 2, 4, 1, 3, 0, 2},           // every other one
      {4, 0, 4, 0, 3},                 // the last and the first
      {2, 0, 3, 1, 2, 0, 3, 1, 2, 0},  // row after row in another order than kept
      {0, 1, 3, 0, 2, 3, 0, 1, 3, 0},  // one read of the row now and then
  };
  for (const auto& order : orders) {
    const kv::AskedFieldNumbers numbers = KeptPrices();
    for (const int i : order) EXPECT_EQ(numbers.Find(kPrices[i].name), kPrices[i].no) << kPrices[i].name;
  }
}

TEST(AskedFieldNumbers, NamesAsSpelledAndUnknownOnes) {
  const kv::AskedFieldNumbers numbers = KeptPrices();
  // A name is kept as spelled: the other spelling is found anew by the caller.
  for (const char* other : {"ak_d_ekpreis1", "AK_D_EKPREIS", "AK_D_EKPREIS12", "", "AK_D_VKPREIS3"}) {
    EXPECT_EQ(numbers.Find(other), -1) << other;
    // A miss leaves the next lookups right.
    EXPECT_EQ(numbers.Find("AK_D_VKPREIS1"), 3);
    EXPECT_EQ(numbers.Find("AK_D_EKPREIS2"), 12);
  }
  EXPECT_EQ(kv::AskedFieldNumbers().Find("AK_D_EKPREIS1"), -1);
}

// Names kept while a walk goes on, between names found: each keeps its number, and those
// found before theirs.
TEST(AskedFieldNumbers, NamesKeptBetweenFoundOnes) {
  kv::AskedFieldNumbers numbers = KeptPrices();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(numbers.Find("AK_D_VKPREIS2"), 1);
    if (round == 0) numbers.Keep("AK_D_MWST", 20);
    EXPECT_EQ(numbers.Find("AK_D_MWST"), 20);
    EXPECT_EQ(numbers.Find("AK_D_ARTIKELINDEX"), 0);
    if (round == 1) numbers.Keep("AK_D_GEWICHT", 21);
    EXPECT_EQ(numbers.Find("AK_D_GEWICHT"), round == 0 ? -1 : 21);
    EXPECT_EQ(numbers.Find("AK_D_VKPREIS1"), 3);
  }
  EXPECT_EQ(numbers.Size(), 7u);
}

TEST(AskedFieldNumbers, ClearForgetsAndTheLimitDropsAll) {
  kv::AskedFieldNumbers numbers = KeptPrices();
  numbers.Clear();
  for (const Name& n : kPrices) EXPECT_EQ(numbers.Find(n.name), -1) << n.name;
  for (std::size_t i = 0; i < kv::AskedFieldNumbers::kMost; ++i) numbers.Keep("F" + std::to_string(i), static_cast<int>(i));
  EXPECT_EQ(numbers.Size(), kv::AskedFieldNumbers::kMost);
  EXPECT_EQ(numbers.Find("F0"), 0);
  EXPECT_EQ(numbers.Find("F1023"), 1023);
  numbers.Keep("NEU", 5);
  EXPECT_EQ(numbers.Size(), 1u);
  EXPECT_EQ(numbers.Find("F0"), -1);
  EXPECT_EQ(numbers.Find("NEU"), 5);
}

// Names of one length that differ in a single letter, at every place and for every length a
// word-wise comparison treats alike: each is told from the others, in the order kept and out
// of it.
TEST(AskedFieldNumbers, NamesThatDifferInOneLetterAnywhere) {
  for (const std::size_t length : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 33u}) {
    SCOPED_TRACE(length);
    const std::string base(length, 'A');
    std::vector<std::string> names{base};
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = base;
      other[at] = 'B';
      names.push_back(other);
    }
    kv::AskedFieldNumbers numbers;
    for (std::size_t i = 0; i < names.size(); ++i) numbers.Keep(names[i], static_cast<int>(i));
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(numbers.Find(names[i]), static_cast<int>(i)) << names[i];
    for (std::size_t i = names.size(); i-- > 0;) EXPECT_EQ(numbers.Find(names[i]), static_cast<int>(i)) << names[i];
    EXPECT_EQ(numbers.Find(std::string(length, 'C')), -1);
    EXPECT_EQ(numbers.Find(base + "A"), -1);
    EXPECT_EQ(numbers.Find(base.substr(1)), -1);
  }
}

}  // namespace
