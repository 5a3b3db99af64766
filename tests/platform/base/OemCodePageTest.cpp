#include "base/OemCodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

using base::OemCodePage;

int Iconv(const char* to, const char* from, unsigned char byte) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -2;
  char in = static_cast<char>(byte), out[8];
  char* inPtr = &in;
  char* outPtr = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && outPtr - out == 1;
  iconv_close(cd);
  return ok ? static_cast<unsigned char>(out[0]) : -1;
}

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

struct Page {
  OemCodePage codePage;
  const char* iconvName;
};
const Page kPages[] = {{OemCodePage::Cp437, "IBM437"}, {OemCodePage::Cp850, "IBM850"}};

// Where both code pages hold a character, the conversion is the C library's exact one.
TEST(OemCodePage, ExactMappingsAgreeWithTheCLibrary) {
  for (const Page& page : kPages) {
    for (int b = 0; b < 256; ++b) {
      const int ansi = Iconv("CP1252", page.iconvName, static_cast<unsigned char>(b));
      if (ansi >= 0) {
        EXPECT_EQ(base::OemToAnsi(Byte(b), page.codePage), Byte(ansi)) << page.iconvName << ' ' << b;
      }
      const int oem = Iconv(page.iconvName, "CP1252", static_cast<unsigned char>(b));
      if (oem >= 0) {
        EXPECT_EQ(base::AnsiToOem(Byte(b), page.codePage), Byte(oem)) << page.iconvName << ' ' << b;
      }
    }
  }
}

TEST(OemCodePage, UmlautsConvertBothWays) {
  for (const Page& page : kPages) {
    EXPECT_EQ(base::OemToAnsi("\x84\x94\x81\x8E\x99\x9A\xE1", page.codePage), "äöüÄÖÜß");
    EXPECT_EQ(base::AnsiToOem("äöüÄÖÜß", page.codePage), "\x84\x94\x81\x8E\x99\x9A\xE1");
    EXPECT_EQ(base::OemToAnsi("", page.codePage), "");
  }
}

TEST(OemCodePage, CharactersWithoutPartnerGetABestFit) {
  struct Case {
    OemCodePage codePage;
    std::string oem;
    std::string ansi;
  };
  const Case toAnsi[] = {
      {OemCodePage::Cp437, "\xDA\xC4\xBF", "+-+"}, {OemCodePage::Cp437, "\xB3\xBA", "¦¦"},
      {OemCodePage::Cp437, "\xEC\xE0\xE3", "8ap"},  {OemCodePage::Cp437, "\xB0\xDF\xDC", "¦¯_"},
      {OemCodePage::Cp850, "\xC9\xCD\xBB", "+-+"},  {OemCodePage::Cp850, "\xD5\xF2", "i="},
  };
  for (const auto& c : toAnsi) EXPECT_EQ(base::OemToAnsi(c.oem, c.codePage), c.ansi) << c.ansi;
  EXPECT_EQ(base::AnsiToOem("ÀÊÕØ", OemCodePage::Cp437), "AEOO");
  EXPECT_EQ(base::AnsiToOem("ÀÊÕØ", OemCodePage::Cp850), "\xB7\xD2\xE5\x9D");
  EXPECT_EQ(base::AnsiToOem("„Grüße“ – …", OemCodePage::Cp850), "\"Gr\x81\xE1" "e\" - .");
  EXPECT_EQ(base::AnsiToOem("§¶", OemCodePage::Cp437), "\x15\x14");
  EXPECT_EQ(base::AnsiToOem("§¶", OemCodePage::Cp850), "\xF5\xF4");
  EXPECT_EQ(base::AnsiToOem("€™", OemCodePage::Cp850), "??");
  EXPECT_EQ(base::AnsiToOem("•", OemCodePage::Cp437), "\xFA");
}

TEST(OemCodePage, PartneredCharactersRoundTrip) {
  for (const Page& page : kPages) {
    for (int b = 0x80; b < 256; ++b) {
      const std::string ansi = base::OemToAnsi(Byte(b), page.codePage);
      if (Iconv("CP1252", page.iconvName, static_cast<unsigned char>(b)) < 0) continue;
      EXPECT_EQ(base::AnsiToOem(ansi, page.codePage), Byte(b)) << page.iconvName << ' ' << b;
    }
    std::string ascii;
    for (int b = 0; b < 0x80; ++b) ascii += static_cast<char>(b);
    EXPECT_EQ(base::OemToAnsi(ascii, page.codePage), ascii);
    EXPECT_EQ(base::AnsiToOem(ascii, page.codePage), ascii);
  }
}

}  // namespace
