// EBCDIC (code page 297) and the host screen's character codes, for the AS/400 host
// components. Every function maps byte for byte through one 256-entry table; no byte is
// rejected. "ASCII" here means ISO 8859-1, which the host texts are converted to.
// The two conversion tables are process-wide: code page 297 is built in, a language table of
// the telnet GUI may replace both at once, and ResetHostTables brings 297 back. GUI thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace base {

using HostTable = std::array<unsigned char, 256>;

void SetHostTables(const HostTable& ebcdicToAscii, const HostTable& asciiToEbcdic);
void ResetHostTables();
unsigned char EbcdicToAsciiByte(unsigned char b);
unsigned char AsciiToEbcdicByte(unsigned char b);

void AsciiToEbcdicInPlace(std::string& text);
std::string AsciiToEbcdic(std::string_view text);
std::string EbcdicToAscii(std::string_view text);
std::string MapScreenChars(std::string_view text);

}  // namespace base
