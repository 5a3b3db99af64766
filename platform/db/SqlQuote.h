// Values embedded in SQL text that modules build: every value goes through Quote, so that
// no input changes what a statement does.
//   sql += " WHERE KU_D_NUMMER = " + sql::Quote(nr);
// A text becomes one string literal: quotes doubled, every other byte (backslash, umlaut,
// line break) kept as it stands, because neither driver's SQL has escapes inside a literal.
// A NUL byte cannot live inside SQL text on either side of the client libraries, so a text
// holding one is refused (DbError InvalidValue) rather than cut short there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace db::sql {

std::string Quote(std::string_view text);  // 'O''Brien'
std::string Quote(const char* text);
std::string Quote(std::int64_t number);    // 42, -7
std::string Quote(int number);
std::string Quote(double number);           // 12.5 with a decimal point; refuses NaN and infinity
// An identifier (table or field name) as a quoted identifier: "KU_DATEI.DB"; refuses NUL.
std::string QuoteName(std::string_view name);

}  // namespace db::sql
