// Windows-1252 text at the edges of the system: conversion to and from UTF-8 and UTF-16.
// Inside, every text is one byte per character in Windows-1252; only the places where text
// leaves or enters (Qt, SQLite storage, files of another code page) call these.
#pragma once

#include <string>
#include <string_view>

namespace base {

std::string Cp1252ToUtf8(std::string_view text);
std::u16string Cp1252ToUtf16(std::string_view text);

// Characters that Windows-1252 cannot hold become the replacement. Malformed UTF-8 raises
// FormatError with the byte offset; TryUtf8ToCp1252 reports it instead.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');
[[nodiscard]] bool TryUtf8ToCp1252(std::string_view text, std::string& out, char replacement = '?');
std::string Utf16ToCp1252(std::u16string_view text, char replacement = '?');

// The Unicode code point of one Windows-1252 byte; the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The byte for a code point, or -1 when the code page has none.
int CodePointToCp1252(char32_t codePoint);

}  // namespace base
