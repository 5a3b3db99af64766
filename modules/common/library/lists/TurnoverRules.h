// The rules of the customer turnover lists as functions of their numbers: which documents
// count, the rows per customer that the statistics table receives (sorted by falling turnover
// through the sort key), gross profit, markup and margin, and the running totals of one
// report pass. The procedures read the selection's rows, write the table and fill the report's
// texts (TurnoverLists.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvlib::lists {

// One document of the selection, sorted by customer.
struct TurnoverDocument {
  std::int64_t customer = 0;
  int kind = 0;  // FA_D_FORMULARNR
  std::string name;
  std::string town;
  double sum = 0;       // FA_D_SUMME
  double discount = 0;  // FA_D_SKONTOABZUG
  double cost = 0;      // FA_D_EKSUMME
};

// Quotations (10), cancelled (17) and pro-forma invoices (18) do not count.
bool CountsForTurnover(int kind);

// One row of PR_STATI.db.
struct TurnoverRow {
  std::int64_t customer = 0;  // ST_D_IndexZahl
  std::string fallbackName;   // ST_D_Alpha2 unless the customer file knows the customer
  double turnover = 0;        // ST_D_Num2
  int documents = 0;          // ST_D_Zahl1
  double cost = 0;            // ST_D_Num3
  bool noCost = false;        // ST_D_Alpha5 "!!": turnover without purchase cost
  double SortKey() const { return 100000000 - turnover; }  // ST_D_Num1
};

// The rows of customers with at least one counted document, one row each, in the order of
// their first documents; documents without a customer count for nobody. The fallback name is
// the name and town of the customer's first document, joined by ", " for the first customer
// of the selection and by ",   " for all others, as the lists always wrote it.
std::vector<TurnoverRow> TurnoverRows(std::span<const TurnoverDocument> documents);

// Gross profit: turnover less purchase cost, 0 without purchase cost.
double GrossProfit(double turnover, double cost);
// Markup on cost and margin of the turnover, in percent; 0 without gross profit.
double Markup(double grossProfit, double cost);
double Margin(double turnover, double cost);

// The running values of one report pass. A repeated request for the customer of the request
// before adds nothing; a new pass (the report starts over, as after a preview) starts them
// afresh.
class TurnoverTotals {
public:
  void StartPass() { *this = TurnoverTotals(); }
  // False for a repeated request of the same customer.
  bool Add(std::int64_t customer, double turnover, int documents, double grossProfit);

  double Turnover() const { return m_turnover; }
  double Documents() const { return m_documents; }
  double GrossProfit() const { return m_grossProfit; }
  int Customers() const { return m_customers; }
  // The texts of the totals' markup and margin apply only when there is a gross profit.
  bool HasGrossProfit() const { return m_grossProfit != 0; }

private:
  std::int64_t m_last = 0;
  double m_turnover = 0;
  double m_documents = 0;
  double m_grossProfit = 0;
  int m_customers = 0;
};

}  // namespace kvlib::lists
