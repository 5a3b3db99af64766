/*
 * Pins the texts and numbers of the order letters, the letter print and the short message editor
 * by comparing them with literal expected values. The order letter tests start from one filled
 * invoice input, change the fields a case is about, pass it to OrderLetterLinesOf and compare
 * title, four text lines, customer line or salutation as far as the letter needs. Most cases sit
 * in local tables walked by a loop, so a new case is usually a new row. The tests share no state
 * and can run in any order. Texts are compared byte for byte, with accented letters written as
 * single-byte hex escapes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/letters/LetterRules.h"
#include "library/letters/OrderLetters.h"

namespace {

using namespace kvlib::letters;

// Fills what the letters print and leaves remainder, referenceLine, week, weeksAfter and fixedDate
// at the defaults of OrderLetterInput; a test that depends on one of these sets it on the returned
// copy. Changing a value here changes the expected literals of several tests.
OrderLetterInput Invoice(OrderLetter letter, int kind, const char* language) {
  OrderLetterInput in;
  in.letter = letter;
  in.kind = kind;
  in.language = language;
  in.number = 815;
  in.date = "03.12.2026";
  in.customer = 4711;
  in.amount = "119,00";
  in.currency = "EUR";
  // Seven days on from 28.12.2026 is 04.01.2027, the date in the expected "Zahlungsziel" lines, so
  // month and year both have to roll over.
  in.dunningDate = "28.12.2026";
  in.shortContent = "Regale";
  in.orderReference = "Ihre Bestellung vom 01.12.2026";
  in.paymentTerms = "30 Tage netto";
  in.shippingTerms = "frei Haus";
  return in;
}

// The dunning letters: the payment date a week after the dunning date, across the year's end,
// in German letters of kinds 7 and 8 only; "(Restsumme)" in German only; the Dutch letter
// without a salutation.
TEST(OrderLetters, DunningLettersByKindAndLanguage) {
  // Literals such as "\xFC" "ber" are split because a hex escape swallows every hex digit after
  // it: unsplit, the b and e of "ber" would join the escape. "Franz\xF6sisch" needs no split, as s
  // is no hex digit.
  const struct {
    int kind;
    const char* language;
    bool remainder;
    const char* title;
    const char* first;
    const char* second;
    const char* customer;
    bool salutation;
  } cases[] = {
      {7, "Deutsch", false, "2. Mahnung", "Unsere Rechnung Nr. 815 vom 03.12.2026 \xFC" "ber 119,00 EUR",
       "Zahlungsziel bis zum 04.01.2027", "Ihre Kundennummer: 4711", true},
      {6, "Deutsch", false, "Erinnerung", "Unsere Rechnung Nr. 815 vom 03.12.2026 \xFC" "ber 119,00 EUR", "",
       "Ihre Kundennummer: 4711", true},
      {8, "Deutsch", true, "3. Mahnung", "Unsere Rechnung Nr. 815 vom 03.12.2026 \xFC" "ber (Restsumme) 119,00 EUR",
       "Zahlungsziel bis zum 04.01.2027", "Ihre Kundennummer: 4711", true},
      {8, "Englisch", true, "3. Reminder", "Invoice No. 815 dated 03.12.2026 for 119,00 EUR", "", "Client code 4711",
       true},
      {7, "Franz\xF6sisch", false, "2i\xE8me Mise en Demeure", "Facture No.: 815 du 03.12.2026 de 119,00 EUR", "",
       "Votre code client: 4711", true},
      {8, "Niederlande", false, "LAASTE HERINNERING",
       "Factuur nr. 815 d.d. 03.12.2026  Factuurbedrag 119,00 EUR", "", "Klantnummer 4711", false},
  };
  for (const auto& c : cases) {
    // The expectations are the same lines for every row, so the trace is what tells which language
    // and kind failed.
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.kind));
    OrderLetterInput in = Invoice(OrderLetter::Dunning, c.kind, c.language);
    in.remainder = c.remainder;
    const OrderLetterLines lines = OrderLetterLinesOf(in);
    EXPECT_EQ(lines.title, c.title);
    EXPECT_EQ(lines.lines[0], c.first);
    EXPECT_EQ(lines.lines[1], c.second);
    // The input does carry short content, reference and terms; these two checks make sure that
    // none of them gets into a dunning letter.
    EXPECT_EQ(lines.lines[2], "");
    EXPECT_EQ(lines.lines[3], "");
    EXPECT_EQ(lines.customer, c.customer);
    EXPECT_EQ(lines.salutation, c.salutation);
  }
}

// The other four letters' first line and title in each language, as they stand.
TEST(OrderLetters, FirstLinesAndTitlesOfTheOtherLetters) {
  // The comparison is exact, so a trailing blank belongs to the title: "Produktionsfreigabe " has
  // one, "Print Approval" has none.
  const struct {
    OrderLetter letter;
    const char* language;
    const char* title;
    const char* first;
  } cases[] = {
      {OrderLetter::Release, "Deutsch", "Produktionsfreigabe ", "Unsere Auftragsbest\xE4tigung Nr. 815 vom 03.12.2026"},
      {OrderLetter::Release, "Englisch", "Print Approval", "Our order confirmation no: 815 dated 03.12.2026"},
      {OrderLetter::Release, "Niederlande", "Drukvrijgave ", "Opdrachtbevestiging nr. 815 van 03.12.2026"},
      {OrderLetter::DiscountReminder, "Deutsch", "Skontoanmahnung ", "Unsere Rechung Nr. 815 vom 03.12.2026"},
      {OrderLetter::DiscountReminder, "Franz\xF6sisch", "Sommation de l'escompte", "Notre Facture No.: 815 du 03.12.2026"},
      {OrderLetter::DiscountReminder, "Niederlande", "Rekening ", "Factuur nr. 815 van 03.12.2026"},
      {OrderLetter::FollowUp, "Deutsch", "Angebotsnachfrage", "Unser Angebot Nr. 815 vom 03.12.2026"},
      {OrderLetter::FollowUp, "Englisch", "a follow-up letter", "Our Offer no: 815 dated 03.12.2026"},
      {OrderLetter::FollowUp, "Niederlande", "Angebotsnachfrage", "Offerte nr. 815 van 03.12.2026"},
      {OrderLetter::ShippingAdvice, "Deutsch", "Versandanzeige", "Unser Auftragsbest\xE4tigung Nr. 815 vom 03.12.2026"},
      {OrderLetter::ShippingAdvice, "Franz\xF6sisch", "Avis d'exp\xE9" "dition",
       "Notre confirmation de commande No.: 815 du 03.12.2026"},
      {OrderLetter::ShippingAdvice, "Niederlande", "Verzendings aankondiging", "Onze Opdrachtbevestiging: 815 van 03.12.2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.title);
    const OrderLetterLines lines = OrderLetterLinesOf(Invoice(c.letter, 1, c.language));
    EXPECT_EQ(lines.title, c.title);
    EXPECT_EQ(lines.lines[0], c.first);
    // Holds for the Dutch rows too: the salutation is missing from the Dutch dunning letter, not
    // from Dutch letters in general.
    EXPECT_TRUE(lines.salutation);
  }
}

// The discount reminder's balance line in each language, the entered amount as it is.
TEST(OrderLetters, TheDiscountReminderStatesTheEnteredBalance) {
  const struct {
    const char* language;
    const char* line;
  } cases[] = {{"Deutsch", "Ausstehender Restbetrag 1234,50 EUR"}, {"Englisch", "The balance of 1234,50 EUR"},
               {"Franz\xF6sisch", "Le solde de 1234,50 EUR"}, {"Niederlande", "Nog te betalen berdrag 1234,50 EUR"}};
  for (const auto& c : cases) {
    OrderLetterInput in = Invoice(OrderLetter::DiscountReminder, 3, c.language);
    // Replaces the 119,00 of the common input. Four digits without a thousands separator would
    // show up any reformatting of the amount.
    in.amount = "1234,50";
    const OrderLetterLines lines = OrderLetterLinesOf(in);
    // Payment and shipping terms are passed through as entered; only the balance line below them
    // changes with the language.
    EXPECT_EQ(lines.lines[1], "30 Tage netto") << c.language;
    EXPECT_EQ(lines.lines[2], "frei Haus") << c.language;
    EXPECT_EQ(lines.lines[3], c.line) << c.language;
  }
}

// The release's third line is the reference only with letter 27, in every language.
TEST(OrderLetters, TheReleaseShowsTheReferenceLineWithLetter27) {
  for (const char* language : {"Deutsch", "Englisch", "Franz\xF6sisch", "Niederlande"}) {
    OrderLetterInput in = Invoice(OrderLetter::Release, 1, language);
    // The reference text is already filled at this point, so the empty line shows that the flag
    // decides and not the text. The same input is then used again with only the flag changed.
    EXPECT_EQ(OrderLetterLinesOf(in).lines[2], "") << language;
    in.referenceLine = true;
    const OrderLetterLines lines = OrderLetterLinesOf(in);
    EXPECT_EQ(lines.lines[1], "Regale") << language;
    EXPECT_EQ(lines.lines[2], "Ihre Bestellung vom 01.12.2026") << language;
  }
}

// The shipping advice's delivery line is German in every language; a fixed date wins over the
// week, letter 7 tells weeks after the order is settled, no week no line.
TEST(OrderLetters, TheShippingAdvicesDeliveryLine) {
  // The row with week 12 and a fixed date fills both, to show which one wins. Zero and negative
  // weeks both count as no week, and the -3 row has weeksAfter set, so that flag alone brings no
  // line.
  const struct {
    int week;
    bool weeksAfter;
    const char* fixed;
    const char* line;
  } cases[] = {
      {12, false, "", "Lieferung best\xE4tigt zur 12. KW"},
      {6, true, "", "Lieferung best\xE4tigt mit 6 Wochen nach Auftragsklarheit."},
      {12, false, "24.12.2026", "Lieferung best\xE4tigt zum 24.12.2026"},
      {0, false, "", ""},
      {-3, true, "", ""},
  };
  for (const auto& c : cases)
    for (const char* language : {"Deutsch", "Englisch"}) {
      OrderLetterInput in = Invoice(OrderLetter::ShippingAdvice, 1, language);
      in.week = c.week;
      in.weeksAfter = c.weeksAfter;
      in.fixedDate = c.fixed;
      const OrderLetterLines lines = OrderLetterLinesOf(in);
      EXPECT_EQ(lines.lines[2], c.line) << language << " " << c.week;
      EXPECT_EQ(lines.lines[3], "frei Haus");
    }
}

// Rows and memo fields of the bodies by letter and language.
TEST(OrderLetters, BodyRowsAndFields) {
  // The four rows stand in the order of the languages array below. The dunning letter's are not
  // ascending: German 12, English 10, French 11, Dutch 13. Dunning and shipping advice share rows
  // 10 to 13 and the other letters 14 to 17, but with different memo fields, so no two cases point
  // to the same text.
  const struct {
    OrderLetter letter;
    int kind;
    int rows[4];
    const char* field;
  } cases[] = {
      {OrderLetter::Dunning, 6, {12, 10, 11, 13}, "PROTAB_MEMO1"},
      {OrderLetter::Dunning, 7, {12, 10, 11, 13}, "PROTAB_MEMO2"},
      {OrderLetter::Dunning, 8, {12, 10, 11, 13}, "PROTAB_MEMO3"},
      {OrderLetter::ShippingAdvice, 1, {10, 11, 12, 13}, "PROTAB_MEMO4"},
      {OrderLetter::Release, 1, {14, 15, 16, 17}, "PROTAB_MEMO1"},
      {OrderLetter::DiscountReminder, 3, {14, 15, 16, 17}, "PROTAB_MEMO4"},
      {OrderLetter::FollowUp, 10, {14, 15, 16, 17}, "PROTAB_MEMO5"},
  };
  // Must keep the column order of rows above, since one index reads both arrays.
  const char* languages[] = {"Deutsch", "Englisch", "Franz\xF6sisch", "Niederlande"};
  for (const auto& c : cases) {
    EXPECT_STREQ(LetterTextField(c.letter, c.kind), c.field);
    for (int l = 0; l < 4; ++l) EXPECT_EQ(LetterTextRow(c.letter, LanguageOf(languages[l])), c.rows[l]) << c.field;
  }
  EXPECT_EQ(LetterTextRow(OrderLetter::Dunning, LanguageOf("")), 12);
  // The language name is matched with its case: "englisch" gets the German row 14, not the English
  // row 15.
  EXPECT_EQ(LetterTextRow(OrderLetter::FollowUp, LanguageOf("englisch")), 14);
}

// A dunning letter has no question, so LetterQuestion returns null and callers have to test for
// it. The others are compared with EXPECT_STREQ, because EXPECT_EQ on C strings would compare
// addresses. The blank after "Nr." is part of the questions and subjects.
TEST(OrderLetters, QuestionsSubjectsAndTheMissingTextMessage) {
  EXPECT_EQ(LetterQuestion(OrderLetter::Dunning), nullptr);
  EXPECT_STREQ(LetterQuestion(OrderLetter::Release),
               "M\xF6" "chten Sie eine Auftragsfreigabe vom den angezeigten Vorgang Nr. ");
  EXPECT_STREQ(LetterQuestion(OrderLetter::FollowUp), "M\xF6" "chten Sie einen Nachfassbrief von dem angezeigten Angebot Nr. ");
  EXPECT_STREQ(LetterSubject(OrderLetter::FollowUp), "\xB5" "Angebotsnachfrage Nr. ");
  EXPECT_STREQ(LetterSubject(OrderLetter::Dunning), "\xB5Mahnung Nr. ");
  EXPECT_EQ(MissingTextMessage(13), "Der Brieftext fehlt in der Systemtabelle (Zeile 13), bitte zuerst eingeben....");
}

// The letter print's counts, copy lines and first printer.
TEST(LetterPrintRules, CountsCopyLinesAndPrinters) {
  // The requested count is limited to the range from 0 to most: 12 with at most 9 gives 9, and -1
  // gives 0.
  const struct {
    int requested, most, prints;
  } counts[] = {{12, 9, 9}, {9, 9, 9}, {0, 9, 0}, {-1, 9, 0}, {25, 20, 20}, {20, 20, 20}, {1, 20, 1}};
  for (const auto& c : counts) EXPECT_EQ(PrintsOf(c.requested, c.most), c.prints) << c.requested;
  // Index 0 gives the two texts joined by a comma; from 1 on the index itself numbers the copy and
  // the texts are not used.
  EXPECT_EQ(CopyLine(0, "Erika Muster", "0221/11"), "Erika Muster, 0221/11");
  EXPECT_EQ(CopyLine(1, "Erika Muster", "0221/11"), "1. Kopie");
  EXPECT_EQ(CopyLine(8, "", ""), "8. Kopie");
  EXPECT_EQ(ChannelOf("Fax"), Channel::Fax);
  EXPECT_EQ(ChannelOf("eMail"), Channel::Mail);
  // Channel names are matched with their case, and a name that does not match, like "fax" or
  // "Brief", ends up as Paper.
  EXPECT_EQ(ChannelOf("fax"), Channel::Paper);
  EXPECT_EQ(ChannelOf("Brief"), Channel::Paper);
  EXPECT_EQ(FirstPrinter(Channel::Paper, "Brief", "FaxBogen"), "Brief");
  EXPECT_EQ(FirstPrinter(Channel::Fax, "Brief", "FaxBogen"), "FaxBogen");
  EXPECT_EQ(FirstPrinter(Channel::Mail, "Brief", ""), "Brief");
  EXPECT_EQ(FirstPrinter(Channel::Mail, "", ""), "");
}

}  // namespace

namespace {

using namespace kvlib::letters;

// 800 wide keeps the designed size; 1024 × 768 scales by 768 / 543 (the smaller factor) to
// 919 × 768, centred; a screen of the designed proportions keeps it as well.
TEST(ShortMessageRules, TheEditorFitsTheScreen) {
  // For 1280 × 1024 the factor is 1024 / 543, about 1.886; the width 650 becomes 1225.8 and is cut
  // to 1225, not rounded, and the left edge (1280 - 1225) / 2 = 27.5 is cut to 27. 1300 × 1086 is
  // exactly twice the designed size, yet stays unscaled.
  const struct {
    int width, height;
    bool changed;
    int left, top, w, h;
  } cases[] = {
      {800, 600, false, 0, 0, 650, 543},   {1024, 768, true, 52, 0, 919, 768},
      {1300, 1086, false, 0, 0, 650, 543}, {1280, 1024, true, 27, 0, 1225, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const EditorBounds b = ShortMessageEditorBounds(c.width, c.height);
    // When nothing changes, the bounds still hold the designed 650 × 543 at position 0, 0.
    EXPECT_EQ(b.changed, c.changed);
    EXPECT_EQ(b.width, c.w);
    EXPECT_EQ(b.height, c.h);
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.top, c.top);
  }
}

TEST(ShortMessageRules, PrefilledLinesLeftEdgeAndPrinter) {
  // Salutation at index 2, closing at 6, company at 8 and user at 9; the three empty lines from
  // index 3 leave room for the message.
  const std::vector<std::string> withUser{"", "", "Sehr geehrter Herr Meier,", "", "", "", "Mit freundlichen Gr\xFC\xDF" "en",
                                          "", "Muster GmbH", "Erika Muster"};
  EXPECT_EQ(ShortMessageLines("Sehr geehrter Herr Meier,", "Mit freundlichen Gr\xFC\xDF" "en", "Muster GmbH",
                              "Erika Muster", true),
            withUser);
  // With the flag false the user's line is dropped although a name is passed, which leaves nine of
  // the ten lines.
  EXPECT_EQ(ShortMessageLines("a", "b", "c", "Erika Muster", false).size(), 9u);
  // Positions count from 1: the third letter of "JJNJ" is the N. A position past the end, as in
  // "JJ", is not a no.
  EXPECT_TRUE(LetterIsNo("JJNJ", 3));
  EXPECT_FALSE(LetterIsNo("JJJJ", 3));
  EXPECT_FALSE(LetterIsNo("JJ", 3));
  EXPECT_EQ(ShortMessageTextLeft(40, 450), 40);
  EXPECT_EQ(ShortMessageTextLeft(450, 200), 60);
  EXPECT_EQ(ShortMessageTextLeft(150, 450), 150);
  EXPECT_EQ(ShortMessagePrinter(Channel::Paper, "Brief", "Fax"), "Brief");
  // Fax takes the third argument even when it is empty and does not fall back to "Brief".
  EXPECT_EQ(ShortMessagePrinter(Channel::Fax, "Brief", ""), "");
  EXPECT_EQ(ShortMessagePrinter(Channel::Mail, "Brief", "Fax"), "Fax");
}

}  // namespace
