#include "core/ShortBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every length a kept name or Order text may have, against a copy that differs in each one
// byte in turn: the overlapping words must see every byte, the first and the last included.
TEST(ShortBytes, EveryLengthTellsADifferenceAtEachByte) {
  for (std::size_t n = 0; n <= 64; ++n) {
    std::string a;
    for (std::size_t i = 0; i < n; ++i) a += static_cast<char>('A' + i % 26);
    const std::string same = a;
    EXPECT_TRUE(kv::SameShortBytes(a.data(), same.data(), n)) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string other = a;
      other[at] = '\xE4';
      SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(at));
      EXPECT_FALSE(kv::SameShortBytes(a.data(), other.data(), n));
      EXPECT_FALSE(kv::SameShortBytes(other.data(), a.data(), n));
    }
  }
}

// Only the n bytes count: what follows them in either run does not.
TEST(ShortBytes, BytesBeyondTheLengthAreNotCompared) {
  const std::string a = "fieldvalueX";
  const std::string b = "fieldvalueY";
  for (const std::size_t n : {std::size_t{3}, std::size_t{5}, std::size_t{8}, std::size_t{10}}) {
    EXPECT_TRUE(kv::SameShortBytes(a.data(), b.data(), n)) << n;
  }
  EXPECT_FALSE(kv::SameShortBytes(a.data(), b.data(), 11));
}

}  // namespace
