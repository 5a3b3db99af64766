// The rules of a bill of materials that depend on numbers and texts alone: the key of a
// component's row, the quantity the purchase-price roll-up counts, a component's price in the
// article's currency and the demand of an order position. Nothing here calls a service.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A row of the print table PR_Feld.db as the bill-of-materials lists fill it.
struct PrintRow {
  int index = 0;            // PR_Feldindex
  std::string alphaIndex;   // PR_AlphaIndex: the article's number in a block's first row
  std::string alpha1;       // the article's designation
  std::string alpha2;       // the component's number
  std::string alpha3;       // the article's stock-issue number
  std::string alpha4;       // the component's designation
  long long zahl1 = 0;      // pieces per article, cut
  long long zahl2 = 0;      // the component's stock
  long long zahl3 = 0;      // pieces for the article's open orders
  long long zahl4 = 0;      // the component's ordered stock
  long long zahl5 = 0;      // available
  bool operator==(const PrintRow&) const = default;
};

// A component of a block as the lists find it in the article table; a component no longer
// there has an empty designation and no figures.
struct ListedComponent {
  std::string number;
  double perUnit = 0;
  std::string designation;
  long long stock = 0;
  long long ordered = 0;
  std::string stockCode;
};

struct ListedArticle {
  std::string number;
  std::string designation;
  std::string stockIssue;
  std::optional<long long> orderStock;  // the raw-parts stock list only
};

// The block of one article after the running number `last`: the first row holds the article
// and its first component, further rows a component each, and a closing row only its number
// (one number is left out before it, as the rows are counted). With the article's order stock
// each component row also holds its stock figures: available = stock + ordered - the pieces
// for the open orders, without that subtraction for the stock codes "Auftragsbestätigung" and
// "Immer Buchen", whose stock the confirmation books already.
std::vector<PrintRow> ListBlock(const ListedArticle& article, const std::vector<ListedComponent>& components, int last);

}  // namespace kvlib::article
