// What the head fields of a document card decide from numbers and texts alone: a typed number,
// the default revenue accounts of a kind, the handling costs from a count, the lock of a saved
// invoice, the working date's toggle and the conversions of the currency amounts. The handlers
// read the controls and write the results; nothing here calls a service.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kvmod::document {

// The number a user typed into an edit: blanks around it, a sign, a decimal comma or point,
// points as thousands separators before a comma ("1.234,50"). Anything else, or a number
// beyond ±1e12, reads as 0, so that no entry is taken for more than it says.
double TypedNumber(std::string_view text);
// The same cut to a whole number (towards zero).
long long TypedWholeNumber(std::string_view text);

// A date text "dd.mm.yyyy" of a real day.
bool IsDate(std::string_view text);

// The revenue accounts 1, 2, 3 and 0 that a change of kind proposes, or none: only while the
// four sum below 1, from the settings numbers (number n → zahl(n)) cut to whole numbers;
// account 0 only while it is 0.
using Accounts = std::array<long long, 4>;  // fa_d_fibukonto0 … 3
std::optional<Accounts> DefaultAccounts(int formNumber, const Accounts& current,
                                        const std::function<double(int)>& zahl);

// Handling costs from an entered count x: 0.82 a unit of Int(x + 0.49), at least 4.00; none
// below 0.1. round is the card's rounding to cents.
std::optional<double> HandlingCosts(double x, const std::function<double(double)>& round);

// The lock that allows the direct correction of four head fields of a saved invoice.
struct LockState {
  bool flag22 = false, flag26 = false;
  int group = 0, groupBefore = 0, formNumber = 0;
  std::string searchCode;  // fa_d_intsuchkode
  std::string date, today;  // fa_d_datum, v_systemdatum
};
bool CorrectionOffered(const LockState& s);

// The working date after the date label's double click: the first of January of next year
// while it lies in this year, today again once it lies beyond; an earlier year stays. The
// hint names what the next double click does (empty: unchanged).
struct DateToggle {
  std::string date;
  std::string hint;
};
DateToggle ToggleWorkingDate(const std::string& working, const std::string& today);

// A typed amount in the document currency: from DM while house and document currency are
// both "EUR", else from the house currency at rate (0 counts as 1); the hint says so. label
// is the field's name in the hint (" VK-Preis", " á Kontozahlung" …).
struct Converted {
  double value = 0;
  std::string hint;
};
Converted ConvertTyped(double typed, const std::string& label, const std::string& home, const std::string& currency,
                       double rate, const std::function<double(double)>& round);

}  // namespace kvmod::document
