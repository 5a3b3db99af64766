// The terms and position rules (DocumentRules.h).
#include "library/document/DocumentRules.h"

#include <cmath>
#include <cstdlib>

namespace kvmod::document {
namespace {

// Turns numbers and texts of a document, its positions and its customer into results by
// calculation and table lookup, keeping no changing state between calls. The functions mostly
// stand alone: PositionSumUnrounded takes its quantity from PricedQuantity, and the digit test
// serves both the percentage and the month. Input that cannot be used yields a fallback such as 0,
// null, an empty optional or the value passed in, so the caller has to know which one applies. The
// move lists are only plans, and whoever carries them out must keep their order.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double CashDiscountPercent(std::string_view terms) {
  const std::size_t percent = terms.find('%');
  if (percent == std::string_view::npos) return 0;
  std::size_t end = percent;
  while (end > 0 && terms[end - 1] == ' ') --end;
  // Walks back from the "%" over digits and separators, so "14 Tage 2%" stops at the blank before
  // the 2 and the 14 is never read.
  std::size_t begin = end;
  while (begin > 0 && (IsDigit(terms[begin - 1]) || terms[begin - 1] == ',' || terms[begin - 1] == '.')) --begin;
  std::string number;
  bool separator = false;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = terms[i];
    if (IsDigit(c)) {
      number += c;
    } else if (!separator) {
      // "2,25" and "2.25" alike; a second separator ends the number.
      separator = true;
      // A leading separator gets a zero in front, so ",5%" is read as 0.5.
      number += number.empty() ? "0." : ".";
    } else {
      break;
    }
  }
  if (number.find_first_of("0123456789") == std::string::npos) return 0;
  return std::strtod(number.c_str(), nullptr);
}

std::optional<std::string> PositionKey(long long document, int position, std::string_view mark) {
  std::string key = std::to_string(document) + "/" + std::to_string(position) + std::string(mark);
  // Refused rather than cut, since a shortened key could equal another position's. Document
  // 1234567890, position 123 and mark "Z" give exactly 15 places and pass; position 1234 gives 16
  // and returns none.
  if (key.size() > kPositionKeyLength) return std::nullopt;
  return key;
}

double PricedQuantity(int quantity, std::string_view unit) {
  // The replacement of 0 comes before the scaling: quantity 0 with "T" gives 0.001, and 250 with
  // "H" gives 2.5.
  double q = quantity == 0 ? 1.0 : quantity;
  if (unit == "H") q /= 100;
  else if (unit == "T") q /= 1000;
  return q;
}

double PositionSumUnrounded(int quantity, std::string_view unit, double price, const double (&discounts)[3]) {
  // Each discount works on what the one before left. Quantity 200, unit "H", price 50 and
  // discounts 10, 0, 5 run 100, 90, 85.5, not the 85 that a single 15 percent would give.
  double sum = PricedQuantity(quantity, unit) * price;
  for (const double d : discounts)
    if (d != 0) sum = sum / 100 * (100 - d);
  return sum;
}

std::vector<Move> MovesAfterDelete(int p, int count) {
  std::vector<Move> moves;
  // Ascending order means each target number has been vacated before a row moves into it. p 2 of
  // count 5 gives 3 to 2, 4 to 3, 5 to 4; deleting the last position gives no moves.
  for (int n = p; n <= count - 1; ++n) moves.push_back({n + 1, n});
  return moves;
}

std::vector<Move> MovesBeforeInsert(int p, int count) {
  std::vector<Move> moves;
  // Descending for the same reason: p 2 of count 3 gives 3 to 4, then 2 to 3, which leaves 2 free.
  // With p at count + 1 the list is empty.
  for (int n = count + 1; n >= p + 1; --n) moves.push_back({n - 1, n});
  return moves;
}

CustomerChange TurnoverChange(int group, int kind, double before, double now, bool deliveryNoteKeepsBudget) {
  CustomerChange change;
  // Turnover and budget move in opposite directions: in group 2 a total going from 100 to 150
  // gives turnover +50 and budget -50.
  if (group == 1 || group == 2 || group == 3 || group == 7) {
    change.turnover = now - before;
    change.budget = before - now;
  }
  // Uses before alone, whatever the new total is. In group 5 the block above does not run, so a
  // former total of 100 gives turnover -100 and budget +100.
  if (kind == 17) {
    change.turnover -= before;
    change.budget += before;
  }
  // Has to come last, because it overwrites the budget change worked out above; the turnover
  // change stays.
  if (kind == 9 && deliveryNoteKeepsBudget) change.budget = 0;
  return change;
}

