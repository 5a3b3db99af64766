// Tokens of the modules' SQL (SqlTokens.h).
#include "db/SqlTokens.h"

#include "db/Collation.h"
#include "db/DbError.h"

#include <array>

namespace db::sqltok {
namespace {

// The classes of the bytes by table: the scan reads every statement a module runs.
enum CharClass : unsigned char { kOther = 0, kSpace = 1, kDigit = 2, kWordStart = 4, kWordChar = 8 };

constexpr std::array<unsigned char, 256> kClasses = [] {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    unsigned char c = kOther;
    // As std::isspace, std::isalpha and std::isdigit read them in the "C" locale.
    if (b == ' ' || (b >= '\t' && b <= '\r')) c = kSpace;
    if (b >= '0' && b <= '9') c = kDigit | kWordChar;
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b >= 0x80) c = kWordStart | kWordChar;
    if (b == '$') c = kWordChar;
    table[static_cast<std::size_t>(b)] = c;
  }
  return table;
}();

unsigned char ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
bool IsSpace(char c) { return ClassOf(c) & kSpace; }
bool IsDigit(char c) { return ClassOf(c) & kDigit; }
bool IsWordStart(char c) { return ClassOf(c) & kWordStart; }
bool IsWordChar(char c) { return ClassOf(c) & kWordChar; }

}  // namespace

namespace {

// The end of the token that begins at i, and its kind.
std::size_t TokenEnd(std::string_view s, std::size_t i, Tok& kind) {
  const char c = s[i];
  const std::size_t start = i;
  auto quoted = [&](char q) {
    ++i;
    for (;;) {
      const std::size_t at = s.find(q, i);
      if (at == std::string_view::npos)
        throw DbError(DbErrorCode::SqlError, std::string("SQL-Fehler: ") + (q == '\'' ? "Text" : "Name") + " ohne Ende");
      i = at + 1;
      if (i < s.size() && s[i] == q) {
        ++i;
        continue;
      }
      return i;
    }
  };
  if (IsSpace(c)) {
    kind = Tok::Space;
    while (i < s.size() && IsSpace(s[i])) ++i;
    return i;
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
    kind = Tok::Space;
    const std::size_t end = s.find('\n', i);
    return end == std::string_view::npos ? s.size() : end;
  }
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    kind = Tok::Space;
    const std::size_t end = s.find("*/", i + 2);
    return end == std::string_view::npos ? s.size() : end + 2;
  }
  if (c == '\'') {
    kind = Tok::String;
    return quoted('\'');
  }
  if (c == '"') {
    kind = Tok::Name;
    return quoted('"');
  }
  if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
    kind = Tok::Number;
    while (i < s.size() && (IsDigit(s[i]) || s[i] == '.')) ++i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      while (i < s.size() && IsDigit(s[i])) ++i;
    }
    return i;
  }
  if (IsWordStart(c)) {
    kind = Tok::Word;
    while (i < s.size() && IsWordChar(s[i])) ++i;
    // "KU_DATEI.DB" written without quotes is one table name.
    if (i + 2 < s.size() && s[i] == '.' && SameText(s.substr(i + 1, 2), "db") &&
        (i + 3 >= s.size() || !IsWordChar(s[i + 3])))
      i += 3;
    return i;
  }
  kind = Tok::Symbol;
  static constexpr std::string_view pairs[] = {"<=", ">=", "<>", "!=", "||"};
  i += 1;
  for (const std::string_view p : pairs)
    if (s.substr(start, 2) == p) i = start + 2;
  return i;
}

}  // namespace

void ScanTokens(std::string_view s, std::vector<TokenView>& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    Tok kind = Tok::Space;
    const std::size_t end = TokenEnd(s, i, kind);
    out.push_back({kind, s.substr(i, end - i)});
    i = end;
  }
}

std::string_view FirstWord(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    Tok kind = Tok::Space;
    const std::size_t end = TokenEnd(s, i, kind);
    if (kind != Tok::Space) return kind == Tok::Word ? s.substr(i, end - i) : std::string_view();
    i = end;
  }
  return {};
}

std::string Unquoted(const TokenView& token) {
  const char q = token.raw.front();
  const std::string_view inner = token.raw.substr(1, token.raw.size() - 2);
  std::string text;
  text.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    text += inner[i];
    if (inner[i] == q) ++i;  // the second of a doubled quote
  }
  return text;
}

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<TokenView> views;
  ScanTokens(s, views);
  std::vector<Token> out;
  out.reserve(views.size());
  for (const TokenView& v : views) {
    if (v.kind == Tok::String || v.kind == Tok::Name) out.push_back({v.kind, Unquoted(v)});
    else out.push_back({v.kind, std::string(v.raw)});
  }
  return out;
}

bool HasStackedStatements(std::string_view s) {
  std::vector<Token> tokens;
  try {
    tokens = Tokenize(s);
  } catch (const DbError&) {
    return false;  // an open literal is the statement's own error
  }
  bool ended = false;
  for (const Token& token : tokens) {
    if (token.kind == Tok::Space) continue;
    const bool semicolon = token.kind == Tok::Symbol && token.text == ";";
    if (ended && !semicolon) return true;
    ended = ended || semicolon;
  }
  return false;
}

void ThrowStackedStatements() {
  throw DbError(DbErrorCode::SqlError, "SQL-Text enthält mehr als eine Anweisung");
}

}  // namespace db::sqltok
