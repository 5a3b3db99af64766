// ComputeTotals (TotalsRules.h), a template over the caller's rounding.
#pragma once

namespace kvmod::totals {

template <class RoundFn>
Totals ComputeTotals(const Sums& s, const Header& h, RoundFn round) {
  Totals t;
  const double p = h.cashPercent;
  for (int n = 0; n < 3; ++n) t.vat[n] = s.net[n + 1] / 100 * h.vatRate[n];
  t.summe = s.net[0] + s.net[1] + s.net[2] + s.net[3];
  t.skonto = (s.cashNet[0] + s.cashNet[1] + s.cashNet[2] + s.cashNet[3]) / 100 * p;
  t.betrag[0] = s.net[0];
  for (int n = 1; n <= 3; ++n) t.betrag[n] = s.net[n] + t.vat[n - 1];
  t.skontoabzug[0] = s.cashNet[0] / 100 * p;
  for (int n = 1; n <= 3; ++n) {
    const double e = s.cashNet[n];
    t.skontoabzug[n] = (e + e / 100 * h.vatRate[n - 1]) / 100 * p;
  }
  t.skontoBrutto = t.skontoabzug[0] + t.skontoabzug[1] + t.skontoabzug[2] + t.skontoabzug[3];
  t.cost = s.cost > 0 ? s.cost : h.cost;
  const double rate = h.rate == 0 ? 1 : h.rate;
  const double c = t.cost / rate;
  t.provisionssumme = s.provisionssumme;
  t.provR = s.provR;
  t.provG = s.provG;
  if (s.cost == 0) {
    if (h.formNumber < 14) t.provR = (t.summe - c) * h.representativePercent / 100;
    else t.provR = t.summe * h.agencyPercent / 100 * h.representativePercent / 100;
  }
  if (h.formNumber >= 14 && h.formNumber <= 16 && h.agencyPercent > 0)
    t.cost = round(t.summe - (t.summe - h.cashDeduction) * h.agencyPercent / 100);
  t.rate = rate;
  if (rate != 1) {
    for (double* amount : {&t.summe, &t.vat[0], &t.vat[1], &t.vat[2], &t.skonto, &t.skontoBrutto, &t.provisionssumme,
                           &t.provG, &t.provR})
      *amount *= rate;
    if (s.cost != 0) t.cost *= rate;
  }
  for (double* amount : {&t.vat[0], &t.vat[1], &t.vat[2], &t.skonto, &t.skontoBrutto, &t.summe, &t.provR, &t.provG,
                         &t.provisionssumme, &t.betrag[0], &t.betrag[1], &t.betrag[2], &t.betrag[3], &t.skontoabzug[0],
                         &t.skontoabzug[1], &t.skontoabzug[2], &t.skontoabzug[3], &t.cost})
    *amount = round(*amount);
  t.brutto = round(t.summe + t.vat[0] + t.vat[1] + t.vat[2]);
  if (IsCreditNote(h.formNumber))
    for (double* amount : {&t.brutto, &t.summe, &t.vat[0], &t.vat[1], &t.vat[2], &t.cost, &t.skonto, &t.skontoBrutto,
                           &t.provR, &t.provG, &t.provisionssumme})
      *amount = -*amount;
  return t;
}

}  // namespace kvmod::totals
