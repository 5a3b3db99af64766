// Internal: the tokens of the modules' SQL, shared by the translator and the reader of
// definition statements. Strings and quoted names come without their quotes, undoubled;
// comments and blanks are Space tokens, so that joining the texts rebuilds the statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db::sqltok {

enum class Tok { Space, Word, Name, String, Number, Symbol };

struct Token {
  Tok kind;
  std::string text;
};

// A token as written: a string or quoted name with its quotes, doubled quotes and all.
struct TokenView {
  Tok kind;
  std::string_view raw;
};

// Throws DbError SqlError for an open string or name.
std::vector<Token> Tokenize(std::string_view s);
// The same tokens, in the same order and bounds, as views into s: for the passes that read
// every statement and need no copy of its texts.
void ScanTokens(std::string_view s, std::vector<TokenView>& out);
// The first token of s past blanks and comments, when it is a word (as ScanTokens gives
// it); empty when it is another token or there is none. Reads no further than that token.
std::string_view FirstWord(std::string_view s);
// The text of a string or quoted name as Tokenize gives it: without its quotes, undoubled.
std::string Unquoted(const TokenView& token);

// True when anything but blanks, comments and ";" follows a ";" outside literals: a text
// of stacked statements, which both drivers refuse with ThrowStackedStatements.
bool HasStackedStatements(std::string_view s);
// DbError SqlError "SQL-Text enthält mehr als eine Anweisung".
[[noreturn]] void ThrowStackedStatements();

}  // namespace db::sqltok
