#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/exports/ExportRules.h"
#include "library/letters/LetterRules.h"

namespace {

using namespace kvlib::exports;

// Every value ends in ";", an empty contact gives two of them in a row, a ";" inside a value
// becomes "," so that the six fields stay six.
TEST(ExportRules, PlainAddressLinesEndEveryValueWithASemicolon) {
  const struct {
    PlainAddress address;
    const char* line;
  } cases[] = {
      {{"Meier GmbH", "Einkauf", "Herr Wolf", "Ringstr. 5", "50667", "K\xF6ln"},
       "Meier GmbH;Einkauf;Herr Wolf;Ringstr. 5;50667;K\xF6ln;"},
      {{"Schulz", "", "", "Weg 1", "", ""}, "Schulz;;;Weg 1;;;"},
      {{"A;B", "x;;y", "", "", "", ""}, "A,B;x,,y;;;;;"},
      {{"", "", "", "", "", ""}, ";;;;;;"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainAddressLine(c.address), c.line);
}

// Two bars between street and postcode, one at the end; a bar inside a value becomes "/".
TEST(ExportRules, GepardLinesHaveTheEmptySixthFieldAndATrailingBar) {
  const struct {
    ParcelAddress address;
    const char* line;
  } cases[] = {
      {{4711, "ABC", "Meier GmbH", "", "Ringstr. 5", "50667", "K\xF6ln"}, "4711|ABC|Meier GmbH||Ringstr. 5||50667|K\xF6ln|"},
      {{1, "A|B", "N|", "|", "S", "NL-1234AB", "Ort"}, "1|A/B|N/|/|S||NL-1234AB|Ort|"},
      {{0, "", "", "", "", "", ""}, "0||||||||"},
  };
  for (const auto& c : cases) EXPECT_EQ(GepardLine(c.address), c.line);
}

TEST(ExportRules, OnlyTheSeparatorIsReplaced) {
  EXPECT_EQ(WithoutSeparator("a;b|c\"d", ';', ','), "a,b|c\"d");
  EXPECT_EQ(WithoutSeparator("", ';', ','), "");
}

// a, empty, c: "a, c" on one line or a and c on two; a twice stays twice.
TEST(ExportRules, EmailListsSkipEmptyAddresses) {
  const std::vector<std::string> addresses{"a@x.de", "", "c@y.de", "a@x.de"};
  EXPECT_EQ(EmailListLines(addresses, true), std::vector<std::string>{"a@x.de, c@y.de, a@x.de"});
  EXPECT_EQ(EmailListLines(addresses, false), (std::vector<std::string>{"a@x.de", "c@y.de", "a@x.de"}));
  EXPECT_TRUE(EmailListLines({"", ""}, true).empty());
  EXPECT_TRUE(EmailListLines({}, false).empty());
}

// The three languages exactly as stored; any other text (case differing too) is German.
TEST(LetterRules, TheCustomerNumberIsIntroducedInTheCustomersLanguage) {
  const struct {
    const char* language;
    const char* text;
  } cases[] = {{"Englisch", "Client code: 4711"},         {"Franz\xF6sisch", "Votre code client: 4711"},
               {"Niederlande", "Klantnummer: 4711"},       {"englisch", "Ihre Kundennummer: 4711"},
               {"Deutsch", "Ihre Kundennummer: 4711"},     {"", "Ihre Kundennummer: 4711"},
               {"Englisch ", "Ihre Kundennummer: 4711"}};
  for (const auto& c : cases) EXPECT_EQ(kvlib::letters::CustomerNumberText(c.language, 4711), c.text) << c.language;
}

}  // namespace
