// The letters of an order document (OrderLetters.h). The line tables keep the texts exactly
// as the letters have always printed them.
#include "library/letters/OrderLetters.h"

#include "library/letters/DunningLetter.h"

namespace kvlib::letters {

namespace {

// Builds the texts of an order document's letters from a letter kind, a language and the header
// values. OrderLetterLinesOf turns the language name into a Language once, then picks each text
// from four-language tables and joins it with the numbers and dates. Dunning letters take their
// own path through DunningLetterLines and come back in the same result type. The remaining
// functions choose the body row, memo field, question and subject of a letter, and nothing is kept
// between calls.
struct LanguageTexts {
  const char* german;
  const char* english;
  const char* french;
  const char* dutch;
  // German stands after the switch, so a value outside the enum also gets the German text.
  const char* In(Language language) const {
    switch (language) {
      case Language::English: return english;
      case Language::French: return french;
      case Language::Dutch: return dutch;
      case Language::German: break;
    }
    return german;
  }
};

// "<lead> n <between> d" of the first line.
struct FirstLine {
  // Both texts carry their own blanks, because First joins the parts without adding any.
  LanguageTexts lead;
  LanguageTexts between;
};

// Not the same texts as in CustomerNumberText: English and Dutch have no colon here, so the two
// are not interchangeable.
constexpr LanguageTexts kCustomer{"Ihre Kundennummer: ", "Client code ", "Votre code client: ", "Klantnummer "};

constexpr FirstLine kReleaseLine{
    {"Unsere Auftragsbestätigung Nr. ", "Our order confirmation no: ", "Notre confirmation de commande No.: ",
     "Opdrachtbevestiging nr. "},
    {" vom ", " dated ", " du ", " van "}};
constexpr LanguageTexts kReleaseTitle{"Produktionsfreigabe ", "Print Approval", "Approbation pour l'impression",
                                      "Drukvrijgave "};

constexpr FirstLine kDiscountLine{
    {"Unsere Rechung Nr. ", "Our Invoice no: ", "Notre Facture No.: ", "Factuur nr. "},
    {" vom ", " dated ", " du ", " van "}};
constexpr LanguageTexts kDiscountTitle{"Skontoanmahnung ", "Reminder for discount", "Sommation de l'escompte",
                                       "Rekening "};
constexpr LanguageTexts kBalance{"Ausstehender Restbetrag ", "The balance of ", "Le solde de ",
                                 "Nog te betalen berdrag "};

constexpr FirstLine kFollowUpLine{{"Unser Angebot Nr. ", "Our Offer no: ", "Notre Offre No.: ", "Offerte nr. "},
                                  {" vom ", " dated ", " du ", " van "}};
constexpr LanguageTexts kFollowUpTitle{"Angebotsnachfrage", "a follow-up letter", "la lettre de relance",
                                       "Angebotsnachfrage"};

constexpr FirstLine kShippingLine{
    {"Unser Auftragsbestätigung Nr. ", "Our order confirmation no: ", "Notre confirmation de commande No.: ",
     "Onze Opdrachtbevestiging: "},
    {" vom ", " dated ", " du ", " van "}};
constexpr LanguageTexts kShippingTitle{"Versandanzeige", "Advise of dispatch", "Avis d'expédition",
                                       "Verzendings aankondiging"};

// Number 4711 of 01.02.2020 on the English discount reminder gives "Our Invoice no: 4711 dated
// 01.02.2020". The date goes in as it comes, unchecked.
std::string First(const FirstLine& line, Language language, const OrderLetterInput& in) {
  return line.lead.In(language) + std::to_string(in.number) + line.between.In(language) + in.date;
}

// German in every language.
std::string DeliveryLine(const OrderLetterInput& in) {
  // The order of the tests is the rule: a fixed date wins, then a week of 0 or less leaves the
  // line empty, and weeksAfter matters only for a positive week. Week 12 gives "zur 12. KW", or
  // "mit 12 Wochen nach Auftragsklarheit" with weeksAfter.
  if (!in.fixedDate.empty()) return "Lieferung bestätigt zum " + in.fixedDate;
  if (in.week <= 0) return {};
  const std::string week = std::to_string(in.week);
  if (in.weeksAfter) return "Lieferung bestätigt mit " + week + " Wochen nach Auftragsklarheit.";
  return "Lieferung bestätigt zur " + week + ". KW";
}

// The language travels twice: as text for DunningLetterLines, which does its own lookup, and as
// Language for the salutation flag. A new field of DunningInput must be copied here as well, or it
// keeps its default.
OrderLetterLines DunningLettersLines(const OrderLetterInput& in, Language language) {
  DunningInput dunning;
  dunning.kind = in.kind;
  dunning.language = in.language;
  dunning.number = in.number;
  dunning.date = in.date;
  dunning.customer = in.customer;
  dunning.amount = in.amount;
  dunning.currency = in.currency;
  dunning.remainder = in.remainder;
  dunning.dunningDate = in.dunningDate;
  const DunningLines lines = DunningLetterLines(dunning);
  OrderLetterLines out;
  out.title = lines.title;
  // The payment date has the second line to itself and is empty when there is none; the last two
  // lines stay empty.
  out.lines = {lines.invoice, lines.paymentDate, "", ""};
  out.customer = lines.customer;
  out.salutation = language != Language::Dutch;
  return out;
}

}  // namespace

Language LanguageOf(std::string_view language) {
  // The match is exact, so "englisch" or a name with a trailing blank ends up German.
  if (language == "Englisch") return Language::English;
  if (language == "Französisch") return Language::French;
  if (language == "Niederlande") return Language::Dutch;
  return Language::German;
}

OrderLetterLines OrderLetterLinesOf(const OrderLetterInput& in) {
  const Language language = LanguageOf(in.language);
  // Leaves before the common customer line is set, since dunning letters bring their own from
  // DunningLetterLines.
  if (in.letter == OrderLetter::Dunning) return DunningLettersLines(in, language);
  OrderLetterLines out;
  out.customer = kCustomer.In(language) + std::to_string(in.customer);
  switch (in.letter) {
    case OrderLetter::Release:
      out.title = kReleaseTitle.In(language);
      // Without referenceLine the third line is left empty rather than dropped, as each array
      // place belongs to a fixed line of the form.
      out.lines = {First(kReleaseLine, language, in), in.shortContent, in.referenceLine ? in.orderReference : "", ""};
      break;
    case OrderLetter::DiscountReminder:
      out.title = kDiscountTitle.In(language);
      // With amount "1250,00" and currency "EUR" the German fourth line reads "Ausstehender
      // Restbetrag 1250,00 EUR". An empty amount still prints the lead text.
      out.lines = {First(kDiscountLine, language, in), in.paymentTerms, in.shippingTerms,
                   kBalance.In(language) + in.amount + " " + in.currency};
      break;
    case OrderLetter::FollowUp:
      out.title = kFollowUpTitle.In(language);
      out.lines = {First(kFollowUpLine, language, in), in.shortContent, "", ""};
      break;
    case OrderLetter::ShippingAdvice:
      out.title = kShippingTitle.In(language);
      out.lines = {First(kShippingLine, language, in), in.shortContent, DeliveryLine(in), in.shippingTerms};
      break;
    // Already handled by the early return above.
    case OrderLetter::Dunning:
      break;
  }
  return out;
}

int LetterTextRow(OrderLetter letter, Language language) {
  // Relies on the order German 0, English 1, French 2, Dutch 3 in the enum. Reordering it would
  // pick wrong rows, and a fifth language would read past the ends of both tables below.
  const int index = static_cast<int>(language);
  switch (letter) {
    case OrderLetter::Dunning: {
      // German is row 12 here but row 10 for the shipping advice, so the two tables cannot be
      // merged.
      static constexpr int kRows[] = {12, 10, 11, 13};
      return kRows[index];
    }
    case OrderLetter::ShippingAdvice: {
      static constexpr int kRows[] = {10, 11, 12, 13};
      return kRows[index];
    }
    case OrderLetter::Release:
    case OrderLetter::DiscountReminder:
    case OrderLetter::FollowUp:
      break;
  }
  // The other three letters share rows 14 to 17, French being 16, and are told apart by the memo
  // field from LetterTextField.
  return 14 + index;
}

// The kind matters for dunning letters only. The discount reminder and the shipping advice share a
// field name but read it from different rows.
const char* LetterTextField(OrderLetter letter, int kind) {
  switch (letter) {
    case OrderLetter::Dunning: return DunningTextField(kind);
    case OrderLetter::Release: return "PROTAB_MEMO1";
    case OrderLetter::DiscountReminder:
    case OrderLetter::ShippingAdvice: return "PROTAB_MEMO4";
    case OrderLetter::FollowUp: break;
  }
  return "PROTAB_MEMO5";
}

const char* LetterQuestion(OrderLetter letter) {
  switch (letter) {
    // Callers must test for null before they append the number.
    case OrderLetter::Dunning: return nullptr;
    case OrderLetter::Release: return "Möchten Sie eine Auftragsfreigabe vom den angezeigten Vorgang Nr. ";
    case OrderLetter::DiscountReminder: return "Möchten Sie eine Skontoanmahnung vom den angezeigten Vorgang Nr. ";
    case OrderLetter::FollowUp: return "Möchten Sie einen Nachfassbrief von dem angezeigten Angebot Nr. ";
    case OrderLetter::ShippingAdvice: break;
  }
  return "Möchten Sie eine Versandavisierung von dem angezeigten Vorgang Nr. ";
}

const char* LetterSubject(OrderLetter letter) {
  switch (letter) {
    case OrderLetter::Dunning: return "µMahnung Nr. ";
    case OrderLetter::Release: return "µProduktionsfreigabe Nr. ";
    case OrderLetter::DiscountReminder: return "µSkontoanmahnung Nr. ";
    case OrderLetter::FollowUp: return "µAngebotsnachfrage Nr. ";
    case OrderLetter::ShippingAdvice: break;
  }
  return "µVersandanzeige Nr. ";
}

std::string MissingTextMessage(int row) {
  return "Der Brieftext fehlt in der Systemtabelle (Zeile " + std::to_string(row) + "), bitte zuerst eingeben....";
}

}  // namespace kvlib::letters
