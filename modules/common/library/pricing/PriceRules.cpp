// The price and commission rules (PriceRules.h).
#include "library/pricing/PriceRules.h"

#include <cmath>

namespace kvlib::pricing {

// With sales prices 10, 9, 0, 7 and minimums 10, 50, 100 for scales 2 to 4, a quantity of 60 gives
// 9, since scale 3 has no price, and 100 gives 7. The commission passed in stays when no scale
// taken has one of its own.
ScalePrices PriceByScales(const Scales& scales, double quantity, double commission) {
  ScalePrices prices{scales.sales[0], scales.purchase[0], scales.purchase2[0], commission};
  if (scales.commission[0] > 0) prices.commission = scales.commission[0];
  // The loop runs to the end without a break, so the last matching index overwrites earlier ones;
  // the minimums are not compared with one another.
  for (int k = 1; k < kScales; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const bool reached = quantity >= scales.minimum[i];
    // The commission follows the sales price only: a scale that has just a purchase price changes
    // the cost but leaves the percentage alone.
    if (scales.sales[i] > 0 && reached) {
      prices.sales = scales.sales[i];
      if (scales.commission[i] > 0) prices.commission = scales.commission[i];
    }
    if (scales.purchase[i] > 0 && reached) prices.purchase = scales.purchase[i];
    if (scales.purchase2[i] > 0 && reached) prices.purchase2 = scales.purchase2[i];
  }
  return prices;
}

double Discounted(double value, double percent, Rounding round) { return round(value / 100 * (100 - percent)); }

Discounts FirstWorkedIn(Discounts discounts, Rounding round) {
  discounts.price = Discounted(discounts.price, discounts.rates[0], round);
  // The 0 moved in at the end lets the function be called again for the next rate, each result
  // rounded before the next step. A price of 100 with rates 10, 5, 0 becomes 90, then 85.5, and a
  // further call takes off nothing.
  discounts.rates = {discounts.rates[1], discounts.rates[2], 0};
  return discounts;
}

std::string DiscountRowKey(long long customer, std::string_view part) {
  return "K" + std::to_string(customer) + "." + std::string(part) + ".Y";
}

std::optional<std::string> DiscountKey(long long customer, std::string_view part) {
  std::string key = DiscountRowKey(customer, part);
  // The "K", the point and ".Y" take 4 places, so the customer number and the part may have 26
  // together; a key of exactly 30 still passes.
  if (key.size() > kDiscountKeyLength) return std::nullopt;
  return key;
}

std::string StockLine(const StockFigures& figures, std::string_view stockArticle) {
  const std::string head =
      stockArticle.empty() ? " Lager-Bestand: " : " Lager-Bestand (" + std::string(stockArticle) + "):  ";
  return head + std::to_string(figures.stock) + " Stck, Mindestbestand: " + std::to_string(figures.minimum) +
         " Stck, Bestellbestand: " + std::to_string(figures.ordered) +
         " Stck, AB-Bestand: " + std::to_string(figures.reserved) + " Stck";
}

bool BelowMinimum(const StockFigures& figures, double quantity) {
  // Reaching the minimum already counts: with stock 12 and minimum 5, a quantity of 7 leaves 5 and
  // gives true, a quantity of 6 leaves 6 and gives false.
  return figures.minimum != 0 && static_cast<double>(figures.minimum) >= static_cast<double>(figures.stock) - quantity;
}

std::optional<double> MarginPercentage(double total, double cost, double cashDiscount, double cap, Rounding round) {
  // The cost is the divisor below. Total 150, cost 100 and cash discount 5 give a margin of 45 and
  // thus 45 percent, or 30 with a cap of 30; a negative percentage is passed on as it is.
  if (cost == 0) return std::nullopt;
  const double margin = round(total - cost - cashDiscount);
  const double percentage = round(margin / (cost / 100));
  if (cap > 0 && cap < percentage) return cap;
  return percentage;
}

double PurchaseCost(long long quantity, std::string_view priceGroup, double purchase, double purchase2) {
  // A quantity of 250 in group "H" counts as 2.5, so prices of 4 and 1 cost 12.5 together. The 0
  // is replaced before the division, so it becomes 0.01 in "H" and 0.001 in "T".
  double q = quantity == 0 ? 1 : static_cast<double>(quantity);
  if (priceGroup == "H") q /= 100;
  else if (priceGroup == "T") q /= 1000;
  return q * purchase + q * purchase2;
}

double RepresentativeShare(double p, long long settled, long long first, long long second, double share) {
  // This test has to come first: with the same number in both slots both conditions below could
  // hold and cut p twice. With p 10 and share 30 the first gets 7 and the second 3; a number in
  // neither slot keeps p.
  if (first == second) return p;
  if (settled == first && second != 0 && share != 0) p = p * (1 - share / 100);
  if (settled == second && share != 0) p = p * share / 100;
  return p;
}

DocumentCommission CommissionOfDocument(const DocumentCommissionInput& in) {
  DocumentCommission out;
  double deviating = in.deviating, onMargin = in.onMargin, onTurnover = in.onTurnover;
  // Scales the three possible commission amounts together, so whichever is chosen later is already
  // split; net and base stay those of the whole document. As first and second differ here, it runs
  // at most once.
  const auto split = [&](double factor) {
    out.split = true;
    deviating *= factor;
    onMargin *= factor;
    onTurnover *= factor;
  };
  if (in.first != in.second) {
    if (in.settled == in.first && in.second != 0 && in.secondShare != 0) split(1 - in.secondShare / 100);
    if (in.settled == in.second && in.secondShare != 0) split(in.secondShare / 100);
  }
  out.net = in.total - in.cashDiscount;
  out.base = in.base;
  out.share = in.onTotal ? onTurnover : onMargin;
  if (!in.discountKeepsShare && in.cashDiscount > 0) {
    // A cash discount of 20 at 5 percent takes 1 off the share and 20 off the base.
    out.share -= in.cashDiscount / 100 * in.percentage;
    out.base -= in.cashDiscount;
  }
  // The margin tested is total less cost, without the cash discount, and one equal to the minimum
  // passes. The deviating amount is set after this test, so it also replaces a share of 0.
  if (in.minimumMargin != 0 && in.total > 0 && in.minimumMargin > in.total - in.cost) out.share = 0;
  if (deviating != 0) out.share = deviating;
  return out;
}

SettlementRow Settle(const SettlementInput& in, Rounding round) {
  SettlementRow row;
  row.percentage = in.percentage;
  const double p = in.percentage;
  if (in.commission == "N") row.percentage = 0;
  // Any text other than "J" or "N" leaves amount and basis at 0 but keeps the percentage in the
  // row.
  if (in.commission == "J") {
    // Total 1000, cost 600 and 5 percent give basis 400 and amount 20, or 1000 and 50 with
    // onTotal. For an agency document with agency 10 the basis is 100 either way, and onTotal
    // changes only the amount, from 5 to 50.
    if (in.kind < 14) {
      row.basis = in.onTotal ? in.total : in.total - in.cost;
      row.amount = row.basis * p / 100;
    } else {
      row.basis = in.total * in.agency / 100;
      row.amount = in.onTotal ? in.total * p / 100 : in.total * in.agency / 100 * p / 100;
    }
  }
  // Rounding comes last, so the amount is worked out from the unrounded basis.
  row.amount = round(row.amount);
  row.basis = round(row.basis);
  row.percentage = round(row.percentage);
  return row;
}

}  // namespace kvlib::pricing
