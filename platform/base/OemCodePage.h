// The DOS code pages 437 and 850 to and from Windows-1252, as the platform's OEM/ANSI
// conversions do it, for the files whose format names a DOS code page (exports, version-3
// data files). Characters without a partner get a best fit: box drawing to "+", "-" and "¦",
// accented letters to their base letter, typographic quotes and dashes to ASCII, anything
// else to "?". Bytes 0x00..0x7F are the same in all three code pages and pass unchanged.
#pragma once

#include <string>
#include <string_view>

namespace base {

enum class OemCodePage { Cp437 = 437, Cp850 = 850 };

std::string OemToAnsi(std::string_view text, OemCodePage codePage);
std::string AnsiToOem(std::string_view text, OemCodePage codePage);

}  // namespace base
