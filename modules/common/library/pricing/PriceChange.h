// Price rules of the article program's mass changes and of a bill of materials that depend on
// numbers and texts alone: the factor between the price units of two price groups, a price
// changed by a percentage, and a sales price raised to the next 0.05. Amounts are rounded by
// the caller's rounding (gl_zahlrunden in the modules); nothing here calls a service.
#pragma once

#include <optional>
#include <string_view>

#include "library/pricing/PriceRules.h"

namespace kvlib::pricing {

// The pieces a price of the group is for: "E" 1, "H" 100, "T" 1000; none for another value.
std::optional<double> PiecesPerPriceUnit(std::string_view group);
// What a quantity of the component's price unit is multiplied by to count in the article's:
// the article's pieces per unit over the component's ("H" article, "T" component: 1/10); 1 when
// either group is none of E, H and T.
double PriceUnitFactor(std::string_view articleGroup, std::string_view componentGroup);

// price / 100 × (100 + percent), rounded; -100 % gives 0.
double ChangedByPercent(double price, double percent, Rounding round);
// A price in cents raised to the next multiple of 0.05 by its last digit (12.31 → 12.35,
// 12.36 → 12.40, 12.35 stays); a negative price the same by its amount (-12.31 → -12.35).
double UpToFiveCents(double price);

}  // namespace kvlib::pricing