const char* CurrencyRateField(std::string_view currency) {
  struct Rate {
    std::string_view currency;
    const char* field;
  };
  static constexpr Rate kRates[] = {{"DM", "PROTAB_ZAHL1"},   {"SFR", "PROTAB_ZAHL2"},  {"FF", "PROTAB_ZAHL3"},
                                    {"US$", "PROTAB_ZAHL4"},  {"LIR", "PROTAB_ZAHL5"},  {"GB£", "PROTAB_ZAHL6"},
                                    {"HK$", "PROTAB_ZAHL7"},  {"HFL", "PROTAB_ZAHL8"},  {"BFRS", "PROTAB_ZAHL9"},
                                    {"ÖS", "PROTAB_ZAHL10"}, {"EUR", "PROTAB_ZAHL11"}, {"YEN", "PROTAB_ZAHL12"}};
  for (const Rate& rate : kRates)
    if (rate.currency == currency) return rate.field;
  return nullptr;
}

int MonthOf(std::string_view date) {
  if (date.size() < 5 || !IsDigit(date[3]) || !IsDigit(date[4])) return 0;
  return (date[3] - '0') * 10 + (date[4] - '0');
}

bool SearchCodeContinues(std::string_view code, std::string_view browse) {
  // substr clips at the end of code, so a code shorter than browse compares unequal, and an empty
  // browse matches every code.
  return code.substr(0, browse.size()) == browse;
}

long long CustomerAccount(double account, long long customer) {
  // NaN and numbers below 1 fall back; the field is a whole number well inside the range.
  if (!(account >= 1) || account > 9e18) return customer;
  return static_cast<long long>(std::trunc(account));
}

std::optional<double> RepresentativePercent(std::optional<double> representativeRow, double customer) {
  if (customer > 0) return customer;
  return representativeRow;
}

std::optional<OverlongText> FirstOverlongText(std::string_view fieldDesc,
                                              const std::function<std::string(const std::string&)>& text) {
  while (!fieldDesc.empty()) {
    const std::size_t end = fieldDesc.find_first_of("\r\n");
    const std::string_view line = fieldDesc.substr(0, end);
    // Consumes the line before any continue below, so the loop always advances. With "\r\n" the
    // second character leaves an empty line, which is skipped for lack of a ";".
    fieldDesc.remove_prefix(end == std::string_view::npos ? fieldDesc.size() : end + 1);
    const std::size_t first = line.find(';');
    // Without the test, first + 1 would wrap round to 0 when there is no ";" and the search would
    // start at the beginning of the line.
    const std::size_t second = first == std::string_view::npos ? first : line.find(';', first + 1);
    if (second == std::string_view::npos || line.substr(first + 1, second - first - 1) != "alpha") continue;
    const std::string places(line.substr(second + 1));
    const long long n = std::strtoll(places.c_str(), nullptr, 10);
    // Places that are missing, not numeric or below 1 set no limit, so the field is not checked.
    if (n < 1) continue;
    const std::string field(line.substr(0, first));
    if (text(field).size() > static_cast<std::size_t>(n)) return OverlongText{field, static_cast<std::size_t>(n)};
  }
  return std::nullopt;
}

std::string NextSwitch(std::string_view field, std::string_view value) {
  struct Step {
    const char* from;
    const char* to;
  };
  struct Cycle {
    std::initializer_list<const char*> fields;
    std::initializer_list<Step> steps;
  };
  static const Cycle kCycles[] = {
      {{"fa_d_posskonto", "fa_d_poslieferschein", "fa_d_posprovision"}, {{"", "J"}, {"J", "N"}, {"N", "J"}}},
      {{"fa_d_posamlager"}, {{"", "J"}, {"-", "J"}, {"J", "N"}, {"N", "-"}}},
      {{"fa_d_pospreisgruppe"}, {{"", "E"}, {"E", "H"}, {"H", "T"}, {"T", "E"}}},
      {{"fa_d_posmwst"}, {{"0", "1"}, {"1", "2"}, {"2", "3"}, {"3", "0"}}}};
  for (const Cycle& cycle : kCycles) {
    bool mine = false;
    for (const char* f : cycle.fields) mine = mine || field == f;
    if (!mine) continue;
    // The first matching step returns at once; a value that no step starts from falls through to
    // the end and comes back unchanged.
    for (const Step& step : cycle.steps)
      if (value == step.from) return step.to;
  }
  return std::string(value);
}

}  // namespace kvmod::document
