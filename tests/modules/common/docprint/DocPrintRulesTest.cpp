#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/docprint/DocPrintRules.h"

namespace {

using namespace kvmod::docprint;

TEST(DocPrintRules, EachKindPrintsItsModelsInOrder) {
  using Models = std::vector<std::string>;
  EXPECT_EQ(PrintOfKind(1).models, (Models{"FA_DruckAB"}));
  EXPECT_EQ(PrintOfKind(2).models, (Models{"FA_DruckAB", "FA_DruckLieferschein"}));
  EXPECT_EQ(PrintOfKind(4).models, (Models{"FA_DruckRechnung", "FA_DruckLieferschein"}));
  for (int kind : {3, 11, 12, 18}) EXPECT_EQ(PrintOfKind(kind).models, (Models{"FA_DruckRechnung"})) << kind;
  for (int kind : {9, 20}) EXPECT_EQ(PrintOfKind(kind).models, (Models{"FA_DruckLieferschein"})) << kind;
  EXPECT_EQ(PrintOfKind(10).models, (Models{"FA_DruckAngebot"}));
  for (int kind : {5, 13, 14, 15, 16, 17, 19, 0, 21}) {
    EXPECT_TRUE(PrintOfKind(kind).models.empty()) << kind;
    EXPECT_FALSE(PrintOfKind(kind).dunning) << kind;
  }
  for (int kind : {6, 7, 8}) {
    EXPECT_TRUE(PrintOfKind(kind).dunning);
    EXPECT_TRUE(PrintOfKind(kind).models.empty());
  }
  EXPECT_TRUE(PrintsPickUpCopy(9, "Muster", true));
  EXPECT_TRUE(PrintsPickUpCopy(9, "Ersatz", true));
  EXPECT_FALSE(PrintsPickUpCopy(9, "Muster", false));
  EXPECT_FALSE(PrintsPickUpCopy(9, "muster", true));
  EXPECT_FALSE(PrintsPickUpCopy(20, "Muster", true));
}

TEST(DocPrintRules, OnlyTheExactLanguageTextsSwitch) {
  EXPECT_EQ(LanguageOf("Englisch"), Language::English);
  EXPECT_EQ(LanguageOf("Franz\xF6sisch"), Language::French);
  EXPECT_EQ(LanguageOf("Niederlande"), Language::Dutch);
  for (const char* other : {"englisch", "Deutsch", "", "Englisch ", "Niederländisch", "Franzoesisch"})
    EXPECT_EQ(LanguageOf(other), Language::German) << other;
}

struct TermsCase {
  const char* terms;
  bool dutch;
  int percent, discountDays, netDays;
  bool complete;
};

TEST(DocPrintRules, TheTermsGiveTheirNumbersOrPrintAsEntered) {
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
  for (const char* bad : {"", "3.12.2026", "31.02.2026", "aa.bb.cccc", "03-12-2026"})
    EXPECT_EQ(DueDate(bad, 3), std::nullopt) << bad;
}

TEST(DocPrintRules, TheSentencesInTheirFourForms) {
  PaymentSentence s{2, "2,38", "116,62", "EUR", "17.12.2026", "04.01.2027", false, false};
  EXPECT_EQ(SentenceText(s),
            "Zahlbar mit 2% Skonto= 2,38 EUR (Zahlung 116,62 EUR) bis 17.12.2026 oder bis 04.01.2027 ohne Abzug.");
  s.shortForm = true;
  EXPECT_EQ(SentenceText(s), "Zahlbar mit 2% Skonto bis zum 17.12.2026 oder bis zum 04.01.2027 ohne Abzug.");
  s.dutch = true;
  EXPECT_EQ(
      SentenceText(s),
      "Betalinscondities: 2% korting bij betaling v\xF3\xF3r 17.12.2026 of netto bij betaling v\xF3\xF3r 04.01.2027");
  s.shortForm = false;
  EXPECT_EQ(SentenceText(s),
            "Betalinscondities: 2% korting= 2,38 EUR  bij betaling v\xF3\xF3r 17.12.2026 of netto bij "
            "betaling v\xF3\xF3r 04.01.2027");
}

TEST(DocPrintRules, ADomesticShippingLineSaysErfolgte) {
  EXPECT_EQ(ShippingLine("Lieferung erfolgt frei Haus", true), "Lieferung  erfolgte frei Haus" + std::string(91, ' '));
  EXPECT_EQ(ShippingLine("Lieferung ERFOLGT frei Haus", true), "Lieferung  erfolgte frei Haus" + std::string(91, ' '));
  EXPECT_EQ(ShippingLine("Lieferung erfolgt frei Haus", false), "Lieferung erfolgt frei Haus");
  EXPECT_EQ(ShippingLine("frei Haus", true), "frei Haus");
  EXPECT_EQ(ShippingLine("", true), "");
}

TEST(DocPrintRules, TheFaxPageNumberIsFramedOnlyWithAPrefix) {
  EXPECT_EQ(FaxNumberOnPage("0221 123", "", "#"), "0221 123");
  EXPECT_EQ(FaxNumberOnPage("0221 123", "@@NR", "@@"), "0221 123@@NR 0221 123@@");
}

TEST(DocPrintRules, InvoiceTitlesByKindAndLetters) {
  const InvoiceCaptions& en = InvoiceCaptionsOf(Language::English);
  EXPECT_EQ(InvoiceTitle(en, 3, 815, false, 0, false, 0), "Invoice No: 815");
  EXPECT_EQ(InvoiceTitle(en, 3, 815, true, 77, false, 0), "Invoice No: 77/815");
  EXPECT_EQ(InvoiceTitle(en, 3, 815, true, 77, true, 10000), "Invoice No: 10000/815");
  EXPECT_EQ(InvoiceTitle(en, 3, 815, true, 0, true, 0), "Invoice No: 815");
  EXPECT_EQ(InvoiceTitle(en, 12, 815, true, 77, true, 10000), "Credit Note No: 815");
  EXPECT_EQ(InvoiceTitle(en, 11, 815, false, 0, false, 0), "Sample Invoice No: 815");
  EXPECT_EQ(InvoiceTitle(InvoiceCaptionsOf(Language::Dutch), 18, 5, false, 0, false, 0), "Proformarechnung Nr. 5");
  EXPECT_STREQ(InvoiceCaptionsOf(Language::Dutch).thanks, "Vriendelijke dank voon u opdracht.");
  EXPECT_STREQ(InvoiceCaptionsOf(Language::French).title, "Facture No.: ");
}

TEST(DocPrintRules, TheConfirmationsDeliveryLines) {
  const ConfirmationCaptions& en = ConfirmationCaptionsOf(Language::English);
  const ConfirmationLines plain = ConfirmationDeliveryLines(en, {0, "", false, false});
  EXPECT_STREQ(en.greeting, "Best regards,");
  EXPECT_EQ(plain.columns, en.columns);
  EXPECT_EQ(plain.delivery, "");
  EXPECT_EQ(ConfirmationDeliveryLines(en, {12, "", false, true}).delivery, "Date of delivery: week 12");
  const ConfirmationLines weeks = ConfirmationDeliveryLines(en, {12, "", true, true});
  EXPECT_EQ(weeks.columns, en.columnsDelivery);
  EXPECT_EQ(weeks.delivery, "");
  EXPECT_EQ(ConfirmationDeliveryLines(en, {12, "", true, false}).columns, en.columnsNoTotal);
  EXPECT_EQ(ConfirmationDeliveryLines(en, {12, "01.02.2027", false, false}).delivery, "Date of delivery: 01.02.2027");
  const ConfirmationCaptions& nl = ConfirmationCaptionsOf(Language::Dutch);
  EXPECT_EQ(ConfirmationDeliveryLines(nl, {7, "", false, false}).delivery, "Levering uitgevoerd 7. KW");
  EXPECT_STREQ(ConfirmationCaptionsOf(Language::French).greeting, "nos meilleurs salutions.");
}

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

}  // namespace
