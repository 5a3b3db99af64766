// Tokens of the modules' SQL (SqlTokens.h).
#include "db/SqlTokens.h"

#include "db/Collation.h"
#include "db/DbError.h"

#include <cctype>

namespace db::sqltok {
namespace {

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool IsWordChar(char c) { return IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$'; }

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  std::size_t i = 0;
  auto quoted = [&](char q, Tok kind) {
    std::string text;
    ++i;
    for (;;) {
      if (i >= s.size())
        throw DbError(DbErrorCode::SqlError, std::string("SQL-Fehler: ") + (q == '\'' ? "Text" : "Name") + " ohne Ende");
      if (s[i] == q) {
        if (i + 1 < s.size() && s[i + 1] == q) {
          text += q;
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      text += s[i++];
    }
    out.push_back({kind, std::move(text)});
  };
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      const std::size_t start = i;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      out.push_back({Tok::Space, std::string(s.substr(start, i - start))});
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      const std::size_t end = s.find('\n', i);
      const std::size_t stop = end == std::string_view::npos ? s.size() : end;
      out.push_back({Tok::Space, std::string(s.substr(i, stop - i))});
      i = stop;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const std::size_t end = s.find("*/", i + 2);
      const std::size_t stop = end == std::string_view::npos ? s.size() : end + 2;
      out.push_back({Tok::Space, std::string(s.substr(i, stop - i))});
      i = stop;
    } else if (c == '\'') {
      quoted('\'', Tok::String);
    } else if (c == '"') {
      quoted('"', Tok::Name);
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      const std::size_t start = i;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
      if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      }
      out.push_back({Tok::Number, std::string(s.substr(start, i - start))});
    } else if (IsWordStart(c)) {
      const std::size_t start = i;
      while (i < s.size() && IsWordChar(s[i])) ++i;
      // "KU_DATEI.DB" written without quotes is one table name.
      if (i + 2 < s.size() && s[i] == '.' && SameText(s.substr(i + 1, 2), "db") &&
          (i + 3 >= s.size() || !IsWordChar(s[i + 3])))
        i += 3;
      out.push_back({Tok::Word, std::string(s.substr(start, i - start))});
    } else {
      static const char* pairs[] = {"<=", ">=", "<>", "!=", "||"};
      std::string sym(1, c);
      for (const char* p : pairs)
        if (s.substr(i, 2) == p) sym = p;
      i += sym.size();
      out.push_back({Tok::Symbol, sym});
    }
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
