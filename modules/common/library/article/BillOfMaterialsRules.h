// The rules of a bill of materials that depend on numbers and texts alone: the key of a
// component's row, the quantity the purchase-price roll-up counts, a component's price in the
// article's currency and the demand of an order position. Nothing here calls a service.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvlib::article {

// RB_SCHLUESSEL holds two numbers of 15 characters and the three marks.
inline constexpr std::size_t kBillOfMaterialsKeyLength = 33;

// ">" + article + "." + component + "<" (>4711.A-12<).
std::string BillOfMaterialsKey(std::string_view article, std::string_view component);

// The quantity a row stores: 0 becomes 1.
double StoredQuantity(double perUnit);
// The pieces the roll-up counts of a row: 0 counts as 1, then rounded half up (0.4 → 0,
// 2.5 → 3, -2.5 → -2).
double RolledUpQuantity(double perUnit);
// quantity × (price × rate of the component's currency ÷ rate of the article's), rounded to
// cents by `round`; a rate of 0 counts as 1.
double ConvertedPrice(double quantity, double price, double fromRate, double toRate, double (*round)(double));
// The component pieces an order position of `positionQuantity` pieces needs: both cut to whole
// numbers, a position of 0 pieces counting as 1 (4 × 3 = 12, 0 pieces × 3 = 3, 3 × 2.5 = 6).
long long ComponentDemand(double positionQuantity, double perUnit);

}  // namespace kvlib::article
