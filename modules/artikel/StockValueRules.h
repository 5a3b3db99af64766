// The figures of the stock valuation, stock and total stock lists, from numbers and texts
// alone: the price unit's divisor, the quantity a row values, the available quantity and the
// minimum-stock flag, and the column header lines.
#pragma once

#include <string>

namespace artikel::stockvalue {

// 100 for price group "H", 1000 for "T", else 1.
int PriceDivisor(const std::string& priceGroup);
// "Auftragsbestätigung" and "Immer Buchen" count the order stock as stock.
bool OrderStockIsStock(const std::string& stockCode);
// The valuation list's quantity: stock, plus the order stock for those codes.
long long ValuedQuantity(long long stock, long long orderStock, const std::string& stockCode);
// Stock + on order − order stock; for those codes stock + on order.
long long Available(long long stock, long long onOrder, long long orderStock, const std::string& stockCode);
// "!! ->" only when the stock is strictly below the minimum.
const char* MinimumFlag(long long stock, long long minimum);

enum class ListKind { Valuation, Stock };
const char* Heading(ListKind kind, bool salesValues);
const char* ColumnHeader(ListKind kind, bool salesValues);

}  // namespace artikel::stockvalue
