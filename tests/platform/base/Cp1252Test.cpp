#include "base/Cp1252.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteRoundTripsThroughUtf8AndUtf16) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(base::Utf8ToCp1252(base::Cp1252ToUtf8(all)), all);
  EXPECT_EQ(base::Utf16ToCp1252(base::Cp1252ToUtf16(all)), all);
}

TEST(Cp1252, KnownCharactersConvert) {
  // Source literals are compiled into Windows-1252; u8 literals stay UTF-8.
  EXPECT_EQ(base::Cp1252ToUtf8("Grüße €"), std::string(reinterpret_cast<const char*>(u8"Grüße €")));
  EXPECT_EQ(base::Utf8ToCp1252(reinterpret_cast<const char*>(u8"Öl – „x“")), "Öl – „x“");
  EXPECT_EQ(base::Cp1252ToUtf16("\x80"), u"\u20AC");
}

TEST(Cp1252, UnmappableCharactersBecomeTheReplacement) {
  EXPECT_EQ(base::Utf8ToCp1252(reinterpret_cast<const char*>(u8"a\u05D0b")), "a?b");
  EXPECT_EQ(base::Utf16ToCp1252(u"x\U0001F600y", '_'), "x_y");
}

TEST(Cp1252, MalformedUtf8IsRejectedWithItsOffset) {
  for (const std::string& bad : {std::string("ab\xC3"), std::string("\xE2\x82"), std::string("\xFF"),
                                std::string("\xC0\xAF"), std::string("a\xED\xA0\x80")}) {
    std::string out;
    EXPECT_FALSE(base::TryUtf8ToCp1252(bad, out)) << bad;
    EXPECT_THROW(base::Utf8ToCp1252(bad), base::FormatError);
  }
  try {
    base::Utf8ToCp1252("ab\xC3");
  } catch (const base::FormatError& e) {
    EXPECT_STREQ(e.what(), "Ungültiger UTF-8-Text an Position 2");
  }
}

}  // namespace
