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

}  // namespace

std::string Quote(std::string_view text) { return Enclose(text, '\'', "Text"); }
std::string Quote(const char* text) { return Quote(std::string_view(text != nullptr ? text : "")); }
std::string Quote(std::int64_t number) { return std::to_string(number); }
std::string Quote(int number) { return std::to_string(number); }

std::string Quote(double number) {
  if (!std::isfinite(number)) throw kv4::ServiceError("SQL: Zahl ist keine endliche Zahl");
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  std::string out(buf, end);
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string QuoteName(std::string_view name) { return Enclose(name, '"', "Name"); }

}  // namespace kvmod::sql
