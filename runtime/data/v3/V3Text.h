// Text fields of version-3 records: OEM code page 850 bytes, converted to Windows-1252.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::v3 {

// The conversion stops at the first zero byte, as the platform's OEM conversion does;
// trailing blanks are kept.
std::string OemFieldText(std::span<const std::uint8_t> bytes);

// Names in the file's structures are compared in upper case, ASCII letters only.
std::string AsciiUpper(std::string_view text);

}  // namespace kv::v3
