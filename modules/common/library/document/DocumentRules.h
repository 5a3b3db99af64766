// The rules of a document's terms and positions that need no service: the cash-discount
// percentage of the payment terms, the position key, a position's sum and the moves of a
// renumbering. The procedures of Documents.h and of the totals read the fields and call these.
#pragma once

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

}  // namespace kvmod::document
