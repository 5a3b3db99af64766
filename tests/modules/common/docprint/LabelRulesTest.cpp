/*
 * Checks how an address becomes label lines and how a label or envelope is laid out. Five fixed
 * address lines are packed to the top or bottom of their block, optionally after the person named
 * in the contact line has moved to the front. The other rules turn raw settings and counts into
 * usable values, falling back to a default when the input is out of range or absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/labels/LabelRules.h"

namespace {

using namespace kvmod::labels;

struct PackCase {
  const char* department;
  const char* contact;
  // Both blocks keep five lines: bottom has its empty ones first, top has them last.
  Block bottom;
  Block top;
};

// A five-line block with name, street and town and every choice of department and contact.
TEST(LabelRules, EmptyLinesCloseTowardsTheStreetOrToTheTopOfTheBlock) {
  const PackCase cases[] = {
      {"Abt", "Herr M", {"Firma", "Abt", "Herr M", "Weg 1", "1 Ort"}, {"Firma", "Abt", "Herr M", "Weg 1", "1 Ort"}},
      {"", "Herr M", {"", "Firma", "Herr M", "Weg 1", "1 Ort"}, {"Firma", "Herr M", "Weg 1", "1 Ort", ""}},
      {"Abt", "", {"", "Firma", "Abt", "Weg 1", "1 Ort"}, {"Firma", "Abt", "Weg 1", "1 Ort", ""}},
      {"", "", {"", "", "Firma", "Weg 1", "1 Ort"}, {"Firma", "Weg 1", "1 Ort", "", ""}},
  };
  for (const PackCase& c : cases) {
    const AddressLines lines{"Firma", c.department, c.contact, "Weg 1", "1 Ort"};
    EXPECT_EQ(PackedToBottom(lines), c.bottom) << c.department << "/" << c.contact;
    // PackedBlock with false must agree with PackedToBottom; with true it closes the lines
    // upwards.
    EXPECT_EQ(PackedBlock(lines, false), c.bottom);
    EXPECT_EQ(PackedBlock(lines, true), c.top) << c.department << "/" << c.contact;
  }
}

// The language text must match exactly, so "englisch" falls back to German. An empty box number
// still leaves the word and its blank.
TEST(LabelRules, ThePoBoxLineIsEnglishForEnglishFrenchAndDutchOnly) {
  EXPECT_EQ(PoBoxStreet("123", "Deutsch"), "Postfach 123");
  EXPECT_EQ(PoBoxStreet("123", "Franz\xF6sisch"), "P.O. Box 123");
  EXPECT_EQ(PoBoxStreet("123", "Englisch"), "P.O. Box 123");
  EXPECT_EQ(PoBoxStreet("123", "Niederlande"), "P.O. Box 123");
  EXPECT_EQ(PoBoxStreet("123", "englisch"), "Postfach 123");
  EXPECT_EQ(PoBoxStreet("", ""), "Postfach ");
}

// The blank after the title is part of the match: "Herr" alone names nobody, "Herr " does. A match
// in any case is written as "Herrn ", while Frau keeps the letters as typed.
TEST(LabelRules, ThePersonLineTakesTheLastOfHerrHerrnAndFrauFound) {
  const std::pair<const char*, const char*> cases[] = {
      {"z. Hd. Herr Meier", "Herrn Meier"},
      {"z. Hd. herr meier", "Herrn meier"},
      {"Herrn Dr. Schulz", "Herrn Dr. Schulz"},
      {"Frau Schmidt", "Frau Schmidt"},
      {"z.Hd. FRAU Sommer", "FRAU Sommer"},
      {"Herr und Frau Lange", "Frau Lange"},
      {"Einkauf", ""},
      {"", ""},
      {"Herr", ""},
      {"Herr ", "Herrn "},
  };
  for (const auto& [contact, person] : cases) EXPECT_EQ(PersonLine(contact), person) << contact;
  // Forty characters of the name at most.
  const std::string longName(100, 'x');
  // The limit of forty leaves out the new "Herrn " but includes "Frau ", hence 40 and 35 letters
  // of the name.
  EXPECT_EQ(PersonLine("Herr " + longName), "Herrn " + std::string(40, 'x'));
  EXPECT_EQ(PersonLine("Frau " + longName), "Frau " + std::string(35, 'x'));
}

// The fraction is cut: 50 mm are 50 * 96 / 25.4 = 188.98 pixels and give 188, not 189.
TEST(LabelRules, MillimetresBecomeWholePixelsAtNinetySixPerInch) {
  EXPECT_EQ(MillimetresToPixels(36), 136);
  EXPECT_EQ(MillimetresToPixels(0), 0);
  EXPECT_EQ(MillimetresToPixels(50), 188);
  EXPECT_EQ(MillimetresToPixels(10), 37);
}

// A count that is too large becomes 1, not 99, so a slip such as 150 prints a single label.
TEST(LabelRules, CountsOutsideOneToNinetyNineAreOne) {
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}, {99, 99}, {100, 1}, {150, 1}};
  for (const auto& [count, printed] : cases) EXPECT_EQ(PrintCount(count), printed) << count;
}

TEST(LabelRules, TheEnvelopeTakesItsDefaultsForZeroOrLess) {
  EXPECT_EQ(EnvelopeEdge(0, kEnvelopeLeft), 425);
  EXPECT_EQ(EnvelopeEdge(-1, kEnvelopeTop), 575);
  EXPECT_EQ(EnvelopeEdge(300, kEnvelopeLeft), 300);
}

// The key must begin its line and the value must follow the equals sign directly. A trailing
// carriage return does no harm, and without the key the answer is false.
TEST(LabelRules, TheFirstPaketQuerLineDecidesInAnyCase) {
  using Lines = std::vector<std::string>;
  EXPECT_TRUE(StickerLandscape(Lines{"[x]", "paket_quer=wahr"}));
  EXPECT_TRUE(StickerLandscape(Lines{"PAKET_QUER=WAHR\r"}));
  EXPECT_FALSE(StickerLandscape(Lines{"PAKET_QUER=FALSCH"}));
  EXPECT_FALSE(StickerLandscape(Lines{"PAKET_QUER=FALSCH", "PAKET_QUER=WAHR"}));
  EXPECT_FALSE(StickerLandscape(Lines{"PAKET_QUER= WAHR"}));
  EXPECT_FALSE(StickerLandscape(Lines{"XPAKET_QUER=WAHR"}));
  EXPECT_FALSE(StickerLandscape(Lines{}));
}

}  // namespace

namespace {

// The person named in the contact line goes first, the firm and the department follow; a
// contact line naming nobody leaves the lines as they are.
TEST(LabelRules, PersonFirstPutsTheNamedPersonAboveTheFirm) {
  using namespace kvmod::labels;
  // The old contact line is used up: its name moves to the top, and firm and department each slide
  // down one line, so the block keeps five lines.
  const AddressLines lines{"Meier GmbH", "Einkauf", "z. Hd. Herr Wolf", "Weg 1", "1 Ort"};
  const AddressLines first = PersonFirst(lines);
  EXPECT_EQ(first.name, "Herrn Wolf");
  EXPECT_EQ(first.department, "Meier GmbH");
  EXPECT_EQ(first.contact, "Einkauf");
  EXPECT_EQ(first.street, "Weg 1");
  EXPECT_EQ(first.town, "1 Ort");
  const AddressLines nobody{"Meier GmbH", "Einkauf", "Werbeabteilung", "Weg 1", "1 Ort"};
  EXPECT_EQ(PersonFirst(nobody).name, "Meier GmbH");
  EXPECT_EQ(PersonFirst(nobody).contact, "Werbeabteilung");
  EXPECT_EQ(PersonFirst({"F", "", "Frau Lange", "", ""}).name, "Frau Lange");
}

}  // namespace
