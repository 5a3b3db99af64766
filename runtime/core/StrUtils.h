// The run-time's shared text helpers: the tokenizers with which every Order property and
// every line of the small text formats are taken apart, replacement, quote bookkeeping,
// bit strings and the reordering of Hebrew text. Positions are 1-based; "blank" is 32.
// Code-page tables are in base/; processes and temporary files are in ProcessUtils.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// Tokenizers: each shortens the text by what it took.
void CutNextToken(std::string& text, std::string& token);
void CutUntilChar(std::string& text, char delimiter, std::string& part);
void CutQuotedString(std::string& text, std::string& part);

// Small helpers that every part of the run-time needs alike.
std::string Lower(std::string_view text);  // Windows-1252 lower case
std::string NextWord(std::string& text);   // CutNextToken, returning the token
// Replaces left to right in place; a replacement is never searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
std::string WithoutDollar(std::string_view name);  // a variable name without its '$' marks

std::string ReplaceAllText(std::string_view text, std::string_view searched, std::string_view replacement);
std::string ReplaceAllExact(std::string_view text, std::string_view searched, std::string_view replacement);
int FindNextFrom(std::string_view searched, std::string_view text, int position);
bool InsideQuotes(std::string_view text, int count);
bool InsideAccentQuotes(std::string_view text, int count);
std::string JoinQuotedPieces(std::string_view text);
std::string CharCodeLiteral(std::string_view text, bool compiledMode);
bool LooksLikeDate(std::string_view text);
bool BytesEqual(const void* a, const void* b, int count);

bool ContainsHebrew(std::string_view text);
std::string HebrewToVisual(std::string_view text);
std::string ReorderVisual(std::string_view text);

bool BitIsSet(int bit, std::uint16_t word);
std::string WordToBitString(std::uint16_t word);
std::string ByteToBitString(std::uint8_t byte);

}  // namespace kv
