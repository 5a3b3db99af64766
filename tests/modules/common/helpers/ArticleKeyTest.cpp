// The article key every program builds from ak_d_nummer: the number and "Z-Z", upper-cased
// by the string manager byte by byte in code page 1252. One run, number after number.
#include <string>

#include "HelperFixture.h"

namespace {

using helpertest::CallStep;

struct KeyCase {
  const char* number;
  const char* key;
};

class ArticleKey : public helpertest::HelperProgram {};

TEST_P(ArticleKey, IsTheNumberWithZDashZUpperCasedByteByByte) {
  const KeyCase cases[] = {
      {"a-1", "A-1Z-Z"},
      {"X-200/7A", "X-200/7AZ-Z"},
      {"ab-12\xe4", "AB-12\xc4Z-Z"},
      {"\xf6l\xfc", "\xd6L\xdcZ-Z"},
      // No capital in the code page: kept.
      {"stra\xdf" "e", "STRA\xdf" "EZ-Z"},
      {"\xff", "\x9fZ-Z"},
      {"x 1 b", "X 1 BZ-Z"},
      {"o'neil\"s", "O'NEIL\"SZ-Z"},
      {"abcdefghijklmno", "ABCDEFGHIJKLMNOZ-Z"},
      {"z-z", "Z-ZZ-Z"},
      {"123", "123Z-Z"},
  };
  std::string script, expected;
  for (const KeyCase& c : cases) {
    script += std::string("set var ak_d_nummer ") + c.number + "\n" + CallStep("gl_artikelindexgross") +
              "dump var ak_d_artikelindex\n";
    expected += std::string("var ak_d_artikelindex = ") + c.key + "\n";
  }
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ArticleKey, ::testing::Values("sqlite"), [](const auto& info) {
  return std::string(info.param);
});

}  // namespace
