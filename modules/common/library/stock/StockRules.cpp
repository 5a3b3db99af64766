// The stock rules of an article (StockRules.h).
#include "library/stock/StockRules.h"

namespace kvmod::stock {

bool BookedAtConfirmation(std::string_view stockCode) {
  return stockCode == "Auftragsbest\xE4tigung" || stockCode == "Immer Buchen";
}

int Available(int stock, int ordered, int orderStock, std::string_view stockCode) {
  return BookedAtConfirmation(stockCode) ? stock + ordered : stock + ordered - orderStock;
}

std::string AvailableLine(int stock, int ordered, int orderStock, std::string_view stockCode) {
  const char* sum = BookedAtConfirmation(stockCode) ? "(Lager + Bestellt)" : "(Lager + Bestellt - AB's)";
  return std::string("Verf\xFCgbar ist ") + sum + " = " + std::to_string(Available(stock, ordered, orderStock, stockCode)) +
         " St\xFC" "ck.";
}

ReceiptFigures AfterReceipt(int stock, int ordered, int quantity, bool keepOrdered) {
  if (!keepOrdered) ordered -= quantity;
  if (ordered < 1) ordered = 0;
  return {stock + quantity, ordered};
}

}  // namespace kvmod::stock
