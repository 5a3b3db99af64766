// The document kinds of the order program and the rules that follow from a kind: its number
// and group, the status it clears, the reference line and shipping terms it rewrites, the
// output channel it allows and the help lines that list the kinds. One table holds every kind;
// the rules read it and call no service (the card's procedures read and write the fields).
// The quotation and purchase-order programs keep kinds of their own; this table is the
// order program's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::document {

struct Kind {
  int number;                // fa_d_formularnr
  std::string_view text;     // fa_d_formulartyp, compared whole and with case
  int group;                 // fa_d_formulargruppe
  std::string_view print;    // the report model that prints it; empty: not printed by a model
  std::string_view print2;   // the model that prints after it (the delivery note), or empty
  bool printWaiting;         // fa_d_ausdruckstatus "J" after a normal save
  bool faxAllowed;
};

inline constexpr int kKindCount = 20;
extern const std::array<Kind, kKindCount> kKinds;

// The kind of that text, exactly; none for any other text ("rechnung", "Rechnung ").
const Kind* FindKind(std::string_view text);
const Kind* KindByNumber(int number);

// Number and group of a kind text: the group is 2 unless the kind says otherwise, and a text
// of no kind keeps the number it had.
struct KindCode {
  int number;
  int group;
};
KindCode CodeKind(std::string_view text, int previousNumber);

// The paid and cancelled kinds empty the document's status text.
bool ClearsStatus(std::string_view text);

// "Ihr Auftrag" for every kind but the quotation, "Ihre Anfrage" for it; other lines stay.
std::string QuotationReference(int number, std::string_view line);

// The wording rules of the reference line, in their order, each on the result of the ones
// before: a rule that applies and whose text begins the line replaces that beginning, and the
// rest follows as the substring service gives 150 characters of it (blanks included).
std::string AdaptReferenceLine(int number, int group, std::string line);

// The shipping terms with the delivery date: the first "erfolgt " of the shown terms (any
// case) becomes "erfolgte am <date> ", the stored terms cut there and followed by 100
// characters of the rest; none when the shown terms hold no "erfolgt ".
std::optional<std::string> DatedShippingTerms(std::string_view shown, std::string_view stored, std::string_view date);

// Whether the kind's shipping terms get the delivery date: invoices (3, 4, 11) of a recipient
// at home while the date is not switched off (settings letter 67 "N").
bool DatesShippingTerms(int number, bool foreign, bool dateSwitchedOff);
// A recipient is foreign when letter 69 is "N" and the postcode's letters, trimmed, are not
// empty (the caller hands in the letters that gl_reinebuchstaben kept).
bool ForeignRecipient(bool foreignCheckOn, std::string_view postcodeLetters);

// The output channel of the radio group's choice (0 "Brief", 1 "Fax", 2 "eMail"), step by
// step: a missing e-mail device, a kind that is not faxed, a missing fax number or address
// fall back to "Brief" and select it again; each fallback but the silent one has its message.
struct ChannelInput {
  int itemIndex;
  int number;  // fa_d_formularnr
  bool hasFax;
  bool hasEmail;
  bool hasEmailDevice;
};
struct Channel {
  std::string brieffax;
  int itemIndex;  // what the radio group shows afterwards
  std::vector<std::string> messages;
};
Channel CodeChannel(const ChannelInput& input);

// The lines of the F1 help of the kind list.
std::vector<std::string> KindHelpLines();

}  // namespace kvmod::document
