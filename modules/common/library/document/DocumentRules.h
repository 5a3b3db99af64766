// The rules of a document's terms and positions that need no service: the cash-discount
// percentage of the payment terms, the position key, a position's sum and the moves of a
// renumbering. The procedures of Documents.h and of the totals read the fields and call these.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::document {

// The cash-discount percentage of payment terms: the whole number written before the first
// "%" (blanks between them allowed), a comma or point as its decimal separator; 0 without a
// "%" or without digits before it. "14 Tage 2% Skonto" 2, "2,25% Skonto" 2.25, "12,5%" 12.5.
double CashDiscountPercent(std::string_view terms);

// The key of a position: document number, "/", position number and the position mark,
// without padding ("815/3Z"); none when it would be longer than the key field's 15 places.
inline constexpr std::size_t kPositionKeyLength = 15;
std::optional<std::string> PositionKey(long long document, int position, std::string_view mark);

// The header values every position of a document carries, written into its positions by
// the totals: one (position field, header field) pair each, by the profile's names without
// prefix; the numbers first.
struct CarriedField {
  const char* position;
  const char* header;
};
inline constexpr CarriedField kCarriedNumbers[] = {{"POSKUNDENNUMMER", "KUNDENNUMMER"},
                                                   {"POSVERTRETERNR", "VERTRETERNR"},
                                                   {"POSVERTRETERNR2", "VERTRETERNR2"},
                                                   {"POSFORMULARNR", "FORMULARNR"},
                                                   {"POSFORMULARGRUPPE", "FORMULARGRUPPE"}};
inline constexpr CarriedField kCarriedShare = {"POSVERTRETUNGSPROZ", "VERTRETUNGSPROZENTE"};
inline constexpr CarriedField kCarriedTexts[] = {{"POSDATUM", "DATUM"},
                                                 {"POSERFASSTAM", "ERFASSTAM"},
                                                 {"POSPLZ", "PLZ"},
                                                 {"POSSUCHKODE", "POSSUCHKODE"},
                                                 {"POSBRANCHE", "BRANCHE"}};

// The quantity a price applies to: the quantity (0 counts as 1), per hundred for price unit
// "H", per thousand for "T".
double PricedQuantity(int quantity, std::string_view unit);

// The position's sum before rounding: quantity times price, less each discount that is not 0,
// one after the other.
double PositionSumUnrounded(int quantity, std::string_view unit, double price, const double (&discounts)[3]);

// What the store does to the three discounts first: rounded to cents (by the caller's round),
// and a third discount moves into an empty second place.
template <class RoundFn>
void ShiftDiscounts(double (&discounts)[3], RoundFn roundToCents) {
  for (double& d : discounts) d = roundToCents(d);
  if (discounts[2] != 0 && discounts[1] == 0) {
    discounts[1] = discounts[2];
    discounts[2] = 0;
  }
}

// One move of a renumbering: the row of position `from` takes the number and key of `to`.
struct Move {
  int from;
  int to;
};
// Deleting position p of count: positions p+1 … count move down by one, lowest first.
std::vector<Move> MovesAfterDelete(int p, int count);
// Inserting at position p of count: positions count … p move up by one, highest first.
std::vector<Move> MovesBeforeInsert(int p, int count);

// What a saved document changes at its customer: the turnover goes up by turnover, a budget
// that is not 0 by budget (a budget of 0 is never changed).
struct CustomerChange {
  double turnover = 0;
  double budget = 0;
};
// The moves of a document total going from `before` (as read) to `now`: groups 1, 2, 3 and 7
// count the difference, a cancelled document (kind 17) takes back what it counted; a delivery
// note (kind 9) leaves the budget when deliveryNoteKeepsBudget (settings letter 49). Every other
// document changes neither.
CustomerChange TurnoverChange(int group, int kind, double before, double now, bool deliveryNoteKeepsBudget);

// The rate of a sales currency: the PROTAB row 6 field (PROTAB_ZAHL1 … 12) of the twelve
// currency texts, compared whole and with case; none for another text.
const char* CurrencyRateField(std::string_view currency);

// The month of a date text "dd.mm.yyyy" (characters 4 and 5); 0 when they are no number.
int MonthOf(std::string_view date);

// Whether a customer's search code still belongs to a browse over search codes beginning
// with `browse`: its first letters, as many as `browse` has, equal it.
bool SearchCodeContinues(std::string_view code, std::string_view browse);

// The customer account of a document: the integer part of the customer's account number, the
// customer number when that is less than 1.
long long CustomerAccount(double account, long long customer);

// The representative's percentage of a document: a customer percentage above 0 wins over the
// representative's row; none when neither gives one (the document keeps its own).
std::optional<double> RepresentativePercent(std::optional<double> representativeRow, double customer);

// The first text field of a record's field description (lines "NAME;alpha;places") whose text,
// as text(NAME) gives it, is longer than its places; none when every one fits.
struct OverlongText {
  std::string field;
  std::size_t places = 0;
};
std::optional<OverlongText> FirstOverlongText(std::string_view fieldDesc,
                                              const std::function<std::string(const std::string&)>& text);

// The next value of a position's switch on double click ("fa_d_posskonto", "fa_d_posmwst" …): the
// yes/no marks empty → "J" → "N" → "J", the stock mark empty or "-" → "J" → "N" → "-", the
// price unit empty → "E" → "H" → "T" → "E", the VAT key 0 → 1 → 2 → 3 → 0. A value outside its
// cycle, and a field of none, stays.
std::string NextSwitch(std::string_view field, std::string_view value);

}  // namespace kvmod::document
