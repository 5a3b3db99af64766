// The three stock figures of an article recomputed from their source rows: the stock from its
// bookings in LA_DATEI, the order stock from the order confirmations' positions (FA_POS, form
// group 1), the ordered stock from the running purchase orders' positions (BE_POS, form group
// 1); and the opening stock of an article before a date. Each reads with one select whose
// values are bound; no figure is written here.
//
// The bookings of an article are those whose number equals its number in any letter case, as
// the article key treats it ("abc" books on "ABC"); "_" and "%" are characters of a number.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace kvlib::stock {

// None when the article has no source row (the stored figure then stays as it is).
std::optional<int> StockFromBookings(const std::string& articleNumber);
std::optional<int> OrderStockFromPositions(const std::string& articleNumber);
std::optional<int> OrderedStockFromPositions(const std::string& articleNumber);

// The stock of every article that has bookings, by its article key (the number in capitals and
// "Z-Z", as gl_artikelindexgross builds it), from one pass over LA_DATEI: what a range run
// gives each article, without a select per article.
std::map<std::string, int> StockByArticleKey();

// Receipts less issues of the article's bookings dated before `date` (dd.mm.yyyy); 0 for an
// empty date or no booking.
int OpeningStock(const std::string& articleNumber, const std::string& date);

// The opening stock before `date` of every article booked before it, by its number as stored
// (trailing blanks dropped, as the number's comparison drops them), from one pass over
// LA_DATEI: what OpeningStock gives each of them, for a list that needs every article's
// opening stock before one date. Empty for an empty date.
std::map<std::string, int> OpeningStocks(const std::string& date);

}  // namespace kvlib::stock
