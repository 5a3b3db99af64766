// A module's text with its values written in, prepared by its shape: the values lifted out
// (LiteralLift.h) and bound where the server describes each one's place, so that texts that
// differ only in a document number share one server statement. A value is bound only where
// the server reads it as it reads the value written in; anywhere else the text runs as written.
#include "db/firebird/engine/FbDriver.h"

#include "db/LiteralLift.h"
#include "db/SqlTokens.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace db::firebird {
namespace {

// "digits[.digits]" as an exact number: none for an exponent or more than 18 digits.
std::optional<fb::Decimal> ExactNumber(std::string_view spelled) {
  fb::Decimal d;
  int digits = 0;
  bool dot = false;
  for (const char c : spelled) {
    if (c == '.' && !dot) {
      dot = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c)) || ++digits > 18) return std::nullopt;
    d.unscaled = d.unscaled * 10 + (c - '0');
    if (dot) ++d.scale;
  }
  if (digits == 0) return std::nullopt;
  return d;
}

// Whether unscaled * 10^(scale - its scale) fits the integer type of the server's.
bool FitsInteger(const fb::Decimal& d, int scale, fb::ColumnType type) {
  __int128 value = d.unscaled;
  for (int i = d.scale; i < scale; ++i) value *= 10;
  const std::int64_t most = type == fb::ColumnType::SmallInt  ? std::numeric_limits<std::int16_t>::max()
                            : type == fb::ColumnType::Integer ? std::numeric_limits<std::int32_t>::max()
                                                              : std::numeric_limits<std::int64_t>::max();
  return value <= most;
}

}  // namespace

std::optional<LiftedText> LiftText(LiftedShapes& shapes, std::string_view sql) {
  std::optional<LiftedLiterals> lifted = shapes.Lift(sql);
  if (!lifted) return std::nullopt;
  thread_local std::vector<sqltok::TokenView> tokens;
  sqltok::ScanTokens(sql, tokens);
  LiftedText out;
  out.sql.reserve(sql.size());
  std::size_t next = 0;  // the next of lifted->at
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (next < lifted->at.size() && lifted->at[next] == i) {
      const bool text = tokens[i].kind == sqltok::Tok::String;
      out.values.push_back({text, text ? lifted->values[next].AsText() : std::string(tokens[i].raw)});
      out.sql += '?';
      ++next;
    } else {
      out.sql += tokens[i].raw;
    }
  }
  if (next != lifted->at.size()) return std::nullopt;
  return out;
}

std::optional<fb::Value> LiftedParam(const LiftedValue& value, const fb::Column& param) {
  using fb::ColumnType;
  if (value.text) {
    switch (param.type) {
      // A longer text than the place holds is refused when bound, but compares unequal or
      // fails as written.
      case ColumnType::Char:
      case ColumnType::VarChar:
        if (value.spelled.size() <= static_cast<std::size_t>(param.size)) return value.spelled;
        return std::nullopt;
      // The server reads a date from a text bound as from a text written beside a date.
      case ColumnType::Date:
      case ColumnType::Time:
      case ColumnType::Timestamp: return value.spelled;
      // A number compares with a text written in as a number, but takes a bound text rounded.
      default: return std::nullopt;
    }
  }
  // A number is bound as the exact number written: the server converts it to the place's
  // type as it converts the number in the text. A text column compares with a number as a
  // number, a bound value as text; more decimals than the place has round when bound.
  const std::optional<fb::Decimal> number = ExactNumber(value.spelled);
  if (!number) return std::nullopt;
  switch (param.type) {
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
      if (number->scale > param.scale || !FitsInteger(*number, param.scale, param.type)) return std::nullopt;
      return *number;
    case ColumnType::Double: return *number;
    default: return std::nullopt;
  }
}

}  // namespace db::firebird
