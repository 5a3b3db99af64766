#include "data/v3/V3Number.h"

#include "runtime/data/V3Fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kv::v3::fixture::Bytes;
using kv::v3::fixture::KeyNumber;
using kv::v3::fixture::PlainNumber;

std::string Decode(const Bytes& bytes, std::uint16_t decimals, std::size_t* size = nullptr) {
  std::string text;
  std::size_t used = 0;
  EXPECT_TRUE(kv::v3::DecodePackedNumber(bytes, decimals, text, used));
  if (size != nullptr) *size = used;
  return text;
}

Bytes Encode(std::string_view text, std::uint16_t integerDigits, std::uint16_t decimals) {
  const int groups = kv::v3::IntegerGroups(integerDigits) + kv::v3::DecimalGroups(decimals);
  Bytes key(2 + 2 * groups, 0);
  kv::v3::EncodeNumericKey(text, integerDigits, decimals, key);
  return key;
}

struct DecodeCase {
  Bytes bytes;
  std::uint16_t decimals;
  const char* text;
};

TEST(V3Number, DecodesPlainAndKeyForm) {
  const DecodeCase cases[] = {
      {PlainNumber(false, {12, 3456}, {7800}), 2, "123456,78"},
      {PlainNumber(true, {12, 3456}, {7800}), 2, "-123456,78"},
      {PlainNumber(false, {0, 123}, {4500}), 2, "123,45"},
      {PlainNumber(false, {0, 123}, {4500}), 4, "123,4500"},
      {PlainNumber(false, {0, 0}, {}), 0, "0"},
      {PlainNumber(false, {7}, {}), 0, "7"},
      {PlainNumber(true, {0, 5}, {2500}), 1, "-5,25"},
      {PlainNumber(false, {0}, {1000, 0}), 1, "0,1"},
      {KeyNumber(false, {0, 123}, {4500}), 2, "123,45"},
      {KeyNumber(true, {0, 123}, {4500}), 2, "-123,45"},
      {KeyNumber(true, {9999}, {}), 0, "-9999"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.bytes, c.decimals), c.text);
}

TEST(V3Number, FieldTakesTwoBytesPerGroupWhateverItsDeclaredLength) {
  std::size_t size = 0;
  Decode(PlainNumber(false, {1, 2, 3}, {4, 5}), 2, &size);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(kv::v3::PackedNumberSize(0x0102), 8u);
  EXPECT_EQ(kv::v3::PackedNumberSize(0x0102 ^ 0x8080), 8u);
}

TEST(V3Number, FieldRunningPastTheRecordIsRefused) {
  Bytes bytes = PlainNumber(false, {1, 2}, {3});
  bytes.pop_back();
  std::string text;
  std::size_t size = 0;
  EXPECT_FALSE(kv::v3::DecodePackedNumber(bytes, 2, text, size));
  EXPECT_FALSE(kv::v3::DecodePackedNumber(Bytes{0x02}, 0, text, size));
}

TEST(V3Number, KeyWithoutCommaIsTheIntegerItReads) {
  // "123" on an 8,2 field is 123, not 0,0123.
  EXPECT_EQ(Encode("123", 8, 2), KeyNumber(false, {0, 123}, {0}));
  EXPECT_EQ(Encode("123", 8, 2), Encode("123,00", 8, 2));
  EXPECT_EQ(Encode("123", 8, 0), KeyNumber(false, {0, 123}, {}));
}

TEST(V3Number, EncodesKeysInKeyForm) {
  EXPECT_EQ(Encode("123,45", 8, 2), KeyNumber(false, {0, 123}, {4500}));
  EXPECT_EQ(Encode("-123,45", 8, 2), KeyNumber(true, {0, 123}, {4500}));
  EXPECT_EQ(Encode("  1.234,5 EUR", 8, 2), KeyNumber(false, {0, 1234}, {5000}));
  // Digits beyond the integer groups are dropped from the front.
  EXPECT_EQ(Encode("123456789", 4, 0), KeyNumber(false, {6789}, {}));
  const Bytes head = Encode("1", 8, 2);
  EXPECT_EQ(head[0], 0x02 ^ 0x80);
  EXPECT_EQ(head[1], 0x01 ^ 0x80);
}

TEST(V3Number, KeyBytesSortLikeTheNumbers) {
  const std::vector<const char*> ascending = {"-1000", "-12,5", "-12,25", "-1", "0", "0,5", "3", "12,25", "9999"};
  std::vector<Bytes> keys;
  for (const char* text : ascending) keys.push_back(Encode(text, 8, 2));
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST(V3Number, EncodedKeyDecodesToItsText) {
  const std::pair<const char*, const char*> cases[] = {
      {"123,45", "123,45"}, {"-7,05", "-7,05"}, {"0", "0,00"}, {"-99999", "-99999,00"}, {"42,1", "42,10"}};
  for (const auto& [key, text] : cases) EXPECT_EQ(Decode(Encode(key, 8, 2), 2), text) << key;
}

TEST(V3Number, KeyLongerThanItsBufferIsCut) {
  Bytes key(4, 0);
  kv::v3::EncodeNumericKey("12345678", 8, 0, key);
  EXPECT_EQ(key, (Bytes{0x82, 0x80, 0x04, 0xD2}));
}

}  // namespace
