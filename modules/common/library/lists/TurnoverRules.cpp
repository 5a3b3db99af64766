// The rules of the customer turnover lists (TurnoverRules.h).
#include "library/lists/TurnoverRules.h"

namespace kvlib::lists {

bool CountsForTurnover(int kind) { return kind != 10 && kind != 17 && kind != 18; }

std::vector<TurnoverRow> TurnoverRows(std::span<const TurnoverDocument> documents) {
  std::vector<TurnoverRow> rows;
  TurnoverRow current;
  auto finish = [&] {
    if (current.customer != 0 && current.documents > 0) rows.push_back(current);
  };
  bool first = true;
  for (const TurnoverDocument& document : documents) {
    if (first || document.customer != current.customer) {
      finish();
      current = TurnoverRow();
      current.customer = document.customer;
      current.fallbackName = document.name + (first ? ", " : ",   ") + document.town;
      first = false;
    }
    if (!CountsForTurnover(document.kind)) continue;
    current.turnover += document.sum - document.discount;
    current.cost += document.cost;
    ++current.documents;
    if (document.sum > 0 && document.cost == 0) current.noCost = true;
  }
  finish();
  return rows;
}

double GrossProfit(double turnover, double cost) { return cost != 0 ? turnover - cost : 0; }

double Markup(double grossProfit, double cost) { return grossProfit != 0 && cost != 0 ? grossProfit / (cost / 100) : 0; }

double Margin(double turnover, double cost) {
  return turnover != 0 && cost != 0 && turnover != cost ? 100 - 100 * cost / turnover : 0;
}

bool TurnoverTotals::Add(std::int64_t customer, double turnover, int documents, double grossProfit) {
  if (customer == m_last) return false;
  m_last = customer;
  m_turnover += turnover;
  m_documents += documents;
  m_grossProfit += grossProfit;
  ++m_customers;
  return true;
}

}  // namespace kvlib::lists
