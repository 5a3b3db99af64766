// The rules of a position's price and of its commission that depend on numbers and texts
// alone: the quantity scales, discounts worked into a price, the keys of a customer's discount
// rows, the stock line, the representative's margin percentage and the settlement row of one
// position. Every amount is rounded by the caller's rounding (gl_zahlrunden in the modules);
// nothing here calls a service. The engine that reads the rows is PositionPricing.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kvlib::pricing {

// Rounds an amount to cents.
using Rounding = double (*)(double);

inline constexpr int kScales = 8;

// An article's eight scales (index 0 is scale 1) and the group's minimum quantities (index 0
// unused: scale 1 has none).
struct Scales {
  std::array<double, kScales> sales{};
  std::array<double, kScales> purchase{};
  std::array<double, kScales> purchase2{};
  std::array<double, kScales> commission{};
  std::array<double, kScales> minimum{};
};

struct ScalePrices {
  double sales = 0;
  double purchase = 0;
  double purchase2 = 0;
  double commission = 0;
};

// Scale 1's prices, then each of scales 2 to 8 tested on its own: a price above 0 whose
// minimum the quantity reaches replaces that price (the highest such scale wins; a price of
// 0 is skipped). A commission percentage above 0 of scale 1 or of a sales scale taken
// replaces `commission`.
ScalePrices PriceByScales(const Scales& scales, double quantity, double commission);

// value / 100 × (100 − percent), rounded.
double Discounted(double value, double percent, Rounding round);

struct Discounts {
  double price = 0;
  std::array<double, 3> rates{};
};

// A discount row's first rate worked into the price; the other two move up one place.
Discounts FirstWorkedIn(Discounts discounts, Rounding round);

// The key of a customer's discount row for a commodity group or an article: "K" + customer +
// "." + part + ".Y" (K4711.TEX.Y), as the customer program writes it.
std::string DiscountRowKey(long long customer, std::string_view part);
// The key a position's discount is looked up by: none when it would not fit the 30 places of
// RB_SCHLUESSEL (a cut key could be another row's).
inline constexpr std::size_t kDiscountKeyLength = 30;
std::optional<std::string> DiscountKey(long long customer, std::string_view part);

// " Lager-Bestand: n Stck, Mindestbestand: …" of the article, or with "(<stock article>):  "
// for the stock article's figures.
struct StockFigures {
  long long stock = 0;
  long long minimum = 0;
  long long ordered = 0;
  long long reserved = 0;
};
std::string StockLine(const StockFigures& figures, std::string_view stockArticle);
// The position takes what the stock does not cover below the minimum: a minimum of 0 never.
bool BelowMinimum(const StockFigures& figures, double quantity);

// The representative's percentage of a document: its margin (total − cost − cash discount)
// as a percentage of the cost, both rounded, capped by `cap` when that is above 0. None
// without a cost.
std::optional<double> MarginPercentage(double total, double cost, double cashDiscount, double cap, Rounding round);

// The purchase cost of a position: quantity (0 counts as 1; per 100 for price group "H", per
// 1000 for "T") × both purchase prices.
double PurchaseCost(long long quantity, std::string_view priceGroup, double purchase, double purchase2);

// The share of the representative settled: the first of two gives up `share` percent of the
// position's percentage p, the second takes that share. A representative named in both slots
// keeps the whole.
double RepresentativeShare(double p, long long settled, long long first, long long second, double share);

// A document's commission for the representative settled: the amounts split between two
// representatives as RepresentativeShare does; the share is the commission on the margin (on
// the turnover with settings letter 23), less the cash discount at the document's percentage
// unless letter 24 is on, which also takes the discount off the base; nothing when the
// margin stays below the minimum (only for a positive net sum); a deviating amount wins.
struct DocumentCommissionInput {
  long long settled = 0, first = 0, second = 0;
  double secondShare = 0;   // FA_D_VERTRETERPROZENTE2
  double percentage = 0;    // FA_D_VERTRETERPROZENTE
  double total = 0;         // FA_D_SUMME
  double cost = 0;          // FA_D_EKSUMME
  double cashDiscount = 0;  // FA_D_SKONTOABZUG
  double base = 0;          // FA_D_PROVISIONSSUMME
  double onMargin = 0;      // FA_D_PROVSUMMEVERTRETER_R
  double onTurnover = 0;    // FA_D_PROVSUMMEVERTRETER_G
  double deviating = 0;     // FA_D_PROVISIONABWEICHEND
  double minimumMargin = 0;
  bool onTotal = false;           // letter 23
  bool discountKeepsShare = false;  // letter 24
};
struct DocumentCommission {
  double net = 0, base = 0, share = 0;
  bool split = false;  // the split note shows
};
DocumentCommission CommissionOfDocument(const DocumentCommissionInput& in);

struct SettlementInput {
  double total = 0;         // FA_D_POSSUMME
  double cost = 0;          // PurchaseCost
  double percentage = 0;    // after RepresentativeShare
  std::string commission;   // FA_D_POSPROVISION: "J", "N" or anything else
  int kind = 0;             // form number: 14 and above are agency documents
  double agency = 0;        // agency percentage of those
  bool onTotal = false;     // settings letter 23
};
struct SettlementRow {
  double amount = 0;        // ST_D_Num3
  double percentage = 0;    // ST_D_Num4
  double basis = 0;         // ST_D_Num5
};
SettlementRow Settle(const SettlementInput& in, Rounding round);

}  // namespace kvlib::pricing
