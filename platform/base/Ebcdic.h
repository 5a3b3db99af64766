// EBCDIC (code page 297) and the host screen's character codes, for the AS/400 host
// components. Every function maps byte for byte through one 256-entry table; no byte is
// rejected. "ASCII" here means ISO 8859-1, which the host texts are converted to.
#pragma once

#include <string>
#include <string_view>

namespace base {

void AsciiToEbcdicInPlace(std::string& text);
std::string AsciiToEbcdic(std::string_view text);
std::string EbcdicToAscii(std::string_view text);
std::string MapScreenChars(std::string_view text);

}  // namespace base
