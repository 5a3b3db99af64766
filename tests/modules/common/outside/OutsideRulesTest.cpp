// The rules of the outside procedures, case by case: quoting for the command line, the
// addresses a record may hand over, the browser line, the caller-ID line, kinds and keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Process.h"
#include "library/OutsideRules.h"

namespace {

using namespace kvmod::outside;

// What the run-time's splitting gives back is exactly the text quoted.
TEST(OutsideRules, QuotedArgumentsComeBackAsWritten) {
  // The awkward texts are those with a backslash in front of a quote, written or closing: "a\"
  // ends right before the closing quote, which its backslash would escape if it were not doubled.
  // The empty text has to survive as an argument of its own.
  const char* texts[] = {"", "a", "a b", "\"", "a\\b", "a\\", "a\\\\", "\\\"", "x\"y\"z", "C:\\Pro gramme\\",
                         "%PATH% $(rm) ;|&", "tab\there"};
  for (const char* text : texts) {
    // The second argument guards the end of the first. If the closing quote were swallowed, "end"
    // would run into the text before it and the count would no longer be 2; PRG is split off as
    // the program and not counted.
    const base::CommandLine line = base::SplitCommandLine("PRG " + QuoteArgument(text) + " " + QuoteArgument("end"));
    ASSERT_EQ(line.arguments.size(), 2u) << text;
    EXPECT_EQ(line.arguments[0], text);
    EXPECT_EQ(line.arguments[1], "end");
  }
  // A backslash standing before a quote is doubled and the quote gets one more, so the one
  // backslash of a\"b becomes three.
  EXPECT_EQ(QuoteArgument("a\\\"b"), "\"a\\\\\\\"b\"");
}

TEST(OutsideRules, WebAddresses) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"www.example.de", "http://www.example.de"},
      {"  www.example.de  ", "http://www.example.de"},
      {"http://www.example.de/a?b=1", "http://www.example.de/a?b=1"},
      {"HTTPS://x.de", "HTTPS://x.de"},
      {"localhost:8080", "http://localhost:8080"},
      {"localhost:8080/a", "http://localhost:8080/a"},
      {"example.de/a:b", "http://example.de/a:b"},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"mailto:a@b.de", std::nullopt},
      {"ftp://x.de", std::nullopt},
      {"httpx://x.de", std::nullopt},
      {"http:x.de", std::nullopt},
      {"http://", std::nullopt},
      {"host:80x", std::nullopt},
      {"-x", std::nullopt},
      {"--new-window=evil", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"http://a\nb", std::nullopt},
      {"http://a\x7f", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WebAddress(c.in), c.out) << '"' << c.in << '"';
  EXPECT_EQ(WebAddress(std::string("http://a\0b", 10)), std::nullopt);
}

TEST(OutsideRules, MailTargets) {
  EXPECT_EQ(MailTarget("anna@example.de"), "mailto:anna@example.de");
  EXPECT_EQ(MailTarget("o'brien+x@example.de"), "mailto:o'brien+x@example.de");
  // A question mark would open the header fields of a mailto address and a line break could add a
  // header line, so such texts are refused whole rather than cut.
  for (const char* bad : {"", "-a@b.de", "a@b.de?attach=/etc/passwd", "a b@c.de", "a@b.de\r\nBcc: x", "a\t@b.de"})
    EXPECT_EQ(MailTarget(bad), std::nullopt) << bad;
}

TEST(OutsideRules, BrowserLine) {
  EXPECT_EQ(BrowserPath({}), "");
  // The first line with the key wins, in whatever case the key is written, and blanks and tabs
  // around the value go.
  EXPECT_EQ(BrowserPath({"SHARE_DIR=C:\\X", "web_browser=  C:\\B\\b.exe \t", "WEB_BROWSER=C:\\zwei.exe"}), "C:\\B\\b.exe");
  // The key has to begin the line; a single blank before it is enough for no match.
  EXPECT_EQ(BrowserPath({" WEB_BROWSER=C:\\vorne.exe"}), "");
  EXPECT_EQ(BrowserPath({"WEB_BROWSER="}), "");
  // The path is cut at 100 characters: 99 times a and the b fit, the c falls away.
  EXPECT_EQ(BrowserPath({"WEB_BROWSER=" + std::string(99, 'a') + "bc"}), std::string(99, 'a') + "b");
}

