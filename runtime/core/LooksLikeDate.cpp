// LooksLikeDate: whether an operand of a text expression is a date, so that dates compare
// as numbers. It never raises; a text that does not convert is simply no date.
#include <algorithm>
#include <string>

#include "base/DateTime.h"
#include "core/StrUtils.h"

namespace kv {

bool LooksLikeDate(std::string_view text) {
  if (std::count(text.begin(), text.end(), '.') <= 1) return false;
  std::string unquoted;
  unquoted.reserve(text.size());
  for (char c : text)
    if (c != '"') unquoted += c;
  base::TDateTime value = 0;
  return base::TryStrToDateTime(unquoted, value);
}

}  // namespace kv
