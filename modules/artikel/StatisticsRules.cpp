// The article statistics' rules (StatisticsRules.h).
#include "StatisticsRules.h"

#include <cmath>
#include <cstdio>

namespace artikel::statistics {

// Plain arithmetic and text building without stored state outside GrossProfit, whose figures grow
// with each Add and whose profit, markup and margin stand only after Finish. Quantities pass
// through Whole, which drops the fraction and turns NaN or infinity into 0. The keys, sort values
// and headings are derived separately from the same week, date and customer, so a change to the
// week markers or the date format touches several functions.
long long Whole(double value) { return std::isfinite(value) ? static_cast<long long>(std::trunc(value)) : 0; }

void GrossProfit::Add(double positionQuantity, double sum, const std::string& priceGroup, double purchasePrice,
                      double rate, const Round2& round) {
  // Cut before the zero test, so 0.4 also counts as one piece.
  long long pieces = Whole(positionQuantity);
  if (pieces == 0) pieces = 1;
  quantity += pieces;
  if (rate != 1) {
    sum = round(sum * rate);
    purchasePrice = round(purchasePrice * rate);
  }
  sales += sum;
  // The purchase price applies to a whole price unit: 250 pieces in group "H" at 4.00 cost 2.5 ×
  // 4.00 = 10.00.
  double units = static_cast<double>(pieces);
  if (priceGroup == "H") units /= 100;
  else if (priceGroup == "T") units /= 1000;
  cost += units * purchasePrice;
}

void GrossProfit::Finish() {
  profit = sales - cost;
  markup = Markup(profit, cost);
  margin = Margin(sales, cost);
}

double Markup(double profit, double cost) { return cost != 0 ? profit / (cost / 100) : 0; }

double Margin(double sales, double cost) { return sales != 0 ? 100 - 100 * (cost / sales) : 0; }

// 29 is the length of kSettledMarker and must change with it; a shorter or empty text simply
// compares unequal.
bool Settled(const std::string& positionText) { return positionText.compare(0, 29, kSettledMarker) == 0; }

bool CountsInSums(int formNumber) { return formNumber != 10 && formNumber != 17 && formNumber != 18; }

std::string UpperArticleBound(const std::string& to) { return to + std::string(15, 'z'); }

// The substitute 88 lies above every calendar week, so it cannot collide with a real one.
int StatisticWeek(long long week) { return week == 0 ? kNoWeek : static_cast<int>(week); }

long long StatisticQuantity(double quantity) {
  const long long pieces = Whole(quantity);
  return pieces == 0 ? 1 : pieces;
}

std::string SpreadKey(Spread spread, const std::string& article, int week, const std::string& date,
                      long long customer) {
  switch (spread) {
    case Spread::Week: return article + "---" + std::to_string(week) + "Z-Z";
    case Spread::Date: return article + "---" + date + "Z-Z";
    case Spread::Customer: return article + "---" + std::to_string(customer) + "Z-Z";
    case Spread::DateAndCustomer: return article + "-" + date + "-" + std::to_string(customer) + "Z-Z";
  }
  // Reached only by a value outside the enum.
  return article;
}

namespace {

bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  if (text.size() < from + count) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

long long DateSortValue(const std::string& date) {
  // The length is tested first because the index accesses rely on it; the digit tests keep stoll
  // from throwing. 24.12.2023 becomes 20231224.
  if (date.size() != 10 || date[2] != '.' || date[5] != '.' || !Digits(date, 0, 2) || !Digits(date, 3, 2) ||
      !Digits(date, 6, 4))
    return 0;
  return std::stoll(date.substr(6, 4) + date.substr(3, 2) + date.substr(0, 2));
}

double DateCustomerSortValue(const std::string& date, long long customer) {
  // Seven places keep a longer customer number of an earlier date before a later date.
  return static_cast<double>(DateSortValue(date)) * 1e7 + static_cast<double>(customer);
}

std::string DateCustomerLabel(const std::string& date, const std::string& customerLabel) {
  return date.substr(0, 5) + " " + customerLabel;
}

std::string ColumnHeading(Spread spread, const std::string& value) {
  // The week arrives as text, so the markers are compared as text, before ".KW" is appended.
  if (spread == Spread::Week) {
    if (value == std::to_string(kNoWeek)) return "ohne KW";
    if (value == std::to_string(kAllWeeks)) return "Gesamtsumme";
    return value + ".KW";
  }
  if (spread == Spread::Date && value.empty()) return "ohne Termin";
  return value;
}

std::string SumGroupKey(const std::string& article) { return "---" + article + "---"; }

}  // namespace artikel::statistics
