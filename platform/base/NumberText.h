// Number texts exactly as the class library writes and reads them, with German settings
// (decimal comma) whatever the Linux locale. Every layer converts numbers through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// General format, 15 significant digits, decimal comma, exponent form written "1E20".
std::string FloatToStr(long double value);
// Accepts the decimal comma of the settings; blanks around the number are allowed.
[[nodiscard]] bool TryStrToFloat(std::string_view text, long double& value);
// Throws ConvertError: "\"<text>\" ist kein gültiger Gleitkommawert".
long double StrToFloat(std::string_view text);

std::string IntToStr(std::int64_t value);
// Decimal or "$" hexadecimal, with optional sign.
[[nodiscard]] bool TryStrToInt(std::string_view text, std::int32_t& value);
// Throws ConvertError: "\"<text>\" ist kein gültiger Integerwert".
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

}  // namespace base
