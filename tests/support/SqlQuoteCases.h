// One table of quoting cases for both sides: the engine's db::sql (platform/db/SqlQuote.h) and
// the modules' kvmod::sql (modules/common/sdk/Sql.h) must give the same text for each, and
// refuse the same inputs.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace kvtest {

struct SqlQuoteCase {
  enum Kind { Text, Name, Int, Int64, Double } kind;
  std::string_view text;  // Text, Name
  double number;          // Int, Int64 (exact below 2^53), Double
  std::string_view expected;
  bool refused;
};

using namespace std::string_view_literals;

inline constexpr SqlQuoteCase kSqlQuoteCases[] = {
    {SqlQuoteCase::Text, "O'Brien", 0, "'O''Brien'", false},
    {SqlQuoteCase::Text, "", 0, "''", false},
    {SqlQuoteCase::Text, "''", 0, "''''''", false},
    {SqlQuoteCase::Text, "'; DELETE FROM KUNDEN; --", 0, "'''; DELETE FROM KUNDEN; --'", false},
    {SqlQuoteCase::Text, "a\\b", 0, "'a\\b'", false},                    // no escapes inside a literal
    {SqlQuoteCase::Text, "\\' OR 1=1 --", 0, "'\\'' OR 1=1 --'", false},
    {SqlQuoteCase::Text, "M\xfc\xdfig \xd6zt\xfcrk", 0, "'M\xfc\xdfig \xd6zt\xfcrk'", false},  // Windows-1252 kept
    {SqlQuoteCase::Text, "Zeile\r\nzwei", 0, "'Zeile\r\nzwei'", false},
    {SqlQuoteCase::Text, "\"x\"", 0, "'\"x\"'", false},
    {SqlQuoteCase::Text, "a\0b"sv, 0, "", true},
    {SqlQuoteCase::Name, "KU_DATEI.DB", 0, "\"KU_DATEI.DB\"", false},
    {SqlQuoteCase::Name, "a\"b", 0, "\"a\"\"b\"", false},
    {SqlQuoteCase::Name, "it's", 0, "\"it's\"", false},
    {SqlQuoteCase::Name, "a\0"sv, 0, "", true},
    {SqlQuoteCase::Int, "", 42, "42", false},
    {SqlQuoteCase::Int, "", -7, "-7", false},
    {SqlQuoteCase::Int, "", -2147483648.0, "-2147483648", false},
    {SqlQuoteCase::Int64, "", 0, "0", false},
    {SqlQuoteCase::Int64, "", -9007199254740991.0, "-9007199254740991", false},
    {SqlQuoteCase::Double, "", 12.5, "12.5", false},
    {SqlQuoteCase::Double, "", 3.0, "3.0", false},
    {SqlQuoteCase::Double, "", -0.0, "-0.0", false},
    {SqlQuoteCase::Double, "", 0.1, "0.1", false},
    {SqlQuoteCase::Double, "", 1e20, "1e+20", false},
    {SqlQuoteCase::Double, "", 1e-7, "1e-07", false},
    // Prices: whole cents in both spellings, the exponent where it is shorter.
    {SqlQuoteCase::Double, "", 12.35, "12.35", false},
    {SqlQuoteCase::Double, "", 0.05, "0.05", false},
    {SqlQuoteCase::Double, "", -7.5, "-7.5", false},
    {SqlQuoteCase::Double, "", 10000.0, "10000.0", false},
    {SqlQuoteCase::Double, "", 100000.0, "1e+05", false},
    {SqlQuoteCase::Double, "", 1200000.0, "1200000.0", false},
    {SqlQuoteCase::Double, "", 9999999999999.99, "9999999999999.99", false},
    {SqlQuoteCase::Double, "", 1.005, "1.005", false},
    {SqlQuoteCase::Double, "", std::numeric_limits<double>::quiet_NaN(), "", true},
    {SqlQuoteCase::Double, "", std::numeric_limits<double>::infinity(), "", true},
    {SqlQuoteCase::Double, "", -std::numeric_limits<double>::infinity(), "", true},
};

}  // namespace kvtest
