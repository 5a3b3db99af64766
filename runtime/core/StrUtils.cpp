// The tokenizers that take Order properties and the lines of the small text formats apart,
// quote bookkeeping, character-code literals and byte comparison. Replacement is in
// TextReplace.cpp, Hebrew reordering in Hebrew.cpp, bit strings in BitStrings.cpp.
// None of these raise: empty and truncated texts give empty or partial results.
#include "core/StrUtils.h"

#include "base/AnsiCase.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kv {
namespace {

constexpr std::string_view kLeadingTokenSkip = " \",.:";
constexpr std::string_view kTokenEnd = " ,:";
constexpr std::string_view kTrailingTokenSkip = "\",.:;";
constexpr std::string_view kAfterTokenSkip = " ,.";
constexpr char kAccentQuote = '\xB4';  // "´"

void RemoveLeadingBlanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

int CountAmongFirst(std::string_view text, int count, char quote) {
  if (count <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), text.size());
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), quote));
}

std::string RemoveAll(std::string text, std::string_view piece) {
  std::size_t at = 0;
  std::string out;
  out.reserve(text.size());
  for (std::size_t hit; (hit = text.find(piece, at)) != std::string::npos; at = hit + piece.size())
    out.append(text, at, hit - at);
  out.append(text, at);
  return out;
}

}  // namespace

std::string Lower(std::string_view text) { return base::AnsiLowerCase(text); }

std::string NextWord(std::string& text) {
  std::string word;
  CutNextToken(text, word);
  return word;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string WithoutDollar(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name)
    if (c != '$') out += c;
  return out;
}

void CutNextToken(std::string& text, std::string& token) {
  token.clear();
  if (text.empty()) return;
  const std::size_t start = text.find_first_not_of(kLeadingTokenSkip);
  if (start == std::string::npos) {
    text.clear();
    return;
  }
  const std::size_t end = text.find_first_of(kTokenEnd, start);
  if (end == std::string::npos) {
    // The last token keeps everything it took, a closing quote included.
    token.assign(text, start);
    text.clear();
    return;
  }
  token.assign(text, start, end - start);
  const std::size_t last = token.find_last_not_of(kTrailingTokenSkip);
  token.resize(last == std::string::npos ? 0 : last + 1);
  const std::size_t rest = text.find_first_not_of(kAfterTokenSkip, end);
  text.erase(0, rest == std::string::npos ? text.size() : rest);
}

void CutUntilChar(std::string& text, char delimiter, std::string& part) {
  RemoveLeadingBlanks(text);
  const std::size_t at = text.find(delimiter);
  if (at == std::string::npos) {
    part = std::move(text);
    text.clear();
    return;
  }
  part.assign(text, 0, at);
  text.erase(0, at);  // the caller removes the delimiter
}

void CutQuotedString(std::string& text, std::string& part) {
  part.clear();
  const auto open = std::find_if(text.begin(), text.end(), IsQuote);
  if (open == text.end()) {
    text.clear();
    return;
  }
  const auto close = std::find_if(open + 1, text.end(), IsQuote);
  part.assign(open + 1, close);
  text.erase(text.begin(), close == text.end() ? close : close + 1);
  RemoveLeadingBlanks(text);
}

bool InsideQuotes(std::string_view text, int count) { return CountAmongFirst(text, count, '"') % 2 == 1; }

bool InsideAccentQuotes(std::string_view text, int count) {
  return CountAmongFirst(text, count, kAccentQuote) % 2 == 1;
}

std::string JoinQuotedPieces(std::string_view text) {
  std::string s(text);
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  s = RemoveAll(std::move(s), "\"+\"");
  s = RemoveAll(std::move(s), "+\"");
  return RemoveAll(std::move(s), "\"+");
}

std::string CharCodeLiteral(std::string_view text, bool compiledMode) {
  if (text.size() < 2 || text.front() != '#') return std::string(text);
  std::int32_t code;
  if (!base::TryStrToInt(text.substr(1), code)) return std::string(text);
  const auto low = static_cast<unsigned char>(code & 0xFF);
  if (!compiledMode) return std::string{'"', static_cast<char>(low), '"'};
  constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{'"', '\\', 'x', kHex[low >> 4], kHex[low & 0xF], '"'};
}

bool BytesEqual(const void* a, const void* b, int count) {
  if (count <= 0) return true;
  return std::memcmp(a, b, static_cast<std::size_t>(count)) == 0;
}

}  // namespace kv
