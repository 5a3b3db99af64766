// Decimal texts.
#include "db/firebird/Value.h"

#include "db/firebird/Error.h"

#include <cstdint>

namespace db::fb {

std::string Decimal::ToString() const {
  // Through the unsigned magnitude, so that INT64_MIN has one too.
  const bool negative = unscaled < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(unscaled) : static_cast<std::uint64_t>(unscaled);
  std::string digits = std::to_string(magnitude);
  if (scale > 0) {
    const auto s = static_cast<std::size_t>(scale);
    if (digits.size() <= s) digits.insert(0, s + 1 - digits.size(), '0');
    digits.insert(digits.size() - s, 1, '.');
  }
  return negative ? "-" + digits : digits;
}

Decimal Decimal::Parse(std::string_view text) {
  const std::string shown(text);
  auto fail = [&]() -> Error { return Error("'" + shown + "' ist keine gültige Dezimalzahl"); };
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::uint64_t magnitude = 0;
  int digits = 0;
  int scale = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') throw fail();
    // Leading zeros do not count towards the 18 digits.
    if (magnitude != 0 || c != '0') ++digits;
    if (digits > 18) throw fail();
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (point) ++scale;
  }
  const bool hasDigit = text.size() > (negative ? 1u : 0u) + (point ? 1u : 0u);
  if (!hasDigit || scale > 18) throw fail();
  const auto value = static_cast<std::int64_t>(magnitude);
  return {negative ? -value : value, scale};
}

}  // namespace db::fb
