// The rules of the customer turnover lists (TurnoverRules.h).
#include "library/lists/TurnoverRules.h"

#include <map>
#include <utility>

namespace kvlib::lists {

bool CountsForTurnover(int kind) { return kind != 10 && kind != 17 && kind != 18; }

std::vector<TurnoverRow> TurnoverRows(std::span<const TurnoverDocument> documents) {
  std::vector<TurnoverRow> rows;
  // A customer's documents belong to one row even where the selection is not sorted by
  // customer; the rows keep the order of the customers' first documents.
  std::map<std::int64_t, std::size_t> rowOf;
  for (const TurnoverDocument& document : documents) {
    auto [at, added] = rowOf.try_emplace(document.customer, rows.size());
    if (added) {
      TurnoverRow row;
      row.customer = document.customer;
      row.fallbackName = document.name + (rows.empty() ? ", " : ",   ") + document.town;
      rows.push_back(std::move(row));
    }
    if (!CountsForTurnover(document.kind)) continue;
    TurnoverRow& row = rows[at->second];
    row.turnover += document.sum - document.discount;
    row.cost += document.cost;
    ++row.documents;
    if (document.sum > 0 && document.cost == 0) row.noCost = true;
  }
  std::erase_if(rows, [](const TurnoverRow& row) { return row.customer == 0 || row.documents == 0; });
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
