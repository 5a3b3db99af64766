// The stock rules of an article (StockRules.h).
#include "library/stock/StockRules.h"

#include <initializer_list>

namespace kvmod::stock {

// The comparison is exact, byte by byte: the code has to arrive in the single-byte encoding where
// \xE4 is the umlaut.
bool BookedAtConfirmation(std::string_view stockCode) {
  return stockCode == "Auftragsbest\xE4tigung" || stockCode == "Immer Buchen";
}

// With stock 10, ordered 5 and order stock 4 the result is 15 when confirmations already book the
// stock, since subtracting them again would count them twice; otherwise it is 11. It may be
// negative.
int Available(int stock, int ordered, int orderStock, std::string_view stockCode) {
  return BookedAtConfirmation(stockCode) ? stock + ordered : stock + ordered - orderStock;
}

std::string AvailableLine(int stock, int ordered, int orderStock, std::string_view stockCode) {
  const char* sum = BookedAtConfirmation(stockCode) ? "(Lager + Bestellt)" : "(Lager + Bestellt - AB's)";
  return std::string("Verf\xFCgbar ist ") + sum + " = " + std::to_string(Available(stock, ordered, orderStock, stockCode)) +
         " St\xFC" "ck.";
}

// More received than ordered ends at 0: ordered 3 less 5 gives -2, then 0. With keepOrdered the
// ordered figure is not reduced, though a negative one is still raised to 0.
ReceiptFigures AfterReceipt(int stock, int ordered, int quantity, bool keepOrdered) {
  if (!keepOrdered) ordered -= quantity;
  if (ordered < 1) ordered = 0;
  return {stock + quantity, ordered};
}

bool IsCreditNote(int kind) { return kind == 12 || kind == 13; }

namespace {

bool In(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

bool Stocked(std::string_view code) {
  return code == kOnConfirmation || code == kOnInvoice || code == kOnDeliveryNote || code == kAlways;
}

}  // namespace

// An unknown or empty code books nothing.
bool Books(std::string_view code, int kind) {
  if (code == kOnConfirmation) return In(kind, {1, 2});
  if (code == kOnInvoice) return In(kind, {3, 4, 19});
  if (code == kOnDeliveryNote) return In(kind, {4, 9, 20});
  if (code == kAlways) return In(kind, {1, 2, 3, 4, 9, 19, 20});
  return false;
}

bool BooksBack(std::string_view code, int kind, bool creditNotesBook) {
  return IsCreditNote(kind) && creditNotesBook && Stocked(code);
}

// Wider than Books: kind 1 under kOnInvoice does not book, yet counts as reversible here. Kinds
// 12, 13 and 17 do so for each stocked code.
bool Reverses(std::string_view code, int kind) {
  if (!Stocked(code)) return false;
  return Books(code, kind) || In(kind, {12, 13, 17}) || (code != kOnConfirmation && In(kind, {1, 2}));
}

// A credit note with quantity 0 moves -1; other kinds keep their 0.
int MovementQuantity(int kind, int quantity) { return IsCreditNote(kind) && quantity == 0 ? -1 : quantity; }

int OrderStockAfter(int orderStock, int delta) { return orderStock + delta < 0 ? 0 : orderStock + delta; }

// The last matching step wins, not the cheapest. With thresholds 10 and 50 at steps 1 and 2, a
// quantity of 60 takes step 2, or step 1 if step 2 has no price. Step 0 is the fallback and its
// threshold is not looked at.
double ComponentPrice(const ComponentPrices& prices, bool list2, int quantity) {
  if (prices.subsidised) return prices.subsidyPrice;
  const double* price = list2 ? prices.list2 : prices.list1;
  double chosen = price[0];
  for (int step = 1; step < 8; ++step)
    if (price[step] > 0 && prices.threshold[step] <= quantity) chosen = price[step];
  return chosen;
}

// Whole units count: 250 in group "H" gives 2, and 99 gives 0.
int PricedUnits(std::string_view priceGroup, int quantity) {
  if (priceGroup == "H") return quantity / 100;
  if (priceGroup == "T") return quantity / 1000;
  return quantity;
}

}  // namespace kvmod::stock
