// Binding of named SQL parameters; the rules are in SqlParameters.h.
#include "data/SqlParameters.h"

#include <charconv>

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "db/SqlTokens.h"

namespace kv {
namespace {

using db::sqltok::Tok;
using db::sqltok::Token;

// Doubles the quote character inside the text so that it reads back as one token: it's becomes
// 'it''s'.
std::string QuotedAgain(const std::string& text, char quote) {
  std::string out(1, quote);
  for (const char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  return out + quote;
}

// String and name tokens hold their text without the quotes, so these are put back; other kinds
// are written as they are.
std::string TokenText(const Token& token) {
  if (token.kind == Tok::String) return QuotedAgain(token.text, '\'');
  if (token.kind == Tok::Name) return QuotedAgain(token.text, '"');
  return token.text;
}

// Turns a tokenizer error into a RuntimeError that starts with what was being read.
std::vector<Token> Tokens(std::string_view text, std::string_view what) {
  try {
    return db::sqltok::Tokenize(text);
  } catch (const std::exception& e) {
    throw RuntimeError(std::string(what) + ": " + e.what());
  }
}

[[noreturn]] void NoLiteral(std::string_view name, std::string_view text) {
  throw RuntimeError("Wert \"" + std::string(text) + "\" des Parameters \"" + std::string(name) +
                     "\" ist keine Zahl, kein Text in Hochkommas, NULL, TRUE oder FALSE");
}

// Tries a whole number first and takes it only if the entire text was used. "-2.5" stops at the
// point after -2, so it is read again as a real number; a whole number too large for 64 bits ends
// as a real number too. The sign is joined on before reading, so the smallest 64-bit number still
// fits as an integer.
db::Value NumberLiteral(std::string_view name, std::string_view text, const std::string& number, bool negative) {
  const std::string signedNumber = (negative ? "-" : "") + number;
  const char* first = signedNumber.data();
  const char* last = first + signedNumber.size();
  std::int64_t whole = 0;
  if (auto [end, error] = std::from_chars(first, last, whole); error == std::errc() && end == last)
    return db::Value::Int(whole);
  double real = 0;
  if (auto [end, error] = std::from_chars(first, last, real); error == std::errc() && end == last)
    return db::Value::Float(real);
  NoLiteral(name, text);
}

}  // namespace

db::Value ParameterLiteral(std::string_view name, std::string_view text) {
  std::vector<Token> tokens;
  for (Token& token : Tokens(text, "Parameter \"" + std::string(name) + "\""))
    if (token.kind != Tok::Space) tokens.push_back(std::move(token));
  // The tokenizer gives a sign as a symbol of its own. With the spaces already dropped, "- 5"
  // counts as -5 just like "-5".
  if (tokens.size() == 2 && tokens[0].kind == Tok::Symbol && (tokens[0].text == "-" || tokens[0].text == "+") &&
      tokens[1].kind == Tok::Number)
    return NumberLiteral(name, text, tokens[1].text, tokens[0].text == "-");
  // An empty text has no token and "1 2" has two; both are refused, so a value can't bring further
  // SQL with it.
  if (tokens.size() != 1) NoLiteral(name, text);
  const Token& token = tokens.front();
  if (token.kind == Tok::Number) return NumberLiteral(name, text, token.text, false);
  if (token.kind == Tok::String) return db::Value::Text(token.text);
  if (token.kind == Tok::Word) {
    const std::string word = base::AnsiUpperCase(token.text);
    if (word == "NULL") return {};
    if (word == "TRUE" || word == "FALSE") return db::Value::Bool(word == "TRUE");
  }
  NoLiteral(name, text);
}

// Copies the statement token by token and puts "?" in place of each parameter. "NR = :nr" with nr
// as "4711" becomes "NR = ?" and one integer parameter 4711.
BoundSql BindSqlParameters(std::string_view sql, const std::map<std::string, std::string>& values) {
  // The tokens as views of the statement: every statement a data file or query opens comes
  // through here, most without a parameter, and a token's own text is what it is written as.
  std::vector<db::sqltok::TokenView> tokens;
  try {
    db::sqltok::ScanTokens(sql, tokens);
  } catch (const std::exception& e) {
    throw RuntimeError(std::string("SQL: ") + e.what());
  }
  BoundSql bound;
  bound.sql.reserve(sql.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool parameter = tokens[i].kind == Tok::Symbol && tokens[i].raw == ":" && i + 1 < tokens.size() &&
                           tokens[i + 1].kind == Tok::Word;
    if (!parameter) {
      bound.sql += tokens[i].raw;
      continue;
    }
    // The index moves on to the name, so the loop's own step then passes it. A name used twice
    // adds two marks and two values, keeping params in step with the "?".
    const std::string name(tokens[++i].raw);
    const auto value = values.find(base::AnsiLowerCase(name));
    if (value == values.end()) throw RuntimeError("Parameter \"" + name + "\" hat keinen Wert");
    bound.params.push_back(ParameterLiteral(name, value->second));
    bound.sql += '?';
  }
  return bound;
}

std::string SqlWithValues(std::string_view sql, const std::map<std::string, std::string>& values) {
  std::vector<Token> tokens;
  try {
    // A statement that can't be split into tokens is returned unchanged instead of raising, since
    // the result is only shown.
    tokens = db::sqltok::Tokenize(sql);
  } catch (const std::exception&) {
    return std::string(sql);
  }
  std::string shown;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool parameter = tokens[i].kind == Tok::Symbol && tokens[i].text == ":" && i + 1 < tokens.size() &&
                           tokens[i + 1].kind == Tok::Word;
    const auto value = parameter ? values.find(base::AnsiLowerCase(tokens[i + 1].text)) : values.end();
    // Also reached for a parameter without a value: its ":" is written here, and the name follows
    // as an ordinary token in the next round.
    if (value == values.end()) {
      shown += TokenText(tokens[i]);
      continue;
    }
    ++i;
    // Trims blanks only: "  12 " has its first other character at 2 and its last at 3, so two
    // characters are taken. A value of blanks adds nothing.
    const auto first = value->second.find_first_not_of(' ');
    const auto last = value->second.find_last_not_of(' ');
    if (first != std::string::npos) shown += value->second.substr(first, last - first + 1);
  }
  return shown;
}

}  // namespace kv
