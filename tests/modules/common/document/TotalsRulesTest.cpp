/*
 * Checks the arithmetic of a document's totals in memory, with numbers small enough to work out by
 * hand. Positions are added one by one into Sums, and ComputeTotals then combines these with the
 * Header, using the rounding function it is handed. Form number, agency percentage and cash
 * percentage go into both the Context and the Header, so a test has to give the two the same
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "library/totals/TotalsRules.h"

namespace {

using namespace kvmod::totals;

// The run-time's Round: an exact positive half up, an exact negative half toward zero.
double Cents(double x) {
  if (x > -0.00001 && x < 0.00001) return 0;
  // With exact halves, 0.125 becomes 0.13 and -0.125 becomes -0.12.
  return std::floor(x * 100 + 0.5) / 100;
}

Position At(int quantity, double price, int vat, bool cash = true) {
  Position p;
  p.quantity = quantity;
  p.unit = "E";
  p.price = price;
  p.vat = vat;
  p.cashDiscount = cash;
  return p;
}

// AddPosition receives the row's sum already rounded, as quantity times price; this helper does
// not divide for units per hundred or thousand.
Sums Summed(const std::vector<Position>& positions, const Context& context) {
  Sums sums;
  for (const Position& p : positions) AddPosition(sums, p, Cents(p.quantity * p.price), context);
  return sums;
}

Header Invoice(int formNumber, double cashPercent) {
  Header h;
  // Rates are indexed from class 1, so vatRate[0] and vat[0] belong to class 1, while net, betrag
  // and skontoabzug are indexed by the class itself, with 0 free of VAT.
  h.vatRate[0] = 19;
  h.vatRate[1] = 7;
  h.formNumber = formNumber;
  h.rate = 1;
  h.cashPercent = cashPercent;
  return h;
}

TEST(TotalsRules, NetVatGrossAndCashDiscountPerVatClass) {
  const Context context{3, 0, 2};
  const Sums sums = Summed({At(1, 100, 1), At(1, 50, 2), At(1, 20, 0, false)}, context);
  EXPECT_EQ(sums.net[0], 20);
  EXPECT_EQ(sums.net[1], 100);
  EXPECT_EQ(sums.cashNet[2], 50);
  EXPECT_EQ(sums.cashNet[0], 0);
  const Totals t = ComputeTotals(sums, Invoice(3, 2), Cents);
  EXPECT_DOUBLE_EQ(t.summe, 170);
  EXPECT_DOUBLE_EQ(t.vat[0], 19);
  EXPECT_DOUBLE_EQ(t.vat[1], 3.5);
  EXPECT_DOUBLE_EQ(t.brutto, 192.5);
  // 2 percent of the eligible 100 and 50; the 20 is not marked for cash discount.
  EXPECT_DOUBLE_EQ(t.skonto, 3);
  EXPECT_DOUBLE_EQ(t.betrag[0], 20);
  EXPECT_DOUBLE_EQ(t.betrag[1], 119);
  EXPECT_DOUBLE_EQ(t.betrag[2], 53.5);
  EXPECT_DOUBLE_EQ(t.skontoabzug[1], 2.38);
  EXPECT_DOUBLE_EQ(t.skontoabzug[2], 1.07);
  // The sum of the deductions per class, 2.38 on 119 and 1.07 on 53.50.
  EXPECT_DOUBLE_EQ(t.skontoBrutto, 3.45);
}

// The position is marked as eligible, yet a cash percentage of 0 in the Context keeps it out of
// cashNet.
TEST(TotalsRules, WithoutCashDiscountTheEligibleSumsStayEmpty) {
  const Sums sums = Summed({At(1, 100, 1)}, Context{3, 0, 0});
  EXPECT_EQ(sums.cashNet[1], 0);
  const Totals t = ComputeTotals(sums, Invoice(3, 0), Cents);
  EXPECT_EQ(t.skonto, 0);
  EXPECT_EQ(t.skontoBrutto, 0);
}

TEST(TotalsRules, ACreditNoteIsNegativeButItsPostingAmountsStayPositive) {
  for (const int form : {12, 13}) {
    const Totals t = ComputeTotals(Summed({At(2, 50, 1)}, Context{form, 0, 2}), Invoice(form, 2), Cents);
    EXPECT_DOUBLE_EQ(t.summe, -100) << form;
    EXPECT_DOUBLE_EQ(t.vat[0], -19) << form;
    EXPECT_DOUBLE_EQ(t.brutto, -119) << form;
    EXPECT_DOUBLE_EQ(t.skonto, -2) << form;
    EXPECT_DOUBLE_EQ(t.skontoBrutto, -2.38) << form;
    EXPECT_DOUBLE_EQ(t.betrag[1], 119) << form;
    EXPECT_DOUBLE_EQ(t.skontoabzug[1], 2.38) << form;
  }
}

// Forms 12 and 13 force the minus sign instead of flipping it, as a flip would turn -5 back into 5
// on the next run. Form 3 keeps whichever sign it is given.
TEST(TotalsRules, ACreditNotesCashDeductionIsAlwaysNegativeSoASecondRunKeepsIt) {
  EXPECT_EQ(CashDeductionOf(12, 5), -5);
  EXPECT_EQ(CashDeductionOf(12, -5), -5);
  EXPECT_EQ(CashDeductionOf(13, 5), -5);
  EXPECT_EQ(CashDeductionOf(3, 5), 5);
  EXPECT_EQ(CashDeductionOf(3, -5), -5);
}

TEST(TotalsRules, TheRateConvertsTheTotalsButNotThePostingAmountsAndZeroCountsAsOne) {
  Header h = Invoice(3, 0);
  h.rate = 2;
  const Totals t = ComputeTotals(Summed({At(1, 100, 1)}, Context{3, 0, 0}), h, Cents);
  EXPECT_DOUBLE_EQ(t.summe, 200);
  EXPECT_DOUBLE_EQ(t.vat[0], 38);
  EXPECT_DOUBLE_EQ(t.brutto, 238);
  EXPECT_DOUBLE_EQ(t.betrag[1], 119);
  h.rate = 0;
  const Totals zero = ComputeTotals(Summed({At(1, 100, 1)}, Context{3, 0, 0}), h, Cents);
  // The corrected rate is returned in the totals.
  EXPECT_EQ(zero.rate, 1);
  EXPECT_DOUBLE_EQ(zero.summe, 100);
}

TEST(TotalsRules, CommissionsOnMarginAndTurnoverByPositionAndWithoutCostByTheHeader) {
  Position p = At(10, 10, 1);
  p.commission = true;
  p.commissionPercent = 10;
  p.cost1 = 6;
  Sums sums = Summed({p}, Context{1, 0, 0});
  EXPECT_EQ(sums.cost, 60);
  EXPECT_DOUBLE_EQ(sums.provisionssumme, 100);
  // 10 percent of the margin, 100 less 10 times 6, makes 4; the turnover commission below is 10
  // percent of 100.
  EXPECT_DOUBLE_EQ(sums.provR, 4);
  EXPECT_DOUBLE_EQ(sums.provG, 10);
  Header h = Invoice(1, 0);
  h.representativePercent = 5;
  Totals t = ComputeTotals(sums, h, Cents);
  EXPECT_DOUBLE_EQ(t.provR, 4);  // the positions' own
  EXPECT_DOUBLE_EQ(t.cost, 60);
  // No cost in the positions: margin on the header's cost, and above 13 on the agency share.
  p.cost1 = 0;
  sums = Summed({p}, Context{1, 0, 0});
  h.cost = 40;
  t = ComputeTotals(sums, h, Cents);
  // 5 percent of 100 less the header's cost of 40.
  EXPECT_DOUBLE_EQ(t.provR, 3);
  EXPECT_DOUBLE_EQ(t.cost, 40);
  h.formNumber = 15;
  h.agencyPercent = 20;
  t = ComputeTotals(Summed({p}, Context{15, 20, 0}), h, Cents);
  // The agency's 20 percent of 100 is 20, and the representative gets 5 percent of that.
  EXPECT_DOUBLE_EQ(t.provR, 1);
}

TEST(TotalsRules, AnAgencyDocumentsCostIsTheSumLessItsShareAfterTheCashDeduction) {
  Header h = Invoice(14, 0);
  h.agencyPercent = 10;
  h.cashDeduction = 20;
  const Totals t = ComputeTotals(Summed({At(1, 220, 1)}, Context{14, 10, 0}), h, Cents);
  // The share is 10 percent of 220 less the deduction of 20, so 20, and it comes off the full 220.
  EXPECT_DOUBLE_EQ(t.cost, 200);
  h.formNumber = 17;
  EXPECT_DOUBLE_EQ(ComputeTotals(Summed({At(1, 220, 1)}, Context{17, 10, 0}), h, Cents).cost, 0);
}

TEST(TotalsRules, PerHundredAndPerThousandPricesAndOtherVatClassesAddNowhere) {
  Position h = At(250, 40, 1);
  h.unit = "H";
  Sums sums;
  // The sum of 100 is 250 pieces at 40 per hundred and enters net as it is handed over.
  AddPosition(sums, h, 100, Context{3, 0, 0});
  Position odd = At(1, 5, 7);
  AddPosition(sums, odd, 5, Context{3, 0, 0});
  EXPECT_EQ(sums.net[1], 100);
  EXPECT_EQ(sums.net[0] + sums.net[2] + sums.net[3], 0);
}

}  // namespace
