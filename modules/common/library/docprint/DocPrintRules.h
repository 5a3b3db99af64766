// The rules of printing a document as functions of texts and numbers: the report models of a
// kind, the numbers of the payment terms and the payment sentence with its due dates, the
// shipping line, the captions of the invoice and the order confirmation in English, French and
// Dutch, and the fax number printed on a fax page. Nothing here calls a service.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::docprint {

// What prints a kind: its report models in order, or the dunning letter (kinds 6 to 8).
struct KindPrint {
  std::vector<std::string> models;
  bool dunning = false;
};
KindPrint PrintOfKind(int kind);
// A delivery note (kind 9) of status "Ersatz" or "Muster" prints a pick-up copy under letter 42.
bool PrintsPickUpCopy(int kind, std::string_view status, bool letter42);
inline constexpr int kPickUpCopy = 9876;  // v_druckzaehler of the pick-up copy

// The languages with captions of their own, exactly as the list writes them; any other text
// prints German.
enum class Language { German, English, French, Dutch };
Language LanguageOf(std::string_view text);

// The three numbers of the payment terms: discount percent P, discount days S and net days N.
// Each is read from a window of the terms (a start below 1 counts as 1, blanks pad the text),
// reduced to digits, commas and points; "", "," and "." read 0. A window that keeps a comma or
// a point reads no whole number: the terms print as entered then.
struct TermsNumbers {
  int percent = 0;
  int discountDays = 0;
  int netDays = 0;
  bool whole = true;  // every window read a whole number
  bool Complete() const { return whole && percent != 0 && discountDays != 0 && netDays != 0; }
};
TermsNumbers ReadTerms(std::string_view terms, bool dutch);

// A date "DD.MM.YYYY" plus days; a Saturday or Sunday moves to the Monday after. None for a
// text that is no date.
std::optional<std::string> DueDate(std::string_view date, int days);

// The payment sentence; amounts as gl_zahlrunden writes them.
struct PaymentSentence {
  int percent;
  std::string discount;  // A1
  std::string payable;   // A2
  std::string currency;
  std::string discountDate;  // D2
  std::string netDate;       // D1
  bool dutch;
  bool shortForm;  // settings letter 61
};
std::string SentenceText(const PaymentSentence& s);

// The shipping line of an invoice: for a domestic recipient (letter 69 "N" and a postcode
// without letters) the first "erfolgt " (any case) becomes " erfolgte ", followed by 100
// characters of the rest as the substring service gives them; else the terms as entered.
std::string ShippingLine(std::string_view terms, bool domestic);

// The fax page's number for drivers that read it from the page: the number, the prefix, a
// blank, the number again and the suffix; the number alone without a prefix.
std::string FaxNumberOnPage(std::string_view number, std::string_view prefix, std::string_view suffix);

// The captions of the invoice in a language other than German.
struct InvoiceCaptions {
  const char* columns;
  const char* thanks;
  const char* net;
  const char* customerNumber;  // + the number
  const char* vat;
  const char* gross;           // + the currency
  const char* title;           // + the number
  const char* page;
  const char* discount;
  const char* deliveryAddress;  // only with a shipping name
  const char* sampleTitle;      // kind 11
  const char* creditTitle;      // kind 12
  const char* proformaTitle;    // kind 18
};
const InvoiceCaptions& InvoiceCaptionsOf(Language language);
// The invoice's title: the kind's own for 11, 12 and 18; else the title, with letter 18 the
// booking number and "/" before the number, then with letter 19 the account instead.
std::string InvoiceTitle(const InvoiceCaptions& c, int kind, long long number, bool letter18, long long booking,
                         bool letter19, long long account);

struct ConfirmationCaptions {
  const char* title;
  const char* thanks;
  const char* customerNumber;
  const char* greeting;
  const char* page;
  const char* discount;
  const char* net;
  const char* vat;
  const char* gross;
  const char* columns;          // full form
  const char* columnsNoTotal;   // letter 2 "N"
  const char* columnsDelivery;  // letter 2 "N" and weeks that differ
  const char* weekBefore;       // the delivery week line: before + week + after
  const char* weekAfter;
  const char* fixedDate;        // + the date
  const char* priceNote;        // + currency + ending
  const char* priceEnding;
  const char* priceEndingVat;
  const char* deliveryTo;
};
const ConfirmationCaptions& ConfirmationCaptionsOf(Language language);

