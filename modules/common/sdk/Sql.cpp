// The module side of SQL quoting; its results equal the engine's (tests/support/SqlQuoteCases.h).
#include "sdk/Sql.h"

#include <charconv>
#include <cmath>

#include "kv4/ModuleInterface.h"

namespace kvmod::sql {
namespace {

std::string Enclose(std::string_view text, char mark, const char* what) {
  if (text.find('\0') != std::string_view::npos) throw kv4::ServiceError(std::string("SQL: ") + what + " mit Nullzeichen");
  std::string out;
  out.reserve(text.size() + 2);
  out += mark;
  for (const char c : text) {
    if (c == mark) out += mark;
    out += c;
  }
  out += mark;
  return out;
}

// A number of whole cents below 1e13 (prices and amounts, one per field of a statement run per
// row) from its cents, which is the text to_chars gives and costs a fraction of it: such a
// number has at most 15 digits, and every decimal of up to 15 digits reads back as a double
// of its own, so none shorter names it; a whole number of more than five digits may be
// shorter written with an exponent and is left to to_chars, as are 0 and -0.
bool WriteCents(double number, std::string& out) {
  if (!(std::fabs(number) < 1e13) || number == 0) return false;
  const long long cents = std::llround(number * 100);
  if (static_cast<double>(cents) / 100 != number) return false;
  const unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
  const unsigned long long whole = magnitude / 100, fraction = magnitude % 100;
  if (fraction == 0 && whole >= 100000) return false;
  char buf[32];
  char* end = buf;
  if (cents < 0) *end++ = '-';
  end = std::to_chars(end, buf + sizeof buf, whole).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + fraction / 10);
  if (fraction % 10 != 0) *end++ = static_cast<char>('0' + fraction % 10);
  out.assign(buf, end);
  return true;
}

}  // namespace

std::string Quote(std::string_view text) { return Enclose(text, '\'', "Text"); }
std::string Quote(const char* text) { return Quote(std::string_view(text != nullptr ? text : "")); }
std::string Quote(std::int64_t number) { return std::to_string(number); }
std::string Quote(int number) { return std::to_string(number); }

std::string Quote(double number) {
  if (!std::isfinite(number)) throw kv4::ServiceError("SQL: Zahl ist keine endliche Zahl");
  std::string cents;
  if (WriteCents(number, cents)) return cents;
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  std::string out(buf, end);
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string QuoteName(std::string_view name) { return Enclose(name, '"', "Name"); }

}  // namespace kvmod::sql
