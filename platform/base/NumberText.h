// Number texts exactly as the class library writes and reads them, with German settings
// (decimal comma) whatever the Linux locale. Every layer converts numbers through here.
// Nothing here calls a locale-dependent C function; digits go through std::to_chars and
// std::from_chars.
//
// FloatToStr writes the general format with 15 significant digits:
//  - The value is rounded to 15 significant digits, half away from zero on its 18-digit
//    decimal expansion (as the class library rounds the digits of an extended value).
//  - Trailing zeros go, and the decimal comma appears only when digits follow it.
//  - With the rounded value written 0,d1d2... * 10^k, the fixed form is written while
//    -3 <= k <= 15, that is for 0,0001 <= |value| < 1E15 (123456789012345 stays fixed,
//    1E15 and 0,00001 do not); otherwise the exponent form. The class library's help says
//    the switch is at 0,00001, but its code, which the application's texts come from,
//    switches at 0,0001: 0,0001 gives "0,0001" and 0,00005 gives "5E-5".
//  - The exponent form is one digit, the decimal comma and the other digits when there are
//    any, "E", a "-" for a negative exponent (never a "+") and the exponent without leading
//    zeros: "1E20", "1,5E-5", "1,23456789012346E15", "-1E-100".
//  - 0 and -0 give "0"; infinities "INF" and "-INF"; not-a-number "NAN".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

std::string FloatToStr(long double value);
// The same text written into a buffer of kFloatTextSize characters, for callers that copy it
// elsewhere anyway; returns its length.
inline constexpr std::size_t kFloatTextSize = 32;
std::size_t FloatToChars(long double value, char (&text)[kFloatTextSize]);

// Reads blanks, an optional sign, digits with at most one decimal separator (at least one
// digit in all), an optional exponent ("E" or "e", optional sign, digits) and blanks, and
// nothing else. Only the decimal comma is accepted: "1.5" is no number, as under the class
// library with German settings (a period there is the thousands separator, which the
// conversion does not accept either). Values beyond the range of long double fail; values
// too small for it read as 0.
[[nodiscard]] bool TryStrToFloat(std::string_view text, long double& value);
// The same with another decimal separator, for readers whose texts use the period.
[[nodiscard]] bool TryStrToFloat(std::string_view text, long double& value, char decimalSeparator);
// Throws ConvertError: "'<text>' ist kein gültiger Gleitkommawert".
long double StrToFloat(std::string_view text);

// The longest beginning of text that reads as a number under the rules of TryStrToFloat
// (leading blanks, sign, digits, separator, exponent; no trailing blanks): its value goes to
// value and its length is returned; 0 (and value 0) when no beginning is a number.
std::size_t ScanFloatPrefix(std::string_view text, char decimalSeparator, long double& value);

std::string IntToStr(std::int64_t value);
// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits, and
// nothing after them (not even blanks). Decimal values must fit the 32-bit range; "$" takes
// up to eight hexadecimal digits as the bits of the value ("$FFFFFFFF" is -1).
[[nodiscard]] bool TryStrToInt(std::string_view text, std::int32_t& value);
// Throws ConvertError: "'<text>' ist kein gültiger Integerwert".
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

}  // namespace base