// The order confirmation's delivery lines, from its header.
struct ConfirmationDelivery {
  int week;              // fa_d_kw
  std::string fixedDate; // fa_d_fixtermin
  bool letter2No;        // settings letter 2 "N"
  bool weeksDiffer;      // v_wahl5
};
struct ConfirmationLines {
  std::string columns;
  std::string delivery;
};
ConfirmationLines ConfirmationDeliveryLines(const ConfirmationCaptions& c, const ConfirmationDelivery& d);

// "Delivery to :  " and the address; the shipping address when it has a name, else the main
// address unless letter 31 leaves the line empty.
struct AddressLine {
  std::string name, street, postcode, town;
};
std::string ConfirmationShippingLine(const char* prefix, const AddressLine& main, const AddressLine& shipping,
                                     bool letter31);


// Prints of one document: the copies setting's whole part, none below 1, at most nine; a form
// that sends prints a fax or e-mail document once whatever the setting.
int CopiesOf(double setting, bool sentOnce);

// The title's suffixes, in this order: "/" + customer with letter 5, "/" + representative with
// letter 4, "/" + tour with letter 57 (each of the last two only when not 0).
struct TitleSuffixes {
  bool letter5;
  long long customer;
  bool letter4;
  long long representative;
  bool letter57;
  long long tour;
};
std::string WithSuffixes(std::string title, const TitleSuffixes& s);

// The German invoice title by form number and status; later rules win: the status forms, the
// booking number (letter 18), the customer account (letter 19), then forms 11, 12 and 18.
struct InvoiceTitleOf {
  int kind;
  std::string_view status;
  long long number;
  bool letter18;
  long long booking;
  bool letter19;
  long long account;
};
std::string GermanInvoiceTitle(const InvoiceTitleOf& t);

// The delivery note's title: the German table by status and form number (the pick-up note
// for "Muster" and "Ersatz", the full-service note of form 20, the packing list of form 2 with
// letter 58), or the one title of a foreign language.
struct DeliveryTitleOf {
  Language language;
  int kind;
  std::string_view status;
  long long number;
  bool pickUp;    // v_druckzaehler 9876 on entry
  bool letter58;
};
std::string DeliveryNoteTitle(const DeliveryTitleOf& t);

// The head text of a delivery note: an invoicing or confirming verb at its start becomes the
// delivering one, the rest (150 characters from after the prefix) kept.
std::string DeliveredHeadText(std::string_view head);

// The discount lines of a position, from the one-decimal texts of its three discounts ("0,0"
// prints empty): the first alone at top 6; with a second one both lines at top 0, the second
// below; with a third the upper line joins the first and the second, the third below.
struct DiscountLines {
  std::string upper;
  std::string lower;
  bool lowerShown = false;
  int upperTop = 6;
};
DiscountLines DiscountLinesOf(std::string first, std::string second, std::string third, bool secondSet,
                              bool thirdSet);

// The order confirmation's delivery week of a line: "ca. " + w + ". KW", "week " + w,
// "sem. " + w, w + ". KW".
std::string LineWeek(Language language, int week);

// The quotation's and the delivery note's texts in their four languages.
struct QuotationTexts {
  const char* title;      // + number
  const char* priceNote;  // + currency + priceEnding
  const char* priceEnding;
  const char* thanks;
  const char* greeting;   // nullptr: the installation's greeting
  const char* customerNumber;  // + number
  const char* page;
  const char* discount;
  const char* columns;
  const char* columnsNoTotal;
};
const QuotationTexts& QuotationTextsOf(Language language);

struct DeliveryTexts {
  const char* columns;
  const char* retention1;
  const char* retention2;
  const char* retention3;
  const char* greeting;  // nullptr: the installation's greeting
  const char* customerNumber;  // + number
  const char* page;
};
const DeliveryTexts& DeliveryTextsOf(Language language);

// The works order's question before it prints.
std::string WorksOrderQuestion(long long number);

}  // namespace kvmod::docprint
