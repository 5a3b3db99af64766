/*
 * Pins the rules that decide what a printed business document says: a document kind, language or
 * entered text goes in, and models, titles, sentences or dates come out. Kind numbers recur across
 * the tests, so 9 or 20 steers the model list, the pick-up copy and the delivery note title alike.
 * Caption tables are fetched by language and then handed to the title and line builders, which
 * puts table and builder under test together. Texts are compared exactly, with their double blanks
 * and with many umlauts written as single-byte hex escapes. The tests share no state and need no
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/docprint/DocPrintRules.h"

namespace {

using namespace kvmod::docprint;

// The order inside a list is part of the rule, because vectors compare element by element: kind 4
// must give the invoice model before the delivery note model, and swapping the two fails.
TEST(DocPrintRules, EachKindPrintsItsModelsInOrder) {
  using Models = std::vector<std::string>;
  EXPECT_EQ(PrintOfKind(1).models, (Models{"FA_DruckAB"}));
  EXPECT_EQ(PrintOfKind(2).models, (Models{"FA_DruckAB", "FA_DruckLieferschein"}));
  EXPECT_EQ(PrintOfKind(4).models, (Models{"FA_DruckRechnung", "FA_DruckLieferschein"}));
  for (int kind : {3, 11, 12, 18}) EXPECT_EQ(PrintOfKind(kind).models, (Models{"FA_DruckRechnung"})) << kind;
  for (int kind : {9, 20}) EXPECT_EQ(PrintOfKind(kind).models, (Models{"FA_DruckLieferschein"})) << kind;
  EXPECT_EQ(PrintOfKind(10).models, (Models{"FA_DruckAngebot"}));
  // 0 and 21 lie just outside the kinds used here and must come back empty like 5 or 13, not fail.
  // The dunning flag is checked too, since an empty list alone does not tell these kinds from 6 to
  // 8.
  for (int kind : {5, 13, 14, 15, 16, 17, 19, 0, 21}) {
    EXPECT_TRUE(PrintOfKind(kind).models.empty()) << kind;
    EXPECT_FALSE(PrintOfKind(kind).dunning) << kind;
  }
  // Dunning kinds name no model and are known by the flag alone, so a caller that looks only at
  // the list would take them for kinds that print nothing.
  for (int kind : {6, 7, 8}) {
    EXPECT_TRUE(PrintOfKind(kind).dunning);
    EXPECT_TRUE(PrintOfKind(kind).models.empty());
  }
  // The copy needs kind 9, one of two exact status texts and the flag together. Each refusal below
  // breaks just one of them: the flag is off, the m is small, the kind is 20.
  EXPECT_TRUE(PrintsPickUpCopy(9, "Muster", true));
  EXPECT_TRUE(PrintsPickUpCopy(9, "Ersatz", true));
  EXPECT_FALSE(PrintsPickUpCopy(9, "Muster", false));
  EXPECT_FALSE(PrintsPickUpCopy(9, "muster", true));
  EXPECT_FALSE(PrintsPickUpCopy(20, "Muster", true));
}

// German is the fallback, so an unknown, empty or slightly different text never fails. One
// trailing blank or a small first letter is enough to lose the match, and the French name must
// carry its ö as the single byte F6.
TEST(DocPrintRules, OnlyTheExactLanguageTextsSwitch) {
  EXPECT_EQ(LanguageOf("Englisch"), Language::English);
  EXPECT_EQ(LanguageOf("Franz\xF6sisch"), Language::French);
  EXPECT_EQ(LanguageOf("Niederlande"), Language::Dutch);
  for (const char* other : {"englisch", "Deutsch", "", "Englisch ", "Niederländisch", "Franzoesisch"})
    EXPECT_EQ(LanguageOf(other), Language::German) << other;
}

// In these rows complete is true just where percent, discountDays and netDays are all above zero;
// one number that can't be read makes the terms incomplete.
struct TermsCase {
  const char* terms;
  bool dutch;
  int percent, discountDays, netDays;
  bool complete;
};

// The first day count found goes to discountDays even when the text calls it net: "30 Tage netto"
// gives 30 and 0, hence incomplete. Of two percentages the first counts. The dutch switch chooses
// the word for days, so "8 dagen 2%" read as German still yields the 2 but no days.
TEST(DocPrintRules, TheTermsGiveTheirNumbersOrPrintAsEntered) {
  // The terms are 31 characters long, and 69 more make exactly 100; the numbers must still be
  // found in a text of that length.
  const std::string hundred = "14 Tage 2% Skonto 30 Tage netto" + std::string(69, 'x');
  const TermsCase cases[] = {
      {"14 Tage 2% Skonto 30 Tage netto", false, 2, 14, 30, true},
      {"14 TAGE 3% Skonto 30 tage netto", false, 3, 14, 30, true},
      {"30 Tage netto", false, 0, 30, 0, false},
      {"sofort netto", false, 0, 0, 0, false},
      {"14 Tage 2% Skonto, 30 Tage netto", false, 2, 14, 0, false},  // ",30": no whole number
      {"14 Tage 2,5% Skonto 30 Tage netto", false, 0, 14, 30, false},
      {"14 Tage 2% 3% Skonto 30 Tage netto", false, 2, 14, 30, true},
      {"8 dagen 2% korting 30 dagen netto", true, 2, 8, 30, true},
      {"8 dagen 2% korting 30 dagen netto", false, 2, 0, 0, false},
      {"%", false, 0, 0, 0, false},
      {"", false, 0, 0, 0, false},
  };
  for (const TermsCase& c : cases) {
    const TermsNumbers n = ReadTerms(c.terms, c.dutch);
    EXPECT_EQ(n.percent, c.percent) << c.terms;
    EXPECT_EQ(n.discountDays, c.discountDays) << c.terms;
    EXPECT_EQ(n.netDays, c.netDays) << c.terms;
    EXPECT_EQ(n.Complete(), c.complete) << c.terms;
  }
  EXPECT_TRUE(ReadTerms(hundred, false).Complete());
}

// Days are added on the calendar first and the weekend is looked at afterwards. From 03.12.2026,
// 30 days reach Saturday and move two days on, 31 reach Sunday and move one, 32 reach the Monday
// itself and stay, so three terms share one due date.
TEST(DocPrintRules, DueDatesOnAWeekendMoveToTheMonday) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"03.12.2026", 14, "17.12.2026"},                                   // Thursday
      {"03.12.2026", 30, "04.01.2027"},                                   // Saturday 02.01.2027
      {"03.12.2026", 31, "04.01.2027"},                                   // Sunday
      {"03.12.2026", 32, "04.01.2027"}, {"28.12.2026", 5, "04.01.2027"},  // Saturday across the year's end
      {"31.12.2026", 0, "31.12.2026"},  {"29.02.2028", 1, "01.03.2028"},
  };
  for (const auto& [date, days, due] : cases)
    EXPECT_EQ(DueDate(date, days), std::optional<std::string>(due)) << date << "+" << days;
  // A date that is not two digits, two digits and four digits with points between, or that no
  // calendar has, gives no due date at all instead of a guessed one.
  for (const char* bad : {"", "3.12.2026", "31.02.2026", "aa.bb.cccc", "03-12-2026"})
    EXPECT_EQ(DueDate(bad, 3), std::nullopt) << bad;
}

TEST(DocPrintRules, TheSentencesInTheirFourForms) {
  // Amounts and dates arrive as finished text and are set in unchanged. Here 2% of 119,00 is 2,38,
  // which leaves 116,62 to pay.
  PaymentSentence s{2, "2,38", "116,62", "EUR", "17.12.2026", "04.01.2027", false, false};
  EXPECT_EQ(SentenceText(s),
            "Zahlbar mit 2% Skonto= 2,38 EUR (Zahlung 116,62 EUR) bis 17.12.2026 oder bis 04.01.2027 ohne Abzug.");
  // The same object is switched step by step, so the order of these lines matters: short German,
  // short Dutch, then long Dutch.
  s.shortForm = true;
  EXPECT_EQ(SentenceText(s), "Zahlbar mit 2% Skonto bis zum 17.12.2026 oder bis zum 04.01.2027 ohne Abzug.");
  s.dutch = true;
  EXPECT_EQ(
      SentenceText(s),
      "Betalinscondities: 2% korting bij betaling v\xF3\xF3r 17.12.2026 of netto bij betaling v\xF3\xF3r 04.01.2027");
  s.shortForm = false;
  // The long Dutch form names the discount amount but not the 116,62 to pay, and two blanks follow
  // the currency.
  EXPECT_EQ(SentenceText(s),
            "Betalinscondities: 2% korting= 2,38 EUR  bij betaling v\xF3\xF3r 17.12.2026 of netto bij "
            "betaling v\xF3\xF3r 04.01.2027");
}

// The word is found in any case and replaced by a small "erfolgte" with an extra blank before it.
// The changed line is filled to 120 characters, here 29 of text and 91 blanks. A foreign line, or
// one without the word, comes back unchanged and unfilled.
TEST(DocPrintRules, ADomesticShippingLineSaysErfolgte) {
  EXPECT_EQ(ShippingLine("Lieferung erfolgt frei Haus", true), "Lieferung  erfolgte frei Haus" + std::string(91, ' '));
  EXPECT_EQ(ShippingLine("Lieferung ERFOLGT frei Haus", true), "Lieferung  erfolgte frei Haus" + std::string(91, ' '));
  EXPECT_EQ(ShippingLine("Lieferung erfolgt frei Haus", false), "Lieferung erfolgt frei Haus");
  EXPECT_EQ(ShippingLine("frei Haus", true), "frei Haus");
  EXPECT_EQ(ShippingLine("", true), "");
}

// With a prefix the number appears twice: plain, then prefix, blank, number and suffix. Without
// one the suffix is dropped as well, so "#" leaves no trace.
TEST(DocPrintRules, TheFaxPageNumberIsFramedOnlyWithAPrefix) {
  EXPECT_EQ(FaxNumberOnPage("0221 123", "", "#"), "0221 123");
  EXPECT_EQ(FaxNumberOnPage("0221 123", "@@NR", "@@"), "0221 123@@NR 0221 123@@");
}

// A number goes before the slash only if its switch is on and it is not 0. The second pair beats
// the first, so 10000 replaces 77. Kind 12 ignores both pairs even when they are set.
TEST(DocPrintRules, InvoiceTitlesByKindAndLetters) {
  const InvoiceCaptions& en = InvoiceCaptionsOf(Language::English);
  EXPECT_EQ(InvoiceTitle(en, 3, 815, false, 0, false, 0), "Invoice No: 815");
  EXPECT_EQ(InvoiceTitle(en, 3, 815, true, 77, false, 0), "Invoice No: 77/815");
  EXPECT_EQ(InvoiceTitle(en, 3, 815, true, 77, true, 10000), "Invoice No: 10000/815");
  EXPECT_EQ(InvoiceTitle(en, 3, 815, true, 0, true, 0), "Invoice No: 815");
  EXPECT_EQ(InvoiceTitle(en, 12, 815, true, 77, true, 10000), "Credit Note No: 815");
  EXPECT_EQ(InvoiceTitle(en, 11, 815, false, 0, false, 0), "Sample Invoice No: 815");
  // Kind 18 keeps the German word under the Dutch captions; its title does not come out in the
  // chosen language here.
  EXPECT_EQ(InvoiceTitle(InvoiceCaptionsOf(Language::Dutch), 18, 5, false, 0, false, 0), "Proformarechnung Nr. 5");
  // The captions are C strings, so STREQ compares their characters; a plain EQ against a literal
  // would compare addresses.
  EXPECT_STREQ(InvoiceCaptionsOf(Language::Dutch).thanks, "Vriendelijke dank voon u opdracht.");
  EXPECT_STREQ(InvoiceCaptionsOf(Language::French).title, "Facture No.: ");
}

// Week 0 and an empty date mean that no delivery time is known, which leaves the plain columns and
// an empty delivery text.
TEST(DocPrintRules, TheConfirmationsDeliveryLines) {
  const ConfirmationCaptions& en = ConfirmationCaptionsOf(Language::English);
  const ConfirmationLines plain = ConfirmationDeliveryLines(en, {0, "", false, false});
  EXPECT_STREQ(en.greeting, "Best regards,");
  EXPECT_EQ(plain.columns, en.columns);
  EXPECT_EQ(plain.delivery, "");
  EXPECT_EQ(ConfirmationDeliveryLines(en, {12, "", false, true}).delivery, "Date of delivery: week 12");
  // The third value takes the week out of the sentence below and changes the column heading
  // instead. The fourth then chooses between the heading with delivery and the one without a
  // total.
  const ConfirmationLines weeks = ConfirmationDeliveryLines(en, {12, "", true, true});
  EXPECT_EQ(weeks.columns, en.columnsDelivery);
  EXPECT_EQ(weeks.delivery, "");
  EXPECT_EQ(ConfirmationDeliveryLines(en, {12, "", true, false}).columns, en.columnsNoTotal);
  // A date beats the week: 12 is set here as well but does not appear.
  EXPECT_EQ(ConfirmationDeliveryLines(en, {12, "01.02.2027", false, false}).delivery, "Date of delivery: 01.02.2027");
  const ConfirmationCaptions& nl = ConfirmationCaptionsOf(Language::Dutch);
  EXPECT_EQ(ConfirmationDeliveryLines(nl, {7, "", false, false}).delivery, "Levering uitgevoerd 7. KW");
  EXPECT_STREQ(ConfirmationCaptionsOf(Language::French).greeting, "nos meilleurs salutions.");
}

// A shipping name is enough to print the shipping address, even with the last switch on. Without
// that name the switch decides: off prints the main address, on leaves the whole line empty,
// heading included.
TEST(DocPrintRules, TheConfirmationsShippingLineTakesTheShippingNameFirst) {
  const AddressLine main{"Meier", "Weg 1", "50667", "K\xF6ln"};
  const AddressLine none{};
  const AddressLine shipping{"Lager", "Hof 2", "1000", "Wien"};
  EXPECT_EQ(ConfirmationShippingLine("Delivery to :  ", main, none, false),
            "Delivery to :  Meier, Weg 1, 50667 K\xF6ln");
  EXPECT_EQ(ConfirmationShippingLine("Delivery to :  ", main, none, true), "");
  EXPECT_EQ(ConfirmationShippingLine("Delivery to :  ", main, shipping, true),
            "Delivery to :  Lager, Hof 2, 1000 Wien");
}


// The fraction is cut, not rounded, so 3.9 gives 3 and 0.5 gives 0; the result is then held
// between 0 and 9. The sentOnce switch overrides the setting in both directions: 99 and 0 both
// become 1.
TEST(DocPrintRules, CopiesAreTheSettingsWholePartAtMostNine) {
  struct Case {
    double setting;
    bool sentOnce;
    int copies;
  } const cases[] = {{1, false, 1}, {3, false, 3}, {3.9, false, 3}, {0, false, 0},  {0.5, false, 0},
                     {-2, false, 0}, {9, false, 9}, {99, false, 9}, {99, true, 1}, {0, true, 1}};
  for (const Case& c : cases) EXPECT_EQ(CopiesOf(c.setting, c.sentOnce), c.copies) << c.setting << " " << c.sentOnce;
}

// A suffix needs its switch on and a number other than 0. In the second check 4711 is switched off
// and 7 is replaced by 0, so the last number follows the title directly, with no empty slash.
TEST(DocPrintRules, TitleSuffixesComeInTheOrderFiveFourFiftySeven) {
  EXPECT_EQ(WithSuffixes("Rechnung Nr.: 1", {true, 4711, true, 7, true, 3}), "Rechnung Nr.: 1/4711/7/3");
  EXPECT_EQ(WithSuffixes("Rechnung Nr.: 1", {false, 4711, true, 0, true, 3}), "Rechnung Nr.: 1/3");
  EXPECT_EQ(WithSuffixes("T", {false, 4711, false, 7, false, 3}), "T");
}

// The kind gives the base title, the status text changes it, and a number pair comes last. That
// last step discards a prepayment title: "wartet auf Vorkasse" with 815 becomes plain "Rechnung
// Nr.: 815/123". A change title survives it, and kind 12 ignores the pair.
TEST(DocPrintRules, InvoiceTitlesLaterRulesWin) {
  struct Case {
    // Holds kind, status text and document number, then two pairs of switch and number; a number
    // whose switch is off is ignored, as 815 in the first row.
    InvoiceTitleOf of;
    const char* title;
  } const cases[] = {
      {{3, "", 123, false, 815, false, 0}, "Rechnung Nr.: 123"},
      {{3, "\xC4nderung abgegeben", 123, false, 0, false, 0}, "\xC4nderungs-Rechnung Nr.: 123"},
      {{3, "wartet auf Vorkasse", 5, false, 0, false, 0}, "Vorkasse-Rechnung Nr.: 5"},
      {{3, "wartet auf Nachnahme", 5, false, 0, false, 0}, "Nachnahme-Rechnung Nr.: 5"},
      {{4, "Teillieferung", 5, false, 0, false, 0}, "Teillieferungs-Rechnung Nr.: 5"},
      {{3, "", 123, true, 815, false, 0}, "Rechnung Nr.: 815/123"},
      {{3, "wartet auf Vorkasse", 123, true, 815, false, 0}, "Rechnung Nr.: 815/123"},
      {{3, "\xC4nderung abgegeben", 123, true, 815, true, 10000}, "\xC4nderungs-Rechnung Nr.: 10000/123"},
      {{12, "", 123, true, 815, false, 0}, "Gutschrift Nr.: 123"},
      {{11, "\xC4nderung abgegeben", 9, false, 0, false, 0}, "\xC4nderungs-Musterrechnung Nr.: 9"},
      {{18, "Unbekannt", 9, false, 0, false, 0}, "Proformarechnung Nr.: 9"},
  };
  for (const Case& c : cases) EXPECT_EQ(GermanInvoiceTitle(c.of), c.title) << c.title;
}

// Status titles belong to German kind 9. Kind 20 ignores "Muster" and prints FS- before the
// number, and the English row ignores status and both switches. The first switch turns "Ersatz"
// into a pick-up note but leaves "Teillieferung" alone; the second makes kind 2 a packing slip.
TEST(DocPrintRules, DeliveryNoteTitlesByStatusKindAndLanguage) {
  using L = Language;
  struct Case {
    DeliveryTitleOf of;
    const char* title;
  } const cases[] = {
      {{L::German, 9, "", 7, false, false}, "Lieferschein Nr.: 7"},
      {{L::German, 9, "Teillieferung", 7, false, false}, "Teillieferung Nr.: 7"},
      {{L::German, 9, "Restlieferung", 7, false, false}, "Restlieferung Nr.: 7"},
      {{L::German, 9, "Muster", 7, false, false}, "Musterlieferschein Nr.: 7"},
      {{L::German, 9, "Ersatz", 7, false, false}, "Ersatzlieferung Nr.: 7"},
      {{L::German, 9, "Ersatz", 7, true, false}, "Abhollieferschein Nr.: 7"},
      {{L::German, 9, "Teillieferung", 7, true, false}, "Teillieferung Nr.: 7"},
      {{L::German, 20, "Muster", 7, false, false}, "Lieferschein Nr.:  FS-7"},
      {{L::German, 2, "", 7, false, true}, "Packzettel Nr.: 7"},
      {{L::German, 2, "", 7, false, false}, "Lieferschein Nr.: 7"},
      {{L::German, 9, "\xC4nderung abgegeben", 7, false, false}, "\xC4nderungs-Lieferschein Nr.: 7"},
      {{L::English, 2, "Ersatz", 7, true, true}, "Delivery Note No: 7"},
      {{L::French, 9, "", 7, false, false}, "Bon de Livraison No.: 7"},
      {{L::Dutch, 9, "", 7, false, false}, "PAKBON nr. 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeliveryNoteTitle(c.of), c.title) << c.title;
}

// Only the opening phrase is exchanged, and its case counts: "we charge" stays as it is.
TEST(DocPrintRules, HeadTextsDeliverInsteadOfChargingOrConfirming) {
  EXPECT_EQ(DeliveredHeadText("Wir bestätigen Ihnen den Auftrag"), "Wir liefern Ihnen den Auftrag");
  EXPECT_EQ(DeliveredHeadText("Wir berechnen Ihnen"), "Wir liefern Ihnen");
  EXPECT_EQ(DeliveredHeadText("We charge you"), "We deliver you");
  EXPECT_EQ(DeliveredHeadText("Nous confirmons la commande"), "Nous livrons la commande");
  EXPECT_EQ(DeliveredHeadText("Ihr Auftrag"), "Ihr Auftrag");
  EXPECT_EQ(DeliveredHeadText("we charge"), "we charge");
  // 200 characters follow the phrase and 150 of them are kept, so a long text is cut once its
  // phrase has been replaced.
  const std::string rest(200, 'x');
  EXPECT_EQ(DeliveredHeadText("We confirm" + rest), "We deliver" + rest.substr(0, 150));
}

// With all three set, the first two share the upper line and the third stands below: "10,0 5,0"
// over "2,0". A first discount of "0,0" prints as an empty text, not as a zero.
TEST(DocPrintRules, DiscountLinesJoinTheFirstAndSecondOverTheThird) {
  struct Case {
    const char *first, *second, *third;
    bool secondSet, thirdSet;
    DiscountLines lines;
  } const cases[] = {
      {"10,0", "0,0", "0,0", false, false, {"10,0", "", false, 6}},
      {"10,0", "5,0", "0,0", true, false, {"10,0", "5,0", true, 0}},
      {"10,0", "5,0", "2,0", true, true, {"10,0 5,0", "2,0", true, 0}},
      // A third without a second: the first alone above, no stale second line.
      {"10,0", "0,0", "2,0", false, true, {"10,0", "2,0", true, 0}},
      {"0,0", "0,0", "0,0", false, false, {"", "", false, 6}},
  };
  for (const Case& c : cases) {
    const DiscountLines lines = DiscountLinesOf(c.first, c.second, c.third, c.secondSet, c.thirdSet);
    EXPECT_EQ(lines.upper, c.lines.upper);
    EXPECT_EQ(lines.lower, c.lines.lower);
    EXPECT_EQ(lines.lowerShown, c.lines.lowerShown);
    // The upper text stands at 6 when it is alone and moves to 0 when a lower line needs room.
    EXPECT_EQ(lines.upperTop, c.lines.upperTop);
  }
}

TEST(DocPrintRules, LineWeeksAndFixedTexts) {
  EXPECT_EQ(LineWeek(Language::German, 12), "ca. 12. KW");
  EXPECT_EQ(LineWeek(Language::English, 12), "week 12");
  EXPECT_EQ(LineWeek(Language::French, 12), "sem. 12");
  EXPECT_EQ(LineWeek(Language::Dutch, 12), "12. KW");
  EXPECT_STREQ(QuotationTextsOf(Language::French).greeting, "nos salutions sin\xE0res.");
  EXPECT_STREQ(QuotationTextsOf(Language::French).priceNote, "Toux les prix s'entendent en ");
  // German has no greeting here and returns a null pointer, so a caller must check before using it
  // as text. A text left blank, such as the Dutch retention3, is an empty string instead.
  EXPECT_EQ(QuotationTextsOf(Language::German).greeting, nullptr);
  EXPECT_STREQ(DeliveryTextsOf(Language::English).customerNumber, "Client code ");
  EXPECT_STREQ(DeliveryTextsOf(Language::Dutch).retention3, "");
  // The literal is split after F6 because the c of the next word is a hex digit and would be read
  // as part of the escape.
  EXPECT_EQ(WorksOrderQuestion(900),
            "M\xF6" "chten Sie einen Montageauftrag vom den angezeigten Vorgang Nr. 900 ausdrucken ?");
}

}  // namespace
