// Lifting the values out of a module's statement text (LiteralLift.h).
#include "db/LiteralLift.h"

#include "db/Collation.h"
#include "db/DbError.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <cstdint>

namespace db {
namespace lifting {
namespace {

using sqltok::Tok;
using View = sqltok::TokenView;

constexpr std::string_view kTextMark = "\x01S";
constexpr std::string_view kNumberMark = "\x01N";

bool IsWord(const View& t, std::string_view word) { return t.kind == Tok::Word && SameText(t.raw, word); }
bool IsSymbol(const View& t, char symbol) { return t.kind == Tok::Symbol && t.raw.size() == 1 && t.raw[0] == symbol; }

// The scanner's digits are ASCII ones: no call to the locale's table per character.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Equal bytes, without the ordering compare of the string views.
bool SameBytes(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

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
    if (c != '.' && !IsDigit(c)) return true;
  return false;
}

constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// digits [. digits] [e [+-] digits], or . digits ..., at most 18 digits before the exponent.
std::optional<Value> BindableNumber(std::string_view text) {
  std::size_t i = 0, digits = 0, decimals = 0;
  std::uint64_t whole = 0;  // the digits read as one number: 18 of them fit
  bool dot = false, exponent = false;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      if (dot) return std::nullopt;
      dot = true;
    } else {
      if (++digits > 18) return std::nullopt;
      whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
      decimals += dot ? 1 : 0;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    exponent = true;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == start || i != text.size()) return std::nullopt;
  }
  if (!dot && !exponent) return Value::Int(static_cast<std::int64_t>(whole));
  // Up to 15 digits and no exponent (prices, amounts): the digits as a whole number divided
  // by a power of ten, both exact, is one correctly rounded division, the double from_chars
  // reads.
  if (!exponent && digits <= 15) return Value::Float(static_cast<double>(whole) / kPowers[decimals]);
  // "12." and ".5" as the engine reads them; from_chars wants a digit before the point.
  const char* first = text.data();
  const char* last = first + text.size();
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

bool IsDigitAt(std::string_view s, std::size_t i) { return i < s.size() && IsDigit(s[i]); }

// The end of the string token at i (its opening quote), by the scanner's rule; npos when open.
std::size_t StringEnd(std::string_view s, std::size_t i) {
  for (++i;;) {
    const std::size_t at = s.find('\'', i);
    if (at == std::string_view::npos) return at;
    i = at + 1;
    if (i < s.size() && s[i] == '\'') {
      ++i;
      continue;
    }
    return i;
  }
}

// The end of the number token at i, by the scanner's rule; i itself when none starts there.
std::size_t NumberEnd(std::string_view s, std::size_t i) {
  if (!IsDigitAt(s, i) && !(i < s.size() && s[i] == '.' && IsDigitAt(s, i + 1))) return i;
  while (i < s.size() && (IsDigitAt(s, i) || s[i] == '.')) ++i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (IsDigitAt(s, i)) ++i;
  }
  return i;
}

// The number at i when it is a plain one, digits with at most one point and no exponent, up
// to 15 digits: read in the one pass that finds its end, the value BindableNumber gives for
// that text. False for any other text there (a shape read per row meets prices and counts);
// the caller then reads it by the scanner's rule and BindableNumber.
bool PlainNumber(std::string_view s, std::size_t& i, Value& value) {
  std::size_t at = i, digits = 0, decimals = 0;
  std::uint64_t whole = 0;
  bool dot = false;
  for (; at < s.size(); ++at) {
    const char c = s[at];
    if (IsDigit(c)) {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      decimals += dot ? 1 : 0;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (digits == 0 || digits > 15) return false;
  if (at < s.size() && (s[at] == '.' || s[at] == 'e' || s[at] == 'E')) return false;
  if (dot) value.SetFloat(static_cast<double>(whole) / kPowers[decimals]);
  else value.SetInt(static_cast<std::int64_t>(whole));
  i = at;
  return true;
}

}  // namespace
}  // namespace lifting

std::optional<LiftedLiterals> LiftLiterals(std::string_view sql, LiftedStatements kinds) {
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
  if (!insert && !IsWord(t[first], "UPDATE") && !IsWord(t[first], "DELETE") &&
      !(kinds == LiftedStatements::WritesAndSelects && IsWord(t[first], "SELECT")))
    return std::nullopt;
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
    lifted.marks.push_back(lifted.shape.size());
    lifted.shape += token.kind == Tok::String ? kTextMark : kNumberMark;
    copied = token.raw.data() + token.raw.size();
    lifted.at.push_back(i);
    lifted.values.push_back(std::move(*value));
    lifted.written.emplace_back(static_cast<std::size_t>(token.raw.data() - sql.data()), token.raw.size());
  }
  if (lifted.at.empty()) return std::nullopt;
  lifted.shape.append(copied, sql.data() + sql.size());
  return lifted;
}

