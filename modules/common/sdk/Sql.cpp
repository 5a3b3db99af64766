// The module side of SQL quoting; its results equal the engine's (tests/support/SqlQuoteCases.h).
#include "sdk/Sql.h"

#include <charconv>
#include <cmath>

#include "kv4/ModuleInterface.h"

namespace kvmod::sql {
namespace {

void AppendEnclosed(std::string& out, std::string_view text, char mark, const char* what) {
  if (text.find('\0') != std::string_view::npos) throw kv4::ServiceError(std::string("SQL: ") + what + " mit Nullzeichen");
  out += mark;
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(mark, at);
    if (found == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, found + 1 - at));
    out += mark;
    at = found + 1;
  }
  out += mark;
}

std::string Enclose(std::string_view text, char mark, const char* what) {
  std::string out;
  AppendEnclosed(out, text, mark, what);
  return out;
}

// A number of whole cents below 1e13 (prices and amounts, one per field of a statement run per
// row) from its cents, which is the text to_chars gives and costs a fraction of it: such a
// number has at most 15 digits, and every decimal of up to 15 digits reads back as a double
// of its own, so none shorter names it; a whole number of more than five digits may be
// shorter written with an exponent and is left to to_chars, as are 0 and -0.
bool AppendCents(double number, std::string& out) {
  if (!(std::fabs(number) < 1e13) || number == 0) return false;
  // Rounded by hand rather than by llround, a call per number: the check below refuses any
  // number the sum does not round to its own cents.
  const double scaled = number * 100;
  const long long cents = static_cast<long long>(scaled + (scaled < 0 ? -0.5 : 0.5));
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
  out.append(buf, end);
  return true;
}

void AppendNumber(std::string& out, double number) {
  if (!std::isfinite(number)) throw kv4::ServiceError("SQL: Zahl ist keine endliche Zahl");
  if (AppendCents(number, out)) return;
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out.append(text);
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendNumber(std::string& out, std::int64_t number) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, number).ptr);
}

}  // namespace

std::string Quote(std::string_view text) { return Enclose(text, '\'', "Text"); }
std::string Quote(const char* text) { return Quote(std::string_view(text != nullptr ? text : "")); }
std::string Quote(std::int64_t number) { return std::to_string(number); }
std::string Quote(int number) { return std::to_string(number); }

std::string Quote(double number) {
  std::string out;
  AppendNumber(out, number);
  return out;
}

std::string QuoteName(std::string_view name) { return Enclose(name, '"', "Name"); }

Statement& Statement::Value(std::string_view text) {
  AppendEnclosed(m_text, text, '\'', "Text");
  return *this;
}

Statement& Statement::Value(std::int64_t number) {
  AppendNumber(m_text, number);
  return *this;
}

Statement& Statement::Value(double number) {
  AppendNumber(m_text, number);
  return *this;
}

}  // namespace kvmod::sql
