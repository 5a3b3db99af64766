// Price units, percentage changes and the 0.05 step (PriceChange.h).
#include "library/pricing/PriceChange.h"

#include <cmath>

namespace kvlib::pricing {

// Arithmetic on price groups and single amounts that touches no fields or tables. A group without
// a known piece count gives no value, which PriceUnitFactor turns into the neutral factor 1.
std::optional<double> PiecesPerPriceUnit(std::string_view group) {
  if (group == "E") return 1.0;
  if (group == "H") return 100.0;
  if (group == "T") return 1000.0;
  return std::nullopt;
}

double PriceUnitFactor(std::string_view articleGroup, std::string_view componentGroup) {
  const std::optional<double> article = PiecesPerPriceUnit(articleGroup);
  const std::optional<double> component = PiecesPerPriceUnit(componentGroup);
  if (!article || !component) return 1.0;
  return *article / *component;
}

double ChangedByPercent(double price, double percent, Rounding round) { return round(price / 100 * (100 + percent)); }

double UpToFiveCents(double price) {
  // Rounded to whole cents first, since 12.35 * 100 need not be exactly 1235 in binary; the sign
  // is put back at the end.
  const long long cents = std::llround(std::fabs(price) * 100);
  const long long rest = cents % 5;
  const long long up = rest == 0 ? cents : cents + 5 - rest;
  const double amount = static_cast<double>(up) / 100;
  return price < 0 ? -amount : amount;
}

}  // namespace kvlib::pricing
