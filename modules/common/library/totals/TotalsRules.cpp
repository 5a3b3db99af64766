// The position step and the credit-note rules of the totals (TotalsRules.h).
#include "library/totals/TotalsRules.h"

#include <cmath>

#include "library/document/DocumentRules.h"

namespace kvmod::totals {

void AddPosition(Sums& sums, const Position& position, double roundedSum, const Context& context) {
  const double quantity = document::PricedQuantity(position.quantity, position.unit);
  // The cost stays unrounded, unlike the position's sum, and counts whatever the VAT class.
  const double cost = quantity * position.cost1 + quantity * position.cost2;
  sums.cost += cost;
  if (position.commission) {
    const double percent = position.commissionPercent;
    sums.provisionssumme += roundedSum;
    // With a sum of 100, cost 60 and 10 percent, this adds 4; from form 14 on, an agency share of
    // 20 percent gives 2 instead.
    if (context.formNumber < 14) sums.provR += (roundedSum - cost) * percent / 100;
    else sums.provR += roundedSum * context.agencyPercent / 100 * percent / 100;
    sums.provG += roundedSum * percent / 100;
  }
  // Guards the four-element arrays; such a position has already entered cost and commission but
  // reaches no net sum.
  if (position.vat < 0 || position.vat > 3) return;
  sums.net[position.vat] += roundedSum;
  if (position.cashDiscount && context.cashPercent > 0) sums.cashNet[position.vat] += roundedSum;
}

// Both numbers lie below 14, so credit notes earn commission on margin in AddPosition.
bool IsCreditNote(int formNumber) { return formNumber == 12 || formNumber == 13; }

double CashDeductionOf(int formNumber, double deduction) {
  return IsCreditNote(formNumber) ? -std::fabs(deduction) : deduction;
}

}  // namespace kvmod::totals
