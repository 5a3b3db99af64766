/*
 * Pins down the rules that hang on a document's kind. CodeKind turns the kind text into a number
 * and a group, and those numbers then steer the wording of the reference line, the dating of the
 * shipping terms and the choice of letter, fax or mail. The tests share no changing state and pass
 * the numbers as literals, so renumbering a kind in the table also means going through the later
 * tests. Expected texts are compared whole, trailing blanks included.
 */
#include <gtest/gtest.h>

#include <string>

#include "library/document/KindRules.h"

namespace {

using namespace kvmod::document;

struct KindCase {
  const char* text;
  // The number the document had before; it comes back when the text names no kind.
  int previous;
  int number;
  int group;
};

// The text has to match exactly: "Rechnung" replaces the previous 7 with 3, while "rechnung" keeps
// 7 and "Rechnung " with a trailing blank keeps 5. The group does not fall back to an earlier
// value but becomes 2.
TEST(KindRules, AKindTextGivesItsNumberAndGroupAndAnyOtherTextKeepsTheNumberInGroupTwo) {
  const KindCase cases[] = {
      {"Auftragsbestätigung", 0, 1, 1},    {"Rechnung", 7, 3, 2},        {"Rechnung bezahlt", 0, 5, 3},
      {"Angebot", 1, 10, 4},               {"Gutschrift", 0, 12, 2},     {"Storniert", 0, 17, 5},
      {"Proformarechnung", 0, 18, 6},      {"Fullservice Lieferschein", 0, 20, 7},
      {"rechnung", 7, 7, 2},               {"Rechnung ", 5, 5, 2},       {"", 9, 9, 2}};
  for (const KindCase& c : cases) {
    const KindCode code = CodeKind(c.text, c.previous);
    EXPECT_EQ(code.number, c.number) << c.text;
    EXPECT_EQ(code.group, c.group) << c.text;
  }
}

TEST(KindRules, TheTableNumbersItsTwentyKindsInOrderWithTheirPrintModels) {
  for (int n = 1; n <= kKindCount; ++n) EXPECT_EQ(KindByNumber(n)->number, n);
  // Numbers start at 1, so 0 and 21 lie just outside the table on either side. Both give a null
  // pointer, which a caller has to rule out before reading the entry.
  EXPECT_EQ(KindByNumber(0), nullptr);
  EXPECT_EQ(KindByNumber(21), nullptr);
  // A combined kind carries two print models, the invoice in print and the delivery note in
  // print2.
  EXPECT_EQ(FindKind("Rechnung + Lieferschein")->print, "FA_DruckRechnung");
  EXPECT_EQ(FindKind("Rechnung + Lieferschein")->print2, "FA_DruckLieferschein");
  EXPECT_EQ(FindKind("Angebot")->print, "FA_DruckAngebot");
  EXPECT_EQ(FindKind("Auftragsbestätigung")->print, "FA_DruckAB");
  EXPECT_FALSE(FindKind("Rechnung bezahlt")->printWaiting);
  EXPECT_TRUE(FindKind("Lieferschein")->printWaiting);
}

TEST(KindRules, ThePaidAndCancelledKindsClearTheStatus) {
  for (const char* text : {"Rechnung bezahlt", "Gutschrift bezahlt", "bezahlte Vertretungsrechnung", "Storniert"})
    EXPECT_TRUE(ClearsStatus(text)) << text;
  // The comparison minds case: "Storniert" clears the status, "storniert" does not.
  for (const char* text : {"Rechnung", "storniert", "Gutschrift"}) EXPECT_FALSE(ClearsStatus(text)) << text;
}

// Number 10 is the quotation, as the first test shows. A phrase that already fits the kind stays,
// and so does a longer text such as "Ihr Auftrag vom", because the phrase is not replaced inside
// other words.
TEST(KindRules, TheQuotationTurnsYourOrderIntoYourEnquiryAndBack) {
  EXPECT_EQ(QuotationReference(10, "Ihr Auftrag"), "Ihre Anfrage");
  EXPECT_EQ(QuotationReference(3, "Ihre Anfrage"), "Ihr Auftrag");
  EXPECT_EQ(QuotationReference(10, "Ihre Anfrage"), "Ihre Anfrage");
  EXPECT_EQ(QuotationReference(3, "Ihr Auftrag vom"), "Ihr Auftrag vom");
}

// The length is the total in bytes, not the number of blanks to add: "We confirm you" has 14, so
// 160 appends 146. It must not be smaller than the text, since the unsigned subtraction would wrap
// round and the string constructor would throw.
std::string Padded(const std::string& text, std::size_t length) { return text + std::string(length - text.size(), ' '); }

struct LineCase {
  int number;
  int group;
  std::string line;
  std::string expected;
};

// Number and group choose the rules: the same "Wir schreiben Ihnen gut, aufgrund" becomes "Wir
// berechnen Ihnen" for 3, "Wir liefern Ihnen" for 9 and stays for 13 in group 3. A changed line is
// expected with trailing blanks up to the given length, an untouched one without them, so Padded
// also marks the rows where a rule took hold.
TEST(KindRules, TheReferenceLineRulesRunInTheirOrderEachOnTheResultBefore) {
  const LineCase cases[] = {
      {12, 2, "Wir liefern Ihnen laut Lieferschein", Padded("Wir schreiben Ihnen gut, laut Lieferschein", 174)},
      {12, 2, "Ihr Auftrag", Padded("Wir schreiben Ihnen gut, aufgrund Ihres Auftrages", 199)},
      // Rules 5 and 6 in one run.
      {3, 2, "Wir schreiben Ihnen gut, aufgrund", Padded("Wir berechnen Ihnen aufgrund", 169)},
      // Rules 5 and 21.
      {9, 2, "Wir schreiben Ihnen gut, aufgrund", Padded("Wir liefern Ihnen aufgrund", 167)},
      {13, 3, "Wir schreiben Ihnen gut, aufgrund", "Wir schreiben Ihnen gut, aufgrund"},
      {1, 1, "We charge you", Padded("We confirm you", 160)},
      {4, 2, "Nous livrons", Padded("Nous chargeons", 164)},
      {9, 2, "We confirm", Padded("We deliver", 160)},
      // Dutch stays as it is for every kind.
      {3, 2, "Wij bevestigen u", "Wij bevestigen u"},
      {9, 2, "Wij berekenen u", "Wij berekenen u"},
      {10, 4, "Wir liefern Ihnen", "Wir liefern Ihnen"},
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(AdaptReferenceLine(c.number, c.group, c.line), c.expected) << c.number << " " << c.line;
}

// The word is found in either case but written back in lower case, so "Erfolgt" becomes "erfolgte
// am 14.12.2026".
TEST(KindRules, TheFirstDoneOfTheShippingTermsTakesTheDateInAnyCase) {
  EXPECT_EQ(DatedShippingTerms("Versand erfolgt ab Werk", "Versand erfolgt ab Werk", "14.12.2026"),
            Padded("Versand erfolgte am 14.12.2026 ab Werk", 131));
  EXPECT_EQ(DatedShippingTerms("Lieferung Erfolgt frei Haus", "Lieferung Erfolgt frei Haus", "14.12.2026"),
            Padded("Lieferung erfolgte am 14.12.2026 frei Haus", 133));
  // No result, rather than the unchanged text, tells the caller that there was nothing to date.
  // That holds when the word is absent and also when it ends the text, as in the next check.
  EXPECT_EQ(DatedShippingTerms("frei Haus", "frei Haus", "14.12.2026"), std::nullopt);
  EXPECT_EQ(DatedShippingTerms("Lieferung erfolgt", "Lieferung erfolgt", "14.12.2026"), std::nullopt);
}

// Numbers 3, 4 and 11 get the date and 9 does not; either flag alone is enough to prevent it. A
// recipient counts as foreign when the flag is set and the code is not blank, so two spaces count
// as empty.
TEST(KindRules, OnlyInvoicesToRecipientsAtHomeGetTheDateUnlessItIsSwitchedOff) {
  EXPECT_TRUE(DatesShippingTerms(3, false, false));
  EXPECT_TRUE(DatesShippingTerms(4, false, false));
  EXPECT_TRUE(DatesShippingTerms(11, false, false));
  EXPECT_FALSE(DatesShippingTerms(9, false, false));
  EXPECT_FALSE(DatesShippingTerms(3, true, false));
  EXPECT_FALSE(DatesShippingTerms(3, false, true));
  EXPECT_TRUE(ForeignRecipient(true, "NL"));
  EXPECT_FALSE(ForeignRecipient(true, ""));
  EXPECT_FALSE(ForeignRecipient(true, "  "));
  EXPECT_FALSE(ForeignRecipient(false, "NL"));
}

// The leading blank belongs to the expected message, because the channel test compares the texts
// in full.
const std::string kDeviceMessage =
    " Es ist kein eMail-Device in unserer Systemtabelle angegeben, ist ein eMailsystem auf Ihrem Computer installiert "
    "so geben Sie bitte in unserer Systemtabelle/Grunddaten den zugehörigen Druckertreiber an.";
const std::string kFaxMessage =
    "Es ist keine Telefaxnummer vorhanden, bitte zuerst auf Registerseite 3 eingeben, dann erneut FAX-Versand "
    "anwählen";
const std::string kMailMessage =
    "Es ist keine eMailadresse vorhanden, bitte zuerst auf Registerseite 3 eingeben, dann erneut eMail-Versand "
    "anwählen";

struct ChannelCase {
  // In order: the selected item, the kind number, then whether a fax number, a mail address and a
  // mail device are present.
  ChannelInput input;
  std::string brieffax;
  int itemIndex;
  std::vector<std::string> messages;
};

// The name and the index have to agree in each result: 0 with "Brief", 1 with "Fax", 2 with
// "eMail". Falling back therefore changes both, while messages holds what the user is told and
// stays empty for an invoice that was meant to be faxed.
TEST(KindRules, TheOutputChannelFallsBackToLetterWithItsMessageStepByStep) {
  const ChannelCase cases[] = {
      {{0, 3, true, true, true}, "Brief", 0, {}},
      // An invoice is never faxed, and nothing is said.
      {{1, 3, true, true, true}, "Brief", 0, {}},
      {{1, 19, true, true, true}, "Brief", 0, {}},
      {{1, 9, true, true, true}, "Fax", 1, {}},
      {{1, 9, false, true, true}, "Brief", 0, {kFaxMessage}},
      {{1, 0, true, true, true}, "Fax", 1, {}},
      {{2, 1, true, true, true}, "eMail", 2, {}},
      {{2, 1, true, false, true}, "Brief", 0, {kMailMessage}},
      // Without a device the address check finds the letter selected: one message only.
      {{2, 1, true, false, false}, "Brief", 0, {kDeviceMessage}},
  };
  for (const ChannelCase& c : cases) {
    const Channel channel = CodeChannel(c.input);
    EXPECT_EQ(channel.brieffax, c.brieffax) << c.input.itemIndex << " " << c.input.number;
    EXPECT_EQ(channel.itemIndex, c.itemIndex) << c.input.itemIndex << " " << c.input.number;
    EXPECT_EQ(channel.messages, c.messages) << c.input.itemIndex << " " << c.input.number;
  }
}

TEST(KindRules, TheHelpListsTheKindsRightAlignedThenTheFirstThreeGroups) {
  const std::vector<std::string> lines = KindHelpLines();
  // Stops the test here if the count is wrong, since the checks below index up to 29.
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Aufschlüsselung der Formulartypen nach den Formularnummern:");
  // Kind n stands at index n + 2, its number right-aligned to three places: kind 10 is at index 12
  // and kind 20 at 22.
  EXPECT_EQ(lines[3], "  1 = Auftragsbestätigung");
  EXPECT_EQ(lines[12], " 10 = Angebot");
  EXPECT_EQ(lines[22], " 20 = Fullservice Lieferschein");
  EXPECT_EQ(lines[23], "");
  EXPECT_EQ(lines[25], " Die Formulargruppen sind wie folgt vergeben:");
  EXPECT_EQ(lines[29], "  3 = bezahlte Aufträge (Rechnung bezahlt, Gutschrift bezahlt, etc.)");
}

}  // namespace
