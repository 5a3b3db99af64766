// Lifting the values out of a module's statement text (LiteralLift.h).
#include "db/LiteralLift.h"

#include "db/Collation.h"
#include "db/DbError.h"

#include <cctype>
#include <charconv>

namespace db {
namespace lifting {
namespace {

using sqltok::Tok;
using View = sqltok::TokenView;

bool IsWord(const View& t, std::string_view word) { return t.kind == Tok::Word && SameText(t.raw, word); }
bool IsSymbol(const View& t, char symbol) { return t.kind == Tok::Symbol && t.raw.size() == 1 && t.raw[0] == symbol; }

// = <> != < > <= >=
bool IsComparison(const View& t) {
  if (t.kind != Tok::Symbol) return false;
  const std::string_view s = t.raw;
  if (s.size() == 1) return s[0] == '=' || s[0] == '<' || s[0] == '>';
  return s.size() == 2 && s[1] == '=' ? s[0] == '!' || s[0] == '<' || s[0] == '>' : s == "<>";
}

// Digits and dots only may be a date the translator rewrites; TRUE and FALSE a logical. The
// text as written (quotes doubled) tells the same as the text itself.
bool BindableText(std::string_view text) {
  if (text.empty() || SameText(text, "TRUE") || SameText(text, "FALSE")) return false;
  for (const char c : text)
    if (c != '.' && !std::isdigit(static_cast<unsigned char>(c))) return true;
  return false;
}

// digits [. digits] [e [+-] digits], or . digits ..., at most 18 digits before the exponent.
std::optional<Value> BindableNumber(std::string_view text) {
  std::size_t i = 0, digits = 0;
  bool dot = false, exponent = false;
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      if (dot) return std::nullopt;
      dot = true;
    } else {
      ++digits;
    }
  }
  if (digits == 0 || digits > 18) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    exponent = true;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start || i != text.size()) return std::nullopt;
  }
  const char* first = text.data();
  const char* last = first + text.size();
  if (!dot && !exponent) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last) return std::nullopt;
    return Value::Int(n);
  }
  // "12." and ".5" as the engine reads them; from_chars wants a digit before the point.
  std::string spelled;
  if (text.front() == '.') {
    spelled = "0" + std::string(text);
    first = spelled.data();
    last = first + spelled.size();
  }
  double d = 0;
  const auto [end, ec] = std::from_chars(first, last, d);
  if (ec != std::errc() || end != last) return std::nullopt;
  return Value::Float(d);
}

std::size_t Prev(const std::vector<View>& t, std::size_t i) {
  while (i-- > 0)
    if (t[i].kind != Tok::Space) return i;
  return std::string::npos;
}

std::size_t Next(const std::vector<View>& t, std::size_t i) {
  for (++i; i < t.size(); ++i)
    if (t[i].kind != Tok::Space) return i;
  return std::string::npos;
}

// The value at i stands where a bound value means the same.
bool InBindablePlace(const std::vector<View>& t, std::size_t i, bool inValues) {
  // Glued to a following word or literal ("12abc", "'a'.b"): the engine's own error.
  if (i + 1 < t.size() && t[i + 1].kind != Tok::Space && (t[i + 1].kind != Tok::Symbol || t[i + 1].raw == "."))
    return false;
  const std::size_t p = Prev(t, i);
  if (p == std::string::npos) return false;
  if (IsComparison(t[p])) {
    const std::size_t c = Prev(t, p);
    return c != std::string::npos && (t[c].kind == Tok::Word || t[c].kind == Tok::Name);
  }
  if (!inValues || !(IsSymbol(t[p], '(') || IsSymbol(t[p], ','))) return false;
  const std::size_t n = Next(t, i);
  return n != std::string::npos && (IsSymbol(t[n], ',') || IsSymbol(t[n], ')'));
}

}  // namespace
}  // namespace lifting

std::optional<LiftedLiterals> LiftLiterals(std::string_view sql) {
  using namespace lifting;
  thread_local std::vector<View> scanned;
  try {
    sqltok::ScanTokens(sql, scanned);
  } catch (const DbError&) {
    return std::nullopt;
  }
  const std::vector<View>& t = scanned;
  const std::size_t first = Next(t, static_cast<std::size_t>(-1));
  if (first == std::string::npos) return std::nullopt;
  const bool insert = IsWord(t[first], "INSERT");
  if (!insert && !IsWord(t[first], "UPDATE") && !IsWord(t[first], "DELETE")) return std::nullopt;
  LiftedLiterals lifted;
  lifted.shape.reserve(sql.size());
  const char* copied = sql.data();  // the text up to here is in the shape
  bool inValues = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const View& token = t[i];
    if (token.kind == Tok::Symbol) {
      if (IsSymbol(token, '?') || IsSymbol(token, ':')) return std::nullopt;
      continue;
    }
    if (insert && token.kind == Tok::Word) {
      if (IsWord(token, "VALUES")) inValues = true;
      if (IsWord(token, "SELECT")) inValues = false;
      continue;
    }
    if ((token.kind != Tok::String && token.kind != Tok::Number) || !InBindablePlace(t, i, inValues)) continue;
    std::optional<Value> value;
    if (token.kind == Tok::Number) value = BindableNumber(token.raw);
    else if (BindableText(token.raw.substr(1, token.raw.size() - 2))) value = Value::Text(sqltok::Unquoted(token));
    if (!value) continue;
    lifted.shape.append(copied, token.raw.data());
    lifted.shape += token.kind == Tok::String ? "\x01S" : "\x01N";
    copied = token.raw.data() + token.raw.size();
    lifted.at.push_back(i);
    lifted.values.push_back(std::move(*value));
  }
  if (lifted.at.empty()) return std::nullopt;
  lifted.shape.append(copied, sql.data() + sql.size());
  return lifted;
}

}  // namespace db
