// The arithmetic of an order document's totals, apart from reading and writing its fields:
// what one position adds to the running sums, and the header totals computed from them, in
// the order the sum procedure (Totals.cpp) runs its steps. Amounts are doubles; rounding to
// cents is the caller's round (the run-time's Round of the value times 100, as gl_zahlrunden).
#pragma once

#include <string>

namespace kvmod::totals {

// The running sums of one run: net per VAT class 0 to 3 (pr_num1 … pr_num4), the
// cash-discount-eligible net per class (pr_num5 … pr_num8), the cost of all positions
// (v_num2) and the commission base and commissions.
struct Sums {
  double net[4] = {};
  double cashNet[4] = {};
  double cost = 0;
  double provisionssumme = 0;
  double provR = 0;  // fa_d_provsummevertreter_r: on margin
  double provG = 0;  // fa_d_provsummevertreter_g: on turnover
};

// One position as the sum reads it.
struct Position {
  int quantity = 0;  // cut to a whole number
  std::string unit;  // price unit
  double price = 0;
  double discounts[3] = {};
  double cost1 = 0, cost2 = 0;  // the two purchase prices per price unit
  int vat = 0;                  // VAT class
  bool cashDiscount = false;    // FA_D_POSSKONTO "J"
  bool commission = false;      // FA_D_POSPROVISION "J"
  double commissionPercent = 0;
};

// The header values the position step needs.
struct Context {
  int formNumber = 0;
  double agencyPercent = 0;  // fa_d_vertretungsprozente
  double cashPercent = 0;    // v_num1
};

// Adds one position, whose sum (already rounded to cents) the caller computed, to the sums.
void AddPosition(Sums& sums, const Position& position, double roundedSum, const Context& context);

struct Header {
  double vatRate[3] = {};  // fa_d_mwst1 … 3
  double rate = 0;         // fa_d_waehrungskurs; 0 counts as 1
  int formNumber = 0;
  double representativePercent = 0;  // fa_d_vertreterprozente
  double agencyPercent = 0;          // fa_d_vertretungsprozente
  double cashDeduction = 0;          // fa_d_skontoabzug
  double cost = 0;                   // fa_d_eksumme as it stands
  double cashPercent = 0;
};

struct Totals {
  double summe = 0, vat[3] = {}, brutto = 0, skonto = 0, skontoBrutto = 0, cost = 0;
  double provisionssumme = 0, provR = 0, provG = 0;
  double betrag[4] = {}, skontoabzug[4] = {};  // fi_d_betrag0 … 3, fi_d_skontoabzug0 … 3
  double rate = 1;                             // the rate as it is stored again
};

// The header totals of the sums, each rounded by round (a function of one double), credit
// notes negated; the posting amounts stay unconverted and positive.
template <class RoundFn>
Totals ComputeTotals(const Sums& s, const Header& h, RoundFn round);

bool IsCreditNote(int formNumber);
// The cash deduction of a credit note is carried negative, whatever its sign was, so that a
// document totalled twice keeps it; other kinds keep theirs.
double CashDeductionOf(int formNumber, double deduction);

}  // namespace kvmod::totals

#include "library/totals/TotalsRules.inl"
