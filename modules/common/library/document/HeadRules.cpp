// The head-field rules (HeadRules.h).
#include "library/document/HeadRules.h"

#include <cmath>
#include <cstdlib>

#include "library/document/DocumentRules.h"

namespace kvmod::document {
// Named: the library is compiled in unity batches.
namespace headrules {

// Decides values for a document's head fields from typed texts, settings and dates. The small text
// helpers come first: TypedNumber builds on the trimming and the digit test, TypedWholeNumber on
// TypedNumber, and the date functions on the year reading. Settings lookup and rounding are passed
// in as functions, so the results depend on what the caller supplies. Nothing is stored between
// calls; a result is either a new value, sometimes with a hint text, or an empty optional when
// there is nothing to propose.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int YearOf(std::string_view date) {
  if (date.size() < 10) return 0;
  int year = 0;
  for (std::size_t i = 6; i < 10; ++i) {
    if (!headrules::IsDigit(date[i])) return 0;
    year = year * 10 + (date[i] - '0');
  }
  return year;
}

}  // namespace headrules

using namespace headrules;

double TypedNumber(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Looked up before the loop because it decides what a point means: "1.234,50" becomes 1234.50,
  // while "1.234" without a comma is 1.234.
  const bool comma = text.find(',') != std::string_view::npos;
  std::string number;
  bool separator = false;
  for (const char c : text) {
    if (headrules::IsDigit(c)) {
      number += c;
    } else if (c == '.' && comma) {
      if (separator) return 0;  // thousands points only before the comma
    } else if ((c == ',' || c == '.') && !separator) {
      separator = true;
      number += '.';
    } else {
      // Reached by a second comma, a letter or a blank inside the number, so "1,2,3" and "- 5"
      // both read as 0 rather than as their first part.
      return 0;
    }
  }
  if (number.find_first_of("0123456789") == std::string::npos) return 0;
  const double value = std::strtod(number.c_str(), nullptr);
  if (!(value <= 1e12)) return 0;
  return negative ? -value : value;
}

// The limit of 1e12 in TypedNumber keeps this cast within range; "-2,7" gives -2.
long long TypedWholeNumber(std::string_view text) { return static_cast<long long>(std::trunc(TypedNumber(text))); }

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (!headrules::IsDigit(text[i])) return false;
  const int day = (text[0] - '0') * 10 + (text[1] - '0');
  const int month = (text[3] - '0') * 10 + (text[4] - '0');
  const int year = YearOf(text);
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The Gregorian rule: 2000 and 2024 have a 29 February, 1900 does not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<Accounts> DefaultAccounts(int formNumber, const Accounts& current,
                                        const std::function<double(int)>& zahl) {
  struct Row {
    std::array<int, 5> kinds;
    int first, zero;  // settings numbers of account 1 (2, 3 follow) and of account 0
  };
  // The zeros only fill up the kinds array and are skipped in the comparison below. Form number 12
  // takes accounts 1 to 3 from settings 16, 17 and 18, and account 0 from setting 23.
  static constexpr Row kRows[] = {{{3, 4, 6, 7, 11}, 8, 22}, {{12, 0, 0, 0, 0}, 16, 23}, {{15, 0, 0, 0, 0}, 19, 24}};
  const long long sum = current[0] + current[1] + current[2] + current[3];
  if (sum >= 1) return std::nullopt;
  for (const Row& row : kRows) {
    bool applies = false;
    for (const int kind : row.kinds) applies = applies || (kind != 0 && kind == formNumber);
    if (!applies) continue;
    const auto whole = [&](int n) { return static_cast<long long>(std::trunc(zahl(n))); };
    Accounts accounts = current;
    for (int i = 0; i < 3; ++i) accounts[static_cast<std::size_t>(i) + 1] = whole(row.first + i);
    // The sum can be below 1 with account 0 set, when another account is negative; that entry is
    // then kept.
    if (current[0] == 0) accounts[0] = whole(row.zero);
    return accounts;
  }
  return std::nullopt;
}

std::optional<double> HandlingCosts(double x, const std::function<double(double)>& round) {
  if (!(x >= 0.1)) return std::nullopt;
  // Counts round up only from a fraction of .51: 4.5 counts as 4 and 4.6 as 5. So 10 costs 8.20,
  // while 4 would cost 3.28 and is raised to 4.00. The minimum is applied after the rounding.
  const double costs = round(0.82 * std::floor(x + 0.49));
  return costs < 4.0 ? 4.0 : costs;
}

bool CorrectionOffered(const LockState& s) {
  // Both flags are required for either way in: the marked search code in group 3, or an invoice
  // kind that was and still is in group 2 and whose month differs from today's.
  if (!s.flag22 || !s.flag26) return false;
  if (s.group == 3 && s.searchCode == "GESPERRT") return true;
  const bool invoice = s.formNumber == 3 || s.formNumber == 4 || s.formNumber == 11 || s.formNumber == 12 ||
                       s.formNumber == 15;
  return s.group == 2 && s.groupBefore == 2 && invoice && MonthOf(s.date) != MonthOf(s.today);
}

DateToggle ToggleWorkingDate(const std::string& working, const std::string& today) {
  const int w = YearOf(working);
  const int t = YearOf(today);
  if (w > t) return {today, "Doppelklick = Vorgangsdatum auf Januar des nächsten Jahres setzen."};
  // Sets up the branch above for the next call: the new date lies in year t + 1, so a second
  // double click returns to today.
  if (w == t) return {"01.01." + std::to_string(t + 1), "Doppelklick = Vorgangsdatum auf das aktuelle Tagesdatum setzen."};
  return {working, ""};
}

Converted ConvertTyped(double typed, const std::string& label, const std::string& home, const std::string& currency,
                       double rate, const std::function<double(double)>& round) {
  // With both currencies "EUR" the typed amount counts as DM and rate is ignored: 195.583 gives
  // 100 at the fixed 1.95583.
  if (home == "EUR" && currency == "EUR")
    return {round(typed / 1.95583), label + " ist von DM in EUR umgerechnet worden. "};
  return {round(typed / (rate == 0 ? 1.0 : rate)), label + " ist von " + home + " in " + currency + " umgerechnet worden. "};
}

}  // namespace kvmod::document