TEST(OutsideRules, CallerNumbers) {
  struct Case {
    std::string line;
    std::string number;
  };
  // Comma and point stay beside the digits and a leading zero is kept, yet a lone "0" counts as no
  // number. The literal "12\0" "34" is split because \034 would be read as one octal character.
  const Case cases[] = {
      {"030/123 45-67", "0301234567"}, {"", ""}, {"0", ""}, {"abc", ""}, {"%_", ""}, {"+49 (30) 1,2.3", "49301,2.3"},
      {std::string("12\0" "34", 5), "1234"}, {std::string(300, '1'), std::string(kCallerLineLimit, '1')},
  };
  for (const Case& c : cases) EXPECT_EQ(CallerNumber(c.line), c.number) << c.line;
}

TEST(OutsideRules, CallerKindsAndKeys) {
  struct Case {
    const char* kind;
    CallerTable table;
    int partner;
  };
  // Trailing blanks do not matter but case does. The digit before PA names the partner, 1 to 5 for
  // LI; 0 and 6 make the whole kind None instead of falling back to the plain table.
  const Case cases[] = {
      {"KU", CallerTable::Kunde, 0},           {"KU-PA", CallerTable::KundePartner, 0},
      {"LI", CallerTable::Lieferant, 0},       {"LI1PA", CallerTable::Lieferant, 1},
      {"LI5PA", CallerTable::Lieferant, 5},    {"SE", CallerTable::Interessent, 0},
      {"SE3PA", CallerTable::Interessent, 3},  {"SE3PA  ", CallerTable::Interessent, 3},
      {"LI6PA", CallerTable::None, 0},         {"LI0PA", CallerTable::None, 0},
      {"KU1PA", CallerTable::None, 0},         {"ku", CallerTable::None, 0},
      {"", CallerTable::None, 0},              {"SE-PA", CallerTable::None, 0},
  };
  for (const Case& c : cases) {
    const CallerKind kind = CallerKindOf(c.kind);
    EXPECT_EQ(kind.table, c.table) << c.kind;
    EXPECT_EQ(kind.partner, c.partner) << c.kind;
  }
  EXPECT_EQ(NumericKey("4711"), 4711);
  EXPECT_EQ(NumericKey(" 0815 "), 815);
  // Eighteen digits are accepted and nineteen refused, even though 1234567890123456789 would still
  // fit a signed 64-bit number: the length decides.
  EXPECT_EQ(NumericKey("999999999999999999"), 999999999999999999);
  for (const char* bad : {"", "-1", "1e3", "12a", "1 OR 1=1", "0x10", "1234567890123456789"})
    EXPECT_EQ(NumericKey(bad), std::nullopt) << bad;
  // The customer is what stands before the first slash. Without a slash, or with nothing before
  // it, the result is empty.
  EXPECT_EQ(PartnerCustomer("4711/2"), "4711");
  EXPECT_EQ(PartnerCustomer("4711/2/3"), "4711");
  EXPECT_EQ(PartnerCustomer("0815"), "");
  EXPECT_EQ(PartnerCustomer("/2"), "");
}

TEST(OutsideRules, DisplayTexts) {
  EXPECT_EQ(AddressNumberText(CallerTable::Kunde, "1"), "Kundennummer:  1");
  EXPECT_EQ(AddressNumberText(CallerTable::KundePartner, "1"), "Kundennummer:  1");
  EXPECT_EQ(AddressNumberText(CallerTable::Lieferant, "2"), "Lieferantennummer:  2");
  EXPECT_EQ(AddressNumberText(CallerTable::Interessent, "3"), "Interessentennummer:  3");
  EXPECT_EQ(AddressNumberText(CallerTable::None, "4"), "");
  EXPECT_EQ(PlaceText("10115", "Berlin"), "10115 Berlin");
  // The blank between postcode and place stays even when the postcode is empty.
  EXPECT_EQ(PlaceText("", "Berlin"), " Berlin");
}

}  // namespace
