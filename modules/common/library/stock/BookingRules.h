// The rules of the stock bookings as functions of texts and numbers: a figure recomputed from
// its source rows, the upper bound of an article range, the closing pair's texts and dates,
// the keys of the journals (month, date), the run time of a long run and the purchase value
// of a booking. Texts are Windows-1252 bytes; nothing here calls a service.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::stock {

// One booking as a recomputation reads it: its quantity and its mark ("Z" adds, "A"
// subtracts, anything else counts nothing).
struct MarkedQuantity {
  double quantity = 0;
  std::string mark;
};
// The stock of the bookings, cut toward zero after every step.
int BookedStock(const std::vector<MarkedQuantity>& bookings);
// What one booking moves: +quantity for "Z", -quantity for "A", 0 for any other mark.
int SignedQuantity(std::string_view mark, int quantity);

// A purchase-order position: ordered and received so far.
struct OrderedPosition {
  double ordered = 0;
  double received = 0;
};
// Ordered less received over all positions, not clamped (cut toward zero at each step).
int OrderedStock(const std::vector<OrderedPosition>& positions);
// The order stock: the quantities summed, cut toward zero at each step.
int OrderStock(const std::vector<double>& quantities);

// The "to" text of a range followed by fifteen "z", so every number that begins with it falls
// inside.
std::string UpperArticleBound(std::string_view to);
// The search-code condition of the order proposal: from and to (eight "z" after the upper
// bound), both quoted; empty when neither is given.
std::string SearchCodeCondition(std::string_view from, std::string_view to);

// The closing dialog's proposals from the working date (dd.mm.yyyy): "31.12." of its year and
// "01.01." of the next.
std::string ClosingDateProposal(std::string_view today);
std::string OpeningDateProposal(std::string_view today);
// The dialog's labels and the rows' names (the opening row's text is spelt as the rows have
// always carried it).
std::string ClosingLabel(std::string_view date);
std::string OpeningLabel(std::string_view date);
std::string ClosingRowName(std::string_view date);
std::string OpeningRowName(std::string_view date);

// A booking date as the journals key it: dd.mm.yyyy to yyyymmdd (0 when it is no date), and its
// month key (characters 4 to 13, blank-padded).
int DateKey(std::string_view date);
std::string MonthKey(std::string_view date);
// The earliest date of the selection that lies below 31.12.2099; empty when none does.
std::string EarliestDate(const std::vector<std::string>& dates);

// Seconds between two times of day (seconds since midnight), across midnight too.
int ElapsedSeconds(int start, int end);

// The purchase value of a booking: the quantity (0 counts as 1) per price unit of the price
// group ("H" hundreds, "T" thousands) times the purchase price, before rounding.
double PurchaseValue(int quantity, std::string_view priceGroup, double purchasePrice);

}  // namespace kvmod::stock
