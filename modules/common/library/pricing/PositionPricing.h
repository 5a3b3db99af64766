// The price of a position from the article in Artikel_Satz, as every document program takes
// it: the price-scale group's minimum quantities (PROTAB row ak_d_staffelgruppe, missing = 0),
// the customer's price list ("2": the second sales prices, written over the first in the
// article buffer), the scales, the subsidised catalogue prices of an article of type "S", the
// representative's percentage of the article's commission code, the article's gross discount,
// the area row's settings letters read again, the base discount (letter 12), the customer's
// commodity-group row (letter 10 works its first rate into the price, letter 11 its special
// discounts) and article row of RB_DATEI, and the three prices moved into the document's
// currency, each amount rounded by gl_zahlrunden. The position's fields are named by the
// program's profile; what the card shows around it stays the program's:
//
//   const kvlib::pricing::Outcome outcome = kvlib::pricing::PricePosition(kOrderPosition);
//   if (outcome.hint) SetCaption(…, outcome.hint->c_str());
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kvlib::pricing {

// The named fields of a program's position and header that the price reads and writes.
struct PositionProfile {
  const char* quantity;
  const char* price;
  const char* purchase;
  const char* purchase2;
  const char* commission;
  const char* discounts[3];
  const char* type;            // "S": subsidised
  const char* selection;       // the commodity group of the discount row
  const char* article;
  const char* customer;        // of the header
  const char* representative;  // of the header
  const char* currency;        // of the header
  int settingsRow;             // the program's area row of PROTAB
  // Settings letters of that row.
  int groupIntoPrice;          // the first commodity-group rate worked into the price
  int specialDiscounts;
  int baseIntoPrice;           // the position's base discount worked into the price
};

struct Outcome {
  std::optional<std::string> hint;  // where the price comes from, when a step says so
  bool subsidised = false;
};

Outcome PricePosition(const PositionProfile& position);

// The special discounts of the commodity-group row in Rabatt_Satz (its first rate rounded in
// the buffer): with a first rate, scale 1's list price and the row's rates (with
// `firstIntoPrice` the first worked in); without one, scale 2's price and the two others
// ("HEK-Preis (2. Staffelpreis) eingetragen").
std::optional<std::string> SpecialDiscounts(const PositionProfile& position, bool firstIntoPrice);

// A changed price of a position with an article (the price field left): the customer's article
// row of type "KA" gives the three discounts and, with a price, the special price; with
// `foldFirst` the first discount is then worked into the price. The discount hint, when a step
// gives one (several rows for the key warn).
std::optional<std::string> ArticleRowOnPrice(const PositionProfile& position, bool foldFirst);

// A changed commodity group of a position (its field left), priced from `base`: nothing while
// the article has a row of its own; else the discounts start from the document's base
// discount and the customer's group row of type "KW" replaces them; with `askFold`, fold is
// asked (rate, base) whether its first rate goes into the price, which it then does.
std::optional<std::string> GroupRowOnSelection(const PositionProfile& position, double base, double baseDiscount,
                                               bool askFold, const std::function<bool(double, double)>& fold);

// An amount rounded to cents by gl_zahlrunden.
double Cents(double value);
// The same amount worked here, without gl_zahlrunden's two variables: for runs that round many
// prices, where the calls through v_rundung and v_zahltext cost more than the rounding.
double CentsHere(double value);
// Letter p (from 1) of a settings text: on for "J".
bool Letter(const std::string& letters, int p);

}  // namespace kvlib::pricing
