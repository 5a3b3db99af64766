#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/exports/ParcelRules.h"

namespace {

using namespace kvlib::exports;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ';')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// The postcodes of the shipping programs' edge cases: the DELISprint country and postcode, the
// Heidler country column (from the postcode filled to its nine characters, where up to five
// blanks count as no letters), the BEG country and postcode.
TEST(ParcelRules, CountriesAndPostcodesComeFromThePostcode) {
  const struct {
    const char* postcode;
    const char* deliCountry;
    const char* deliPostcode;
    const char* heidlerCountry;
    const char* begCountry;
    const char* begPostcode;
  } cases[] = {
      {"12345", "D", "12345", "D  ", "D  ", "12345"},
      {"NL-1234AB", "NL", "1234AB", "NLA", "NLA", "01234"},
      {"NL1234", "NL", "1234", "NL ", "NL ", "01234"},
      {"nl-1234", "NL", "nl-1234", "NL ", "NL ", "01234"},
      {"CH-8000", "CH", "CH-8000", "CH ", "CH ", "08000"},
      {"SW1A 1AA", "ROW", "SW1A 1AA", "SWA", "SWA", "00011"},
      {"123", "D", "123", "   ", "D  ", "00123"},  // six blanks left: no "D"
      {"D-12345", "D", "D-12345", "D  ", "D  ", "D-12345"},
      {"", "D", "", "   ", "D  ", "00000"},
      {"A 1010", "A", "A 1010", "A  ", "A  ", "01010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.postcode);
    const CountryAndPostcode deli = DelisprintAddress(c.postcode);
    EXPECT_EQ(deli.country, c.deliCountry);
    EXPECT_EQ(deli.postcode, c.deliPostcode);
    ParcelCustomer customer;
    customer.postcode = c.postcode;
    EXPECT_EQ(HeidlerLine(customer).substr(133, 3), c.heidlerCountry);
    const std::vector<std::string> beg = Fields(BegLine(customer));
    ASSERT_EQ(beg.size(), 10u);
    EXPECT_EQ(beg[5], c.begCountry);
    EXPECT_EQ(beg[6], c.begPostcode);
  }
}

TEST(ParcelRules, TheThirtyNineCountryMarksAreKnownAndNothingElse) {
  for (const char* code : {"AL", "BAL", "GUS", "RSM", "SLO", "H", "D", "NL"}) EXPECT_TRUE(DelisprintCountry(code)) << code;
  for (const char* code : {"DE", "GBR", "", "ROW", "nl", "SWA"}) EXPECT_FALSE(DelisprintCountry(code)) << code;
}

ParcelCustomer Meier() {
  return {4711, "Meier; S\xF6hne \"Werk\" GmbH & Co. Kommanditges.", "Einkauf", "Ringstr. 5", "50667",
          "K\xF6ln",  "0221/1",                                    "0221/2",  "info@meier.de"};
}

// Fifteen fields, the separator inside a value turned into ",", the e-mail and two ";" at the
// end; the 35-character name whole.
TEST(ParcelRules, DelisprintLinesHaveFifteenFields) {
  EXPECT_EQ(DelisprintLine(Meier()),
            "4711;Meier, S\xF6hne \"Werk\" GmbH & Co. Kommanditges.;;Einkauf;;Ringstr. 5;;D;50667;K\xF6ln;0221/1;0221/2;"
            "info@meier.de;;");
}

// 286 characters: every column cut to its width and filled with blanks.
TEST(ParcelRules, HeidlerLinesHaveFixedColumns) {
  const std::string line = HeidlerLine(Meier());
  ASSERT_EQ(line.size(), 286u);
  EXPECT_EQ(line.substr(0, 5), "     ");
  EXPECT_EQ(line.substr(5, 8), "4711    ");
  EXPECT_EQ(line.substr(13, 30), Meier().name.substr(0, 30));
  EXPECT_EQ(line.substr(43, 30), std::string("Einkauf") + std::string(23, ' '));
  EXPECT_EQ(line.substr(73, 30), std::string(30, ' '));
  EXPECT_EQ(line.substr(103, 30), std::string("Ringstr. 5") + std::string(20, ' '));
  EXPECT_EQ(line.substr(133, 3), "D  ");
  EXPECT_EQ(line.substr(136, 10), "50667     ");
  EXPECT_EQ(line.substr(146, 30), std::string("K\xF6ln") + std::string(26, ' '));
  EXPECT_EQ(line.substr(176, 70), std::string(70, ' '));
  EXPECT_EQ(line.substr(246, 20), std::string("0221/1") + std::string(14, ' '));
  EXPECT_EQ(line.substr(266, 20), std::string("0221/2") + std::string(14, ' '));
}

TEST(ParcelRules, BegLinesCutAndFillTheirFixedFields) {
  EXPECT_EQ(BegLine(Meier()), "4711;;Meier, S\xF6hne \"Werk\" GmbH ;Einkauf                  ;Ringstr. 5               ;D  ;"
                              "50667;K\xF6ln              ;0221/1          ;0221/2          ");
}

// Quote, comma, quote between the fields; a quote inside a value becomes "'".
TEST(ParcelRules, UpsLinesQuoteEveryField) {
  EXPECT_EQ(UpsLine(Meier()), "\"4711\",\"Meier; S\xF6hne 'Werk' GmbH & Co. Kommanditges.\",\"Einkauf\",\"Ringstr. 5\","
                              "\"K\xF6ln\",\"50667\",\"DE\",\"0221/1\"");
}

}  // namespace
