#include "base/Ebcdic.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

std::string AllBytes() {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  return all;
}

// One byte through the C library's converter; -1 when it has no mapping.
int Iconv(iconv_t cd, unsigned char byte) {
  char in = static_cast<char>(byte), out[8];
  char* inPtr = &in;
  char* outPtr = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return -1;
  return outPtr - out == 1 ? static_cast<unsigned char>(out[0]) : -1;
}

TEST(Ebcdic, TablesAgreeWithTheCLibrary) {
  iconv_t toLatin1 = iconv_open("ISO-8859-1", "IBM297");
  iconv_t toEbcdic = iconv_open("IBM297", "ISO-8859-1");
  ASSERT_NE(toLatin1, reinterpret_cast<iconv_t>(-1));
  ASSERT_NE(toEbcdic, reinterpret_cast<iconv_t>(-1));
  const std::string all = AllBytes();
  const std::string ascii = base::EbcdicToAscii(all);
  const std::string ebcdic = base::AsciiToEbcdic(all);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(static_cast<unsigned char>(ascii[b]), Iconv(toLatin1, static_cast<unsigned char>(b))) << b;
    EXPECT_EQ(static_cast<unsigned char>(ebcdic[b]), Iconv(toEbcdic, static_cast<unsigned char>(b))) << b;
  }
  iconv_close(toLatin1);
  iconv_close(toEbcdic);
}

TEST(Ebcdic, ConvertingThereAndBackKeepsEveryByte) {
  const std::string all = AllBytes();
  EXPECT_EQ(base::EbcdicToAscii(base::AsciiToEbcdic(all)), all);
  EXPECT_EQ(base::AsciiToEbcdic(base::EbcdicToAscii(all)), all);
  std::string inPlace = all;
  base::AsciiToEbcdicInPlace(inPlace);
  EXPECT_EQ(inPlace, base::AsciiToEbcdic(all));
}

TEST(Ebcdic, KnownCharacters) {
  EXPECT_EQ(base::EbcdicToAscii("\xC1\xF0\x7C"), "A0\xE0");  // "A0à"
  EXPECT_EQ(base::AsciiToEbcdic("{"), "\x51");
  EXPECT_EQ(base::AsciiToEbcdic(""), "");
  EXPECT_EQ(base::EbcdicToAscii(std::string("\0", 1)), std::string("\0", 1));
}

TEST(MapScreenChars, MapsTheScreenCodes) {
  struct Range {
    int from;
    int to;
    char first;
  };
  const Range ranges[] = {{0x20, 0x29, '0'}, {0x80, 0x99, 'a'}, {0xA0, 0xB9, 'A'}};
  for (const auto& r : ranges) {
    for (int b = r.from; b <= r.to; ++b) {
      EXPECT_EQ(base::MapScreenChars(std::string(1, static_cast<char>(b))),
                std::string(1, static_cast<char>(r.first + (b - r.from))))
          << b;
    }
  }
  for (int b = 0xC0; b <= 0xCF; ++b) EXPECT_EQ(base::MapScreenChars(std::string(1, static_cast<char>(b))), " ");
  EXPECT_EQ(base::MapScreenChars("\x08\x09\x0C\x0D"), "><)(");
  EXPECT_EQ(base::MapScreenChars("\x2A\x1F\xFF"), "ß€\x84");
  EXPECT_EQ(base::MapScreenChars(AllBytes()).size(), 256u);
}

}  // namespace
