// The price increase's narrowed selection statement.
#include "PriceIncreaseRules.h"

#include <cctype>
#include <cstddef>

namespace artikel::increase {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && Blank(text[at])) ++at;
  return at;
}

// The word at `at`, compared ignoring letter case, and a blank after it; npos otherwise.
std::size_t AfterWord(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return std::string_view::npos;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return std::string_view::npos;
  at += word.size();
  return at < text.size() && Blank(text[at]) ? at : std::string_view::npos;
}

}  // namespace

std::optional<std::string> WithColumns(std::string_view statement, std::string_view columns) {
  std::size_t at = AfterWord(statement, SkipBlanks(statement, 0), "SELECT");
  if (at == std::string_view::npos) return std::nullopt;
  at = SkipBlanks(statement, at);
  if (at >= statement.size() || statement[at] != '*') return std::nullopt;
  const std::size_t star = at;
  at = SkipBlanks(statement, at + 1);
  const std::size_t from = at;
  // "*" must stand alone before FROM: "SELECT *, X FROM" or "SELECT * X" are left alone.
  if (from == star + 1 || AfterWord(statement, from, "FROM") == std::string_view::npos) return std::nullopt;
  std::string narrowed(statement.substr(0, star));
  narrowed += columns;
  narrowed += statement.substr(star + 1);
  return narrowed;
}

}  // namespace artikel::increase
