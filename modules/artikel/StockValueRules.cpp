// The figures of the stock lists (StockValueRules.h).
#include "StockValueRules.h"

namespace artikel::stockvalue {

// The match is exact, so "h" or an empty group gives 1. The result is never 0 and callers may
// divide by it.
int PriceDivisor(const std::string& priceGroup) {
  if (priceGroup == "H") return 100;
  if (priceGroup == "T") return 1000;
  return 1;
}

// The umlaut is one byte, \xE4, so the stock code must come in the same single-byte encoding to
// match.
bool OrderStockIsStock(const std::string& stockCode) {
  return stockCode == "Auftragsbest\xE4tigung" || stockCode == "Immer Buchen";
}

long long ValuedQuantity(long long stock, long long orderStock, const std::string& stockCode) {
  return OrderStockIsStock(stockCode) ? stock + orderStock : stock;
}

// Counting the order stock in and taking it off again cancels out, which is why those codes leave
// it away: 10 + 4 + 5 - 4 = 15. Otherwise the result may fall below zero.
long long Available(long long stock, long long onOrder, long long orderStock, const std::string& stockCode) {
  return OrderStockIsStock(stockCode) ? stock + onOrder : stock + onOrder - orderStock;
}

// Stock 5 with minimum 5 gives no flag, stock 4 does.
const char* MinimumFlag(long long stock, long long minimum) { return stock - minimum < 0 ? "!! ->" : ""; }

const char* Heading(ListKind kind, bool salesValues) {
  if (kind == ListKind::Valuation) return salesValues ? "Bewertungsliste mit VK-Werten" : "Bewertungsliste mit EK-Werten";
  return salesValues ? "Bestandsliste mit VK-Werten" : "Bestandsliste mit EK-Werten";
}

// The spaces place the words over the report's columns. The literals break after \xFC because the
// following "c" would be read as part of the hex escape.
const char* ColumnHeader(ListKind kind, bool salesValues) {
  if (kind == ListKind::Valuation)
    return salesValues ? "ArtikelNr.      Bezeichnung                                         Lagerbestand    St\xFC"
                         "ckpreis          VK-Wert  Auftragsbestand"
                       : "ArtikelNr.      Bezeichnung                                         Lagerbestand    St\xFC"
                         "ckpreis          EK-Wert  Auftragsbestand";
  return salesValues ? "ArtikelNr.      Bezeichnung                                         Lagerbestand    St\xFC"
                       "ckpreis          VK-Wert   Mindestbestand"
                     : "ArtikelNr.      Bezeichnung                                         Lagerbestand    St\xFC"
                       "ckpreis          EK-Wert   Mindestbestand";
}

}  // namespace artikel::stockvalue
