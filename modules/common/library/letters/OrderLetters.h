// The five letters of an order document on the letter form: the dunning letter (kinds 6, 7
// and 8), the production release, the discount reminder, the quotation's follow-up letter and
// the shipping advice. Their question, subject, body row and memo field, and the lines, title
// and customer-number line in German, English, French or Dutch, built from the header's values
// as texts (Windows-1252 bytes). Nothing here calls a service; the order program's procedures
// read the header, call these and fill the form.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kvlib::letters {

enum class OrderLetter { Dunning, Release, DiscountReminder, FollowUp, ShippingAdvice };

enum class Language { German, English, French, Dutch };
// "Englisch", "Französisch" and "Niederlande" exactly; every other text is German.
Language LanguageOf(std::string_view language);

struct OrderLetterInput {
  OrderLetter letter = OrderLetter::Dunning;
  int kind = 6;  // the dunning document's kind: 6, 7 or 8
  std::string language;
  long long number = 0;    // the document
  std::string date;        // its date as the field's text
  long long customer = 0;
  std::string amount;      // dunning: the amount due; discount reminder: the balance entered
  std::string currency;
  bool remainder = false;  // dunning: a payment on account was made
  std::string dunningDate;
  std::string shortContent;    // fa_d_kurzinhalt
  std::string orderReference;  // fa_d_auftragvom, the release's third line with letter 27
  bool referenceLine = false;
  std::string paymentTerms, shippingTerms;
  int week = 0;                // fa_d_kw
  bool weeksAfter = false;     // letter 7: the week as weeks after the order is settled
  std::string fixedDate;       // fa_d_fixtermin, wins over the week
};

struct OrderLetterLines {
  std::string title;
  std::array<std::string, 4> lines;  // tm_zeile1 to tm_zeile4
  std::string customer;              // ta_nummer
  bool salutation = true;            // the Dutch dunning letter has none
};

OrderLetterLines OrderLetterLinesOf(const OrderLetterInput& in);

// The PROTAB row of a letter's body in a language, and its memo field.
int LetterTextRow(OrderLetter letter, Language language);
const char* LetterTextField(OrderLetter letter, int kind);
// The question before the letter (null: the dunning letter asks none), ended by the number
// and " ausdrucken ?".
const char* LetterQuestion(OrderLetter letter);
// The e-mail subject with its leading "µ", followed by the number.
const char* LetterSubject(OrderLetter letter);

// The message when the body's row is missing: no letter is printed then.
std::string MissingTextMessage(int row);

}  // namespace kvlib::letters