bool LiftedShapes::Match(const LiftedLiterals& kept, std::string_view sql, std::vector<Value>& values,
                         std::vector<std::pair<std::size_t, std::size_t>>& written) const {
  using namespace lifting;
  const std::string_view shape = kept.shape;
  std::size_t from = 0, at = 0;  // in shape, in sql
  // Sized once for the shape's values and then set in place: a per-row text reuses them.
  values.resize(kept.marks.size());
  written.resize(kept.marks.size());
  for (std::size_t n = 0; n < kept.marks.size(); ++n) {
    const std::size_t mark = kept.marks[n];
    const std::size_t length = mark - from;
    if (sql.size() - at < length || std::memcmp(sql.data() + at, shape.data() + from, length) != 0) return false;
    at += length;
    Value& value = values[n];
    // A mark is its lead byte and the kind's letter.
    if (shape[mark + 1] == kTextMark[1]) {
      if (at >= sql.size() || sql[at] != '\'') return false;
      const std::size_t end = StringEnd(sql, at);
      if (end == std::string_view::npos) return false;
      const View token{Tok::String, sql.substr(at, end - at)};
      const std::string_view inner = token.raw.substr(1, token.raw.size() - 2);
      if (!BindableText(inner)) return false;
      // Without a doubled quote the text is the one written: into the value's own room.
      if (inner.find('\'') == std::string_view::npos) value.AssignText(inner);
      else value = Value::Text(sqltok::Unquoted(token));
      written[n] = {at, end - at};
      at = end;
    } else {
      std::size_t end = at;
      if (!PlainNumber(sql, end, value)) {
        end = NumberEnd(sql, at);
        if (end == at) return false;
        std::optional<Value> number = BindableNumber(sql.substr(at, end - at));
        if (!number) return false;
        value = std::move(*number);
      }
      written[n] = {at, end - at};
      at = end;
    }
    from = mark + kTextMark.size();
  }
  return SameBytes(sql.substr(at), shape.substr(from));
}

const LiftedLiterals* LiftedShapes::LiftInto(std::string_view sql, std::vector<Value>& values,
                                             std::vector<std::pair<std::size_t, std::size_t>>& written) {
  static std::atomic<std::uint64_t> serials{0};
  for (std::size_t i = 0; i < m_shapes.size(); ++i) {
    if (!Match(m_shapes[i], sql, values, written)) continue;
    std::rotate(m_shapes.begin(), m_shapes.begin() + static_cast<std::ptrdiff_t>(i),
                m_shapes.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return &m_shapes.front();
  }
  std::optional<LiftedLiterals> scanned = LiftLiterals(sql, m_kinds);
  if (!scanned) return nullptr;
  if (m_shapes.size() == kShapes) m_shapes.pop_back();
  values = std::move(scanned->values);
  written = std::move(scanned->written);
  scanned->values.clear();
  scanned->written.clear();
  scanned->serial = ++serials;
  m_shapes.insert(m_shapes.begin(), std::move(*scanned));
  return &m_shapes.front();
}

std::optional<LiftedLiterals> LiftedShapes::Lift(std::string_view sql) {
  std::vector<Value> values;
  std::vector<std::pair<std::size_t, std::size_t>> written;
  const LiftedLiterals* kept = LiftInto(sql, values, written);
  if (!kept) return std::nullopt;
  LiftedLiterals lifted = *kept;
  lifted.values = std::move(values);
  lifted.written = std::move(written);
  return lifted;
}

}  // namespace db
