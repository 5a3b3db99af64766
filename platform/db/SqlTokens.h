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

// Throws DbError SqlError for an open string or name.
std::vector<Token> Tokenize(std::string_view s);

// True when anything but blanks, comments and ";" follows a ";" outside literals: a text
// of stacked statements, which both drivers refuse with ThrowStackedStatements.
bool HasStackedStatements(std::string_view s);
// DbError SqlError "SQL-Text enthält mehr als eine Anweisung".
[[noreturn]] void ThrowStackedStatements();

}  // namespace db::sqltok
