#include "core/StrUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(BitStrings, WordsAndBytesAreWrittenHighestBitFirst) {
  EXPECT_EQ(kv::WordToBitString(5), "0000000000000101");
  EXPECT_EQ(kv::WordToBitString(0x8000), "1000000000000000");
  EXPECT_EQ(kv::ByteToBitString(128), "10000000");
  EXPECT_EQ(kv::ByteToBitString(0), "00000000");
}

TEST(BitStrings, BitIsSetTestsOneBit) {
  EXPECT_TRUE(kv::BitIsSet(0, 5));
  EXPECT_FALSE(kv::BitIsSet(1, 5));
  EXPECT_TRUE(kv::BitIsSet(15, 0x8000));
  EXPECT_FALSE(kv::BitIsSet(16, 0xFFFF));
}

}  // namespace
