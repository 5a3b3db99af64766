// What the article statistics decide from numbers and texts alone: the per-position figures
// of the gross-profit journal, the keys, sort values and column headings of the distribution
// statistics, and the positions the sum statistics leave out. No services here; the journals
// (SalesJournals.cpp), the sum statistics (SumStatistics.cpp) and the distribution statistics
// (DistributionStatistics.cpp) read the rows and write the tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace artikel::statistics {

// Rounding to two decimals as gl_zahlrunden does it; the procedures hand the service in.
using Round2 = std::function<double(double)>;

// A quantity of the journals: cut toward zero.
long long Whole(double value);

// The running figures of the gross-profit journal over one article's positions.
struct GrossProfit {
  long long quantity = 0;
  double sales = 0, cost = 0, profit = 0, markup = 0, margin = 0;

  // One position: its quantity cut and 0 counted as 1; sum and purchase price times a rate
  // other than 1, each rounded; the cost per price unit ("H" 100, "T" 1000 pieces), unrounded.
  void Add(double quantity, double sum, const std::string& priceGroup, double purchasePrice, double rate,
           const Round2& round);
  // Gross profit, markup on the cost and margin of the sales; 0 where the divisor is 0.
  void Finish();
};

// Markup and margin of totals: profit ÷ (cost ÷ 100) and 100 − 100 × cost ÷ sales, 0 when
// the divisor is 0.
double Markup(double profit, double cost);
double Margin(double sales, double cost);

// The texts that open a position settled by later deliveries: such a position counts nothing.
inline constexpr const char* kSettledMarker = "komplett erledigt mit Vorgang";
bool Settled(const std::string& positionText);
// Document kinds of the sum statistics that add nothing: quotations, cancelled and pro-forma.
bool CountsInSums(int formNumber);

// The upper bound of an article range: every number that begins with the to-value.
std::string UpperArticleBound(const std::string& to);

// The four distribution statistics.
enum class Spread { Week, Date, Customer, DateAndCustomer };

inline constexpr int kNoWeek = 88;
inline constexpr int kAllWeeks = 99;

// A position's week for the statistics: 0 is "no week".
int StatisticWeek(long long week);
// A position's quantity for the distribution statistics: 0 counts as one piece.
long long StatisticQuantity(double quantity);

// The work-table key of a position before it is upper-cased.
std::string SpreadKey(Spread spread, const std::string& article, int week, const std::string& date,
                      long long customer);
// yyyymmdd of a text dd.mm.yyyy; 0 for an empty or malformed date.
long long DateSortValue(const std::string& date);
// The date-and-customer columns: the date, then the customer number in seven places.
double DateCustomerSortValue(const std::string& date, long long customer);
// "dd.mm" and the customer label, as the date-and-customer columns are headed.
std::string DateCustomerLabel(const std::string& date, const std::string& customerLabel);
// The heading of a column value: weeks as "n.KW", "ohne KW" and "Gesamtsumme"; an empty date
// "ohne Termin"; other values as they are.
std::string ColumnHeading(Spread spread, const std::string& value);

// The print row keys: "---" + number + "---", the group of the sum statistics before it is
// upper-cased.
std::string SumGroupKey(const std::string& article);

}  // namespace artikel::statistics
