// The rules of the stock bookings (BookingRules.h).
#include "library/stock/BookingRules.h"

#include <cmath>
#include <cstdlib>

#include "sdk/Sql.h"

namespace kvmod::stock {

namespace {

// Computes stock figures, proposal texts, journal keys and booking values from the arguments
// alone, keeping nothing between calls. The stock sums pass through one cut toward zero after each
// step, so fractions are never carried along. The date functions slice dd.mm.yyyy at fixed
// positions and check the length before they do.
int Cut(double value) { return static_cast<int>(std::trunc(value)); }

constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kLatestDateKey = 20991231;

}  // namespace

int SignedQuantity(std::string_view mark, int quantity) {
  if (mark == "Z") return quantity;
  if (mark == "A") return -quantity;
  return 0;
}

int BookedStock(const std::vector<MarkedQuantity>& bookings) {
  int sum = 0;
  for (const MarkedQuantity& b : bookings) {
    // The cut comes at each step, not at the end: two "Z" bookings of 1.5 give 1, then 2, not 3.
    if (b.mark == "A") sum = Cut(sum - b.quantity);
    else if (b.mark == "Z") sum = Cut(sum + b.quantity);
  }
  return sum;
}

int OrderedStock(const std::vector<OrderedPosition>& positions) {
  int sum = 0;
  for (const OrderedPosition& p : positions) {
    sum = Cut(sum + p.ordered);
    // A separate step from the one above: 2.5 ordered and 0.5 received give 2, then 1, where the
    // plain difference would be 2.
    sum = Cut(sum - p.received);
  }
  return sum;
}

int OrderStock(const std::vector<double>& quantities) {
  int sum = 0;
  for (double q : quantities) sum = Cut(sum + q);
  return sum;
}

std::string UpperArticleBound(std::string_view to) { return std::string(to) + std::string(15, 'z'); }

namespace {

std::string Quoted(std::string_view text) { return sql::Quote(text); }

}  // namespace

std::string SearchCodeCondition(std::string_view from, std::string_view to) {
  // The "z" are appended before quoting, so that they stand inside the quoted text.
  const std::string upper = Quoted(std::string(to) + "zzzzzzzz");
  if (!from.empty() && !to.empty())
    return "(AK_D_SUCHKODE >= " + Quoted(from) + " and AK_D_SUCHKODE <= " + upper + ")";
  if (!from.empty()) return "(AK_D_SUCHKODE >= " + Quoted(from) + ")";
  if (!to.empty()) return "(AK_D_SUCHKODE <= " + upper + ")";
  return "";
}

namespace {

// The year of dd.mm.yyyy (characters 7 to 10), 0 when it is none.
int YearOf(std::string_view date) {
  if (date.size() < 10) return 0;
  const std::string year(date.substr(6, 4));
  char* end = nullptr;
  const long value = std::strtol(year.c_str(), &end, 10);
  // The whole text must be a number: "20x4" stops at the "x" and gives 0.
  return end != nullptr && *end == '\0' ? static_cast<int>(value) : 0;
}

}  // namespace

std::string ClosingDateProposal(std::string_view today) {
  return "31.12." + std::string(today.size() >= 10 ? today.substr(6, 4) : std::string_view{});
}

std::string OpeningDateProposal(std::string_view today) { return "01.01." + std::to_string(YearOf(today) + 1); }

// The literal is split because "b" is a hex digit and would otherwise be read as part of the
// escape; the "f" in the opening texts likewise.
std::string ClosingLabel(std::string_view date) { return "Inventurabschlu\xDF" "buchung " + std::string(date); }
std::string OpeningLabel(std::string_view date) { return "Inventurer\xF6" "ffnungsbuchung " + std::string(date); }
std::string ClosingRowName(std::string_view date) { return ClosingLabel(date); }
std::string OpeningRowName(std::string_view date) { return "Inventurer\xF6" "ffnungsbuchng " + std::string(date); }

int DateKey(std::string_view date) {
  if (date.size() < 10) return 0;
  // Year, month, day, so that comparing keys as numbers compares dates: 05.03.2024 becomes
  // 20240305.
  const std::string digits = std::string(date.substr(6, 4)) + std::string(date.substr(3, 2)) + std::string(date.substr(0, 2));
  char* end = nullptr;
  const long value = std::strtol(digits.c_str(), &end, 10);
  return end != nullptr && *end == '\0' ? static_cast<int>(value) : 0;
}

std::string MonthKey(std::string_view date) {
  std::string key = date.size() > 3 ? std::string(date.substr(3, 10)) : std::string();
  // Fixed at ten characters: 05.03.2024 gives "03.2024" and three blanks, a text of up to three
  // characters ten blanks.
  key.resize(10, ' ');
  return key;
}

std::string EarliestDate(const std::vector<std::string>& dates) {
  int earliest = kLatestDateKey;
  std::string date;
  for (const std::string& d : dates) {
    const int key = DateKey(d);
    // Strictly less, so the first of several equal dates is kept.
    if (key < earliest) {
      earliest = key;
      date = d;
    }
  }
  return date;
}

// An end below the start counts as the next day: 86000 to 100 gives 500. Runs of a day or more
// lose their full days.
int ElapsedSeconds(int start, int end) { return end >= start ? end - start : end + kSecondsPerDay - start; }

double PurchaseValue(int quantity, std::string_view priceGroup, double purchasePrice) {
  // Held as a double, so the division keeps fractions: 50 in group "H" at a price of 4 is 0.5
  // units and gives 2.
  double units = quantity == 0 ? 1 : quantity;
  if (priceGroup == "H") units /= 100;
  else if (priceGroup == "T") units /= 1000;
  return units * purchasePrice;
}

}  // namespace kvmod::stock
